#pragma once
// The "Compile" window shown inside the main window when a compile takes longer: the current
// status text, a running bar and a Cancel button. It is a panel of its owner, not a window of its
// own (a question asked while the compile runs stays above it).
#include "designer/progress/progressformbase.h"

namespace Mavorin::Designtime {

class TAppCompileProgressForm : public TProgressFormBase {
  Q_OBJECT
public:
  explicit TAppCompileProgressForm(QWidget *parent = nullptr);
  // The current status (ignored once cancelled: the window then says "Cancelling...").
  void SetStatusText(const QString &text);
};

} // namespace Mavorin::Designtime
