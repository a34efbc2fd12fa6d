#pragma once
// The events editor: one tab per event of an object (a control, a view or dialog, the app), one
// JavaScript code editor above the tabs showing the selected event's code. Every edit is written
// into the object at once, through its property (or a plug-in control's event store), so the
// object's own announcements mark what is modified; code the event is given elsewhere (the app
// search's result editor) is shown as soon as the object announces it (TBoundText).
#include "designer/documents/boundtext.h"
#include "designer/documents/codedocument.h"

#include <QStringList>

class QMenu;
class QTabBar;

namespace Mavorin::Designtime {

class TCodeEditorForm;

class TControlEventsForm : public QWidget {
  Q_OBJECT
public:
  // `app`: the app the object belongs to, whose completion the editor offers.
  TControlEventsForm(TAppModule &app, TPropertyHost *control, QWidget *parent);

  TPropertyHost *Control() const { return control_; }
  TCodeEditorForm *CodeEditorForm() const { return editor_; }
  QTabBar *EventsTabs() const { return tabs_; }
  // Its pop-up menu (rebuilt each time it opens: one item per event, marked when it has code).
  QMenu *PopupMenu() const { return popup_; }

  // The object's events in their published order (the tab captions).
  static QStringList EventNames(const TPropertyHost *control);
  // The event's code (empty when the event does not exist).
  static QString EventCode(const TPropertyHost *control, const QString &name);
  bool EventHasCode(const QString &name) const;
  // The comment lines put into the editor for an event without code.
  static QString DefaultEventComment(const TPropertyHost *control, const QString &name);

  // Shows the code of the selected tab (the template for an empty event) and focuses the editor.
  void SetCurrentTabCode();
  void SelectEvent(int index);
  // Hands its app's completion entries to the editor.
  void ResetCodeCompletion();

private:
  void EditorChange();
  // Shows the code the shown event was given elsewhere. That is no edit: nothing is written
  // back, and the editor's undo history starts again from the code.
  void TakeStoredCode();
  // The event's code as the editor shows it: the template for an event without code.
  QString ShownCode(const QString &code) const;
  void UpdateTabImages();
  void ShowHelp();

  TAppModule &app_;
  TPropertyHost *control_;
  TCodeEditorForm *editor_ = nullptr;
  QTabBar *tabs_ = nullptr;
  QMenu *popup_ = nullptr;
  // The code of the event shown.
  TBoundText text_;
};

class TControlEventsModule : public TAppCodeDocument {
  Q_OBJECT
public:
  TControlEventsModule(TAppModule &app, TPropertyHost *control);

  TControlEventsForm *ControlEventsForm() const { return form_; }
  QString Caption() const override;
  void BringToFront() override;
  void Entered() override;

private:
  TControlEventsForm *form_;
};

} // namespace Mavorin::Designtime
