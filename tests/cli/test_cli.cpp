// MavorinCLI as its users run it: a separate process with its own HOME, arguments, closed
// standard input, exit codes, console lines, the configuration it writes and the minimizer switch.
#include "cli/switches.h"
#include "compiler/compilermodule.h"
#include "shared/outputfolderlock.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Mavorin::Test;

namespace {

struct RunResult {
  int exitCode = -1;
  QString out;
  QString err;
  QStringList Lines() const {
    QStringList lines = out.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    return lines;
  }
};

// Gone, or a zombie that nobody reaps: kill(2) with no signal still finds a zombie.
bool ProcessEnded(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
    return true;
  const QByteArray stat = ReadBytes(QStringLiteral("/proc/%1/stat").arg(pid));
  return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// Waits for the file while `alive` runs (as long as a hang allows).
bool AwaitFile(const QString &path, QProcess &alive) {
  WaitUntil([&] {
    return QFileInfo::exists(path) || alive.state() == QProcess::NotRunning ||
           alive.waitForFinished(1);
  });
  return QFileInfo::exists(path);
}

class CliTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(Program()).isExecutable()) << "build MavorinCLI first";
  }
  QString Program() const { return BinDir() + "MavorinCLI"; }
  QString ConfigFile() const {
    return home.Path() + "Documents/Quenlix/Mavorin/Config/General.xml";
  }

  // The environment MavorinCLI runs in: its own HOME, the stubs' PATH, the locale asked for.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.Path());
    env.insert("XDG_CONFIG_HOME", home.Path() + ".config");
    env.insert("XDG_DATA_HOME", home.Path() + ".local/share");
    env.remove("XDG_DOCUMENTS_DIR");
    if (!path.isEmpty())
      env.insert("PATH", path);
    if (bareLocale) {
      // As a service or `env -i` starts it: no locale variable but the one given, if any.
      for (const QString &name : env.keys())
        if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
          env.remove(name);
      if (!localeAssignment.isEmpty())
        env.insert(localeAssignment.section('=', 0, 0), localeAssignment.section('=', 1));
    }
    return env;
  }

  RunResult Run(const QStringList &args, const QString &workDir = QString(),
                const QString &program = QString()) {
    QProcess p;
    p.setProcessEnvironment(Environment());
    // Held open, its input is a pipe nobody writes: a program that read it would wait for ever.
    if (!holdInput)
      p.setStandardInputFile(QProcess::nullDevice());
    if (!workDir.isEmpty())
      p.setWorkingDirectory(workDir);
    p.start(program.isEmpty() ? Program() : program, args);
    EXPECT_TRUE(p.waitForFinished(kHangGuardMs)) << "MavorinCLI did not end";
    RunResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  // A copy of the small fixture project in a work folder; returns the project file path.
  QString CopyTiny() {
    const QString from = FixturePath("cli/Tiny");
    QDir().mkpath(work.File("Tiny/__project/views"));
    QFile::copy(from + "/Tiny.mvr", work.File("Tiny/Tiny.mvr"));
    QFile::copy(from + "/__project/views/Main.xml", work.File("Tiny/__project/views/Main.xml"));
    return work.File("Tiny/Tiny.mvr");
  }

  // A java stub on PATH that logs its calls and runs body.
  void StubJava(const QByteArray &body) {
    const QString java = stubs.File("java");
    WriteBytes(java,
               "#!/bin/sh\necho call >> '" + stubs.File("calls").toUtf8() + "'\n" + body + "\n");
    QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path = stubs.Path() + ":/usr/bin:/bin";
  }
  int JavaCalls() { return ReadBytes(stubs.File("calls")).count("call"); }

  // Starts MavorinCLI as a terminal would (whatever signals this test run ignores, it does not),
  // with `extra` added to its environment; through `launcher` (a program that runs the program
  // named in its arguments) when one is given.
  void Start(QProcess &p, const QStringList &args, const QStringList &extra = {},
             const QString &launcher = QString()) {
    QProcessEnvironment env = Environment();
    for (const QString &assignment : extra)
      env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setChildProcessModifier([] {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGHUP, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
    });
    p.start(launcher.isEmpty() ? Program() : launcher, args);
  }

  // MavorinCLI with support/killshim.c preloaded and `settings` (its MAVORIN_KILL_* and
  // MAVORIN_CALL_DELAY_MS); `killed` when it ended by a signal.
  RunResult UnderShim(const QStringList &settings, const QStringList &args,
                      bool *killed = nullptr) {
    QProcess p;
    // A sanitizer build's program takes the preloaded shim before its runtime.
    Start(p, args,
          QStringList{QStringLiteral("LD_PRELOAD=" MAVORIN_KILL_SHIM),
                      "ASAN_OPTIONS=" + Environment().value("ASAN_OPTIONS") +
                          ":verify_asan_link_order=0"} +
              settings);
    EXPECT_TRUE(p.waitForFinished(kHangGuardMs)) << "MavorinCLI did not end";
    if (killed)
      *killed = p.exitStatus() == QProcess::CrashExit;
    RunResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  // An after-build program for the project `project`: a script that notes what it finds in the
  // output folder it is given (the app's page and what a compile keeps there while it runs) and
  // keeps a copy of app.js, in Seen() and SeenAppJs().
  void AddAfterBuildScript(const QString &project) {
    const QString script = stubs.File("after-build.sh");
    const QByteArray seen = Seen().toUtf8();
    WriteBytes(script,
               "#!/bin/sh\n"
               "for f in www/index.html .mavorin-compile.unfinished .mavorin-previous "
               ".mavorin-dropped; do [ -e \"$1$f\" ] && echo \"$f\"; done > '" + seen + ".new'\n"
               "cp \"$1www/app/scripts/app.js\" '" + SeenAppJs().toUtf8() + "'\n"
               "mv '" + seen + ".new' '" + seen + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteBytes(project, ReadBytes(project).replace(
                            "<Height>480</Height>",
                            "<Height>480</Height>\r\n    <AfterBuild>" + script.toUtf8() +
                                " $OUTPUT_DIR$</AfterBuild>"));
  }
  QString Seen() const { return stubs.File("seen"); }
  QString SeenAppJs() const { return stubs.File("seen-app.js"); }
  // Waits for the after-build script's notes (the program starts detached: the CLI may have
  // ended before it has looked).
  QByteArray AwaitSeen() {
    if (!WaitUntil([&] { return QFileInfo::exists(Seen()); }))
      return "(the after-build program never looked)";
    return ReadBytes(Seen());
  }

  static void ExpectEveryLineStartsWithBlank(const RunResult &r) {
    for (const QString &line : r.Lines())
      EXPECT_TRUE(line.startsWith(QLatin1Char(' ')))
          << "line without blank: [" << line.toStdString() << "]";
  }

  TempHome ownHome; // keeps this test process's own HOME away from the real one
  TempDir home, work, stubs;
  QString path;
  bool holdInput = false;   // Run with an input nobody writes nor closes, not an empty one
  bool bareLocale = false;  // Run without the locale variables of this process
  QString localeAssignment; // then with this one ("NAME=VALUE") alone
};

} // namespace

TEST(CliSwitches, CommandLineTable) {
  using Mavorin::Command::ParseCommandLine;
  struct Case {
    QStringList args; // after the program path
    QString appPath;
    bool debug, minimize, help, version;
    QStringList unknown;
  };
  const Case cases[] = {
      {{"a.mvr", "-DEBUG"}, "a.mvr", true, false, false, false, {}},
      {{"a.mvr", "/Debug", "-Minimize"}, "a.mvr", true, true, false, false, {}},
      {{"/debug", "a.mvr"}, "a.mvr", true, false, false, false, {}},
      {{"-debug", "/minimize", "a.mvr", "b.mvr"}, "a.mvr", true, true, false, false, {}},
      {{"a.mvr", "--debug"}, "a.mvr", false, false, false, false, {"--debug"}},
      {{"a.mvr", "debug"}, "a.mvr", false, false, false, false, {}},
      {{"/bogus", "a.mvr", "-X"}, "a.mvr", false, false, false, false, {"/bogus", "-X"}},
      {{"a.mvr", "/debugx"}, "a.mvr", false, false, false, false, {"/debugx"}},
      {{"--version"}, "", false, false, false, true, {}},
      {{"a.mvr", "/VERSION"}, "a.mvr", false, false, false, true, {}},
      {{"--help"}, "", false, false, true, false, {}},
      {{"-h", "a.mvr"}, "a.mvr", false, false, true, false, {}},
      {{"/debug"}, "", true, false, false, false, {}},
      // Paths that start like a switch.
      {{"/home/x/a.mvr", "/debug"}, "/home/x/a.mvr", true, false, false, false, {}},
      {{"-1.mvr"}, "-1.mvr", false, false, false, false, {}},
      {{"/dev/null"}, "/dev/null", false, false, false, false, {}},
      {{"/tmp", "-debug"}, "/tmp", true, false, false, false, {}}, // it exists: a path
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const auto line = ParseCommandLine(QStringList{"/debug"} + c.args); // never the program path
    EXPECT_EQ(line.AppPath, c.appPath);
    EXPECT_EQ(line.Debug, c.debug);
    EXPECT_EQ(line.Minimize, c.minimize);
    EXPECT_EQ(line.Help, c.help);
    EXPECT_EQ(line.Version, c.version);
    EXPECT_EQ(line.Unknown, c.unknown);
  }
}

TEST_F(CliTest, NoArgumentPrintsBannerAndUsageAtOnceAndExitsZero) {
  holdInput = true; // never waits for Enter without a terminal: it would wait for ever here
  const RunResult r = Run({});
  EXPECT_EQ(r.exitCode, 0);
  const QStringList lines = r.Lines();
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[2], " Quenlix Mavorin CLI 2021.41");
  EXPECT_EQ(lines[1], " " + QString(QStringLiteral("Quenlix Mavorin CLI 2021.41").size(), '-'));
  EXPECT_EQ(lines[3], lines[1]);
  EXPECT_TRUE(lines.contains(" MavorinCLI \"app-path\" [/debug] [/minimize] "));
  EXPECT_TRUE(lines.contains(" Usage:"));
  // footer: hyphen lines as long as the notice between them
  const int n = int(lines.size());
  EXPECT_EQ(lines[n - 1], " ");
  EXPECT_EQ(lines[n - 2].size(), lines[n - 3].size());
  EXPECT_EQ(lines[n - 4], lines[n - 2]);
  EXPECT_TRUE(lines[n - 2].trimmed().contains(QRegularExpression("^-+$")));
  ExpectEveryLineStartsWithBlank(r);
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(CliTest, EveryRunCountsAndWritesTheConfiguration) {
  Run({});
  const RunResult r = Run({});
  EXPECT_EQ(r.exitCode, 0);
  const QByteArray config = ReadBytes(ConfigFile());
  EXPECT_TRUE(config.startsWith("\xEF\xBB\xBF<data PropFormat=\"node\">"));
  EXPECT_TRUE(config.contains("<ExecCount>2</ExecCount>"));
}

TEST_F(CliTest, FirstRunTakesTheInstallerLanguage) {
  WriteBytes(home.Path() + ".config/Quenlix/Mavorin.conf", "[Options]\nLanguage=es-ES\n");
  const RunResult r = Run({});
  EXPECT_EQ(r.exitCode, 0);
  // every text of the usage and the footer comes from the catalog
  for (const char *line :
       {" Uso:", " MavorinCLI \"ruta-app\" [/debug] [/minimize] ",
        " Resumen:", " /debug: Opcional. Incluye información de depuración.",
        " del archivo de proyecto de la app indicado, que es el único argumento obligatorio.",
        " Gracias por usar Quenlix Mavorin."})
    EXPECT_TRUE(r.Lines().contains(QString::fromUtf8(line))) << line;
  EXPECT_TRUE(ReadBytes(ConfigFile()).contains("<Language>es-ES</Language>"));
}

TEST_F(CliTest, RequisitesFailureGoesToStderrAndStillCountsTheRun) {
  // A program folder holding only the program: the projects icon is missing.
  TempDir programDir;
  ASSERT_TRUE(QFile::copy(Program(), programDir.File("MavorinCLI")));
  QFile::setPermissions(programDir.File("MavorinCLI"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const RunResult r = Run({CopyTiny()}, QString(), programDir.File("MavorinCLI"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  EXPECT_TRUE(
      r.err.startsWith("Fatal error: Quenlix Mavorin detect a problem with the program requisites"))
      << r.err.toStdString();
  EXPECT_TRUE(ReadBytes(ConfigFile()).contains("<ExecCount>1</ExecCount>"));
  EXPECT_FALSE(QFileInfo::exists(work.File("Tiny/compiled")));
}

TEST_F(CliTest, ArgumentsTable) {
  const QString tiny = CopyTiny();
  // A project whose only view file is gone: the compile reports it and fails.
  QDir().mkpath(work.File("Broken/__project/views"));
  QFile::copy(tiny, work.File("Broken/Broken.mvr"));
  const QString fifo = work.File("pipe.mvr");
  ASSERT_EQ(QProcess::execute("mkfifo", {fifo}), 0);
  struct Case {
    const char *name;
    QStringList args;
    int exitCode;
    const char *outHas;
    QString errHas; // empty: stderr stays empty
  };
  const Case cases[] = {
      {"missing file: reason, usage and failure", {work.File("nothing.mvr")}, 1, "Usage:",
       "File not found: " + work.File("nothing.mvr")},
      {"a folder is not a project file", {work.Path()}, 1, "Usage:",
       "The project file \"" + work.Path() + "\" cannot be read. It is a folder, not a file."},
      {"a FIFO is not a project file", {fifo}, 1, "Usage:",
       "The project file \"" + fifo + "\" cannot be read. It is a pipe, not a file."},
      {"device", {"/dev/null"}, 1, "Usage:",
       "The project file \"/dev/null\" cannot be read. It is not a regular file."},
      {"--help", {"--help"}, 0, "Usage:", QString()},
      {"-h", {"-h"}, 0, "Usage:", QString()},
      {"existing project", {tiny}, 0, ":: Success.", QString()},
      {"debug switch", {tiny, "-DEBUG"}, 0, ":: Success.", QString()},
      {"switch before the path", {"/debug", tiny}, 0, ":: Success.", QString()},
      {"unknown switch: said, then the compile", {"/bogus", tiny}, 0,
       " Unknown switch ignored: /bogus\n", QString()},
      {"switches alone: usage and failure", {"/debug", "-bogus"}, 1,
       " Unknown switch ignored: -bogus\n", QString()},
      {"--help after a path", {tiny, "--help"}, 0, "Usage:", QString()},
      {"reported errors fail the compile", {work.File("Broken/Broken.mvr")}, 1, ":: Failed.",
       QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(c.outHas)) << r.out.toStdString();
    if (c.errHas.isEmpty())
      EXPECT_EQ(r.err, QString());
    else
      EXPECT_TRUE(r.err.contains(c.errHas)) << r.err.toStdString();
    ExpectEveryLineStartsWithBlank(r);
  }
  const RunResult broken = Run({work.File("Broken/Broken.mvr")});
  EXPECT_TRUE(broken.out.contains("Fatal error. Missing app file: ")) << broken.out.toStdString();
  EXPECT_FALSE(broken.out.contains(":: Success."));
}

// A project or view file that declares a document type fails the compile with one line that
// names the file and why: its entities never reach the app as text.
TEST_F(CliTest, AFileDeclaringADocumentTypeFailsTheCompile) {
  const struct {
    const char *Label, *File;
    QByteArray Value, WithEntity;
  } cases[] = {
      {"project file", "Tiny/Tiny.mvr", "<Description>Another", "<Description>&j; Another"},
      {"view file", "Tiny/__project/views/Main.xml", "<Name>Main</Name>", "<Name>&j;</Name>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Label);
    const QString project = CopyTiny();
    const QString path = work.File(c.File);
    QByteArray bytes = ReadBytes(path);
    ASSERT_TRUE(bytes.contains(c.Value));
    bytes.replace(c.Value, c.WithEntity);
    bytes.insert(bytes.indexOf("?>\r\n") + 4, "<!DOCTYPE Mavorin [<!ENTITY j \"x\">]>\r\n");
    WriteBytes(path, bytes);
    const RunResult r = Run({project});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(":: Success.")) << r.out.toStdString();
    const QString line = "The file \"" + path +
                         "\" is refused: a document type declaration (DOCTYPE) is not accepted here";
    EXPECT_EQ(r.out.count(line), 1) << r.out.toStdString();
    EXPECT_EQ(r.out.count(path), 1) << "one line names the file\n" << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("&j;")) << r.out.toStdString();
    QDir(work.File("Tiny")).removeRecursively();
  }
}

// A view or dialog file that holds no View element fails the compile with one line naming the
// file, whether it was compiled before or not: the app would route to a page that is not there.
// A frame's file without one gives an empty frame.
TEST_F(CliTest, AViewFileWithoutAViewFailsTheCompileOfAViewOrDialog) {
  const QString project = CopySample("Showcase", work.Path());
  ASSERT_FALSE(project.isEmpty());
  const QString views = QFileInfo(project).absolutePath() + "/__project/views/";
  const QByteArray declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
  const struct {
    const char *File;
    QByteArray Bytes;
    bool Fails;
  } cases[] = {
      {"Display.xml", declaration + "<Mavorin Version=\"2021.41\"></Mavorin>\r\n", true},
      {"AboutDialog.xml", declaration + "<Mavorin Version=\"2021.41\"></Mavorin>\r\n", true},
      {"Display.xml", declaration + "<Mavorin><view><Name>Display</Name></view></Mavorin>", true},
      {"AboutDialog.xml", declaration + "<View/>", true},
      {"Banner.xml", declaration + "<Mavorin Version=\"2021.41\"></Mavorin>\r\n", false},
  };
  ASSERT_EQ(Run({project}).exitCode, 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.File + (" " + c.Bytes.right(50)).toStdString());
    const QString path = views + c.File;
    const QByteArray before = ReadBytes(path);
    WriteBytes(path, c.Bytes);
    const RunResult r = Run({project});
    WriteBytes(path, before);
    const QString line = "The view file \"" + path + "\" holds no view.";
    if (c.Fails) {
      EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
      EXPECT_EQ(r.out.count(line), 1) << r.out.toStdString();
      EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
      EXPECT_FALSE(r.out.contains(":: Success.")) << r.out.toStdString();
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
      EXPECT_FALSE(r.out.contains(line)) << r.out.toStdString();
    }
  }
}

// A folder or a pipe standing where a view, dialog or frame file should be is named for what it is
// (never taken for a missing file, nor waited on): the compile fails and the previous app stays.
TEST_F(CliTest, AFolderOrAPipeForAViewFileIsNamedAndFailsTheCompile) {
  const QString project = CopySample("Showcase", work.Path());
  ASSERT_FALSE(project.isEmpty());
  const QString root = QFileInfo(project).absolutePath() + "/";
  ASSERT_EQ(Run({project}).exitCode, 0);
  const QString appJs = root + "compiled/www/app/scripts/app.js";
  const QByteArray previous = ReadBytes(appJs);
  ASSERT_FALSE(previous.isEmpty());
  for (const auto &kind : kFolderAndPipe) {
    for (const char *file : {"Display.xml", "AboutDialog.xml", "Banner.xml"}) {
      SCOPED_TRACE(std::string(kind.Kind) + " for " + file);
      const QString path = root + "__project/views/" + file;
      const QByteArray bytes = ReadBytes(path);
      ASSERT_TRUE(QFile::remove(path));
      ASSERT_TRUE(MakeNonFile(kind, path));
      const RunResult r = Run({project});
      ASSERT_TRUE(kind.Pipe ? QFile::remove(path) : QDir().rmdir(path));
      WriteBytes(path, bytes);
      EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
      EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
      EXPECT_EQ(r.out.count("Fatal error. The app file " + path + " cannot be read. " +
                            kind.Reason),
                1)
          << r.out.toStdString();
      EXPECT_FALSE(r.out.contains("Missing app file")) << r.out.toStdString();
      EXPECT_EQ(ReadBytes(appJs), previous) << "the previous app files are put back";
    }
  }
}

// Something standing where the compile makes an image (the web app icon, made again for a
// changed app icon) is named once, in the compiler's words; the image library prints nothing of
// its own, a pipe is neither written nor removed, and the previous app stays.
TEST_F(CliTest, AFolderOrAPipeAtTheWebAppIconIsNamedOnceAndFailsTheCompile) {
  const QString project = CopySample("Hello", work.Path());
  ASSERT_FALSE(project.isEmpty());
  const QString root = QFileInfo(project).absolutePath() + "/";
  QByteArray app = ReadBytes(project);
  ASSERT_TRUE(app.contains("<Webapp />"));
  app.replace("<Webapp />",
              "<Icon>icon.png</Icon><Webapp><CreateManifest>1</CreateManifest></Webapp>");
  WriteBytes(project, app);
  const QString icon = root + "icon.png";
  ASSERT_TRUE(QFile::copy(FixturePath("compiler/projects/cordova/img/icon.png"), icon));
  ASSERT_EQ(Run({project}).exitCode, 0);
  const QString place = root + "compiled/www/app/images/webappicon.png";
  const QString appJs = root + "compiled/www/app/scripts/app.js";
  const QByteArray previous = ReadBytes(appJs);
  ASSERT_TRUE(QFileInfo(place).isFile());
  int changes = 0;
  for (const auto &kind : kFolderAndPipe) {
    SCOPED_TRACE(kind.Kind);
    ASSERT_TRUE(QFile::remove(place) && MakeNonFile(kind, place));
    // The app icon changed: its copy and the web app icon are made again.
    QFile changed(icon);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60 * ++changes),
                                    QFileDevice::FileModificationTime));
    changed.close();
    RunResult r;
    {
      std::optional<PipeWatchdog> watchdog;
      if (kind.Pipe)
        watchdog.emplace(place);
      r = Run({project});
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
      }
    }
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
    EXPECT_EQ(r.out.count(place), 1) << r.out.toStdString();
    EXPECT_EQ(r.out.count("Cannot write file \"" + place + "\". " + kind.Reason), 1)
        << r.out.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(ReadBytes(appJs), previous) << "the previous app files are put back";
    EXPECT_TRUE(QFileInfo::exists(place) && !QFileInfo(place).isFile() &&
                QFileInfo(place).isDir() == !kind.Pipe);
    ASSERT_TRUE(kind.Pipe ? QFile::remove(place) : QDir().rmdir(place));
    const RunResult mended = Run({project});
    EXPECT_EQ(mended.exitCode, 0) << mended.out.toStdString();
    EXPECT_TRUE(QFileInfo(place).isFile());
  }
}

