#pragma once
// The compiler: turns one saved project (the *.mvr file and the view files of its
// __project/views folder) into the output folder: the single-page web app under www, the app
// manifests and the Apache Cordova project.
//
// One TCompilerModule serves one compile. It runs on the caller's thread; progress and errors
// leave it only through the three events, and no exception ever leaves CompileFromFile.
//
// The 27 stages are member functions; they are defined in several .cpp files of this folder
// (one per area). Every stage shares the compile context below (the F* fields and helpers),
// which is public so that the generator classes of the stage files can reach it too.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>

namespace Mavorin::Shared {

class TCompilerModule;
class TIconResizerModule;
class TSplashResizerModule;
struct TGeneratorState; // defined by the generator files

// Sender, error text.
using TOnCompilerError = std::function<void(TCompilerModule *sender, const QString &errorMsg)>;
// Sender, status text, cancel flag (a handler sets it to true to cancel the compile).
using TOnCompilerStatus =
    std::function<void(TCompilerModule *sender, const QString &msg, bool &cancel)>;

class TCompilerModule {
public:
  TCompilerModule();
  ~TCompilerModule();
  TCompilerModule(const TCompilerModule &) = delete;
  TCompilerModule &operator=(const TCompilerModule &) = delete;

  // ---- Public surface ---------------------------------------------------------------------
  // Compiles the project file appFilePath into outputDir (with or without a trailing '/').
  void CompileFromFile(const QString &appFilePath, const QString &outputDir);

  bool Success() const { return FSuccess; }
  bool Cancelled() const { return FCancelled; }
  void SetCancelled(bool value) { FCancelled = value; }
  bool InDebugMode() const { return FInDebugMode; }
  void SetInDebugMode(bool value) { FInDebugMode = value; }
  bool InCommandLineMode() const { return FInCommandLineMode; }
  void SetInCommandLineMode(bool value) { FInCommandLineMode = value; }
  // True when the IDE runs a debug compile: the stages marked "D" do nothing then.
  bool SkipReleaseStages() const { return FInDebugMode && !FInCommandLineMode; }
  bool AppIconHasChanged() const { return FAppIconHasChanged; }

  TOnCompilerError OnCompilerError;
  TOnCompilerStatus OnCompilerStatus;
  TOnCompilerStatus OnCompilerStatusEx;

  // ---- Events and output files ------------------------------------------------------------
  void DoCompilerStatus(const QString &msg);
  void DoCompilerStatusEx(const QString &msg);
  void DoCompilerError(const QString &msg);
  // Cancel check: when cancelled, first deletes res/icon.png, res/icon_bg.png, res/icon_fg.png
  // and res/splash.png from the output folder.
  bool CheckCancelled();

  // Text of a file (UTF-8, lines joined by CR LF, CR LF after the last line); empty on error.
  QString ReadTextFile(const QString &fullPath);
  QString ReadAppJavascript();
  QString ReadAppLangsJavascript();
  // Paths relative to the output folder ("www/index.html"). Written files: UTF-8 with BOM,
  // every line ended by CR LF. File errors are reported through DoCompilerError.
  void WriteOutputFile(const QString &relPath, const QString &text);
  void AppendOutputFile(const QString &relPath, const QString &text);
  // Every occurrence, letter case counts; a missing file: "Fatal error. Missing app file: %s".
  void ReplaceInOutputFile(const QString &relPath, const QString &marker,
                           const QString &replacement);
  QString OutputPath(const QString &relPath) const { return FOutputDirPath + relPath; }
  // The message text in the interface language (the catalogue hook of the shared translator).
  static QString Tr(const char *text);

