// The stages that make a text from the App element, run alone: no project folder, no output
// folder, no compile.
#include "compiler/cordova.h"
#include "compiler/languages.h"
#include "compiler/manifests.h"
#include "compiler/metatags.h"
#include "compiler/themes.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Mavorin::Shared;

namespace {

// The App element of a snippet ("<App>...</App>"), held by `doc`.
pugi::xml_node App(pugi::xml_document &doc, const QString &appXml) {
  // The snippet is wrapped in a Mavorin root before parsing. A parse failure is recorded by
  // EXPECT_TRUE but does not stop the helper, so the caller then gets the empty node that child()
  // returns from a document with no App.
  QString error;
  EXPECT_TRUE(Xml::ParseBytes(doc, ("<Mavorin>" + appXml + "</Mavorin>").toUtf8(), &error))
      << error.toStdString();
  return doc.document_element().child("App");
}

// The widget element of `doc` as text, without the line layout.
QString Widget(const pugi::xml_document &doc) {
  // The whole document is serialized, so the widget must be its first element for the text that
  // follows to be the widget alone.
  QString text = QString::fromUtf8(Xml::Serialize(doc));
  // Removes each CR LF together with the indentation spaces after it, so expected strings can be
  // written on one line. A bare LF would not be removed.
  text.remove(QRegularExpression(QStringLiteral("\r\n *")));
  // Drops anything serialized before the first widget tag.
  return text.mid(text.indexOf(QStringLiteral("<widget")));
}

// Events that record what a pass reports; the name check turns down "bad", the cancel check
// answers true from its `cancelAt`-th call on (0: never).
struct TRecordedEvents {
  // Every report in call order, each prefixed by its kind, so one list comparison checks both
  // content and sequence.
  QStringList lines;
  // cancelCalls counts only while cancelAt is above 0, because the && short-circuits. With
  // cancelAt 2 the first call gives 1 >= 2, false; the second gives 2 >= 2, true; every later call
  // stays true.
  int cancelAt = 0, cancelCalls = 0;
  TPassEvents Events() {
    TPassEvents e;
    // Each callback captures this, so the TRecordedEvents must outlive every pass that uses the
    // events it returns.
    e.Status = [this](const QString &m) { lines << "status: " + m; };
    e.StatusEx = [this](const QString &m) { lines << "detail: " + m; };
    e.CheckName = [this](const QString &name, const char *what) {
      lines << "check " + QString::fromLatin1(what) + ": " + name;
      // Refusing exactly "bad" lets a test see which resources a pass skips: a refused resource
      // gets a check line but no detail line.
      return name != "bad";
    };
    e.Cancelled = [this] { return cancelAt > 0 && ++cancelCalls >= cancelAt; };
    e.Error = [this](const QString &m) { lines << "error: " + m; };
    return e;
  }
};

} // namespace

