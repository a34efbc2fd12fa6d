// Replace-all benchmark driver (run by hand; not a test): a code editor view holding a generated
// script of N lines, one "foo<digit>" a line, replaced all through the view's search bar as a
// user does it (Yes to all at the first prompt), then undone with one Undo. Prints the time of
// each and checks both texts.
//
//     mavorin_bench_replace [LINES] [plain]
//
// The default is 20000 lines (1.78 million characters) and the regular expression foo(\d) -> bar\1; with
// "plain" the search is the text "foo" -> "bar".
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

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  const int lines = args.size() > 1 ? args[1].toInt() : 20000;
  const bool plain = args.size() > 2 && args[2] == QLatin1String("plain");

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
  window.resize(900, 600);
  auto *view = new TCodeEditorForm(&window);
  view->resize(900, 600);
  window.show();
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
