// The app-wide parts of app.js: Vue configuration, app events, app data, user functions and
// routes, each checked against the exact text it must produce.
#include "test_pipeline_util.h"

#include <QDateTime>
#include <QThread>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Each test starts with a fresh temporary project holding a minimal App.mvr and a compiler module
// whose callbacks append every error and status text to the two lists, so tests can compare exact
// messages and their order.
class AppScriptTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The project, cache and output paths all point into the temporary folder, so nothing a test
    // writes, the function cache included, outlives it.
    Probe(m).FAppDirPath() = dir.Path();
    Probe(m).FAppFilePath() = dir.File("App.mvr");
    // The project file has to exist because the user-function cache is judged against its
    // modification time.
    WriteBytes(Probe(m).FAppFilePath(), "<Mavorin/>");
    Probe(m).FCacheDir() = dir.File("__cache/");
    Probe(m).FOutputDirPath() = dir.File("out/");
    m.OnCompilerError = [this](TCompilerModule *, const QString &e) { errors << e; };
    // The bool out-parameter is left untouched; only the status text is kept.
    m.OnCompilerStatus = [this](TCompilerModule *, const QString &s, bool &) { statuses << s; };
  }
  TempDir dir;
  TCompilerModule m;
  QStringList errors, statuses;
};

} // namespace

// The upper-case marker is replaced wherever it stands, while the lower-case spelling is left as
// it is, so this marker is matched case-sensitively. Debug turns silent off and devtools on;
// performance stays false in both modes.
TEST_F(AppScriptTest, VueConfigDebugAndReleaseReplaceOnlyTheExactMarker) {
  struct Case {
    bool debug;
    const char *expected;
  } cases[] = {
      {false, "A\rVue.config.silent = true;\rVue.config.devtools = false;\r"
              "Vue.config.performance = false;\r//__app_vuejs_config__\rVue.config.silent = true;\r"
              "Vue.config.devtools = false;\rVue.config.performance = false;"},
      {true, "A\rVue.config.silent = false;\rVue.config.devtools = true;\r"
             "Vue.config.performance = false;\r//__app_vuejs_config__\rVue.config.silent = false;\r"
             "Vue.config.devtools = true;\rVue.config.performance = false;"},
  };
  // The script is reset on every pass because the generator rewrites it in place, and a second
  // pass would otherwise find no marker left.
  for (const Case &c : cases) {
    m.SetInDebugMode(c.debug);
    Probe(m).FAppJavascript() = "A\r//__APP_VUEJS_CONFIG__\r//__app_vuejs_config__\r//__APP_VUEJS_CONFIG__";
    // An empty node is passed: the result here depends on debug mode alone.
    m.GenerateVueConfig(pugi::xml_node());
    EXPECT_EQ(Probe(m).FAppJavascript(), QString(c.expected)) << c.debug;
  }
  EXPECT_EQ(statuses.first(), "Preparing VueJS configuration");
}

