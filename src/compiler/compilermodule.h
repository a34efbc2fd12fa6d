#pragma once
// The compiler: turns one saved project (the *.mvr file and the view files of its
// __project/views folder) into the output folder: the single-page web app under www, the app
// manifests and the Apache Cordova project.
//
// One TCompilerModule serves one compile. It takes every setting it needs when it is made
// (TCompilerSettings) and reads no process-wide configuration afterwards, so it can run on a
// worker thread while the settings are edited elsewhere. Progress and errors leave it only
// through the three events (called on the compiling thread), and no exception ever leaves
// CompileFromFile. Cancel() may be called from any thread; the compile stops at the next check.
//
// A compile has succeeded only when Success() && ErrorCount() == 0: Success() says that every
// stage ran, ErrorCount() how many error lines were reported on the way. A compile that stops
// early, is cancelled or reports an error of an app file (DoAppFileError) puts the previous app
// files back; one that fails only on errors of the project (a listed file that is missing, a bad
// name) leaves its new app, whole without what was refused (see the output-safety members
// below). One output folder is compiled by one compile at a time (a lock file in it).
//
// The stages, which RunStages() runs in order (the index page, the styles and themes, the app
// script's events, data, functions, languages, plug-ins, routes, frames, views and dialogs; then
// the app files, the icons, the Cordova project and the manifests), are member functions,
// defined in several .cpp files of this folder (one per area); what they share is one
// TCompileContext (FCtx, compilecontext.h). A stage that makes a text or a file from the App
// element calls the pass of its area (a free function declared in the area's header:
// metatags.h, themes.h, manifests.h, cordova.h, languages.h, pluginobjects.h, buildcommands.h)
// and reports, caches and writes what it returns. The module's own jobs have files of their own:
// compilermodule.cpp (the run), namechecks.cpp, cacheaccess.cpp, texthelpers.cpp and
// outputsafety.cpp.
#include "compiler/compilecontext.h"
#include "compiler/passevents.h"
#include "shared/compilercache.h"
#include "shared/interruptsignals.h"
#include "shared/strutils.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>

namespace Mavorin::Shared {

class TUnfinishedCompileMark; // shared/outputfolderlock.h

class TCompilerModule;
class TIconResizerModule;
class TSplashResizerModule;
class TSourceImages;
struct TGeneratorState; // defined by the generator files
struct TAppSplice;      // defined in compiler/appsplice.h

// Sender, error text.
using TOnCompilerError = std::function<void(TCompilerModule *sender, const QString &errorMsg)>;
// Sender, status text, cancel flag (a handler sets it to true to cancel the compile).
using TOnCompilerStatus =
    std::function<void(TCompilerModule *sender, const QString &msg, bool &cancel)>;

// Sender. Runs at the end of a compile that succeeded, while it still holds the output folder.
using TOnCompiled = std::function<void(TCompilerModule *sender)>;

// What RestoreLeftOverAppFiles found and did.
enum class TLeftOverCompile {
  None,                     // the last compile into the folder ended: nothing to do
  PreviousAppPutBack,       // it did not: the previous app files are back in place
  PreviousAppPartlyPutBack, // it did not, and some previous app files could not be put back
  FolderInUse,              // a compile (or the code minimizer) holds the folder now
  NoWholeApp,               // it did not, and it had no previous app: the output is no app
};

// What a compile needs from the program's configuration and its caller, taken by value.
struct TCompilerSettings {
  int IconsCompressionLevel = 9;  // PNG compression of the generated icons (0-9)
  int SplashCompressionLevel = 9; // PNG compression of the generated splash screens (0-9)
  bool InDebugMode = false;       // a debug compile (the IDE skips the release stages then)
  bool InCommandLineMode = false; // MavorinCLI: the release stages run even in debug mode
  QString TemplateDir;            // the app template folder; empty: the program folder's

  // The values of the process-wide configuration (ProgramConfig()) as they are now.
  static TCompilerSettings FromProgramConfig();
};

// Counterpart of the friend declaration below: the compiler tests reach the compile context
// through it (defined in the tests only).
struct TCompilerModuleProbe;

class TCompilerModule {
public:
  // Settings from the process-wide configuration as it is now.
  TCompilerModule();
  explicit TCompilerModule(const TCompilerSettings &settings);
  ~TCompilerModule();
  TCompilerModule(const TCompilerModule &) = delete;
  TCompilerModule &operator=(const TCompilerModule &) = delete;

  // ---- Public surface ---------------------------------------------------------------------
  // Compiles the project file appFilePath into outputDir (with or without a trailing '/'). The
  // project's after-build program starts only once the compile has ended with its new app whole
  // in place (the page placed, a step's files in place, the previous app and the unfinished mark
  // gone, the output folder let go), and not after a cancel or a signal.
  void CompileFromFile(const QString &appFilePath, const QString &outputDir);

