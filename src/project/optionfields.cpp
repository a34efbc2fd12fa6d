/*
 * Maps each group of project options onto XML elements. Each table entry names an element and
 * gives its value kind, its write rule, two defaults, and a getter and a setter lambda;
 * WriteFields and ReadFields walk a table against one options object. The tables are
 * function-local statics, built on first use and kept for the rest of the program, so the section
 * list can hold pointers to them. The web-app, pro web-app and web-extension options each get
 * their own element of the app node. The Cordova options are split into named sections under one
 * Cordova element, each section covering its own part of the same TCordovaOptions.
 */
#include "project/optionfields.h"

#include "shared/textfile.h"

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;
using R = TWriteRule;

namespace {

// Build flags are held as a list but stored as one text joined with CRLF: {"-a", "-b"} becomes
// "-a\r\n-b", and an empty list becomes the empty text.
QString JoinFlagLines(const QStringList &lines) {
  return lines.join(QStringLiteral("\r\n"));
}
// Reading turns the stored text back into a list through the shared SplitLines.
QStringList SplitFlagLines(const QString &text) {
  return Mavorin::Shared::SplitLines(text);
}

} // namespace

// A string-list member stored as a CDATA element, with the empty text as both defaults. MEMBER is
// an expression on the lambda parameter o, so the same text serves as the getter's source and the
// setter's target.
#define MVR_FIELD_LINES(OBJ, NAME, MEMBER)                                                         \
  TFieldDesc<OBJ> {                                                                                \
    NAME, TValueKind::CData, R::UnlessDefault, QVariant(QString()), QVariant(QString()),           \
        [](const OBJ &o) { return QVariant(JoinFlagLines(MEMBER)); },                              \
        [](OBJ &o, const QVariant &v) { MEMBER = SplitFlagLines(v.toString()); }                   \
  }

// FullScreen here sets WebappFullscreen, which is a different member from the FullScreen of the
// Cordova General section, though both elements share that name.
const TFieldTable<TWebappOptions> &WebappFields() {
  using O = TWebappOptions;
  static const TFieldTable<O> table{
      MVR_FIELD_BOOL(O, "FullScreen", R::UnlessDefault, false, false, o.WebappFullscreen),
      MVR_FIELD_BOOL(O, "CreateManifest", R::UnlessDefault, false, false, o.CreateWebappManifest),
  };
  return table;
}

// CreateManifest is an element name in Webapp and WebExtension too. Each table is separate, so
// each element sets only the member of its own object.
const TFieldTable<TProWebAppOptions> &ProWebAppFields() {
  using O = TProWebAppOptions;
  static const TFieldTable<O> table{
      MVR_FIELD_BOOL(O, "CreateManifest", R::UnlessDefault, false, false, o.CreateWebappManifest),
      MVR_FIELD_INT(O, "Display", R::UnlessDefault, 1, 1, o.DisplayMode),
      MVR_FIELD_INT(O, "Orientation", R::UnlessDefault, 6, 6, o.OrientationMode),
      MVR_FIELD_TEXT(O, "BgColor", R::UnlessDefault, "#fff", "#fff", o.BgColor),
      MVR_FIELD_TEXT(O, "ThemeColor", R::UnlessDefault, "#fff", "#fff", o.ThemeColor),
  };
  return table;
}

// A single flag, false by default.
const TFieldTable<TWebExtOptions> &WebExtFields() {
  using O = TWebExtOptions;
  static const TFieldTable<O> table{
      MVR_FIELD_BOOL(O, "CreateManifest", R::UnlessDefault, false, false, o.CreateWebExtManifest),
  };
  return table;
}

namespace {

using O = TCordovaOptions;

// CreateConfig is a top-level member of TCordovaOptions but is stored in the General element,
// beside the General.* members. OverScroll is the one flag here that defaults to true. Orientation
// goes through MVR_FIELD_ENUM as a TAppOrientation, with aoPortrait as both defaults.
const TFieldTable<O> &GeneralFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_BOOL(O, "CreateConfig", R::UnlessDefault, false, false, o.CreateConfig),
      MVR_FIELD_BOOL(O, "FullScreen", R::UnlessDefault, false, false, o.General.Fullscreen),
      MVR_FIELD_BOOL(O, "OverScroll", R::UnlessDefault, true, true, o.General.OverScroll),
      MVR_FIELD_ENUM(O, "Orientation", R::UnlessDefault, aoPortrait, aoPortrait,
                     o.General.Orientation, TAppOrientation),
      MVR_FIELD_TEXT(O, "StatusBarStyle", R::UnlessDefault, "default", "default",
                     o.General.StatusBarStyle),
      MVR_FIELD_TEXT(O, "StatusBarBgColor", R::UnlessDefault, "#000", "#000",
                     o.General.StatusBarBackgroundColor),
      MVR_FIELD_BOOL(O, "StatusBarOverlay", R::UnlessDefault, false, false,
                     o.General.StatusBarOverlaysWebView),
  };
  return table;
}

