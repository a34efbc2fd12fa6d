// Search and replace benchmark driver of the code editor (run by hand; not a test). Two modes:
//
//     mavorin_bench_replace [LINES] [plain]
//
// A code editor view holding a generated script of LINES lines, one "foo<digit>" a line, replaced
// all through the view's search bar as a user does it (Yes to all at the first prompt), then
// undone with one Undo. Prints the time of each and checks both texts. The default is 20000 lines
// (1.78 million characters) and the regular expression foo(\d) -> bar\1; with "plain" the search
// is the text "foo" -> "bar".
//
//     mavorin_bench_replace line [CHARACTERS] [CASE...]
//
// Every search of the bar over one long line of CHARACTERS characters (1,000,000 by default), as
// a minified script is: "var a1=b2;" over and over (a match every 10 characters), or one word of
// "x" ended by an "é" (a word no whole-word search may take). Each case runs the bar's steps as a
// user does (Replace with Yes to all, Replace answering each prompt, Find next, Find previous),
// prints its time and checks where the steps ended or the text they left. CASE picks cases by
// name (all of them by default); see the table in main().
#include "designer/editor/codeeditorform.h"
#include "designer/editor/confirmreplaceform.h"
#include "designer/services/ideservices.h"
#include "shared/programconfig.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;

namespace {

TCodeEditorForm *MakeView(QWidget &window) {
  window.resize(900, 600);
  auto *view = new TCodeEditorForm(&window);
  view->resize(900, 600);
  window.show();
  return view;
}

int ManyLines(int lines, bool plain) {
  // About 95 characters a line, as in a real script: 20000 lines are 1.9 MB.
  QString text, expected;
  for (int i = 0; i < lines; ++i) {
    const QString pad =
        QStringLiteral("  var value%1 = compute(%1, 'a few words to make the line as long as most');")
            .arg(i, 5, 10, QLatin1Char('0'));
    text += pad + QStringLiteral(" foo%1;\n").arg(i % 10);
    expected += pad + QStringLiteral(" bar%1;\n").arg(i % 10);
  }

  ProgramConfig().EditorGeneral.UseInSearchRegExp = !plain;
  QWidget window;
  TCodeEditorForm *view = MakeView(window);
  view->SetTextSilently(text);
  TConfirmReplaceForm::SetAnswerHook([](TConfirmReplaceForm &) { return int(mrYesToAll); });
  view->ShowSearchBar(true);
  view->SearchComboBox->setEditText(plain ? QStringLiteral("foo") : QStringLiteral("foo(\\d)"));
  view->ReplaceComboBox->setEditText(plain ? QStringLiteral("bar") : QStringLiteral("bar\\1"));
  view->Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0);

  QElapsedTimer timer;
  timer.start();
  view->SearchNext(true, false);
  QApplication::processEvents();
  const qint64 replaceMs = timer.elapsed();
  const bool replacedRight = view->Text() == expected;

  timer.restart();
  view->Action(QStringLiteral("UndoAction"))->trigger();
  QApplication::processEvents();
  const qint64 undoMs = timer.elapsed();
  const bool undoneRight = view->Text() == text;
  const bool oneStep = !view->Editor()->isUndoAvailable();

  std::printf("%d lines, %lld characters, %s: replace all %lld ms (%s), undo %lld ms (%s%s)\n",
              lines, (long long)text.size(), plain ? "plain" : "regular expression",
              (long long)replaceMs, replacedRight ? "right" : "WRONG", (long long)undoMs,
              undoneRight ? "right" : "WRONG", oneStep ? ", one step" : ", NOT one step");
  return replacedRight && undoneRight && oneStep ? 0 : 1;
}

// One case of the long-line mode.
struct TLineCase {
  const char *Name;
  bool Word;        // the text: one word of "x" ended by "é"; else "var a1=b2;" over and over
  bool RegExp, WholeWords;
  const char *Find, *Replace;
  enum { ReplaceAll, ReplaceEach, Next, Previous } Run;
  int Count; // Find next/previous: how many steps; Replace answering each: prompts answered Yes
};