  // True when every stage ran (errors may have been reported on the way).
  bool Success() const { return FCtx.Success; }
  // True when the last compile left its new app in the output folder, whole: a cancel or a
  // signal that came after that moment took nothing back (the compile then still succeeded).
  bool AppInPlace() const { return FCtx.AppInPlace; }
  // Error lines reported by the last compile.
  int ErrorCount() const { return FCtx.ErrorCount; }
  // Asks the running compile to stop at its next check; safe from any thread.
  void Cancel() { FCancelled.store(true); }
  // A process told to end (TERM, INT or HUP while a TInterruptScope lives) cancels its compile.
  bool Cancelled() const { return FCancelled.load() || TInterruptScope::Received() != 0; }
  void SetCancelled(bool value) { FCancelled.store(value); }
  const TCompilerSettings &Settings() const { return FSettings; }
  bool InDebugMode() const { return FSettings.InDebugMode; }
  void SetInDebugMode(bool value) { FSettings.InDebugMode = value; }
  bool InCommandLineMode() const { return FSettings.InCommandLineMode; }
  void SetInCommandLineMode(bool value) { FSettings.InCommandLineMode = value; }
  // The template folder used by the next compile (tests point it at a fixture); empty: the
  // program folder's Template.
  void SetTemplateDir(const QString &dir) { FSettings.TemplateDir = dir; }
  // True when the IDE runs a debug compile: the stages marked "D" do nothing then.
  bool SkipReleaseStages() const { return FSettings.InDebugMode && !FSettings.InCommandLineMode; }
  bool AppIconHasChanged() const { return FCtx.AppIconHasChanged; }
  // The image the app icon's sets and the default splash screens are made from: the file the
  // output's www/app/images/icon.png is a copy of, else that copy.
  QString AppIconImage() const;
  bool AppIconRefused() const { return FCtx.AppIconRefused; }

  TOnCompilerError OnCompilerError;
  TOnCompilerStatus OnCompilerStatus;
  TOnCompilerStatus OnCompilerStatusEx;
  // A step that rewrites the compiled app (the CLI's code minimizer), in two parts, both under
  // the output folder's lock (a compile started meanwhile is refused as in use instead of having
  // its files overwritten by the step). OnCompiled runs once a compile without errors has written
  // all it writes, while the previous app is still kept aside: it prepares its new files beside
  // the app's without changing them. A compile cancelled by then (a signal included) puts the
  // previous app back as any cancelled compile does, and OnPutInPlace does not run. Otherwise
  // OnPutInPlace puts the step's files in place, the previous app still aside (a compile killed
  // meanwhile leaves that app whole to put back); then the new app takes the previous one's place
  // (a first compile's page goes in place only now) and its records are written.
  TOnCompiled OnCompiled;
  TOnCompiled OnPutInPlace;

  // ---- Events and output files ------------------------------------------------------------
  void DoCompilerStatus(const QString &msg);
  void DoCompilerStatusEx(const QString &msg);
  void DoCompilerError(const QString &msg);
  // Reports an error that leaves the new app files incomplete (a file that could not be read,
  // written or copied, a view file that could not be loaded): the compile then puts the previous
  // app files back (a compile without a previous app leaves none). Other errors (a skipped
  // control, a bad name) fail the compile too, but the new app files are whole and replace the
  // previous ones. A text already reported by this compile is not reported again.
  void DoAppFileError(const QString &msg);
  // Cancel check: when cancelled, first deletes res/icon.png, res/icon_bg.png, res/icon_fg.png
  // and res/splash.png from the output folder.
  bool CheckCancelled();
  // The status lines, the name check and the cancel check for a pass that reports on the way.
  TPassEvents PassEvents();

