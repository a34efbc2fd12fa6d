#pragma once
// The editor component of the code editor view and its typing rules:
// - text that comes in from the clipboard or a drop loses its NUL characters on the way (the
//   component ends its text at the first NUL it meets, so everything behind one would vanish on
//   the next save);
// - overwrite mode (typed characters replace the ones after the caret) with the caret shapes of
//   the settings; the horizontal line and the half block, which the component cannot draw, are
//   drawn here over the character after the caret, blinking as the component's caret does;
// - line selection: a selection the user makes is widened to whole lines (a selection made by
//   code, a search's match, is left alone);
// - without group undo every typing or deleting key is an undo step of its own;
// - without drag-and-drop editing a press inside the selection selects anew.
// The view paints its gutter over the component after the component painted (PaintOver).
#include <Qsci/qsciscintilla.h>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QTimer;

namespace Mavorin::Designtime {

class TScintillaEdit : public QsciScintilla {
public:
  explicit TScintillaEdit(QWidget *parent = nullptr);

  // Called with the number of NUL characters left out of text that came in.
  std::function<void(qsizetype dropped)> OnNulCharactersDropped;
  // Called after every paint with the painted rectangle of the viewport.
  std::function<void(const QRect &)> PaintOver;

  // Whether the editor holds a selection now. hasSelectedText() answers from a flag the component
  // updates only when it next tells of a selection change (after the key or click being handled),
  // so code running inside a key press asks this.
  bool HasSelectionNow() const;

  bool IsOverwriteMode() const { return overwrite_; }
  // Switches overwrite mode and with it the caret's shape.
  void ToggleOverwriteMode();
  // Takes the caret shape of the current mode from the settings.
  void ApplyCaretShape();
  // The rectangle of the viewport the caret drawn here covers now: empty while the component
  // draws the caret itself (a vertical line, a block), without the focus and in the off phase of
  // the blink.
  QRect OwnCaretRect() const;
  // Forgets the line a line selection started on (after the selection mode changed).
  void ForgetLineAnchor() { lineAnchor_ = -1; }
  // Called with a key press before the component handles it: keeps undo steps apart and makes
  // room for the typed character in overwrite mode.
  void BeforeKeyPress(const QKeyEvent *event);

protected:
  QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  // The cell of the character after the caret (a space's width at a line end).
  QRect CaretCell() const;
  void RestartCaretBlink();
  void RepaintOwnCaret();
  void UserSelected();
  void ExtendSelectionToLines();
  void OverwriteNextCharacter(const QKeyEvent *event);
  void BreakUndoGroup(const QKeyEvent *event);
  void ForgetSelectionUnderPress(const QMouseEvent *event);

  int lineAnchor_ = -1;     // line selection: the line the selection started on
  long lineAnchorPos_ = -1; // and the anchor the view gave it
  bool extending_ = false;
  bool overwrite_ = false;
  int ownCaret_ = 0;     // the caret shape drawn here; 0: the component draws the caret
  bool caretOn_ = true;  // the blink's phase
  QRect shownCaret_;     // the rectangle last given to the viewport for the caret drawn here
  QTimer *caretBlink_ = nullptr;
};

} // namespace Mavorin::Designtime
