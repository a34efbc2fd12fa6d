// Minimizing an app's compiled output: the files in order through a stub java on PATH, a
// missing file failing it, the first failure stopping the run.
#include "idecore/appminimizer.h"
#include "shared/interruptsignals.h"
#include "shared/outputfolderlock.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Mavorin::IdeCore;
using namespace Mavorin::Test;
using Mavorin::Shared::TProgramPaths;

namespace {

class AppMinimizer : public ::testing::Test {
protected:
  void SetUp() override {
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", (bin.Path() + ":/usr/bin:/bin").toLocal8Bit());
    TProgramPaths::SetProgramDir(BinDir());
    // A java stub: logs the file it got (the third argument) and fails on a file holding "BAD".
    const QString java = bin.File("java");
    WriteBytes(java, "#!/bin/sh\nprintf '%s\\n' \"$3\" >> '" + bin.File("log").toUtf8() +
                         "'\nif grep -q BAD \"$3\"; then echo \"[ERROR] syntax in $3\"; exit 2; fi\n"
                         "printf 'min' > \"$5\"\n");
    QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void TearDown() override {
    qputenv("PATH", oldPath_);
    TProgramPaths::SetProgramDir(QString());
  }
  QStringList Logged() {
    return QString::fromUtf8(ReadBytes(bin.File("log"))).split('\n', Qt::SkipEmptyParts);
  }
  QString Out() const { return out.Path() + "compiled"; }

  TempDir bin, out;

private:
  QByteArray oldPath_;
};

} // namespace

TEST_F(AppMinimizer, EveryFileWithCodeInOrderEmptyOnesSkipped) {
  const QStringList files = AppMinimizerFiles(Out());
  ASSERT_EQ(files.size(), 5);
  for (const QString &file : files)
    WriteBytes(file, file.endsWith("content.js") ? "/* the content script: */\n// none\n" : "code");
  const TAppMinimizeResult result = MinimizeAppOutput(Out());
  EXPECT_FALSE(result.Failed()) << result.Output.toStdString();
  QStringList expected = files;
  expected.removeAt(2);
  EXPECT_EQ(Logged(), expected);
  for (const QString &file : expected)
    EXPECT_EQ(ReadBytes(file), "min");
  EXPECT_EQ(expected[0], Out() + "/www/app/scripts/app.js");
  EXPECT_EQ(files[2], Out() + "/www/app/scripts/content.js");
  EXPECT_EQ(ReadBytes(files[2]), "/* the content script: */\n// none\n")
      << "a content.js without code is left as it is";
}

// A file of the five that is missing, or something else in its place (a folder, a pipe), is a
// failure like one the minimizer cannot process, said as every reader of a file says it: the files
// before it are minimized, it and the ones after it are not touched.
TEST_F(AppMinimizer, AMissingFileFailsTheRun) {
  const QStringList files = AppMinimizerFiles(Out());
  for (int missing = 0; missing < files.size(); ++missing) {
    for (int kind = -1; kind < int(std::size(kFolderAndPipe)); ++kind) {
      const QString reason = kind < 0 ? QStringLiteral("The file does not exist.")
                                      : QString::fromLatin1(kFolderAndPipe[kind].Reason);
      SCOPED_TRACE(files[missing].toStdString() + ": " + reason.toStdString());
      QFile::remove(bin.File("log"));
      for (const QString &file : files) {
        QDir(file).removeRecursively();
        QFile::remove(file);
        WriteBytes(file, "code");
      }
      QFile::remove(files[missing]);
      if (kind >= 0) {
        ASSERT_TRUE(MakeNonFile(kFolderAndPipe[kind], files[missing]));
      }
      std::optional<PipeWatchdog> watchdog;
      if (kind >= 0 && kFolderAndPipe[kind].Pipe)
        watchdog.emplace(files[missing]);
      const TAppMinimizeResult result = MinimizeAppOutput(Out());
      ASSERT_TRUE(result.Failed());
      EXPECT_EQ(result.FailedFile, files[missing]);
      EXPECT_EQ(result.Output, "Cannot open file \"" + files[missing] + "\". " + reason);
      EXPECT_EQ(Logged(), files.mid(0, missing));
      for (int i = missing + 1; i < files.size(); ++i)
        EXPECT_EQ(ReadBytes(files[i]), "code");
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
      }
      QDir(files[missing]).removeRecursively();
      QFile::remove(files[missing]);
    }
  }
}