  // Text of a file (UTF-8, lines joined by CR LF, CR LF after the last line); empty on error.
  QString ReadTextFile(const QString &fullPath);
  QString ReadAppJavascript();
  QString ReadAppLangsJavascript();
  // Paths relative to the output folder ("www/index.html"). Written files: UTF-8 with BOM,
  // every line ended by CR LF. File errors are reported through DoAppFileError.
  void WriteOutputFile(const QString &relPath, const QString &text);
  void AppendOutputFile(const QString &relPath, const QString &text);
  // Every occurrence, letter case counts; a missing file is reported (MissingAppFileText).
  void ReplaceInOutputFile(const QString &relPath, const QString &marker,
                           const QString &replacement);
  // An error `text` about the file made at `at` (a staged page), naming the output file it
  // becomes instead.
  static QString NamedAsOutput(const QString &text, const QString &at, const QString &output);
  // Why an output file could not be written, naming it: what stands at its place (a folder, a
  // pipe), else "Cannot write file "<path>". <why>".
  static QString OutputWriteErrorText(const QString &path, const QString &why);
  // Copies `source` over the output file `target` (keeping its time); a failure is an app file
  // error that names the target (the source when it is the one that cannot be read).
  bool CopyOutputFile(const QString &source, const QString &target);
  // Copies the folder `source` (the app's folder `name`) into `parent` in the output; a failure
  // is an app file error that names the first file or folder that could not be written.
  void CopyOutputFolder(const QString &source, const QString &parent, const QString &name);
  // The error for an app file that is not there to be read: "Fatal error. Missing app file: %s"
  // when nothing stands at its path, else what stands there (a folder, a pipe).
  static QString MissingAppFileText(const QString &path);
  QString OutputPath(const QString &relPath) const { return FCtx.OutputDirPath + relPath; }
  // The message text in the interface language (the catalogue hook of the shared translator).
  static QString Tr(const char *text);

  // ---- Project access ---------------------------------------------------------------------
  pugi::xml_node AppNode() const; // the App element of the loaded project (null before load)
  // Trimmed Name attributes of "Views/View", "Dialogs/Dialog" or "Frames/Frame" entries, in file
  // order ("View" when the attribute is missing), without the entries CheckEntryNames skipped.
  // Otherwise unchecked: see CheckName.
  QStringList EntryNames(const char *section, const char *entry) const;
  // Full path of a view, dialog or frame file: __project/views/<name>.xml.
  QString ViewFilePath(const QString &name) const { return FCtx.AppViewsDirPath + name + ".xml"; }
  // True when the view file is a file that lies inside the project (links followed); anything
  // else is never taken from the cache, so that loading it reports it.
  bool ViewFileIsReadable(const QString &name) const;
  // The View element of a view file, parsed once per compile; a null node (and one reported
  // error) when the file is missing or broken, or holds no View element and belongs to a view or
  // dialog (a frame's file without one gives a null node and no error: the frame is empty).
  pugi::xml_node LoadView(const QString &name);
  // Names that become file names: identifiers (letter or '_' first, then letters, digits, '_').
  static bool IsValidName(const QString &name);
  // Language codes: [A-Za-z0-9_-]+.
  static bool IsValidLanguageCode(const QString &code);
  // Reports "Invalid %s name: \"%s\"" (what, the kind word in English and translated in the
  // report; name; once per compile) and returns false for a bad name.
  bool CheckName(const QString &name, const char *what);
  // Reports "\"%s\" is a reserved name." (once per compile) and returns false for a name
  // that collides in the generated app where `place` puts it (TStrUtils::IsReservedName).
  bool CheckNotReserved(const QString &name, TNamePlace place);
  // The same for a control of kind `role`, which on a view or dialog page may not take the
  // name of one of the app's dialogs either (the dialog's element id would be the control's).
  // Nor may a frame control on a page whose frame holds a table take the name of the variables
  // of that table's rows ("record", "index").
  bool CheckControlNotReserved(const QString &name, TNamePlace place, int role,
                               const pugi::xml_node &control);
  bool CollidesWithRowNames(const QString &name, TNamePlace place, int role,
                            const pugi::xml_node &control);
  // A table among the controls, inside containers or in the frames their frame controls show.
  bool HoldsTable(const pugi::xml_node &controls, int depth);
  // On a view or dialog page: `name` is the name of one of the app's dialogs.
  bool CollidesWithDialog(const QString &name, TNamePlace place) const;
  // Reports `msg` unless the name behind `key` was reported in this compile already; every open
  // error capture keeps it either way.
  void ReportNameOnce(const QString &key, const QString &msg);
  bool CheckLanguageCode(const QString &code);
  // Views, dialogs and frames share one folder of files and one set of routes: a name equal to
  // an earlier one of any of the three lists, letter case ignored, is reported and its entry
  // skipped for the rest of the compile; so is a reserved name.
  void CheckEntryNames();

  // ---- Compiler cache (the __cache folder) ------------------------------------------------
  QString CachePath(const QString &fileName) const { return FCtx.CacheDir + fileName; }
  // True and the cached text when the entry was written from `sources` (full paths of the files
  // it was made from, in order) as they are now, and is still the file written then (see
  // TCompilerCacheIndex).
  bool ReadCache(const QString &fileName, const QStringList &sources, QString &text);
  // Writes an entry and records it as made from `sources` (the list the look-up before making
  // it was given).
  void WriteCache(const QString &fileName, const QStringList &sources, const QString &text);
  // True when ReadCache would take the entry and its errors entry (see ReadCacheReplayingErrors),
  // found without reading them.
  bool CacheEntryIsCurrent(const QString &fileName, const QStringList &sources);
  // The entry beside fileName that holds the errors reported while it was made.
  static QString CacheErrorsEntry(const QString &fileName);
  // The record of FCtx.CacheDir (read on first use, written at the end of the compile).
  TCompilerCacheIndex &CacheIndex();

