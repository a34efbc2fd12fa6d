// The real Mavorin program on its own X display, watched from outside as a window manager sees
// it: its main window is shown once, in its final native form, and keeps that window until the
// program ends (a window made again would vanish and come back before the user's eyes).
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using Mavorin::Test::BinDir;
using Mavorin::Test::CopySample;
using Mavorin::Test::kHangGuardMs;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::WaitUntil;

namespace {

// Runs xdotool with the arguments; its standard output, empty when it failed or found nothing.
QString Xdotool(const QStringList &arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(kHangGuardMs))
    return {};
  return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

// The X ids of the program's shown windows, its menus' pop-ups among them.
QStringList ShownWindows(qint64 pid) {
  return Xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The X ids of the program's shown main windows, by their caption ("Quenlix Mavorin 2021.41");
// the search also answers with the menus' pop-ups, which carry another name.
QStringList ShownMainWindows(qint64 pid) {
  const QString found = Xdotool({"search", "--onlyvisible", "--pid", QString::number(pid),
                                 "--name", "^Quenlix Mavorin"});
  QStringList windows;
  for (const QString &id : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (Xdotool({"getwindowname", id}).startsWith("Quenlix Mavorin "))
      windows << id;
  return windows;
}

// Whether the browser engine of the program has started (its helper process runs).
bool BrowserEngineRuns(qint64 pid) {
  QProcess pgrep;
  pgrep.start(QStringLiteral("pgrep"), {"-P", QString::number(pid), "QtWebEngineProc"});
  return pgrep.waitForFinished(kHangGuardMs) && pgrep.exitCode() == 0;
}

} // namespace

TEST(SteadyStart, TheMainWindowKeepsItsXWindowFromItsFirstShowingUntilExit) {
  const QString mavorin = BinDir() + "Mavorin";
  ASSERT_TRUE(QFileInfo(mavorin).isExecutable()) << "the test program's build builds Mavorin";
  if (QStandardPaths::findExecutable("xdotool").isEmpty() ||
      QStandardPaths::findExecutable("pgrep").isEmpty())
    MAVORIN_SKIP_WITHOUT_TOOL("xdotool and pgrep, which watch the program from outside");

  TempHome home; // a first start: the welcome page opens, and with it the browser engine
  TempDir work;
  const QString project = CopySample("Hello", work.Path());
  ASSERT_FALSE(project.isEmpty());

  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(mavorin, {project});
  ASSERT_TRUE(program.waitForStarted(kHangGuardMs));
  const qint64 pid = program.processId();
  const auto running = [&] {
    return program.state() == QProcess::Running && !program.waitForFinished(1);
  };

  // Every main window seen, in the order they were first seen, and when (for the report).
  QStringList seen, when;
  QElapsedTimer run;
  run.start();
  const auto look = [&] {
    for (const QString &id : ShownMainWindows(pid))
      if (!seen.contains(id)) {
        seen << id;
        when << QStringLiteral("%1 at %2 ms").arg(id).arg(run.elapsed());
      }
  };
  WaitUntil([&] {
    look();
    return !seen.isEmpty() || !running();
  });
  ASSERT_FALSE(seen.isEmpty()) << "the main window never showed";

  // Watch the start-up through: the start document and the browser engine (the welcome page).
  // The page's view is shown, and the window it sits in made as it must be for it, before its
  // engine starts.
  qint64 engineSince = -1;
  WaitUntil([&] {
    look();
    if (BrowserEngineRuns(pid))
      engineSince = run.elapsed();
    return engineSince >= 0 || !running();
  });
  EXPECT_GE(engineSince, 0) << "the welcome page started no browser engine";

  // File > Exit from the keyboard, once the menu shows (the program has handled what came
  // before by then); the window is watched until the program ends.
  const QString window = seen.last();
  Xdotool({"windowfocus", "--sync", window});
  const int shownBefore = int(ShownWindows(pid).size());
  Xdotool({"key", "--clearmodifiers", "alt+f"});
  EXPECT_TRUE(WaitUntil([&] {
    look();
    return ShownWindows(pid).size() > shownBefore || !running();
  })) << "the File menu never showed";
  Xdotool({"key", "x"});
  WaitUntil([&] {
    look();
    return !running();
  });
  ASSERT_EQ(program.state(), QProcess::NotRunning) << "File > Exit did not end the program";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(seen.size(), 1) << "main windows seen: " << when.join(", ").toStdString()
                            << "; the engine started at " << engineSince << " ms";
}
