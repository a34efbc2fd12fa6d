#pragma once
// The "Open files" window of a large multi-file open: which file is being opened, how many are
// done, and a Cancel button that stops the open before the next file.
#include "designer/progress/progressformbase.h"

namespace Mavorin::Designtime {

class TOpenFilesProgressForm : public TProgressFormBase {
  Q_OBJECT
public:
  explicit TOpenFilesProgressForm(QWidget *parent = nullptr);
  QLabel *PositionLabel;

protected:
  void ShowCancelling(const QString &text) override;
};

// The window of the multi-file open under way; null otherwise.
TOpenFilesProgressForm *OpenFilesProgressForm();

} // namespace Mavorin::Designtime
