#pragma once
// The style panel of an app: the normal, hover and focus styles of the inspected object, each in
// a property inspector on its own tab ("Style", "Hover", "Focus"). Objects without styles (frames,
// non-visual controls) leave the panel empty.
#include "controls/inspectors.h"
#include "designer/inspectors/inspectordockform.h"

class QTabWidget;

namespace Mavorin::Designtime {

class TPropertyInspector;

class TAppControlStyleDockForm : public TInspectorDockForm {
  Q_OBJECT
public:
  explicit TAppControlStyleDockForm(TAppModule &app, QWidget *parent = nullptr);

  void UpdateData(TPropertyHost *control);
  void ClearData() override;
  static QString EmptyCaption();
  QTabWidget *PageControl() const { return pages_; }
  // 0 normal, 1 hover, 2 focus.
  TPropertyInspector *Inspector(int state) const { return inspectors_[state]; }

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void InspectedObjectChanged(TPropertyHost *object) override { UpdateData(object); }
  void RefreshValues() override;
  void UpdateCaption() override;

private:
  QTabWidget *pages_;
  TPropertyInspector *inspectors_[3];
};

} // namespace Mavorin::Designtime