  // ---- Project access ---------------------------------------------------------------------
  pugi::xml_node AppNode() const; // the App element of the loaded project (null before load)
  // Trimmed Name attributes of "Views/View", "Dialogs/Dialog" or "Frames/Frame" entries, in file
  // order ("View" when the attribute is missing). Unchecked: see CheckName.
  QStringList EntryNames(const char *section, const char *entry) const;
  // Full path of a view, dialog or frame file: __project/views/<name>.xml.
  QString ViewFilePath(const QString &name) const { return FAppViewsDirPath + name + ".xml"; }
  // The View element of a view file, parsed once per compile; a null node (and one reported
  // error) when the file is missing or broken.
  pugi::xml_node LoadView(const QString &name);
  // Names that become file names: identifiers (letter or '_' first, then letters, digits, '_').
  static bool IsValidName(const QString &name);
  // Language codes: [A-Za-z0-9_-]+.
  static bool IsValidLanguageCode(const QString &code);
  // Reports "Invalid %s name: \"%s\"" (what, name; once per compile) and returns false for a
  // bad name.
  bool CheckName(const QString &name, const QString &what);
  bool CheckLanguageCode(const QString &code);

  // ---- Compiler cache (the __cache folder) ------------------------------------------------
  QString CachePath(const QString &fileName) const { return FCacheDir + fileName; }
  // True and the cached text when the entry exists and is not older than any of `sources`
  // (full paths of the files it was made from; a missing source counts as older).
  bool ReadCache(const QString &fileName, const QStringList &sources, QString &text);
  void WriteCache(const QString &fileName, const QString &text);

  // ---- Text helpers -----------------------------------------------------------------------
  // Escapes user text for a JavaScript string literal (' -> \x27, " -> \x22).
  static QString QuoteJs(const QString &text);
  // Every occurrence of marker, letter case ignored.
  static QString ReplaceCI(const QString &text, const QString &marker, const QString &replacement);
  // Inserts `pieces` (joined) before the first occurrence of marker, then removes that first
  // occurrence; nothing happens when the marker is missing.
  static QString InsertAtMarker(const QString &text, const QString &marker,
                                const QStringList &pieces);
  // The same two, changing text in place: no copy of a large text when the replacement is not
  // longer than the marker.
  static void ReplaceCIInPlace(QString &text, const QString &marker, const QString &replacement);
  static void InsertAtMarkerInPlace(QString &text, const QString &marker, const QString &joined);
  // Makes room for `chars` characters in text. A large text also asks the kernel for huge pages:
  // filling many megabytes page by page costs thousands of page faults.
  static void ReserveText(QString &text, qsizetype chars);
  // Removes one trailing "," (after trailing CR/blank-free text) when present.
  static void DropTrailingComma(QString &text);

  // ---- The build --------------------------------------------------------------------------
  void BuildApp();

  // Stages, in pipeline order. Each takes the App element of the project document; a stage
  // marked (D) does nothing in an IDE debug compile (SkipReleaseStages()).
  void GenerateVueConfig(pugi::xml_node app);               // 1
  void RunBeforeBuild(pugi::xml_node app);                  // 2  (D)
  void GenerateViewport(pugi::xml_node app);                // 3
  void GenerateMetaTags(pugi::xml_node app);                // 4
  void GenerateAppCss(pugi::xml_node app);                  // 5
  void PrepareThemes(pugi::xml_node app);                   // 6
  void GenerateAppEvents(pugi::xml_node app);               // 7
  void GenerateAppData(pugi::xml_node app);                 // 8
  void GenerateUserFunctions(pugi::xml_node app);           // 9
  void GenerateResources(pugi::xml_node app);               // 10
  void GenerateLanguages(pugi::xml_node app);               // 11
  void GeneratePluginsObjects(pugi::xml_node app);          // 12
  void GeneratePluginsComponents(pugi::xml_node app);       // 13
  void GenerateRoutes(pugi::xml_node app);                  // 14
  void GenerateFrames(pugi::xml_node app);                  // 15
  void GenerateViews(pugi::xml_node app);                   // 16
  void GenerateDialogs(pugi::xml_node app);                 // 17
  void GenerateAppStyle(pugi::xml_node app);                // 18
  void GenerateCordovaPluginsObjects(pugi::xml_node app);   // 19
  void WriteAppFiles();                                     // between 19 and 20
  void PrepareAppIcon(pugi::xml_node app, bool forCordova); // 20 (false); Cordova stage (true)
  void GenerateCordovaConfig(pugi::xml_node app);           // 21 (D)
  void GenerateCordovaPackageJson(pugi::xml_node app);      // 22 (D)
  void PrepareAppFiles(pugi::xml_node app);                 // 23
  void GenerateWebappManifest(pugi::xml_node app);          // 24 (D)
  void GenerateProWebAppManifest(pugi::xml_node app);       // 25 (D)
  void GenerateWebExtensionManifest(pugi::xml_node app);    // 26 (D)
  void RunAfterBuild(pugi::xml_node app);                   // 27 (D)