// Each plug-in flag defaults to false. The element name string, not the member, is what the file
// holds, and some differ from their members: "NetworkPlugin" stores NetworkInformation and
// "LocationPlugin" stores GeoLocation.
#define MVR_PLUGIN(NAME, MEMBER)                                                                   \
  MVR_FIELD_BOOL(O, NAME, R::UnlessDefault, false, false, o.Plugins.MEMBER)
// Custom is kept as CDATA text beside the flags, with the empty text as both defaults.
const TFieldTable<O> &PluginsFields() {
  static const TFieldTable<O> table{
      MVR_PLUGIN("DevicePlugin", Device),
      MVR_PLUGIN("FilesPlugin", Files),
      MVR_PLUGIN("Media", Media),
      MVR_PLUGIN("NetworkPlugin", NetworkInformation),
      MVR_PLUGIN("CameraPlugin", Camera),
      MVR_PLUGIN("BatteryPlugin", BatteryStatus),
      MVR_PLUGIN("DialogsPlugin", Dialogs),
      MVR_PLUGIN("BrowserPlugin", InAppBrowser),
      MVR_PLUGIN("MediaCapture", MediaCapture),
      MVR_PLUGIN("LocationPlugin", GeoLocation),
      MVR_PLUGIN("VibrationPlugin", Vibration),
      MVR_PLUGIN("StatusBarPlugin", StatusBar),
      MVR_PLUGIN("OrientationPlugin", ScreenOrientation),
      MVR_FIELD_CDATA(O, "Custom", R::UnlessDefault, "", "", o.Plugins.CustomPlugins),
  };
  return table;
}
#undef MVR_PLUGIN

// Each Electron text is a plain text element with the empty text as both defaults.
#define MVR_ETEXT(NAME, MEMBER) MVR_FIELD_TEXT(O, NAME, R::UnlessDefault, "", "", o.Electron.MEMBER)
// Settings is the only CDATA field here. Windows signing has a certificate path and password for
// debug and for release. macOS signing has debug, release and store sets, and the store set has no
// Requirements element.
const TFieldTable<O> &ElectronFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_CDATA(O, "Settings", R::UnlessDefault, "", "", o.Electron.SettingsJson),
      MVR_ETEXT("DebugWindowsSignCertFilePath", DebugWindowsSign.CertificateFilePath),
      MVR_ETEXT("DebugWindowsSignCertPassword", DebugWindowsSign.CertificatePassword),
      MVR_ETEXT("ReleaseWindowsSignCertFilePath", ReleaseWindowsSign.CertificateFilePath),
      MVR_ETEXT("ReleaseWindowsSignCertPassword", ReleaseWindowsSign.CertificatePassword),
      MVR_ETEXT("SignMacDebugEntitlements", DebugMacOsSign.Entitlements),
      MVR_ETEXT("SignMacDebugEntitlementsInherit", DebugMacOsSign.EntitlementsInherit),
      MVR_ETEXT("SignMacDebugIdentity", DebugMacOsSign.Identity),
      MVR_ETEXT("SignMacDebugRequirements", DebugMacOsSign.Requirements),
      MVR_ETEXT("SignMacDebugProvisioning", DebugMacOsSign.ProvisioningFile),
      MVR_ETEXT("SignMacReleaseEntitlements", ReleaseMacOsSign.Entitlements),
      MVR_ETEXT("SignMacReleaseEntitlementsInherit", ReleaseMacOsSign.EntitlementsInherit),
      MVR_ETEXT("SignMacReleaseIdentity", ReleaseMacOsSign.Identity),
      MVR_ETEXT("SignMacReleaseRequirements", ReleaseMacOsSign.Requirements),
      MVR_ETEXT("SignMacReleaseProvisioning", ReleaseMacOsSign.ProvisioningFile),
      MVR_ETEXT("SignMacStoreEntitlements", StoreMacOsSign.Entitlements),
      MVR_ETEXT("SignMacStoreEntitlementsInherit", StoreMacOsSign.EntitlementsInherit),
      MVR_ETEXT("SignMacStoreIdentity", StoreMacOsSign.Identity),
      MVR_ETEXT("SignMacStoreProvisioning", StoreMacOsSign.ProvisioningFile),
  };
  return table;
}
#undef MVR_ETEXT

