#include "designer/editor/scintillaedit.h"

#include "designer/editor/editortheme.h"
#include "designer/services/ideservices.h"
#include "shared/programconfig.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Sci = QsciScintillaBase;

namespace {

// The caret shapes of the settings.
enum TCaretShape : int {
  csVerticalLine,
  csHorizontalLine,
  csHalfBlock,
  csBlock,
  csWideVerticalLine,
};

} // namespace

TScintillaEdit::TScintillaEdit(QWidget *parent) : QsciScintilla(parent) {
  // The caret drawn here blinks with the component's period and shows at once after a move or
  // an edit, as the component's does.
  caretBlink_ = new QTimer(this);
  connect(caretBlink_, &QTimer::timeout, this, [this] {
    caretOn_ = !caretOn_;
    RepaintOwnCaret();
  });
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
    if (ownCaret_)
      RestartCaretBlink();
  });
}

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

// The component paints its margins opaque: the gutter goes over them afterwards (and over a
// caret drawn here that scrolled into them).
void TScintillaEdit::paintEvent(QPaintEvent *event) {
  QsciScintilla::paintEvent(event);
  const QRect caret = OwnCaretRect();
  if (caret.intersects(event->rect())) {
    QPainter painter(viewport());
    if (ownCaret_ == csHalfBlock) {
      // The lower half of the character shows inverted, as a block caret shows all of it.
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
      painter.fillRect(caret, Qt::black);
    } else {
      const long bgr = SendScintilla(Sci::SCI_GETCARETFORE);
      painter.fillRect(caret, QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff),
                                     int((bgr >> 16) & 0xff)));
    }
  }
  if (PaintOver)
    guarded([&] { PaintOver(event->rect()); });
}

void TScintillaEdit::focusInEvent(QFocusEvent *event) {
  QsciScintilla::focusInEvent(event);
  RestartCaretBlink();
}

void TScintillaEdit::focusOutEvent(QFocusEvent *event) {
  QsciScintilla::focusOutEvent(event);
  RestartCaretBlink();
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
  // The component draws vertical lines and blocks; the horizontal line and the half block are
  // drawn here with the component's caret hidden. Its own overwrite mode always draws a bar under
  // the character, so this component overwrites by itself (OverwriteNextCharacter) and the
  // component keeps the caret it is given.
  const Shared::TEditorGeneralConfig &g = EditorGeneral();
  const int shape = overwrite_ ? g.OverwriteCaret : g.InsertCaret;
  ownCaret_ = shape == csHorizontalLine || shape == csHalfBlock ? shape : 0;
  SendScintilla(Sci::SCI_SETCARETSTYLE, ownCaret_             ? long(Sci::CARETSTYLE_INVISIBLE)
                                        : shape == csBlock ? long(Sci::CARETSTYLE_BLOCK)
                                                           : long(Sci::CARETSTYLE_LINE));
  SendScintilla(Sci::SCI_SETCARETWIDTH, shape == csWideVerticalLine ? 2 : 1);
  RestartCaretBlink();
}

QRect TScintillaEdit::CaretCell() const {
  auto *self = const_cast<TScintillaEdit *>(this);
  const long pos = self->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const int line = int(self->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
  const int x = int(self->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, pos));
  const int y = int(self->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, pos));
  const int height = int(self->SendScintilla(Sci::SCI_TEXTHEIGHT, line));
  int width = 0;
  if (pos < self->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line)) {
    const long next = self->SendScintilla(Sci::SCI_POSITIONAFTER, pos);
    // A character wrapped onto the next row has its own cell there: a space's width here.
    if (self->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, next) == y)
      width = int(self->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0L, next)) - x;
  }
  if (width <= 0)
    width = int(self->SendScintilla(Sci::SCI_TEXTWIDTH, long(Sci::STYLE_DEFAULT), " "));
  return QRect(x, y, std::max(width, 1), height);
}

QRect TScintillaEdit::OwnCaretRect() const {
  if (!ownCaret_ || !caretOn_ || !hasFocus())
    return QRect();
  const QRect cell = CaretCell();
  const int height = ownCaret_ == csHalfBlock ? cell.height() / 2 : std::max(2, cell.height() / 8);
  return QRect(cell.left(), cell.bottom() - height + 1, cell.width(), height);
}

void TScintillaEdit::RestartCaretBlink() {
  caretOn_ = true;
  const int period = int(SendScintilla(Sci::SCI_GETCARETPERIOD));
  if (ownCaret_ && hasFocus() && period > 0)
    caretBlink_->start(period);
  else
    caretBlink_->stop();
  RepaintOwnCaret();
}

void TScintillaEdit::RepaintOwnCaret() {
  const QRect now = OwnCaretRect();
  if (now == shownCaret_)
    return;
  viewport()->update(shownCaret_);
  viewport()->update(now);
  shownCaret_ = now;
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
