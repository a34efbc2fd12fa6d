#pragma once
// The "Open app" window shown while a larger app loads: what is being loaded, how far the load
// is, and a Cancel button. It has no title-bar buttons: it is left only through Cancel or the
// end of the load.
#include "designer/progress/progressformbase.h"
#include "project/apphost.h"

namespace Mavorin::Designtime {

class TAppOpenProgressForm : public TProgressFormBase, public IAppOpenProgress {
  Q_OBJECT
public:
  explicit TAppOpenProgressForm(QWidget *parent = nullptr);

  QLabel *PositionLabel;

  // IAppOpenProgress
  void SetCaption(const QString &caption) override;
  void SetMaximum(int maximum) override;
  void Show() override; // shows the window centred on its parent
  void Step() override;
  void SetProgressText(const QString &text) override;
  void SetPositionText(const QString &text) override;
  bool Cancelled() const override { return IsCancelled(); }

protected:
  void ShowCancelling(const QString &text) override;
};

} // namespace Mavorin::Designtime
