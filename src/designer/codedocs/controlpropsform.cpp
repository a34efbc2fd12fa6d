/*
 * Edits one long text property of an object in a code editor that fills the widget, bound to that
 * property through a TBoundText. User edits travel from the editor's OnEditorChange callback
 * through EditorChange into the bound text. Values given elsewhere come back through the
 * changedElsewhere signal into TakeStoredValue, which replaces the editor text without raising a
 * change. TControlPropsModule wraps the form as an app code document, names it in its caption and
 * focuses the editor when brought forward; CreateControlPropsDocument builds that document.
 */
#include "designer/codedocs/controlpropsform.h"

#include "controls/plugincontrols.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QAction>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TControlPropsForm::TControlPropsForm(TAppModule &app, TPropertyHost *control,
                                     const QString &propName, TEditorKind kind, QWidget *parent)
    : QWidget(parent), app_(app), control_(control), propName_(propName), kind_(kind) {
  setObjectName(QStringLiteral("ControlPropsForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  editor_ = new TCodeEditorForm(this);
  // Silent text loads never reach this callback, so the first value loaded below is not written
  // back into the property.
  editor_->OnEditorChange = [this] { EditorChange(); };
  editor_->OnHelpKey = [this] {
    // A plug-in control's help is its plug-in's page, whose anchors have no '#'.
    const bool plugin = dynamic_cast<const TPluginControl *>(control_) != nullptr;
    AppsModule().ShowControlHelp(control_,
                                 plugin ? TControlsUtils::GetAppPluginHelpVariableAnchor(propName_)
                                        : TControlsUtils::GetControlHelpVariableAnchor(propName_));
  };
  editor_->Action(QStringLiteral("ShowCodeCompletionAction"))->setVisible(false);
  editor_->Action(QStringLiteral("IconPickerAction"))
      ->setVisible(kind == TEditorKind::ekJs || kind == TEditorKind::ekHtml);
  editor_->SetEditorKind(kind);
  layout->addWidget(editor_);
  // A name the object does not have (letter case counts) shows nothing and stores nowhere.
  text_.BindProperty(app_, control_, propName_);
  // The silent load empties the undo history and leaves the editor unmodified, so undo cannot take
  // the editor back to a blank text.
  editor_->SetTextSilently(text_.Take());
  connect(&text_, &TBoundText::changedElsewhere, this, [this] { TakeStoredValue(); });
  // The document closes with its object; meanwhile it takes no edit.
  connect(&text_, &TBoundText::gone, this, [this] { editor_->SetReadOnly(true); });
}

void TControlPropsForm::EditorChange() {
  // With no current view in the app the edit is not written, and the property keeps its last
  // written value.
  if (!app_.CurrentView())
    return;
  // The object announces the change: its own view and the app are marked from there.
  text_.Write(editor_->StoredText());
}

void TControlPropsForm::TakeStoredValue() { editor_->TakeText(text_.Take()); }

TControlPropsModule::TControlPropsModule(TAppModule &app, TPropertyHost *control,
                                         const QString &propName, TEditorKind kind)
    : TAppCodeDocument(app, control, propName) {
  setObjectName(QStringLiteral("ControlPropsModule"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  form_ = new TControlPropsForm(app, control, propName, kind, this);
  layout->addWidget(form_);
}

QString TControlPropsModule::Caption() const {
  QString name;
  // The name depends on the object's kind: the app's name when the object is this document's app,
  // a view's Name or a design control's Name(); any other object leaves it empty.
  if (dynamic_cast<TAppModule *>(Control()) == AppModuleRef())
    name = AppModuleRef()->AppName;
  else if (auto *view = dynamic_cast<TAppViewDesignerModule *>(Control()))
    name = view->Name;
  else if (auto *c = dynamic_cast<TDesignControl *>(Control()))
    name = c->Name();
  // For a control "Button1" and property "Html" this gives "Button1 Html Property", or, with
  // CaptionNamesApp set, the app's name in front; only that second form goes through Tr.
  if (CaptionNamesApp)
    return mvr::format(Tr("%s %s %s Property"), AppModuleRef()->AppName, name, PropName());
  return mvr::format("%s %s Property", name, PropName());
}

void TControlPropsModule::BringToFront() {
  // Bringing the document forward puts keyboard focus straight into the text editor, not into the
  // surrounding form.
  form_->CodeEditorForm()->Editor()->setFocus();
}

TAppCodeDocument *CreateControlPropsDocument(TAppModule &app, TPropertyHost *control,
                                             const QString &propName, TEditorKind kind) {
  return new TControlPropsModule(app, control, propName, kind);
}

} // namespace Mavorin::Designtime
