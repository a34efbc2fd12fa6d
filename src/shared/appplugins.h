#pragma once
// The plug-in registry: installed app plug-ins, read once from
// <user plug-in folder>/<vendor folder>/<plug-in folder>/plugin.xml, with their control kinds
// (components), their properties and events, and the files generated apps include.
//
// Plug-in and component IDs are slices of SHA-256 digests of the names, so they stay the same
// wherever a plug-in is installed; project files and generated code store them.
#include "shared/appfiledefinition.h"
#include "shared/errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Mavorin::Shared {

class TAppPlugin;

// Raised by the component look-ups for an ID that no installed plug-in declares.
class EPluginError : public EMavorinError {
public:
  using EMavorinError::EMavorinError;
};

// Message of the registry's component look-ups ("%s" is the ID).
inline constexpr const char *kMissingPluginComponentMsg = "Missing plugin component with ID: %s";
// Message of the plug-in controls when their component is not installed.
inline constexpr const char *kCannotLocatePluginComponentMsg =
    "We cannot locate the plugin component by the provided ID";

struct TPluginCompProp {
  QString Name;                             // element name under which a control stores the value
  QString InsertName;                       // data-object key and translation key; defaults to Name
  QString AType = QStringLiteral("string"); // the declared type, as written
  QString DefaultValue;
  QString ListValue; // allowed values, one a line
  bool Translatable = false;
  bool RuntimeOnly = false;
};

struct TPluginCompEvent {
  QString Name;
};

class TAppPluginComponent {
public:
  QString ID; // the plug-in's ID followed by 12 characters of its own
  QString Name;
  QString InsertName; // base name of inserted controls and of its editor file
  QString HtmlName;   // element tag in generated HTML
  bool IsVisual = true;
  int Width = 200;
  int Height = 200;
  int ImageIndex = -1; // palette picture, set by the tools palette
  TAppPlugin *PluginRef = nullptr;
  QString Description;
  QString DegradeFromColor = QStringLiteral("#cccccc");
  QString DegradeToColor = QStringLiteral("#ffffff");
  QString BevelShadowColor = QStringLiteral("#eeeeee");
  bool UseLargeImage = true;
  QString BevelHighlightColor = QStringLiteral("#dddddd");
  QList<TPluginCompEvent> Events;
  QList<TPluginCompProp> Properties;

  // DefaultValue of the first property named exactly Name; empty when none.
  QString GetPropDefaultValue(const QString &Name) const;
  // Name of the first property whose InsertName matches exactly; InsertName itself when none.
  QString GetPropNameFromPropInsertName(const QString &InsertName) const;
};

class TAppPlugin {
public:
  // The ID is computed at once from vendor and name.
  TAppPlugin(const QString &dirPath, const QString &vendor, const QString &name);

  QString ID; // 12 lower-case hexadecimal characters
  QString Name;
  QString Vendor;
  QString VendorUrl;
  QString DirPath; // the plug-in folder, ending with '/'
  QString Description;
  QStringList OthersFiles, ImagesFiles, FoldersPaths; // '/'-separated, relative to DirPath
  QList<TAppFileDefinition> StyleFiles, ScriptFiles;  // Path relative to DirPath
  std::vector<std::unique_ptr<TAppPluginComponent>> Components;

  // The file `relative` (to DirPath) as it exists on disk, letter case ignored where the exact
  // spelling is missing (plug-ins made on Windows differ in letter case); DirPath + relative
  // when nothing matches; empty when `relative` leaves the plug-in folder.
  QString ResolveFile(const QString &relative) const;
  // True when VendorUrl is an http or https address (the only kind ever opened).
  bool VendorUrlIsWeb() const;

  // Plug-in ID of a vendor and name; component ID of a plug-in ID and a component name.
  static QString MakePluginID(const QString &vendor, const QString &name);
  static QString MakeComponentID(const QString &pluginID, const QString &componentName);
};

class TAppPluginsModule {
public:
  // Scans the user plug-in folder (TProgramPaths::GetUserPluginsDirPath).
  TAppPluginsModule();
  // Scans the given folder instead.
  explicit TAppPluginsModule(const QString &pluginsDir);
  TAppPluginsModule(const TAppPluginsModule &) = delete;
  TAppPluginsModule &operator=(const TAppPluginsModule &) = delete;

  // Installed plug-ins in scan order (sorted folder names, letter case ignored).
  std::vector<std::unique_ptr<TAppPlugin>> Plugins;
  // The palette picture of plug-in controls whose component brings none or is not installed;
  // set with the components' ImageIndex.
  int DefaultImageIndex = -1;

  // First component over all plug-ins whose ID equals CompID exactly; nullptr when none.
  TAppPluginComponent *GetPluginComponentByID(const QString &CompID) const;
  // These raise EPluginError "Missing plugin component with ID: %s" for an unknown ID.
  void GetPluginComponentDimensions(const QString &CompID, int &Width, int &Height) const;
  bool PluginComponentIsVisual(const QString &CompID) const;
  int GetPluginComponentImageIndex(const QString &CompID) const;
  QString GetPluginComponentPropType(const QString &CompID, const QString &PropName) const;
  QString GetPluginComponentEditorIniFile(const QString &CompID) const;
  QString GetPluginComponentHelpIndexPathByID(const QString &CompID) const;
  // Plug-in look-ups: empty text or nullptr for an unknown ID.
  QString GetPluginEditorIniFile(const QString &PluginID) const;
  QString GetPluginHelpIndexPath(const QString &PluginID) const;
  TAppPlugin *GetPluginFromVendorAndName(const QString &VendorAndName) const;
  TAppPlugin *GetPluginById(const QString &PlugID) const;
  QString GetPluginsHelpFilesJSON() const;

  // Why folders, components or properties were skipped while loading, as the IDE shows them (the
  // log has them in English).
  const QStringList &LoadMessages() const { return loadMessages_; }

  // The identifier rule of insert names, and the XML name rule of property and event names.
  static bool IsValidIdentifier(const QString &name);
  static bool IsValidXmlName(const QString &name);
  // A vendor or plug-in name that may become a folder name.
  static bool IsSafeFolderName(const QString &name);

private:
  void LoadPlugins(const QString &rootDir);
  void LoadPlugin(const QString &dirPath, const QString &xmlPath);
  TAppPluginComponent &ComponentOrThrow(const QString &CompID) const;
  // DirPath + <kind>/<language>/<file>, else the "en-US" one.
  static QString LanguageFile(const TAppPlugin &plugin, const QString &kind, const QString &file);
  void Note(const TMessage &message);

  QStringList loadMessages_;
};

// The one registry of the process; the program creates it at start-up and sets this pointer.
extern TAppPluginsModule *AppPluginsModule;

} // namespace Mavorin::Shared
