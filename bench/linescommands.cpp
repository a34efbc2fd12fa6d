// Benchmark driver of the code editor's commands over a whole text (run by hand; not a test): a
// code editor view (offscreen) holding a generated script of N lines, 5 of every 16 ending in
// spaces or tabs, runs each command as a user does and undoes it with one Undo:
//   save   Save with trimming on (the spaces and tabs at the line ends go);
//   indent Select all, Tab (block indent);
//   unindent Select all, Shift+Tab, over the text indented once;
//   upper  Select all, Ctrl+Shift+U; lower: Select all, Ctrl+U.
// Prints the time of each command and of its Undo, and checks the text after each, the text
// after the Undo (byte for byte) and that one Undo took the command back.
//
//     mavorin_bench_lines [LINES] [COMMAND...]
//
// The default is 40000 lines (52 characters a line: 2.1 MB, 12,500 lines to trim) and every
// command.
#include "designer/editor/codeeditorform.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;

namespace {

void Key(QWidget *target, int key, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(target, &release);
}

QString EachLine(const QString &text, const std::function<QString(const QString &)> &change) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  for (QString &line : lines)
    line = change(line);
  return lines.join(QStringLiteral("\r\n"));
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  const QStringList args = qapp.arguments();
  const int lines = args.size() > 1 ? args[1].toInt() : 40000;
  QStringList commands = args.mid(2);
  if (commands.isEmpty())
    commands = {"save", "indent", "unindent", "upper", "lower"};

  // CR LF line ends, as the IDE writes its files.
  QString text;
  for (int i = 0; i < lines; ++i) {
    text += QStringLiteral("  var Value%1 = compute(%1, 'Some words');")
                .arg(i, 5, 10, QLatin1Char('0'));
    switch (i % 16) {
    case 0: text += QStringLiteral("   "); break;
    case 3: text += QStringLiteral("\t"); break;
    case 6: text += QStringLiteral(" \t "); break;
    case 9: text += QStringLiteral(" "); break;
    case 12: text += QStringLiteral("      "); break;
    default: break;
    }
    text += QStringLiteral("\r\n");
  }
  const auto trimmed = [](const QString &line) {
    qsizetype end = line.size();
    while (end > 0 &&
           (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
      --end;
    return line.left(end);
  };
  const QString indentUnit(ProgramConfig().EditorGeneral.TabWidth, QLatin1Char(' '));
  const auto indented = [&](const QString &line) {
    return line.isEmpty() ? line : indentUnit + line;
  };

  QWidget window;
  window.resize(900, 600);
  auto *view = new TCodeEditorForm(&window);
  view->resize(900, 600);
  window.show();
  QsciScintilla *editor = view->Editor();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.js"));
  ProgramConfig().EditorGeneral.TrimTrailingSpaces = true;

  int trimmedLines = 0;
  for (const QString &line : text.split(QStringLiteral("\r\n")))
    trimmedLines += trimmed(line) != line ? 1 : 0;
  std::printf("%d lines, %lld characters, %d lines ending in blanks\n", lines,
              (long long)text.size(), trimmedLines);

  bool allRight = true;
  for (const QString &command : commands) {
    QString before = text, expected;
    std::function<void()> run;
    if (command == QLatin1String("save")) {
      expected = EachLine(text, trimmed);
      run = [&] { view->SaveToFile(path); };
    } else if (command == QLatin1String("indent")) {
      expected = EachLine(text, indented);
      run = [&] { Key(editor, Qt::Key_Tab, Qt::NoModifier); };
    } else if (command == QLatin1String("unindent")) {
      before = EachLine(text, indented);
      expected = text;
      run = [&] { Key(editor, Qt::Key_Backtab, Qt::ShiftModifier); };
    } else if (command == QLatin1String("upper")) {
      expected = text.toUpper();
      run = [&] { Key(editor, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier); };
    } else if (command == QLatin1String("lower")) {
      expected = text.toLower();
      run = [&] { Key(editor, Qt::Key_U, Qt::ControlModifier); };
    } else {
      std::fprintf(stderr, "unknown command %s\n", qPrintable(command));
      return 2;
    }
    view->SetTextSilently(before);
    if (command != QLatin1String("save"))
      editor->selectAll(true);
    editor->setFocus();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    run();
    QApplication::processEvents();
    const qint64 commandMs = timer.elapsed();
    bool right = view->Text() == expected;
    if (command == QLatin1String("save"))
      right = right && Mavorin::Shared::ReadTextFile(path) ==
                           Mavorin::Shared::NormalizeLineBreaks(expected);

    timer.restart();
    view->Action(QStringLiteral("UndoAction"))->trigger();
    QApplication::processEvents();
    const qint64 undoMs = timer.elapsed();
    const bool undoneRight = view->Text().toUtf8() == before.toUtf8();
    const bool oneStep = !editor->isUndoAvailable();
    std::printf("%-8s %8lld ms (%s), undo %8lld ms (%s%s)\n", qPrintable(command),
                (long long)commandMs, right ? "right" : "WRONG", (long long)undoMs,
                undoneRight ? "right" : "WRONG", oneStep ? ", one step" : ", NOT one step");
    std::fflush(stdout);
    allRight = allRight && right && undoneRight && oneStep;
  }
  return allRight ? 0 : 1;
}