TEST(LanguagePasses, BlocksFollowTheNameCheckReportInOrderAndStopOnCancel) {
  pugi::xml_document doc;
  const pugi::xml_node app = App(
      doc, "<App><LanguageCode>pt-BR</LanguageCode><Resources>"
           "<Resource><Name>greet</Name><Value><![CDATA[\"oi\"]]></Value>"
           "<Languages><Language Code=\" es \"><Value><![CDATA[\"hola\"]]></Value></Language>"
           "</Languages></Resource>"
           "<Resource><Name>bad</Name><Value><![CDATA[1]]></Value>"
           "<Languages><Language Code=\"es\"><Value><![CDATA[2]]></Value></Language></Languages>"
           "</Resource>"
           "<Resource><Name>blank</Name></Resource></Resources>"
           "<Sidebar><Header>Say \"hi\"</Header><Items><![CDATA[[]]]></Items><Languages>"
           "<Language Code=\"fr\"><Header>Salut</Header></Language>"
           "<Language Code=\"es\"><Header>Hola</Header><Items><![CDATA[ [] ]]></Items></Language>"
           "</Languages></Sidebar></App>");
  TRecordedEvents recorded;
  // The default block carries the App's LanguageCode and all accepted resources. "bad" is refused,
  // "blank" with no Value becomes "", and the quotes in the sidebar header come out as \x22
  // escapes.
  const std::optional<QString> own = DefaultLanguageText(app, recorded.Events());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(*own, "\rwindow.appLangs = [];\r\rwindow.appLangs[\"pt-BR\"] = {\r\r  language: {"
                  "\r    name: \"English\"\r  },\r\r  resources: {\r    greet: \"oi\","
                  "\r    blank: \"\"\r  },\r  sidebar: {\r    header: \"Say \\x22hi\\x22\","
                  "\r    items: []\r  }\r};\r// End of window.appLangs[\"pt-BR\"] = {");
  // Per resource the name check comes before its detail line, and the sidebar status comes only
  // after all resources.
  EXPECT_EQ(recorded.lines,
            QStringList({"status: Preparing app resources", "check resource: greet",
                         "detail: Preparing the \"greet\" app resource", "check resource: bad",
                         "check resource: blank", "detail: Preparing the \"blank\" app resource",
                         "status: Preparing app sidebar resources"}));

  // A translation: only its own values (the code attribute trimmed) and its own sidebar entry;
  // blank items leave the items out.
  TRecordedEvents es;
  // The " es " code attribute matches "es" after trimming. Only greet has an es value and bad is
  // refused, so greet is the only resource. The fr sidebar entry is ignored.
  const std::optional<QString> head =
      TranslationHeadText(app, QStringLiteral("es"), QStringLiteral("Español"), es.Events());
  ASSERT_TRUE(head.has_value());
  // Unlike the default block, the head ends with "}," and not "};". The es items " [] " do not
  // appear, because a blank list is left out.
  EXPECT_EQ(*head, "\r\rwindow.appLangs[\"es\"] = {\r\r  language: {\r    name: \"Español\"\r  },"
                   "\r\r  resources: {\r\r    greet: \"hola\"\r  },\r\r  sidebar: {\r"
                   "\r    header: \"Hola\",\r  },");

  // A cancel between two resources gives nothing, whatever was made before it.
  for (int cancelAt : {1, 2, 3}) {
    TRecordedEvents cancelled;
    cancelled.cancelAt = cancelAt;
    EXPECT_FALSE(DefaultLanguageText(app, cancelled.Events()).has_value()) << cancelAt;
    TRecordedEvents cancelledHead;
    cancelledHead.cancelAt = cancelAt;
    EXPECT_FALSE(
        TranslationHeadText(app, QStringLiteral("es"), QStringLiteral("E"), cancelledHead.Events())
            .has_value())
        << cancelAt;
  }
}

// A sidebar item list reaches applangs.js only as a JSON list, in the default block and in each
// translation: anything else would run as code when the page loads. The default block leaves it
// out silently (the app data stage reports it for app.js); a translation reports it.
TEST(LanguagePasses, SidebarItemsAreWrittenOnlyAsJsonLists) {
  // The exact report a translation makes when it refuses its items. Its absence is checked just as
  // strictly as its presence.
  const QString refused =
      "error: The sidebar Items of the \"es\" language is no JSON list and is left out";
  // Each case gives the same items text to the default sidebar and to the es translation, so both
  // passes are judged on one input.
  struct {
    const char *items;
    const char *defaultLine;    // the default block's items line
    const char *translatedLine; // the translation's, "" for none
    bool reported;              // by the translation
  } cases[] = {
      {R"([{"text": "A", "items": []}])", R"(items: [{"text": "A", "items": []}])",
       R"(items: [{"text": "A", "items": []}])", false},
      {" [ ] ", "items:  [ ] ", "items:  [ ] ", false},
      {" [] ", "items:  [] ", "", false},
      {"[]", "items: []", "", false},
      {R"([{"text": (window.PWN=2) && "B", "items": []}])", "items: []", "", true},
      {R"([{"text": "A"}]; window.PWN=3; [)", "items: []", "", true},
      {R"({"text": "A"})", "items: []", "", true},
      {"x", "items: []", "", true},
  };
  for (const auto &c : cases) {
    const QString items = QString::fromUtf8(c.items);
    pugi::xml_document doc;
    const pugi::xml_node app = App(doc, "<App><Sidebar><Items><![CDATA[" + items +
                                            "]]></Items><Languages>"
                                            "<Language Code=\"es\"><Items><![CDATA[" +
                                            items +
                                            "]]></Items></Language>"
                                            "</Languages></Sidebar></App>");
    TRecordedEvents own;
    const std::optional<QString> block = DefaultLanguageText(app, own.Events());
    ASSERT_TRUE(block.has_value()) << c.items;
    // The items line must be the sidebar's last member and be followed by the block's closing
    // "};".
    EXPECT_TRUE(
        block->contains("\r  sidebar: {\r    " + QString::fromUtf8(c.defaultLine) + "\r  }\r};"))
        << c.items << "\n"
        << block->toStdString();
    // The default block never reports refused items, whatever the case.
    EXPECT_FALSE(own.lines.join('\n').contains("error: ")) << c.items;

    TRecordedEvents es;
    const std::optional<QString> head =
        TranslationHeadText(app, QStringLiteral("es"), QStringLiteral("E"), es.Events());
    ASSERT_TRUE(head.has_value()) << c.items;
    const QString line = QString::fromUtf8(c.translatedLine);
    // With no items line the expected ending collapses to "\r  sidebar: {\r\r  },".
    EXPECT_TRUE(
        head->endsWith("\r  sidebar: {\r" + (line.isEmpty() ? "" : "\r    " + line) + "\r  },"))
        << c.items << "\n"
        << head->toStdString();
    // The report must appear exactly for the cases marked reported, never for accepted or blank
    // lists.
    EXPECT_EQ(es.lines.contains(refused), c.reported) << c.items;
  }
}