  // ---- Build stamps (beside the cache) ----------------------------------------------------
  // "output.stamp" records what the large app files (app.js, applangs.js, fixed.css,
  // scaled.css) and the view pages were last made from: the size and modification time of every
  // input file (project file, __project folder, template, plug-ins, the program itself), the
  // settings of the compile, and the size, time, inode and change time of each of those outputs
  // once the error-free compile that wrote them has dropped its backup. A compile whose inputs
  // and outputs (as it found them, before its own backup linked them) still match keeps those
  // files as they are instead of assembling and writing them again.
  static QString OutputStampName() { return QStringLiteral("output.stamp"); }
  // "views.context" holds what every cached view, dialog and frame was generated with besides
  // its own files (app size, frame and dialog lists, plug-ins, the program, the interface
  // language); when it changes, the cache's record is dropped and nothing cached is used.
  static QString ViewContextName() { return QStringLiteral("views.context"); }
  // True when the output folder holds what a compile without a previous app left, which did not
  // end: its mark says there is no whole app, or (the moment that compile puts its page in place
  // or takes it back) the mark stands with no page (www/index.html) and no previous app aside. A
  // page under a mark that says nothing more is a whole app: that compile put it in place once
  // every other app file was written.
  static bool LeftNoWholeApp(const QString &outputDir);
  // Puts back the app files a compile that died left in the output folder's backup (the same
  // step a compile takes before it starts), so the folder can be served as it was. A compile
  // that did not end (its mark is still there) is finished as the next compile would: the
  // temporary files of writes whose process is gone leave the output folder and `cacheDir` (the
  // project's cache folder), so does what it left of a backup it was dropping, and then the mark
  // goes; without `cacheDir` the mark stays for the next compile. Does nothing while a compile
  // holds the folder. A compile that died without a previous app (LeftNoWholeApp) left no app:
  // its www/index.html goes, the mark stays until a compile ends, and nothing may be served from
  // the folder.
  static TLeftOverCompile RestoreLeftOverAppFiles(const QString &outputDir,
                                                  const QString &cacheDir = QString());

  // ---- Text helpers -----------------------------------------------------------------------
  // Both change text in place: no copy of a large text when the replacement is not longer than
  // the marker. Every occurrence of marker, letter case ignored, becomes replacement:
  static void ReplaceCIInPlace(QString &text, const QString &marker, const QString &replacement);
  // The first occurrence of marker, letter case counting, becomes joined; nothing happens when
  // the marker is missing.
  static void InsertAtMarkerInPlace(QString &text, const QString &marker, const QString &joined);
  // Makes room for `chars` characters in text. A large text also asks the kernel for huge pages:
  // filling many megabytes page by page costs thousands of page faults.
  static void ReserveText(QString &text, qsizetype chars);
  // Removes one trailing "," (after trailing CR/blank-free text) when present.
  static void DropTrailingComma(QString &text);

  // ---- The build --------------------------------------------------------------------------
  void BuildApp();
  // The step that loads the project file (read into FXMLDoc before the output is touched): its
  // status line, then what is wrong with the document (why it was not read, a second root, no
  // App element). False when the compile cannot go on.
  bool ReportProjectFile(bool loaded, const QString &error);

  // Stages, in pipeline order. Each takes the App element of the project document; a stage
  // marked (D) does nothing in an IDE debug compile (SkipReleaseStages()).
  void GenerateVueConfig(pugi::xml_node app);
  void RunBeforeBuild(pugi::xml_node app); // (D)
  void GenerateViewport(pugi::xml_node app);
  void GenerateMetaTags(pugi::xml_node app);
  void GenerateAppCss(pugi::xml_node app);
  void PrepareThemes(pugi::xml_node app);
  void GenerateAppEvents(pugi::xml_node app);
  void GenerateAppData(pugi::xml_node app);
  void GenerateUserFunctions(pugi::xml_node app);
  void GenerateResources(pugi::xml_node app);
  void GenerateLanguages(pugi::xml_node app);
  void GeneratePluginsObjects(pugi::xml_node app);
  void GeneratePluginsComponents(pugi::xml_node app);
  void GenerateRoutes(pugi::xml_node app);
  void GenerateFrames(pugi::xml_node app);
  void GenerateViews(pugi::xml_node app);
  void GenerateDialogs(pugi::xml_node app);
  void GenerateAppStyle(pugi::xml_node app);
  void GenerateCordovaPluginsObjects(pugi::xml_node app);
  void WriteAppFiles(); // the texts the stages above filled in memory
  void PrepareAppIcon(pugi::xml_node app, bool forCordova); // true: from GenerateCordovaConfig
  void DropAppIconCopies();                            // www/app/images/icon.png and res/icon.png
  void GenerateCordovaConfig(pugi::xml_node app);      // (D)
  void GenerateCordovaPackageJson(pugi::xml_node app); // (D)
  void PrepareAppFiles(pugi::xml_node app);
  void GenerateWebappManifest(pugi::xml_node app);       // (D)
  void GenerateProWebAppManifest(pugi::xml_node app);    // (D)
  void GenerateWebExtensionManifest(pugi::xml_node app); // (D)
  // The staged page of a compile without a previous app goes to www/index.html, once every
  // other app file is written; not when an app file could not be written or the compile was
  // cancelled, and with a step that rewrites the app once the step's files are in place (the end
  // of CompileFromFile). The last stage.
  void PlaceIndexPage(pugi::xml_node app);
  // Started by CompileFromFile once the compile has ended with its app in place.
  void RunAfterBuild(pugi::xml_node app); // (D)