TEST_F(AppMinimizer, StopsAtTheFirstFailure) {
  const QStringList files = AppMinimizerFiles(Out());
  for (const QString &file : files)
    WriteBytes(file, "code");
  WriteBytes(files[1], "BAD code");
  const TAppMinimizeResult result = MinimizeAppOutput(Out());
  ASSERT_TRUE(result.Failed());
  EXPECT_EQ(result.FailedFile, files[1]);
  EXPECT_TRUE(result.Output.contains("[ERROR] syntax in")) << result.Output.toStdString();
  EXPECT_EQ(Logged(), files.mid(0, 2));
  EXPECT_EQ(ReadBytes(files[0]), "min") << "done before the failure";
  for (int i = 2; i < files.size(); ++i)
    EXPECT_EQ(ReadBytes(files[i]), "code") << "untouched after it";
}

// A run whose program is told to end meanwhile (TERM while the minimizer works on the second
// file) changes no file: the app stays as it was, not half minimized, and the minimizer's new
// files go. The run is made in a child process, which the signal is meant for.
TEST_F(AppMinimizer, ARunWhoseProgramIsToldToEndChangesNoFile) {
  const QStringList files = AppMinimizerFiles(Out());
  for (const QString &file : files)
    WriteBytes(file, "code");
  const QString java = bin.File("java");
  WriteBytes(java, "#!/bin/sh\nprintf '%s\\n' \"$3\" >> '" + bin.File("log").toUtf8() +
                       "'\nprintf 'min' > \"$5\"\n"
                       "case \"$3\" in *applangs.js) kill -TERM $PPID; sleep 300;; esac\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Mavorin::Shared::TInterruptScope interrupts;
    const TAppMinimizeResult result = MinimizeAppOutput(Out());
    ::_exit(result.Failed() && Mavorin::Shared::TInterruptScope::Received() == SIGTERM ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Logged(), files.mid(0, 2));
  for (const QString &file : files) {
    EXPECT_EQ(ReadBytes(file), "code") << file.toStdString();
    for (const QString &name : QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden))
      EXPECT_FALSE(Mavorin::Shared::IsTemporaryFileName(name)) << name.toStdString();
  }
}

// The new files of a run whose program was killed (named by that program's process) go with the
// next run; one of a program that still runs stays.
TEST_F(AppMinimizer, WhatTheRunOfAKilledProgramLeftGoesWithTheNextRun) {
  const QStringList files = AppMinimizerFiles(Out());
  for (const QString &file : files)
    WriteBytes(file, "code");
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const QString scripts = QFileInfo(files[0]).path() + "/", styles = QFileInfo(files[3]).path() + "/";
  const QString leftOvers[] = {
      scripts + Mavorin::Shared::TemporaryFileName("app.js", child, 0),
      styles + Mavorin::Shared::TemporaryFileName("fixed.css", child, 3)};
  const QString running = scripts + Mavorin::Shared::TemporaryFileName("app.js", ::getpid(), 99);
  for (const QString &file : leftOvers)
    WriteBytes(file, "half a minimized file");
  WriteBytes(running, "being written");
  EXPECT_FALSE(MinimizeAppOutput(Out()).Failed());
  for (const QString &file : leftOvers)
    EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
  EXPECT_EQ(ReadBytes(running), "being written");
  EXPECT_EQ(ReadBytes(files[0]), "min");
}

TEST_F(AppMinimizer, NoJavaIsAFailureWithItsReason) {
  QFile::remove(bin.File("java"));
  qputenv("PATH", bin.Path().toLocal8Bit());
  WriteBytes(AppMinimizerFiles(Out())[0], "code");
  const TAppMinimizeResult result = MinimizeAppOutput(Out());
  ASSERT_TRUE(result.Failed());
  EXPECT_TRUE(result.Output.contains("java")) << result.Output.toStdString();
}