TEST(MetaTagsPass, InfoTagsCustomLinesAndNoMetadata) {
  struct {
    const char *app;
    // The last case has no Metadata element at all, so the pass must give no value rather than an
    // empty text.
    const char *expected; // nullptr: no Metadata, nothing to put in place
  } cases[] = {
      {"<App><Name>A&amp;B</Name><Metadata><Info>0</Info></Metadata></App>",
       "<meta name=\"generator\" content=\"Quenlix Mavorin 2021.41 - https://www.quenlix.com\" />"},
      {"<App><Metadata><Info>0</Info><Custom><![CDATA[<meta a />\r\n<meta b />]]></Custom>"
       "</Metadata></App>",
       "<meta name=\"generator\" content=\"Quenlix Mavorin 2021.41 - https://www.quenlix.com\" />"
       "\r   <meta a />\r   <meta b />"},
      // Defaults of the author values; the name and description escaped for the attribute.
      {"<App><Name>\"Q\" &lt;1&gt;</Name><Metadata/></App>",
       "<meta name=\"generator\" content=\"Quenlix Mavorin 2021.41 - https://www.quenlix.com\" />"
       "\r   <meta name=\"description\" content=\"&quot;Q&quot; &lt;1&gt; - \" />"
       "\r   <meta name=\"author\" content=\"Mavorin - info@quenlix.com - "
       "https://www.quenlix.com\" />"},
      {"<App><Name>A</Name></App>", nullptr},
  };
  for (const auto &c : cases) {
    pugi::xml_document doc;
    const std::optional<QString> text = MetaTagsText(App(doc, c.app));
    // A null expected value selects the no-value check and skips the text comparison.
    if (!c.expected) {
      EXPECT_FALSE(text.has_value()) << c.app;
      continue;
    }
    ASSERT_TRUE(text.has_value()) << c.app;
    EXPECT_EQ(*text, QString::fromUtf8(c.expected)) << c.app;
  }

  pugi::xml_document doc;
  // With no Style the result is an empty QString. With one, the style follows a comment line.
  EXPECT_EQ(AppStyleText(App(doc, "<App><Name>A</Name></App>")), QString());
  pugi::xml_document styled;
  EXPECT_EQ(AppStyleText(App(styled, "<App><Style><![CDATA[.a { }]]></Style></App>")),
            "\r/* App style */\r.a { }");
}

