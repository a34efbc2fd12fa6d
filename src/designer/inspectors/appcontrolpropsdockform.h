#pragma once
// The property panel of an app: shows the object the app inspects (a control, a view, dialog or
// frame, or the app itself) in a property inspector, checks new names before they are stored,
// and follows the app's announcements so that the values shown are always the stored ones.
#include "controls/inspectors.h"

#include <QPointer>
#include <QWidget>

namespace Mavorin::Designtime {

class TAppModule;
class TPropertyInspector;

class TAppControlPropsDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppControlPropsDockForm(TAppModule &app, QWidget *parent = nullptr);

  // Shows the properties of `control` (nullptr: nothing); the same object again only with force.
  void UpdateData(TPropertyHost *control, bool force);
  void ClearData();
  // The app is going: nothing is shown any more and no edit reaches it.
  void Detach();
  TPropertyHost *CurrentControl() const { return current_; }
  TPropertyInspector *Inspector() const { return inspector_; }
  // The panel caption: "%s Properties" with the shown object's name, or "Properties".
  QString Caption() const { return caption_; }

  // The first failing check of a proposed new name, or an empty text when it may be stored.
  static QString CheckName(const TAppModule &app, const QString &name);
  static QString CheckAppName(const QString &name);
  // The name a panel caption shows for an inspected object: a control's or view's name, the
  // app's AppName.
  static QString InspectedName(TPropertyHost *object);

signals:
  void captionChanged(const QString &caption);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void SetCaption(const QString &caption);
  void ValueChanging(const QString &name, const QString &newValue, bool *allow);
  void ValueChanged(const QString &name);
  void ItemSelected(const QString &name);

  QPointer<TAppModule> app_;
  TPropertyInspector *inspector_;
  TPropertyHost *current_ = nullptr;
  QString caption_;
  QString renamedViewFrom_;
  // The announcements of the current view, followed while it is current.
  QList<QMetaObject::Connection> viewConnections_;
};

} // namespace Mavorin::Designtime