// Unlike the Vue config marker, event markers match in any letter case, and an event given only as
// blanks still counts as given.
TEST_F(AppScriptTest, AppEventsFillEveryMarkerInAnyCaseWithTheSpecialRules) {
  const pugi::xml_node app = LoadApp(m, R"(<App><Events>
      <MountedEvent><![CDATA[mounted();]]></MountedEvent>
      <BackButtonEvent><![CDATA[   ]]></BackButtonEvent>
      <VolumeDownButtonEvent><![CDATA[down();]]></VolumeDownButtonEvent>
      <SidebarHeaderClickEvent><![CDATA[header();]]></SidebarHeaderClickEvent>
      <JavascriptErrorEvent><![CDATA[  ]]></JavascriptErrorEvent>
    </Events></App>)");
  // Each marker sits in brackets so the expected text shows what it became, including an empty
  // string.
  const QString tpl = "[//__APP_MOUNTED_EVENT__][//__app_mounted_event__]"
                      "[//__APP_JAVASCRIPT_ERROR_EVENT__][//__APP_VUEJS_ERROR_EVENT__]"
                      "[//__APP_BACK_BUTTON_EVENT__][//__APP_BACK_BUTTON_EVENT_ATTACH__]"
                      "[//__APP_VOLUME_UP_BUTTON_EVENT__][//__APP_VOLUME_UP_EVENT_ATTACH__]"
                      "[//__APP_VOLUME_DOWN_BUTTON_EVENT__][//__App_Volume_Down_Event_Attach__]"
                      "[//__APP_SIDEBAR_HEADER_CLICK_EVENT__][//__APP_DOUBLE_CLICK_EVENT__]";
  Probe(m).FAppJavascript() = tpl;
  m.GenerateAppEvents(app);
  // Traced: both mounted markers take the code. The blank error event keeps its two spaces and the
  // absent VueJS one becomes empty. The blank back-button event is still attached with its
  // listener. Volume-up has neither element, so both its markers go. The mixed-case volume-down
  // attach marker gets its listener. The absent double-click event empties its marker.
  EXPECT_EQ(Probe(m).FAppJavascript(),
            "[mounted();][mounted();][  ][][   ]"
            "[document.addEventListener('backbutton', self._appEventOnBackButton);][][]"
            "[down();][document.addEventListener('volumedownbutton', "
            "self._appEventOnVolumeDownButton);][header();][]");

  // A debug compile puts the console lines in place of empty error events.
  m.SetInDebugMode(true);
  // The template is restored because the release run above consumed its markers.
  Probe(m).FAppJavascript() = tpl;
  m.GenerateAppEvents(app);
  // Only the start is compared. The console line comes first, followed by a carriage return and
  // the blanks the event held. The absent VueJS error event gets its console line and a carriage
  // return alone.
  EXPECT_TRUE(Probe(m).FAppJavascript().startsWith(
      "[mounted();][mounted();][window.console.error(\"Javascript error:\" + \"\\n\\nError "
      "message: \" + self.error.message + \"\\n\\nError script: \" + self.error.url + "
      "\"\\n\\nLine number: \" + self.error.lineNumber);\r  ][window.console.error(\"VueJS "
      "error:\" + \"\\n\\nError message: \" + self.error.message + \"\\n\\nError info: \" + "
      "self.error.info);\r]"))
      << Probe(m).FAppJavascript().toStdString();
}

// With no Events element at all nothing is replaced, in contrast to the test above, where a
// missing event inside Events empties its markers.
TEST_F(AppScriptTest, WithoutEventsTheMarkersStayAndExtensionScriptsAreAppended) {
  Probe(m).FAppJavascript() = "//__APP_CLICK_EVENT__";
  m.GenerateAppEvents(LoadApp(m, "<App/>"));
  EXPECT_EQ(Probe(m).FAppJavascript(), "//__APP_CLICK_EVENT__");

  // An existing content script with a byte-order mark and CRLF ends: the event code is appended
  // after it, ended by CRLF.
  WriteBytes(Probe(m).FOutputDirPath() + "www/app/scripts/content.js", "\xEF\xBB\xBF// content\r\n");
  m.GenerateAppEvents(LoadApp(m, R"(<App><Events>
      <WebExtensionContentEvent><![CDATA[chrome.x();]]></WebExtensionContentEvent>
      <WebExtensionBackgroundEvent><![CDATA[bg();]]></WebExtensionBackgroundEvent>
    </Events></App>)"));
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "www/app/scripts/content.js"),
            "\xEF\xBB\xBF// content\r\nchrome.x();\r\n");
  // The file that did not exist is created starting with a byte-order mark. The literal is split
  // so the hex escape does not take the following b as one more hex digit.
  EXPECT_EQ(ReadBytes(Probe(m).FOutputDirPath() + "www/app/scripts/background.js"), "\xEF\xBB\xBF"
                                                                           "bg();\r\n");
  EXPECT_TRUE(statuses.contains("Preparing app WebExtension Content event"));
  EXPECT_TRUE(statuses.contains("Preparing app WebExtension Background event"));
}