int OneLine(qsizetype characters, const QStringList &only) {
  const int repeats = int(characters / 10);
  const QString minified = QStringLiteral("var a1=b2;").repeated(repeats) + QStringLiteral("\r\n");
  const QString word = QString(characters, QLatin1Char('x')) + QChar(0xE9);
  const TLineCase cases[] = {
      {"replace-re", false, true, false, ";", ",", TLineCase::ReplaceAll, 0},
      {"replace-plain", false, false, false, ";", ",", TLineCase::ReplaceAll, 0},
      {"replace-re-word", false, true, true, "a1", "c3", TLineCase::ReplaceAll, 0},
      {"replace-plain-word", false, false, true, "a1", "c3", TLineCase::ReplaceAll, 0},
      {"replace-x-re", true, true, false, "x", "y", TLineCase::ReplaceAll, 0},
      {"replace-x-plain", true, false, false, "x", "y", TLineCase::ReplaceAll, 0},
      {"replace-x-re-word", true, true, true, "x+", "y", TLineCase::ReplaceAll, 0},
      {"replace-x-plain-word", true, false, true, "x", "y", TLineCase::ReplaceAll, 0},
      {"prompts-re", false, true, false, ";", ",", TLineCase::ReplaceEach, 100},
      {"prompts-plain", false, false, false, ";", ",", TLineCase::ReplaceEach, 100},
      {"next-x-re-word", true, true, true, "x+", "", TLineCase::Next, 1},
      {"next-x-plain-word", true, false, true, "x", "", TLineCase::Next, 1},
      {"prev-x-re-word", true, true, true, "x+", "", TLineCase::Previous, 1},
      {"prev-x-plain-word", true, false, true, "x", "", TLineCase::Previous, 1},
      {"next-re", false, true, false, ";", "", TLineCase::Next, 1000},
      {"next-plain", false, false, false, ";", "", TLineCase::Next, 1000},
      {"next-re-word", false, true, true, "a1", "", TLineCase::Next, 1000},
      {"next-plain-word", false, false, true, "a1", "", TLineCase::Next, 1000},
      {"prev-re", false, true, false, ";", "", TLineCase::Previous, 1000},
      {"prev-plain", false, false, false, ";", "", TLineCase::Previous, 1000},
      {"prev-re-word", false, true, true, "a1", "", TLineCase::Previous, 1000},
      {"prev-plain-word", false, false, true, "a1", "", TLineCase::Previous, 1000},
  };
  QWidget window;
  TCodeEditorForm *view = MakeView(window);
  QsciScintilla *editor = view->Editor();
  // The selection's start (in bytes, which before the "é" are characters).
  const auto selectionStart = [editor] {
    return qsizetype(editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  };
  std::printf("one line of %lld characters\n", (long long)characters);
  bool allRight = true;
  for (const TLineCase &c : cases) {
    if (!only.isEmpty() && !only.contains(QLatin1String(c.Name)))
      continue;
    const QString &text = c.Word ? word : minified;
    ProgramConfig().EditorGeneral.UseInSearchRegExp = c.RegExp;
    ProgramConfig().EditorGeneral.UseInSearchWholeWord = c.WholeWords;
    ProgramConfig().EditorGeneral.UseInSearchMatchCase = false;
    view->SetTextSilently(text);
    view->ShowSearchBar(c.Run == TLineCase::ReplaceAll || c.Run == TLineCase::ReplaceEach);
    view->SearchComboBox->setEditText(QLatin1String(c.Find));
    view->ReplaceComboBox->setEditText(QLatin1String(c.Replace));
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                          c.Run == TLineCase::Previous ? editor->length() : 0);
    int prompts = 0;
    TConfirmReplaceForm::SetAnswerHook([&](TConfirmReplaceForm &) {
      ++prompts;
      return int(c.Run == TLineCase::ReplaceEach && prompts <= c.Count ? mrYes : mrYesToAll);
    });
    QApplication::processEvents();

    // What the case must leave.
    QString expectedText = text;
    qsizetype expectedStart = -1;
    bool expectFound = true;
    if (c.Word) {
      if (c.WholeWords)
        expectFound = false; // no whole word anywhere
      else
        expectedText = QString(characters, QLatin1Char('y')) + QChar(0xE9);
    } else {
      const qsizetype first = QLatin1String(c.Find) == QLatin1String(";") ? 9 : 4;
      if (c.Run == TLineCase::Next)
        expectedStart = first + 10 * (c.Count - 1);
      else if (c.Run == TLineCase::Previous)
        expectedStart = first + 10 * (repeats - c.Count);
      else
        expectedText.replace(QLatin1String(c.Find), QLatin1String(c.Replace));
    }

    QElapsedTimer timer;
    timer.start();
    bool found = true;
    if (c.Run == TLineCase::ReplaceAll || c.Run == TLineCase::ReplaceEach)
      found = view->SearchNext(true, false);
    else
      for (int i = 0; i < c.Count && found; ++i)
        found = view->SearchNext(false, c.Run == TLineCase::Previous);
    QApplication::processEvents();
    const qint64 ms = timer.elapsed();

    bool right = found == expectFound;
    if (c.Run == TLineCase::ReplaceAll || c.Run == TLineCase::ReplaceEach)
      right = right && view->Text() == expectedText &&
              prompts == (!expectFound                      ? 0
                          : c.Run == TLineCase::ReplaceEach ? c.Count + 1
                                                            : 1);
    else if (expectFound)
      right = right && selectionStart() == expectedStart;
    if (c.Run == TLineCase::Next || c.Run == TLineCase::Previous)
      std::printf("%-22s %9lld ms for %4d steps: %8.2f ms a step (%s)\n", c.Name, (long long)ms,
                  c.Count, double(ms) / c.Count, right ? "right" : "WRONG");
    else
      std::printf("%-22s %9lld ms (%s)\n", c.Name, (long long)ms, right ? "right" : "WRONG");
    std::fflush(stdout);
    allRight = allRight && right;
  }
  return allRight ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  if (args.size() > 1 && args[1] == QLatin1String("line")) {
    const qsizetype characters = args.size() > 2 ? args[2].toLongLong() : 1000000;
    return OneLine(characters, args.mid(3));
  }
  const int lines = args.size() > 1 ? args[1].toInt() : 20000;
  const bool plain = args.size() > 2 && args[2] == QLatin1String("plain");
  return ManyLines(lines, plain);
}