// Android texts are plain text elements, empty by default.
#define MVR_ATEXT(NAME, MEMBER) MVR_FIELD_TEXT(O, NAME, R::UnlessDefault, "", "", o.Android.MEMBER)
// VersionCode, AndroidMinSdk and AndroidTargetSdk are integers with defaults 1, 22 and 29.
// KeepRunning and SplashAspectRatio default to true, ShowTitle to false.
const TFieldTable<O> &AndroidFields() {
  static const TFieldTable<O> table{
      MVR_ATEXT("ID", AppID),
      MVR_ATEXT("CordovaVersion", CordovaVersion),
      MVR_FIELD_BOOL(O, "ShowTitle", R::UnlessDefault, false, false, o.Android.ShowTitle),
      MVR_FIELD_BOOL(O, "KeepRunning", R::UnlessDefault, true, true, o.Android.KeepRunning),
      MVR_FIELD_INT(O, "VersionCode", R::UnlessDefault, 1, 1, o.Android.VersionCode),
      MVR_FIELD_INT(O, "AndroidMinSdk", R::UnlessDefault, 22, 22, o.Android.MinSdkVersion),
      MVR_FIELD_INT(O, "AndroidTargetSdk", R::UnlessDefault, 29, 29, o.Android.TargetSdkVersion),
      MVR_ATEXT("DebugSignKeystorePath", DebugSign.KeyStoreFilePath),
      MVR_ATEXT("DebugSignKeystorePass", DebugSign.KeyStorePassword),
      MVR_ATEXT("DebugSignPrivateKeyAlias", DebugSign.PrivateKeyAlias),
      MVR_ATEXT("DebugSignPrivateKeyPass", DebugSign.PrivateKeyPassword),
      MVR_ATEXT("ReleaseSignKeystorePath", ReleaseSign.KeyStoreFilePath),
      MVR_ATEXT("ReleaseSignKeystorePass", ReleaseSign.KeyStorePassword),
      MVR_ATEXT("ReleaseSignPrivateKeyAlias", ReleaseSign.PrivateKeyAlias),
      MVR_ATEXT("ReleaseSignPrivateKeyPass", ReleaseSign.PrivateKeyPassword),
      MVR_FIELD_BOOL(O, "SplashAspectRatio", R::UnlessDefault, true, true,
                     o.Android.SplashAspectRatio),
      MVR_ATEXT("BackgroundIcon", BackgroundIconPath),
      MVR_ATEXT("ForegroundIcon", ForegroundIconPath),
  };
  return table;
}
#undef MVR_ATEXT

// The release signing values keep their historical shape: the release package type lives in
// ReleaseSignBuildFlags, and the release build flags are a CDATA section inside
// ReleaseSignCodeIdentity, after that element's text (the release code identity).
#define MVR_ITEXT(NAME, MEMBER) MVR_FIELD_TEXT(O, NAME, R::UnlessDefault, "", "", o.IOS.MEMBER)
// The debug entries store each member under an element of its own name. Any edit to the release
// entries has to keep both ReleaseSignCodeIdentity entries, one read as text and one as CDATA
// lines, because they share that element.
const TFieldTable<O> &IOSFields() {
  static const TFieldTable<O> table{
      MVR_ITEXT("ID", AppID),
      MVR_FIELD_BOOL(O, "IOSWebView", R::UnlessDefault, true, true, o.IOS.UseWKWebView),
      MVR_ITEXT("CordovaVersion", CordovaVersion),
      MVR_FIELD_TEXT(O, "BundleVersion", R::UnlessDefault, "1.0.0", "1.0.0", o.IOS.BundleVersion),
      MVR_FIELD_TEXT(O, "DeploymentTarget", R::UnlessDefault, "11.0", "11.0",
                     o.IOS.DeploymentTarget),
      MVR_FIELD_TEXT(O, "TargetDevice", R::UnlessDefault, "universal", "universal",
                     o.IOS.TargetDevice),
      MVR_ITEXT("DebugSignCodeIdentity", DebugSign.CodeIdentity),
      MVR_ITEXT("DebugSignDevTeam", DebugSign.DevelopmentTeam),
      MVR_ITEXT("DebugSignPackageType", DebugSign.PackageType),
      MVR_FIELD_LINES(O, "DebugSignBuildFlags", o.IOS.DebugSign.BuildFlags),
      MVR_ITEXT("ReleaseSignCodeIdentity", ReleaseSign.CodeIdentity),
      MVR_FIELD_LINES(O, "ReleaseSignCodeIdentity", o.IOS.ReleaseSign.BuildFlags),
      MVR_ITEXT("ReleaseSignDevTeam", ReleaseSign.DevelopmentTeam),
      MVR_ITEXT("ReleaseSignBuildFlags", ReleaseSign.PackageType),
  };
  return table;
}
#undef MVR_ITEXT

