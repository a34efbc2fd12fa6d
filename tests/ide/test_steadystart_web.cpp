// The real Mavorin program on its own X display, watched from outside as a window manager sees
// it: its main window is shown once, in its final native form, and keeps that window until the
// program ends (a window made again would vanish and come back before the user's eyes).
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

using Mavorin::Test::BinDir;
using Mavorin::Test::CopySample;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;

namespace {

// Runs xdotool with the arguments; its standard output, empty when it failed or found nothing.
QString Xdotool(const QStringList &arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(10000))
    return {};
  return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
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
  return pgrep.waitForFinished(10000) && pgrep.exitCode() == 0;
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
  ASSERT_TRUE(program.waitForStarted());
  const qint64 pid = program.processId();

  // Every main window seen, in the order they were first seen, and when (for the report).
  QStringList seen, when;
  QElapsedTimer clock, run;
  clock.start();
  run.start();
  const auto look = [&] {
    for (const QString &id : ShownMainWindows(pid))
      if (!seen.contains(id)) {
        seen << id;
        when << QStringLiteral("%1 at %2 ms").arg(id).arg(run.elapsed());
      }
  };
  while (seen.isEmpty() && clock.elapsed() < 60000 && program.state() == QProcess::Running) {
    look();
    QThread::msleep(30);
  }
  ASSERT_FALSE(seen.isEmpty()) << "the main window never showed";

  // Watch the start-up through: the start document and the browser engine (the welcome page),
  // and a while after.
  qint64 engineSince = -1;
  while (clock.elapsed() < 60000 && program.state() == QProcess::Running) {
    look();
    if (engineSince < 0 && BrowserEngineRuns(pid))
      engineSince = clock.elapsed();
    if (engineSince >= 0 && clock.elapsed() - engineSince > 3000)
      break;
    QThread::msleep(30);
  }
  EXPECT_GE(engineSince, 0) << "the welcome page started no browser engine";

  // File > Exit from the keyboard; the window is watched until the program ends.
  const QString window = seen.last();
  Xdotool({"windowfocus", "--sync", window});
  Xdotool({"key", "--clearmodifiers", "alt+f"});
  QElapsedTimer menu;
  menu.start();
  while (menu.elapsed() < 500) {
    look();
    QThread::msleep(30);
  }
  Xdotool({"key", "x"});
  clock.restart();
  while (program.state() == QProcess::Running && clock.elapsed() < 60000) {
    look();
    program.waitForFinished(30);
  }
  ASSERT_EQ(program.state(), QProcess::NotRunning) << "File > Exit did not end the program";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(seen.size(), 1) << "main windows seen: " << when.join(", ").toStdString()
                            << "; the engine started at " << engineSince << " ms";
}
