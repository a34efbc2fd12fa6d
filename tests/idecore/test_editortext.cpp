// The code editor's text logic: the parameter-hint scanner, signatures, pretty text, filtering,
// search steps, the replace loop (it must end, and ask only when it should) and the prompt's
// placement.
#include "idecore/editortext.h"
#include "shared/strutils.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;

namespace {

// A plain text buffer recording each replacement.
struct TBuffer : ITextBuffer {
  QString text;
  int replaceCalls = 0;
  explicit TBuffer(QString t) : text(std::move(t)) {}
  QString Text() const override { return text; }
  void Replace(qsizetype start, qsizetype length, const QString &with) override {
    text.replace(start, length, with);
    ++replaceCalls;
  }
};

// Small texts and searches made from a seed, the same cases at every run.
struct TFindCase {
  QString find;
  bool regExp;
};

class TGeneratedCases {
public:
  explicit TGeneratedCases(quint32 seed) : seed_(seed) {}
  quint32 Next(quint32 n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }
  template <class T> const T &Pick(const T *items, size_t count) {
    return items[Next(quint32(count))];
  }
  const QString &Pick(const QStringList &items) { return items[Next(quint32(items.size()))]; }
  // Up to `most` - 1 pieces, each picked at random.
  QString Text(const QStringList &pieces, quint32 most) {
    QString text;
    for (quint32 n = Next(most); n > 0; --n)
      text += Pick(pieces);
    return text;
  }
  // Whole words one time in `wholeWordOneIn`, match case every other time.
  TSearchOptions Options(const TFindCase &f, quint32 wholeWordOneIn) {
    TSearchOptions o;
    o.RegExp = f.regExp;
    o.WholeWord = Next(wholeWordOneIn) == 0;
    o.MatchCase = Next(2) == 0;
    return o;
  }

private:
  quint32 seed_;
};

// A prompt answering from a script and recording what it was asked.
struct TPrompt {
  TPrompt(QList<TReplaceAnswer> a = {}) : answers(std::move(a)) {}
  QList<TReplaceAnswer> answers;
  QStringList asked;
  int limit = 1000; // a loop that never ends fails instead of hanging
  TReplaceAnswer operator()(const TTextMatch &, const QString &matched) {
    asked << matched;
    if (asked.size() > limit)
      return TReplaceAnswer::Cancel;
    return answers.isEmpty() ? TReplaceAnswer::Yes : answers.takeFirst();
  }
};

TReplaceResult RunReplace(TBuffer &b, const QString &find, const QString &repl, TPrompt &prompt,
                   TSearchOptions o = {}, qsizetype from = 0) {
  return ReplaceAll(b, find, repl, from, o, [&prompt](const TTextMatch &m, const QString &t) {
    return prompt(m, t);
  });
}

} // namespace