// A first compile that cannot write one of its outputs (a folder or a pipe at its place: a view
// page, the theme's style sheet, the app icon's copy, a script or style sheet it makes or takes
// from the template) fails, names that output once and leaves no page to serve as an app: its
// mark says there is none.
TEST_F(CliTest, AFirstCompileThatCannotWriteAnOutputLeavesNoPage) {
  const QString out = work.File("Tiny/compiled/");
  for (const auto &kind : kFolderAndPipe) {
    for (const char *output :
         {"www/app/views/html/Main.html", "www/app/styles/default.css", "www/app/images/icon.png",
          "www/app/scripts/app.js", "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
          "www/app/styles/scaled.css", "www/app/styles/shared.css", "www/app/scripts/runtime.js",
          "www/app/vendor/vue/vue.min.js"}) {
      SCOPED_TRACE(std::string(kind.Kind) + " at " + output);
      QDir(work.File("Tiny")).removeRecursively();
      const QString tiny = CopyTiny();
      const QString place = out + output;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(place).path()) && MakeNonFile(kind, place));
      RunResult r;
      {
        std::optional<PipeWatchdog> watchdog;
        if (kind.Pipe)
          watchdog.emplace(place);
        r = Run({tiny});
        if (watchdog) {
          EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
        }
      }
      EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
      EXPECT_EQ(r.out.count(place), 1) << r.out.toStdString();
      EXPECT_TRUE(r.out.contains(kind.Reason)) << r.out.toStdString();
      EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
      EXPECT_FALSE(QFileInfo::exists(out + "www/index.html")) << "a page without its app";
      EXPECT_EQ(ReadBytes(out + ".mavorin-compile.unfinished"), "no whole app\n");
    }
  }
}

