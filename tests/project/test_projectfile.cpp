// The project file: element set, value encodings, every descriptor table both ways, the release
// signing crossing, CDATA content, byte-order marks and list entries.
#include "project/appdata.h"
#include "project/optionfields.h"
#include "project/projectfields.h"
#include "project/viewdesigner.h"
#include "shared/xmlcodec.h"
#include "support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
namespace Xml = Mavorin::Shared::Xml;

namespace {

// Serializes the whole project into the bytes that each check inspects or reads back.
QByteArray Bytes(TAppData &app) {
  return app.BuildProjectBytes();
}

// Returns App under whatever the root element is. If the parse fails, the EXPECT marks the test
// failed, and the null node that comes back gives empty results to later pugixml lookups.
pugi::xml_node AppNode(pugi::xml_document &doc, const QByteArray &bytes) {
  QString error;
  EXPECT_TRUE(Xml::ParseBytes(doc, bytes, &error)) << error.toStdString();
  return doc.document_element().child("App");
}

// Reads bytes into a fresh app; returns the view entries.
std::vector<TAppData::TViewEntry> ReadInto(TAppData &app, const QByteArray &bytes,
                                           bool expectOk = true) {
  // Both steps use EXPECT, so a failure is reported and the test goes on with whatever state the
  // app holds.
  pugi::xml_document doc;
  QString error;
  EXPECT_TRUE(Xml::ParseBytes(doc, bytes, &error)) << error.toStdString();
  std::vector<TAppData::TViewEntry> views;
  EXPECT_EQ(app.ReadProjectDocument(doc, views, &error), expectOk) << error.toStdString();
  return views;
}

// Wraps the App content in a declaration and a root element that carries a Version attribute, with
// no byte-order mark. Tests pass another root name to check the reading that depends on the root.
QByteArray Project(const QByteArray &appInner, const QByteArray &root = "Mavorin") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + " Version=\"2021.41\"><App>" +
         appInner + "</App></" + root + ">";
}

// Only element children are collected, so text, CDATA and whitespace nodes cannot disturb the
// order comparisons.
QStringList ChildNames(const pugi::xml_node &node) {
  QStringList names;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element)
      names.append(QString::fromUtf8(child.name()));
  return names;
}

} // namespace

