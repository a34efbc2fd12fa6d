#pragma once
// The base of the Tools dialogs: a positioned dialog with a tip panel and the Help / OK / Cancel
// row, that can be busy (a tool runs): then OK and Cancel are disabled, the cursor is the
// hourglass and the dialog refuses to close.
#include "designer/itemeditors/positioneddialog.h"

class QFrame;

namespace Mavorin::Ide {

class TToolDialog : public Designtime::TPositionedDialog {
  Q_OBJECT
public:
  using TPositionedDialog::TPositionedDialog;
  ~TToolDialog() override;

  QLabel *FormTipText = nullptr;
  bool IsBusy() const { return busy_; }
  void reject() override;

protected:
  // The "TipPanel" frame holding `text` as FormTipText.
  QFrame *MakeTipPanel(const QString &text);
  // The button row with its buttons named HelpButton, OkButton and CancelButton.
  QLayout *MakeToolButtons();
  void SetBusy(bool busy);
  void closeEvent(QCloseEvent *event) override;

private:
  bool busy_ = false;
};

} // namespace Mavorin::Ide
