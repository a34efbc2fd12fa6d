#pragma once
// The editor of one long text property of an object (a style sheet, HTML, table rows, plain
// text) in the code editor with the property's highlighter. Every edit is written into the
// property at once, so the object's own announcements mark what is modified; a value given to the
// property elsewhere is shown as soon as the object announces it (TBoundText).
#include "designer/documents/boundtext.h"
#include "designer/documents/codedocument.h"

namespace Mavorin::Designtime {

class TCodeEditorForm;

class TControlPropsForm : public QWidget {
  Q_OBJECT
public:
  // `app`: the app the object belongs to.
  TControlPropsForm(TAppModule &app, TPropertyHost *control, const QString &propName,
                    TEditorKind kind, QWidget *parent);

  TPropertyHost *Control() const { return control_; }
  QString PropName() const { return propName_; }
  TEditorKind EditorKind() const { return kind_; }
  TCodeEditorForm *CodeEditorForm() const { return editor_; }

private:
  void EditorChange();
  // Shows the value the property was given elsewhere. That is no edit: nothing is written back,
  // and the editor's undo history starts again from the value.
  void TakeStoredValue();

  TAppModule &app_;
  TPropertyHost *control_;
  QString propName_;
  TEditorKind kind_;
  TCodeEditorForm *editor_ = nullptr;
  TBoundText text_;
};

class TControlPropsModule : public TAppCodeDocument {
  Q_OBJECT
public:
  TControlPropsModule(TAppModule &app, TPropertyHost *control, const QString &propName,
                      TEditorKind kind);

  TControlPropsForm *ControlPropsForm() const { return form_; }
  QString Caption() const override;
  void BringToFront() override;

private:
  TControlPropsForm *form_;
};

} // namespace Mavorin::Designtime
