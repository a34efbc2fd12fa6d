#pragma once
// The options of an app's output targets: the Apache Cordova project with its platforms, the
// open web app manifest, the progressive web app manifest and the browser extension manifest.
// Plain data holders; the constructor defaults below are what a new app starts with. The project
// reader overwrites them from the project file and the project writer stores them.
#include <QString>
#include <QStringList>

namespace Mavorin::Designtime {

// Stored in the project file as their ordinal numbers.
enum TAppOrientation : int { aoDefault = 0, aoPortrait = 1, aoLandscape = 2 };
enum TShellScriptsEndOfLine : int { sseolNL = 0, sseolCR = 1 };

class TCordovaIOSSign {
public:
  QString CodeIdentity;
  QString DevelopmentTeam;
  QString PackageType;
  QStringList BuildFlags;
};

class TCordovaIOS {
public:
  QString AppID;
  bool UseWKWebView = true;
  QString CordovaVersion;
  QString BundleVersion = QStringLiteral("1.0.0");
  TCordovaIOSSign DebugSign;
  TCordovaIOSSign ReleaseSign;
  QString DeploymentTarget = QStringLiteral("11.0");
  QString TargetDevice = QStringLiteral("universal");
};

class TCordovaPaths {
public:
  QString AntHome;
  QString JavaHome;
  QString AndroidHome;
};

class TCordovaConfig {
public:
  QString ExtraXML;
  QString BatchStart;
  QString BatchAfter;
  QString BatchEnd;
  QString ShellStart;
  QString ShellAfter;
  QString ShellEnd;
  TShellScriptsEndOfLine ShellEOL = sseolNL;
};

class TCordovaWindows {
public:
  QString TargetVersion = QStringLiteral("10.0");
  QString ArchitectureType = QStringLiteral("x86");
};

class TCordovaPlugins {
public:
  bool Files = false;
  bool Media = false;
  bool Device = false;
  bool Camera = false;
  bool NetworkInformation = false;
  bool BatteryStatus = false;
  bool Dialogs = false;
  bool InAppBrowser = false;
  bool MediaCapture = false;
  bool GeoLocation = false;
  bool Vibration = false;
  bool StatusBar = false;
  bool ScreenOrientation = false;
  QString CustomPlugins;
};

class TCordovaGeneral {
public:
  bool Fullscreen = false;
  bool OverScroll = true;
  TAppOrientation Orientation = aoPortrait;
  QString StatusBarStyle = QStringLiteral("default");
  QString StatusBarBackgroundColor = QStringLiteral("#000");
  bool StatusBarOverlaysWebView = false;
};

class TCordovaAndroidSign {
public:
  QString KeyStoreFilePath;
  QString KeyStorePassword;
  QString PrivateKeyAlias;
  QString PrivateKeyPassword;
};

class TCordovaAndroid {
public:
  QString AppID;
  bool ShowTitle = false;
  bool KeepRunning = true;
  qint32 VersionCode = 1;
  QString CordovaVersion;
  qint32 MinSdkVersion = 22;
  qint32 TargetSdkVersion = 29;
  bool SplashAspectRatio = true;
  TCordovaAndroidSign DebugSign;
  TCordovaAndroidSign ReleaseSign;
  QString ForegroundIconPath;
  QString BackgroundIconPath;
};

class TCordovaElectronWindowsSign {
public:
  QString CertificateFilePath;
  QString CertificatePassword;
};

class TCordovaElectronMacSign {
public:
  QString Entitlements;
  QString EntitlementsInherit;
  QString Identity;
  QString Requirements;
  QString ProvisioningFile;
};

class TCordovaElectron {
public:
  QString SettingsJson;
  TCordovaElectronWindowsSign DebugWindowsSign;
  TCordovaElectronWindowsSign ReleaseWindowsSign;
  TCordovaElectronMacSign DebugMacOsSign;
  TCordovaElectronMacSign ReleaseMacOsSign;
  TCordovaElectronMacSign StoreMacOsSign;
};

class TCordovaSplash {
public:
  qint32 Duration = 3000;
  QString ImagePath;
  QString DarkImagePath;
  bool ShowSpinner = true;
  bool FadeInOut = true;
  QString SpinnerColor = QStringLiteral("#FFFFFF");
  qint32 SplashWidth = 170;
  qint32 SplashHeight = 200;
  QString SplashBgColor = QStringLiteral("#464646");
};

class TCordovaPlatforms {
public:
  bool IOS = false;
  bool Electron = false;
  bool Android = false;
  bool Windows = false;
  bool Browser = false;
};

class TCordovaPhonegap {
public:
  QString CLIVersion = QStringLiteral("9.0.0");
};

// The root of the Cordova options; owns its eleven parts.
class TCordovaOptions {
public:
  TCordovaIOS IOS;
  TCordovaPaths Paths;
  bool CreateConfig = false;
  TCordovaConfig Config;
  TCordovaWindows Windows;
  TCordovaPlugins Plugins;
  TCordovaGeneral General;
  TCordovaAndroid Android;
  TCordovaElectron Electron;
  TCordovaSplash SplashScreen;
  TCordovaPlatforms Platforms;
  TCordovaPhonegap Phonegap;
};

// Open web app manifest.
class TWebappOptions {
public:
  bool WebappFullscreen = false;
  bool CreateWebappManifest = false;
};

// Progressive web app manifest. DisplayMode: 0 fullscreen, 1 standalone, 2 minimal-ui, 3 browser;
// OrientationMode: 0 any, 1 natural, 2 landscape, 3 landscape-primary, 4 landscape-secondary,
// 5 portrait, 6 portrait-primary, 7 portrait-secondary.
class TProWebAppOptions {
public:
  QString BgColor = QStringLiteral("#fff");
  QString ThemeColor = QStringLiteral("#fff");
  qint32 DisplayMode = 1;
  qint32 OrientationMode = 6;
  bool CreateWebappManifest = false;
};

// Browser extension manifest.
class TWebExtOptions {
public:
  bool CreateWebExtManifest = false;
};

} // namespace Mavorin::Designtime
