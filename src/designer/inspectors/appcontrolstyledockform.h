#pragma once
// The style panel of an app: the normal, hover and focus styles of the inspected object, each in
// a property inspector on its own tab ("Style", "Hover", "Focus"). Objects without styles (frames,
// non-visual controls) leave the panel empty.
#include "controls/inspectors.h"

#include <QPointer>
#include <QWidget>

class QTabWidget;

namespace Mavorin::Designtime {

class TAppModule;
class TPropertyInspector;

class TAppControlStyleDockForm : public QWidget {
  Q_OBJECT
public:
  explicit TAppControlStyleDockForm(TAppModule &app, QWidget *parent = nullptr);

  void UpdateData(TPropertyHost *control);
  void ClearData();
  void Detach();
  TPropertyHost *CurrentControl() const { return current_; }
  QTabWidget *PageControl() const { return pages_; }
  // 0 normal, 1 hover, 2 focus.
  TPropertyInspector *Inspector(int state) const { return inspectors_[state]; }
  QString Caption() const { return caption_; }

signals:
  void captionChanged(const QString &caption);

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void SetCaption(const QString &caption);
  void RefreshValues();

  QPointer<TAppModule> app_;
  QTabWidget *pages_;
  TPropertyInspector *inspectors_[3];
  TPropertyHost *current_ = nullptr;
  QString caption_;
  QList<QMetaObject::Connection> viewConnections_;
};

} // namespace Mavorin::Designtime
