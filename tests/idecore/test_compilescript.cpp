// The compile script Tools > Create app BAT writes: its text for each option set, quoting that
// keeps hostile paths whole, and a real run that compiles an app with MavorinCLI.
#include "idecore/compilescript.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Mavorin::IdeCore;
using Mavorin::Test::BinDir;
using Mavorin::Test::CopySample;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::WriteBytes;

namespace {

// Result of one script run: exitCode stays -1 when the process does not start or does not exit
// normally, and out holds standard output followed by standard error.
struct TRun {
  int exitCode = -1;
  QByteArray out;
};

// Runs a script with `input` on its standard input.
TRun RunScript(const QString &script, const QByteArray &input) {
  QProcess p;
  // The script path is started directly with no arguments, so it runs only if the file is
  // executable and starts with a shell line.
  p.start(script, {});
  TRun run;
  // A script that never starts returns the default run with exit code -1, so the caller sees a
  // failure instead of waiting.
  if (!p.waitForStarted(Mavorin::Test::kHangGuardMs))
    return run;
  p.write(input);
  // Closing the write channel gives the script end of input, so a script that reads a line to
  // pause gets the given input, or end of file, instead of blocking until the hang guard.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(Mavorin::Test::kHangGuardMs));
  // A crash becomes exit code -1 here rather than whatever exitCode() holds after a crash.
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.out = p.readAllStandardOutput() + p.readAllStandardError();
  return run;
}

} // namespace

TEST(CompileScript, TextForEachOptionSet) {
  const struct {
    bool Debug, Minimize, Pause;
    const char *Call;
  } cases[] = {
      {false, false, true, "\"$COMPILER\" \"$APP\""},
      {true, false, false, "\"$COMPILER\" \"$APP\" /debug"},
      {false, true, true, "\"$COMPILER\" \"$APP\" /minimize"},
      {true, true, false, "\"$COMPILER\" \"$APP\" /debug /minimize"},
  };
  // Each row pairs the Debug, Minimize and Pause flags with the exact compile line expected; with
  // Debug and Minimize both set, /debug comes before /minimize.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Call);
    const QString text = CompileScriptText(
        {QStringLiteral("/a/b.mvr"), QStringLiteral("/p/MavorinCLI"), c.Debug, c.Minimize, c.Pause});
    EXPECT_TRUE(text.startsWith("#!/bin/sh\n# Created by Quenlix Mavorin 2021.41\n"
                                "# More information at https://www.quenlix.com\n"));
    // The script is for a POSIX shell, so its lines must end in LF alone.
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.endsWith("\nexit $RESULT\n"));
    const QStringList lines = text.split('\n');
    // The call must appear exactly once as a whole line, which fixes both the option order and the
    // quoting of the two variables.
    EXPECT_EQ(lines.count(c.Call), 1);
    // The paths are assigned in single quotes, so the shell expands nothing inside them.
    EXPECT_TRUE(lines.contains("APP='/a/b.mvr'"));
    EXPECT_TRUE(lines.contains("COMPILER='/p/MavorinCLI'"));
    // The pausing read and its comment are written only when Pause is set.
    EXPECT_EQ(lines.contains("read -r _"), c.Pause);
    EXPECT_EQ(text.contains("# Pause the script execution to see the results"), c.Pause);
  }
}

TEST(CompileScript, HostilePathsReachTheCompilerWhole) {
  TempDir dir;
  // A stand-in compiler that prints each argument on its own line.
  const QString folder = dir.File("it's $(touch pwned) `x` \"q\" \\ ;&|*/");
  QDir().mkpath(folder);
  const QString compiler = folder + "echo args";
  // The compiler prints each argument in brackets on its own line, which shows whether a path
  // arrived as one argument.
  WriteBytes(compiler, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
  QFile(compiler).setPermissions(QFile::permissions(compiler) | QFileDevice::ExeOwner);
  // The project name adds a newline and a variable reference, and both must pass through
  // unexpanded.
  const QString project = folder + "My App's\n$HOME.mvr";
  const QString script = dir.File("build.sh");

  // Debug and Pause are on, so the output must be the project path and then /debug, and the script
  // waits for the newline given as input.
  WriteCompileScript(script, {project, compiler, true, false, true});
  EXPECT_TRUE(QFileInfo(script).isExecutable());
  EXPECT_FALSE(ReadBytes(script).startsWith("\xEF\xBB\xBF"));
  const TRun run = RunScript(script, "\n");
  EXPECT_EQ(run.exitCode, 0) << run.out.constData();
  EXPECT_TRUE(run.out.contains(("[" + project + "]\n[/debug]\n").toUtf8())) << run.out.constData();
  // The file is looked for in the temporary folder and in the current folder, because a command
  // substitution that ran would create it where the script runs.
  EXPECT_FALSE(QFileInfo::exists(dir.File("pwned")));
  EXPECT_FALSE(QFileInfo::exists("pwned"));
  EXPECT_TRUE(run.out.contains("Press Enter to continue"));

  // Written again over the old script, with the compiler's exit code as the script's.
  WriteBytes(compiler, "#!/bin/sh\nexit 3\n");
  // Pause is off, so no input is given; the compiler's exit code 3 must come out as the script's
  // own.
  WriteCompileScript(script, {project, compiler, false, false, false});
  EXPECT_EQ(RunScript(script, {}).exitCode, 3);
}

TEST(CompileScript, CompilesAnApp) {
  const QString cli = BinDir() + "MavorinCLI";
  // The test stops early with a hint when the built compiler is not in the binary folder.
  ASSERT_TRUE(QFileInfo(cli).isExecutable()) << "build MavorinCLI first";
  TempHome home;
  TempDir dir;
  // A blank and a backslash in the folder: both are ordinary characters of its name.
  const QString project = CopySample("Hello", dir.File("with blank\\and backslash"));
  ASSERT_FALSE(project.isEmpty());
  // The script is written inside the project folder, so its own path holds the blank and the
  // backslash too.
  const QString script = dir.File("with blank\\and backslash/Hello.sh");
  WriteCompileScript(script, {project, cli, false, false, true});
  const TRun run = RunScript(script, "\n");
  EXPECT_EQ(run.exitCode, 0) << run.out.constData();
  // On failure the compiler's output is printed, to show why no success line or generated app
  // script appeared.
  EXPECT_TRUE(run.out.contains(":: Success.")) << run.out.constData();
  EXPECT_TRUE(QFileInfo::exists(
      dir.File("with blank\\and backslash/Hello/compiled/www/app/scripts/app.js")))
      << run.out.constData();
}
