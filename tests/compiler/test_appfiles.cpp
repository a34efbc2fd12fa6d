// App files, folders, themes and plug-in assets copied into the output and linked into the page;
// plug-in objects, component files and plug-in controls.
#include "../compiler/test_pipeline_util.h"

#include "shared/appplugins.h"
#include "shared/programpaths.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Mavorin::Test;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Shared::TCompilerModule;
using Mavorin::Shared::TProgramPaths;

namespace {

// Sets the file's modification time to now plus secs, so a positive value makes the file look
// newer than its last copy to an incremental compile. Opening with ReadWrite creates the file if
// it is missing; if the open fails, ASSERT_TRUE returns from this helper and the test is marked
// failed.
void Touch(const QString &path, int secs) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addSecs(secs), QFileDevice::FileModificationTime);
}

// Compiles with commandLine set. The tests that inspect error lines use this helper, while the
// others call Compile with default options.
TCompileRun CompileCommandLine(const QString &project, const QString &out) {
  TCompileOptions options;
  options.commandLine = true;
  return Compile(project, out, options);
}

// Each test gets a fresh temporary home and directory, a copy of the app2 fixture and a registered
// plug-in module, so compiles in one test cannot see the output or cache of another.
class AppFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    TProgramPaths::SetProgramDir(BinDir());
    // The global AppPluginsModule points into this fixture's unique_ptr. TearDown clears it before
    // the fixture, and with it the module, is destroyed.
    plugins = std::make_unique<TAppPluginsModule>(FixturePath("compiler-views/plugins"));
    Mavorin::Shared::AppPluginsModule = plugins.get();
    // The fixture folder holds exactly one plug-in, the Vendor/Widgets one whose assets the tests
    // look for.
    ASSERT_EQ(plugins->Plugins.size(), 1u);
    themes = TProgramPaths::GetUserThemesDirPath();
    QDir().mkpath(themes);
    // Gives the default theme a source file in the user themes folder; CopiesAndLinksInOrder
    // expects it copied to www/app/styles/default.css.
    WriteBytes(themes + "default.css", "body { }\n");
    ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
        FixturePath("compiler-views/app2"), dir.File("app2")));
    project = dir.File("app2/App2.mvr");
    // The trailing slash matters because Out and Exists append relative paths directly to this
    // string.
    out = dir.File("app2/compiled/");
  }
  void TearDown() override { Mavorin::Shared::AppPluginsModule = nullptr; }

  QString Out(const QString &rel) { return ReadOut(out + rel); }
  bool Exists(const QString &rel) { return QFileInfo::exists(out + rel); }

  TempHome home;
  TempDir dir;
  std::unique_ptr<TAppPluginsModule> plugins;
  QString themes, project, out;
};

} // namespace