TEST(ThemesPass, MainThemeExtraThemesAndStyleName) {
  struct {
    const char *app;
    const char *theme;
    // The raw unsafe theme text as written, reported back to the caller through InvalidTheme.
    const char *invalid; // nullptr: none replaced
    QStringList extra;
  } cases[] = {
      {"<App/>", "default", nullptr, {}},
      {"<App><Theme>Dark</Theme><Themes>Blue,,DARK,default,blue</Themes></App>",
       "dark",
       nullptr,
       {"blue", "default", "blue"}},
      // An unsafe main theme falls back to the default one, which the extra list then drops;
      // unsafe extra names are kept for the copy to report.
      {"<App><Theme>../evil</Theme><Themes>default,../x,red</Themes></App>",
       "default",
       "../evil",
       {"../x", "red"}},
  };
  for (const auto &c : cases) {
    pugi::xml_document doc;
    const TThemeChoice choice = ChooseThemes(App(doc, c.app));
    EXPECT_EQ(choice.Theme, QString::fromUtf8(c.theme)) << c.app;
    // Mapping an empty optional to "(none)" lets one comparison check both presence and value.
    EXPECT_EQ(choice.InvalidTheme.value_or(QStringLiteral("(none)")),
              c.invalid ? QString::fromUtf8(c.invalid) : QStringLiteral("(none)"))
        << c.app;
    EXPECT_EQ(choice.Extra, c.extra) << c.app;
  }
  TCompileContext ctx;
  ctx.Scale = true;
  // The style name depends only on Scale.
  EXPECT_EQ(AppStyleName(ctx), "scaled");
  ctx.Scale = false;
  EXPECT_EQ(AppStyleName(ctx), "fixed");
}

TEST(ManifestPasses, DefaultsOfAnEmptyAppAndItsSections) {
  pugi::xml_document doc;
  const pugi::xml_node app = App(doc, "<App><Webapp/><ProWebApp/></App>");
  // Every value in an empty ProWebApp section comes from defaults, including the icon path and
  // size.
  EXPECT_EQ(ProWebAppManifestText(app, app.child("ProWebApp")),
            "{\r \"short_name\": \"New App\",\r \"name\": \"Another Mavorin app\",\r"
            " \"icons\": [{\r  \"src\": \"app/images/icon.png\",\r  \"type\": \"image/png\",\r"
            "  \"sizes\": \"512x512\"\r }],\r \"theme_color\": \"#FFFFFF\",\r"
            " \"background_color\": \"#FFFFFF\",\r \"start_url\": \"index.html\",\r"
            " \"display\": \"standalone\",\r \"orientation\": \"portrait-primary\"\r}");
  const QString webapp = WebappManifestText(app, app.child("Webapp"));
  EXPECT_TRUE(webapp.startsWith("{\r \"version\": \"1.0.0\",\r \"name\": \"New App\",\r"
                                " \"description\": \"Another Quenlix Mavorin app\",\r"))
      << webapp.toStdString();
  // fullscreen is written as the string "false", not as a JSON boolean.
  EXPECT_TRUE(webapp.contains("\r \"fullscreen\": \"false\",\r"));
  EXPECT_EQ(CordovaPackageJsonText(app),
            "{\r \"name\": \"com.mavorin\",\r \"displayName\": \"New App\",\r"
            " \"version\": \"1.0.0\",\r \"description\": \"Another Quenlix Mavorin app\"\r}");
}

TEST(ManifestPasses, WebExtensionFilesDevtoolsAndCancel) {
  pugi::xml_document doc;
  const pugi::xml_node app =
      App(doc, "<App><Files><Scripts>"
               "<File Path=\"C:\\lib\\bg.js\" Query=\"v=2\" IsBackground=\"True\"/>"
               "<File Path=\"https://cdn.example/x.js\" Query=\"a=1\" IsContent=\"True\"/>"
               "<File Path=\"\" IsContent=\"True\"/>"
               "<File Path=\"/lib/skip.js\" IsContent=\"False\"/>"
               "</Scripts><Styles>"
               "<File Path=\"/home/u/look &quot;1&quot;.css\" IsContent=\"True\"/>"
               "</Styles></Files></App>");
  // The background script keeps only its file name under www/app/scripts plus its Query. The
  // content URL keeps its full path and Query. The empty and IsContent False entries are left out.
  // The generated background.js and content.js come after the listed files.
  const std::optional<QString> text = WebExtensionManifestText(app, false);
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->contains("\r  \"scripts\": [\"www/app/scripts/bg.js?v=2\", "
                             "\"www/app/scripts/background.js\"]\r"))
      << text->toStdString();
  EXPECT_TRUE(text->contains("\r  \"js\": [\"https://cdn.example/x.js?a=1\", "
                             "\"www/app/scripts/content.js\"],\r"));
  // The style's file name keeps its quote characters, escaped for JSON.
  EXPECT_TRUE(text->contains("\r  \"css\": [\"www/app/styles/look \\\"1\\\".css\"]\r"));
  EXPECT_TRUE(text->endsWith("\r  \"default_popup\": \"www/index.html\"\r }\r}"));
  EXPECT_FALSE(text->contains("devtools_page"));
  // With the devtools flag the popup object closes with "}," and devtools_page follows it as the
  // last key.
  EXPECT_TRUE(WebExtensionManifestText(app, true)->endsWith(
      "\r },\r \"devtools_page\": \"www/app/files/devtools/index.html\"\r}"));

  // A cancel between two files: no manifest at all, and no file is looked at after it.
  int asked = 0;
  // The cancel check answers true on its second call. asked then stays at 2, so no file is checked
  // after the cancel.
  EXPECT_FALSE(WebExtensionManifestText(app, false, [&] { return ++asked == 2; }).has_value());
  EXPECT_EQ(asked, 2);
}

