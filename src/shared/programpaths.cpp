/*
 * Builds every path the programs use from three roots: the program folder, the per-user documents
 * subfolder and an output folder the caller passes in. The Set* functions write the program-folder
 * override and the language and dark-theme callbacks into one shared Hooks object. Every getter
 * reads that object under its mutex, then works outside the lock. Localized lookups try the
 * interface language first and fall back to "en-US". Some user-folder getters create their folder
 * on each call, while others only build the path.
 */
#include "shared/programpaths.h"

#include "shared/format.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <mutex>

namespace Mavorin::Shared {

namespace {

// Process-wide state shared by the setters and getters; lock guards all three fields, and an empty
// programDir or an empty function means "not set".
struct Hooks {
  std::mutex lock;
  QString programDir;
  std::function<QString()> language;
  std::function<bool()> dark;
};

// A function-local static is built on first use, so callers running before main still find a
// constructed object and mutex.
Hooks &hooks() {
  static Hooks h;
  return h;
}

// Strips one trailing slash before the existence test ("a/b/" is tested as "a/b"); size() > 1
// keeps a lone "/" intact. The input is returned unchanged whether or not mkpath succeeds.
QString ensureDir(const QString &dir) {
  QString bare = dir.endsWith(QLatin1Char('/')) && dir.size() > 1 ? dir.chopped(1) : dir;
  if (!QFileInfo::exists(bare))
    QDir().mkpath(bare);
  return dir;
}

// IncludeTrailingSlash makes "out" and "out/" give the same result, for example
// "out/www/index.html".
QString out(const QString &outputDir, const QString &relative) {
  return TProgramPaths::IncludeTrailingSlash(outputDir) + relative;
}

} // namespace

// GetProgramDir reads this on every call, so a later change moves every program-folder path; an
// empty string brings back the executable's folder.
void TProgramPaths::SetProgramDir(const QString &dir) {
  std::lock_guard g(hooks().lock);
  hooks().programDir = dir;
}

void TProgramPaths::SetLanguageProvider(std::function<QString()> provider) {
  std::lock_guard g(hooks().lock);
  hooks().language = std::move(provider);
}

void TProgramPaths::SetDarkThemeProvider(std::function<bool()> provider) {
  std::lock_guard g(hooks().lock);
  hooks().dark = std::move(provider);
}

// Two or three letters, then any number of "-" plus 2 to 8 letters or digits: "en-US" and
// "zh-Hant-TW" pass, while "", "e" or "../x" fail, so a passing value cannot add a path step.
bool TProgramPaths::IsValidLanguageName(const QString &language) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
  return re.match(language).hasMatch();
}

// The callback is copied under the lock and called after it is released, so a callback that itself
// calls a locking function here does not deadlock on the non-recursive mutex.
QString TProgramPaths::InterfaceLanguage() {
  std::function<QString()> provider;
  {
    std::lock_guard g(hooks().lock);
    provider = hooks().language;
  }
  // No callback, an empty answer and an invalid answer all end as "en-US".
  QString lang = provider ? provider() : QString();
  return IsValidLanguageName(lang) ? lang : QStringLiteral("en-US");
}

bool TProgramPaths::DarkTheme() {
  std::function<bool()> provider;
  {
    std::lock_guard g(hooks().lock);
    provider = hooks().dark;
  }
  return provider ? provider() : false;
}

