// Before/after-build command lines and the app icon copy.
#include "test_pipeline_util.h"

#include "compiler/buildcommands.h"
#include "shared/programpaths.h"

#include <QDateTime>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Sets only the modification time; the file is closed when f goes out of scope. ASSERT_TRUE works
// here because the helper returns void.
void SetTime(const QString &path, const QDateTime &time) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(time, QFileDevice::FileModificationTime);
}

// Like the app-script fixture, but in command-line mode and without writing a project file; each
// test makes the files it needs.
class BuildCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Probe(m).FAppDirPath() = dir.Path();
    Probe(m).FAppFilePath() = dir.File("App.mvr");
    Probe(m).FOutputDirPath() = dir.File("out/");
    m.SetInCommandLineMode(true);
    m.OnCompilerError = [this](TCompilerModule *, const QString &e) { errors << e; };
    m.OnCompilerStatus = [this](TCompilerModule *, const QString &s, bool &) { statuses << s; };
  }
  TempDir dir;
  TCompilerModule m;
  QStringList errors, statuses;
};

} // namespace

// Macro names match in any letter case but need their closing dollar sign. Each occurrence is
// replaced, and empty input stays empty.
TEST(BuildMacros, ExpandInAnyLetterCaseAndOnlyOnce) {
  using Mavorin::Shared::ExpandBuildMacros;
  const QString app = "/p/App.mvr", out = "/o/";
  struct Case {
    const char *in, *expected;
  } cases[] = {
      {"$APP_PATH$", "/p/App.mvr"},
      {"$app_path$ $Output_Dir$x", "/p/App.mvr /o/x"},
      {"$OUTPUT_DIR$$OUTPUT_DIR$", "/o//o/"},
      {"$APP_PATH $OUTPUT_DIR", "$APP_PATH $OUTPUT_DIR"},
      {"", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ExpandBuildMacros(c.in, app, out), QString(c.expected)) << c.in;
  // A replacement that holds a macro name is not expanded again.
  EXPECT_EQ(ExpandBuildMacros("$APP_PATH$", "/p/$OUTPUT_DIR$.mvr", out), "/p/$OUTPUT_DIR$.mvr");
}

// The command is split at blanks outside quotes, and the quotes are dropped before macros are
// expanded. A path holding blanks, a semicolon or $( ) therefore stays a single argument. A blank
// command yields no arguments.
TEST(BuildMacros, APathWithBlanksOrShellCharactersStaysOneArgument) {
  using Mavorin::Shared::BuildCommandArguments;
  const QString app = "/my apps/a;b $(x)/App.mvr", out = "/out dir/";
  EXPECT_EQ(
      BuildCommandArguments("  deploy --app $APP_PATH$ --to \"$OUTPUT_DIR$web site\"  ", app, out),
      QStringList({"deploy", "--app", app, "--to", "/out dir/web site"}));
  EXPECT_TRUE(BuildCommandArguments("   ", app, out).isEmpty());
}

// The folder name holds a blank and a semicolon followed by a shell command. If the command line
// were passed through a shell, a file named pwned would appear in one of the two folders checked
// below.
TEST_F(BuildCommandsTest, CommandsRunDetachedWithThePathAsOneArgument) {
  TempDir spaced;
  const QString folder = spaced.Path() + "my app; touch pwned";
  ASSERT_TRUE(QDir().mkpath(folder));
  Probe(m).FAppDirPath() = folder + "/";
  Probe(m).FAppFilePath() = folder + "/App.mvr";
  WriteBytes(Probe(m).FAppFilePath(), "project");
  Probe(m).FOutputDirPath() = folder + "/out put/";
  ASSERT_TRUE(QDir().mkpath(Probe(m).FOutputDirPath()));
  const pugi::xml_node app =
      LoadApp(m, "<App><BeforeBuild> cp $App_Path$ $OUTPUT_DIR$before.mvr </BeforeBuild>"
                 "<AfterBuild>cp $APP_PATH$ $output_dir$after.mvr</AfterBuild></App>");
  AdoptedPrograms adopted; // the commands run detached
  m.RunBeforeBuild(app);
  m.RunAfterBuild(app);
  // The compile does not wait for detached commands, so the test gathers the two started cp
  // programs and waits for both to end before reading the copies.
  const QList<qint64> started = adopted.Named("cp");
  EXPECT_EQ(started.size(), 2);
  EXPECT_TRUE(AdoptedPrograms::AwaitEnd(started));
  // Each copy holds the project bytes. This shows the mixed-case macros were expanded and the
  // blanks around the BeforeBuild text ignored.
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "before.mvr"), "project");
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "after.mvr"), "project");
  EXPECT_FALSE(QFileInfo::exists(Probe(m).FAppDirPath() + "pwned"));
  EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/pwned"));
  EXPECT_TRUE(statuses.contains("Launching before build configured executable: cp"));
  EXPECT_TRUE(statuses.contains("Launching after build configured executable: cp"));
  EXPECT_TRUE(errors.isEmpty());
}

