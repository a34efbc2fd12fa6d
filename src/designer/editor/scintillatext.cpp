#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>

#include <algorithm>
#include <cstring>

namespace Mavorin::Designtime {

namespace {

// The UTF-8 bytes of the character at i, a surrogate pair counting as one (i is left on its
// second half).
int Utf8BytesAt(QStringView text, qsizetype &i) {
  const char16_t u = text.at(i).unicode();
  if (u < 0x80)
    return 1;
  if (u < 0x800)
    return 2;
  if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
      QChar::isLowSurrogate(text.at(i + 1).unicode())) {
    ++i;
    return 4;
  }
  return 3;
}

} // namespace

int Utf8Length(QStringView text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    n += Utf8BytesAt(text, i);
  return n;
}

int CharOffsetOfByte(const QString &text, int bytePos) {
  int bytes = 0;
  qsizetype i = 0;
  for (; i < text.size() && bytes < bytePos; ++i)
    bytes += Utf8BytesAt(text, i);
  return int(i);
}

int CaretByte(const QsciScintilla *editor) {
  return int(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

QString CaretLineText(const QsciScintilla *editor, int *column) {
  int line = 0, index = 0;
  editor->getCursorPosition(&line, &index);
  QString text = editor->text(line);
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
    text.chop(1);
  // The index is in bytes of the line; count characters.
  if (column)
    *column = CharOffsetOfByte(text, index);
  return text;
}

void ReplaceSelection(QsciScintilla *editor, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  editor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, bytes.constData());
}

QByteArrayView TextBytes(const QsciScintilla *editor) {
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  // The component closes the gap of its buffer and hands out the bytes in place.
  const auto *bytes = reinterpret_cast<const char *>(
      editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return length > 0 && bytes ? QByteArrayView(bytes, length) : QByteArrayView();
}

QString WholeText(const QsciScintilla *editor) { return QString::fromUtf8(TextBytes(editor)); }

bool ReplaceChangedPart(QsciScintilla *editor, const QString &text) {
  const QByteArray wanted = text.toUtf8();
  const QByteArrayView now = TextBytes(editor);
  const auto isTail = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  const qsizetype shorter = std::min(now.size(), wanted.size());
  // The common start and end, a block at a time first.
  constexpr qsizetype kBlock = 256;
  qsizetype start = 0;
  while (start + kBlock <= shorter &&
         std::memcmp(now.data() + start, wanted.data() + start, kBlock) == 0)
    start += kBlock;
  while (start < shorter && now[start] == wanted[start])
    ++start;
  if (start == now.size() && start == wanted.size())
    return false;
  // Whole characters only: the change starts and ends between two of them.
  while (start > 0 && ((start < now.size() && isTail(now[start])) ||
                       (start < wanted.size() && isTail(wanted[start]))))
    --start;
  qsizetype endNow = now.size(), endWanted = wanted.size();
  while (endNow - kBlock >= start && endWanted - kBlock >= start &&
         std::memcmp(now.data() + endNow - kBlock, wanted.data() + endWanted - kBlock, kBlock) ==
             0) {
    endNow -= kBlock;
    endWanted -= kBlock;
  }
  while (endNow > start && endWanted > start && now[endNow - 1] == wanted[endWanted - 1]) {
    --endNow;
    --endWanted;
  }
  while ((endNow < now.size() && isTail(now[endNow])) ||
         (endWanted < wanted.size() && isTail(wanted[endWanted]))) {
    ++endNow;
    ++endWanted;
  }
  editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, long(start));
  editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, long(endNow));
  editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(endWanted - start),
                        wanted.constData() + start);
  return true;
}

bool ShowChangedPart(QsciScintilla *editor, const QString &text) {
  const long mask = editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
  if (!QAccessible::isActive())
    editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
  // A text that takes no edit shows it all the same, as a whole text put in does.
  const bool readOnly = editor->isReadOnly();
  if (readOnly)
    editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
  const bool changed = ReplaceChangedPart(editor, text);
  if (readOnly)
    editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1L);
  editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, mask);
  return changed;
}

} // namespace Mavorin::Designtime
