// The compile as a whole: folder checks, the template refresh, cancelling, debug modes, the
// write step and repeatability.
#include "test_pipeline_util.h"

#include "shared/programpaths.h"

#include <QDirIterator>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Placeholders the compile must replace in app.js, checked case-insensitively. The two event
// markers are suffixes, so they match every marker of their family.
const QStringList kOwnMarkers = {
    "//__APP_VUEJS_CONFIG__", "//__APP_DATA__", "//__APP_USER_FUNCTIONS__",
    "//__APP_ROUTES__",       "_EVENT__",       "_EVENT_ATTACH__"};

class PipelineTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The program folder is set before the themes path is taken from it. Each theme file the
    // fixture project names must exist for the theme copy.
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    // The user's themes the fixture project names.
    for (const char *theme : {"default", "dark", "light"})
      WriteBytes(Mavorin::Shared::TProgramPaths::GetUserThemesDirPath() + theme + ".css",
                 "body {}\r\n");
  }
  TempHome home;
  TempDir dir;
};

} // namespace

TEST_F(PipelineTest, MissingProjectFolderStopsBeforeAnyCopy) {
  // A project file with nothing beside it: the compile must stop before creating the output folder
  // or a __cache folder.
  const QString project = dir.File("Lonely.mvr");
  WriteBytes(project, "<Mavorin><App/></Mavorin>");
  const QString out = dir.File("out");
  const TCompileRun run = Compile(project, out);
  EXPECT_EQ(run.errors, QStringList{"Missing app project directory"});
  EXPECT_FALSE(run.success);
  EXPECT_FALSE(QFileInfo::exists(out));
  EXPECT_FALSE(QFileInfo::exists(dir.File("__cache")));
}

TEST_F(PipelineTest, FirstCompileCopiesTemplateAndFillsEveryMarkerOfItsStages) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("basic/compiled/");
  const TCompileRun run = Compile(project, out);
  EXPECT_TRUE(run.success) << run.errors.join('\n').toStdString();
  EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
  EXPECT_TRUE(run.statuses.contains("Compiling \"Basic\" app"));
  EXPECT_TRUE(run.statuses.contains("Start to copy Mavorin fresh files"));
  // A first compile copies the whole template, so only the fresh template status appears, never
  // the app refresh one.
  EXPECT_FALSE(run.statuses.contains("Start to copy app fresh files"));
  for (const char *file : {"www/index.html", "www/app/scripts/content.js",
                           "www/app/styles/pluginscomps.css", "www/app/images/icon.png"})
    EXPECT_TRUE(QFileInfo::exists(out + file)) << file;
  EXPECT_TRUE(QFileInfo(dir.File("basic/__cache")).isDir());
  const QString appJs = ReadOut(out + "www/app/scripts/app.js");
  for (const QString &marker : kOwnMarkers)
    EXPECT_FALSE(appJs.contains(marker, Qt::CaseInsensitive)) << marker.toStdString();
  EXPECT_TRUE(appJs.contains("console.log(\"mounted\");"));
  EXPECT_TRUE(appJs.contains("sum: function (a, b) {"));
  // An empty NodeCheck result means the generated script passed the check.
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/applangs.js"), QString());
  // Written files: BOM and CR LF after every line.
  const QByteArray raw = ReadBytes(out + "www/app/scripts/app.js");
  // Written files start with a byte order mark. After every CR LF pair is removed, no lone CR or
  // LF may remain.
  EXPECT_TRUE(raw.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(raw.endsWith("\r\n"));
  EXPECT_FALSE(QString::fromUtf8(raw).remove("\r\n").contains('\r'));
  EXPECT_FALSE(QString::fromUtf8(raw).remove("\r\n").contains('\n'));
}

TEST_F(PipelineTest, SecondCompileRefreshesTheAppFolderAndKeepsEarlierFiles) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out).success);
  // A file the template lacks and a damaged app.js are planted between the two compiles.
  WriteBytes(out + "www/app/views/html/Old.html", "<div>old</div>");
  WriteBytes(out + "www/app/scripts/app.js", "stale");
  const TCompileRun second = Compile(project, out);
  EXPECT_TRUE(second.success);
  EXPECT_TRUE(second.statuses.contains("Start to copy app fresh files"));
  EXPECT_FALSE(second.statuses.contains("Start to copy Mavorin fresh files"));
  const QString appJs = ReadOut(out + "www/app/scripts/app.js");
  // app.js is copied again and filled once, so the Vue line appears exactly once and the planted
  // text is gone.
  EXPECT_EQ(appJs.count("Vue.config.performance = false;"), 1);
  EXPECT_FALSE(appJs.contains("stale"));
  EXPECT_TRUE(QFileInfo::exists(out + "www/app/views/html/Old.html"));
  EXPECT_TRUE(QFileInfo::exists(out + "www/app/images/icon.png"));
}