// Link order is checked as one contiguous block: project styles first, then the external URL with
// its query kept, then plug-in styles under app/plugins/<vendor>/<name>/ with their query. Scripts
// follow the same project-then-plug-in order.
TEST_F(AppFilesTest, CopiesAndLinksInOrder) {
  const TCompileRun run = CompileCommandLine(project, out);
  ASSERT_TRUE(run.success) << run.errors.join("\n").toStdString();
  const QString index = Out("www/index.html");
  const QString styles =
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"app/styles/main.css\" />\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"https://cdn.example/a.css?v=1\" />\r\n"
      "<link rel=\"stylesheet\" type=\"text/css\" "
      "href=\"app/plugins/Vendor/Widgets/styles/w.css?v=2\" />\r\n";
  EXPECT_TRUE(index.contains(styles)) << index.toStdString();
  const QString scripts = "<script src=\"app/scripts/app1.js\"></script>\r\n"
                          "<script src=\"app/plugins/Vendor/Widgets/scripts/w.js\"></script>\r\n";
  EXPECT_TRUE(index.contains(scripts)) << index.toStdString();
  // These files are copied (see the loop below) but must not appear in the page; a partial name
  // such as "a.js" also catches any longer link that contains it.
  for (const char *notLinked : {"content.css", "inject.js", "bg.js", "a.js", "docs/app.js"})
    EXPECT_FALSE(index.contains(notLinked)) << notLinked;
  // Both placeholders must be replaced, not left in the template.
  EXPECT_FALSE(index.contains("<!-- USER_STYLES -->"));
  EXPECT_FALSE(index.contains("<!-- USER_SCRIPTS -->"));
  EXPECT_TRUE(index.contains("href=\"app/styles/default.css\""));
  EXPECT_TRUE(index.contains("href=\"app/styles/scaled.css\""));

  // Copied project files, content and background ones included.
  for (const char *rel :
       {"www/app/styles/main.css", "www/app/styles/content.css", "www/app/scripts/app1.js",
        "www/app/scripts/inject.js", "www/app/scripts/bg.js", "www/app/images/i.png",
        "www/app/files/readme.txt", "www/app/files/devtools/index.html",
        "www/app/files/data/deep/two.txt", "www/app/styles/default.css"})
    EXPECT_TRUE(Exists(rel)) << rel;
  // Plug-in assets below their vendor and name.
  for (const char *rel : {"www/app/plugins/Vendor/Widgets/styles/w.css",
                          "www/app/plugins/Vendor/Widgets/scripts/w.js",
                          "www/app/plugins/Vendor/Widgets/images/w.png",
                          "www/app/plugins/Vendor/Widgets/files/readme.txt",
                          "www/app/plugins/Vendor/Widgets/files/assets/sub/data.txt"})
    EXPECT_TRUE(Exists(rel)) << rel;

  // Missing entries are errors, passed over; generated files are never replaced.
  EXPECT_TRUE(run.errors.contains("Error copying and linking \"missing.css\" CSS file"));
  EXPECT_TRUE(run.errors.contains("Error copying and linking \"missing.js\" JS file"));
  EXPECT_TRUE(run.errors.contains("Error copying \"nofolder\" folder"));
  // app.js and icon.png in the project collide with files the compiler generates. Each yields
  // exactly one error, and the generated file wins: the project's app.js text "would clobber" and
  // its icon bytes must not reach the output.
  EXPECT_EQ(run.errors.filter("\"app.js\"").size(), 1) << run.errors.join("\n").toStdString();
  EXPECT_EQ(run.errors.filter("\"icon.png\"").size(), 1);
  EXPECT_FALSE(Out("www/app/scripts/app.js").contains("would clobber"));
  EXPECT_NE(ReadBytes(out + "www/app/images/icon.png"), QByteArray("\x89PNGicon"));
}

// A file or folder the project names but that is not there fails the compile with one error
// line. It is an error of the project, not of a file the app is made of: every stage still runs
// and the new app, whose page links nothing for the missing entry, replaces the previous one
// (errors of the app's own files put the previous app back: IntegrityTest).
TEST_F(AppFilesTest, AMissingFileOrFolderFailsTheCompile) {
  // One project Files entry that names something absent, paired with the only error line the
  // compile may report for it.
  struct Case {
    const char *entry; // the Files element's child
    const char *error;
  };
  const Case cases[] = {
      {"<Styles><File Path=\"styles/gone.css\"/></Styles>",
       "Error copying and linking \"gone.css\" CSS file"},
      {"<Scripts><File Path=\"scripts/gone.js\"/></Scripts>",
       "Error copying and linking \"gone.js\" JS file"},
      {"<Images><File Path=\"images/gone.png\"/></Images>",
       "Error copying \"gone.png\" image file"},
      {"<Others><File Path=\"gone.txt\"/></Others>", "Error copying \"gone.txt\" file"},
      {"<Folders><File Path=\"gone\"/></Folders>", "Error copying \"gone\" folder"},
  };
  const QString appDir = dir.File("one/");
  // Two views are written, but the first compile of each case lists only Main. The second compile
  // adds Second, so its presence proves the new output replaced the previous one.
  for (const char *view : {"Main", "Second"})
    WriteBytes(appDir + "__project/views/" + view + ".xml",
               QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin><View><Name>") +
                   view + "</Name><Width>320</Width><Height>480</Height></View></Mavorin>");
  auto writeProject = [&](const QByteArray &views, const QByteArray &files) {
    WriteBytes(appDir + "One.mvr",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin><App><Name>One</Name><Views>" +
                   views + "</Views><Files>" + files + "</Files></App></Mavorin>");
  };
  // Output and cache are removed for each case so its first compile starts fresh and cannot skip
  // work from a previous case.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    QDir(appDir + "compiled").removeRecursively();
    QDir(appDir + "__cache").removeRecursively();
    writeProject("<View Name=\"Main\"/>", "");
    const TCompileRun sound = CompileCommandLine(appDir + "One.mvr", appDir + "compiled/");
    ASSERT_TRUE(sound.success && sound.errors.isEmpty()) << sound.errors.join("\n").toStdString();
    // Baseline check: before the failing compile, app.js must not yet mention Second.
    ASSERT_FALSE(ReadOut(appDir + "compiled/www/app/scripts/app.js").contains("Second"));

    writeProject("<View Name=\"Main\"/><View Name=\"Second\"/>", c.entry);
    const TCompileRun run = CompileCommandLine(appDir + "One.mvr", appDir + "compiled/");
    // success only says the run finished every stage; the failure shows up as the single error
    // line checked next.
    EXPECT_TRUE(run.success) << "every stage ran";
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(run.errors, QStringList({c.error})) << "and the error line fails the compile";
    const QString index = ReadOut(appDir + "compiled/www/index.html");
    EXPECT_FALSE(index.contains("gone")) << index.toStdString();
    EXPECT_TRUE(QFileInfo::exists(appDir + "compiled/www/app/views/html/Second.html"));
    const QString appJs = ReadOut(appDir + "compiled/www/app/scripts/app.js");
    EXPECT_TRUE(appJs.contains("Main") && appJs.contains("Second"));
    // No backup of the previous app may be left behind, since this kind of error does not restore
    // it.
    EXPECT_FALSE(QFileInfo::exists(appDir + "compiled/.mavorin-previous"));
  }
}

