#pragma once
// The "Open app" window shown while a larger app loads: what is being loaded, how far the load
// is, and a Cancel button. It has no title-bar buttons: it is left only through Cancel or the
// end of the load.
#include "project/apphost.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Mavorin::Designtime {

class TAppOpenProgressForm : public QDialog, public IAppOpenProgress {
  Q_OBJECT
public:
  explicit TAppOpenProgressForm(QWidget *parent = nullptr);

  QLabel *ProgressLabel;
  QLabel *PositionLabel;
  QProgressBar *ProgressBar;
  QPushButton *CancelButton;

  // IAppOpenProgress
  void SetCaption(const QString &caption) override;
  void SetMaximum(int maximum) override;
  void Show() override; // shows the window centred on its parent
  void Step() override;
  void SetProgressText(const QString &text) override;
  void SetPositionText(const QString &text) override;
  bool Cancelled() const override { return cancelled_; }

public slots:
  void CancelButtonClick();
  void reject() override; // Escape does not close the window

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  bool cancelled_ = false;
};

} // namespace Mavorin::Designtime