namespace {

// Every file and folder below `root`: its path, and for a file its bytes and modification time.
QStringList TreeState(const QString &root) {
  QStringList state;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    QString entry = QDir(root).relativeFilePath(info.filePath());
    if (info.isFile() && !info.isSymLink())
      entry += " " + QString::number(qHash(ReadBytes(info.filePath()))) + " " +
               QString::number(info.lastModified().toMSecsSinceEpoch());
    state << entry;
  }
  state.sort();
  return state;
}

// The text of each timed line, without its time.
QStringList TimedTexts(const RunResult &r) {
  static const QRegularExpression timed("^ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: (.*)$");
  QStringList texts;
  for (const QString &line : r.Lines()) {
    const QRegularExpressionMatch m = timed.match(line);
    if (m.hasMatch())
      texts << m.captured(1);
  }
  return texts;
}

} // namespace

// A project file the compile refuses (a document type, a file cut short, no XML at all, no App
// element) fails the compile before anything is written: the project's folder is left as it was,
// with no output folder and no cache after a first compile, and an earlier output and cache kept
// byte for byte. The lines say what was done: loading, why, the previous app kept when there was
// one, failed.
TEST_F(CliTest, ARefusedProjectFileLeavesTheOutputAndCacheAsTheyWere) {
  const struct {
    const char *label;
    QByteArray (*damage)(const QByteArray &);
    QString error; // the line's start; "@" stands for the project file
  } kinds[] = {
      {"a document type",
       [](const QByteArray &b) {
         QByteArray d = b;
         return d.insert(d.indexOf("?>") + 2, "\r\n<!DOCTYPE Mavorin>");
       },
       "The file \"@\" is refused: a document type declaration (DOCTYPE) is not accepted here"},
      {"cut in half", [](const QByteArray &b) { return b.left(b.size() / 2); },
       "Invalid XML in \"@\": "},
      {"not XML at all", [](const QByteArray &) { return QByteArray("just some text\n"); },
       "Invalid XML in \"@\": "},
      {"no App element",
       [](const QByteArray &) { return QByteArray("<?xml version=\"1.0\"?><Mavorin/>"); },
       "Missing \"App\" node in the app project file"},
  };
  for (const auto &kind : kinds) {
    for (const bool compiledBefore : {false, true}) {
      SCOPED_TRACE(std::string(kind.label) + (compiledBefore ? ", compiled before" : ""));
      const QString project = CopyTiny();
      const QString root = work.File("Tiny");
      if (compiledBefore) {
        ASSERT_EQ(Run({project}).exitCode, 0);
        ASSERT_TRUE(QFileInfo::exists(root + "/compiled/www/app/scripts/app.js"));
      }
      WriteBytes(project, kind.damage(ReadBytes(project)));
      const QStringList before = TreeState(root);

      const RunResult r = Run({project});
      EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
      const QStringList texts = TimedTexts(r);
      const QString error = QString(kind.error).replace("@", project);
      QStringList expected = {"Compilation starts.", "Compiling \"Tiny\" app",
                              "Loading app project file", texts.value(3)};
      if (compiledBefore)
        expected << "The previous app files have been kept";
      expected << "Failed.";
      EXPECT_EQ(texts, expected);
      EXPECT_TRUE(texts.value(3).startsWith(error)) << texts.value(3).toStdString();
      EXPECT_EQ(TreeState(root), before);
      EXPECT_EQ(QFileInfo::exists(root + "/compiled"), compiledBefore);
      EXPECT_EQ(QFileInfo::exists(root + "/__cache"), compiledBefore);
      QDir(root).removeRecursively();
    }
  }
}

TEST_F(CliTest, VersionAndUnknownSwitches) {
  RunResult r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, " Quenlix Mavorin CLI 2021.41\n");
  EXPECT_EQ(r.err, QString());
  EXPECT_EQ(Run({"/Version", CopyTiny()}).out, r.out); // no compile either
  EXPECT_FALSE(QFileInfo::exists(work.File("Tiny/compiled")));

  // One line per unknown switch, after the banner and before the compile.
  r = Run({"-bogus", "/debug", work.File("Tiny/Tiny.mvr"), "/Other"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  const QStringList lines = r.Lines();
  const qsizetype bogus = lines.indexOf(" Unknown switch ignored: -bogus");
  const qsizetype other = lines.indexOf(" Unknown switch ignored: /Other");
  const qsizetype starts = lines.indexOf(QRegularExpression(".* :: Compilation starts\\."));
  EXPECT_GT(bogus, lines.indexOf(" Quenlix Mavorin CLI 2021.41"));
  EXPECT_EQ(other, bogus + 1);
  EXPECT_GT(starts, other);
  EXPECT_TRUE(QFileInfo::exists(work.File("Tiny/compiled/www/index.html")));
}

TEST_F(CliTest, CompileWritesProgressLinesAndTheOutputBesideTheProject) {
  CopyTiny();
  // relative path, from the work folder
  const RunResult r = Run({"Tiny/Tiny.mvr"}, work.Path());
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(work.File("Tiny/compiled/www/index.html")));
  EXPECT_TRUE(QFileInfo::exists(work.File("Tiny/compiled/www/app/scripts/app.js")));
  const QStringList lines = r.Lines();
  const QRegularExpression timed("^ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: ");
  const qsizetype start = lines.indexOf(
      QRegularExpression("^ \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: Compilation starts\\.$"));
  ASSERT_GE(start, 0) << r.out.toStdString();
  EXPECT_TRUE(lines.indexOf(
                  QRegularExpression(" \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d :: Success\\.$")) > start);
  EXPECT_GE(lines.indexOf(QRegularExpression("^ Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$")),
            0);
  for (qsizetype i = start; i < lines.size() && lines[i] != " "; ++i)
    EXPECT_TRUE(timed.match(lines[i]).hasMatch()) << lines[i].toStdString();
  ExpectEveryLineStartsWithBlank(r);
}

