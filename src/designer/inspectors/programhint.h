#pragma once
// The program's hint window: every tool tip of the IDE is shown by it. Hints follow the options
// (none at all with GUI.ShowHints off; shown for GUI.HintsDuration seconds), wrap at 600 pixels
// and keep a 10 pixel margin around the text.
#include <QLabel>
#include <QTimer>

namespace Mavorin::Designtime {

class TProgramHint : public QLabel {
  Q_OBJECT
public:
  explicit TProgramHint(QWidget *parent = nullptr);
  // Shows `text` near the global position `pos` (nothing with hints switched off).
  void ActivateHint(const QPoint &pos, const QString &text);
  void HideHint();

  static constexpr int kMaxWidth = 600;

private:
  QTimer hideTimer_;
};

// Installs the hint window as an application event filter on tool-tip events.
void InstallProgramHint();
// The installed hint window (nullptr before InstallProgramHint).
TProgramHint *ProgramHint();

} // namespace Mavorin::Designtime
