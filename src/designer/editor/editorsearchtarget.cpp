/*
 * Adapts a QsciScintilla editor to the search bar's ISearchTarget. It keeps a copy of the text,
 * read by Refresh() and patched by Replace(), and converts between character offsets in that copy
 * and the editor's byte positions. MakeEditorSearchTarget hands it out behind the interface.
 * Offsets convert correctly only while the copy matches the editor, so Refresh() comes first.
 */
#include "designer/editor/editorsearchtarget.h"

#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

#include <QRect>
#include <QString>

namespace Mavorin::Designtime {

using Sci = QsciScintillaBase;

namespace {

// The editor as the search bar reaches it. Offsets are characters of the text read last; the
// editor counts bytes.
class TEditorSearchTarget final : public ISearchTarget {
public:
  // Neither pointer is owned; the copy stays empty until the first Refresh().
  TEditorSearchTarget(QsciScintilla *editor, QWidget *view) : editor_(editor), view_(view) {}
  void Refresh() override { text_ = editor_->text(); }
  QString Text() const override { return text_; }
  void Replace(qsizetype start, qsizetype length, const QString &with) override {
    // Both ends are converted on the copy as it stands, before any edit; the copy is then patched
    // the same way, so later offsets stay in step without a Refresh().
    const int from = ByteOf(start);
    const int to = ByteOf(start + length);
    const QByteArray bytes = with.toUtf8();
    editor_->SendScintilla(Sci::SCI_SETTARGETSTART, from);
    editor_->SendScintilla(Sci::SCI_SETTARGETEND, to);
    // The length is the UTF-8 byte count, e.g. "é" counts 2.
    editor_->SendScintilla(Sci::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    text_.replace(start, length, with);
  }
  QString SelectedText() const override {
    return editor_->hasSelectedText() ? editor_->selectedText() : QString();
  }
  qsizetype SelectionStart() const override {
    // Scintilla's byte position is mapped back to a character offset through the copy.
    return CharOffsetOfByte(text_, int(editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART)));
  }
  qsizetype SelectionEnd() const override {
    return CharOffsetOfByte(text_, int(editor_->SendScintilla(Sci::SCI_GETSELECTIONEND)));
  }
  void Select(qsizetype start, qsizetype length) override {
    editor_->SendScintilla(Sci::SCI_SETSEL, ByteOf(start), ByteOf(start + length));
  }
  void ShowCaret() override { editor_->ensureCursorVisible(); }
  QRect CharBox(qsizetype offset) const override {
    const int at = ByteOf(offset);
    const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, at));
    const int h = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
    return QRect(editor_->viewport()->mapToGlobal(QPoint(x, y)), QSize(1, h));
  }
  QRect ScreenRect() const override { return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size()); }
  void BeginUndoStep() override { editor_->beginUndoAction(); }
  void EndUndoStep() override { editor_->endUndoAction(); }
  void MoveCaretToStart() override { editor_->SendScintilla(Sci::SCI_GOTOPOS, 0); }
  void MoveCaretToEnd() override { editor_->SendScintilla(Sci::SCI_DOCUMENTEND); }
  void FocusText() override { editor_->setFocus(); }
  bool TakesEdits() const override { return !editor_->isReadOnly(); }

private:
  // The UTF-8 length of the copy's first `offset` characters, e.g. "aéb" at offset 2 gives 3.
  int ByteOf(qsizetype offset) const { return Utf8Length(QStringView(text_).left(offset)); }

  QsciScintilla *editor_;
  QWidget *view_;
  QString text_;
};

} // namespace

std::unique_ptr<ISearchTarget> MakeEditorSearchTarget(QsciScintilla *editor, QWidget *view) {
  return std::make_unique<TEditorSearchTarget>(editor, view);
}

} // namespace Mavorin::Designtime