// Only the spaces and tabs before a line end (CR, LF or CR LF) and at the end of the text go;
// blanks inside a line, and other white space, stay.
TEST(TrimmedLineEnds, OnlyBlanksBeforeALineEndGo) {
  const struct {
    const char *In, *Out;
  } cases[] = {
      {"a  \r\nb\t\r\n", "a\r\nb\r\n"},
      {"a \rb \nc \t", "a\rb\nc"},
      {"  \r\n\t\n", "\r\n\n"},
      {"a  b\tc", "a  b\tc"},
      {"\ta\r\n", "\ta\r\n"},
      {"a\u00A0 \r\n", "a\u00A0\r\n"},
      {"", ""},
      // Lines ended by LF alone.
      {"a \nb\t\n c \t", "a\nb\n c"},
      {"  \n\t\n\n", "\n\n\n"},
      {"a  b\n", "a  b\n"},
      {" ", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TrimmedLineEnds(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

// The look at the bytes finds what the trim would take, with any line ends.
TEST(TrimmedLineEnds, TheBytesSayWhetherThereIsAnythingToTrim) {
  for (const char *text :
       {"a  \r\nb\r\n", "a\rb \nc", "ab\ncd\n", "ab\ncd ", "ab\ncd\t\n", "", " ", "\n",
        "x\r\ny\r\n", "x \r", "\u00e9 \n", "\u00e9\u00a0\n", "a b\nc\td"}) {
    const QString decoded = QString::fromUtf8(text);
    EXPECT_EQ(HasTrailingBlanks(QByteArrayView(text)), !TrailingBlankEdits(decoded).empty())
        << text;
  }
}

// The commands over many lines, each one list of edits of the text as it was: the text they
// give, and one write of the buffer for all of them. A range of -1, -1 is the whole text.
TEST(LinesCommands, EditsOfEachCommand) {
  enum TCommand { Trim, Indent, Unindent, Upper, Lower };
  const TIndentStyle spaces{4, 2, false}, tabs{4, 4, true};
  const struct {
    const char *Name;
    TCommand Command;
    QString In;
    qsizetype From, To;
    TIndentStyle Style;
    QString Out;
  } cases[] = {
      {"trim, CR LF", Trim, "a = 1;  \r\n\t\r\n  b(); \t\r\nc \t", -1, -1, {},
       "a = 1;\r\n\r\n  b();\r\nc"},
      {"trim, LF and CR", Trim, "a \nb\t\rc  d  \n", -1, -1, {}, "a\nb\rc  d\n"},
      {"trim, nothing to do", Trim, "a\r\n b\r\n", -1, -1, {}, "a\r\n b\r\n"},
      {"indent, whole text, CR LF", Indent, "a\r\n\r\n  b\r\n\tc", -1, -1, spaces,
       "  a\r\n\r\n    b\r\n      c"},
      {"indent, tabs", Indent, "a\n  b\n      c", -1, -1, tabs, "\ta\n\t  b\n\t\t  c"},
      // Lines 2 and 3 of four; the selection ends at the start of line 4, which stays.
      {"indent, selection", Indent, "a\r\nb\r\nc\r\nd", 4, 9, spaces, "a\r\n  b\r\n  c\r\nd"},
      {"indent, selection into the last line", Indent, "a\nb\nc", 3, 5, spaces, "a\n  b\n  c"},
      {"indent, blank line", Indent, "a\n  \nb", -1, -1, spaces, "  a\n    \n  b"},
      {"unindent, whole text", Unindent, "    a\r\n \tb\r\nc\r\n\t\td", -1, -1, spaces,
       "  a\r\n  b\r\nc\r\n      d"},
      {"unindent, tabs", Unindent, "\t\ta\n      b\n  c", -1, -1, tabs, "\ta\n  b\nc"},
      {"unindent, selection", Unindent, "  a\n  b\n  c", 4, 9, spaces, "  a\nb\nc"},
      {"upper, selection", Upper, "ab\r\ncd\r\nef", 1, 6, {}, "aB\r\nCD\r\nef"},
      {"upper, whole text", Upper, "stra\u00dfe\n\u00e9t\u00e9", -1, -1, {},
       "STRASSE\n\u00c9T\u00c9"},
      {"lower, whole text", Lower, "ABC\rDEF", -1, -1, {}, "abc\rdef"},
      {"lower, nothing to do", Lower, "abc", -1, -1, {}, "abc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    const qsizetype from = c.From < 0 ? 0 : c.From, to = c.To < 0 ? c.In.size() : c.To;
    TTextEdits edits;
    switch (c.Command) {
    case Trim: edits = TrailingBlankEdits(c.In); break;
    case Indent:
    case Unindent: {
      const TLineBlock block = BlockOfLines(c.In, from, to);
      ASSERT_FALSE(block.Empty);
      edits = IndentEdits(c.In, block.First, block.End, c.Command == Indent, c.Style);
      break;
    }
    case Upper:
    case Lower: edits = LetterCaseEdits(c.In, from, to, c.Command == Upper); break;
    }
    EXPECT_EQ(ApplyEdits(c.In, edits), c.Out);
    TBuffer buffer(c.In);
    WriteEdits(buffer, edits);
    EXPECT_EQ(buffer.text, c.Out);
    EXPECT_EQ(buffer.replaceCalls, c.In == c.Out ? 0 : 1); // one write, or none
  }
  // A range within one line is no block of lines; one reaching the next line only at its start is.
  EXPECT_TRUE(BlockOfLines(QStringLiteral("ab\r\ncd"), 0, 2).Empty);
  const TLineBlock one = BlockOfLines(QStringLiteral("ab\r\ncd"), 1, 4);
  EXPECT_FALSE(one.Empty);
  EXPECT_EQ(one.First, 0);
  EXPECT_EQ(one.End, 2);
}

// An offset keeps its place in the text through the edits.
TEST(LinesCommands, OffsetsFollowTheText) {
  const TTextEdits edits{{2, 2, ""}, {6, 0, "xyz"}, {8, 3, "Q"}};
  const struct {
    qsizetype Before, After;
  } cases[] = {{0, 0}, {2, 2},  {3, 2},  {4, 2},   {5, 3},  {6, 4},
                {7, 8}, {8, 9}, {9, 10}, {11, 10}, {12, 11}};
  for (const auto &c : cases)
    EXPECT_EQ(OffsetAfterEdits(edits, c.Before), c.After) << c.Before;
}

TEST(ParamHintScanner, Table) {
  const QSet<QString> known{"f", "foo", "app.foo", "g"};
  auto isKnown = [&known](const QString &n) { return known.contains(n); };
  const struct {
    const char *line;
    int column; // 0: caret at the end
    bool found;
    const char *name;
    int commas;
  } cases[] = {
      {"f(", 0, true, "f", 0},
      {"f(a, ", 0, true, "f", 1},
      {"f(a, g(1, 2), ", 0, true, "f", 2},  // inner group skipped
      {"foo((a), ", 0, true, "foo", 1},     // a group right after "(" leaves the "(" to scan
      {"f(a,(b)", 0, true, "f", 1},         // the same at the end of the line
      {"x = app.Foo (1, ", 0, true, "app.foo", 1}, // dotted name, blank before "(", lower case
      {"g(1, 2", 0, true, "g", 1},          // innermost known call wins
      {"unknown(a, ", 0, false, "", 1},
      {"f(a, b) + 1", 0, false, "", 0},     // caret after a closed call
      {"f(a, b)", 6, true, "f", 1},         // caret inside, before ")"
      {"", 0, false, "", 0},
      {"(((", 0, false, "", 0},             // nothing left of any "(": no read before the line
      {")))", 0, false, "", 0},
  };
  for (const auto &c : cases) {
    const QString line = QString::fromUtf8(c.line);
    const int column = c.column ? c.column : int(line.size()) + 1;
    const TParamScan s = ScanParamHint(line, column, isKnown);
    EXPECT_EQ(s.Found, c.found) << c.line;
    EXPECT_EQ(s.Name, QString::fromUtf8(c.name)) << c.line;
    if (c.found) {
      EXPECT_EQ(s.Commas, c.commas) << c.line;
    }
  }
}

TEST(Signatures, SplitAtTildeAndParameters) {
  EXPECT_EQ(SplitSignature(""), QStringList());
  EXPECT_EQ(SplitSignature("\"a: number\""), QStringList{"\"a: number\""});
  EXPECT_EQ(SplitSignature("\"a\"~\"a\", \"b\""), (QStringList{"\"a\"", "\"a\", \"b\""}));
  EXPECT_EQ(SplitParameters("\"mediaUrl: string\", \"mediaType: string\""),
            (QStringList{"mediaUrl: string", "mediaType: string"}));
  EXPECT_EQ(SplitParameters("\"a, b: text\", \"c\""), (QStringList{"a, b: text", "c"}));
  EXPECT_EQ(SplitParameters("x, y"), (QStringList{"x", "y"}));
  EXPECT_EQ(SplitParameters(""), QStringList());
}

TEST(CompletionList, PrettyTextIsBlueGreenRed) {
  // $FF0000 is blue (blue in the high byte); $000000E1 a red.
  EXPECT_EQ(ParsePrettyText("\\color{$FF0000}views.main"),
            (QList<TPrettyRun>{{0xFF0000, "views.main"}}));
  EXPECT_EQ(ParsePrettyText("\\color{$000000E1}Button1 methods"),
            (QList<TPrettyRun>{{0xE1, "Button1 methods"}}));
  EXPECT_EQ(ParsePrettyText("plain \\color{$00FF00}green"),
            (QList<TPrettyRun>{{-1, "plain "}, {0x00FF00, "green"}}));
  EXPECT_EQ(ParsePrettyText("a\\color{broken"), (QList<TPrettyRun>{{-1, "a\\color{broken"}}));
  EXPECT_EQ(PlainPrettyText("\\color{$FF0000}app.x"), "app.x");
}

TEST(CompletionList, TokenAndFilter) {
  EXPECT_EQ(CompletionToken("  x = views.main.But", 20), "views.main.But");
  EXPECT_EQ(CompletionToken("f(app.", 6), "app.");
  EXPECT_EQ(CompletionToken("abc def", 3), "abc");
  EXPECT_EQ(CompletionToken("abc", 0), "");
  const QStringList items{"\\color{$000000E1}app views", "\\color{$FF0000}views.main",
                          "views.main.Button1", "app.alert"};
  const QStringList inserts{"", "views.main", "views.main.Button1", "app.alert"};
  EXPECT_EQ(FilterCompletion(items, inserts, ""), (QList<int>{0, 1, 2, 3}));
  EXPECT_EQ(FilterCompletion(items, inserts, "VIEWS.main."), (QList<int>{2}));
  EXPECT_EQ(FilterCompletion(items, inserts, "views"), (QList<int>{1, 2}));
  EXPECT_EQ(FilterCompletion(items, inserts, "zzz"), QList<int>());
}

TEST(Search, FindMatchOptions) {
  const QString text = "Foo foo food\nfoo";
  TSearchOptions o;
  EXPECT_EQ(FindMatch(text, "foo", 0, o)->Start, 0);
  o.MatchCase = true;
  EXPECT_EQ(FindMatch(text, "foo", 0, o)->Start, 4);
  o.WholeWord = true;
  EXPECT_EQ(FindMatch(text, "foo", 5, o)->Start, 13); // "food" is no whole word
  o.Backwards = true;
  EXPECT_EQ(FindMatch(text, "foo", 13, o)->Start, 4);
  EXPECT_FALSE(FindMatch(text, "foo", 4, o).has_value());
  TSearchOptions re;
  re.RegExp = true;
  EXPECT_EQ(FindMatch(text, "^foo$", 0, re)->Start, 13); // line anchors
  const auto m = FindMatch("a=1", "(\\w)=(\\d)", 0, re, "$2=$1");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Replacement, "1=a");
  EXPECT_FALSE(FindMatch(text, "(", 0, re).has_value()); // invalid expression: no match
  EXPECT_FALSE(FindMatch(text, "", 0, TSearchOptions{}).has_value());
}

// A regular expression sees each line without its line end, in CR LF, LF and CR texts alike:
// every match forwards and backwards, and Replace all (Yes to all), each against the text
// expected, the line ends kept byte for byte.
TEST(Search, RegExpSeesEachLineWithoutItsLineEnd) {
  const struct {
    const char *Find, *Replace;
    QStringList Lines;    // the text's lines; joined by each line end in turn
    QStringList Matched;  // every match forwards, in order ("" for an empty one)
    QStringList Replaced; // the lines after Replace all
  } cases[] = {
      {";$", ";;", {"a;", "b;", "c"}, {";", ";"}, {"a;;", "b;;", "c"}},
      {"\\s+$", "", {"a  ", "\t", "b ", ""}, {"  ", "\t", " "}, {"a", "", "b", ""}},
      {".$", "X", {"ab", "", "cd"}, {"b", "d"}, {"aX", "", "cX"}},
      {"^", "// ", {"a", "", "b"}, {"", "", ""}, {"// a", "// ", "// b"}},
      {"$", "!", {"a", "", "b"}, {"", "", ""}, {"a!", "!", "b!"}},
      {"a.", "Z", {"a", "ab"}, {"ab"}, {"a", "Z"}},
      {"\\s", "_", {"a b", "c"}, {" "}, {"a_b", "c"}},
  };
  for (const char *eol : {"\r\n", "\n", "\r"}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 in a text with %2 line ends")
                       .arg(c.Find, eol == QLatin1String("\r\n") ? "CR LF"
                                    : eol == QLatin1String("\n")   ? "LF"
                                                                   : "CR")
                       .toStdString());
      const QString text = c.Lines.join(QLatin1String(eol));
      TSearchOptions o;
      o.RegExp = true;
      QStringList forwards;
      QList<qsizetype> starts;
      for (qsizetype at = 0; at <= text.size() && forwards.size() < 20;) {
        const auto m = FindMatch(text, c.Find, at, o);
        if (!m)
          break;
        forwards << text.mid(m->Start, m->Length);
        starts << m->Start;
        at = m->Start + std::max<qsizetype>(m->Length, 1);
      }
      EXPECT_EQ(forwards, c.Matched);
      // Backwards the same matches, last first.
      o.Backwards = true;
      QList<qsizetype> backwards;
      for (qsizetype at = text.size(); at >= 0 && backwards.size() < 20;) {
        const auto m = FindMatch(text, c.Find, at, o);
        if (!m)
          break;
        backwards.prepend(m->Start);
        at = m->Length == 0 ? m->Start - 1 : m->Start;
      }
      EXPECT_EQ(backwards, starts);
      o.Backwards = false;
      TBuffer b(text);
      TPrompt p({TReplaceAnswer::YesToAll});
      RunReplace(b, c.Find, c.Replace, p, o);
      EXPECT_EQ(b.text, c.Replaced.join(QLatin1String(eol)));
    }
  }
}

// "a" -> "aa" with Yes to all used to find its own insertion forever.
TEST(ReplaceLoop, GrowingReplacementEnds) {
  TBuffer b("a a a");
  TPrompt p({TReplaceAnswer::YesToAll});
  const TReplaceResult r = RunReplace(b, "a", "aa", p);
  EXPECT_EQ(b.text, "aa aa aa");
  EXPECT_EQ(r.Replaced, 3);
  EXPECT_EQ(p.asked.size(), 1); // asked once, then all
  EXPECT_FALSE(r.Cancelled);
}

// An expression matching the empty text ends, and replaces as a global replace would.
TEST(ReplaceLoop, EmptyMatchesStepOn) {
  TSearchOptions o;
  o.RegExp = true;
  {
    TBuffer b("abc");
    TPrompt p({TReplaceAnswer::YesToAll});
    RunReplace(b, "x*", "-", p, o);
    EXPECT_EQ(b.text, "-a-b-c-");
  }
  {
    TBuffer b("xxa");
    TPrompt p({TReplaceAnswer::YesToAll});
    RunReplace(b, "x*", "-", p, o);
    EXPECT_EQ(b.text, "--a-");
  }
  {
    // Backwards too.
    TBuffer b("ab");
    TPrompt p({TReplaceAnswer::YesToAll});
    o.Backwards = true;
    const TReplaceResult r = RunReplace(b, "x*", "-", p, o, 2);
    EXPECT_EQ(r.Replaced, 3);
    EXPECT_EQ(b.text, "-a-b-");
  }
}

TEST(ReplaceLoop, SameTextIsSkippedWithoutPrompt) {
  TBuffer b("Cat cat CAT");
  TPrompt p;
  const TReplaceResult r = RunReplace(b, "cat", "cat", p);
  EXPECT_EQ(b.text, "cat cat cat");
  EXPECT_EQ(p.asked, QStringList{} << "Cat" << "CAT"); // only the matches that would change
  EXPECT_EQ(r.Replaced, 2);
  TBuffer same("cat cat");
  TPrompt none;
  const TReplaceResult r2 = RunReplace(same, "cat", "cat", none);
  EXPECT_TRUE(none.asked.isEmpty());
  EXPECT_EQ(r2.Matches, 2);
  EXPECT_EQ(same.replaceCalls, 0);
}

TEST(ReplaceLoop, AnswersNoYesCancel) {
  TBuffer b("a1 a2 a3 a4");
  TPrompt p({TReplaceAnswer::No, TReplaceAnswer::Yes, TReplaceAnswer::Cancel});
  const TReplaceResult r = RunReplace(b, "a", "b", p);
  EXPECT_EQ(b.text, "a1 b2 a3 a4");
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(r.Replaced, 1);
  EXPECT_EQ(p.asked.size(), 3);
  // Starting at an offset leaves what is before it.
  TBuffer c("a a a");
  TPrompt all({TReplaceAnswer::YesToAll});
  RunReplace(c, "a", "b", all, {}, 1);
  EXPECT_EQ(c.text, "a b b");
  // Whole words with Yes to all.
  TBuffer d("ab a ba a");
  TPrompt all2({TReplaceAnswer::YesToAll});
  TSearchOptions w;
  w.WholeWord = true;
  RunReplace(d, "a", "x", all2, w);
  EXPECT_EQ(d.text, "ab x ba x");
}

// Every walk over a text as it is after the replacements before it: a match can lean on the
// text a replacement left behind it (a look-behind, \b, ^, a whole-word edge), a replacement is
// never searched again, an empty match steps on. Each row is one walk answered Yes to all.
TEST(ReplaceLoop, ResultsTable) {
  struct TRow {
    const char *name;
    QString text, find, repl;
    bool regExp, matchCase, wholeWord;
    QString expected;
    int replaced;
    qsizetype from = 0;
  };
  const TRow rows[] = {
      {"plain, any case", "Foo foo FOO fool", "foo", "bar", false, false, false,
       "bar bar bar barl", 4},
      {"plain, match case", "Foo foo FOO fool", "foo", "bar", false, true, false,
       "Foo bar FOO barl", 2},
      {"plain, whole words", "foo food foo_ x.foo foo$ foo", "foo", "bar", false, false, true,
       "bar food foo_ x.bar foo$ bar", 3},
      {"plain, from an offset", "ab ab ab", "ab", "X", false, false, false, "ab X X", 2, 1},
      {"plain, the replacement holds the match", "a a a", "a", "aa", false, false, false,
       "aa aa aa", 3},
      {"plain, shrinking", "xxxxyxxxx", "xx", "", false, false, false, "y", 4},
      {"plain, past surrogate pairs", "\U0001F600foo\u00e9foo\U0001F600", "FOO", "b", false,
       false, false, "\U0001F600b\u00e9b\U0001F600", 2},
      {"regex, backreferences", "foo1 foo2 Foo3", "foo(\\d)", "bar\\1", true, false, false,
       "bar1 bar2 bar3", 3},
      {"regex, $0 and $1", "a=1, b=2", "(\\w)=\\d", "$1:$0", true, false, false,
       "a:a=1, b:b=2", 2},
      {"regex, match case", "foo1 Foo2", "foo(\\d)", "x", true, true, false, "x Foo2", 1},
      {"regex, empty matches", "abc", "x*", "-", true, false, false, "-a-b-c-", 4},
      {"regex, empty and full matches", "xxa", "x*", "-", true, false, false, "--a-", 3},
      {"regex, line ends", "a\nb\n", "$", "!", true, false, false, "a!\nb!\n!", 3},
      {"regex, line starts", "ab\ncd", "^.", "X", true, false, false, "Xb\nXd", 2},
      {"regex, the replacement holds the match", "aaa b a", "a+", "aa", true, false, false,
       "aa b aa", 2},
      // The text a replacement left decides the next match.
      {"regex, look-behind into a replacement", "xyy", "(?<=x)y", "x", true, false, false,
       "xxx", 2},
      {"regex, long look-behind into a replacement", "xyzd", "z|(?<=xyQ)d", "Q", true, false,
       false, "xyQQ", 2},
      {"regex, word edge after a replacement", "ab", "a|\\bb", "-", true, false, false, "--", 2},
      {"regex, whole word after a replacement", ".a.a", "\\.a", "-", true, false, true, "--", 2},
      {"regex, whole words", "foo1 xfoo1 foo12", "foo\\d", "y", true, false, true,
       "y xfoo1 foo12", 1},
      {"regex, invalid", "a(b", "(", "x", true, false, false, "a(b", 0},
  };
  for (const TRow &row : rows) {
    SCOPED_TRACE(row.name);
    TBuffer b(row.text);
    TPrompt p({TReplaceAnswer::YesToAll});
    TSearchOptions o;
    o.RegExp = row.regExp;
    o.MatchCase = row.matchCase;
    o.WholeWord = row.wholeWord;
    const TReplaceResult r = RunReplace(b, row.find, row.repl, p, o, row.from);
    EXPECT_EQ(b.text, row.expected);
    EXPECT_EQ(r.Replaced, row.replaced);
    EXPECT_FALSE(r.Cancelled);
  }
}

// Yes to all writes the rest in one go: one change of the buffer however many matches follow
// (an editor pays for every change it is told of). The prompts still see the text as it is.
TEST(ReplaceLoop, YesToAllWritesOnce) {
  QString text, expected;
  for (int i = 0; i < 500; ++i) {
    text += QStringLiteral("foo%1 ").arg(i % 10);
    expected += QStringLiteral("%1bar ").arg(i % 10);
  }
  TBuffer b(text);
  QStringList seen;
  TSearchOptions o;
  o.RegExp = true;
  QList<TReplaceAnswer> answers{TReplaceAnswer::No, TReplaceAnswer::Yes, TReplaceAnswer::YesToAll};
  const TReplaceResult r =
      ReplaceAll(b, "foo(\\d)", "\\1bar", 0, o, [&](const TTextMatch &m, const QString &matched) {
        // The match as it stands in the buffer now.
        seen << b.text.mid(m.Start, m.Length) + "=" + matched;
        return answers.takeFirst();
      });
  EXPECT_EQ(seen, (QStringList{"foo0=foo0", "foo1=foo1", "foo2=foo2"}));
  expected.replace(0, 4, "foo0");
  EXPECT_EQ(b.text, expected);
  EXPECT_EQ(r.Replaced, 499);
  EXPECT_EQ(r.Matches, 500);
  EXPECT_EQ(b.replaceCalls, 2); // the Yes before the next prompt, then the rest at once
  EXPECT_EQ(r.LastStart, text.size() - 5); // the last "foo9 ", now "9bar "
  EXPECT_EQ(r.LastLength, 4);
}

// The same walks done the plain way, the whole text searched afresh after every replacement,
// over small generated texts: both give the same text, counts and last match.
TEST(ReplaceLoop, SameAsSearchingTheWholeTextAfresh) {
  const auto walkAfresh = [](QString &text, const QString &find, const QString &repl,
                             const TSearchOptions &o, TReplaceResult &r) {
    qsizetype pos = 0;
    while (pos <= text.size()) {
      const auto m = FindMatch(text, find, pos, o, repl);
      if (!m)
        break;
      ++r.Matches;
      r.LastStart = m->Start;
      r.LastLength = m->Length;
      qsizetype end = m->Start + m->Length;
      if (text.mid(m->Start, m->Length) != m->Replacement) {
        text.replace(m->Start, m->Length, m->Replacement);
        ++r.Replaced;
        r.LastLength = m->Replacement.size();
        end = m->Start + m->Replacement.size();
      }
      pos = m->Length == 0 ? end + 1 : end;
    }
  };
  const QStringList pieces{"a", "b", "x", ".", " ", "\n", "ab", "\U0001F600", "A"};
  const TFindCase finds[] = {
      {"a", false},        {"ab", false}, {"x*", true},      {"a|\\bb", true}, {"(?<=a)b", true},
      {"(?<=ab.)x", true}, {"^.", true},  {"$", true},       {"a+", true},     {"(a)(b)?", true},
      {"\\b", true},       {".", true},   {"(?<!b)a", true}, {"\\B", true}};
  const QStringList repls{"", "-", "aa", "$1x", "b", "a\n"};
  TGeneratedCases cases(7);
  for (int i = 0; i < 3000; ++i) {
    const QString text = cases.Text(pieces, 10);
    const TFindCase &f = cases.Pick(finds, std::size(finds));
    const QString repl = cases.Pick(repls);
    const TSearchOptions o = cases.Options(f, 3);
    SCOPED_TRACE(("text \"" + text + "\" find \"" + f.find + "\" repl \"" + repl + "\"" +
                  (o.WholeWord ? " whole" : "") + (o.MatchCase ? " case" : ""))
                     .toStdString());
    TReplaceResult expected;
    QString expectedText = text;
    walkAfresh(expectedText, f.find, repl, o, expected);
    TBuffer b(text);
    TPrompt p({TReplaceAnswer::YesToAll});
    const TReplaceResult r = RunReplace(b, f.find, repl, p, o);
    ASSERT_EQ(b.text, expectedText);
    ASSERT_EQ(r.Matches, expected.Matches);
    ASSERT_EQ(r.Replaced, expected.Replaced);
    ASSERT_EQ(r.LastStart, expected.LastStart);
    ASSERT_EQ(r.LastLength, expected.LastLength);
  }
}

// The searches as they were written first, each step on its own: forwards a regular expression
// is tried at every offset of the line after a match that is no whole word; backwards the line's
// matches are met from its start; a plain search tries every place the text occurs. Slow on long
// lines, plainly right: what the searches must still find.
std::optional<TTextMatch> ReferenceFind(const QString &text, const QString &pattern,
                                        qsizetype from, const TSearchOptions &o) {
  using Mavorin::Shared::TStrUtils;
  const auto whole = [&](qsizetype start, qsizetype len) {
    return !o.WholeWord || TStrUtils::IsWholeWordAt(text, start, len);
  };
  const auto isEol = [](QChar c) { return c == '\r' || c == '\n'; };
  const auto lineStartAt = [&](qsizetype at) {
    while (at > 0 && !isEol(text.at(at - 1)))
      --at;
    return at;
  };
  const auto lineEndAt = [&](qsizetype at) {
    while (at < text.size() && !isEol(text.at(at)))
      ++at;
    return at;
  };
  const auto insideCrLf = [&](qsizetype at) {
    return at > 0 && at < text.size() && text.at(at - 1) == '\r' && text.at(at) == '\n';
  };
  if (pattern.isEmpty())
    return std::nullopt;
  const Qt::CaseSensitivity cs = o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (!o.RegExp) {
    if (!o.Backwards) {
      for (qsizetype at = text.indexOf(pattern, from, cs); at >= 0;
           at = text.indexOf(pattern, at + 1, cs))
        if (whole(at, pattern.size()))
          return TTextMatch{at, pattern.size(), QString()};
      return std::nullopt;
    }
    for (qsizetype at = from - pattern.size(); at >= 0; --at) {
      at = text.lastIndexOf(pattern, at, cs);
      if (at < 0)
        break;
      if (whole(at, pattern.size()))
        return TTextMatch{at, pattern.size(), QString()};
    }
    return std::nullopt;
  }
  const QRegularExpression re(pattern, o.MatchCase ? QRegularExpression::NoPatternOption
                                                   : QRegularExpression::CaseInsensitiveOption);
  if (!re.isValid())
    return std::nullopt;
  if (!o.Backwards) {
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate() &&
        text.at(from - 1).isHighSurrogate())
      return std::nullopt;
    if (insideCrLf(from))
      ++from;
    for (qsizetype lineStart = lineStartAt(from), at = from;;) {
      const qsizetype lineEnd = lineEndAt(at);
      const QString line = text.mid(lineStart, lineEnd - lineStart);
      for (qsizetype offset = at - lineStart; offset <= line.size();) {
        const auto m = re.match(line, offset);
        if (!m.hasMatch())
          break;
        if (whole(lineStart + m.capturedStart(), m.capturedLength()))
          return TTextMatch{lineStart + m.capturedStart(), m.capturedLength(), QString()};
        offset = m.capturedStart() + 1;
        if (offset < line.size() && line.at(offset).isLowSurrogate())
          ++offset;
      }
      if (lineEnd >= text.size())
        return std::nullopt;
      lineStart = at = lineEnd + (text.mid(lineEnd, 2) == "\r\n" ? 2 : 1);
    }
  }
  if (insideCrLf(from))
    --from;
  for (qsizetype lineStart = lineStartAt(from), lineEnd = lineEndAt(from);;) {
    std::optional<TTextMatch> last;
    auto it = re.globalMatch(text.mid(lineStart, lineEnd - lineStart));
    while (it.hasNext()) {
      const auto m = it.next();
      if (lineStart + m.capturedEnd() > from)
        break;
      if (whole(lineStart + m.capturedStart(), m.capturedLength()))
        last = TTextMatch{lineStart + m.capturedStart(), m.capturedLength(), QString()};
    }
    if (last || lineStart == 0)
      return last;
    lineEnd = lineStart - (text.mid(lineStart - 2, 2) == "\r\n" ? 2 : 1);
    lineStart = lineStartAt(lineEnd);
  }
}

// Every step, from every offset of small generated texts, both ways, with and without whole
// words: the same match as the reference finds.
TEST(Search, StepsFindWhatEachOffsetWasSearchedFor) {
  const QStringList pieces{"a", "x", "xx", ".", " ", "\n", "\r\n", "$", "_", "\u00e9",
                           "\U0001D400", "ab", "A"};
  const TFindCase finds[] = {
      {"a", false},   {"x", false},    {"xx", false},    {"a.", false},     {".", false},
      {"x+", true},   {"a|ab", true},  {"[x ]+", true},  {"\\w+", true},    {"^", true},
      {"$", true},    {".", true},     {"x*", true},     {"(?<=a)x", true}, {"x(?=\\.)", true},
      {"\\bx", true}, {"\\$?x", true}, {"\u00e9x", true}};
  TGeneratedCases cases(11);
  for (int i = 0; i < 1000; ++i) {
    const QString text = cases.Text(pieces, 12);
    const TFindCase &f = cases.Pick(finds, std::size(finds));
    TSearchOptions o = cases.Options(f, 2);
    TSearchMemo memo; // kept from step to step, as the search bar keeps it
    for (bool backwards : {false, true}) {
      o.Backwards = backwards;
      for (qsizetype from = 0; from <= text.size(); ++from) {
        SCOPED_TRACE(("text \"" + text + "\" find \"" + f.find + "\" from " +
                      QString::number(from) + (backwards ? " backwards" : "") +
                      (o.WholeWord ? " whole" : "") + (o.MatchCase ? " case" : ""))
                         .toStdString());
        const auto expected = ReferenceFind(text, f.find, from, o);
        for (TSearchMemo *withMemo : {(TSearchMemo *)nullptr, &memo}) {
          const auto m = FindMatch(text, f.find, from, o, QString(), withMemo);
          ASSERT_EQ(m.has_value(), expected.has_value());
          if (m) {
            ASSERT_EQ(m->Start, expected->Start);
            ASSERT_EQ(m->Length, expected->Length);
          }
        }
      }
    }
  }
}

// Backwards, Replace all meets the matches that steps of Find previous meet in the text as it
// was, last first.
TEST(ReplaceLoop, BackwardsReplacesWhatFindPreviousMeets) {
  const QStringList pieces{"a", "b", "x", ".", " ", "\n", "ab", "\U0001F600", "A"};
  const TFindCase finds[] = {{"a", false}, {"ab", false}, {"x*", true}, {"a|\\bb", true},
                             {"^.", true}, {"$", true},   {"a+", true}, {"(a)(b)?", true},
                             {".", true},  {"\\b", true}};
  const QStringList repls{"", "-", "aa", "$1x", "a\n"};
  TGeneratedCases cases(5);
  for (int i = 0; i < 2000; ++i) {
    const QString text = cases.Text(pieces, 10);
    const TFindCase &f = cases.Pick(finds, std::size(finds));
    const QString repl = cases.Pick(repls);
    TSearchOptions o = cases.Options(f, 3);
    o.Backwards = true;
    const qsizetype from = cases.Next(quint32(text.size() + 1));
    SCOPED_TRACE(("text \"" + text + "\" find \"" + f.find + "\" repl \"" + repl + "\" from " +
                  QString::number(from) + (o.WholeWord ? " whole" : "") +
                  (o.MatchCase ? " case" : ""))
                     .toStdString());
    QString expected = text;
    int matches = 0, replaced = 0;
    for (qsizetype pos = from; pos >= 0;) {
      const auto m = FindMatch(text, f.find, pos, o, repl);
      if (!m)
        break;
      ++matches;
      if (text.mid(m->Start, m->Length) != m->Replacement) {
        expected.replace(m->Start, m->Length, m->Replacement);
        ++replaced;
      }
      pos = m->Length == 0 ? m->Start - 1 : m->Start;
    }
    TBuffer b(text);
    TPrompt p({TReplaceAnswer::YesToAll});
    const TReplaceResult r = RunReplace(b, f.find, repl, p, o, from);
    ASSERT_EQ(b.text, expected);
    ASSERT_EQ(r.Matches, matches);
    ASSERT_EQ(r.Replaced, replaced);
  }
}

// A step or a walk costs what it looks at, however long the line: counted, not timed. Each row
// runs over one long line and bounds the characters the search's own scans pass and the times
// it asks the expression (or the plain search) for a match. Looking for the line's end again at
// every match, or trying a long word again at every character when it is no whole word, passes
// these bounds many times over.
TEST(Search, WorkGrowsWithTheTextNotItsSquare) {
  constexpr int kRepeats = 5000; // "var a1=b2;" 5,000 times: 50,000 characters, one line
  const QString minified = QString("var a1=b2;").repeated(kRepeats) + "\r\n";
  const QString word = QString(50000, 'x') + QChar(0xE9);
  enum TRun { Step, Walk, WalkAnsweringNo };
  const struct {
    const char *name;
    const QString &text;
    QString find;
    bool regExp, wholeWord, backwards;
    TRun run;
    int found; // matches a walk meets; 0 or 1 for a step
  } rows[] = {
      {"regex walk", minified, ";", true, false, false, Walk, kRepeats},
      {"regex walk answering No", minified, ";", true, false, false, WalkAnsweringNo, kRepeats},
      {"regex walk backwards", minified, ";", true, false, true, Walk, kRepeats},
      {"regex walk, whole words", minified, "a1", true, true, false, Walk, kRepeats},
      {"regex walk backwards, whole words", minified, "a1", true, true, true, Walk, kRepeats},
      {"plain walk", minified, ";", false, false, false, Walk, kRepeats},
      {"plain walk backwards", minified, ";", false, false, true, Walk, kRepeats},
      {"plain walk, whole words", minified, "a1", false, true, false, Walk, kRepeats},
      {"regex step, a long word that is none", word, "x+", true, true, false, Step, 0},
      {"regex step backwards, a long word", word, "x+", true, true, true, Step, 0},
      {"plain step, a long word that is none", word, "x", false, true, false, Step, 0},
      {"plain step backwards, a long word", word, "x", false, true, true, Step, 0},
      {"regex walk, a long word", word, "x+", true, true, false, Walk, 0},
      {"plain walk backwards, a long word", word, "xx", false, true, true, Walk, 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TSearchOptions o;
    o.RegExp = row.regExp;
    o.WholeWord = row.wholeWord;
    o.Backwards = row.backwards;
    const qsizetype from = row.backwards ? row.text.size() : 0;
    SearchWork() = {};
    int found = 0;
    if (row.run == Step) {
      found = FindMatch(row.text, row.find, from, o) ? 1 : 0;
    } else {
      TBuffer b(row.text);
      TPrompt p({row.run == Walk ? TReplaceAnswer::YesToAll : TReplaceAnswer::No});
      p.limit = 1 << 30;
      if (row.run == WalkAnsweringNo)
        p.answers = QList<TReplaceAnswer>(kRepeats, TReplaceAnswer::No);
      found = RunReplace(b, row.find, "#", p, o, from).Matches;
    }
    EXPECT_EQ(found, row.found);
    const TSearchWork work = SearchWork();
    EXPECT_LE(work.CharactersScanned, 3 * row.text.size());
    EXPECT_LE(work.ExpressionRuns, row.found + 2);
  }
  // Find previous again and again over the line, as the search bar steps with its memo: the
  // expression looks the line over once for all the steps, not once a step.
  for (bool wholeWord : {false, true}) {
    SCOPED_TRACE(wholeWord ? "steps backwards, whole words" : "steps backwards");
    TSearchOptions o;
    o.RegExp = true;
    o.WholeWord = wholeWord;
    o.Backwards = true;
    TSearchMemo memo;
    SearchWork() = {};
    int steps = 0;
    for (qsizetype from = minified.size();; ++steps) {
      const auto m = FindMatch(minified, wholeWord ? "a1" : ";", from, o, QString(), &memo);
      if (!m)
        break;
      from = m->Start;
    }
    EXPECT_EQ(steps, kRepeats);
    EXPECT_LE(SearchWork().ExpressionRuns, kRepeats + 2);
  }
}

// One rule of words for every search: the app-wide search and the code editor's take the same
// whole words. A word character is a JavaScript identifier's: "count" is no whole word inside
// "$count" or "count_2"; a letter outside the Basic Multilingual Plane counts as a letter.
TEST(Search, WholeWordsAreTheAppSearchs) {
  using Mavorin::Shared::TStrUtils;
  const struct {
    QString text, find;
    bool whole;
  } cases[] = {
      {"var $count = 1;", "count", false}, {"var count_2 = 1;", "count", false},
      {"var count = 1;", "count", true},   {"a.count()", "count", true},
      {"x=count+1", "count", true},        {"\u00e9count", "count", false},
      {"count2", "count", false},          {"\U0001D400count", "count", false},
      {"\U0001F600count\U0001F600", "count", true}, {"$count", "$count", true},
      {"a$count", "$count", false},        {"count", "count", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Mavorin::Shared::TSearchOptions app;
    app.wholeWord = true;
    EXPECT_EQ(TStrUtils::SubStringExists(c.text, c.find, app), c.whole);
    for (bool regExp : {false, true}) {
      TSearchOptions o;
      o.WholeWord = true;
      o.RegExp = regExp;
      EXPECT_EQ(FindMatch(c.text, regExp ? QRegularExpression::escape(c.find) : c.find, 0, o)
                    .has_value(),
                c.whole);
    }
  }
}

TEST(ReplacePrompt, Placement) {
  const QRect editor(100, 200, 600, 300); // left 100, top 200, right 700, bottom 500
  const QSize dlg(300, 120);
  const struct {
    QSize size;
    int x, y1, y2;
    QPoint expected;
  } cases[] = {
      {dlg, 150, 250, 266, {150, 270}},          // upper part: below the match
      {dlg, 150, 400, 416, {150, 276}},          // lower third: above (400 - 120 - 4)
      {dlg, 500, 250, 266, {400, 270}},          // would pass the right edge: kept inside
      {QSize(800, 120), 150, 250, 266, {0, 270}}, // wider than the editor: centred over it
      {dlg, 150, 390, 400, {150, 404}},          // exactly at two thirds: still below
  };
  for (const auto &c : cases)
    EXPECT_EQ(ConfirmReplacePosition(editor, c.size, c.x, c.y1, c.y2), c.expected)
        << c.x << "," << c.y1;
}
