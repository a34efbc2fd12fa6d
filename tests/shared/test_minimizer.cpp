// The code minimizer: java -jar <archive> <file> -o <file>, with a stub java on PATH, and runs with
// the real launcher archive when java and the system's archives are installed.
#include "shared/codeminimizer.h"
#include "shared/javaenvironment.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

using namespace Mavorin::Shared;
using namespace Mavorin::Test;

namespace {

class MinimizerTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldPath_ = qgetenv("PATH");
    qputenv("PATH", bin.Path().toLocal8Bit());
    TProgramPaths::SetProgramDir(BinDir());
  }
  void TearDown() override {
    qputenv("PATH", oldPath_);
    TProgramPaths::SetProgramDir(QString());
    TCodeMinimizer::SetTimeoutMs(5 * 60 * 1000);
  }
  // A java stub that records its arguments, one per line, then runs body.
  void Stub(const QByteArray &body) {
    const QString path = bin.File("java");
    WriteBytes(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                         bin.File("args.txt").toUtf8() + "'\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QStringList RecordedArgs() {
    return QString::fromUtf8(ReadBytes(bin.File("args.txt"))).split('\n', Qt::SkipEmptyParts);
  }

  TempDir bin, work;

private:
  QByteArray oldPath_;
};

} // namespace

// The tool writes its result to a new file beside the file, which takes the file's place only
// when the tool ended well: on any failure, even one after it wrote, the file is as it was, and
// no new file is left behind.
TEST_F(MinimizerTest, OutcomesOfTheTool) {
  // What the compressor prints for a script it cannot parse: its report, then the trace of the
  // exception it stops with.
  const QByteArray report = "echo '[ERROR] in app.js' >&2; echo '  4:17:invalid property id' >&2; "
                            "echo '[ERROR] in app.js' >&2; "
                            "echo '  1:0:Compilation produced 1 syntax errors.' >&2; ";
  const QByteArray trace =
      "echo 'org.mozilla.javascript.EvaluatorException: Compilation produced 1 errors.' >&2; "
      "printf '\\tat org.mozilla.javascript.Parser.parse(Parser.java:434)\\n' >&2; "
      "printf '\\tat com.example.Main.main(Main.java:21)\\n' >&2; ";
  const QByteArray missingCatalogue =
      "echo 'Exception in thread \"main\" java.lang.reflect.InvocationTargetException' >&2; "
      "printf '\\tat java.base/jdk.internal.Method.invoke(Method.java:569)\\n' >&2; "
      "echo 'Caused by: java.util.MissingResourceException: no bundle' >&2; "
      "printf '\\tat java.base/java.util.ResourceBundle.getBundle(ResourceBundle.java:2)\\n' >&2; "
      "printf '\\t... 5 more\\n' >&2; ";
  // The tool's result, written where it is told to write.
  const QByteArray writes = "printf 'a=1' > \"$5\"; ";
  const QByteArray original = "var a = 1;";
  struct Case {
    const char *name;
    QByteArray body;
    bool success;
    QStringList has, lacks;
    QByteArray after; // the file when the tool has ended
  };
  const Case cases[] = {
      {"silent run", writes + "exit 0", true, {}, {}, "a=1"},
      {"silent run that wrote nothing", "exit 0", true, {}, {}, original},
      {"error text on stderr", writes + "echo '[ERROR] 1:2:syntax error' >&2; exit 2", false,
       {"syntax error"}, {}, original},
      {"warning but exit 0 is still an error", writes + "echo '[WARNING] unused'; exit 0", false,
       {"unused"}, {}, original},
      {"non-zero exit without output", writes + "exit 3", false, {"exit code 3"}, {}, original},
      {"ended by a signal", writes + "kill -9 $$", false, {"was ended by signal 9"},
       {"exit code"}, original},
      {"the report without the trace after it", report + trace + "exit 2", false,
       {"[ERROR] in app.js\n  4:17:invalid property id\n[ERROR] in app.js\n"
        "  1:0:Compilation produced 1 syntax errors.\n"},
       {"EvaluatorException", "\tat ", "Main.java"}, original},
      {"nothing but a trace is the reason", missingCatalogue + "exit 1", false,
       {"InvocationTargetException\n\tat ", "MissingResourceException", "\t... 5 more"}, {},
       original},
  };
  const QString file = work.File("app.js");
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.name);
    WriteBytes(file, original);
    Stub(tc.body);
    const QString result = TCodeMinimizer::MinimizeFile(file);
    EXPECT_EQ(result.isEmpty(), tc.success) << result.toStdString();
    for (const QString &text : tc.has)
      EXPECT_TRUE(result.contains(text)) << text.toStdString() << " in\n" << result.toStdString();
    for (const QString &text : tc.lacks)
      EXPECT_FALSE(result.contains(text)) << text.toStdString() << " in\n" << result.toStdString();
    EXPECT_EQ(ReadBytes(file), tc.after);
    EXPECT_EQ(HiddenFilesBelow(work.Path()), QStringList());
  }
  const QStringList args = RecordedArgs();
  ASSERT_EQ(args.size(), 5);
  EXPECT_EQ(args.mid(0, 4), (QStringList{"-jar", TProgramPaths::GetAppMinimizerPath(), file, "-o"}));
  EXPECT_EQ(QFileInfo(args[4]).absolutePath(), QFileInfo(file).absolutePath());
  EXPECT_TRUE(IsTemporaryFileName(QFileInfo(args[4]).fileName())) << args[4].toStdString();
}