  // Helpers of the stages above (languages, build commands).
  // `unchanged` (given in a planned splice): set, with nothing made, when only the changed views'
  // parts were checked and the block's cache entry is the one the previous compile wrote.
  QString GenerateLanguage(pugi::xml_node app, const QString &code, const QString &name,
                           bool *unchanged = nullptr);
  QString GenerateControlsTranslations(pugi::xml_node view, const QString &code, TNamePlace place);
  // The translations of `controls` at `depth` (1: the page's own) and of the controls inside
  // its containers, at any depth: of the controls the script walk makes, by the same rule
  // (ControlSkip); `names` holds the names taken (lower case).
  void AddControlsTranslations(QString &t, pugi::xml_node controls, const QString &code,
                               TNamePlace place, int depth, QSet<QString> &names);
  QString ViewTranslations(const QString &viewName, const QString &code, TNamePlace place);
  static QString TranslationPartName(const QString &viewName, const QString &code);
  // True when the project asks for the Cordova files; a missing Cordova element is reported.
  bool CordovaConfigWanted(pugi::xml_node app);
  QString ExpandBuildMacros(const QString &command) const;
  // Starts the command detached after the status line `launching`, which names its program.
  void RunBuildCommand(const QString &command, const QString &launching);
  // The image generators (owned), created on first use. They share the compile's source images:
  // a source is decoded once per compile and an unusable one is reported once.
  TIconResizerModule *IconResizer();
  TSplashResizerModule *SplashResizer();

