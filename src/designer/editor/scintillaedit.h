#pragma once
// The editor component of the code editor view and its typing rules:
// - text that comes in from the clipboard or a drop loses its NUL characters on the way (the
//   component ends its text at the first NUL it meets, so everything behind one would vanish on
//   the next save);
// - overwrite mode (typed characters replace the ones after the caret) with the caret shapes of
//   the settings;
// - line selection: a selection the user makes is widened to whole lines (a selection made by
//   code, a search's match, is left alone);
// - without group undo every typing or deleting key is an undo step of its own;
// - without drag-and-drop editing a press inside the selection selects anew.
// The view paints its gutter over the component after the component painted (PaintOver).
#include <Qsci/qsciscintilla.h>

#include <functional>

class QKeyEvent;
class QMouseEvent;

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

private:
  void UserSelected();
  void ExtendSelectionToLines();
  void OverwriteNextCharacter(const QKeyEvent *event);
  void BreakUndoGroup(const QKeyEvent *event);
  void ForgetSelectionUnderPress(const QMouseEvent *event);

  int lineAnchor_ = -1;     // line selection: the line the selection started on
  long lineAnchorPos_ = -1; // and the anchor the view gave it
  bool extending_ = false;
  bool overwrite_ = false;
};

} // namespace Mavorin::Designtime