TEST_F(AppFilesTest, SecondCompileCopiesNothingUntilAFileChanges) {
  // The second compile uses the same project and output, so every copied file, folder, plug-in
  // asset and theme should be reported as skipped and none as copied.
  ASSERT_TRUE(Compile(project, out).success);
  const TCompileRun second = Compile(project, out);
  ASSERT_TRUE(second.success);
  const QStringList copies = second.statuses.filter(QRegularExpression("^Copying"));
  EXPECT_TRUE(copies.isEmpty()) << copies.join("\n").toStdString();
  EXPECT_TRUE(second.statuses.contains("Skipping the unmodified \"main.css\" CSS file"));
  EXPECT_TRUE(second.statuses.contains("Skipping unmodified \"data\" folder"));
  EXPECT_TRUE(second.statuses.contains("Skipping the unmodified \"w.js\" JS file"));
  EXPECT_TRUE(second.statuses.contains("Skipping the unmodified \"default\" theme CSS file."));
  // The page is linked again after the template refresh.
  EXPECT_TRUE(Out("www/index.html").contains("href=\"app/styles/main.css\""));

  // Sources live under app2/js while the copy goes to www/app/scripts. Moving the source's time 30
  // s ahead must make exactly one "Copying" status appear on the next compile.
  Touch(dir.File("app2/js/app1.js"), 30);
  const TCompileRun third = Compile(project, out);
  EXPECT_TRUE(third.statuses.contains("Copying \"app1.js\" JS file"));
  EXPECT_EQ(third.statuses.filter(QRegularExpression("^Copying")).size(), 1)
      << third.statuses.filter(QRegularExpression("^Copying")).join("\n").toStdString();
}

TEST_F(AppFilesTest, ThemesAndTheirErrors) {
  QByteArray bytes = ReadBytes(project);
  // Splices theme settings into the project. The list holds a valid theme, the default theme, a
  // path outside the themes folder and " blue" with a leading space. Scale 0 is also set.
  bytes.replace("<Width>320</Width>", "<Theme>Default</Theme><Themes>dark,default,../x, "
                                      "blue</Themes><Scale>0</Scale><Width>320</Width>");
  WriteBytes(project, bytes);
  WriteBytes(themes + "dark.css", ".dark { }\n");
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success);
  EXPECT_TRUE(run.statuses.contains("Copying the \"default\" theme CSS file."));
  // The chosen default theme is reported in statuses, while other listed themes only appear in
  // details.
  EXPECT_TRUE(run.details.contains("Copying the \"dark\" theme CSS file."));
  EXPECT_TRUE(Exists("www/app/styles/dark.css"));
  EXPECT_EQ(run.errors.filter("../x").size(), 1);
  // The leading space is kept in the theme name, so " blue" fails to resolve and produces its own
  // single error.
  EXPECT_EQ(run.errors.filter("\" blue\" theme").size(), 1) << run.errors.join("\n").toStdString();
  // With Scale 0 the page links fixed.css, where the unmodified fixture links scaled.css.
  EXPECT_TRUE(Out("www/index.html").contains("href=\"app/styles/fixed.css\""));
}

