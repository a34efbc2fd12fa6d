#pragma once
// The program's hint window: every tool tip of the IDE is shown by it. Hints follow the options
// (none at all with GUI.ShowHints off; shown for GUI.HintsDuration seconds), wrap at 600 pixels
// and keep a 10 pixel margin around the text. A hint stays within its screen, below or above the
// pointer (never over it): the text of one longer than the room there holds is cut with an
// ellipsis.
#include <QLabel>
#include <QTimer>

class QAbstractItemView;

namespace Mavorin::Designtime {

class TProgramHint : public QLabel {
  Q_OBJECT
public:
  explicit TProgramHint(QWidget *parent = nullptr);
  // Shows `text` near the global position `pos` of the pointer (nothing with hints switched off),
  // within the screen there and off the pointer: a text longer than the room holds is cut with an
  // ellipsis.
  void ActivateHint(const QPoint &pos, const QString &text);
  void HideHint();
  // How long the hint shown last stays, in milliseconds.
  int HideTimeout() const { return hideTimer_.interval(); }

  static constexpr int kMaxWidth = 600;

  // `text` as it fits in `maxLines` lines of `width` pixels in `font`, wrapped as the hint wraps
  // it: the whole text, or its beginning with the last line shown ending in an ellipsis. A line
  // that ends inside a run without blanks (which the hint's label would not break) is ended by a
  // line break there. Only as much of the text as those lines can hold is laid out, however long
  // it is.
  static QString TextWithinLines(const QString &text, const QFont &font, int width, int maxLines);

private:
  QTimer hideTimer_;
};

// Installs the hint window as an application event filter on tool-tip events.
void InstallProgramHint();
// The installed hint window (nullptr before InstallProgramHint).
TProgramHint *ProgramHint();
// Shows the tool tips of `view`'s rows (their tool-tip data) in the hint window, so that they
// follow the options like every other hint; the hint goes when the mouse leaves its row.
// Installed once per view; before InstallProgramHint the view shows its tips itself.
void InstallRowHints(QAbstractItemView *view);

} // namespace Mavorin::Designtime