// A control of a role this build does not know (a later version's) is named in one line and
// the compile still succeeds.
TEST_F(CliTest, UnknownControlRoleIsNamedAndTheCompileSucceeds) {
  const QString tiny = CopyTiny();
  const QString view = work.File("Tiny/__project/views/Main.xml");
  QByteArray bytes = ReadBytes(view);
  bytes.replace("<Control Role=\"3001\">",
                "<Control Role=\"9999\"><Name>Gizmo1</Name></Control><Control Role=\"3001\">");
  WriteBytes(view, bytes);
  const RunResult r = Run({tiny});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_EQ(r.out.count(":: Unknown control role 9999: Gizmo1 skipped\n"), 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Success."));
}

// A backslash is an ordinary character of a folder name here: such a folder compiles, by full
// and by relative path, into itself, and gives the same output as any other folder.
TEST_F(CliTest, FolderWithABackslashCompiles) {
  const QString plain = CopySample("Hello", work.File("plain"));
  const QString odd = CopySample("Hello", work.File("back\\slash"));
  ASSERT_FALSE(plain.isEmpty());
  ASSERT_FALSE(odd.isEmpty());
  const QString oddDir = QFileInfo(odd).absolutePath();
  ASSERT_TRUE(oddDir.contains("back\\slash"));
  for (const QStringList &args : {QStringList{QDir(work.Path()).relativeFilePath(odd), "/debug"},
                                  QStringList{odd}}) {
    const RunResult r = Run(args, work.Path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Missing app project directory")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: Success.")) << r.out.toStdString();
  }
  ASSERT_EQ(Run({plain}).exitCode, 0);
  const QString script = "/compiled/www/app/scripts/app.js";
  const QByteArray compiled = ReadBytes(oddDir + script);
  EXPECT_FALSE(compiled.isEmpty());
  EXPECT_EQ(compiled, ReadBytes(QFileInfo(plain).absolutePath() + script));
  // Nothing lands in a folder the backslash would name if it were a separator.
  EXPECT_FALSE(QFileInfo::exists(work.File("back")));
  EXPECT_EQ(QDir(work.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"back\\slash", "plain"}));
}

TEST_F(CliTest, MissingProjectFolderFails) {
  const QString tiny = CopyTiny();
  QDir(work.File("Tiny/__project")).removeRecursively();
  StubJava("exit 0");
  const RunResult r = Run({tiny, "/minimize"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains(":: Missing app project directory")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Failed.")) << r.out.toStdString();
  // no minimizing after a failed compile
  EXPECT_FALSE(r.out.contains("minimize")) << r.out.toStdString();
  EXPECT_EQ(JavaCalls(), 0);
  ExpectEveryLineStartsWithBlank(r);
}

TEST_F(CliTest, MinimizeSwitch) {
  const QString tiny = CopyTiny();
  StubJava("exit 0");
  RunResult r = Run({tiny, "-minimize"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Preparing to minimize app CSS and JS code."));
  EXPECT_TRUE(r.out.contains(":: App CSS and JS code has been minimized."));
  EXPECT_EQ(JavaCalls(), 3); // app.js, fixed.css, scaled.css

  QFile::remove(stubs.File("calls"));
  StubJava("echo '[ERROR] line one' >&2; echo 'line two' >&2; exit 2");
  r = Run({tiny, "/MINIMIZE"});
  EXPECT_EQ(r.exitCode, 1);
  // The report may be only the tool's stack trace: the line names the file it was minimizing.
  EXPECT_TRUE(r.out.contains(":: Code minimizer error: " +
                             work.File("Tiny/compiled/www/app/scripts/app.js") + "\n"))
      << r.out.toStdString();
  EXPECT_TRUE(r.Lines().contains(" [ERROR] line one"));
  EXPECT_TRUE(r.Lines().contains(" line two"));
  EXPECT_TRUE(r.out.contains(":: Failed."));
  EXPECT_EQ(JavaCalls(), 1); // stops at the first failing file
  ExpectEveryLineStartsWithBlank(r);
}

// /minimize rewrites the compiled files under the output folder's lock: a compile started while
// the minimizer runs is refused as in use, as during the compile, and the app files stay the
// first run's, minimized; once it has ended the folder is free again.
TEST_F(CliTest, ACompileWhileTheMinimizerRunsIsRefusedAsInUse) {
  const QString tiny = CopyTiny();
  // The minimizer says it started, then writes its output only once the test lets it go.
  const QByteArray started = stubs.File("started").toUtf8();
  const QByteArray go = stubs.File("go").toUtf8();
  StubJava(
      "touch '" + started + "'\ni=0\nwhile [ ! -e '" + go +
      "' ] && [ $i -lt 6000 ]; do sleep 0.05; i=$((i+1)); done\nprintf 'minimized\\n' > \"$5\"");
  QProcess first;
  first.setProcessEnvironment(Environment());
  first.setStandardInputFile(QProcess::nullDevice());
  first.start(Program(), {tiny, "/minimize"});
  const bool minimizing = AwaitFile(started, first);
  const RunResult second = Run({tiny});
  WriteBytes(go, "");
  ASSERT_TRUE(first.waitForFinished(kHangGuardMs));
  const QString firstOut = QString::fromUtf8(first.readAllStandardOutput());
  ASSERT_TRUE(minimizing) << firstOut.toStdString();
  EXPECT_EQ(first.exitCode(), 0) << firstOut.toStdString();
  EXPECT_TRUE(firstOut.contains(":: App CSS and JS code has been minimized."))
      << firstOut.toStdString();

  EXPECT_EQ(second.exitCode, 1) << second.out.toStdString();
  const QString inUse = ":: The output folder " + work.File("Tiny/compiled/") +
                        " is in use by another compile; try again when it has ended\n";
  EXPECT_EQ(second.out.count(inUse), 1) << second.out.toStdString();
  EXPECT_TRUE(second.out.contains(":: Failed."));
  EXPECT_FALSE(second.out.contains(":: Success."));
  for (const char *file : {"scripts/app.js", "styles/fixed.css", "styles/scaled.css"})
    EXPECT_EQ(ReadBytes(work.File(QStringLiteral("Tiny/compiled/www/app/") + file)), "minimized\n")
        << file;

  const RunResult third = Run({tiny});
  EXPECT_EQ(third.exitCode, 0) << third.out.toStdString();
  EXPECT_NE(ReadBytes(work.File("Tiny/compiled/www/app/scripts/app.js")), "minimized\n");
}

// A minimizer whose CLI is ended, by any of the signals a shell or a terminal sends, goes with
// it; and what a minimizer still writes afterwards (here a part of the stub that leaves its
// process group and session on purpose, which nothing follows) never reaches the output: the
// later compile's app.js stays as that compile wrote it.
TEST_F(CliTest, AMinimizerWhoseCompileWasEndedWritesNothingIntoALaterCompile) {
  const QByteArray pidFile = stubs.File("java.pid").toUtf8();
  const QByteArray go = stubs.File("go").toUtf8();
  const QByteArray done = stubs.File("done").toUtf8();
  const QByteArray escaped = stubs.File("escaped").toUtf8();
  // The stub leaves a part behind that writes a marker to its output once the test lets it go,
  // notes its process once that part is out of its group, and waits for that part.
  StubJava("setsid sh -c 'touch \"$4\"; i=0; while [ ! -e \"$1\" ] && [ $i -lt 6000 ]; do "
           "sleep 0.05; i=$((i+1)); done; printf \"LEFT-OVER MARKER\" > \"$2\"; touch \"$3\"' "
           "sh '" + go + "' \"$5\" '" + done + "' '" + escaped + "' &\n"
           "while [ ! -e '" + escaped + "' ]; do sleep 0.02; done\n"
           "echo $$ > '" + pidFile + ".new'; mv '" + pidFile + ".new' '" + pidFile + "'\nwait");
  // Gone, or a zombie that nobody reaps.
  const auto ended = [](qint64 pid) {
    const QByteArray stat = ReadBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
  };
  const QString tiny = CopyTiny();
  const QString view = work.File("Tiny/__project/views/Main.xml");
  const QByteArray mainView = ReadBytes(view);
  const QString appJs = work.File("Tiny/compiled/www/app/scripts/app.js");
  for (const int signal : {SIGTERM, SIGKILL, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    for (const QByteArray &file : {pidFile, go, done, escaped})
      QFile::remove(file);
    WriteBytes(view, mainView);
    QProcess first;
    first.setProcessEnvironment(Environment());
    first.setStandardInputFile(QProcess::nullDevice());
    // As from a terminal, whatever this test run ignores.
    first.setChildProcessModifier([] {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGHUP, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
    });
    first.start(Program(), {tiny, "/minimize"});
    ASSERT_TRUE(AwaitFile(pidFile, first)) << first.readAllStandardOutput().toStdString();
    const qint64 java = ReadBytes(pidFile).trimmed().toLongLong();
    ASSERT_EQ(::kill(pid_t(first.processId()), signal), 0);
    ASSERT_TRUE(first.waitForFinished(kHangGuardMs));
    EXPECT_TRUE(WaitUntil([&] { return ended(java); })) << "the minimizer outlived its CLI";

    WriteBytes(view, QByteArray(mainView).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
    const RunResult second = Run({tiny});
    EXPECT_EQ(second.exitCode, 0) << second.out.toStdString();
    const QByteArray compiled = ReadBytes(appJs);
    EXPECT_TRUE(compiled.contains("Edited1")) << "not the later compile's app.js";

    WriteBytes(go, "");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(done); }))
        << "the left-over part did not write";
    EXPECT_EQ(ReadBytes(appJs), compiled);
    for (const QString &file : QDir(work.File("Tiny/compiled/www/app/scripts")).entryList(QDir::Files))
      EXPECT_FALSE(ReadBytes(work.File("Tiny/compiled/www/app/scripts/" + file)).contains("MARKER"))
          << file.toStdString();
  }
}

// A compile ended by TERM, INT or HUP (kill, Ctrl+C, a closed terminal) stops as a cancelled one
// does. Held where its output holds the bare template (the test build's hook), the signal puts
// the previous compile's app back, byte for byte, before the program ends with a line that says
// why and a failing exit code; the backup, the lock and the mark of the compile are gone, and the
// next compile writes its app.
TEST_F(CliTest, ACompileEndedByASignalPutsThePreviousAppBack) {
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  ASSERT_EQ(Run({tiny}).exitCode, 0);
  const QMap<QString, QByteArray> previous = FilesBelow(out + "www");
  ASSERT_TRUE(previous.value("app/scripts/app.js").contains("Label1"));
  // A changed view: the next compile makes app.js again from the template's.
  const QString view = work.File("Tiny/__project/views/Main.xml");
  WriteBytes(view, ReadBytes(view).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
  const QString held = stubs.File("held");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const QString name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    SCOPED_TRACE(name.toStdString());
    QFile::remove(held);
    QProcess cli;
    Start(cli, {tiny}, {"MAVORIN_TEST_PAUSE_AFTER_TEMPLATE=" + held});
    ASSERT_TRUE(AwaitFile(held, cli)) << cli.readAllStandardOutput().toStdString();
    ASSERT_TRUE(ReadBytes(out + "www/app/scripts/app.js").contains("//__APP_ROUTES__"))
        << "not held at the bare template";
    ASSERT_EQ(::kill(pid_t(cli.processId()), signal), 0);
    ASSERT_TRUE(cli.waitForFinished(kHangGuardMs));
    const QString said = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(cli.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(":: Interrupted by " + name + ".\n")) << said.toStdString();
    EXPECT_TRUE(said.contains(":: The previous app files have been kept\n")) << said.toStdString();
    EXPECT_TRUE(said.contains(":: Failed.\n"));
    EXPECT_FALSE(said.contains(":: Success."));
    EXPECT_EQ(FilesBelow(out + "www"), previous);
    EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous")) << "the backup stayed";
    EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-compile.unfinished"));
    Mavorin::Shared::TOutputFolderLock lock;
    EXPECT_EQ(lock.TryLock(out), Mavorin::Shared::TOutputFolderLock::TResult::Locked);
  }
  const RunResult next = Run({tiny});
  EXPECT_EQ(next.exitCode, 0) << next.out.toStdString();
  EXPECT_TRUE(ReadBytes(out + "www/app/scripts/app.js").contains("Edited1"));
}

// A pipe at the compile's unfinished mark is never opened (its open would wait for a writer for
// ever, the output folder locked): the CLI names it, fails and ends by itself, the pipe and the
// previous app as they were.
TEST_F(CliTest, APipeAtTheUnfinishedMarkIsNamedAndTheCliEndsByItself) {
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  ASSERT_EQ(Run({tiny}).exitCode, 0);
  const QMap<QString, QByteArray> previous = FilesBelow(out + "www");
  const QString mark = out + QStringLiteral(".mavorin-compile.unfinished");
  ASSERT_TRUE(MakePipe(mark));
  RunResult r;
  {
    PipeWatchdog watchdog(mark);
    r = Run({tiny});
    EXPECT_FALSE(watchdog.Released()) << "the CLI waited on the pipe";
  }
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  EXPECT_EQ(r.out.count(":: Cannot write file \"" + mark + "\". It is a pipe, not a file.\n"), 1)
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Failed.\n")) << r.out.toStdString();
  EXPECT_EQ(FilesBelow(out + "www"), previous);
  const QFileInfo pipe(mark);
  EXPECT_TRUE(pipe.exists() && !pipe.isFile() && !pipe.isDir()) << "the pipe is gone";
}

// A first compile killed while it makes the app (KILL: nothing of it runs after) leaves no
// index.html beside its half-made files, only its mark saying there is no app; the next compile
// sweeps the page it was making and writes the app.
TEST_F(CliTest, AFirstCompileKilledPartwayLeavesNoIndexPage) {
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  const QString held = stubs.File("held");
  QProcess cli;
  Start(cli, {tiny}, {"MAVORIN_TEST_PAUSE_AFTER_TEMPLATE=" + held});
  ASSERT_TRUE(AwaitFile(held, cli)) << cli.readAllStandardOutput().toStdString();
  ASSERT_TRUE(ReadBytes(out + "www/app/scripts/app.js").contains("//__APP_ROUTES__"))
      << "not held at the bare template";
  ASSERT_EQ(::kill(pid_t(cli.processId()), SIGKILL), 0);
  ASSERT_TRUE(cli.waitForFinished(kHangGuardMs));
  EXPECT_FALSE(QFileInfo::exists(out + "www/index.html"));
  EXPECT_EQ(ReadBytes(out + QStringLiteral(".mavorin-compile.unfinished")),
            "no whole app\n");
  const RunResult next = Run({tiny});
  EXPECT_EQ(next.exitCode, 0) << next.out.toStdString();
  EXPECT_TRUE(ReadBytes(out + "www/index.html").contains("<html")) << "no page";
  for (const QString &name : QDir(out + "www").entryList(QDir::Files | QDir::Hidden))
    EXPECT_FALSE(Mavorin::Shared::IsTemporaryFileName(name)) << name.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".mavorin-compile.unfinished")));
}

