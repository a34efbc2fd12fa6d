#pragma once
// The matching-bracket marks of the code editor: beside the caret a bracket the lexer calls an
// operator (not one inside a string or comment) and its partner are marked, text colour on a box.
#include "designer/services/controlsutils.h"

#include <QColor>
#include <QList>

class QsciScintilla;

namespace Mavorin::Designtime {

class TBracketMarks {
public:
  explicit TBracketMarks(QsciScintilla *editor) : editor_(editor) {}

  // The marks' colours: the text colour and the box colour.
  void SetColors(const QColor &text, const QColor &box);
  // Marks anew for the caret; `highlighted` is false while the editor has no lexer (nothing is
  // marked then) and a selection clears the marks.
  void Update(TEditorKind kind, bool highlighted);
  // The byte positions marked now.
  QList<int> Marks() const { return marks_; }

private:
  // The lexer has styled the text up to the end of the line holding `end` at least.
  void StyleTo(int end);
  // The byte position of the partner of the bracket at `pos`; -1 when it has none.
  int Partner(int pos, char bracket, int style, int length);

  QsciScintilla *editor_;
  QList<int> marks_;
  bool updating_ = false;
};

} // namespace Mavorin::Designtime
