// Large texts: the single-pass encoder and the buffered writer give the bytes of the simple
// definition (lines split, joined with the line end, encoded as toUtf8() does).
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace Mavorin::Shared;
using namespace Mavorin::Test;

namespace {

QByteArray Expected(const QString &text, const TextWriteOptions &o) {
  QByteArray bytes = o.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  return bytes + JoinLines(SplitLines(text), o.lineEnd).toUtf8();
}

// Text of `size` characters with `piece` placed so that it straddles position `at`.
QString Around(qsizetype size, qsizetype at, const QString &piece) {
  QString text(size, QLatin1Char('a'));
  text.replace(at - piece.size() / 2, piece.size(), piece);
  return text;
}

} // namespace

TEST(TextWrite, LargeTextsMatchTheLineByLineDefinition) {
  TempDir d;
  const QChar high(0xD83D), low(0xDE00); // U+1F600
  const QString pieces[] = {
      QStringLiteral("\r\n"),                              // a CR LF pair cut by a buffer end
      QStringLiteral("\r\r\n\n"),                          // breaks of every kind together
      QString(high) + low,                                 // a surrogate pair cut by a buffer end
      QString(high) + QStringLiteral("\r") + QString(low), // lone surrogates around a break
      QString::fromUtf8("é✓\n"),                           // two- and three-byte characters
  };
  for (qsizetype at : {16383, 16384, 16385, 32768}) {
    for (const QString &piece : pieces) {
      const QString text = Around(40000, at, piece) + QStringLiteral("tail");
      for (const QString &lineEnd : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        TextWriteOptions o;
        o.lineEnd = lineEnd;
        o.durable = false;
        const QByteArray expected = Expected(text, o);
        EXPECT_EQ(EncodeText(text, o), expected) << at;
        WriteTextFile(d.File("big.txt"), text, o);
        EXPECT_EQ(ReadBytes(d.File("big.txt")), expected) << at;
      }
    }
  }
  // Small texts as one write; no byte-order mark when asked; an empty line end joins lines.
  TextWriteOptions plain;
  plain.bom = false;
  plain.durable = false;
  WriteTextFile(d.File("sub/small.txt"), QStringLiteral("a\rb"), plain);
  EXPECT_EQ(ReadBytes(d.File("sub/small.txt")), QByteArray("a\r\nb\r\n"));
  plain.lineEnd.clear();
  const QString joined = QString(high) + QStringLiteral("\n") + QString(low);
  EXPECT_EQ(EncodeText(joined, plain), Expected(joined, plain));
}