TEST_F(PipelineTest, CancelInTheCompilingLineLeavesOnlyTheTemplateCopy) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("out/");
  // Five res files planted before the compile. Only the four listed below must be gone after the
  // cancel, while dark_splash.png must remain.
  for (const char *f : {"res/icon.png", "res/icon_bg.png", "res/icon_fg.png", "res/splash.png",
                        "res/dark_splash.png"})
    WriteBytes(out + f, "x");
  TCompileOptions options;
  // Cancels at the first status that starts with "Compiling", before the project file is loaded.
  options.cancelOn = [](const QString &s) { return s.startsWith("Compiling"); };
  const TCompileRun run = Compile(project, out, options);
  EXPECT_FALSE(run.success);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.statuses.contains("Loading app project file"));
  EXPECT_EQ(ReadBytes(out + "www/app/scripts/app.js"),
            ReadBytes(TestTemplate() + "/www/app/scripts/app.js"));
  EXPECT_FALSE(QFileInfo::exists(out + "www/app/images/icon.png"));
  for (const char *f : {"res/icon.png", "res/icon_bg.png", "res/icon_fg.png", "res/splash.png"})
    EXPECT_FALSE(QFileInfo::exists(out + f)) << f;
  EXPECT_TRUE(QFileInfo::exists(out + "res/dark_splash.png"));
  // The cache folder exists but is empty after the cancel.
  EXPECT_TRUE(QDir(dir.File("basic/__cache")).isEmpty());
}

TEST_F(PipelineTest, CancelInALaterStageWritesNothingFurther) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("out/");
  TCompileOptions options;
  // Cancels at the user functions stage, so the resources stage never starts and app.js keeps its
  // template bytes.
  options.cancelOn = [](const QString &s) { return s == "Preparing app user functions"; };
  const TCompileRun run = Compile(project, out, options);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.success);
  EXPECT_FALSE(run.statuses.contains("Preparing app resources"));
  EXPECT_EQ(ReadBytes(out + "www/app/scripts/app.js"),
            ReadBytes(TestTemplate() + "/www/app/scripts/app.js"));
}

// Which stages act in which mode: the build commands (and the release-only files) run in a
// release compile and in a command-line debug compile, never in an IDE debug compile.
TEST_F(PipelineTest, IdeDebugSkipsReleaseStagesCommandLineDebugRunsThem) {
  struct Case {
    bool debug, commandLine, runs;
  } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
  int n = 0;
  for (const Case &c : cases) {
    TempDir caseDir;
    const QString project = CopyProject(caseDir, "basic", "Basic.mvr");
    QString text = ReadOut(project);
    // The two placeholders differ in case, so both files appearing in the output shows the
    // output-folder placeholder is matched regardless of case.
    text.replace("<BuildNumber>",
                 "<BeforeBuild>touch $output_DIR$before.txt</BeforeBuild>\r\n"
                 "    <AfterBuild>touch $Output_Dir$after.txt</AfterBuild>\r\n    <BuildNumber>");
    WriteBytes(project, text.toUtf8());
    const QString out = caseDir.File("out/");
    TCompileOptions options;
    options.debug = c.debug;
    options.commandLine = c.commandLine;
    // The commands run detached: the compile does not wait for them, and what it started is
    // known at once.
    AdoptedPrograms adopted;
    const TCompileRun run = Compile(project, out, options);
    // Waiting for the adopted programs to end comes before checking their files, because the
    // compile does not wait for them.
    const QList<qint64> started = adopted.Named("touch");
    EXPECT_TRUE(AdoptedPrograms::AwaitEnd(started)) << n;
    ASSERT_TRUE(run.success) << n;
    EXPECT_EQ(run.statuses.contains("Launching before build configured executable: touch"), c.runs)
        << n;
    EXPECT_EQ(run.statuses.contains("Launching after build configured executable: touch"), c.runs)
        << n;
    // Two commands are started when commands run, none otherwise.
    EXPECT_EQ(started.size(), c.runs ? 2 : 0) << n;
    EXPECT_EQ(QFileInfo::exists(out + "before.txt"), c.runs) << n;
    EXPECT_EQ(QFileInfo::exists(out + "after.txt"), c.runs) << n;
    // The debug variant of the Vue configuration follows InDebugMode alone.
    const QString appJs = ReadOut(out + "www/app/scripts/app.js");
    // Devtools is on in both debug cases, whether or not the compile came from the command line.
    EXPECT_EQ(appJs.contains("Vue.config.devtools = true;"), c.debug) << n;
    ++n;
  }
}