TEST_F(MinimizerTest, NoJavaIsAnError) {
  WriteBytes(work.File("app.js"), "var a = 1;");
  const QString result = TCodeMinimizer::MinimizeFile(work.File("app.js"));
  EXPECT_FALSE(result.isEmpty());
  EXPECT_FALSE(result.startsWith("Cannot open file")) << result.toStdString();
}

TEST_F(MinimizerTest, TimeOutIsAnError) {
  Stub("exec /bin/sleep 600"); // never ends by itself while the test runs, however slowly
  TCodeMinimizer::SetTimeoutMs(300);
  WriteBytes(work.File("app.js"), "var a = 1;");
  EXPECT_TRUE(TCodeMinimizer::MinimizeFile(work.File("app.js")).contains("did not end within"));
}

// No file to minimize (nothing there, a folder, a pipe): said as every reader of a file says it,
// and the tool is not started.
TEST_F(MinimizerTest, NoFileIsSaidBeforeTheToolStarts) {
  Stub("exit 0");
  const QString file = work.File("app.js");
  const QStringList reasons = {"The file does not exist.", kFolderAndPipe[0].Reason,
                               kFolderAndPipe[1].Reason};
  for (int row = 0; row < reasons.size(); ++row) {
    SCOPED_TRACE(reasons[row].toStdString());
    QDir(file).removeRecursively();
    QFile::remove(file);
    if (row > 0) {
      ASSERT_TRUE(MakeNonFile(kFolderAndPipe[row - 1], file));
    }
    std::optional<PipeWatchdog> watchdog;
    if (row > 0 && kFolderAndPipe[row - 1].Pipe)
      watchdog.emplace(file);
    EXPECT_EQ(TCodeMinimizer::MinimizeFile(file), "Cannot open file \"" + file + "\". " + reasons[row]);
    EXPECT_FALSE(QFileInfo::exists(bin.File("args.txt"))) << "the tool was started";
    if (watchdog) {
      EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
    }
  }
}

TEST_F(MinimizerTest, HostileFileNameReachesJavaVerbatim) {
  Stub("exit 0");
  const QString file = work.File("my app \"x\" $(touch pwned) `touch pwned2`; rm -rf nothing.js");
  WriteBytes(file, "var a;");
  EXPECT_TRUE(TCodeMinimizer::MinimizeFile(file).isEmpty());
  const QStringList args = RecordedArgs();
  ASSERT_EQ(args.size(), 5);
  EXPECT_EQ(args[2], file);
  EXPECT_TRUE(args[4].startsWith(work.File(".my app \"x\" $(touch pwned)"))) << args[4].toStdString();
  EXPECT_FALSE(QFileInfo::exists(work.File("pwned")));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned2")));
}

// The launcher archive of the program folder with the system's archives: it skips only for a
// missing tool; a program folder without the launcher fails.
class MinimizerReal : public ::testing::Test {
protected:
  void SetUp() override {
    TProgramPaths::SetProgramDir(BinDir());
    // The build writes the launcher archive itself: a link (what earlier builds left) or nothing
    // there is a program folder the build did not lay out.
    const QFileInfo archive(TProgramPaths::GetAppMinimizerPath());
    ASSERT_TRUE(archive.isFile() && !archive.isSymLink())
        << "the build lays out the minimizer archive " << archive.filePath().toStdString();
    const std::string missing = MissingMinimizerTools();
    if (!missing.empty())
      MAVORIN_SKIP_WITHOUT_TOOL(missing);
  }
  void TearDown() override { TProgramPaths::SetProgramDir(QString()); }
  TempDir work;
};

TEST_F(MinimizerReal, MinimizesWithTheShippedArchive) {
  const QString file = work.File("with blank/app.js");
  const QByteArray source =
      "function add(first, second) {\r\n  // sum\r\n  return first + second;\r\n}\r\n";
  WriteBytes(file, source);
  const QString result = TCodeMinimizer::MinimizeFile(file);
  EXPECT_TRUE(result.isEmpty()) << result.toStdString();
  const QByteArray out = ReadBytes(file);
  EXPECT_LT(out.size(), source.size());
  EXPECT_TRUE(out.contains("function add("));
}

