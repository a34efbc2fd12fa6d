// applangs.js: the default language block, the translation blocks and their cache entries.
#include "test_pipeline_util.h"

#include "shared/programpaths.h"

#include <QDateTime>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Sets the file's modification time to now plus secondsAhead, so a cache entry written moments
// earlier looks older than the file. Opening in ReadWrite mode creates the file when it is
// missing. The tests pass 60, 120 and then 180 so that each touch lands later than the one before
// it.
void Touch(const QString &path, int secondsAhead) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  f.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead),
                QFileDevice::FileModificationTime);
}

// Builds the bytes of a view file: a UTF-8 byte order mark, an XML declaration with CRLF, then
// Mavorin/View holding Name and Controls. The name and the controls are spliced in unescaped, so
// callers pass ready-made XML fragments, and an empty controls string gives a view with no
// controls.
QByteArray View(const QString &name, const QString &controls) {
  return ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Mavorin><View><Name>" + name +
          "</Name><Controls>" + controls + "</Controls></View></Mavorin>\r\n")
      .toUtf8();
}

// Each test gets a fresh compiler module whose paths all point inside its own temporary directory,
// plus the errors and statuses that module reported.
class LanguagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The paths are set through Probe before any Generate call. The directory paths end in a slash
    // because the tests append file names to them directly.
    Probe(m).FAppDirPath() = dir.Path();
    Probe(m).FAppFilePath() = dir.File("App.mvr");
    WriteBytes(Probe(m).FAppFilePath(), "<Mavorin/>");
    Probe(m).FCacheDir() = dir.File("__cache/");
    Probe(m).FAppViewsDirPath() = dir.File("__project/views/");
    Probe(m).FTemplateDirPath() = dir.File("template/");
    Probe(m).FOutputDirPath() = dir.File("out/");
    m.OnCompilerError = [this](TCompilerModule *, const QString &e) { errors << e; };
    // Records every status in order. When a status equals cancelOn it sets cancel, which lets a
    // test stop the module at one named step.
    m.OnCompilerStatus = [this](TCompilerModule *, const QString &s, bool &cancel) {
      statuses << s;
      if (s == cancelOn)
        cancel = true;
    };
  }
  TempDir dir;
  TCompilerModule m;
  QStringList errors, statuses;
  QString cancelOn;
};

} // namespace

// basic: translated controls of views, a dialog and a frame; boxes: translated labels inside
// containers, two deep, on a view, in a dialog and in a frame, beside an untranslated one.
TEST(LanguagesGolden, CompiledFixturesMatchTheirGoldenApplangs) {
  // The program directory is set to the build's binary directory, and TempHome keeps the run away
  // from the real home directory.
  Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
  TempHome home;
  // Each fixture project is copied into a fresh temporary directory and compiled on its own.
  // SCOPED_TRACE names the fixture in any failure message.
  for (const auto &[fixture, file] : {std::pair{"basic", "Basic.mvr"}, {"boxes", "Boxes.mvr"}}) {
    SCOPED_TRACE(fixture);
    TempDir dir;
    const QString project = CopyProject(dir, fixture, file);
    const TCompileRun run = Compile(project, dir.File("out/"));
    ASSERT_TRUE(run.success) << run.errors.join('\n').toStdString();
    const QString out = dir.File("out/www/app/scripts/applangs.js");
    const QString golden = QStringLiteral("compiler/golden/%1_applangs.js").arg(fixture);
    Golden(golden, ReadBytes(out));
    // Compares the generated applangs.js with the stored golden file for that fixture.
    EXPECT_EQ(ReadOut(out), ReadOut(FixturePath(golden)));
    // An empty result means the generated script passed the Node check.
    EXPECT_EQ(NodeCheck(out), QString());
  }
}