// Two text fields, with defaults "10.0" and "x86".
const TFieldTable<O> &WindowsFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_TEXT(O, "TargetVersion", R::UnlessDefault, "10.0", "10.0", o.Windows.TargetVersion),
      MVR_FIELD_TEXT(O, "ArchitectureType", R::UnlessDefault, "x86", "x86",
                     o.Windows.ArchitectureType),
  };
  return table;
}

// One text field, with default "9.0.0".
const TFieldTable<O> &PhonegapFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_TEXT(O, "CLIVersion", R::UnlessDefault, "9.0.0", "9.0.0", o.Phonegap.CLIVersion),
  };
  return table;
}

// The five target platforms are flags, each false by default.
const TFieldTable<O> &PlatformsFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_BOOL(O, "IOS", R::UnlessDefault, false, false, o.Platforms.IOS),
      MVR_FIELD_BOOL(O, "Android", R::UnlessDefault, false, false, o.Platforms.Android),
      MVR_FIELD_BOOL(O, "Electron", R::UnlessDefault, false, false, o.Platforms.Electron),
      MVR_FIELD_BOOL(O, "Windows", R::UnlessDefault, false, false, o.Platforms.Windows),
      MVR_FIELD_BOOL(O, "Browser", R::UnlessDefault, false, false, o.Platforms.Browser),
  };
  return table;
}

// SplashHeight is the only field in this file written with R::Always. It is written even when it
// holds its default of 200, while SplashWidth, default 170, follows UnlessDefault like every other
// field.
const TFieldTable<O> &SplashFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_INT(O, "SplashDuration", R::UnlessDefault, 3000, 3000, o.SplashScreen.Duration),
      MVR_FIELD_BOOL(O, "SplashFade", R::UnlessDefault, true, true, o.SplashScreen.FadeInOut),
      MVR_FIELD_BOOL(O, "SplashSpinner", R::UnlessDefault, true, true, o.SplashScreen.ShowSpinner),
      MVR_FIELD_TEXT(O, "SplashSpinnerColor", R::UnlessDefault, "#FFFFFF", "#FFFFFF",
                     o.SplashScreen.SpinnerColor),
      MVR_FIELD_TEXT(O, "Image", R::UnlessDefault, "", "", o.SplashScreen.ImagePath),
      MVR_FIELD_TEXT(O, "DarkImage", R::UnlessDefault, "", "", o.SplashScreen.DarkImagePath),
      MVR_FIELD_TEXT(O, "SplashBgColor", R::UnlessDefault, "#464646", "#464646",
                     o.SplashScreen.SplashBgColor),
      MVR_FIELD_INT(O, "SplashWidth", R::UnlessDefault, 170, 170, o.SplashScreen.SplashWidth),
      MVR_FIELD_INT(O, "SplashHeight", R::Always, 200, 200, o.SplashScreen.SplashHeight),
  };
  return table;
}

