// The Apache Cordova stages: the plug-in objects of app.js, config.xml with the image sets and
// scripts, and package.json.
#include "compiler/cordova.h"
#include "compiler/appscript.h"
#include "compiler/compilermodule.h"

#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/strutils.h"
#include "shared/xmlcodec.h"

#include <QFileInfo>

namespace Mavorin::Shared {

namespace {

// Each definition is read elsewhere in this file through its flag (a boolean under Cordova/Plugins
// that turns the plug-in on), its package (the npm name written to config.xml) and its folder
// (which object script goes into app.js).
const TCordovaPluginDef kDevice{"DevicePlugin", "cordova-plugin-device", "device", "Device", true};
const TCordovaPluginDef kFiles{"FilesPlugin", "cordova-plugin-file", "file", "Files", true};
const TCordovaPluginDef kMedia{"Media", "cordova-plugin-media", "media", "Media", true};
const TCordovaPluginDef kNetwork{"NetworkPlugin", "cordova-plugin-network-information",
                                 "networkinformation", "Network", true};
const TCordovaPluginDef kLocation{"LocationPlugin", "cordova-plugin-geolocation", "geolocation",
                                  "Location", true};
const TCordovaPluginDef kDialogs{"DialogsPlugin", "cordova-plugin-dialogs", "dialogs", "Dialogs",
                                 true};
const TCordovaPluginDef kCamera{"CameraPlugin", "cordova-plugin-camera", "camera", "Camera", true};
const TCordovaPluginDef kVibration{"VibrationPlugin", "cordova-plugin-vibration", "vibration",
                                   "Vibration", true};
const TCordovaPluginDef kBrowser{"BrowserPlugin", "cordova-plugin-inappbrowser", "inappbrowser",
                                 "In App Browser", true};
const TCordovaPluginDef kCapture{"MediaCapture", "cordova-plugin-media-capture", "mediacapture",
                                 "Recorder", false};
const TCordovaPluginDef kBattery{"BatteryPlugin", "cordova-plugin-battery-status", "batterystatus",
                                 "Battery", true};
const TCordovaPluginDef kStatusBar{"StatusBarPlugin", "cordova-plugin-statusbar", "statusbar",
                                   "StatusBar", true};
const TCordovaPluginDef kOrientation{"OrientationPlugin", "cordova-plugin-screen-orientation",
                                     "screenorientation", "Orientation", false};

} // namespace

// The three lists below hold the same thirteen definitions in different orders. This one fixes the
// order of the gap:plugin elements in config.xml. Each list is a function-local static, built once
// on first call and returned by reference.
const std::vector<TCordovaPluginDef> &CordovaConfigPlugins() {
  static const std::vector<TCordovaPluginDef> list = {
      kDevice,    kFiles,   kMedia,   kNetwork, kLocation,  kDialogs,    kCamera,
      kVibration, kBrowser, kCapture, kBattery, kStatusBar, kOrientation};
  return list;
}

// Fixes the order in which the plug-in object scripts are joined into app.js.
const std::vector<TCordovaPluginDef> &CordovaObjectPlugins() {
  static const std::vector<TCordovaPluginDef> list = {
      kFiles,       kMedia,    kDevice,  kDialogs,   kVibration, kCamera, kBrowser,
      kOrientation, kLocation, kNetwork, kStatusBar, kCapture,   kBattery};
  return list;
}

// Same thirteen definitions in a third order, kept apart from the config.xml and app.js orders.
const std::vector<TCordovaPluginDef> &CordovaScriptPlugins() {
  static const std::vector<TCordovaPluginDef> list = {
      kDevice,    kFiles,  kMedia,   kNetwork, kLocation,  kBattery,    kDialogs,
      kVibration, kCamera, kBrowser, kCapture, kStatusBar, kOrientation};
  return list;
}

QString JsonEscape(const QString &value) { return TStrUtils::JsonEscape(value); }

// Trims every line and drops blank ones, so "  a\n\n b " gives ["a", "b"]. Duplicates and order
// are kept as typed.
QStringList CustomPluginLines(const QString &text) {
  QStringList lines;
  for (const QString &line : SplitLines(text)) {
    const QString trimmed = Xml::Trim(line);
    if (!trimmed.isEmpty())
      lines << trimmed;
  }
  return lines;
}

// ---- Builder basics -------------------------------------------------------------------------

TCordovaBuilder::TCordovaBuilder(TCompilerModule &compiler, pugi::xml_node app)
    : m(compiler), app_(app), cordova_(app.child("Cordova")) {
  // A splash image that does not name an existing file falls back to the app icon image.
  SplashSource = ExpandPath(Text("Cordova/Splash/Image"));
  if (!QFileInfo(SplashSource).isFile())
    SplashSource = m.AppIconImage();
  // The dark splash falls back to SplashSource, which may by now be the app icon.
  DarkSplashSource = ExpandPath(Text("Cordova/Splash/DarkImage"));
  if (!QFileInfo(DarkSplashSource).isFile())
    DarkSplashSource = SplashSource;
  // The adaptive icon paths are only expanded here; whether the files exist is not checked at this
  // point.
  AdaptiveBg = ExpandPath(Text("Cordova/Android/BackgroundIcon"));
  AdaptiveFg = ExpandPath(Text("Cordova/Android/ForegroundIcon"));
}

// Walks the slash-separated steps from the app node, so "Cordova/Splash/Image" reads
// app/Cordova/Splash/Image. With pugixml, child() of a null node is null, so a missing step
// anywhere yields a null node and no error.
pugi::xml_node TCordovaBuilder::Node(const char *path) const {
  pugi::xml_node node = app_;
  for (const QString &step : QString::fromLatin1(path).split('/'))
    node = node.child(step.toUtf8().constData());
  return node;
}

// The default applies only when the node is absent; a present but empty node gives its own (empty)
// text.
QString TCordovaBuilder::Text(const char *path, const QString &def) const {
  pugi::xml_node n = Node(path);
  return n ? Xml::NodeText(n) : def;
}

QString TCordovaBuilder::CData(const char *path) const {
  return Xml::NodeCData(Node(path));
}

// An absent node gives def without parsing; a present node has its text parsed, with def passed to
// ParseBool as well.
bool TCordovaBuilder::Bool(const char *path, bool def) const {
  pugi::xml_node n = Node(path);
  return n ? Xml::ParseBool(Xml::NodeText(n), def) : def;
}

// Relative paths are resolved against the app's folder.
QString TCordovaBuilder::ExpandPath(const QString &value) const {
  return TSysUtils::ExpandFileNameRelBaseDir(value, m.AppDirPath());
}

bool TCordovaBuilder::SplashSourceExists() const {
  return QFileInfo(SplashSource).isFile();
}

// ---- The Cordova plug-in objects of app.js --------------------------------------------------

QString CordovaPluginObjectsText(pugi::xml_node app, QStringList &missing) {
  // Plug-ins without a flag count as off. An object script that cannot be read is not fatal here:
  // its path goes into missing and the loop goes on, so the caller gets the scripts that could be
  // read plus a list of the ones that could not.
  pugi::xml_node plugins = app.child("Cordova").child("Plugins");
  QStringList pieces;
  for (const TCordovaPluginDef &p : CordovaObjectPlugins()) {
    if (!Xml::ReadBool(plugins, QString::fromLatin1(p.flag), false))
      continue;
    const QString folder = QString::fromLatin1(p.folder);
    try {
      pieces << TProgramPaths::GetCordovaPluginObjectJavascript(folder);
    } catch (const EFileError &) {
      missing << TProgramPaths::GetCordovaPluginObjectPath(folder);
    }
  }
  return pieces.join(QString());
}

void TCompilerModule::GenerateCordovaPluginsObjects(pugi::xml_node app) {
  // With reused app scripts, AppJavascript is left exactly as it is and nothing is reported.
  if (FCtx.ReuseAppScripts)
    return;
  DoCompilerStatusEx(QStringLiteral("Preparing the Apache Cordova plugins Javascript"));
  QStringList missing;
  const QString objects = CordovaPluginObjectsText(app, missing);
  // An object that cannot be read leaves app.js without it: the previous app files are kept.
  for (const QString &path : missing)
    DoAppFileError(MissingAppFileText(path));
  // The placeholder is matched case-insensitively; with no plug-in turned on it is replaced by an
  // empty string.
  ReplaceCIInPlace(FCtx.AppJavascript, QStringLiteral("//__CORDOVA_PLUGINS_OBJECTS__"), objects);
}

// ---- config.xml -----------------------------------------------------------------------------

void AddCordovaWidgetHead(pugi::xml_node widget, pugi::xml_node app, bool hasSplash) {
  // Every read below goes through the Cordova sections. A missing section is a null node, so each
  // value falls back to its default.
  pugi::xml_node cordova = app.child("Cordova");
  auto text = [&](pugi::xml_node parent, const char *name, const QString &def) {
    return Xml::ReadText(parent, QString::fromLatin1(name), def);
  };
  auto boolText = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
  pugi::xml_node general = cordova.child("General"), android = cordova.child("Android"),
                 ios = cordova.child("IOS"), windows = cordova.child("Windows"),
                 splash = cordova.child("Splash");

  auto attr = [](pugi::xml_node node, const char *name, const QString &value) {
    Xml::SetAttr(node, QString::fromLatin1(name), value);
  };
  // The widget id and version come from the app node itself, not from the Cordova element.
  attr(widget, "id", text(app, "ID", QStringLiteral("com.quenlix.mavorin")));
  attr(widget, "version", text(app, "Version", QStringLiteral("1.0.0")));
  attr(widget, "android-versionCode", text(android, "VersionCode", QStringLiteral("1")));
  // Platform package names are written only when given, so an empty Android or iOS ID leaves the
  // attribute out rather than writing it blank.
  const QString androidId = text(android, "ID", QString());
  if (!androidId.isEmpty())
    attr(widget, "android-packageName", androidId);
  attr(widget, "ios-CFBundleVersion", text(ios, "BundleVersion", QStringLiteral("1.0.0")));
  const QString iosId = text(ios, "ID", QString());
  if (!iosId.isEmpty())
    attr(widget, "ios-CFBundleIdentifier", iosId);
  attr(widget, "xmlns", QStringLiteral("http://www.w3.org/ns/widgets"));
  attr(widget, "xmlns:android", QStringLiteral("http://schemas.android.com/apk/res/android"));
  attr(widget, "xmlns:gap", QStringLiteral("http://phonegap.com/ns/1.0"));

  const QString name = text(app, "Name", QStringLiteral("New App"));
  pugi::xml_node nameNode = widget.append_child("name");
  attr(nameNode, "short", text(app, "ShortName", name));
  Xml::SetNodeText(nameNode, name);
  Xml::SetNodeText(widget.append_child("description"), text(app, "Description", name));
  pugi::xml_node author = widget.append_child("author");
  attr(author, "href", text(app, "AuthorUrl", QString::fromLatin1(kMakerUrl)));
  attr(author, "email", text(app, "AuthorEmail", QString::fromLatin1(kMakerEmail)));
  Xml::SetNodeText(author, text(app, "AuthorName", QStringLiteral("Mavorin")));
  attr(widget.append_child("access"), "origin", QStringLiteral("*"));
  attr(widget.append_child("allow-intent"), "href", QStringLiteral("*"));
  attr(widget.append_child("allow-navigation"), "href", QStringLiteral("*"));
  attr(widget.append_child("content"), "src", QStringLiteral("index.html"));

  // A null value writes a preference with a name but no value attribute. Only the
  // unknown-orientation case below uses that.
  auto preference = [&](const QString &prefName, const QString *value) {
    pugi::xml_node p = widget.append_child("preference");
    attr(p, "name", prefName);
    if (value)
      attr(p, "value", *value);
  };
  auto pref = [&](const char *prefName, const QString &value) {
    preference(QString::fromLatin1(prefName), &value);
  };
  // With no CLIVersion the value is "cli-9.0.0".
  pref("phonegap-version", QStringLiteral("cli-") + text(cordova.child("Phonegap"), "CLIVersion",
                                                         QStringLiteral("9.0.0")));
  pref("fullscreen", boolText(Xml::ReadBool(general, QStringLiteral("FullScreen"), false)));
  // The project stores whether overscroll is allowed, and Cordova wants the opposite. The default
  // OverScroll=true therefore writes disallowOverscroll="false".
  pref("disallowOverscroll", boolText(!Xml::ReadBool(general, QStringLiteral("OverScroll"), true)));
  // Orientation 0, 1 and 2 map to default, portrait and landscape, and an absent value means 1.
  // Any other number, such as 3, writes an orientation preference without a value.
  switch (Xml::ReadInt(general, QStringLiteral("Orientation"), 1)) {
  case 0:
    pref("orientation", QStringLiteral("default"));
    break;
  case 1:
    pref("orientation", QStringLiteral("portrait"));
    break;
  case 2:
    pref("orientation", QStringLiteral("landscape"));
    break;
  default:
    preference(QStringLiteral("orientation"), nullptr);
    break;
  }
  pref("StatusBarOverlaysWebView",
       boolText(Xml::ReadBool(general, QStringLiteral("StatusBarOverlay"), false)));
  pref("StatusBarBackgroundColor", text(general, "StatusBarBgColor", QStringLiteral("#000")));
  pref("StatusBarStyle", text(general, "StatusBarStyle", QStringLiteral("default")));
  pref("deployment-target", text(ios, "DeploymentTarget", QStringLiteral("11.0")));
  pref("target-device", text(ios, "TargetDevice", QStringLiteral("universal")));
  pref("KeepRunning", boolText(Xml::ReadBool(android, QStringLiteral("KeepRunning"), true)));
  pref("ShowTitle", boolText(Xml::ReadBool(android, QStringLiteral("ShowTitle"), false)));
  // The SDK levels are read as integers and written back as decimal text, 22 and 29 when absent.
  pref("android-minSdkVersion",
       QString::number(Xml::ReadInt64(android, QStringLiteral("AndroidMinSdk"), 22)));
  pref("android-targetSdkVersion",
       QString::number(Xml::ReadInt64(android, QStringLiteral("AndroidTargetSdk"), 29)));
  pref("SplashMaintainAspectRatio",
       boolText(Xml::ReadBool(android, QStringLiteral("SplashAspectRatio"), true)));
  pref("windows-target-version", text(windows, "TargetVersion", QStringLiteral("10.0")));

  // The splash preferences are written only when the splash source (or the icon it fell back to)
  // is an existing file.
  if (hasSplash) {
    pref("SplashScreenDelay", text(splash, "SplashDuration", QStringLiteral("3000")));
    pref("FadeSplashScreen", boolText(Xml::ReadBool(splash, QStringLiteral("SplashFade"), true)));
    pref("ShowSplashScreenSpinner",
         boolText(Xml::ReadBool(splash, QStringLiteral("SplashSpinner"), true)));
    pref("SplashScreenSpinnerColor", text(splash, "SplashSpinnerColor", QStringLiteral("#FFFFFF")));
    pref("SplashScreenWidth", text(splash, "SplashWidth", QStringLiteral("170")));
    pref("SplashScreenHeight", text(splash, "SplashHeight", QStringLiteral("200")));
    pref("SplashScreenBackgroundColor", text(splash, "SplashBgColor", QStringLiteral("#464646")));
  }
}

// The whitelist plug-in is always written first. Flagged plug-ins follow in CordovaConfigPlugins
// order, then each non-blank custom line verbatim. Nothing is deduplicated, so a custom line
// naming a flagged package gives two elements.
void AddCordovaConfigPlugins(pugi::xml_node widget, pugi::xml_node app) {
  auto attr = [](pugi::xml_node node, const char *name, const QString &value) {
    Xml::SetAttr(node, QString::fromLatin1(name), value);
  };
  auto plugin = [&](const QString &pluginName) {
    pugi::xml_node p = widget.append_child("gap:plugin");
    attr(p, "name", pluginName);
    attr(p, "source", QStringLiteral("npm"));
  };
  plugin(QStringLiteral("cordova-plugin-whitelist"));
  pugi::xml_node plugins = app.child("Cordova").child("Plugins");
  for (const TCordovaPluginDef &p : CordovaConfigPlugins())
    if (Xml::ReadBool(plugins, QString::fromLatin1(p.flag), false))
      plugin(QString::fromLatin1(p.package));
  for (const QString &line : CustomPluginLines(Xml::ReadCData(plugins, QStringLiteral("Custom"))))
    plugin(line);
}

// The Cordova files are made when the project asks for them (General/CreateConfig); a project
// without a Cordova element is reported.
bool TCompilerModule::CordovaConfigWanted(pugi::xml_node app) {
  // A project without a Cordova element gets a status message and no Cordova files. A project with
  // one gets them only when General/CreateConfig is true; absent means false.
  pugi::xml_node cordova = app.child("Cordova");
  if (!cordova) {
    DoCompilerStatus(Tr("Invalid information for Apache Cordova config"));
    return false;
  }
  return Xml::ReadBool(cordova.child("General"), QStringLiteral("CreateConfig"), false);
}

// Order matters here. The splash images come first, and a false result or a cancel stops the stage
// before config.xml is written. config.xml is saved before the ExtraXML insert. Platform icons,
// batch files and shell files follow only if the save worked.
void TCompilerModule::GenerateCordovaConfig(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  if (!CordovaConfigWanted(app))
    return;
  DoCompilerStatus(Tr("Preparing the Apache Cordova config"));
  TCordovaBuilder b(*this, app);
  if (!b.MakeSplashScreens())
    return;
  if (CheckCancelled())
    return;

  pugi::xml_document doc;
  pugi::xml_node widget = doc.append_child("widget");
  // This is checked after MakeSplashScreens, so both the splash preferences and the splash
  // platform elements depend on the same existence test.
  const bool hasSplash = b.SplashSourceExists();
  AddCordovaWidgetHead(widget, app, hasSplash);
  PrepareAppIcon(app, true);
  Xml::SetAttr(widget.append_child("icon"), QStringLiteral("src"), QStringLiteral("res/icon.png"));
  b.AddIconPlatforms(widget);
  if (hasSplash)
    b.AddSplashPlatforms(widget);
  AddCordovaConfigPlugins(widget, app);

  Xml::SerializeOptions options;
  // The file is written with a byte order mark and an XML declaration.
  options.byteOrderMarks = 1;
  options.declaration = true;
  try {
    Xml::SaveFile(doc, OutputPath(QStringLiteral("config.xml")), options);
  } catch (const EFileError &e) {
    // The Cordova project without its configuration is no project: the previous one is kept.
    DoAppFileError(e.What());
    return;
  }
  // ExtraXML is raw text, not parsed into the document. It is put in by text replacement in the
  // saved file, just before the closing root tag, followed by a carriage return.
  const QString extra = Xml::ReadCData(app.child("Cordova").child("Config"), QStringLiteral("ExtraXML"));
  if (!extra.isEmpty())
    ReplaceInOutputFile(QStringLiteral("config.xml"), QStringLiteral("</widget>"),
                        extra + QStringLiteral("\r</widget>"));
  // If the icons fail or the user cancels from here on, config.xml stays written, but the batch
  // and shell files are not made.
  if (!b.MakePlatformIcons())
    return;
  if (CheckCancelled())
    return;
  b.GenerateBatchFiles();
  b.GenerateShellFiles();
}

// ---- package.json ---------------------------------------------------------------------------

QString CordovaPackageJsonText(pugi::xml_node app) {
  // Each value is JSON-escaped after its default is chosen, so quotes or backslashes in the
  // project cannot break the string.
  auto value = [&](const char *name, const char *def) {
    return JsonEscape(Xml::ReadText(app, QString::fromLatin1(name), QString::fromUtf8(def)));
  };
  const QStringList lines = {
      QStringLiteral("{"),
      mvr::format(QStringLiteral(" \"name\": \"%s\","), value("ID", "com.mavorin")),
      mvr::format(QStringLiteral(" \"displayName\": \"%s\","), value("Name", "New App")),
      mvr::format(QStringLiteral(" \"version\": \"%s\","), value("Version", "1.0.0")),
      mvr::format(QStringLiteral(" \"description\": \"%s\""),
                  value("Description", "Another Quenlix Mavorin app")),
      QStringLiteral("}"),
  };
  // The lines are joined with carriage returns and have no trailing line break. With no ID the
  // name becomes "com.mavorin".
  return lines.join(QChar('\r'));
}

// An existing package.json is never overwritten. This is checked before CordovaConfigWanted, so in
// that case the missing-Cordova message is not shown either.
void TCompilerModule::GenerateCordovaPackageJson(pugi::xml_node app) {
  if (SkipReleaseStages())
    return;
  const QString path = OutputPath(QStringLiteral("package.json"));
  // A folder or a pipe standing there is no package.json the app has: it is named, and the
  // compile fails as for any other output file something stands in the way of.
  if (const TMessage inTheWay = NotAFileWriteError(path); !inTheWay.IsEmpty()) {
    DoAppFileError(inTheWay.Translated());
    return;
  }
  // This runs only after the in-the-way check, since exists() is true for a folder as well as for
  // a file.
  if (QFileInfo::exists(path)) {
    DoCompilerStatus(QStringLiteral("Skip the creation of the Apache Cordova package.json"));
    return;
  }
  if (!CordovaConfigWanted(app))
    return;
  DoCompilerStatus(Tr("Preparing the Apache Cordova package.json"));
  WriteOutputFile(QStringLiteral("package.json"), CordovaPackageJsonText(app));
}

} // namespace Mavorin::Shared