  // ---- The view, dialog, frame and control walks ------------------------------------------
  // The generators and their environment for this compile (created on first use).
  TGeneratorState &GeneratorState();
  // Tests fix the random frame suffix of generated names here (empty: random).
  static std::function<QString(const QString &)> &RandomSuffixHook();
  // Each appends the generated (or cached) code to `out`.
  void GenerateFrame(const QString &name, pugi::xml_node view, QString &out);
  void GenerateView(const QString &name, pugi::xml_node view, bool isDialog, QString &out);
  void GenerateViewHeader(const QString &name, pugi::xml_node view, bool isDialog, QString &js,
                          QString &html);
  // The parts of a view, dialog or frame the cache keeps: its script, styles, pictures, errors.
  struct TViewParts {
    QString js, fixed, scaled, pictures, errors;
  };
  // Reads them all; false when one is missing or stale.
  bool ReadViewParts(const QString &name, const QStringList &sources, TViewParts &parts);
  // Takes cached parts into the compile as making them would have: their errors reported again,
  // their script appended to `out`, their pictures copied, their styles added to the app's.
  void UseViewParts(const TViewParts &parts, QString &out);
  // Caches the script just made and the compile's view styles, pictures and errors (the status
  // lines name a frame as such), then adds the styles to the app's.
  void CacheViewParts(const QString &name, const QStringList &sources, const QString &js,
                      const QStringList &pictures, const QStringList &errors, bool frame);
  static QString CamelCaseToKebabCase(const QString &value);
  static bool IsReservedElementName(const QString &kebabName);
  // Size in bytes of a cache file ReadCache would take as made from `sources`; 0 when it would
  // not (missing, stale, no file, larger than any cache file that is read).
  qsizetype CurrentCacheFileSize(const QString &fileName, const QStringList &sources);
  // The files a cached view, dialog or frame was made from.
  QStringList ViewCacheSources(const QString &name);
  // A view's or dialog's page, relative to the output folder.
  static QString ViewPagePath(const QString &name);
  // The page is made with the view's code and reused with its cached parts only while it is the
  // very file that compile wrote (size, time and inode; the record notes it beside the parts,
  // made from the same sources) and no one has changed it since (its change time, as the last
  // compile left it: PageIsAsLeft).
  void RecordViewPage(const QString &name, const QStringList &sources);
  bool ViewPageIsAsWritten(const QString &name, const QStringList &sources);
  // A set of made images (files relative to the output folder) is reused only while each of its
  // files is the one the compile that made the set wrote: the record in the cache folder notes
  // their size, time, inode and change time once the set is complete. Forgetting it before the set
  // is made again leaves no record of a set cut short.
  void RecordMadeImages(const QString &set, const QStringList &files);
  bool MadeImagesAreAsWritten(const QString &set, const QStringList &files) const;
  void ForgetMadeImages(const QString &set);
  // The script walk reports what the page cannot hold: a control without role or name, a bad
  // or repeated name (compared without letter case; the later one is skipped), a frame control
  // naming no frame, controls nested deeper than kMaxControlNesting.
  // A reserved name (`place`: the view's, dialog's or frame's controls) is reported and its
  // control skipped.
  void GenerateControlsJavascript(QString &js, pugi::xml_node viewNode, const QString &viewName,
                                  TNamePlace place, QStringList &pictures);
  // Why the control walks of a view (its script's and its translations') pass over a control,
  // looked at in this order; None for a control that makes its code, whose name `names` (lower
  // case, one set for a page and its containers) then holds. A refused frame name leaves the
  // control's name taken. Only the checks of names report here; the script walk reports the rest.
  enum class TControlSkip {
    None,
    UnknownRole,
    NoRoleOrName,
    LeftOutOfContainers,
    RefusedName,
    TakenName,
    RefusedFrame
  };
  TControlSkip ControlSkip(pugi::xml_node control, int role, const QString &name,
                           TNamePlace place, bool nested, QSet<QString> &names);
  // The controls of one `Controls` element at nesting level `depth` (1: the view's own).
  void GenerateNestedControlsJavascript(QString &js, pugi::xml_node controls,
                                        pugi::xml_node viewNode, const QString &viewName,
                                        bool isFrame, TNamePlace place, int depth,
                                        QStringList &pictures, QSet<QString> &names);
  // Errors reported while a view, dialog or frame is generated are kept beside its cache
  // ("<name>_errors.txt") and reported again when the cache is used, so a compile of an
  // unchanged project fails as often as the first one did.
  // Lines reported earlier in this compile are not reported again (a bad name is reported once
  // per compile, whichever cached part holds it).
  void ReplayCachedErrors(const QString &errors);
  // A cache entry together with the errors reported while it was made ("<entry>_errors.txt"
  // beside it): reading it reports them again, so a cached part fails a compile as often as
  // making it did.
  bool ReadCacheReplayingErrors(const QString &fileName, const QStringList &sources, QString &text);
  void WriteCacheWithErrors(const QString &fileName, const QStringList &sources, const QString &text,
                            const QStringList &errors);
  void BeginErrorCapture(QStringList &errors) { FCtx.ErrorCaptures.push_back(&errors); }
  void EndErrorCapture() { FCtx.ErrorCaptures.pop_back(); }
  // Captures the errors reported while it lives.
  struct TErrorCapture {
    explicit TErrorCapture(TCompilerModule &module) : m(module) { m.BeginErrorCapture(errors); }
    ~TErrorCapture() { m.EndErrorCapture(); }
    TErrorCapture(const TErrorCapture &) = delete;
    TErrorCapture &operator=(const TErrorCapture &) = delete;
    TCompilerModule &m;
    QStringList errors;
  };
  void GenerateControlsHtml(QString &html, pugi::xml_node viewNode, TNamePlace place);

  // ---- Style sheets -----------------------------------------------------------------------
  void GenerateViewCss(pugi::xml_node view, bool isDialog, const QString &viewName);
  void GenerateControlCss(pugi::xml_node view, pugi::xml_node control, const QString &viewName);
  // A percentage of the style sheets: 15 significant digits, then two decimals rounded half away
  // from zero; a reference size of 0 gives "0.00".
  static QString CssPercent(int value, int reference);
  // The declarations of a NormalStyle, HoverStyle or FocusStyle text (of the app, a view or a
  // control named by `owner`): one that holds '{', '}' or "</" outside quotes is left out and
  // reported; a text without any comes back unchanged.
  QString CheckedDeclarations(const QString &style, const QString &owner);

  // ---- Manifests --------------------------------------------------------------------------
  static QString ProWebAppDisplayName(int code);
  static QString ProWebAppOrientationName(int code);
  void ClearProWebAppLink();