// Only '/' counts as a separator, and an empty path becomes "/".
QString TProgramPaths::IncludeTrailingSlash(const QString &path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString TProgramPaths::GetProgramDir() {
  QString dir;
  {
    std::lock_guard g(hooks().lock);
    dir = hooks().programDir;
  }
  // Without an override, the folder of the running executable is used.
  if (dir.isEmpty())
    dir = QCoreApplication::applicationDirPath();
  return IncludeTrailingSlash(dir);
}

QString TProgramPaths::GetProgramCLIPath() { return GetProgramDir() + QStringLiteral("MavorinCLI"); }
QString TProgramPaths::GetAppMinimizerPath() {
  return GetProgramDir() + QStringLiteral("Binaries/Minimizer/yuicompressor-2.4.7.jar");
}
QString TProgramPaths::GetAppDefaultIconPath() { return GetProgramDir() + QStringLiteral("Images/icon.png"); }
QString TProgramPaths::ProjectsIconFilePath() { return GetProgramDir() + QStringLiteral("Images/Projects.ico"); }
QString TProgramPaths::GetDefaultAppPluginCompIconPng16ImgPath() {
  return GetProgramDir() + QStringLiteral("Images/app_plugin_control_16.png");
}
QString TProgramPaths::GetDefaultAppPluginCompIconPng32ImgPath() {
  return GetProgramDir() + QStringLiteral("Images/app_plugin_control_32.png");
}

QString TProgramPaths::GetCultureFlagPath(const QString &culture) {
  return GetProgramDir() + QStringLiteral("Images/Flags/") + culture + QStringLiteral(".svg");
}

QString TProgramPaths::GetImageControlDefaultImgPath() {
  // Tries the picture for the interface language, then the "en-US" one, with the language in place
  // of %s. In the dark theme with "de-DE", it tries dark-404.de-DE.png and then
  // dark-404.en-US.png. The result is an empty string when neither picture exists.
  const QString pattern = DarkTheme() ? QStringLiteral("dark-404.%s.png") : QStringLiteral("404.%s.png");
  const QString images = GetProgramDir() + QStringLiteral("Images/");
  QString candidate = images + mvr::format(pattern, InterfaceLanguage());
  if (QFileInfo::exists(candidate))
    return candidate;
  candidate = images + mvr::format(pattern, "en-US");
  return QFileInfo::exists(candidate) ? candidate : QString();
}

QString TProgramPaths::GetDefaultAppTemplateDirPath() { return GetProgramDir() + QStringLiteral("Template/"); }
QString TProgramPaths::GetDefaultAppThemesDirPath() { return GetProgramDir() + QStringLiteral("Themes/"); }
QString TProgramPaths::GetWinFontAwesomeIconsFontDir() { return GetProgramDir() + QStringLiteral("Fonts/"); }
QString TProgramPaths::GetDefaultElectronSettingJsonPath() {
  return GetProgramDir() + QStringLiteral("Electron/settings.json");
}
QString TProgramPaths::GetProgramHistoryPath() {
  return GetProgramDir() + QStringLiteral("Documents/History.rtf");
}
QString TProgramPaths::GetProgramLicensePath() {
  return GetProgramDir() + QStringLiteral("Documents/License.rtf");
}
QString TProgramPaths::GetProgramSamplesDirPath() {
  return GetProgramDir() + QStringLiteral("Samples/");
}

// Has no "en-US" fallback: the language folder is used even when the file is missing. A fileName
// of "Button" gives "<program>/Editor/<language>/Button.ini".
QString TProgramPaths::GetControlCodeCompletionFilePath(const QString &fileName) {
  return mvr::format("%s%s/%s.ini", GetProgramDir() + QStringLiteral("Editor/"), InterfaceLanguage(),
                     fileName);
}

// The "en-US" path is returned without checking that it exists.
QString TProgramPaths::GetCordovaPluginAutocompletionIniPath(const QString &pluginName) {
  const QString base = GetProgramDir() + QStringLiteral("Cordova/") + pluginName + QLatin1Char('/');
  QString path = base + InterfaceLanguage() + QStringLiteral("/editor.ini");
  if (QFileInfo::exists(path))
    return path;
  return base + QStringLiteral("en-US/editor.ini");
}

QString TProgramPaths::GetCordovaPluginObjectPath(const QString &pluginName) {
  return GetProgramDir() + QStringLiteral("Cordova/") + pluginName + QStringLiteral("/object.js");
}

// Reads the file at GetCordovaPluginObjectPath and normalizes its line breaks.
QString TProgramPaths::GetCordovaPluginObjectJavascript(const QString &pluginName) {
  return NormalizeLineBreaks(ReadTextFile(GetCordovaPluginObjectPath(pluginName)));
}

// Both the name check and the folder test must pass. "fr-FR" with no Help/fr-FR folder, or an
// invalid name, gives Help/en-US/ + topic. The topic is appended as given.
QString TProgramPaths::GetProgramHelpFilePath(const QString &language, const QString &topic) {
  const QString help = GetProgramDir() + QStringLiteral("Help/");
  QString dir = help + IncludeTrailingSlash(language);
  if (!IsValidLanguageName(language) || !QFileInfo(dir).isDir())
    dir = help + QStringLiteral("en-US/");
  return dir + topic;
}

// Shared by the Welcome and About pages: <folder>/<language>/index.html if present, otherwise the
// "en-US" page, which is not checked.
static QString localizedIndex(const QString &folder) {
  const QString base = TProgramPaths::GetProgramDir() + folder + QLatin1Char('/');
  QString path = base + TProgramPaths::InterfaceLanguage() + QStringLiteral("/index.html");
  return QFileInfo::exists(path) ? path : base + QStringLiteral("en-US/index.html");
}

QString TProgramPaths::GetWelcomeIndexHtml() { return localizedIndex(QStringLiteral("Welcome")); }
QString TProgramPaths::GetAboutIndexHtml() { return localizedIndex(QStringLiteral("About")); }
QString TProgramPaths::GetProgramI18nCatalogPath() {
  return GetProgramDir() + QStringLiteral("I18n/Mavorin.i18n");
}

// Checked and, when missing, created on every call, so any user-folder path built on it has an
// existing parent.
QString TProgramPaths::GetUserDocumentsFolder() {
  return ensureDir(IncludeTrailingSlash(TSysUtils::GetUserDocumentsDirPath()) +
                   QStringLiteral("Quenlix/Mavorin/"));
}

// chopped(1) drops the trailing slash for the filesystem calls. Owner-only rights are set only
// when this call created the folder, so an existing folder keeps its permissions.
QString TProgramPaths::GetUserConfigDir() {
  const QString dir = GetUserDocumentsFolder() + QStringLiteral("Config/");
  // The configuration folder is private to its user from the moment it exists.
  if (!QFileInfo::exists(dir.chopped(1)) && QDir().mkpath(dir.chopped(1)))
    QFile::setPermissions(dir.chopped(1), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
  return dir;
}
QString TProgramPaths::GetUserPluginsDirPath() {
  return ensureDir(GetUserDocumentsFolder() + QStringLiteral("Plugins/"));
}
QString TProgramPaths::GetUserSamplesDirPath() {
  return ensureDir(GetUserDocumentsFolder() + QStringLiteral("Samples/"));
}
QString TProgramPaths::GetAppDataLayoutsDir() {
  return ensureDir(GetUserDocumentsFolder() + QStringLiteral("Layouts/"));
}
// Unlike Plugins, Samples and Layouts, these folders are not created here. The requisites check
// restores the template and theme folders by copying them from the program folder.
QString TProgramPaths::GetAppTemplateDir() { return GetUserDocumentsFolder() + QStringLiteral("Template/"); }
QString TProgramPaths::GetUserThemesDirPath() { return GetUserDocumentsFolder() + QStringLiteral("Themes/"); }
QString TProgramPaths::GetI18nDirPath() { return GetUserDocumentsFolder() + QStringLiteral("I18n/"); }
QString TProgramPaths::GetProgramI18nFile() { return GetI18nDirPath() + QStringLiteral("Mavorin.i18n"); }
// Going through GetUserConfigDir ensures the folder exists with its owner-only rights before the
// file is written.
QString TProgramPaths::GetCustomColorsIniFilePath() { return GetUserConfigDir() + QStringLiteral("Colors.ini"); }
QString TProgramPaths::GetAppDockPanelsLayoutConfigFile() {
  return GetUserConfigDir() + QStringLiteral("AppLayout.xml");
}
// The name is lowercased, so "Dark" and "dark" map to the same file.
QString TProgramPaths::GetAppInputThemeFilePath(const QString &name) {
  return GetUserThemesDirPath() + name.toLower() + QStringLiteral(".css");
}

// Built on the local application-data folder, not the documents folder, and never created here.
QString TProgramPaths::GetLocalAppDataDirPathForEdgeWebView() {
  return IncludeTrailingSlash(TSysUtils::GetLocalAppDataDirPath()) + QStringLiteral("Quenlix/Mavorin/");
}

// A set JAVA_HOME wins without checking that the tool exists there. Otherwise the PATH is
// searched, and if that finds nothing, "/bin/<name>" is returned.
static QString javaTool(const char *name) {
  const QString home = qEnvironmentVariable("JAVA_HOME");
  if (!home.isEmpty())
    return TProgramPaths::IncludeTrailingSlash(home) + QStringLiteral("bin/") + QLatin1String(name);
  const QString found = QStandardPaths::findExecutable(QLatin1String(name));
  return found.isEmpty() ? QStringLiteral("/bin/") + QLatin1String(name) : found;
}

QString TProgramPaths::GetJavaKeytoolExecutablePath() { return javaTool("keytool"); }

// Output paths are relative to the app's output folder and are never created here.
QString TProgramPaths::GetOutputIndex(const QString &o) { return out(o, QStringLiteral("www/index.html")); }
QString TProgramPaths::GetAppJSFilePath(const QString &o) { return out(o, QStringLiteral("www/app/scripts/app.js")); }
QString TProgramPaths::GetAppLangsJSFilePath(const QString &o) {
  return out(o, QStringLiteral("www/app/scripts/applangs.js"));
}
QString TProgramPaths::GetAppWebExtContentJSFilePath(const QString &o) {
  return out(o, QStringLiteral("www/app/scripts/content.js"));
}
QString TProgramPaths::GetAppScaledCSSFilePath(const QString &o) {
  return out(o, QStringLiteral("www/app/styles/scaled.css"));
}
QString TProgramPaths::GetAppSharedCSSFilePath(const QString &o) {
  return out(o, QStringLiteral("www/app/styles/shared.css"));
}
QString TProgramPaths::GetAppFixedCSSFilePath(const QString &o) {
  return out(o, QStringLiteral("www/app/styles/fixed.css"));
}

} // namespace Mavorin::Shared