TEST(CordovaConfigPasses, WidgetHeadPreferencesAndPlugins) {
  pugi::xml_document doc;
  const pugi::xml_node app =
      App(doc, "<App><Name>N</Name><Cordova><General><Orientation>2</Orientation></General>"
               "<Android><ID>com.a</ID></Android><IOS><ID></ID></IOS>"
               "<Splash><SplashWidth>99</SplashWidth></Splash>"
               "<Plugins><CameraPlugin>1</CameraPlugin><DevicePlugin>1</DevicePlugin>"
               "<Custom><![CDATA[  one  \r\n\r\ntwo]]></Custom></Plugins></Cordova></App>");
  pugi::xml_document out;
  // Builds the head without splash preferences into its own document, so the splash run below
  // cannot leak into it.
  const QString plain = [&] {
    pugi::xml_node widget = out.append_child("widget");
    AddCordovaWidgetHead(widget, app, false);
    return Widget(out);
  }();
  EXPECT_TRUE(plain.contains("android-packageName=\"com.a\"")) << plain.toStdString();
  EXPECT_FALSE(plain.contains("ios-CFBundleIdentifier")); // an empty ID is left out
  EXPECT_TRUE(plain.contains("<name short=\"N\">N</name><description>N</description>"));
  // An Orientation of 2 is written as landscape.
  EXPECT_TRUE(plain.contains("<preference name=\"orientation\" value=\"landscape\" />"));
  EXPECT_FALSE(plain.contains("SplashScreen")); // SplashMaintainAspectRatio is always there
  EXPECT_FALSE(plain.contains("gap:plugin"));

  pugi::xml_document withSplash;
  pugi::xml_node widget = withSplash.append_child("widget");
  // With splash on, SplashScreenWidth takes the project's 99 while SplashScreenDelay and the
  // background color take defaults. The color preference is the widget's last child.
  AddCordovaWidgetHead(widget, app, true);
  const QString splash = Widget(withSplash);
  EXPECT_TRUE(splash.contains("<preference name=\"SplashScreenDelay\" value=\"3000\" />"));
  EXPECT_TRUE(splash.contains("<preference name=\"SplashScreenWidth\" value=\"99\" />"));
  EXPECT_TRUE(splash.endsWith(
      "<preference name=\"SplashScreenBackgroundColor\" value=\"#464646\" /></widget>"));

  pugi::xml_document plugins;
  pugi::xml_node pluginWidget = plugins.append_child("widget");
  AddCordovaConfigPlugins(pluginWidget, app);
  // The whitelist plugin comes first, and device comes before camera even though the project lists
  // camera first. The Custom lines are trimmed with blank lines dropped, each becoming its own npm
  // plugin.
  EXPECT_EQ(Widget(plugins),
            "<widget><gap:plugin name=\"cordova-plugin-whitelist\" source=\"npm\" />"
            "<gap:plugin name=\"cordova-plugin-device\" source=\"npm\" />"
            "<gap:plugin name=\"cordova-plugin-camera\" source=\"npm\" />"
            "<gap:plugin name=\"one\" source=\"npm\" />"
            "<gap:plugin name=\"two\" source=\"npm\" /></widget>");
}