  // ---- App files, folders and themes ------------------------------------------------------
  void PrepareFolders();
  void PrepareStyleFiles();
  void PrepareScriptFiles();
  void PrepareImageFiles();
  void PrepareOtherFiles();
  // Copies one theme's style sheet when changed; an unsafe name or a missing file is reported.
  void CopyThemeFile(const QString &theme, bool detailCopyLine);
  // Relative paths below www/app that project files must not overwrite (lower case).
  QStringList ProtectedAppPaths();
  // The included plug-ins (App/Plugins), one plug-in ID each.
  const QStringList &IncludedAppPlugins() const { return FCtx.IncludedAppPlugins; }
  QString AppDirPath() const { return FCtx.AppDirPath; }

  // ---- Output safety ----------------------------------------------------------------------
  // Tests make the write of an output file fail: a hook that returns true for a path (relative
  // to the output folder) makes WriteOutputFile report a write error for it instead.
  static std::function<bool(const QString &relPath)> &WriteFailureHook();

private:
  friend struct TCompilerModuleProbe;

  // The body of a set's record of made images, as its files are now.
  QByteArray MadeImagesRecord(const QStringList &files) const;

  // Fills the output folder from the template; false with the reason in `error` (empty when
  // the template itself is missing) and the file or folder that could not be written in
  // `failedTarget`.
  bool RefreshFromTemplate(QString &error, QString &failedTarget);
  // The template's page copied to where the compile makes the page (OutputFileAt); false with
  // the reason in `error`. A staged page first looks at www/index.html: something other than a
  // file there is named now, as a copy over it would name it.
  bool CopyIndexPage(QString &error);
  // A compile without a previous app makes its page under a staged name (FCtx.StagedIndexPage),
  // and removes the page a compile that did not end left.
  void StageIndexPage();
  // Puts the staged page at www/index.html, the mark first taken back from saying there is no
  // app; a failure is named as an app file's. A cancelled compile leaves the page staged (it goes
  // with the compile). Once the page stands the app is in place (FCtx.AppInPlace).
  void PutStagedPageInPlace();
  // Where the compile writes the output file `relPath` now: the staged page for
  // "www/index.html" while there is one, else OutputPath(relPath).
  QString OutputFileAt(const QString &relPath) const;
  // True when a path of the output is a folder of the template (a file's place otherwise).
  bool IsTemplateFolder(const QString &outputPath) const;
  // An image of the icon or splash sets that could not be written (an app file error).
  void ReportImageWriteError(const QString &path, const QString &msg);
  // False (and one error line) when the output folder, or a link below it, leads outside the
  // project folder (outside the output folder when that does not lie in the project).
  bool CheckOutputLinks();
  // Under the output folder's lock, at the start of every compile: removes the temporary files
  // of writes whose process is gone, whatever their age; no other process of ours writes the
  // output meanwhile. Always from the folders the code minimizer writes; with `unfinished` (the
  // previous compile into the folder did not end: its TUnfinishedCompileMark is still there)
  // from the whole output tree and the cache folder, which only a compile writes; one that
  // writes it meanwhile (a compile into another output folder) still runs.
  void RemoveLeftOverOutputFiles(bool unfinished);
  // True when the output folder holds app files of an earlier compile (those BackUpAppFiles
  // keeps).
  bool HasPreviousAppFiles() const;
  void ResolveTemplateDir();
  // The compile without its after-build program: everything up to the output folder let go.
  void CompileOutput(const QString &appFilePath, const QString &outputDir);
  void RunStages();
  // The inputs and settings part of the output stamp; sets FCtx.InputsSettled.
  QByteArray InputStamp(qint64 lockTimeNs);
  // Compares the stored stamp with the inputs and the outputs now, then removes it: a compile
  // that stops half-way leaves no stamp behind.
  bool CheckOutputStamp();
  void WriteOutputStamp();
  // Drops the cache when what the cached views were generated with has changed.
  void CheckViewContext();
  // The files of every loaded plug-in (its definition, scripts and styles feed generated code).
  void StampPluginFiles(QByteArray &stamp) const;