// A first compile killed at each moment around putting its page in place: held before it, its
// mark no longer saying there is no app; held with the page in place. Or told to end (TERM)
// with the page in place: the page made the output an app, which the compile keeps, ending as a
// success. No moment leaves a page under a mark that says there is no app. Where the page stands
// the output is a whole app: Run serves it, and the next compile keeps it as the previous app
// (one ended by TERM puts it back). Where it does not, the output is no app: Run says so, and the
// next compile keeps nothing (ended by TERM, it leaves no page and its mark says there is no
// app). Each compile that ends afterwards writes the app.
TEST_F(CliTest, AFirstCompileKilledAroundItsPageLeavesAWholeAppOrNoPage) {
  using Mavorin::Shared::TCompilerModule;
  using Mavorin::Shared::TLeftOverCompile;
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  const QString cache = work.File("Tiny/__cache/");
  const QString mark = out + QStringLiteral(".mavorin-compile.unfinished");
  const QString held = stubs.File("held");
  const auto temporaryFiles = [&] {
    QStringList found;
    QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (Mavorin::Shared::IsTemporaryFileName(QFileInfo(file).fileName()))
        found << file;
    }
    return found;
  };
  const struct {
    const char *What;
    const char *Hook;
    bool Term; // ended by TERM where it is held instead of killed
    bool PageLeft;
  } cases[] = {
      {"before the page", "MAVORIN_TEST_PAUSE_BEFORE_PAGE", false, false},
      {"the page in place", "MAVORIN_TEST_PAUSE_AFTER_PAGE", false, true},
      {"TERM with the page in place", "MAVORIN_TEST_PAUSE_AFTER_PAGE", true, true},
  };
  for (const auto &c : cases) {
    for (const bool run : {true, false}) {
      SCOPED_TRACE(std::string(c.What) + (run ? ", then Run" : ", then the next compile"));
      QDir(out).removeRecursively();
      QDir(cache).removeRecursively();
      QFile::remove(held);
      QProcess cli;
      Start(cli, {tiny}, {QString::fromLatin1(c.Hook) + "=" + held});
      ASSERT_TRUE(AwaitFile(held, cli)) << cli.readAllStandardOutput().toStdString();
      ASSERT_EQ(::kill(pid_t(cli.processId()), c.Term ? SIGTERM : SIGKILL), 0);
      ASSERT_TRUE(cli.waitForFinished(kHangGuardMs));

      EXPECT_EQ(QFileInfo::exists(out + "www/index.html"), c.PageLeft);
      if (c.Term) {
        // The compile ended by itself, with its app.
        const QString said = QString::fromUtf8(cli.readAllStandardOutput());
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(":: Success.\n")) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mark));
      } else {
        // What the killed compile left: its mark, saying only that it did not end.
        ASSERT_TRUE(QFileInfo::exists(mark));
        EXPECT_EQ(ReadBytes(mark), QByteArray()) << "a mark that says there is no app";
      }
      if (run) {
        // What Run does first: the left-over files swept; with the page, a whole app to serve
        // (the mark goes), without it no app (the mark stays for the next compile).
        EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(out, cache),
                  c.PageLeft ? TLeftOverCompile::None : TLeftOverCompile::NoWholeApp);
        EXPECT_EQ(QFileInfo::exists(out + "www/index.html"), c.PageLeft);
        EXPECT_EQ(QFileInfo::exists(mark), !c.PageLeft);
        EXPECT_EQ(temporaryFiles(), QStringList());
      } else {
        // The next compile, ended by TERM once it laid out the template: it puts back what it
        // kept as the previous app, a whole one where the page stood; without the page it kept
        // nothing, and leaves no page either, under its mark saying so.
        QFile::remove(held);
        QProcess next;
        Start(next, {tiny}, {"MAVORIN_TEST_PAUSE_AFTER_TEMPLATE=" + held});
        ASSERT_TRUE(AwaitFile(held, next)) << next.readAllStandardOutput().toStdString();
        ASSERT_EQ(::kill(pid_t(next.processId()), SIGTERM), 0);
        ASSERT_TRUE(next.waitForFinished(kHangGuardMs));
        const QString said = QString::fromUtf8(next.readAllStandardOutput());
        EXPECT_EQ(next.exitCode(), 1) << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(out + "www/index.html"), c.PageLeft) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous"));
        if (c.PageLeft) {
          EXPECT_FALSE(QFileInfo::exists(mark));
        } else {
          EXPECT_EQ(ReadBytes(mark), "no whole app\n");
        }
      }
      const RunResult whole = Run({tiny});
      EXPECT_EQ(whole.exitCode, 0) << whole.out.toStdString();
      EXPECT_TRUE(ReadBytes(out + "www/index.html").contains("<html"));
      EXPECT_FALSE(QFileInfo::exists(mark));
      EXPECT_EQ(temporaryFiles(), QStringList());
    }
  }
}