  // Helpers of the stages above (languages, build commands).
  QString GenerateLanguage(pugi::xml_node app, const QString &code, const QString &name);
  QString GenerateControlsTranslations(pugi::xml_node view, const QString &code);
  QString ViewTranslations(const QString &viewName, const QString &code);
  QStringList LanguageSources() const;
  QString ExpandBuildMacros(const QString &command) const;
  void RunBuildCommand(const QString &command);
  // The image generators (owned), created on first use.
  TIconResizerModule *IconResizer();
  TSplashResizerModule *SplashResizer();

  // ---- Compile context (shared by every stage) --------------------------------------------
  // Folder paths end with '/'.
  bool FScale = true; // App/Scale
  bool FSuccess = false;
  QString FCacheDir;          // <project folder>/__cache/
  QString FViewFixedStyle;    // fixed CSS of the view/dialog/frame being generated
  QString FViewScaledStyle;   // scaled CSS of the same
  int FAppWidth = 0;          // App/Width (320)
  int FAppHeight = 0;         // App/Height (480)
  QString FAppFilePath;       // the project file, as passed to CompileFromFile
  QString FAppDirPath;        // the project file's folder
  QString FAppProjectDirPath; // <project folder>/__project/
  QString FAppViewsDirPath;   // <project folder>/__project/views/
  QString FTemplateDirPath;   // the app template folder (Template/ of the program folder)
  bool FInDebugMode = false;
  pugi::xml_document FXMLDoc;      // the project document, loaded once per compile
  QString FAppJavascript;          // www/app/scripts/app.js, filled in memory (CR line breaks)
  QString FAppLangsJavascript;     // www/app/scripts/applangs.js, extended in memory
  QString FAppFixedStyle;          // new text of www/app/styles/fixed.css
  QString FAppScaledStyle;         // new text of www/app/styles/scaled.css
  QString FAppSharedStyle;         // text appended to www/app/styles/shared.css
  QString FOutputDirPath;          // the output folder
  QStringList FIncludedAppPlugins; // App/Plugins, one plug-in ID a line
  bool FInCommandLineMode = false;
  bool FAppIconHasChanged = false;
  bool FCancelled = false;
  int FErrorCount = 0; // errors reported so far (a step tells whether it failed)

  // State of the view, frame, dialog and control generators, owned by their own files.
  std::shared_ptr<TGeneratorState> FGeneratorState;

  // Extra member-function declarations of the generator files (no data members, no virtuals).
#if __has_include("compiler/compilermodule_members.inc")
#include "compiler/compilermodule_members.inc"
#endif

  // The template folder used by the next compile (tests point it at a fixture); empty: the
  // program folder's Template.
  void SetTemplateDir(const QString &dir) {
    FTemplateOverride = dir;
  }

private:
  bool RefreshFromTemplate();
  void RunStages();
  QString FTemplateOverride;
  std::map<QString, std::unique_ptr<pugi::xml_document>> FViewDocs;
  QHash<QString, bool> FViewLoadFailed;
  QHash<QString, bool> FReportedNames;
  std::unique_ptr<TIconResizerModule, void (*)(TIconResizerModule *)> FIconResizer;
  std::unique_ptr<TSplashResizerModule, void (*)(TSplashResizerModule *)> FSplashResizer;
};

} // namespace Mavorin::Shared