TEST(ProjectFile, NewAppWritesExactlyTheListedElements) {
  TAppData app;
  const QByteArray bytes = Bytes(app);
  // The writer emits two UTF-8 byte-order marks before the declaration.
  // OneOrTwoByteOrderMarksReadAlike shows that the reader accepts two, one or none.
  ASSERT_TRUE(
      bytes.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
  EXPECT_TRUE(bytes.endsWith("</Mavorin>\r\n"));
  // The two counts are equal only if there is no bare line feed anywhere in the file.
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";

  pugi::xml_document doc;
  pugi::xml_node appNode = AppNode(doc, bytes);
  EXPECT_STREQ(doc.document_element().name(), "Mavorin");
  EXPECT_STREQ(doc.document_element().attribute("Version").value(), "2021.41");
  // A new app writes only these elements, in this order. Icon, Zoom, Style and the style blocks
  // are absent at a new app's values; the full order is checked in
  // EveryElementIsWrittenInItsOrder.
  EXPECT_EQ(ChildNames(appNode),
            QStringList({"ID",       "Name",        "ShortName",    "Version",      "Width",
                         "Height",   "Description", "AuthorName",   "AuthorUrl",    "AuthorEmail",
                         "Created",  "Sidebar",     "Events",       "Translations", "Metadata",
                         "Webapp",   "ProWebApp",   "WebExtension", "Functions",    "Resources",
                         "Cordova",  "Views",       "Dialogs",      "Frames",       "Files",
                         "Generator"}));
  EXPECT_EQ(ChildNames(appNode.child("Sidebar")), QStringList({"Languages"}));
  EXPECT_EQ(ChildNames(appNode.child("Cordova")),
            QStringList({"General", "Plugins", "Electron", "Android", "IOS", "Windows", "Phonegap",
                         "Platforms", "Splash", "Config", "Paths"}));
  // Every Cordova group is written as an empty element except Splash. SplashHeight, with its value
  // of 200, is the only group child a new app writes.
  for (pugi::xml_node section : appNode.child("Cordova").children()) {
    if (QByteArray(section.name()) == "Splash")
      EXPECT_EQ(ChildNames(section), QStringList({"SplashHeight"}));
    else
      EXPECT_TRUE(ChildNames(section).isEmpty()) << section.name();
  }
  EXPECT_STREQ(appNode.child("Cordova").child("Splash").child_value("SplashHeight"), "200");
  EXPECT_EQ(ChildNames(appNode.child("Files")),
            QStringList({"Styles", "Scripts", "Folders", "Images", "Others"}));
  for (const char *empty : {"Events", "Translations", "Metadata", "Webapp", "ProWebApp",
                            "WebExtension", "Functions", "Resources", "Views"})
    EXPECT_TRUE(ChildNames(appNode.child(empty)).isEmpty()) << empty;
  // The values of a new app.
  EXPECT_STREQ(appNode.child_value("ID"), "com.quenlix.mavorin");
  EXPECT_STREQ(appNode.child_value("Name"), "New App");
  EXPECT_STREQ(appNode.child_value("ShortName"), "NewApp");
  EXPECT_STREQ(appNode.child_value("Width"), "-1");
  EXPECT_STREQ(appNode.child_value("AuthorName"), "Quenlix Mavorin");
  EXPECT_STREQ(appNode.child_value("Description"), "Another Quenlix Mavorin app");
}

// Reading a file does not produce these values. They come from the option records' constructors,
// and AMissingSectionKeepsTheNewAppValues shows that a missing section leaves them in place.
TEST(ProjectFile, NewAppOptionRecordsHoldTheirConstructorDefaults) {
  TAppData app;
  const TCordovaOptions &c = app.CordovaOptions;
  EXPECT_TRUE(c.General.OverScroll);
  EXPECT_EQ(c.General.Orientation, aoPortrait);
  EXPECT_EQ(c.General.StatusBarBackgroundColor, "#000");
  EXPECT_EQ(c.Android.MinSdkVersion, 22);
  EXPECT_EQ(c.Android.TargetSdkVersion, 29);
  EXPECT_TRUE(c.Android.KeepRunning);
  EXPECT_TRUE(c.IOS.UseWKWebView);
  EXPECT_EQ(c.IOS.DeploymentTarget, "11.0");
  EXPECT_TRUE(c.IOS.ReleaseSign.BuildFlags.isEmpty());
  EXPECT_EQ(c.SplashScreen.SplashHeight, 200);
  EXPECT_EQ(c.SplashScreen.SpinnerColor, "#FFFFFF");
  EXPECT_EQ(c.Config.ShellEOL, sseolNL);
  EXPECT_EQ(c.Phonegap.CLIVersion, "9.0.0");
  EXPECT_EQ(c.Windows.ArchitectureType, "x86");
  EXPECT_EQ(app.ProWebAppOptions.DisplayMode, 1);
  EXPECT_EQ(app.ProWebAppOptions.OrientationMode, 6);
  EXPECT_EQ(app.ProWebAppOptions.BgColor, "#fff");
  EXPECT_FALSE(app.WebappOptions.WebappFullscreen);
  EXPECT_FALSE(app.WebExtOptions.CreateWebExtManifest);
  EXPECT_EQ(app.Theme.Value(), "Default");
  EXPECT_EQ(app.TextDirection.Value(), "ltr");
  EXPECT_EQ(app.SidebarHeaderKind.Value(), "light");
  // Lines gives the choices a property offers; Value is the selected one.
  EXPECT_EQ(app.SidebarHeaderAlign.Lines(), QStringList({"left", "right", "center"}));
}

// The reader's defaults for missing elements differ from a new app's values.
TEST(ProjectFile, ValueEncodings) {
  // Each case reads one App fragment into a fresh app and checks one field through get. A fresh
  // app per case means no value left by an earlier case can pass for a reader default.
  struct Case {
    const char *inner;
    std::function<QVariant(const TAppData &)> get;
    QVariant expected;
  };
  const auto scale = [](const TAppData &a) { return QVariant(a.Scale); };
  const auto zoom = [](const TAppData &a) { return QVariant(a.AllowZoom); };
  const auto width = [](const TAppData &a) { return QVariant(a.Width); };
  const auto name = [](const TAppData &a) { return QVariant(a.AppName); };
  const auto icon = [](const TAppData &a) { return QVariant(a.Icon); };
  const auto style = [](const TAppData &a) { return QVariant(a.Style); };
  const auto shortName = [](const TAppData &a) { return QVariant(a.ShortName); };
  const auto description = [](const TAppData &a) { return QVariant(a.Description); };
  const auto splashHeight = [](const TAppData &a) {
    return QVariant(a.CordovaOptions.SplashScreen.SplashHeight);
  };
  const auto fullScreen = [](const TAppData &a) {
    return QVariant(a.WebappOptions.WebappFullscreen);
  };
  // Scale and Zoom parse differently. Scale is false only for "false" or "0", so "True", "yes" and
  // a missing Scale all read true. Zoom is true only for "true" or "1". A Width that is not wholly
  // an integer ("abc", "12a") falls back to 320, while a negative value such as -7 is kept.
  const Case cases[] = {
      {"<Scale>True</Scale>", scale, true}, // words in capitals are no Booleans
      {"<Zoom>True</Zoom>", zoom, false},
      {"<Zoom>true</Zoom>", zoom, true},
      {"<Zoom>1</Zoom>", zoom, true},
      {"<Scale>false</Scale>", scale, false},
      {"<Scale>0</Scale>", scale, false},
      {"<Scale>yes</Scale>", scale, true},
      {"", scale, true},
      {"<Width>abc</Width>", width, 320},
      {"<Width>12a</Width>", width, 320},
      {"<Width>-7</Width>", width, -7},
      {"", width, 320},
      {"<Name>  Shop \r\n</Name>", name, "Shop"},
      {"", name, "New App"},
      {"<Name>Shop</Name>", shortName, "Shop"},         // ShortName missing: the Name just read
      {"<Name>Shop</Name><ShortName/>", shortName, ""}, // present but empty: empty text
      {"<Icon/>", icon, ""},
      {"", description, "Another Mavorin app"},
      {"<Style><![CDATA[  a { }\r\n  ]]></Style>", style, "  a { }\r\n  "},
      {"<Style>  plain  </Style>", style, ""}, // no CDATA section: the default
      {"<Cordova><Splash/></Cordova>", splashHeight, 200},
      {"<Webapp/>", fullScreen, false},
  };
  // Text cases: Name is trimmed, including CR LF. A missing ShortName takes the Name just read.
  // Style is read only from a CDATA section, whose spaces and CR LF are kept untrimmed. An empty
  // Splash section keeps the height of 200.
  for (const Case &c : cases) {
    TAppData app;
    ReadInto(app, Project(c.inner));
    EXPECT_EQ(c.get(app), c.expected) << c.inner;
  }
}

// Milliseconds are written as three digits after the seconds. The reader also accepts unpadded
// month, day and hour and a time without milliseconds.
TEST(ProjectFile, CreatedDateTimeReadsAndWritesMilliseconds) {
  TAppData app;
  ReadInto(app, Project("<Created>2021-10-13T09:05:01.123</Created>"));
  EXPECT_EQ(app.CreatedDate, QDateTime(QDate(2021, 10, 13), QTime(9, 5, 1, 123)));
  pugi::xml_document doc;
  EXPECT_STREQ(AppNode(doc, Bytes(app)).child_value("Created"), "2021-10-13T09:05:01.123");

  // A fallback at or after this mark shows that an unreadable date becomes the clock at reading,
  // not a fixed value.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  TAppData bad;
  ReadInto(bad, Project("<Created>13/10/2021</Created>"));
  EXPECT_GE(bad.CreatedDate, before) << "an unreadable date reads as the time of reading";
  TAppData noSeconds;
  ReadInto(noSeconds, Project("<Created>2021-1-3T9:05:01</Created>"));
  EXPECT_EQ(noSeconds.CreatedDate, QDateTime(QDate(2021, 1, 3), QTime(9, 5, 1)));
}

// ---- every descriptor table, both ways ----------------------------------------------------------

namespace {

// Chooses a value that differs from the writer's default so the element is always written. An
// integer is 2 unless the default is 2, in which case it is 1; a Boolean is the negated default.
// The text sample carries a non-ASCII letter and the XML specials <, >, & and quotes. The CDATA
// sample has edge spaces, CR LF and a "]]>" sequence. The timestamp's millisecond value is below
// 10.
template <class T> QVariant SampleFor(const TFieldDesc<T> &field) {
  switch (field.Kind) {
  case TValueKind::Text:
    return QStringLiteral("Ä <value> & \"more\"");
  case TValueKind::CData:
    return QStringLiteral("  first line\r\nif (a[b[0]]>1) {}\r\nlast  ");
  case TValueKind::Integer:
    return field.WriterDefault.toInt() == 2 ? 1 : 2;
  case TValueKind::Boolean:
    return !field.WriterDefault.toBool();
  case TValueKind::DateTime:
    return QDateTime(QDate(2020, 2, 29), QTime(23, 59, 58, 7));
  }
  return {};
}

// For each field: a non-default value survives write and read; a value at the writer's default
// is not written; a missing element inside a present section reads as the table's default.
template <class T>
void CheckTable(const char *section, const TFieldTable<T> &table,
                std::function<T &(TAppData &)> part,
                std::function<pugi::xml_node(pugi::xml_node app)> sectionNode) {
  // part picks the object the table's setters act on, and sectionNode finds the written section
  // starting from App. Each field gets up to three independent apps, one per property being
  // checked.
  for (const auto &field : table) {
    SCOPED_TRACE(std::string(section) + "/" + field.Element);
    const QVariant sample = SampleFor(field);
    {
      TAppData app;
      field.Set(part(app), sample);
      const QByteArray bytes = Bytes(app);
      pugi::xml_document doc;
      pugi::xml_node node = sectionNode(AppNode(doc, bytes));
      EXPECT_TRUE(node.child(field.Element)) << "written";
      TAppData back;
      ReadInto(back, bytes);
      EXPECT_EQ(field.Get(part(back)), sample);
    }
    // Only UnlessDefault fields are left out at the writer's default; fields with other rules are
    // written regardless.
    if (field.Rule == TWriteRule::UnlessDefault) {
      TAppData app;
      field.Set(part(app), field.WriterDefault);
      pugi::xml_document doc;
      pugi::xml_node node = sectionNode(AppNode(doc, Bytes(app)));
      EXPECT_FALSE(node.child(field.Element)) << "not written at its default";
    }
    // A field with no MissingFrom has its own default for a missing element inside a present
    // section. The reading app is preloaded with the sample, so a reader that left the field
    // untouched fails the comparison against Missing.
    if (!field.MissingFrom) {
      // Read a file whose section exists without the element into an app holding the sample.
      TAppData app;
      field.Set(part(app), sample);
      pugi::xml_document doc;
      pugi::xml_node appNode = AppNode(doc, Bytes(app));
      pugi::xml_node node = sectionNode(appNode);
      // Every copy is removed, so no repeated element can still supply the value.
      while (node.child(field.Element))
        node.remove_child(field.Element);
      std::vector<TAppData::TViewEntry> views;
      TAppData back;
      field.Set(part(back), sample);
      // No error string is passed in; the read has to succeed regardless.
      ASSERT_TRUE(back.ReadProjectDocument(doc, views, nullptr));
      EXPECT_EQ(field.Get(part(back)), field.Missing) << "missing element";
    }
  }
}

} // namespace

// The four App-level tables all act on TAppData itself and differ only in the section that holds
// their elements; head fields sit directly in App.
TEST(ProjectFile, EveryAppTableRoundTrips) {
  auto self = [](TAppData &a) -> TAppData & { return a; };
  auto app = [](pugi::xml_node n) { return n; };
  CheckTable<TAppData>("App", AppHeadFields(), self, app);
  CheckTable<TAppData>("Sidebar", SidebarFields(), self,
                       [](pugi::xml_node n) { return n.child("Sidebar"); });
  CheckTable<TAppData>("Metadata", MetadataFields(), self,
                       [](pugi::xml_node n) { return n.child("Metadata"); });
  CheckTable<TAppData>("Events", EventFields(), self,
                       [](pugi::xml_node n) { return n.child("Events"); });
}

TEST(ProjectFile, EveryOptionTableRoundTrips) {
  CheckTable<TWebappOptions>(
      "Webapp", WebappFields(), [](TAppData &a) -> TWebappOptions & { return a.WebappOptions; },
      [](pugi::xml_node n) { return n.child("Webapp"); });
  CheckTable<TProWebAppOptions>(
      "ProWebApp", ProWebAppFields(),
      [](TAppData &a) -> TProWebAppOptions & { return a.ProWebAppOptions; },
      [](pugi::xml_node n) { return n.child("ProWebApp"); });
  CheckTable<TWebExtOptions>(
      "WebExtension", WebExtFields(),
      [](TAppData &a) -> TWebExtOptions & { return a.WebExtOptions; },
      [](pugi::xml_node n) { return n.child("WebExtension"); });
  // Each Cordova group has its own table. The group name is copied into a std::string captured by
  // value, so the node finder holds its own copy of the name.
  for (const auto &section : CordovaSections()) {
    const std::string name = section.Element;
    CheckTable<TCordovaOptions>(
        section.Element, *section.Fields,
        [](TAppData &a) -> TCordovaOptions & { return a.CordovaOptions; },
        [name](pugi::xml_node n) { return n.child("Cordova").child(name.c_str()); });
  }
}

// Every element present at once, checked against the writing order element by element (the
// round trips above only look for each element on its own).
TEST(ProjectFile, EveryElementIsWrittenInItsOrder) {
  // Every field of every table is set to its non-default sample so every optional element is
  // written. Style blocks, a plugin, a function with one argument and a resource with one
  // translation are added so that these list entries also show their child order.
  TAppData app;
  auto fill = [](auto &object, const auto &table) {
    for (const auto &field : table)
      field.Set(object, SampleFor(field));
  };
  fill(app, AppHeadFields());
  fill(app, SidebarFields());
  fill(app, MetadataFields());
  fill(app, EventFields());
  fill(app.WebappOptions, WebappFields());
  fill(app.ProWebAppOptions, ProWebAppFields());
  fill(app.WebExtOptions, WebExtFields());
  for (const auto &section : CordovaSections())
    fill(app.CordovaOptions, *section.Fields);
  // A new app writes none of the three style blocks, so each is set here to make it appear.
  app.NormalStyle.SetFromString("color: #ff0000; ");
  app.HoverStyle.SetFromString("color: #00ff00; ");
  app.FocusStyle.SetFromString("color: #0000ff; ");
  app.IncludedAppPlugins = {"p1"};
  auto function = std::make_unique<TAppFunctionDefinition>();
  function->Arguments.push_back(std::make_unique<TAppFunctionArgument>());
  app.AppFunctions.push_back(std::move(function));
  auto language = std::make_unique<TAppResourceLanguage>();
  language->Code = "es";
  language->Value = "Hola";
  auto resource = std::make_unique<TAppResourceDefinition>();
  resource->Languages.push_back(std::move(language));
  app.AppResources.push_back(std::move(resource));

  pugi::xml_document doc;
  const pugi::xml_node a = AppNode(doc, Bytes(app));
  const pugi::xml_node cordova = a.child("Cordova");
  // Each case pairs a node with its exact child order; a missing node yields an empty list and
  // fails. IOS has no ReleaseSignPackageType element, because the release package type is written
  // into ReleaseSignBuildFlags, as ReleaseSigningCrossingBothWays shows.
  const struct {
    pugi::xml_node node;
    QStringList names;
  } cases[] = {
      {a, {"ID",           "Name",         "ShortName",       "Version",      "Icon",
           "Width",        "Height",       "MaxWidth",        "MaxHeight",    "Scale",
           "Zoom",         "Theme",        "Themes",          "Description",  "AuthorName",
           "AuthorUrl",    "AuthorEmail",  "LanguageCode",    "LanguageName", "TextDirection",
           "Created",      "BuildNumber",  "AutoBuildNumber", "BeforeBuild",  "AfterBuild",
           "Style",        "Sidebar",      "NormalStyle",     "HoverStyle",   "FocusStyle",
           "Events",       "Translations", "Metadata",        "Webapp",       "ProWebApp",
           "WebExtension", "Functions",    "Resources",       "Cordova",      "Views",
           "Dialogs",      "Frames",       "Plugins",         "Files",        "Generator"}},
      {a.child("Sidebar"), {"Header", "Kind", "Align", "Direction", "Image", "Items", "Languages"}},
      {a.child("Events"),
       {"DomReadyEvent",
        "ContextMenuEvent",
        "BatteryStatusEvent",
        "BatteryLowEvent",
        "BatteryCriticalEvent",
        "DeviceReadyEvent",
        "PauseEvent",
        "VueJsErrorEvent",
        "JavascriptErrorEvent",
        "ResumeEvent",
        "ResizeEvent",
        "MessageEvent",
        "OnlineEvent",
        "OfflineEvent",
        "BackButtonEvent",
        "VolumeUpButtonEvent",
        "VolumeDownButtonEvent",
        "OrientationChangeEvent",
        "KeyUpEvent",
        "KeyDownEvent",
        "ClickEvent",
        "DblClickEvent",
        "MouseUpEvent",
        "MouseDownEvent",
        "MouseMoveEvent",
        "ViewChangeEvent",
        "WebExtensionMsgEvent",
        "WebExtensionContentEvent",
        "WebExtensionBackgroundEvent",
        "MountedEvent",
        "SwipeRightEvent",
        "SwipeLeftEvent",
        "SidebarItemClickEvent",
        "SidebarHeaderClickEvent"}},
      {a.child("Metadata"), {"Info", "Custom"}},
      {a.child("Webapp"), {"FullScreen", "CreateManifest"}},
      {a.child("ProWebApp"), {"CreateManifest", "Display", "Orientation", "BgColor", "ThemeColor"}},
      {a.child("WebExtension"), {"CreateManifest"}},
      {a.child("Functions").child("Function"), {"Name", "Description", "Arguments", "Code"}},
      {a.child("Functions").child("Function").child("Arguments").child("Argument"),
       {"Name", "Type", "Description"}},
      {a.child("Resources").child("Resource"), {"Name", "Value", "Languages"}},
      {cordova.child("General"),
       {"CreateConfig", "FullScreen", "OverScroll", "Orientation", "StatusBarStyle",
        "StatusBarBgColor", "StatusBarOverlay"}},
      {cordova.child("Plugins"),
       {"DevicePlugin", "FilesPlugin", "Media", "NetworkPlugin", "CameraPlugin", "BatteryPlugin",
        "DialogsPlugin", "BrowserPlugin", "MediaCapture", "LocationPlugin", "VibrationPlugin",
        "StatusBarPlugin", "OrientationPlugin", "Custom"}},
      {cordova.child("Electron"),
       {"Settings", "DebugWindowsSignCertFilePath", "DebugWindowsSignCertPassword",
        "ReleaseWindowsSignCertFilePath", "ReleaseWindowsSignCertPassword",
        "SignMacDebugEntitlements", "SignMacDebugEntitlementsInherit", "SignMacDebugIdentity",
        "SignMacDebugRequirements", "SignMacDebugProvisioning", "SignMacReleaseEntitlements",
        "SignMacReleaseEntitlementsInherit", "SignMacReleaseIdentity", "SignMacReleaseRequirements",
        "SignMacReleaseProvisioning", "SignMacStoreEntitlements", "SignMacStoreEntitlementsInherit",
        "SignMacStoreIdentity", "SignMacStoreProvisioning"}},
      {cordova.child("Android"),
       {"ID", "CordovaVersion", "ShowTitle", "KeepRunning", "VersionCode", "AndroidMinSdk",
        "AndroidTargetSdk", "DebugSignKeystorePath", "DebugSignKeystorePass",
        "DebugSignPrivateKeyAlias", "DebugSignPrivateKeyPass", "ReleaseSignKeystorePath",
        "ReleaseSignKeystorePass", "ReleaseSignPrivateKeyAlias", "ReleaseSignPrivateKeyPass",
        "SplashAspectRatio", "BackgroundIcon", "ForegroundIcon"}},
      {cordova.child("IOS"),
       {"ID", "IOSWebView", "CordovaVersion", "BundleVersion", "DeploymentTarget", "TargetDevice",
        "DebugSignCodeIdentity", "DebugSignDevTeam", "DebugSignPackageType", "DebugSignBuildFlags",
        "ReleaseSignCodeIdentity", "ReleaseSignDevTeam", "ReleaseSignBuildFlags"}},
      {cordova.child("Windows"), {"TargetVersion", "ArchitectureType"}},
      {cordova.child("Phonegap"), {"CLIVersion"}},
      {cordova.child("Platforms"), {"IOS", "Android", "Electron", "Windows", "Browser"}},
      {cordova.child("Splash"),
       {"SplashDuration", "SplashFade", "SplashSpinner", "SplashSpinnerColor", "Image", "DarkImage",
        "SplashBgColor", "SplashWidth", "SplashHeight"}},
      {cordova.child("Config"),
       {"ExtraXML", "BatchStart", "BatchEnd", "BatchAfter", "ShellStart", "ShellAfter", "ShellEnd",
        "ShellEOL"}},
      {cordova.child("Paths"), {"AntHome", "JavaHome", "AndroidHome"}},
  };
  // The node name in the failure message tells which section broke.
  for (const auto &c : cases)
    EXPECT_EQ(ChildNames(c.node), c.names) << c.node.name();
}

// Only Cordova/Android is present, so General, ProWebApp, Metadata and Sidebar are missing whole
// sections. A whole missing section keeps the values the app already holds, whereas CheckTable
// shows that a missing element inside a present section takes the table's Missing value.
TEST(ProjectFile, AMissingSectionKeepsTheNewAppValues) {
  TAppData app;
  app.CordovaOptions.General.OverScroll = false;
  app.ProWebAppOptions.DisplayMode = 3;
  app.IncludeAppInfoMetaTags = false;
  app.SidebarHeaderAlign.SetValue("center");
  ReadInto(app, Project("<Cordova><Android/></Cordova>"));
  EXPECT_FALSE(app.CordovaOptions.General.OverScroll);
  EXPECT_EQ(app.ProWebAppOptions.DisplayMode, 3);
  EXPECT_FALSE(app.IncludeAppInfoMetaTags);
  EXPECT_EQ(app.SidebarHeaderAlign.Value(), "center");
}

// Release signing is written crosswise. ReleaseSignCodeIdentity holds the identity as text
// followed by the build flags as one CDATA section joined with CR LF, and ReleaseSignBuildFlags
// holds the package type. Debug flags stay in their own element. Reading undoes the crossing.
TEST(ProjectFile, ReleaseSigningCrossingBothWays) {
  TAppData app;
  auto &ios = app.CordovaOptions.IOS;
  ios.ReleaseSign.CodeIdentity = "iPhone Distribution";
  ios.ReleaseSign.BuildFlags = {"-quiet", "CODE_SIGN_STYLE=Manual"};
  ios.ReleaseSign.PackageType = "app-store";
  ios.ReleaseSign.DevelopmentTeam = "TEAM1";
  ios.DebugSign.BuildFlags = {"-d"};
  const QByteArray bytes = Bytes(app);
  pugi::xml_document doc;
  pugi::xml_node node = AppNode(doc, bytes).child("Cordova").child("IOS");
  pugi::xml_node identity = node.child("ReleaseSignCodeIdentity");
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity.first_child().type(), pugi::node_pcdata);
  // The text part is compared trimmed, so whitespace around it is not part of the check.
  EXPECT_EQ(Xml::Trim(QString::fromUtf8(identity.first_child().value())), "iPhone Distribution");
  EXPECT_EQ(identity.last_child().type(), pugi::node_cdata);
  EXPECT_STREQ(identity.last_child().value(), "-quiet\r\nCODE_SIGN_STYLE=Manual");
  EXPECT_STREQ(node.child_value("ReleaseSignBuildFlags"), "app-store");
  EXPECT_EQ(QString::fromUtf8(node.child("DebugSignBuildFlags").first_child().value()), "-d");

  TAppData back;
  ReadInto(back, bytes);
  EXPECT_EQ(back.CordovaOptions.IOS.ReleaseSign.CodeIdentity, "iPhone Distribution");
  EXPECT_EQ(back.CordovaOptions.IOS.ReleaseSign.BuildFlags, ios.ReleaseSign.BuildFlags);
  EXPECT_EQ(back.CordovaOptions.IOS.ReleaseSign.PackageType, "app-store");
  EXPECT_EQ(back.CordovaOptions.IOS.DebugSign.BuildFlags, QStringList({"-d"}));

  // Flags without an identity: the element holds only the CDATA section.
  TAppData flagsOnly;
  flagsOnly.CordovaOptions.IOS.ReleaseSign.BuildFlags = {"-x"};
  const QByteArray onlyBytes = Bytes(flagsOnly);
  pugi::xml_document doc2;
  pugi::xml_node only =
      AppNode(doc2, onlyBytes).child("Cordova").child("IOS").child("ReleaseSignCodeIdentity");
  ASSERT_TRUE(only);
  EXPECT_EQ(only.first_child().type(), pugi::node_cdata);
  EXPECT_EQ(only.first_child(), only.last_child());
  TAppData back2;
  ReadInto(back2, onlyBytes);
  // An element holding only the CDATA section reads back as an empty identity with the flags
  // intact.
  EXPECT_EQ(back2.CordovaOptions.IOS.ReleaseSign.CodeIdentity, "");
  EXPECT_EQ(back2.CordovaOptions.IOS.ReleaseSign.BuildFlags, QStringList({"-x"}));
}

