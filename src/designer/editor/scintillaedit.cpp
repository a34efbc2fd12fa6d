#include "designer/editor/scintillaedit.h"

#include "designer/editor/editortheme.h"
#include "designer/services/ideservices.h"
#include "shared/programconfig.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScopeGuard>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Sci = QsciScintillaBase;

TScintillaEdit::TScintillaEdit(QWidget *parent) : QsciScintilla(parent) {}

QByteArray TScintillaEdit::fromMimeData(const QMimeData *source, bool &rectangular) const {
  QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
  const qsizetype dropped = bytes.count('\0');
  if (dropped > 0) {
    bytes.replace(QByteArrayView("\0", 1), QByteArrayView());
    if (OnNulCharactersDropped)
      OnNulCharactersDropped(dropped);
  }
  return bytes;
}

bool TScintillaEdit::HasSelectionNow() const {
  return const_cast<TScintillaEdit *>(this)->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0;
}

// The component paints its margins opaque: the gutter goes over them afterwards.
void TScintillaEdit::paintEvent(QPaintEvent *event) {
  QsciScintilla::paintEvent(event);
  if (PaintOver)
    guarded([&] { PaintOver(event->rect()); });
}

// The selections the user makes are looked at right after the component made them.
void TScintillaEdit::mousePressEvent(QMouseEvent *event) {
  if (!viewport()->acceptDrops())
    guarded([&] { ForgetSelectionUnderPress(event); });
  QsciScintilla::mousePressEvent(event);
  if (event->button() == Qt::LeftButton)
    UserSelected();
}

void TScintillaEdit::mouseMoveEvent(QMouseEvent *event) {
  QsciScintilla::mouseMoveEvent(event);
  if (event->buttons() & Qt::LeftButton)
    UserSelected();
}

void TScintillaEdit::mouseReleaseEvent(QMouseEvent *event) {
  QsciScintilla::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton)
    UserSelected();
}

void TScintillaEdit::keyPressEvent(QKeyEvent *event) {
  QsciScintilla::keyPressEvent(event);
  if (event->modifiers() & Qt::ShiftModifier)
    UserSelected();
}

void TScintillaEdit::UserSelected() {
  guarded([this] { ExtendSelectionToLines(); });
}

void TScintillaEdit::ToggleOverwriteMode() {
  overwrite_ = !overwrite_;
  ApplyCaretShape();
}

void TScintillaEdit::BeforeKeyPress(const QKeyEvent *event) {
  BreakUndoGroup(event);
  OverwriteNextCharacter(event);
}

void TScintillaEdit::ApplyCaretShape() {
  // Shapes: 0 vertical line, 1 horizontal line, 2 half block, 3 block, 4 a wider vertical line.
  // The editor draws lines and blocks (a horizontal line shows as a vertical one). Its own
  // overwrite mode always draws a bar under the character, so this component overwrites by itself
  // (OverwriteNextCharacter) and the editor keeps the caret it is given.
  const Shared::TEditorGeneralConfig &g = EditorGeneral();
  const int shape = overwrite_ ? g.OverwriteCaret : g.InsertCaret;
  const bool block = shape == 2 || shape == 3;
  SendScintilla(Sci::SCI_SETCARETSTYLE,
                         block ? long(Sci::CARETSTYLE_BLOCK) : long(Sci::CARETSTYLE_LINE));
  SendScintilla(Sci::SCI_SETCARETWIDTH, shape == 4 ? 2 : 1);
}

void TScintillaEdit::ExtendSelectionToLines() {
  if (EditorGeneral().SelectionMode != 1 || extending_)
    return;
  if (!HasSelectionNow() || SendScintilla(Sci::SCI_GETSELECTIONS) != 1 ||
      SendScintilla(Sci::SCI_SELECTIONISRECTANGLE)) {
    lineAnchor_ = -1;
    return;
  }
  const long anchor = SendScintilla(Sci::SCI_GETANCHOR);
  const long caret = SendScintilla(Sci::SCI_GETCURRENTPOS);
  const auto lineOf = [this](long pos) {
    return int(SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
  };
  const auto lineStart = [this](int line) {
    // The start of the line after the last one is the end of the text.
    return line >= lines() ? SendScintilla(Sci::SCI_GETLENGTH)
                                    : SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
  };
  // The line the selection started on stays selected whichever way it grows; an anchor set
  // elsewhere starts a new selection.
  if (lineAnchor_ < 0 || lineAnchor_ >= lines() || anchor != lineAnchorPos_)
    lineAnchor_ = lineOf(anchor);
  int caretLine = lineOf(caret);
  // A caret at the start of a line below closes the selection after the line above it.
  if (caret > anchor && caretLine > lineAnchor_ && caret == lineStart(caretLine))
    --caretLine;
  long from, to;
  if (caretLine >= lineAnchor_) {
    from = lineStart(lineAnchor_);
    to = lineStart(caretLine + 1);
  } else {
    from = lineStart(lineAnchor_ + 1);
    to = lineStart(caretLine);
  }
  lineAnchorPos_ = from;
  if (from == anchor && to == caret)
    return;
  extending_ = true;
  const auto done = qScopeGuard([this] { extending_ = false; });
  SendScintilla(Sci::SCI_SETSEL, from, to);
  // Up and Down go on from the line start, not from the column the caret had.
  SendScintilla(Sci::SCI_CHOOSECARETX);
}

void TScintillaEdit::OverwriteNextCharacter(const QKeyEvent *event) {
  // In overwrite mode a typed character takes the place of the one after the caret; at the line
  // end it is added.
  if (!overwrite_ || isReadOnly() || HasSelectionNow() ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return;
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint())
    return;
  const long caret = SendScintilla(Sci::SCI_GETCURRENTPOS);
  const int line = int(SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
  if (caret >= SendScintilla(Sci::SCI_GETLINEENDPOSITION, line))
    return;
  SendScintilla(Sci::SCI_SETSEL, caret,
                         SendScintilla(Sci::SCI_POSITIONAFTER, caret));
}

void TScintillaEdit::BreakUndoGroup(const QKeyEvent *event) {
  // Without group undo every change is its own undo step: an empty step before each typing or
  // deleting key keeps the editor from joining it to the one before (other keys leave the undo
  // history alone, so redo stays possible).
  const bool edits = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                     (!event->text().isEmpty() && event->text().at(0).isPrint());
  if (edits && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      !ProgramConfig().EditorGeneral.GroupUndo) {
    beginUndoAction();
    endUndoAction();
  }
}

void TScintillaEdit::ForgetSelectionUnderPress(const QMouseEvent *event) {
  // A press inside the selection would start dragging it; without drag-and-drop editing the
  // press starts a new selection there, as it does anywhere else.
  if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier) ||
      !HasSelectionNow())
    return;
  const QPoint p = event->position().toPoint();
  const long pos = SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, p.x(), p.y());
  if (pos < 0)
    return;
  const long count = SendScintilla(Sci::SCI_GETSELECTIONS);
  for (long i = 0; i < count; ++i) {
    if (pos >= SendScintilla(Sci::SCI_GETSELECTIONNSTART, i) &&
        pos <= SendScintilla(Sci::SCI_GETSELECTIONNEND, i)) {
      SendScintilla(Sci::SCI_SETEMPTYSELECTION, pos);
      return;
    }
  }
}

} // namespace Mavorin::Designtime
