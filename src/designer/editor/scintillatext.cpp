#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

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

} // namespace Mavorin::Designtime