// With no settings every app field falls back to a fixed default. The inserted text begins with a
// carriage return and ends at the comma after internal, and the template's own carriage return and
// brace follow.
TEST_F(AppScriptTest, AppDataWithDefaults) {
  // The lower-case marker is matched as well.
  Probe(m).FAppJavascript() = "{//__app_data__\r}";
  m.GenerateAppData(LoadApp(m, "<App/>"));
  const QString expected = "{\r"
                           "      id: \"com.quenlix.mavorin\",\r"
                           "      version: \"1.0.0\",\r"
                           "      name: \"New App\",\r"
                           "      shortName: \"NewApp\",\r"
                           "      description: \"Another Quenlix Mavorin app\",\r"
                           "      authorName: \"Quenlix Mavorin\",\r"
                           "      authorEmail: \"info@quenlix.com\",\r"
                           "      authorUrl: \"https://www.quenlix.com\",\r"
                           "      language: \"en\",\r"
                           "      languageName: \"English\",\r"
                           "      textDirection: \"ltr\",\r"
                           "      style: \"scaled\",\r"
                           "      buildNumber: 0,\r"
                           "      theme: \"default\",\r"
                           "      themes: [\"default\"],\r"
                           "      sidebar: {\r"
                           "        item: {\r"
                           "          index: -1,\r"
                           "          subindex: -1\r"
                           "        },\r"
                           "        header: \"\",\r"
                           "        direction: \"left\",\r"
                           "        headerKind: \"light\",\r"
                           "        headerAlign: \"left\",\r"
                           "        imageUrl: \"\",\r"
                           "        items: [],\r"
                           "        itemClickHandler: this._appEventOnSidebarItemClick,\r"
                           "        headerClickHandler: this._appEventOnSidebarHeaderClick\r"
                           "      },\r"
                           "      alert: {\r"
                           "        body: \"\",\r"
                           "        kind: \"\",\r"
                           "        title: \"\",\r"
                           "        buttons: [],\r"
                           "        closeCallback: function () {}\r"
                           "      },\r"
                           "      internal: {\r"
                           "        dialogs: [],\r"
                           "        lastSound: null,\r"
                           "        activeDialog: null,\r"
                           "        mvrdialogs: [],\r"
                           "        defaultLanguage: \"en\",\r"
                           "      },\r}";
  // Compared whole, so any change of order, indentation or a default value shows up.
  EXPECT_EQ(Probe(m).FAppJavascript(), expected);
}