TEST_F(AppFilesTest, PluginObjectsComponentsAndControls) {
  ASSERT_TRUE(Compile(project, out).success);
  const QString appJs = Out("www/app/scripts/app.js");
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
  // The plug-in object is emitted once, followed by blank lines in place of the
  // //__APP_PLUGINS_OBJECTS__ marker, which must be gone.
  EXPECT_TRUE(appJs.contains("\r\napp.widgets = { version: 1 };\r\n\r\n\r\n"))
      << appJs.toStdString();
  EXPECT_FALSE(appJs.contains("//__APP_PLUGINS_OBJECTS__"));
  // Expected control object: quotes in the caption are escaped as \x27 and \x22, an unset Min
  // becomes null, a list becomes a JS array, and a handler starts with the shared var prologue.
  const QString knob = "          Knob1: {\r\n"
                       "            name: \"Knob1\",\r\n"
                       "            classes: \"big\",\r\n"
                       "            event: null,\r\n"
                       "            caption: \"It\\x27s \\x22on\\x22\",\r\n"
                       "            Enabled: true,\r\n"
                       "            Max: 5,\r\n"
                       "            Min: null,\r\n"
                       "            Shape: \"round\",\r\n"
                       "            Ticks: [\"a\", \"b\", \"c\"],\r\n"
                       "            Flag: false,\r\n"
                       "            clickHandler: function (event) {\r\n"
                       "  var\r\n";
  EXPECT_TRUE(appJs.contains(knob)) << appJs.toStdString();
  EXPECT_TRUE(appJs.contains(
      "    self = view.Knob1;\r\n  self.event = event;\r\nself.clicked = true;\r\n"));
  // A method with an empty body still gets the full prologue that binds view, views, frames,
  // dialogs and self.
  EXPECT_TRUE(appJs.contains(
      "            turn: function () {\r\n  var\r\n    view = app._getCurrentView(),\r\n    views "
      "= app._getLoadedViews(),\r\n    frames = app._getLoadedFrames(),\r\n    dialogs = "
      "app._getLoadedDialogs(),\r\n    self = view.Knob1;\r\n\r\n            },"));
  // Ghost1 must produce no output anywhere in app.js.
  EXPECT_FALSE(appJs.contains("Ghost1"));
  const QString page = Out("www/app/views/html/Main.html");
  EXPECT_TRUE(
      page.contains("<vendor-knob v-bind=\"Knob1\"><b>in</b></vendor-knob></div></transition>"));

  const QString comps = Out("www/app/scripts/pluginscomps.js");
  EXPECT_TRUE(comps.contains("Vue.component(\"vendor-knob\""));
  EXPECT_TRUE(comps.contains("Vue.component(\"vendor-clock\""));
  EXPECT_TRUE(Out("www/app/styles/pluginscomps.css").contains("vendor-knob { display: block; }"));
  // A second compile must produce byte-identical component code, so registrations are regenerated
  // rather than appended.
  ASSERT_TRUE(Compile(project, out).success);
  EXPECT_EQ(Out("www/app/scripts/pluginscomps.js"), comps); // never grows
}

TEST_F(AppFilesTest, PluginsThatAreNotIncludedContributeNothing) {
  QByteArray bytes = ReadBytes(project);
  // Renaming the element leaves the project with no plug-ins included, although the module still
  // has Vendor/Widgets loaded.
  bytes.replace("<Plugins>", "<PluginsOff>").replace("</Plugins>", "</PluginsOff>");
  WriteBytes(project, bytes);
  ASSERT_TRUE(Compile(project, out).success);
  EXPECT_FALSE(Out("www/app/scripts/app.js").contains("app.widgets"));
  EXPECT_FALSE(Out("www/app/scripts/pluginscomps.js").contains("vendor-knob"));
  EXPECT_FALSE(Exists("www/app/plugins/Vendor"));
}