// Shows the rules for the default block. The quotes in the name and in the sidebar header become
// \x22. The resource name " a " is trimmed to a, and a resource with an empty name is dropped. A
// value of only spaces is written as "", while a quoted value is trimmed and written as the
// JavaScript literal it already is.
TEST_F(LanguagesTest, DefaultBlockEscapesTheSidebarAndWritesBlankValuesAsEmptyStrings) {
  // The template text is set first because GenerateResources appends its block after whatever text
  // is already there.
  Probe(m).FAppLangsJavascript() = "// tpl\r\n";
  m.GenerateResources(LoadApp(m, R"(<App><LanguageName>Deutsch "DE"</LanguageName>
      <LanguageCode>de</LanguageCode>
      <Resources><Resource><Name> a </Name><Value><![CDATA[ "x" ]]></Value></Resource>
        <Resource><Name></Name><Value><![CDATA["skipped"]]></Value></Resource>
        <Resource><Name>b</Name><Value><![CDATA[   ]]></Value></Resource></Resources>
      <Sidebar><Header>Say "hi"</Header><Image>img/a.png</Image><Items><![CDATA[[]]]></Items></Sidebar>
    </App>)"));
  // After the template the lines are separated by bare \r, and the block ends with a "// End of"
  // line that repeats its opening line.
  EXPECT_EQ(Probe(m).FAppLangsJavascript(), "// tpl\r\n"
                                   "\rwindow.appLangs = [];\r"
                                   "\rwindow.appLangs[\"de\"] = {\r"
                                   "\r  language: {\r"
                                   "    name: \"Deutsch \\x22DE\\x22\"\r"
                                   "  },\r"
                                   "\r  resources: {\r"
                                   "    a: \"x\",\r"
                                   "    b: \"\"\r"
                                   "  },\r"
                                   "  sidebar: {\r"
                                   "    header: \"Say \\x22hi\\x22\",\r"
                                   "    imageUrl: \"img/a.png\",\r"
                                   "    items: []\r"
                                   "  }\r"
                                   "};\r"
                                   "// End of window.appLangs[\"de\"] = {");
  // The cache entry is named after the language code, so "de" gives de_language.js.
  EXPECT_TRUE(QFileInfo::exists(Probe(m).FCacheDir() + "de_language.js"));
}

// Checks when the default block's cache entry is used, using the same XML on every run.
TEST_F(LanguagesTest, DefaultCacheHoldsTheWholeTextAndFollowsTheTemplate) {
  const char *xml = "<App><Resources><Resource><Name>a</Name><Value><![CDATA[1]]></Value>"
                    "</Resource></Resources></App>";
  WriteBytes(Probe(m).FTemplateDirPath() + "www/app/scripts/applangs.js", "// tpl\r\n");
  Probe(m).FAppLangsJavascript() = "// tpl\r\n";
  m.GenerateResources(LoadApp(m, xml));
  // The first run builds the block and writes it to the cache.
  const QString first = Probe(m).FAppLangsJavascript();

  // Cache fresh: the cached text replaces whatever the template gave.
  statuses.clear();
  Probe(m).FAppLangsJavascript() = "// other\r\n";
  m.GenerateResources(LoadApp(m, xml));
  // On the second run the cache is newer than the template, so the cached text replaces the whole
  // "// other" text, including the template part. Its CRLF pairs come back as single \r, which is
  // why the expected value replaces "\r\n" with "\r".
  EXPECT_EQ(Probe(m).FAppLangsJavascript(), QString(first).replace("\r\n", "\r"));
  // When the cache is used, the "Preparing app resources" status is never sent.
  EXPECT_FALSE(statuses.contains("Preparing app resources"));

  // A newer template applangs.js makes the entry stale.
  Touch(Probe(m).FTemplateDirPath() + "www/app/scripts/applangs.js", 60);
  Probe(m).FAppLangsJavascript() = "// other\r\n";
  m.GenerateResources(LoadApp(m, xml));
  // Once the template is newer than the cache, the block is built again and appended after the
  // text the caller gave.
  EXPECT_TRUE(Probe(m).FAppLangsJavascript().startsWith("// other\r\n\rwindow.appLangs = [];"));
  EXPECT_TRUE(statuses.contains("Preparing app resources"));
}

// Cancelling at the "Preparing app resources" status leaves the text exactly as it was. It also
// writes no cache entry under en, the code this app would get, since it sets no LanguageCode.
TEST_F(LanguagesTest, CancelInTheDefaultBlockAppendsNothing) {
  cancelOn = "Preparing app resources";
  Probe(m).FAppLangsJavascript() = "// tpl";
  m.GenerateResources(LoadApp(m, "<App><Resources><Resource><Name>a</Name></Resource>"
                                 "</Resources></App>"));
  EXPECT_EQ(Probe(m).FAppLangsJavascript(), "// tpl");
  EXPECT_FALSE(QFileInfo::exists(Probe(m).FCacheDir() + "en_language.js"));
}

// Here the Main view holds a Title control with a fr caption, an empty fr hint and a fr text, plus
// a de caption. It also has a nameless control, a role-9999 control Gizmo, a control whose name
// contains a space, and an Ok control that has no Languages. The translations list fr, an invalid
// code "../x" and it with a blank name.
TEST_F(LanguagesTest, TranslationBlockEdgeCases) {
  WriteBytes(Probe(m).FAppViewsDirPath() + "Main.xml",
             View("Main", R"(<Control Role="1010"><Name>Title</Name><Languages>
                 <Language Code="fr"><caption><![CDATA["Bonjour"]]></caption>
                   <hint><![CDATA[]]></hint><text><![CDATA["T"]]></text></Language>
                 <Language Code="de"><caption><![CDATA["Hallo"]]></caption></Language>
               </Languages></Control>
               <Control Role="1010"><Languages /></Control>
               <Control Role="9999"><Name>Gizmo</Name><Languages><Language Code="fr">
                 <caption><![CDATA["X"]]></caption></Language></Languages></Control>
               <Control Role="9999"><Name>bad name</Name></Control>
               <Control Role="3001"><Name>Ok</Name></Control>)"));
  WriteBytes(Probe(m).FAppViewsDirPath() + "Empty.xml", View("Empty", ""));
  WriteBytes(Probe(m).FAppViewsDirPath() + "Top.xml", View("Top", ""));
  const pugi::xml_node app = LoadApp(m, R"(<App>
      <Translations><Language><Code>fr</Code><Name>Français</Name></Language>
        <Language><Code>../x</Code><Name>Bad</Name></Language>
        <Language><Code>it</Code><Name></Name></Language></Translations>
      <Resources>
        <Resource><Name>a</Name><Languages><Language Code="fr"><Value><![CDATA["A"]]></Value>
          </Language></Languages></Resource>
        <Resource><Name>b</Name><Languages><Language Code="de"><Value><![CDATA["B"]]></Value>
          </Language></Languages></Resource>
      </Resources>
      <Sidebar><Languages><Language Code="fr"><Header>Le "menu"</Header>
        <Items><![CDATA[[]]]></Items></Language></Languages></Sidebar>
      <Views><View Name="Main" /><View Name="Empty" /></Views>
      <Frames><Frame Name="Top" /></Frames>
    </App>)");
  // The text is cleared because GenerateLanguages appends its blocks to whatever is already there.
  Probe(m).FAppLangsJavascript().clear();
  m.GenerateLanguages(app);
  // Only fr gets a block, and it is a blank name that leaves it out. Resource b is missing because
  // it has only a de value. In the fr block the empty hint is omitted, Gizmo and the bad name are
  // absent, Ok appears as an empty object, and the views and frame with nothing to translate
  // appear as empty objects. The fr sidebar writes its header but not its items.
  EXPECT_EQ(Probe(m).FAppLangsJavascript(), "\r\rwindow.appLangs[\"fr\"] = {\r"
                                   "\r  language: {\r"
                                   "    name: \"Français\"\r"
                                   "  },\r"
                                   "\r  resources: {\r"
                                   "\r    a: \"A\"\r"
                                   "  },\r"
                                   "\r  sidebar: {\r"
                                   "\r    header: \"Le \\x22menu\\x22\",\r"
                                   "  },\r"
                                   "\r  views: {\r"
                                   "\r    Main: {\r"
                                   "      Title: {\r"
                                   "        caption: \"Bonjour\",\r"
                                   "        text: \"T\"\r"
                                   "      },\r"
                                   "      Ok: {\r"
                                   "      }\r"
                                   "    },\r"
                                   "\r    Empty: {\r"
                                   "    }\r"
                                   "  },\r"
                                   "\r  frames: {\r"
                                   "\r    Top: {\r"
                                   "    }\r"
                                   "  }\r"
                                   "};\r"
                                   "// End of window.appLangs[\"fr\"] = {");
  // The rejected code produces exactly one error, with the code quoted as it was given.
  EXPECT_EQ(errors, QStringList{"Invalid language code: \"../x\""});
  EXPECT_TRUE(QFileInfo::exists(Probe(m).FCacheDir() + "fr_language.js"));
  EXPECT_TRUE(statuses.contains("Preparing \"Français\" app language"));

  // A language none of the resources has; the cache entry follows the texts of the views: a view
  // file saved again without a change of its translations leaves it, a changed text does not.
  statuses.clear();
  Probe(m).FAppLangsJavascript().clear();
  // This second run with unchanged inputs is served from fr_language.js, so the status for
  // building fr is never sent.
  m.GenerateLanguages(app);
  EXPECT_FALSE(statuses.contains("Preparing \"Français\" app language"));
  const QString first = Probe(m).FAppLangsJavascript();
  // Touching Empty.xml makes it newer, yet the entry is kept. The cache therefore follows the
  // translated texts in the views, not only the file times.
  Touch(Probe(m).FAppViewsDirPath() + "Empty.xml", 60);
  Probe(m).FAppLangsJavascript().clear();
  m.GenerateLanguages(app);
  EXPECT_FALSE(statuses.contains("Preparing \"Français\" app language"));
  EXPECT_EQ(Probe(m).FAppLangsJavascript(), first);
  WriteBytes(Probe(m).FAppViewsDirPath() + "Empty.xml",
             View("Empty", R"(<Control Role="1010"><Name>Note</Name><Languages>
                 <Language Code="fr"><text><![CDATA["Nouveau"]]></text></Language>
               </Languages></Control>)"));
  Touch(Probe(m).FAppViewsDirPath() + "Empty.xml", 120);
  // Clearing the parsed views forces Empty.xml to be read again, as a new compile would. Without
  // this the module would keep the old parse and never see the new text.
  Probe(m).FViewDocs().clear(); // a later compile reads the view files again
  Probe(m).FAppLangsJavascript().clear();
  m.GenerateLanguages(app);
  EXPECT_TRUE(statuses.contains("Preparing \"Français\" app language"));
  EXPECT_TRUE(Probe(m).FAppLangsJavascript().contains("\r    Empty: {\r      Note: {\r"
                                                      "        text: \"Nouveau\"\r      }\r    }\r  },"));
  // The view file gone: its part cannot be kept, so the block is made again (and the view
  // reported), and made again while the view is missing.
  const QByteArray empty = ReadBytes(Probe(m).FAppViewsDirPath() + "Empty.xml");
  QFile::remove(Probe(m).FAppViewsDirPath() + "Empty.xml");
  // Each round resets the views, the record of failed loads and the record of reported errors, so
  // each round behaves like a separate compile. In both rounds the block is rebuilt without
  // Nouveau, and the missing Empty.xml is reported again.
  for (int round = 0; round < 2; ++round) {
    statuses.clear();
    errors.clear();
    Probe(m).FViewDocs().clear();
    Probe(m).FViewLoadFailed().clear();
    Probe(m).FReportedErrors().clear(); // each round a compile of its own
    Probe(m).FAppLangsJavascript().clear();
    m.GenerateLanguages(app);
    EXPECT_TRUE(statuses.contains("Preparing \"Français\" app language")) << round;
    EXPECT_FALSE(Probe(m).FAppLangsJavascript().contains("Nouveau")) << round;
    EXPECT_FALSE(errors.filter("Empty.xml").isEmpty()) << round;
  }
  // Put back as it was: the block made without it is not taken, nor the error it was made with.
  WriteBytes(Probe(m).FAppViewsDirPath() + "Empty.xml", empty);
  // The restored file is touched to a later time than the block made while it was missing, so that
  // block is not reused.
  Touch(Probe(m).FAppViewsDirPath() + "Empty.xml", 180);
  errors.clear();
  Probe(m).FViewDocs().clear();
  Probe(m).FViewLoadFailed().clear();
  Probe(m).FReportedErrors().clear();
  Probe(m).FAppLangsJavascript().clear();
  m.GenerateLanguages(app);
  EXPECT_TRUE(Probe(m).FAppLangsJavascript().contains("Nouveau"));
  // The restored view's text is back in the block, and no Empty.xml error is raised this time.
  // This shows that the error stored with the block built while the file was missing is not
  // replayed.
  EXPECT_TRUE(errors.filter("Empty.xml").isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LanguagesTest, ALanguageWithoutResourcesHasAnEmptyResourcesPart) {
  // The app has a default-language resource a, but es gives it no value, so the es block's
  // resources part is empty. With no views or frames listed, its views and frames parts are empty
  // too.
  m.GenerateLanguages(LoadApp(m, R"(<App><Translations><Language><Code>es</Code>
      <Name>Español</Name></Language></Translations>
      <Resources><Resource><Name>a</Name><Value><![CDATA[1]]></Value></Resource></Resources>
    </App>)"));
  EXPECT_TRUE(Probe(m).FAppLangsJavascript().contains("\r\r  resources: {\r\r  },\r"))
      << Probe(m).FAppLangsJavascript().toStdString();
  EXPECT_TRUE(Probe(m).FAppLangsJavascript().contains("\r\r  views: {\r  },\r\r  frames: {\r  }\r};"));
}

// A control the script walk makes no code for has no translation either: a later control of a
// name already taken, at any depth and in any letter case (the kept one's text is the block's),
// one without a role, whose name the script walk leaves free for a later control, and a frame
// control showing a frame of a refused name.
TEST_F(LanguagesTest, AControlTheScriptSkipsHasNoTranslation) {
  // Builds a role-1010 control with a fr text. In every row the "Kept" text must appear in the
  // block and no "Skipped" text may appear.
  const auto label = [](const QString &name, const QString &text) {
    return QStringLiteral("<Control Role=\"1010\"><Name>%1</Name><Languages><Language Code=\"fr\">"
                          "<text><![CDATA[\"%2\"]]></text></Language></Languages></Control>")
        .arg(name, text);
  };
  // Builds a role-1001 container whose Controls holds the given fragment, which lets the rows nest
  // labels one or two levels deep.
  const auto box = [](const QString &name, const QString &inside) {
    return QStringLiteral("<Control Role=\"1001\"><Name>%1</Name><Controls>%2</Controls></Control>")
        .arg(name, inside);
  };
  // A control with no Role attribute. Its name VL2 is taken later by the labelled control inside
  // Box7, and that later control's text must still be the one that shows.
  const QString roleless = "<Control><Name>VL2</Name><Languages><Language Code=\"fr\">"
                           "<text><![CDATA[\"Skipped\"]]></text></Language></Languages></Control>";
  const struct {
    const char *Name;
    QString Controls;
  } rows[] = {
      {"nested first", box("Box7", label("VL2", "Kept")) + label("VL2", "Skipped")},
      {"top-level first", label("VL2", "Kept") + box("Box7", label("VL2", "Skipped"))},
      {"two nested", box("Box7", label("VL2", "Kept")) + box("Box8", label("VL2", "Skipped"))},
      {"deeper first, another letter case",
       box("Box7", box("Box8", label("VL2", "Kept"))) + label("vl2", "Skipped")},
      {"a container of a name taken, with what it holds",
       box("Box7", label("VL2", "Kept")) + box("BOX7", label("VL3", "Skipped"))},
      {"a top-level control without a role", roleless + box("Box7", label("VL2", "Kept"))},
      {"a frame control of a refused frame name",
       label("VL2", "Kept") + "<Control Role=\"1002\"><Name>Strip4</Name><FrameView>bad name"
                              "</FrameView><Languages><Language Code=\"fr\"><title><![CDATA["
                              "\"Skipped\"]]></title></Language></Languages></Control>"},
  };
  const pugi::xml_node app = LoadApp(m, R"(<App>
      <Translations><Language><Code>fr</Code><Name>Français</Name></Language></Translations>
      <Views><View Name="Main" /></Views>
    </App>)");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    // Each row rewrites Main.xml and deletes the whole cache directory, so no block left from an
    // earlier row can be reused. It also drops the parsed views so the new file is read.
    WriteBytes(Probe(m).FAppViewsDirPath() + "Main.xml", View("Main", row.Controls));
    QDir(Probe(m).FCacheDir()).removeRecursively();
    Probe(m).FViewDocs().clear();
    Probe(m).FAppLangsJavascript().clear();
    m.GenerateLanguages(app);
    const QString block = Probe(m).FAppLangsJavascript();
    EXPECT_TRUE(block.contains("text: \"Kept\"")) << block.toStdString();
    EXPECT_FALSE(block.contains("Skipped")) << block.toStdString();
  }
}