// The extra XML and the batch and shell script texts are CDATA, empty by default.
#define MVR_CCDATA(NAME, MEMBER) MVR_FIELD_CDATA(O, NAME, R::UnlessDefault, "", "", o.Config.MEMBER)
// ShellEOL is read and written as a TShellScriptsEndOfLine, with sseolNL as both defaults.
const TFieldTable<O> &ConfigFields() {
  static const TFieldTable<O> table{
      MVR_CCDATA("ExtraXML", ExtraXML),
      MVR_CCDATA("BatchStart", BatchStart),
      MVR_CCDATA("BatchEnd", BatchEnd),
      MVR_CCDATA("BatchAfter", BatchAfter),
      MVR_CCDATA("ShellStart", ShellStart),
      MVR_CCDATA("ShellAfter", ShellAfter),
      MVR_CCDATA("ShellEnd", ShellEnd),
      MVR_FIELD_ENUM(O, "ShellEOL", R::UnlessDefault, sseolNL, sseolNL, o.Config.ShellEOL,
                     TShellScriptsEndOfLine),
  };
  return table;
}
#undef MVR_CCDATA

// Tool folder paths, each an empty text by default.
const TFieldTable<O> &PathsFields() {
  static const TFieldTable<O> table{
      MVR_FIELD_TEXT(O, "AntHome", R::UnlessDefault, "", "", o.Paths.AntHome),
      MVR_FIELD_TEXT(O, "JavaHome", R::UnlessDefault, "", "", o.Paths.JavaHome),
      MVR_FIELD_TEXT(O, "AndroidHome", R::UnlessDefault, "", "", o.Paths.AndroidHome),
  };
  return table;
}

} // namespace

// Gives the Cordova sections in the order that WriteCordovaSection and ReadCordovaSection both
// walk them, pairing each element name under Cordova with its table. The table pointers stay valid
// because the tables are function-local statics. A section missing from this list is neither
// written nor read.
const std::vector<TCordovaSection> &CordovaSections() {
  static const std::vector<TCordovaSection> sections{
      {"General", &GeneralFields()},   {"Plugins", &PluginsFields()},
      {"Electron", &ElectronFields()}, {"Android", &AndroidFields()},
      {"IOS", &IOSFields()},           {"Windows", &WindowsFields()},
      {"Phonegap", &PhonegapFields()}, {"Platforms", &PlatformsFields()},
      {"Splash", &SplashFields()},     {"Config", &ConfigFields()},
      {"Paths", &PathsFields()},
  };
  return sections;
}

void WriteOptionSections(pugi::xml_node app, const TWebappOptions &webapp,
                         const TProWebAppOptions &proWebApp, const TWebExtOptions &webExt) {
  // All three elements are added on every write, even when each of their fields holds its default.
  WriteFields(Xml::AddElement(app, QStringLiteral("Webapp")), webapp, WebappFields());
  WriteFields(Xml::AddElement(app, QStringLiteral("ProWebApp")), proWebApp, ProWebAppFields());
  WriteFields(Xml::AddElement(app, QStringLiteral("WebExtension")), webExt, WebExtFields());
}

void ReadOptionSections(const pugi::xml_node &app, TWebappOptions &webapp,
                        TProWebAppOptions &proWebApp, TWebExtOptions &webExt) {
  // A missing element leaves that options object as it was passed in.
  if (auto node = Xml::Child(app, QStringLiteral("Webapp")))
    ReadFields(node, webapp, WebappFields());
  if (auto node = Xml::Child(app, QStringLiteral("ProWebApp")))
    ReadFields(node, proWebApp, ProWebAppFields());
  if (auto node = Xml::Child(app, QStringLiteral("WebExtension")))
    ReadFields(node, webExt, WebExtFields());
}

void WriteCordovaSection(pugi::xml_node app, const TCordovaOptions &options) {
  // One Cordova element holds one child per section, in CordovaSections order, all written from
  // the same `options`.
  pugi::xml_node cordova = Xml::AddElement(app, QStringLiteral("Cordova"));
  for (const auto &section : CordovaSections())
    WriteFields(Xml::AddElement(cordova, QString::fromLatin1(section.Element)), options,
                *section.Fields);
}

void ReadCordovaSection(const pugi::xml_node &app, TCordovaOptions &options) {
  const pugi::xml_node cordova = Xml::Child(app, QStringLiteral("Cordova"));
  // A project without a Cordova element leaves `options` as passed. Below, a missing section
  // element leaves only that section's part untouched.
  if (!cordova)
    return;
  for (const auto &section : CordovaSections())
    if (auto node = Xml::Child(cordova, QString::fromLatin1(section.Element)))
      ReadFields(node, options, *section.Fields);
}

} // namespace Mavorin::Designtime