// The code mixes "\r\n" and "\n\r" line ends and contains "]]>", which a single CDATA section
// cannot hold. The round trip shows that every such value survives unchanged, even values made
// only of that sequence.
TEST(ProjectFile, EventCodeWithCDataEndAndLineBreaksRoundTrips) {
  TAppData app;
  const QString code = "var a = [[1]];\r\nif (a[0[0]]>0) { x = ']]>'; }\n\rend";
  app.EventOnDomReady = code;
  app.EventOnWebExtBackground = "]]>";
  app.Style = "]]>]]>";
  const QByteArray bytes = Bytes(app);
  EXPECT_TRUE(bytes.contains("<WebExtensionBackgroundEvent>"));
  TAppData back;
  ReadInto(back, bytes);
  EXPECT_EQ(back.EventOnDomReady, code);
  EXPECT_EQ(back.EventOnWebExtBackground, "]]>");
  EXPECT_EQ(back.Style, "]]>]]>");
  // Writing the read-back app gives identical bytes, so nothing is normalized on the way through.
  EXPECT_EQ(Bytes(back), bytes);
}

// mid(3) drops the first mark and mid(6) drops both. The non-ASCII name checks that the text is
// decoded as UTF-8 in all three cases.
TEST(ProjectFile, OneOrTwoByteOrderMarksReadAlike) {
  TAppData app;
  app.AppName = "Ünïcode App";
  app.Width = 411;
  QByteArray two = Bytes(app);
  ASSERT_TRUE(two.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"));
  const QByteArray one = two.mid(3);
  const QByteArray none = two.mid(6);
  for (const QByteArray &bytes : {two, one, none}) {
    TAppData back;
    ReadInto(back, bytes);
    EXPECT_EQ(back.AppName, "Ünïcode App");
    EXPECT_EQ(back.Width, 411);
  }
}

// Under another root the scalar Name is still read, but the views, functions and files are
// skipped.
TEST(ProjectFile, ListsAreReadOnlyUnderAMavorinRoot) {
  const QByteArray inner = "<Name>Other</Name><Views><View Name=\"main\"/></Views>"
                           "<Functions><Function><Name>f</Name></Function></Functions>"
                           "<Files><Images><File Path=\"a.png\"/></Images></Files>";
  TAppData other;
  auto views = ReadInto(other, Project(inner, "Something"));
  EXPECT_EQ(other.AppName, "Other");
  EXPECT_TRUE(views.empty());
  EXPECT_TRUE(other.AppFunctions.empty());
  EXPECT_TRUE(other.ImagesFiles.isEmpty());

  TAppData mine;
  views = ReadInto(mine, Project(inner));
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(mine.AppFunctions.size(), 1u);
  EXPECT_EQ(mine.ImagesFiles, QStringList({"a.png"}));
}

// Elements of a later version in App and in its option groups are written back after the
// element they followed (first when none of those is written again); the elements this version
// reads or writes itself are never brought back from the file.
TEST(ProjectFile, ElementsOfALaterVersionAreKeptAtTheirPlaces) {
  // Unknown elements appear at the head, between known ones, inside Sidebar, Events and Cordova,
  // and after Generator. Generator's own child Old is not one of them, because Generator is
  // written anew by this version.
  TAppData app;
  ReadInto(app, Project("<FutureHead />"
                        "<ID>com.x</ID><Name>X</Name><Zoom>1</Zoom><FutureAfterZoom>z</FutureAfterZoom>"
                        "<Icon>old.png</Icon><FutureNext Kind=\"k\"><Deep>d</Deep></FutureNext>"
                        "<Sidebar><FutureSidebar>s</FutureSidebar><Header>H</Header></Sidebar>"
                        "<Events><DomReadyEvent><![CDATA[go();]]></DomReadyEvent>"
                        "<FutureEvent><![CDATA[x();]]></FutureEvent></Events>"
                        "<Cordova><Paths><AntHome>/ant</AntHome></Paths>"
                        "<FutureSection><A>1</A></FutureSection></Cordova>"
                        "<Generator><Old>1</Old></Generator><FutureTail>t</FutureTail>"));
  // The count of 7 is FutureHead, FutureAfterZoom, FutureNext and FutureTail in App, plus
  // Sidebar/FutureSidebar, Events/FutureEvent and Cordova/FutureSection. App-level names come
  // first, then nested ones with their section path, and the list stops after five names with
  // "...".
  EXPECT_EQ(app.UnknownElementsSummary(),
            "The project file keeps 7 elements this version does not know (FutureHead, "
            "FutureAfterZoom, FutureNext, FutureTail, Sidebar/FutureSidebar, ...); saving writes "
            "them back unchanged.");
  // Values this version reads, changed by the user: Zoom is no longer written, Icon is.
  app.AllowZoom = false;
  app.Icon = "new.png";
  const QByteArray bytes = Bytes(app);
  pugi::xml_document doc;
  const pugi::xml_node node = AppNode(doc, bytes);
  const QStringList names = ChildNames(node);
  // Zoom is gone: its follower comes after the nearest element before it that was written.
  EXPECT_EQ(names.mid(0, 5),
            QStringList({"FutureHead", "ID", "Name", "FutureAfterZoom", "ShortName"}));
  EXPECT_FALSE(names.contains("Zoom"));
  // FutureNext followed the written Icon, so it lands right after it with its attribute and child
  // intact.
  EXPECT_EQ(names.indexOf("FutureNext"), names.indexOf("Icon") + 1);
  EXPECT_EQ(Xml::ReadText(node, "Icon"), "new.png");
  EXPECT_EQ(Xml::ReadText(node.child("FutureNext"), "Deep"), "d");
  EXPECT_STREQ(node.child("FutureNext").attribute("Kind").value(), "k");
  EXPECT_EQ(names.count("Generator"), 1);
  EXPECT_EQ(names.last(), "FutureTail");
  EXPECT_FALSE(node.child("Generator").child("Old"));
  // FutureSidebar had no element before it in Sidebar, so it is written first there.
  EXPECT_EQ(ChildNames(node.child("Sidebar")).first(), "FutureSidebar");
  EXPECT_EQ(ChildNames(node.child("Events")), QStringList({"DomReadyEvent", "FutureEvent"}));
  EXPECT_EQ(Xml::ReadCData(node.child("Events"), "FutureEvent"), "x();");
  // Cordova writes 11 groups, so mid(10) starts at Paths, the last of them, and FutureSection
  // follows it.
  EXPECT_EQ(ChildNames(node.child("Cordova")).mid(10),
            QStringList({"Paths", "FutureSection"}));

  // Read again, the written file gives the same bytes; a file without such elements keeps none.
  TAppData again;
  ReadInto(again, bytes);
  // The second save reproduces the first byte for byte.
  EXPECT_EQ(Bytes(again), bytes);
  TAppData plain;
  // A file written from a new app holds no unknown elements, so nothing is kept and the summary is
  // empty.
  ReadInto(plain, Bytes(*std::make_unique<TAppData>()));
  EXPECT_TRUE(plain.UnknownElements().empty());
  EXPECT_EQ(plain.UnknownElementsSummary(), QString());
}

// Thousands of them, with repeats of a value this version reads between them: every one is kept
// in its order, the repeats are not (the writer writes that value once).
TEST(ProjectFile, ManyElementsOfALaterVersionKeepTheirOrder) {
  // The file holds 3000 pairs. Each repeated Name is a known element and does not replace the
  // first value, "X".
  const int count = 3000;
  QByteArray inner = "<ID>com.x</ID><Name>X</Name>";
  for (int i = 0; i < count; ++i)
    inner += "<Name>again</Name><Later N=\"" + QByteArray::number(i) + "\" />";
  TAppData app;
  ReadInto(app, Project(inner));
  EXPECT_EQ(app.AppName, "X");
  // The summary counts every kept element but names the distinct name Later only once.
  EXPECT_EQ(app.UnknownElementsSummary(),
            "The project file keeps 3000 elements this version does not know (Later); saving "
            "writes them back unchanged.");
  pugi::xml_document doc;
  const pugi::xml_node node = AppNode(doc, Bytes(app));
  const QStringList names = ChildNames(node);
  EXPECT_EQ(names.count("Name"), 1);
  ASSERT_EQ(names.count("Later"), count);
  // Each Later followed a repeated Name. Name is written once, so all 3000 anchor right after it,
  // in file order.
  EXPECT_EQ(names.indexOf("Later"), names.indexOf("Name") + 1);
  int expected = 0;
  // The N attributes run from 0 to 2999 in order.
  for (pugi::xml_node later : node.children("Later"))
    EXPECT_EQ(later.attribute("N").as_int(), expected++);
}

// Lists that only a Mavorin root holds are this version's own under any root: written once.
TEST(ProjectFile, ListsUnderAnotherRootAreNotWrittenTwice) {
  // These lists are not read under another root, and they are not kept as unknown elements either,
  // so the writer emits only its own copy.
  TAppData app;
  ReadInto(app, Project("<Views><View Name=\"main\"/></Views><Files><Images /></Files>"
                        "<Functions />",
                        "Something"));
  pugi::xml_document doc;
  const QStringList names = ChildNames(AppNode(doc, Bytes(app)));
  for (const char *name : {"Views", "Files", "Functions"})
    EXPECT_EQ(names.count(name), 1) << name;
}

TEST(ProjectFile, NoAppElementIsAnError) {
  TAppData app;
  pugi::xml_document doc;
  // The root is parsed but has no App child, only Ppa.
  ASSERT_TRUE(Xml::ParseBytes(doc, "<Mavorin Version=\"1\"><Ppa/></Mavorin>"));
  std::vector<TAppData::TViewEntry> views;
  QString error;
  // The read fails and fills the error text.
  EXPECT_FALSE(app.ReadProjectDocument(doc, views, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ProjectFile, ListEntriesAndTheirDefaults) {
  const QByteArray inner =
      "<Translations>"
      "<Language><Code>es</Code><Name>Spanish</Name></Language>"
      "<Language><Code> </Code><Name>Nothing</Name></Language>"
      "<Language><Code>fr</Code></Language>"
      "<Language><Code>de</Code><Name>German</Name></Language>"
      "</Translations>"
      "<Sidebar><Items><![CDATA[[]]]></Items><Languages>"
      "<Language Code=\"es\"><Header> Hola </Header><Items><![CDATA[]]></Items></Language>"
      "<Language Code=\"ES\"><Header>Wrong case</Header></Language>"
      "<Language Code=\"it\"><Header>Unknown</Header></Language>"
      "<Language><Header>No code</Header></Language>"
      "</Languages></Sidebar>"
      "<Functions><Function><Code><![CDATA[return 1;]]></Code><Arguments>"
      "<Argument><Description>d</Description></Argument><Argument><Name>b</Name><Type>number</"
      "Type></Argument>"
      "</Arguments></Function><Function><Name>named</Name></Function></Functions>"
      "<Resources><Resource><Value><![CDATA[Hello]]></Value><Languages>"
      "<Language Code=\"es\"><Value><![CDATA[Hola]]></Value></Language>"
      "<Language Code=\"de\"><Value><![CDATA[   ]]></Value></Language>"
      "<Language Code=\"xx\"><Value><![CDATA[Unknown]]></Value></Language>"
      "</Languages></Resource></Resources>"
      "<Views><View Name=\" main \"/><View/><View Name=\"main\"/></Views>"
      "<Dialogs><Dialog/></Dialogs><Frames><Frame/><Frame/></Frames>"
      "<Files><Styles><File Path=\"a.css\" Query=\"v=1\" IsContent=\"True\"/><File Path=\" \"/>"
      "<File Path=\"b.css\" IsContent=\"true\"/></Styles>"
      "<Scripts><File Path=\"s.js\" IsBackground=\"True\"/></Scripts>"
      "<Folders><File Path=\"assets\"/><File/></Folders></Files>"
      "<Plugins><![CDATA[p1\r\np2]]></Plugins>";
  TAppData app;
  const auto views = ReadInto(app, Project(inner));

  // Of the four translation entries, the one with a blank code and the one without a Name are
  // dropped, leaving "es" and "de".
  ASSERT_EQ(app.Translations.Languages.size(), 2u);
  EXPECT_EQ(app.Translations.Languages[1]->Code, "de");
  EXPECT_EQ(app.SidebarItems, "[]");
  // Only the "es" sidebar record is kept. "ES" does not match a translation code because the case
  // differs, "it" is not a translation language, and a record without a code is dropped. The
  // header is trimmed, and the empty CDATA items read as empty text.
  ASSERT_EQ(app.SidebarLanguages.Languages.size(), 1u);
  EXPECT_EQ(app.SidebarLanguages.Languages[0]->Header, "Hola");
  EXPECT_EQ(app.SidebarLanguages.Languages[0]->Items, "");

  // An unnamed function or argument gets a generated name, here function1 and argument1, and a
  // missing Type reads as string.
  ASSERT_EQ(app.AppFunctions.size(), 2u);
  EXPECT_EQ(app.AppFunctions[0]->Name, "function1");
  EXPECT_EQ(app.AppFunctions[0]->Code, "return 1;");
  ASSERT_EQ(app.AppFunctions[0]->Arguments.size(), 2u);
  EXPECT_EQ(app.AppFunctions[0]->Arguments[0]->Name, "argument1");
  EXPECT_EQ(app.AppFunctions[0]->Arguments[0]->AType, "string");
  EXPECT_EQ(app.AppFunctions[0]->Arguments[1]->AType, "number");
  EXPECT_EQ(app.AppFunctions[1]->Name, "named");

  // The unnamed resource becomes resource1. Its blank "de" value and its unknown "xx" code are
  // dropped, leaving one translation.
  ASSERT_EQ(app.AppResources.size(), 1u);
  EXPECT_EQ(app.AppResources[0]->Name, "resource1");
  ASSERT_EQ(app.AppResources[0]->Languages.size(), 1u);
  EXPECT_EQ(app.AppResources[0]->Languages[0]->Value, "Hola");

  // Three views, one dialog and two frames give 6 entries. " main " is trimmed, the unnamed view
  // becomes view2, the dialog becomes dialog1 and the second frame becomes frame2.
  ASSERT_EQ(views.size(), 6u);
  EXPECT_EQ(views[0].Name, "main");
  EXPECT_EQ(views[1].Name, "view2");
  EXPECT_EQ(views[3].Name, "dialog1");
  EXPECT_TRUE(views[3].IsDialog);
  EXPECT_EQ(views[5].Name, "frame2");
  EXPECT_TRUE(views[5].IsFrame);

  // The style with a blank path is dropped. Lowercase "true" reads as false for IsContent.
  ASSERT_EQ(app.StyleFiles.size(), 2u);
  EXPECT_EQ(app.StyleFiles[0]->Query, "v=1");
  EXPECT_TRUE(app.StyleFiles[0]->IsContent);
  EXPECT_FALSE(app.StyleFiles[1]->IsContent) << "only the exact word True";
  ASSERT_EQ(app.ScriptFiles.size(), 1u);
  EXPECT_TRUE(app.ScriptFiles[0]->IsBackground);
  // The folder entry without a Path is dropped.
  EXPECT_EQ(app.FoldersPaths, QStringList({"assets"}));
  // The Plugins CDATA is split at CR LF into one entry per line.
  EXPECT_EQ(app.IncludedAppPlugins, QStringList({"p1", "p2"}));

  // Written back: "[]" items are not written; an empty sidebar language's items are an empty
  // CDATA section; blank resource translations are not written; flags are words.
  auto resource = std::make_unique<TAppResourceLanguage>();
  // A blank "de" translation is added to show that blank values are not written; the written
  // Languages has one child.
  resource->Code = "de";
  resource->Value = "  ";
  app.AppResources[0]->Languages.push_back(std::move(resource));
  const QByteArray bytes = Bytes(app);
  pugi::xml_document doc;
  pugi::xml_node appNode = AppNode(doc, bytes);
  EXPECT_FALSE(appNode.child("Sidebar").child("Items"));
  pugi::xml_node sidebarLanguage = appNode.child("Sidebar").child("Languages").child("Language");
  EXPECT_EQ(sidebarLanguage.child("Items").first_child().type(), pugi::node_cdata);
  EXPECT_EQ(ChildNames(appNode.child("Resources").child("Resource").child("Languages")).size(), 1);
  pugi::xml_node style = appNode.child("Files").child("Styles").child("File");
  // Flags are written as the words True and False. Style files carry no IsBackground attribute,
  // while script files still carry IsContent.
  EXPECT_STREQ(style.attribute("IsContent").value(), "True");
  EXPECT_FALSE(style.attribute("IsBackground"));
  EXPECT_STREQ(appNode.child("Files").child("Scripts").child("File").attribute("IsContent").value(),
               "False");
  EXPECT_TRUE(bytes.contains("<![CDATA[p1\r\np2]]>"));
  // ... and read again: the unwritten "[]" list is empty text, the empty items stay empty.
  TAppData back;
  ReadInto(back, bytes);
  // The "[]" item list was not written, so it reads back as empty text rather than "[]".
  EXPECT_EQ(back.SidebarItems, "");
  ASSERT_EQ(back.SidebarLanguages.Languages.size(), 1u);
  EXPECT_EQ(back.SidebarLanguages.Languages[0]->Items, "");
}

TEST(AppValueLists, ThemeNamesComeFromTheThemesFolder) {
  Mavorin::Test::TempDir tmp;
  // ThemeNames lists the .css files in the folder, capitalizes the first letter and strips only
  // the final ".css", so "ocean.min.css" gives "Ocean.min". A folder named like a file is skipped.
  // A missing folder gives an empty list.
  Mavorin::Test::WriteBytes(tmp.File("dark.css"), "a{}");
  Mavorin::Test::WriteBytes(tmp.File("ocean.min.css"), "b{}");
  QDir().mkpath(tmp.File("folder.css"));
  EXPECT_EQ(TThemeProperty::ThemeNames(tmp.Path()), QStringList({"Dark", "Ocean.min"}));
  EXPECT_TRUE(TThemeProperty::ThemeNames(tmp.File("missing/")).isEmpty());

  Mavorin::Test::TempHome home;
  // A new theme property starts at "Default" with no listed lines.
  TThemeProperty theme;
  EXPECT_EQ(theme.Value(), "Default");
  EXPECT_TRUE(theme.Lines().isEmpty());
  int changes = 0;
  theme.OnSelectedChange.Add([&](TStringsProperty *) { ++changes; });
  // Setting the value it already has fires nothing. The unlisted value still counts as a change,
  // so the handler runs exactly once.
  theme.SetValue("Default");
  theme.SetValue("Unlisted");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(TTextDirectionProperty().Lines(), QStringList({"ltr", "rtl"}));
  EXPECT_EQ(TSidebarDirectionProperty().Lines(), QStringList({"left", "right"}));
}