// The compressor's parser keeps the reserved words of old JavaScript and refuses one as a property
// name: the failure is its own report, with the line and column of the name, not a Java trace.
TEST_F(MinimizerReal, ANameOldJavaScriptReservedFailsWithTheParsersReason) {
  const QString file = work.File("app.js");
  const QByteArray source =
      "var tally = {\n  seven: 7,\n  goto: function (step) { return step; }\n};\n";
  WriteBytes(file, source);
  const QString result = TCodeMinimizer::MinimizeFile(file);
  EXPECT_TRUE(result.contains(QStringLiteral("[ERROR] in ") + file)) << result.toStdString();
  EXPECT_TRUE(result.contains(QRegularExpression(QStringLiteral("^  3:\\d+:invalid property id$"),
                                                 QRegularExpression::MultilineOption)))
      << result.toStdString();
  EXPECT_FALSE(result.contains(QStringLiteral("Exception"))) << result.toStdString();
  EXPECT_FALSE(result.contains(
      QRegularExpression(QStringLiteral("^\\s+at "), QRegularExpression::MultilineOption)))
      << result.toStdString();
  EXPECT_EQ(ReadBytes(file), source);
}

namespace {

// The character set `locale charmap` reports under env: what a program started there gets.
QString CharacterSetUnder(const QProcessEnvironment &env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("locale"), {QStringLiteral("charmap")});
  EXPECT_TRUE(p.waitForFinished(kHangGuardMs));
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// A Java program runs with a UTF-8 locale whatever the user's is; a user's UTF-8 locale that the
// machine has is kept as it is, with the rest of the environment.
TEST(JavaEnvironmentTest, AlwaysAUtf8LocaleAndTheUsersOwnKept) {
  const struct {
    const char *Name;
    QStringList Set; // NAME=VALUE; every other locale variable is unset
    bool Kept;       // false: replaced; true: kept when the machine has that locale
  } rows[] = {
      {"no locale variable", {}, false},
      {"LC_ALL=C", {"LC_ALL=C"}, false},
      {"LANG=POSIX", {"LANG=POSIX"}, false},
      {"a Latin-1 LANG", {"LANG=en_US.ISO-8859-1"}, false},
      {"LC_CTYPE=C over a UTF-8 LANG", {"LC_CTYPE=C", "LANG=C.UTF-8"}, false},
      {"LC_ALL=C over a UTF-8 LC_CTYPE", {"LC_ALL=C", "LC_CTYPE=C.UTF-8"}, false},
      {"a UTF-8 locale the machine lacks", {"LANG=xx_XX.UTF-8"}, false},
      {"LANG=C.UTF-8", {"LANG=C.UTF-8"}, true},
      {"LC_ALL=C.utf8", {"LC_ALL=C.utf8"}, true},
      {"LC_CTYPE=C.UTF-8 over LANG=C", {"LC_CTYPE=C.UTF-8", "LANG=C"}, true},
      {"an empty LC_ALL counts as unset", {"LC_ALL=", "LANG=C.UTF-8"}, true},
      {"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, true},
      {"LC_ALL=es_ES.utf8", {"LC_ALL=es_ES.utf8", "LANG=C"}, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const QString &name : base.keys())
      if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANG"))
        base.remove(name);
    base.insert(QStringLiteral("MAVORIN_SOMETHING"), QStringLiteral("kept"));
    for (const QString &assignment : row.Set)
      base.insert(assignment.section(QLatin1Char('='), 0, 0),
                  assignment.section(QLatin1Char('='), 1));
    const QProcessEnvironment env = JavaEnvironment(base);
    EXPECT_EQ(CharacterSetUnder(env), QStringLiteral("UTF-8"));
    EXPECT_EQ(env.value(QStringLiteral("MAVORIN_SOMETHING")), QStringLiteral("kept"));
    // A UTF-8 locale is kept only where it works: one the machine lacks is the C locale.
    const bool usable = CharacterSetUnder(base) == QStringLiteral("UTF-8");
    if (row.Kept && usable) {
      EXPECT_EQ(env, base);
    } else {
      EXPECT_FALSE(usable);
      QProcessEnvironment expected = base;
      expected.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
      EXPECT_EQ(env, expected);
    }
  }
}

// The real minimizer under a C locale or none, on a file in a folder named outside ASCII.
TEST_F(MinimizerReal, AFolderNamedOutsideAsciiUnderACLocale) {
  const QString file = work.File("café/ñandú/app.js");
  const QByteArray source = "function add(first, second) {\n  return first + second;\n}\n";
  for (const char *assignment : {"LC_ALL=C", ""}) {
    SCOPED_TRACE(*assignment ? assignment : "no locale variable");
    ScopedLocale locale(assignment);
    WriteBytes(file, source);
    const QString result = TCodeMinimizer::MinimizeFile(file);
    EXPECT_TRUE(result.isEmpty()) << result.toStdString();
    EXPECT_LT(ReadBytes(file).size(), source.size());
  }
}