// The error names the program only, not its arguments. A blank AfterBuild command sends neither an
// error nor a status.
TEST_F(BuildCommandsTest, ACommandThatCannotStartIsReported) {
  m.RunBeforeBuild(LoadApp(m, "<App><BeforeBuild>/no/such/program-xyz --flag</BeforeBuild></App>"));
  EXPECT_EQ(errors, QStringList{"Can't launch the build command: /no/such/program-xyz"});
  errors.clear();
  statuses.clear();
  m.RunAfterBuild(LoadApp(m, "<App><AfterBuild>   </AfterBuild></App>"));
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(BuildCommandsTest, AnUnchangedIconIsNotCopiedATouchedOneIs) {
  // Two icons of the same byte size: only their headers are read before the copy.
  const QByteArray iconA = PngWithHeaderOnly(48, 48), iconB = PngWithHeaderOnly(64, 64);
  // Equal sizes mean a size comparison alone cannot tell the icons apart.
  ASSERT_EQ(iconA.size(), iconB.size());
  WriteBytes(dir.File("img/icon.png"), iconA);
  const pugi::xml_node app = LoadApp(m, "<App><Icon>img\\icon.png</Icon></App>");
  const QString target = Probe(m).FOutputDirPath() + "www/app/images/icon.png";
  // false targets the HTML5 images folder.
  m.PrepareAppIcon(app, false);
  EXPECT_TRUE(m.AppIconHasChanged());
  EXPECT_EQ(ReadBytes(target), iconA);
  // The copy keeps the source's modification time, which is what a later compile compares.
  EXPECT_EQ(QFileInfo(target).lastModified(), QFileInfo(dir.File("img/icon.png")).lastModified());
  EXPECT_TRUE(statuses.contains("Prepare the app icon for HTML5"));

  // A fresh module, so AppIconHasChanged reflects only its own run. The icon has the same size and
  // the same time, so there is no copy.
  TCompilerModule again; // a new compile
  Probe(again).FAppDirPath() = Probe(m).FAppDirPath();
  Probe(again).FOutputDirPath() = Probe(m).FOutputDirPath();
  again.PrepareAppIcon(app, false);
  EXPECT_FALSE(again.AppIconHasChanged());

  // Same size, newer date: copied.
  WriteBytes(dir.File("img/icon.png"), iconB);
  SetTime(dir.File("img/icon.png"), QDateTime::currentDateTime().addSecs(30));
  again.PrepareAppIcon(app, false);
  EXPECT_TRUE(again.AppIconHasChanged());
  EXPECT_EQ(ReadBytes(target), iconB);

  // The Cordova copy goes to res/icon.png.
  m.PrepareAppIcon(app, true);
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "res/icon.png"), iconB);
  EXPECT_TRUE(statuses.contains("Prepare the app icon for Cordova"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Neither the project icon nor the default exists: only a status is sent, and nothing counts as
// changed.
TEST_F(BuildCommandsTest, AMissingIconFallsBackToTheDefaultOne) {
  TempDir program;
  Mavorin::Shared::TProgramPaths::SetProgramDir(program.Path());
  const pugi::xml_node app = LoadApp(m, "<App><Icon>missing.png</Icon></App>");
  m.PrepareAppIcon(app, false);
  EXPECT_EQ(statuses, QStringList{"Missing default icon. Reinstall Quenlix Mavorin!"});
  EXPECT_FALSE(m.AppIconHasChanged());

  WriteBytes(program.File("Images/icon.png"), PngWithHeaderOnly(32, 32));
  statuses.clear();
  // With no Icon element, the default from the program's Images folder is copied.
  m.PrepareAppIcon(LoadApp(m, "<App/>"), true);
  EXPECT_EQ(statuses, QStringList({"Non existing app icon. Use the default one.",
                                   "Prepare the app icon for Phonegap"}));
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "res/icon.png"), PngWithHeaderOnly(32, 32));
  EXPECT_TRUE(m.AppIconHasChanged());
  // The program folder is global state, so it is put back for later tests.
  Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
}
