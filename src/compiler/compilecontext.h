#pragma once
// The state one compile shares between its stages: where things are, the values of the App
// element every stage reads, the large texts the stages fill in memory before they are written,
// and what the compile has reported and decided on the way. TCompilerModule owns one (FCtx) and
// resets it for each compile; the pass functions of the areas take it as a const view.
//
// Folder paths end with '/'.
#include "shared/fileidentity.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace Mavorin::Shared {

struct TCompileContext {
  // ---- Where things are (set when the compile starts) ----
  QString AppFilePath;       // the project file, as passed to CompileFromFile
  QString AppDirPath;        // the project file's folder
  QString AppProjectDirPath; // <project folder>/__project/
  QString AppViewsDirPath;   // <project folder>/__project/views/
  QString CacheDir;          // <project folder>/__cache/
  QString TemplateDirPath;   // the app template folder (Template/ of the program folder)
  QString OutputDirPath;     // the output folder

  // ---- Values of the App element (read before the stages run) ----
  bool Scale = true;              // App/Scale
  int AppWidth = 0;               // App/Width (320)
  int AppHeight = 0;              // App/Height (480)
  QStringList IncludedAppPlugins; // App/Plugins, one plug-in ID a line

  // ---- Texts filled in memory by the stages, written by WriteAppFiles() ----
  QString AppJavascript;      // www/app/scripts/app.js (CR line breaks)
  QString AppLangsJavascript; // www/app/scripts/applangs.js, extended in memory
  QString AppFixedStyle;      // new text of www/app/styles/fixed.css
  QString AppScaledStyle;     // new text of www/app/styles/scaled.css
  QString AppSharedStyle;     // text appended to www/app/styles/shared.css
  QString ViewFixedStyle;     // fixed CSS of the view/dialog/frame being generated
  QString ViewScaledStyle;    // scaled CSS of the same

  // ---- Views, dialogs and frames ----
  QSet<QString> SkippedEntries; // "<section>/<index>" of entries CheckEntryNames skipped
  std::map<QString, std::unique_ptr<pugi::xml_document>> ViewDocs; // view files loaded so far
  QHash<QString, bool> ViewLoadFailed; // view files that could not be loaded (reported once)
  QStringList Pictures;                // picture references of the views, dialogs and frames
  QStringList WrittenPages;            // views and dialogs whose page this compile wrote
  // Pages this compile wrote and recorded, with their identity as written.
  QHash<QString, TFileIdentity> RecordedPages;
  // The pages as the last compile left them (identity lines by name; see PageIsAsLeft).
  QHash<QString, QByteArray> PagesAsLeft;

  // ---- Errors ----
  int ErrorCount = 0; // errors reported so far (a step tells whether it failed)
  // Open captures: every reported error is added to each (a language block's capture holds
  // the errors of the view parts made inside it).
  std::vector<QStringList *> ErrorCaptures;
  QSet<QString> ReportedErrors;       // texts reported by this compile
  QHash<QString, bool> ReportedNames; // bad names reported by this compile (see ReportNameOnce)
  bool AppFilesIncomplete = false;    // set by DoAppFileError

  // ---- Output folder and build stamp ----
  bool NoPreviousApp = false;   // the output held no app to keep when the compile began
  QStringList BackedUpFiles;    // paths relative to the output folder, in the backup folder
  // Without a previous app, the page is made under this name beside www/index.html and put in
  // place once every other app file is written (PlaceIndexPage): a compile that does not end
  // leaves no page that looks like an app. Empty: the page is made in place.
  QString StagedIndexPage;
  // Full path -> identity of each backed-up file before the backup linked it.
  QHash<QString, TFileIdentity> OutputsAtStart;
  QByteArray InputStamp;        // inputs and settings, taken when the compile started
  bool InputsSettled = false;   // no input was modified within the compile's first clock tick
  bool ReuseAppScripts = false; // the stamped outputs are kept (see OutputStampName)

  // ---- Outcome ----
  bool Success = false; // every stage ran
  // The new app stands whole in the output folder: a first compile's page is in place, or a
  // later compile has dropped the previous app's backup. From then on nothing of it is taken
  // back, whatever cancel or signal comes.
  bool AppInPlace = false;
  bool AppIconHasChanged = false;
  // The file the output's www/app/images/icon.png is a copy of (empty: not known); the images
  // made from the app icon are made from it, and their reports name it.
  QString AppIconSource;
  bool AppIconRefused = false; // the chosen icon is no usable image: it was not copied
};

} // namespace Mavorin::Shared