// The code minimizer of /minimize, ended with its CLI: held once it has minimized app.js (the
// test build's hook), or while a java that takes its time still runs. TERM leaves the previous
// app byte for byte, as it does during the compile; a first compile ended so, at either moment,
// leaves no index.html and its mark saying the output holds no app. KILL leaves the previous app
// aside under the mark, which the next compile puts back first (ended by TERM, it leaves that
// app); a first compile killed there leaves no app either (its page waits for the minimizer's
// files), and the next compile keeps nothing of it (ended by TERM, it leaves no page).
TEST_F(CliTest, ACompileEndedInItsMinimizerLeavesThePreviousAppOrNone) {
  const QByteArray started = stubs.File("java-started").toUtf8();
  const QByteArray slow = stubs.File("slow").toUtf8();
  StubJava("touch '" + started + "'\nif [ -e '" + slow +
           "' ]; then sleep 600; fi\n{ cat \"$3\"; printf '/*min*/'; } > \"$5\"");
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  const QString mark = out + ".mavorin-compile.unfinished";
  const QString view = work.File("Tiny/__project/views/Main.xml");
  const QByteArray mainView = ReadBytes(view);
  const QString held = stubs.File("held");
  // Ended by `signal` once `awaited` is there.
  const auto endCompile = [&](const QStringList &args, const QString &hook, const QString &awaited,
                              int signal) {
    QFile::remove(held);
    QFile::remove(started);
    QProcess cli;
    Start(cli, args, {hook + "=" + held});
    EXPECT_TRUE(AwaitFile(awaited, cli)) << cli.readAllStandardOutput().toStdString();
    EXPECT_EQ(::kill(pid_t(cli.processId()), signal), 0);
    EXPECT_TRUE(cli.waitForFinished(kHangGuardMs));
    const QString said = QString::fromUtf8(cli.readAllStandardOutput());
    if (signal != SIGKILL) {
      EXPECT_EQ(cli.exitCode(), 1) << said.toStdString();
      EXPECT_TRUE(said.contains(":: Interrupted by SIGTERM.\n")) << said.toStdString();
      EXPECT_TRUE(said.contains(":: Failed.\n"));
    }
    return said;
  };
  struct Case {
    const char *name;
    bool previous, slowJava;
    int signal;
  };
  const Case cases[] = {
      {"previous app, held after app.js, TERM", true, false, SIGTERM},
      {"previous app, in a slow java, TERM", true, true, SIGTERM},
      {"previous app, held after app.js, KILL", true, false, SIGKILL},
      {"first compile, held after app.js, TERM", false, false, SIGTERM},
      {"first compile, in a slow java, TERM", false, true, SIGTERM},
      {"first compile, held after app.js, KILL", false, false, SIGKILL},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(out).removeRecursively();
    QDir(work.File("Tiny/__cache")).removeRecursively();
    WriteBytes(view, mainView);
    QMap<QString, QByteArray> before;
    if (c.previous) {
      ASSERT_EQ(Run({tiny}).exitCode, 0);
      before = FilesBelow(out + "www");
      WriteBytes(view,
                 QByteArray(mainView).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
    }
    if (c.slowJava)
      WriteBytes(slow, "");
    else
      QFile::remove(slow);
    const QString said = endCompile({tiny, "/minimize"}, "MAVORIN_TEST_PAUSE_IN_MINIMIZE",
                                    c.slowJava ? QString::fromUtf8(started) : held, c.signal);
    EXPECT_TRUE(said.contains(":: Preparing to minimize app CSS and JS code.\n") ||
                c.signal == SIGKILL)
        << said.toStdString();
    if (c.signal == SIGKILL) {
      EXPECT_TRUE(QFileInfo::exists(mark));
      EXPECT_EQ(QFileInfo::exists(out + ".mavorin-previous"), c.previous);
      EXPECT_EQ(QFileInfo::exists(out + "www/index.html"), c.previous);
      QFile::remove(slow);
      endCompile({tiny}, "MAVORIN_TEST_PAUSE_AFTER_TEMPLATE", held, SIGTERM);
    }
    EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous")) << "the backup stayed";
    if (c.previous) {
      EXPECT_EQ(FilesBelow(out + "www"), before);
      EXPECT_FALSE(QFileInfo::exists(mark));
    } else {
      EXPECT_FALSE(QFileInfo::exists(out + "www/index.html"));
      EXPECT_EQ(ReadBytes(mark), "no whole app\n");
    }
  }
  // A compile that ends makes the app, minimized, and takes the mark away.
  QFile::remove(slow);
  const RunResult whole = Run({tiny, "/minimize"});
  EXPECT_EQ(whole.exitCode, 0) << whole.out.toStdString();
  EXPECT_TRUE(whole.out.contains(":: App CSS and JS code has been minimized.\n"));
  EXPECT_TRUE(ReadBytes(out + "www/app/scripts/app.js").endsWith("/*min*/"));
  EXPECT_TRUE(QFileInfo::exists(out + "www/index.html"));
  EXPECT_FALSE(QFileInfo::exists(mark));
}

// A compile killed at any removal, rename or link of a file or folder it makes (support/killshim.c
// kills it as it makes that call, before the call: nothing of the program runs after it, as with a
// crash or a power cut), one row per such call, for a later compile (plain, with /minimize, and
// one that fails on an app file and puts the previous app back) and a first one (plain and with
// /minimize). What Run does then (RestoreLeftOverAppFiles) leaves the previous app or the new one,
// byte for byte (after a first compile: the new app, or no page under the mark), and nothing of
// the compile's own beside it (its backup, what it was dropping, its temporary files); the next
// compile gives what a compile from nothing gives.
TEST_F(CliTest, ACompileKilledAtAnyStepLeavesThePreviousAppOrTheNewOne) {
  using Mavorin::Shared::TCompilerModule;
  using Mavorin::Shared::TLeftOverCompile;
  // A minimizer whose output shows it ran.
  StubJava("{ cat \"$3\"; printf '/*min*/'; } > \"$5\"");
  const QString root = work.File("Tiny/");
  const QString out = root + "compiled/";
  const QString mark = out + ".mavorin-compile.unfinished";
  // A fresh copy of the project.
  const auto fresh = [&] {
    QDir(root).removeRecursively();
    return CopyTiny();
  };
  // The changes the killed compile brings.
  const auto edit = [&](const QString &path, bool failing) {
    const QString view = root + "__project/views/Main.xml";
    WriteBytes(view, ReadBytes(view).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
    // A view without its file: the compile runs to its end and puts the previous app back.
    if (failing)
      WriteBytes(path, ReadBytes(path).replace("<View Name=\"Main\" />",
                                               "<View Name=\"Main\" /><View Name=\"Gone\" />"));
  };
  // MavorinCLI with the shim and `settings` (MAVORIN_KILL_*); true when it was killed.
  const auto underShim = [&](const QStringList &settings, const QStringList &args) {
    bool killed = false;
    UnderShim(settings, args, &killed);
    return killed;
  };
  const struct {
    const char *Name;
    QStringList Switches;
    bool Later, Failing;
  } rows[] = {
      {"a later compile", {}, true, false},
      {"a later compile with /minimize", {"/minimize"}, true, false},
      {"a later compile that fails on an app file", {}, true, true},
      {"a first compile", {}, false, false},
      {"a first compile with /minimize", {"/minimize"}, false, false},
  };
  // The files that are not in both trees with the same bytes.
  const auto differing = [](const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b) {
    QStringList files;
    for (auto f = a.cbegin(); f != a.cend(); ++f)
      if (!b.contains(f.key()) || b.value(f.key()) != f.value())
        files << f.key();
    for (auto f = b.cbegin(); f != b.cend(); ++f)
      if (!a.contains(f.key()))
        files << f.key();
    return files;
  };
  const auto www = [](const QMap<QString, QByteArray> &tree) {
    QMap<QString, QByteArray> files;
    for (auto f = tree.cbegin(); f != tree.cend(); ++f)
      if (f.key().startsWith("www/"))
        files.insert(f.key().mid(4), f.value());
    return files;
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    // The previous app and the new one, each compiled from nothing.
    QMap<QString, QByteArray> previous, next;
    if (row.Later) {
      ASSERT_EQ(Run(QStringList{fresh()} + row.Switches).exitCode, 0);
      previous = FilesBelow(out);
    }
    if (!row.Failing) {
      const QString path = fresh();
      edit(path, false);
      ASSERT_EQ(Run(QStringList{path} + row.Switches).exitCode, 0);
      next = FilesBelow(out);
    }
    // The killed compile's arguments, its previous app compiled.
    const auto prepare = [&] {
      const QString path = fresh();
      const RunResult before = row.Later ? Run(QStringList{path} + row.Switches) : RunResult{0, {}, {}};
      EXPECT_EQ(before.exitCode, 0) << before.out.toStdString();
      edit(path, row.Failing);
      return QStringList{path} + row.Switches;
    };
    // The compile's steps, each a call and how many of its name came before.
    const QString log = stubs.File("steps");
    QFile::remove(log);
    ASSERT_FALSE(underShim({"MAVORIN_KILL_LOG=" + log}, prepare()));
    EXPECT_EQ(differing(FilesBelow(out), row.Failing ? previous : next), QStringList())
        << "not what a compile gives";
    struct Step {
      QString call, line;
      int nth;
    };
    std::vector<Step> steps;
    QMap<QString, int> seen;
    for (const QString &line : QString::fromUtf8(ReadBytes(log)).split('\n', Qt::SkipEmptyParts)) {
      const QString call = line.section(' ', 0, 0);
      steps.push_back({call, line, ++seen[call]});
    }
    ASSERT_GT(steps.size(), 20u);
    for (const Step &step : steps) {
      SCOPED_TRACE(QString("killed at %1 %2: %3")
                       .arg(step.call)
                       .arg(step.nth)
                       .arg(QString(step.line).replace(work.Path(), "…/"))
                       .toStdString());
      const QStringList args = prepare();
      ASSERT_TRUE(underShim({QString("MAVORIN_KILL_AT=%1 %2").arg(step.call).arg(step.nth)}, args))
          << "not killed";
      // The copy of the program that watches what it started (made as it started the minimizer)
      // may hold the folder's lock a moment longer than the program itself.
      EXPECT_TRUE(WaitUntil([&] {
        Mavorin::Shared::TOutputFolderLock lock;
        return lock.TryLock(out) != Mavorin::Shared::TOutputFolderLock::TResult::InUse;
      }));
      // What Run does first, then what it serves.
      const TLeftOverCompile left = TCompilerModule::RestoreLeftOverAppFiles(out, root + "__cache/");
      const QMap<QString, QByteArray> served = FilesBelow(out + "www");
      if (!row.Later && left == TLeftOverCompile::NoWholeApp) {
        EXPECT_FALSE(QFileInfo::exists(out + "www/index.html"));
        EXPECT_TRUE(QFileInfo::exists(mark));
      } else {
        EXPECT_TRUE(left == TLeftOverCompile::None || left == TLeftOverCompile::PreviousAppPutBack)
            << int(left);
        EXPECT_TRUE(served == www(previous) || served == www(next))
            << "neither app; not the previous one: "
            << differing(served, www(previous)).join(' ').toStdString()
            << "; not the new one: " << differing(served, www(next)).join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(mark));
      }
      EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous"));
      EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-dropped"));
      const RunResult again = Run(args);
      EXPECT_EQ(again.exitCode, row.Failing ? 1 : 0) << again.out.toStdString();
      EXPECT_EQ(differing(FilesBelow(out), row.Failing ? previous : next), QStringList())
          << "not what a compile gives";
    }
  }
}

// The after-build program is where users package, copy or upload the app: it starts once the
// compile has ended with the new app whole and in place, on every road (a first and a later
// compile, with and without /minimize), however slowly the compile's last steps go (each removal,
// rename and link waits 50 ms here, as on a slow disk): it finds the page, no unfinished mark, no
// backup of the previous app and the final app.js. A compile that could not write its app starts
// none; one whose app is written in spite of errors in the project starts it.
TEST_F(CliTest, TheAfterBuildProgramSeesTheWholeAppInPlace) {
  StubJava("{ cat \"$3\"; printf '/*min*/'; } > \"$5\"");
  const QString root = work.File("Tiny/");
  const QString out = root + "compiled/";
  const QString view = root + "__project/views/Main.xml";
  const struct {
    const char *Name;
    bool Later;
    QStringList Switches;
    const char *Change; // what the compile brings: a changed label, a missing view, a bad name
    int ExitCode;
    bool Starts;
  } rows[] = {
      {"a first compile", false, {}, "label", 0, true},
      {"a first compile with /minimize", false, {"/minimize"}, "label", 0, true},
      {"a later compile", true, {}, "label", 0, true},
      {"a later compile with /minimize", true, {"/minimize"}, "label", 0, true},
      {"a later compile that cannot write its app", true, {}, "missing view", 1, false},
      {"a later compile with an error in the project", true, {}, "bad name", 1, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    QDir(root).removeRecursively();
    const QString tiny = CopyTiny();
    AddAfterBuildScript(tiny);
    QFile::remove(Seen());
    if (row.Later) {
      const RunResult before = Run(QStringList{tiny} + row.Switches);
      ASSERT_EQ(before.exitCode, 0) << before.out.toStdString();
      AwaitSeen();
    }
    QFile::remove(Seen());
    QFile::remove(SeenAppJs());
    const QByteArray change = row.Change;
    if (change == "label")
      WriteBytes(view, ReadBytes(view).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
    else if (change == "bad name")
      WriteBytes(view, ReadBytes(view).replace("<Name>Label1</Name>", "<Name>Bad name</Name>"));
    else
      WriteBytes(tiny, ReadBytes(tiny).replace("<View Name=\"Main\" />",
                                               "<View Name=\"Main\" /><View Name=\"Gone\" />"));
    const RunResult r = UnderShim({"MAVORIN_CALL_DELAY_MS=50"}, QStringList{tiny} + row.Switches);
    ASSERT_EQ(r.exitCode, row.ExitCode) << r.out.toStdString();
    const QString launching =
        ":: Launching after build configured executable: " + stubs.File("after-build.sh") + "\n";
    EXPECT_EQ(r.out.count(launching), row.Starts ? 1 : 0) << r.out.toStdString();
    if (!row.Starts) {
      EXPECT_FALSE(QFileInfo::exists(Seen()));
      continue;
    }
    // Started as the compile's last step, after the minimizer's line.
    EXPECT_GT(r.out.indexOf(launching), r.out.indexOf("code has been minimized.")) << r.out.toStdString();
    EXPECT_EQ(AwaitSeen(), "www/index.html\n") << "what the after-build program found";
    EXPECT_EQ(ReadBytes(SeenAppJs()), ReadBytes(out + "www/app/scripts/app.js"));
    EXPECT_EQ(ReadBytes(SeenAppJs()).endsWith("/*min*/"), !row.Switches.isEmpty());
    EXPECT_EQ(ReadBytes(SeenAppJs()).contains("Edited1"), change == "label");
  }
}

// TERM (as `kill` or a shutdown sends it) at each removal, rename and link a compile's run
// makes (support/killshim.c sends it before the call, which is then made): the
// verdict names the app on disk. Before the new app stands the compile stops and puts the
// previous app back, or leaves no page after a first compile ("Failed.", exit code 1); once it
// stands (a first compile's page placed, a later compile's backup dropped) nothing is taken
// back and the compile ends as a success, saying the signal came after the app was in place
// (exit code 0); one while the configuration is written after the compile changes nothing of
// its verdict. No after-build program starts after a signal.
TEST_F(CliTest, ATermAtAnyStepEndsWithTheVerdictOfTheAppOnDisk) {
  using Mavorin::Shared::TUnfinishedCompileMark;
  StubJava("{ cat \"$3\"; printf '/*min*/'; } > \"$5\"");
  const QString root = work.File("Tiny/");
  const QString out = root + "compiled/";
  const QString launching = ":: Launching after build configured executable";
  const auto fresh = [&] {
    QDir(root).removeRecursively();
    const QString tiny = CopyTiny();
    AddAfterBuildScript(tiny);
    return tiny;
  };
  const auto edit = [&] {
    const QString view = root + "__project/views/Main.xml";
    WriteBytes(view, ReadBytes(view).replace("<Name>Label1</Name>", "<Name>Edited1</Name>"));
  };
  const struct {
    const char *Name;
    QStringList Switches;
    bool Later;
  } rows[] = {
      {"a later compile", {}, true},
      {"a later compile with /minimize", {"/minimize"}, true},
      {"a first compile", {}, false},
      {"a first compile with /minimize", {"/minimize"}, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    QMap<QString, QByteArray> previous, next;
    // A compile that ends, and its after-build program's look.
    const auto compile = [&](const QString &tiny) {
      QFile::remove(Seen());
      EXPECT_EQ(Run(QStringList{tiny} + row.Switches).exitCode, 0);
      AwaitSeen();
      QFile::remove(Seen());
    };
    if (row.Later) {
      compile(fresh());
      previous = FilesBelow(out);
    }
    const QString edited = fresh();
    edit();
    compile(edited);
    next = FilesBelow(out);
    // The signalled compile's arguments, its previous app compiled.
    const auto prepare = [&] {
      const QString tiny = fresh();
      if (row.Later)
        compile(tiny);
      edit();
      return QStringList{tiny} + row.Switches;
    };
    const QString log = stubs.File("steps");
    QFile::remove(log);
    ASSERT_EQ(UnderShim({"MAVORIN_KILL_LOG=" + log}, prepare()).exitCode, 0);
    AwaitSeen();
    QFile::remove(Seen());
    // The run's steps (the compile's, then the configuration's write), each a call and how many
    // of its name came before.
    struct Step {
      QString at;
      bool afterVerdict; // the configuration's write
    };
    std::vector<Step> steps;
    QMap<QString, int> seen;
    for (const QString &line : QString::fromUtf8(ReadBytes(log)).split('\n', Qt::SkipEmptyParts)) {
      const QString call = line.section(' ', 0, 0);
      steps.push_back({QString("%1 %2").arg(call).arg(++seen[call]), !line.contains(root)});
    }
    ASSERT_GT(steps.size(), 10u);
    ASSERT_TRUE(steps.back().afterVerdict) << "the configuration is not written last";
    bool ended = false, kept = false; // both verdicts were seen
    for (const Step &step : steps) {
      SCOPED_TRACE(("TERM at " + step.at).toStdString());
      const QStringList args = prepare();
      const RunResult r = UnderShim(
          {"MAVORIN_KILL_AT=" + step.at, QString("MAVORIN_KILL_SIGNAL=%1").arg(SIGTERM)}, args);
      const QMap<QString, QByteArray> tree = FilesBelow(out);
      if (step.afterVerdict) {
        // The compile had ended well, its after-build program started.
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(":: Success.\n")) << r.out.toStdString();
        EXPECT_TRUE(tree == next) << "not the new app";
        EXPECT_TRUE(r.out.contains(launching)) << r.out.toStdString();
        AwaitSeen();
        QFile::remove(Seen());
        continue;
      }
      EXPECT_TRUE(r.out.contains(":: Interrupted by SIGTERM.\n")) << r.out.toStdString();
      EXPECT_FALSE(r.out.contains(launching)) << r.out.toStdString();
      EXPECT_FALSE(QFileInfo::exists(Seen())) << "an after-build program started after a signal";
      if (r.exitCode == 0) {
        kept = true;
        EXPECT_TRUE(r.out.contains(":: Success.\n")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(
            ":: The signal came after the new app was in place: the new app is kept.\n"));
        EXPECT_TRUE(tree == next) << "exit code 0 without the new app";
      } else {
        ended = true;
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(":: Failed.\n")) << r.out.toStdString();
        if (row.Later) {
          EXPECT_TRUE(tree == previous) << "exit code 1 without the previous app";
        } else {
          EXPECT_FALSE(tree.contains("www/index.html"));
          EXPECT_TRUE(TUnfinishedCompileMark::HoldsNoWholeApp(out));
        }
      }
    }
    EXPECT_TRUE(ended && kept) << "one verdict only";
  }
}

// A minimizer started through a `java` that is a script running the real program as its child,
// without exec (as distribution wrappers and version managers do), ends with its CLI, the whole
// family: however the CLI is ended (TERM, INT, HUP, or KILL, which leaves it no time to do
// anything) no process of it is left, and nothing is written into the output afterwards. So too
// when starting a program takes seconds, as on a loaded machine (every setpgid slowed by strace):
// the program and its child run before the CLI has even heard that it started, and a KILL then
// leaves nothing either. A temporary file of the program's naming left in the output is swept by
// the next compile, also after one that ended well.
TEST_F(CliTest, AMinimizerAndWhateverItStartedEndWithItsCli) {
  const QByteArray cliPid = stubs.File("cli.pid").toUtf8();
  const QByteArray wrapperPid = stubs.File("wrapper.pid").toUtf8();
  const QByteArray childPid = stubs.File("child.pid").toUtf8();
  const QByteArray done = stubs.File("done").toUtf8();
  const QByteArray go = stubs.File("go").toUtf8();
  // The real program: notes its process, waits until the test lets it go (once its CLI has
  // ended), then writes its result and says so.
  const QString real = stubs.File("realjava");
  WriteBytes(real, "#!/bin/sh\necho $$ > '" + childPid + ".new'; mv '" + childPid + ".new' '" +
                       childPid + "'\ni=0\nwhile [ ! -e '" + go +
                       "' ] && [ $i -lt 6000 ]; do sleep 0.05; i=$((i+1)); done\n"
                       "printf 'LEFT-OVER MARKER' > \"$5\"\ntouch '" + done + "'\n");
  QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  StubJava("echo $PPID > '" + cliPid + "'\necho $$ > '" + wrapperPid + "'\n'" + real.toUtf8() +
           "' \"$@\"\nexit $?");
  const QString tiny = CopyTiny();
  const QString out = work.File("Tiny/compiled/");
  const QString scripts = out + "www/app/scripts/";
  const QString strace = QStandardPaths::findExecutable("strace");
  const struct {
    const char *name;
    int signal;
    bool slowStart; // every setpgid of the CLI and its programs takes seconds
  } cases[] = {
      {"TERM", SIGTERM, false}, {"INT", SIGINT, false}, {"HUP", SIGHUP, false},
      {"KILL", SIGKILL, false}, {"KILL while starting the program takes seconds", SIGKILL, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.slowStart && strace.isEmpty())
      continue; // skipped at the end, once the other rows ran
    for (const QByteArray &file : {cliPid, wrapperPid, childPid, done, go})
      QFile::remove(file);
    QProcess cli;
    if (c.slowStart)
      Start(cli,
            {"-f", "-o", "/dev/null", "-e", "trace=setpgid", "-e",
             "inject=setpgid:delay_enter=3000000", Program(), tiny, "/minimize"},
            {}, strace);
    else
      Start(cli, {tiny, "/minimize"});
    ASSERT_TRUE(AwaitFile(childPid, cli)) << cli.readAllStandardOutput().toStdString();
    const qint64 cliProcess = ReadBytes(cliPid).trimmed().toLongLong();
    const qint64 wrapper = ReadBytes(wrapperPid).trimmed().toLongLong();
    const qint64 child = ReadBytes(childPid).trimmed().toLongLong();
    ASSERT_GT(cliProcess, 0);
    ASSERT_GT(wrapper, 0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(pid_t(cliProcess), c.signal), 0);
    // Through strace, the launcher itself ends only once every process it follows has ended.
    ASSERT_TRUE(c.slowStart ? WaitUntil([&] { return ProcessEnded(cliProcess); })
                            : cli.waitForFinished(kHangGuardMs));
    if (c.signal != SIGKILL) {
      const QString said = QString::fromUtf8(cli.readAllStandardOutput());
      EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << said.toStdString();
      EXPECT_EQ(cli.exitCode(), 1) << said.toStdString();
      EXPECT_TRUE(said.contains(":: Interrupted by ")) << said.toStdString();
    }
    // The program never ends by itself before it is let go.
    WaitUntil([&] { return ProcessEnded(wrapper) && ProcessEnded(child); });
    EXPECT_TRUE(ProcessEnded(wrapper)) << "the java script outlived its CLI";
    EXPECT_TRUE(ProcessEnded(child)) << "the script's java outlived its CLI";
    // Let go now, a program still there writes at once.
    WriteBytes(go, "");
    if (!ProcessEnded(child))
      WaitUntil([&] { return QFileInfo::exists(done) || ProcessEnded(child); });
    EXPECT_FALSE(QFileInfo::exists(done)) << "the program wrote after its CLI ended";
    for (const QString &file : QDir(scripts).entryList(QDir::Files | QDir::Hidden))
      EXPECT_FALSE(ReadBytes(scripts + file).contains("MARKER")) << file.toStdString();
    EXPECT_TRUE(cli.state() == QProcess::NotRunning || cli.waitForFinished(kHangGuardMs));
  }

  // A compile that ends well leaves no mark; the next one sweeps all the same.
  StubJava("exit 0");
  ASSERT_EQ(Run({tiny}).exitCode, 0);
  ASSERT_FALSE(QFileInfo::exists(out + ".mavorin-compile.unfinished"));
  const pid_t gone = ::fork();
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const QString leftOver = scripts + Mavorin::Shared::TemporaryFileName("app.js", gone, 0);
  WriteBytes(leftOver, "LEFT-OVER MARKER");
  const RunResult next = Run({tiny, "/minimize"});
  EXPECT_EQ(next.exitCode, 0) << next.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(leftOver)) << "not swept";
  if (strace.isEmpty())
    MAVORIN_SKIP_WITHOUT_TOOL("strace");
}

TEST_F(CliTest, AReservedNameFailsTheCompileInsteadOfBlankingTheApp) {
  // Hello with its label renamed in the view file, as a hand edit or an older IDE leaves it.
  const QString src = SourceDir() + "samples/Hello/";
  const QString dst = work.File("Hello/");
  QDir().mkpath(dst + "__project/views");
  QFile::copy(src + "Hello.mvr", dst + "Hello.mvr");
  for (const QString &f : QDir(src + "__project/views").entryList(QDir::Files))
    QFile::copy(src + "__project/views/" + f, dst + "__project/views/" + f);
  QByteArray main = ReadBytes(dst + "__project/views/Main.xml");
  ASSERT_TRUE(main.contains("<Name>Greeting</Name>"));
  WriteBytes(dst + "__project/views/Main.xml",
             main.replace("<Name>Greeting</Name>", "<Name>__proto__</Name>"));
  const RunResult r = Run({dst + "Hello.mvr"});
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  const QStringList lines = r.Lines();
  EXPECT_EQ(lines.filter(QRegularExpression(":: \"__proto__\" is a reserved name\\.$")).size(), 1)
      << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Failed."));
  EXPECT_FALSE(r.out.contains(":: Success."));
  // The rest of the app is generated without it.
  const QByteArray appJs = ReadBytes(dst + "compiled/www/app/scripts/app.js");
  EXPECT_FALSE(appJs.contains("__proto__"));
  EXPECT_TRUE(appJs.contains("SayHello: {"));
  ExpectEveryLineStartsWithBlank(r);
}

TEST_F(CliTest, SamplesCompile) {
  const bool haveNode = !QStandardPaths::findExecutable("node").isEmpty();
  for (const QString &sample : {QStringLiteral("Hello"), QStringLiteral("Showcase")}) {
    SCOPED_TRACE(sample.toStdString());
    const QString src = SourceDir() + "samples/" + sample;
    if (!QFileInfo::exists(src + "/" + sample + ".mvr"))
      continue;
    // compile a copy, so the source tree stays clean
    const QString dst = work.File(sample);
    const RunResult r = Run({CopySample(sample, work.Path()), "/debug"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: Success."));
    if (haveNode) {
      QProcess node;
      node.start("node", {"--check", dst + "/compiled/www/app/scripts/app.js"});
      ASSERT_TRUE(node.waitForFinished(kHangGuardMs));
      EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    }
  }
}

// /minimize with the real minimizer (java and the system's archives the program folder's launcher
// names): both samples minimize.
TEST_F(CliTest, MinimizeTheSamples) {
  const std::string missing = MissingMinimizerTools();
  if (!missing.empty())
    MAVORIN_SKIP_WITHOUT_TOOL(missing);
  for (const QString &sample : {QStringLiteral("Hello"), QStringLiteral("Showcase")}) {
    SCOPED_TRACE(sample.toStdString());
    const RunResult r = Run({CopySample(sample, work.Path()), "/minimize"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: App CSS and JS code has been minimized."))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: Success."));
    const QByteArray appJs = ReadBytes(work.File(sample + "/compiled/www/app/scripts/app.js"));
    EXPECT_FALSE(appJs.isEmpty());
    EXPECT_FALSE(appJs.contains("\n  ")) << "app.js is not minimized";
  }
}

// A project in a folder named with a letter outside ASCII minimizes whatever the user's locale:
// none at all (a service, `env -i`) or the C locale.
TEST_F(CliTest, MinimizeInAFolderNamedOutsideAsciiUnderACLocale) {
  const std::string missing = MissingMinimizerTools();
  if (!missing.empty())
    MAVORIN_SKIP_WITHOUT_TOOL(missing);
  bareLocale = true;
  int run = 0;
  for (const char *assignment : {"LC_ALL=C", ""}) {
    SCOPED_TRACE(*assignment ? assignment : "no locale variable");
    localeAssignment = QString::fromUtf8(assignment);
    const QString folder = work.File(QString::number(++run) + "/café");
    QDir().mkpath(folder);
    const RunResult r = Run({CopySample("Hello", folder), "/minimize"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(":: App CSS and JS code has been minimized."))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Exception")) << r.out.toStdString();
    const QByteArray appJs = ReadBytes(folder + "/Hello/compiled/www/app/scripts/app.js");
    EXPECT_FALSE(appJs.isEmpty());
    EXPECT_FALSE(appJs.contains("\n  ")) << "app.js is not minimized";
  }
}

// A control named with a word old JavaScript reserved compiles, and the minimizer's parser refuses
// it in app.js: the run fails with the parser's own report, the line and column of the name, and
// no Java stack trace.
TEST_F(CliTest, MinimizeNamesTheParsersReasonForANameOldJavaScriptReserved) {
  const std::string missing = MissingMinimizerTools();
  if (!missing.empty())
    MAVORIN_SKIP_WITHOUT_TOOL(missing);
  const QString project = CopySample("Hello", work.Path());
  const QString view = work.File("Hello/__project/views/Main.xml");
  QByteArray main = ReadBytes(view);
  ASSERT_EQ(main.count("Greeting"), 2); // its name and the click event that sets its text
  WriteBytes(view, main.replace("<Name>Greeting</Name>", "<Name>int</Name>")
                       .replace("view.Greeting.text", "view.int.text"));
  const RunResult r = Run({project, "/minimize"});
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Code minimizer error:")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(":: Failed."));
  EXPECT_FALSE(r.out.contains(":: Success."));
  // " [ERROR] in <app.js>", then "   <line>:<column>:invalid property id" on the line of the name.
  const QString appJs = work.File("Hello/compiled/www/app/scripts/app.js");
  const QStringList lines = r.Lines();
  const qsizetype at = lines.indexOf(" [ERROR] in " + appJs);
  ASSERT_GE(at, 0) << r.out.toStdString();
  ASSERT_LT(at + 1, lines.size());
  const QRegularExpressionMatch reason =
      QRegularExpression("^   (\\d+):\\d+:invalid property id$").match(lines[at + 1]);
  ASSERT_TRUE(reason.hasMatch()) << lines[at + 1].toStdString();
  const QList<QByteArray> script = ReadBytes(appJs).split('\n');
  const int line = reason.captured(1).toInt();
  ASSERT_TRUE(line >= 1 && line <= script.size()) << line;
  EXPECT_EQ(script[line - 1].trimmed(), "int: {");
  EXPECT_FALSE(r.out.contains("Exception")) << r.out.toStdString();
  EXPECT_TRUE(lines.filter(QRegularExpression("^\\s+at \\S+\\(")).isEmpty()) << r.out.toStdString();
  ExpectEveryLineStartsWithBlank(r);
}
