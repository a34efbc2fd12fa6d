#pragma once
// What the property and style panels of an app share: the inspected object of the app, the
// caption naming it, and the app's announcements followed so that the values shown are always
// the stored ones.
#include "controls/properties.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace Mavorin::Designtime {

class TAppModule;

class TInspectorDockForm : public QWidget {
  Q_OBJECT
public:
  TPropertyHost *CurrentControl() const { return current_; }
  QString Caption() const { return caption_; }
  virtual void ClearData() = 0;
  // The app is going: nothing is shown any more and no edit reaches it.
  void Detach();
  // The name a panel caption shows for an inspected object: a control's or view's name, the
  // app's AppName.
  static QString InspectedName(TPropertyHost *object);

signals:
  void captionChanged(const QString &caption);

protected:
  TInspectorDockForm(TAppModule &app, const QString &emptyCaption, QWidget *parent);
  // Connects the app's announcements; the subclass calls it once it is built.
  void FollowApp();
  // The app inspects another object (nullptr: none).
  virtual void InspectedObjectChanged(TPropertyHost *object) = 0;
  // An edit was announced: re-read the values shown.
  virtual void RefreshValues() = 0;
  // The caption of a shown object ("%s Properties" ...), after a rename too.
  virtual void UpdateCaption() = 0;
  void SetCaption(const QString &caption);
  // A value refused in `where` (an inspector of the panel): the panel comes to the front with
  // the app holding it and the tab showing `where`, then the message, so that the user sees
  // where to mend it (Save all or Exit store every app's cells, the current app being another).
  void ShowRefusal(QWidget *where, const QString &message);
  // F1 inside the panel is the panel's own help key, before the main window's help shortcut.
  bool event(QEvent *event) override;

  QPointer<TAppModule> app_;
  TPropertyHost *current_ = nullptr;

private:
  QString caption_;
  // The announcements of the current view, followed while it is current.
  QList<QMetaObject::Connection> viewConnections_;
};

} // namespace Mavorin::Designtime