  // The splice of changed views and dialogs into the previous app files (see appsplice.h).
  // Plans it from the stored stamp and parts record when only view or dialog files changed.
  void PlanSplice(const QByteArray &stored, const QByteArray &record);
  TAppSplice &Splice(); // this compile's (made on first use)
  // Whether this compile splices (decided once, when the frames stage starts: the changed parts
  // are made then); false: the full assembly.
  bool SpliceApp();
  bool SplicePlanHolds(); // makes the changed parts; false: the plan does not hold
  // The recorded pictures of the unchanged parts of one kind and the new ones of the parts
  // made again, in the order of the full assembly.
  void AddRecordedPictures(char kind);
  // Notes where a frame's, view's or dialog's part lies in the texts being assembled.
  void NoteAppPart(char kind, const QString &name, QStringView js, qsizetype jsAt,
                   qsizetype fixedAt, qsizetype scaledAt, const QStringList &pictures);
  // The first `upTo` noted parts after a replacement of `removed` characters at `at` by
  // `inserted` ones.
  void ShiftAppParts(qsizetype at, qsizetype removed, qsizetype inserted, size_t upTo);
  // Inserts a block at its marker in the app script; its parts (the last noted, of `kind`)
  // then lie at the marker's place.
  void InsertNotedParts(const char *marker, const QString &code, char kind);
  // Writes app.js and the style sheets from the previous bytes and the changed parts.
  void WriteSplicedAppFiles();
  // After the full assembly was written: the record of its parts, for the next compile.
  void RecordAppParts();
  // The record to write beside the stamp (empty: none), and the one kept by a compile that
  // keeps the outputs as they are.
  QByteArray AppPartsRecord() const;
  void KeepAppPartsRecord(const QByteArray &record);
  void ResetCompileState();
  // The app files a compile with incomplete output must not leave changed (index.html, the
  // scripts, the style sheets and the view pages, the manifests, the app icon's copy and the
  // Cordova project's text files; not the images made from the icon and splash sources, made
  // again whole by the next compile once a set failed): before the template refresh each is
  // hard-linked (copied where links are not possible) into the backup folder; a compile that is
  // cancelled, stops early or reports an app file error (DoAppFileError) renames them back, any
  // other compile drops the backup (DropAppFilesBackup). A backup left by a compile that died is
  // put back before the next compile starts, and what one left of a backup it was dropping is
  // removed; something other than a folder at either place fails the compile, named.
  //
  // Before linking them, the backup notes the identity of each app file (FCtx.OutputsAtStart):
  // the link moves a file's change time, which a record compares.
  // With `outputHoldsNoApp` (the mark of a compile that did not end and had no previous app)
  // nothing is kept: what is there is no app. FCtx.NoPreviousApp tells whether anything was.
  bool BackUpAppFiles(bool outputHoldsNoApp);
  void RestoreAppFiles();
  // A compile that had no previous app and did not end or could not write all its app files: its
  // files stay under the mark, without the page that would make them look like an app.
  void LeaveUnfinishedOutput(TUnfinishedCompileMark &mark);
  // A build with the tests lets a test stop the compile at a known moment: with the environment
  // variable `variable` set to a file path, the compile makes that file and waits there (at most
  // a minute) until it is cancelled. A build without the tests reads no such variable.
  void HoldForTests(const char *variable);
  // Drops the backup of the previous app once the new app is whole: the backup folder is moved
  // aside in one step (DroppedBackupDirPath, where nothing is ever put back from) and removed
  // there, so that no moment leaves part of it where a compile or Run looks for it. False, named,
  // when it cannot be moved: the backup is then still whole, for the caller to put back.
  bool DropAppFilesBackup();
  QString BackupDirPath() const;
  QString DroppedBackupDirPath() const;
  // An output's identity as the compile found it, before the backup linked it (the file as it is
  // now when the compile has replaced it since): what a record of the previous compile is
  // compared with.
  TFileIdentity OutputAtStart(const QString &path) const;
  QByteArray OutputLineAtStart(const QString &path) const; // its IdentityLine
  // The pages as the last compile left them ("output.pages" beside the cache, with their change
  // times): read once the backup has noted the app files, written again once the backup has
  // been dropped or put back, listing the pages this compile wrote and those it found as the
  // last one left them and left alone.
  void ReadPagesAsLeft();
  void RecordPagesAsLeft(bool backupDropped);
  bool PageIsAsLeft(const QString &name) const;

  // ---- Compile context (shared by every stage) --------------------------------------------
  TCompilerSettings FSettings;
  TCompileContext FCtx; // reset piece by piece in ResetCompileState and the compile's steps
  TCompilerCacheIndex FCacheIndex;
  pugi::xml_document FXMLDoc; // the project document, loaded once per compile
  std::atomic<bool> FCancelled{false};
  // The mark of this compile in the output folder while CompileFromFile runs.
  TUnfinishedCompileMark *FUnfinishedMark = nullptr;

  // State of the view, frame, dialog and control generators, owned by their own files.
  std::shared_ptr<TGeneratorState> FGeneratorState;
  std::shared_ptr<TAppSplice> FSplice; // made by ResetCompileState
  std::unique_ptr<TIconResizerModule, void (*)(TIconResizerModule *)> FIconResizer;
  std::unique_ptr<TSplashResizerModule, void (*)(TSplashResizerModule *)> FSplashResizer;
  std::shared_ptr<TSourceImages> FImageSources; // made by ResetCompileState
};

} // namespace Mavorin::Shared
