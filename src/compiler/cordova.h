#pragma once
// The Apache Cordova part of the output: config.xml with its icon and splash-screen sets, the
// signing and Electron JSON files, the batch and shell scripts, package.json and the Cordova
// plug-in objects of app.js.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

namespace Mavorin::Shared {

class TCompilerModule;

// One built-in Cordova plug-in: its flag under Cordova/Plugins, its npm package, the folder of
// its wrapper object in the program's Cordova folder and the script comments.
struct TCordovaPluginDef {
  const char *flag;
  const char *package;
  const char *folder;
  const char *name; // "Device" in "Add the Device plugin for our app"
  bool translated;  // whether the script comment is translated
};

// config.xml order.
const std::vector<TCordovaPluginDef> &CordovaConfigPlugins();
// Order of the wrapper objects in app.js.
const std::vector<TCordovaPluginDef> &CordovaObjectPlugins();
// Order of the plug-in lines of the scripts.
const std::vector<TCordovaPluginDef> &CordovaScriptPlugins();

// A value for the inside of a JSON string literal: '"', '\' and control characters escaped.
QString JsonEscape(const QString &value);

// The lines of the custom plug-in list: each trimmed, blank ones left out.
QStringList CustomPluginLines(const QString &text);

// ---- Passes: each takes the App element and returns or fills its output ----
// The wrapper objects of the built-in plug-ins Cordova/Plugins switches on, in
// CordovaObjectPlugins() order, for "//__CORDOVA_PLUGINS_OBJECTS__" of app.js; the path of each
// object file that could not be read is added to `missing`.
QString CordovaPluginObjectsText(pugi::xml_node app, QStringList &missing);
// config.xml: the attributes of `widget` (an empty widget element), its name,
// description, author, access and content elements and its preferences (the splash ones only
// with `hasSplash`).
void AddCordovaWidgetHead(pugi::xml_node widget, pugi::xml_node app, bool hasSplash);
// config.xml: the plug-in elements (the whitelist plug-in, the built-in plug-ins in
// CordovaConfigPlugins() order, then the custom lines).
void AddCordovaConfigPlugins(pugi::xml_node widget, pugi::xml_node app);
// package.json (lines joined by CR, values JSON-escaped).
QString CordovaPackageJsonText(pugi::xml_node app);

// One run of the Cordova stage: the project's App and Cordova elements and the compiler.
class TCordovaBuilder {
public:
  TCordovaBuilder(TCompilerModule &compiler, pugi::xml_node app);

  // Splash screens, then dark splash screens (none in an IDE debug compile); false on a cancel.
  bool MakeSplashScreens();
  // The icon platform elements (with the adaptive icons when both sources exist).
  void AddIconPlatforms(pugi::xml_node widget);
  // The splash platform elements and the splash-screen plug-in elements.
  void AddSplashPlatforms(pugi::xml_node widget);
  // The platform icon sets; false on a cancel.
  bool MakePlatformIcons();
  bool SplashSourceExists() const;

  // Signing and Electron files.
  void GenerateAndroidSignJson();
  void GenerateIosSignJson();
  void GenerateElectronSettingsJson();
  void GenerateElectronWinBuildJson();
  void GenerateElectronMacBuildJson();
  // Scripts.
  void GenerateBatchFiles();
  void GenerateShellFiles();

  QString SplashSource, DarkSplashSource, AdaptiveBg, AdaptiveFg;

private:
  QString Text(const char *path, const QString &def = QString()) const;
  QString CData(const char *path) const;
  bool Bool(const char *path, bool def) const;
  pugi::xml_node Node(const char *path) const;
  QString ExpandPath(const QString &value) const;
  bool MakeSplashSet(bool dark);
  bool CancelSplash();
  bool CancelIcons();
  void WriteBatchFile(const QString &p, const QString &d, int k);
  void WriteShellFile(const QString &p, const QString &d, int k, const QString &eol);
  void WriteJson(const QString &name, const QStringList &lines, bool secret,
                 const QString &lineEnd = QStringLiteral("\r\n"));

  TCompilerModule &m;
  pugi::xml_node app_, cordova_;
};

} // namespace Mavorin::Shared