// Double and single quotes become \x22 and \x27 escapes. Scale 0 selects the fixed style where the
// default is scaled. Theme names are lower-cased, and the list is split at commas, keeping the
// empty entry. The sidebar items are inserted unescaped. The language code sets both language and
// defaultLanguage.
TEST_F(AppScriptTest, AppDataEscapesTextAndListsThemes) {
  Probe(m).FAppJavascript() = "//__APP_DATA__";
  m.GenerateAppData(LoadApp(m, R"(<App>
      <Description>Say "hi" to O'Brien</Description><LanguageCode>pt-BR</LanguageCode>
      <Scale>0</Scale><Theme>Dark</Theme><Themes>Dark,,Light</Themes><BuildNumber>12</BuildNumber>
      <Sidebar><Header>A "b"</Header><Kind>dark</Kind><Items><![CDATA[[{"a":1}]]]></Items></Sidebar>
    </App>)"));
  const QString js = Probe(m).FAppJavascript();
  EXPECT_TRUE(js.contains("\r      description: \"Say \\x22hi\\x22 to O\\x27Brien\",\r"));
  EXPECT_TRUE(js.contains("\r      style: \"fixed\",\r"));
  EXPECT_TRUE(js.contains("\r      buildNumber: 12,\r"));
  EXPECT_TRUE(
      js.contains("\r      theme: \"dark\",\r      themes: [\"dark\", \"\", \"light\"],\r"));
  EXPECT_TRUE(js.contains("\r        header: \"A \\x22b\\x22\",\r"));
  EXPECT_TRUE(js.contains("\r        headerKind: \"dark\",\r"));
  EXPECT_TRUE(js.contains("\r        items: [{\"a\":1}],\r"));
  EXPECT_TRUE(js.contains("\r      language: \"pt-BR\","));
  EXPECT_TRUE(js.contains("\r        defaultLanguage: \"pt-BR\",\r"));
}

// Traced through the XML: the name " sum " is trimmed, and the blank argument is dropped so the
// list is (a, b). A blank function name is skipped without an error, "../evil" is refused, and the
// empty code of noArgs still yields its own empty line. Every body opens with the same view,
// views, frames and dialogs variables and keeps the code's leading blanks.
TEST_F(AppScriptTest, UserFunctionsAreGeneratedCachedAndReused) {
  const char *xml = R"(<App><Functions>
      <Function><Name> sum </Name><Arguments>
        <Argument><Name>a</Name></Argument><Argument><Name> </Name></Argument>
        <Argument><Name>b</Name></Argument></Arguments>
        <Code><![CDATA[  return a + b;]]></Code></Function>
      <Function><Name>   </Name><Code><![CDATA[skipped();]]></Code></Function>
      <Function><Name>../evil</Name><Code><![CDATA[evil();]]></Code></Function>
      <Function><Name>noArgs</Name><Code><![CDATA[]]></Code></Function>
    </Functions></App>)";
  Probe(m).FAppJavascript() = "{//__APP_USER_FUNCTIONS__}";
  m.GenerateUserFunctions(LoadApp(m, xml));
  const QString sum = "\r    sum: function (a, b) {\r"
                      "      var\r"
                      "        view = this._getCurrentView(),\r"
                      "        views = this._getLoadedViews(),\r"
                      "        frames = this._getLoadedFrames(),\r"
                      "        dialogs = this._getLoadedDialogs();\r"
                      "  return a + b;\r"
                      "    },";
  const QString noArgs = "\r    noArgs: function () {\r"
                         "      var\r"
                         "        view = this._getCurrentView(),\r"
                         "        views = this._getLoadedViews(),\r"
                         "        frames = this._getLoadedFrames(),\r"
                         "        dialogs = this._getLoadedDialogs();\r"
                         "\r"
                         "    },";
  EXPECT_EQ(Probe(m).FAppJavascript(), "{" + sum + noArgs + "}");
  // Only the path-like name is reported; the blank name is not.
  EXPECT_EQ(errors, QStringList{"Invalid function name: \"../evil\""});
  // The refused name leaves no file outside the cache folder.
  EXPECT_FALSE(QFileInfo::exists(Probe(m).FCacheDir() + "../evil_function.js"));
  EXPECT_TRUE(statuses.contains("Caching the \"sum\" app function."));
  // The cache file holds a byte-order mark, the function text and one more carriage return, each
  // carriage return written as CRLF.
  EXPECT_EQ(ReadBytes(Probe(m).FCacheDir() + "sum_function.js"),
            QByteArray("\xEF\xBB\xBF") + QString(sum + "\r").replace("\r", "\r\n").toUtf8());

  // The cache answers while it is not older than the project file.
  statuses.clear();
  // The second run uses changed code but gets the old body back from the cache, and no caching
  // status is sent.
  Probe(m).FAppJavascript() = "{//__APP_USER_FUNCTIONS__}";
  m.GenerateUserFunctions(LoadApp(m, QString(xml).replace("return a + b;", "return 0;")));
  // The cached text comes back with CRLF ends, so they are folded to carriage returns before
  // comparing.
  EXPECT_EQ(QString(Probe(m).FAppJavascript()).replace("\r\n", "\r"), "{" + sum + noArgs + "}");
  EXPECT_FALSE(statuses.contains("Caching the \"sum\" app function."));

  // A project file edited after the cache was written makes it stale.
  QFile f(Probe(m).FAppFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Setting the project file a minute into the future makes every cache entry older than it, so
  // the new code is compiled in.
  f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  f.close();
  Probe(m).FAppJavascript() = "//__APP_USER_FUNCTIONS__";
  m.GenerateUserFunctions(LoadApp(m, QString(xml).replace("return a + b;", "return 0;")));
  EXPECT_TRUE(Probe(m).FAppJavascript().contains("\r  return 0;\r"));
}

// Names are trimmed. A name with a blank is refused with an error and does not take the catch-all
// alias, so the first valid view, A, gets alias '*'. Both marker spellings are filled, routes are
// joined by commas with none after the last, and each starts with a carriage return.
TEST_F(AppScriptTest, RoutesStartWithTheFirstViewAsCatchAll) {
  Probe(m).FAppJavascript() = "[//__APP_ROUTES__][//__app_routes__]";
  m.GenerateRoutes(LoadApp(m, R"(<App><Views><View Name=" A " /><View Name="bad name" />
      <View Name="B" /></Views></App>)"));
  const QString routes =
      "\r    { path: '/A', alias: '*', name: 'A', component: window.appViews.A, props: function "
      "(route) { app.query = $.isEmptyObject(route.query) ? false : route.query; } },"
      "\r    { path: '/B', name: 'B', component: window.appViews.B, props: function (route) { "
      "app.query = $.isEmptyObject(route.query) ? false : route.query; } }";
  EXPECT_EQ(Probe(m).FAppJavascript(), "[" + routes + "][" + routes + "]");
  EXPECT_EQ(errors, QStringList{"Invalid view name: \"bad name\""});
  EXPECT_TRUE(statuses.contains("Preparing the app views routes"));

  // With no views the marker becomes empty.
  Probe(m).FAppJavascript() = "[//__APP_ROUTES__]";
  m.GenerateRoutes(LoadApp(m, "<App><Views/></App>"));
  EXPECT_EQ(Probe(m).FAppJavascript(), "[]");
}
