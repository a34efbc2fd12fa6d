// The code editor's text logic: the parameter-hint scanner, signatures, pretty text, filtering,
// search steps, the replace loop (it must end, and ask only when it should) and the prompt's
// placement.
#include "idecore/editortext.h"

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
  };
  for (const auto &c : cases)
    EXPECT_EQ(TrimmedLineEnds(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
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