TEST_F(PipelineTest, TemplateWithoutApplangsReportsAndWritesTheGeneratedTextAlone) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString tpl = dir.File("template");
  ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(TestTemplate(), tpl));
  ASSERT_TRUE(QFile::remove(tpl + "/www/app/scripts/applangs.js"));
  const QString out = dir.File("out/");
  TCompileOptions options;
  options.templateDir = tpl;
  const TCompileRun run = Compile(project, out, options);
  EXPECT_TRUE(run.success);
  const QString missing = out + "www/app/scripts/applangs.js";
  // The missing applangs.js is reported, yet the compile still succeeds.
  EXPECT_TRUE(run.errors.contains("Fatal error. Missing app file: " + missing))
      << run.errors.join('\n').toStdString();
  const QString langs = ReadOut(missing);
  // The file holds the generated text alone, now with CR LF line ends and without the template's
  // heading comment.
  EXPECT_TRUE(langs.startsWith("\r\nwindow.appLangs = [];\r\n")) << langs.left(60).toStdString();
  EXPECT_FALSE(langs.contains("// App languages"));
}

TEST_F(PipelineTest, TwoCompilesOfAnUnchangedProjectAreByteIdentical) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("out/");
  ASSERT_TRUE(Compile(project, out).success);
  const auto first = FilesBelow(out + "www");
  const TCompileRun second = Compile(project, out);
  ASSERT_TRUE(second.success);
  // The second compile reads the cache: no function or language is generated again.
  EXPECT_FALSE(second.statuses.contains("Caching the \"sum\" app function."));
  EXPECT_FALSE(second.statuses.contains("Preparing app resources"));
  const auto again = FilesBelow(out + "www");
  EXPECT_EQ(first.keys(), again.keys());
  for (auto it = first.begin(); it != first.end(); ++it)
    EXPECT_EQ(it.value(), again.value(it.key())) << it.key().toStdString();
}

TEST_F(PipelineTest, ABrokenProjectFileIsReportedNotThrown) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  WriteBytes(project, "<Mavorin><App>");
  const TCompileRun run = Compile(project, dir.File("out"));
  EXPECT_FALSE(run.success);
  // One line names the file and why; no missing App follows it.
  ASSERT_EQ(run.errors.size(), 1) << run.errors.join('\n').toStdString();
  // The one error names the project path in native separators.
  EXPECT_TRUE(run.errors.first().startsWith("Invalid XML in \"" + QDir::toNativeSeparators(project)))
      << run.errors.first().toStdString();
}

TEST_F(PipelineTest, AnOutputFolderThatCannotBeCreatedIsAnError) {
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  // A plain file stands where the output's parent folder would have to be created.
  WriteBytes(dir.File("blocker"), "a file where the output folder should be");
  const TCompileRun run = Compile(project, dir.File("blocker/out"));
  EXPECT_FALSE(run.success);
  EXPECT_TRUE(run.errors.contains("Error: can't create the output directory"));
}

TEST_F(PipelineTest, TheProgramTemplateCompilesToAScriptNodeAccepts) {
  // The real program template beside the binaries, rather than the test template.
  const QString tpl = BinDir() + "/Template";
  ASSERT_TRUE(QFileInfo::exists(tpl + "/www/app/scripts/app.js"))
      << "the build lays out the program template in " << tpl.toStdString();
  const QString project = CopyProject(dir, "basic", "Basic.mvr");
  const QString out = dir.File("out/");
  TCompileOptions options;
  options.templateDir = tpl;
  const TCompileRun run = Compile(project, out, options);
  EXPECT_TRUE(run.success) << run.errors.join('\n').toStdString();
  const QString appJs = ReadOut(out + "www/app/scripts/app.js");
  for (const QString &marker : kOwnMarkers)
    EXPECT_FALSE(appJs.contains(marker, Qt::CaseInsensitive)) << marker.toStdString();
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/applangs.js"), QString());
  // Empty template folders arrive without their placeholders.
  EXPECT_TRUE(QFileInfo(out + "www/app/views/html").isDir());
  // Empty template folders are copied without their .gitkeep placeholders.
  EXPECT_FALSE(QFileInfo::exists(out + "www/app/views/html/.gitkeep"));
}
