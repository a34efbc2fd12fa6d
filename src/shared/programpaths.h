#pragma once
// The one place that spells the system's folders and well-known files. Folder results end
// with '/'. Three roots: the program folder (the executable's folder, read-only resources), the
// user folder (documents folder + "Quenlix/Mavorin/", created on first use) and an app's output
// folder passed in by the caller.
#include <QString>
#include <functional>

namespace Mavorin::Shared {

class TProgramPaths {
public:
  // Set-up hooks: the program folder (tests point it at build/bin), the interface language and
  // the dark theme flag (both come from the configuration once it is loaded).
  static void SetProgramDir(const QString &dir);
  static void SetLanguageProvider(std::function<QString()> provider);
  static void SetDarkThemeProvider(std::function<bool()> provider);
  // The interface language, checked so it can be used in a path ("en-US" when unset or invalid).
  static QString InterfaceLanguage();
  static bool IsValidLanguageName(const QString &language);
  static bool DarkTheme();

  static QString IncludeTrailingSlash(const QString &path);

  // Program folder and its files.
  static QString GetProgramDir();
  static QString GetProgramCLIPath();
  static QString GetAppMinimizerPath();
  static QString GetAppDefaultIconPath();
  static QString ProjectsIconFilePath();
  static QString GetDefaultAppPluginCompIconPng16ImgPath();
  static QString GetDefaultAppPluginCompIconPng32ImgPath();
  static QString GetImageControlDefaultImgPath();
  // The flag the interface language list shows beside a culture ("es-ES"): an SVG picture.
  static QString GetCultureFlagPath(const QString &culture);
  static QString GetDefaultAppTemplateDirPath();
  static QString GetDefaultAppThemesDirPath();
  static QString GetWinFontAwesomeIconsFontDir();
  static QString GetDefaultElectronSettingJsonPath();
  static QString GetProgramHistoryPath();
  static QString GetProgramLicensePath();
  // The sample apps the program ships (copied into the user samples folder on first run).
  static QString GetProgramSamplesDirPath();
  static QString GetControlCodeCompletionFilePath(const QString &fileName);
  static QString GetCordovaPluginAutocompletionIniPath(const QString &pluginName);
  static QString GetCordovaPluginObjectJavascript(const QString &pluginName); // throws EFileError
  static QString GetCordovaPluginObjectPath(const QString &pluginName);
  static QString GetProgramHelpFilePath(const QString &language, const QString &topic);
  static QString GetWelcomeIndexHtml();
  static QString GetAboutIndexHtml();
  static QString GetProgramI18nCatalogPath(); // the catalog that ships in the program folder

  // User folder.
  static QString GetUserDocumentsFolder();
  static QString GetUserConfigDir();
  static QString GetUserPluginsDirPath();
  static QString GetUserSamplesDirPath();
  // The folder of the dock layouts the user saved (created when missing).
  static QString GetAppDataLayoutsDir();
  static QString GetAppTemplateDir();
  static QString GetUserThemesDirPath();
  static QString GetI18nDirPath();
  static QString GetProgramI18nFile();
  static QString GetCustomColorsIniFilePath();
  static QString GetAppDockPanelsLayoutConfigFile();
  static QString GetAppInputThemeFilePath(const QString &name);

  // Other roots.
  static QString GetLocalAppDataDirPathForEdgeWebView();
  static QString GetJavaKeytoolExecutablePath();

  // Output folder.
  static QString GetOutputIndex(const QString &outputDir);
  static QString GetAppJSFilePath(const QString &outputDir);
  static QString GetAppLangsJSFilePath(const QString &outputDir);
  static QString GetAppWebExtContentJSFilePath(const QString &outputDir);
  static QString GetAppScaledCSSFilePath(const QString &outputDir);
  static QString GetAppSharedCSSFilePath(const QString &outputDir);
  static QString GetAppFixedCSSFilePath(const QString &outputDir);
};

} // namespace Mavorin::Shared
