/*
 * Holds what both app panels share: the app, the inspected object and the caption. FollowApp
 * connects the app's signals to the subclass's InspectedObjectChanged, RefreshValues and
 * UpdateCaption, each run inside guarded. It also keeps a separate set of connections to the
 * current view, replaced whenever the view changes. Detach clears the panel and then cuts it off
 * from the app.
 */
#include "designer/inspectors/inspectordockform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/services/commandactions.h"
#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"

#include <QKeyEvent>

namespace Mavorin::Designtime {

TInspectorDockForm::TInspectorDockForm(TAppModule &app, const QString &emptyCaption,
                                       QWidget *parent)
    : QWidget(parent), app_(&app), caption_(emptyCaption) {}

void TInspectorDockForm::FollowApp() {
  TAppModule &app = *app_;
  connect(&app, &TAppModule::inspectedObjectChanged, this,
          [this](TPropertyHost *object) { guarded([&] { InspectedObjectChanged(object); }); });
  // Every edit is announced: the values shown follow edits made elsewhere (the surface, undo).
  const auto refresh = [this] { guarded([this] { RefreshValues(); }); };
  connect(&app, &TAppModule::appChanged, this, refresh);
  connect(&app, &TAppModule::captionsChanged, this, [this] { guarded([this] { UpdateCaption(); }); });
  // Connections to the previous view are dropped first, so only the current view's control and
  // view edits refresh the values; a null view leaves none.
  const auto watchView = [this, refresh](TAppViewDesignerModule *view) {
    for (const QMetaObject::Connection &c : viewConnections_)
      disconnect(c);
    viewConnections_.clear();
    if (!view)
      return;
    viewConnections_ << connect(view, &TAppViewDesignerModule::controlChanged, this, refresh)
                     << connect(view, &TAppViewDesignerModule::viewChanged, this, refresh);
  };
  connect(&app, &TAppModule::currentViewChanged, this, watchView);
  // The view already current is watched at once, since currentViewChanged reports only later
  // changes.
  watchView(app.CurrentView());
  InspectedObjectChanged(app.InspectedObject());
}

void TInspectorDockForm::Detach() {
  ClearData();
  // ClearData runs while the app is still set; nulling app_ afterwards makes the style panel's
  // UpdateData stop before filling anything.
  current_ = nullptr;
  app_ = nullptr;
}

QString TInspectorDockForm::InspectedName(TPropertyHost *control) {
  if (auto *view = dynamic_cast<TAppViewDesignerModule *>(control))
    return view->ViewName();
  if (auto *app = dynamic_cast<TAppModule *>(control))
    return app->AppName;
  if (auto *design = dynamic_cast<TDesignControl *>(control))
    return design->Name();
  return QString();
}

bool TInspectorDockForm::event(QEvent *event) {
  // Accepting the override keeps the main window's shortcut from firing and delivers the help key
  // to keyPressEvent instead; with nothing inspected, the shortcut runs as usual.
  if (event->type() == QEvent::ShortcutOverride && current_) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (TCommandActions::IsHelpKey(*key)) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TInspectorDockForm::ShowRefusal(QWidget *where, const QString &message) {
  TDockingUtils::BringForward(where);
  ShowError(message);
}

void TInspectorDockForm::SetCaption(const QString &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  emit captionChanged(caption);
}

} // namespace Mavorin::Designtime
