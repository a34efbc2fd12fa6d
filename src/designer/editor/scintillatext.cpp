#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

namespace Mavorin::Designtime {

int Utf8Length(QStringView text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x80)
      n += 1;
    else if (u < 0x800)
      n += 2;
    else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
             QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      n += 4;
      ++i;
    } else
      n += 3;
  }
  return n;
}

int CharOffsetOfByte(const QString &text, int bytePos) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < text.size() && bytes < bytePos) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x80) {
      bytes += 1;
    } else if (u < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
               QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
    ++i;
  }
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