TEST(AppMinimizerCode, WhatCountsAsCode) {
  const struct {
    const char *Text;
    bool Code;
  } cases[] = {
      {"", false},
      {" \r\n\t", false},
      {"/* a */\n// b\n  /* c\n d */", false},
      {"// only a line comment without a break", false},
      {"/* never closed", false},
      {"x", true},
      {"/* a */ x = '*/';", true},
      {"// a\nvar a = '//';", true},
      {".a{color:red}", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(HoldsCode(QString::fromUtf8(c.Text)), c.Code) << c.Text;
}

// The code minimizer dialog's run with the real minimizer, for an app in a folder named outside
// ASCII, under a C locale or none (an IDE started from a service or `env -i`): every file is
// minimized.
TEST(AppMinimizerReal, AFolderNamedOutsideAsciiUnderACLocale) {
  TProgramPaths::SetProgramDir(BinDir());
  const std::string missing = MissingMinimizerTools();
  if (!missing.empty()) {
    TProgramPaths::SetProgramDir(QString());
    MAVORIN_SKIP_WITHOUT_TOOL(missing);
  }
  TempDir work;
  const QString out = work.File("café/compiled");
  for (const char *assignment : {"LC_ALL=C", ""}) {
    SCOPED_TRACE(*assignment ? assignment : "no locale variable");
    ScopedLocale locale(assignment);
    const QByteArray script = "function add(first, second) {\n  return first + second;\n}\n";
    const QByteArray style = ".greeting {\n  color: red;\n}\n";
    const QStringList files = AppMinimizerFiles(out);
    for (const QString &file : files)
      WriteBytes(file, file.endsWith(".css") ? style : script);
    const TAppMinimizeResult result = MinimizeAppOutput(out);
    EXPECT_FALSE(result.Failed()) << result.FailedFile.toStdString() << "\n"
                                  << result.Output.toStdString();
    for (const QString &file : files)
      EXPECT_LT(ReadBytes(file).size(), (file.endsWith(".css") ? style : script).size())
          << file.toStdString();
  }
  TProgramPaths::SetProgramDir(QString());
}

// The dialog's run holds the output folder as a compile does: while a compile holds it, the run
// fails with the compile's own words and touches nothing; once it is free the run goes ahead.
TEST_F(AppMinimizer, AFolderInUseByACompileIsRefusedAndLeftAsItIs) {
  const QStringList files = AppMinimizerFiles(Out());
  for (const QString &file : files)
    WriteBytes(file, "code");
  {
    Mavorin::Shared::TOutputFolderLock compile;
    ASSERT_EQ(compile.TryLock(Out()), Mavorin::Shared::TOutputFolderLock::TResult::Locked);
    const TAppMinimizeResult result = MinimizeAppOutput(Out());
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.FailedFile, Out());
    EXPECT_EQ(result.Output, "The output folder " + Out() +
                                 " is in use by another compile; try again when it has ended");
    EXPECT_TRUE(Logged().isEmpty());
    for (const QString &file : files)
      EXPECT_EQ(ReadBytes(file), "code");
  }
  EXPECT_FALSE(MinimizeAppOutput(Out()).Failed());
  EXPECT_EQ(Logged().size(), files.size());
  EXPECT_FALSE(QFileInfo::exists(Out() + "/" + Mavorin::Shared::TOutputFolderLock::FileName()))
      << "the lock goes with the run";
}

// What a compile that did not end left under its mark is no app: the run refuses it in Run's
// words and changes nothing; something other than a file at the mark's place is no mark. Once
// the mark is gone the files are minimized.
TEST_F(AppMinimizer, AnOutputUnderTheMarkOfACompileThatDidNotEndIsRefused) {
  const QStringList files = AppMinimizerFiles(Out());
  for (const QString &file : files)
    WriteBytes(file, "//__APP_ROUTES__\ncode");
  const QString mark = Out() + "/" + QStringLiteral(".mavorin-compile.unfinished");
  for (const QByteArray &note : {QByteArray("no whole app\n"), QByteArray()}) {
    SCOPED_TRACE(note.isEmpty() ? "a mark" : "a mark saying there is no whole app");
    WriteBytes(mark, note);
    const TAppMinimizeResult result = MinimizeAppOutput(Out());
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.FailedFile, Out());
    EXPECT_EQ(result.Output, "The last compile did not end and there is no previous app to run: "
                             "compile the app first");
    EXPECT_TRUE(Logged().isEmpty());
    for (const QString &file : files)
      EXPECT_EQ(ReadBytes(file), "//__APP_ROUTES__\ncode");
    EXPECT_TRUE(QFileInfo(mark).isFile()) << "the mark is the compile's to remove";
  }
  ASSERT_TRUE(QFile::remove(mark));
  ASSERT_TRUE(QDir().mkpath(mark));
  EXPECT_FALSE(MinimizeAppOutput(Out()).Failed()) << "a folder there is no mark";
  EXPECT_EQ(Logged().size(), files.size());
}
