#pragma once
// The data of one app as the project file stores it, and its persistence: reading and writing the
// project file and the view files, the project folders, Save, Save as, rename and the history
// backup. The IDE's app document (TAppModule) derives from this class and adds its panels.
#include "controls/appdefinitions.h"
#include "controls/codecompletion.h"
#include "controls/controlstyle.h"
#include "controls/ctl_valuelists.h"
#include "controls/keptelements.h"
#include "project/appfileref.h"
#include "project/apphost.h"
#include "project/appoptions.h"
#include "project/appvaluelists.h"
#include "project/viewowner.h"
#include "shared/textfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
}

namespace Mavorin::Designtime {

class TViewDesigner;

// Neutral defaults of ours for the author's web and e-mail addresses of a new app.
extern const char *const DefaultAuthorUrl;
extern const char *const DefaultAuthorEmail;

class TAppData : public IViewOwner {
public:
  explicit TAppData(IAppHost *host = nullptr);
  virtual ~TAppData();
  TAppData(const TAppData &) = delete;
  TAppData &operator=(const TAppData &) = delete;

  // ---- persisted values (the project file's App element) ----
  QString ID = QStringLiteral("com.quenlix.mavorin");
  QString AppName = QStringLiteral("New App");
  QString ShortName = QStringLiteral("NewApp");
  QString Version = QStringLiteral("1.0.0");
  QString Icon;
  int Width = -1;
  int Height = -1;
  int MaxWidth = -1;
  int MaxHeight = -1;
  bool Scale = true;
  bool AllowZoom = false;
  TThemeProperty Theme;
  QString Themes;
  QString Description = QStringLiteral("Another Quenlix Mavorin app");
  QString AuthorName = QStringLiteral("Quenlix Mavorin");
  QString AuthorUrl;
  QString AuthorEmail;
  QString Language = QStringLiteral("en");
  QString LanguageName = QStringLiteral("English");
  TTextDirectionProperty TextDirection;
  QDateTime CreatedDate;
  int BuildNumber = 0;
  bool AutoincrementBuild = false;
  QString BeforeBuildExec;
  QString AfterBuildExec;
  QString Style;    // the app's CSS
  QString Metatags; // extra HTML meta tags
  bool IncludeAppInfoMetaTags = true;

  QString SidebarHeader;
  QString SidebarImageUrl;
  QString SidebarItems;                     // JSON item list
  TBootstrapKindProperty SidebarHeaderKind; // "light" for a new app
  THeaderAlignProperty SidebarHeaderAlign;
  TSidebarDirectionProperty SidebarDirection;
  TAppSidebarLanguages SidebarLanguages;
  TAppTranslations Translations;

  TControlStyle NormalStyle;
  TControlStyle HoverStyle;
  TControlStyle FocusStyle;

  // The app's events (JavaScript bodies).
  QString EventOnDomReady, EventOnContextMenu, EventOnBatteryStatus, EventOnBatteryLow,
      EventOnBatteryCritical, EventOnDeviceReady, EventOnPause, EventOnVueJsError,
      EventOnJavascriptError, EventOnResume, EventOnResize, EventOnMessage, EventOnOnline,
      EventOnOffline, EventOnBackButton, EventOnVolumeUpButton, EventOnVolumeDownButton,
      EventOnOrientationChange, EventOnKeyUp, EventOnKeyDown, EventOnClick, EventOnDblClick,
      EventOnMouseUp, EventOnMouseDown, EventOnMouseMove, EventOnViewChange, EventOnWebExtMessage,
      EventOnWebExtContent, EventOnWebExtBackground, EventOnMounted, EventOnSwipeRight,
      EventOnSwipeLeft, EventOnSidebarItemClick, EventOnSidebarHeaderClick;

  TWebappOptions WebappOptions;
  TProWebAppOptions ProWebAppOptions;
  TWebExtOptions WebExtOptions;
  TCordovaOptions CordovaOptions;

  TOwnedList<TAppFunctionDefinition> AppFunctions;
  TOwnedList<TAppResourceDefinition> AppResources;
  TOwnedList<TAppFileDefinition> StyleFiles;
  TOwnedList<TAppFileDefinition> ScriptFiles;
  QStringList FoldersPaths;
  QStringList ImagesFiles;
  QStringList OthersFiles;
  QStringList IncludedAppPlugins; // IDs of the plug-ins whose controls the app uses

  // Views, then dialogs, then frames as read; new ones are appended.
  TOwnedList<TViewDesigner> ViewsList;

  // ---- not stored ----
  QString LargeName = QStringLiteral("My very new app");
  QUuid GUID;
  QString FilePath;            // the project file; empty while never saved
  QString RootDirPath;         // the app folder, ending with '/'
  QString ProjectDirPath;      // <root>/__project/
  QString ProjectViewsDirPath; // <root>/__project/views/
  QString CacheDirPath;        // <root>/__cache/

  // Something of the app is not saved yet. Saving clears it (and every view's flag); setting
  // the value it has does nothing; a change calls OnModifiedChanged.
  bool IsModified() const { return isModified_; }
  void SetIsModified(bool value);

  IAppHost &Host() const { return *host_; }

  // The app's event properties, in the project file's order: element name and member.
  struct TEventEntry {
    const char *Element;  // "DomReadyEvent"
    const char *Property; // "EventOnDomReady"
    QString TAppData::*Member;
  };
  static const std::vector<TEventEntry> &AppEvents();

  // A new view, dialog or frame: named by its kind ("view", "dialog", "frame") and that kind's
  // next number not taken by a view (ViewNameTaken; nor, for a dialog, by a control of a view or
  // dialog);
  // views and dialogs take the app's width and height, frames the app's width and a height of
  // 97. It is modified and becomes the current view; the app is marked unless it is its first
  // view. An app without views gets one after loading.
  virtual TViewDesigner *CreateNewView(bool isFrame, bool isDialog);
  static constexpr int kNewFrameHeight = 97;

  // True when a designer of ViewsList, or an entry kept unopened, has exactly this name.
  bool ViewExists(const QString &name) const;
  // The check of a new view's, dialog's or frame's name and of a rename: true when a designer of
  // ViewsList other than `except`, or an entry kept unopened, has this name with letter case
  // ignored (TStrUtils::PageNameKey), the name the compile would refuse beside it.
  bool ViewNameTaken(const QString &name, const TViewDesigner *except = nullptr) const;
  // True when a dialog of ViewsList, or a dialog entry kept unopened, has exactly this name.
  bool DialogExists(const QString &name) const;
  // True when a control of a view or dialog of ViewsList (not of a frame) has exactly this name:
  // a dialog may not take it (its element id would be the control's).
  bool PageControlExists(const QString &name) const;
  // True when Translations hold a language with exactly this code.
  bool TranslationLanguageExists(const QString &code) const;
  TViewDesigner *FindView(const QString &name) const;
  // <project views folder>/<name>.xml
  QString ViewFilePath(const QString &name) const;
  // True when path, links followed, lies inside the app folder (its links followed too). Every
  // read, write and removal of the project file, a view file, the cache or the history asks first.
  bool IsInsideProject(const QString &path) const;
  // Throws EFileError naming path when it leads outside folder (links followed).
  static void RefuseWriteOutside(const QString &path, const QString &folder);
  // The message of a file not opened because it leads outside the project.
  static QString NotOpenedOutsideText(const QString &path);

  // ---- what its views ask (IViewOwner) ----
  TAppData *OwnerApp() override { return this; }
  bool OwnerHasDialog(const QString &name) const override { return DialogExists(name); }
  QString OwnerViewFilePath(const QString &viewName) const override {
    return ViewFilePath(viewName);
  }
  bool OwnerHasTranslationLanguage(const QString &code) const override {
    return TranslationLanguageExists(code);
  }
  QString OwnerFolder() const override { return RootDirPath; }
  QStringList OwnerImagesFiles() const override { return ImagesFiles; }
  void OwnerIncludePlugin(const QString &pluginId) override;
  void OwnerRefuseWriteOutside(const QString &path) const override;
  QString OwnerReadRefusal(const QString &path) const override;

  // ---- persistence ----
  // Reads the project file and every view file into this new app. False when the folder check
  // failed, the file is no readable project, or the user cancelled. A view whose file is
  // missing opens empty; one whose file is there but cannot be read (no XML, a DOCTYPE, no View,
  // no permission, a folder) is not opened (UnopenedViews), each reported.
  bool LoadFromFile(const QString &filePath);
  // Writes the view files of modified views (and of views whose file is missing), then the
  // project file, to filePath; clears the modified flags only after everything is written. Only
  // then are the view files it leaves behind removed (ViewFilesLeftBehind): a renamed view's file
  // under its old name and a removed view's file, so that at every moment the files on disk hold
  // each view the project file lists. Every view is tried; on any failure the project file is not
  // written and EFileError names each file that could not be written and the view files this
  // save replaced before. The first good save reports once each view file kept unread and left
  // as it is.
  // Before anything is written, each file the save would write is compared with what the app
  // last read or wrote there (MayWriteOver): when one changed outside the program the user is
  // asked, and false means nothing was written and every modified flag stays as it was.
  bool SaveToFile(const QString &filePath);
  // The files a save to filePath would write (the project file first, then the view files in
  // the order they are written) that changed outside the program since the app read or wrote
  // them, or that stand where the app never read or wrote a file: nothing there is no change. A
  // view file another view of the app read or wrote there under its old name, unchanged, is the
  // app's own. Then the files the save would remove (ViewFilesLeftBehind) changed since.
  QStringList FilesChangedOutside(const QString &filePath) const;
  // The view files of the views folder that the app read or wrote and no view nor unopened entry
  // keeps any more: the file of a view renamed since, under its old name, and the file of a view
  // removed since, each with the version the app knew.
  std::vector<Shared::TKnownFile> ViewFilesLeftBehind() const;
  // The project file's text as SaveToFile would store it (after SaveViewFiles); writes nothing
  // and leaves every modified flag as it is.
  QString GetXml();

  // Saves where the app is, or asks where when it has none; true when saved (false also when the
  // user would not write over files changed outside). A failed history backup after a good save
  // is reported, and the save still counts.
  bool Save();
  // Asks for a new place and saves the whole app there.
  void SaveAs();
  // Gives the project file a new name in the same folder and saves; a target that exists is
  // refused with an error and nothing changes, and so is a save the user cancelled (the file
  // goes back to its name).
  void RenameApp(const QString &newName);

  // ---- compiler cache ----
  // The cache files an edit makes stale, deleted at once (names only, and only inside the
  // project's cache folder; an app without a folder deletes nothing): a view's three files
  // (<view>_view.js, _scaled.css, _fixed.css), a control's three (<view>_<control>_control.js,
  // _scaled.css, _fixed.css) with its view's, a user function's file, every file whose name
  // begins with a view's name (of one view, or of every view), and a language's code
  // (<code>_language.js). Each file goes through DeleteCacheFile.
  void RemoveViewCache(const QString &viewName);
  void RemoveControlCache(const QString &viewName, const QString &controlName);
  void RemoveFunctionCache(const QString &funcName);
  void RemoveAllViewCache(const QString &viewName);
  void RemoveEveryViewCache();
  void RemoveLanguageCache(const QString &code);
  QString GetCacheDir() const { return CacheDirPath; }

  // Name of the history backup folder for `now`: "<U>, <D>" (see BackupToHistory).
  static QString HistoryFolderName(const QDateTime &now, const QString &interfaceLanguage);

  // The project text built in memory (UTF-8 with one byte-order mark and the declaration); it
  // writes nothing.
  QByteArray BuildProjectBytes();
  // Writes the files of the modified views (and of views whose file went missing), as a save
  // does before the project file: every view is tried, then an EFileError names each failure.
  // A view file adds the plug-in IDs of its controls to IncludedAppPlugins.
  void SaveViewFiles();
  // Reads a parsed project document into this app (values, definitions, options); the view
  // entries are returned, not loaded. False with `error` when there is no App element.
  struct TViewEntry {
    QString Name;
    bool IsDialog = false;
    bool IsFrame = false;
    TUnknownElements Unknown; // the children of its entry this version does not read
  };
  bool ReadProjectDocument(const pugi::xml_document &doc, std::vector<TViewEntry> &views,
                           QString *error);
  // A view entry whose file leads outside the project (a link), or whose file could not be read
  // when the app was opened: it is not opened, and it keeps its place in the project file
  // (Position among the entries of its kind) while its file is never written, removed or
  // replaced. Opening the app again reads it anew.
  struct TUnopenedView {
    TViewEntry Entry;
    int Position = 0;
    QString UnreadFile; // the file that could not be read; empty for a link leading outside
    bool SaveReported = false;
  };
  const std::vector<TUnopenedView> &UnopenedViews() const { return unopenedViews_; }
  // Takes the designer at `index` out of ViewsList (a view removed): the unopened entries keep
  // their places among the entries left. The file it last read or wrote stays until a save has
  // written a project file that no longer lists it; that save removes it.
  std::unique_ptr<TViewDesigner> TakeView(size_t index);
  // The elements of the root, of App and of its groups that this version does not read, each
  // with the path of the group below App ("" for App itself, "Cordova/Android", ".." for the
  // root); saving writes them back at their places. The list entries (functions, resources,
  // languages, view entries) keep their own.
  const std::vector<std::pair<QString, TUnknownElements>> &UnknownElements() const {
    return unknown_;
  }
  // The line the open reports when the project file holds such elements; empty when none.
  QString UnknownElementsSummary() const;

  // ---- code completion ----
  // Fills `lists` (cleared first) with everything a code editor of this app offers: the
  // app-level entries, the header "app views", then per designer of ViewsList its own entries
  // and its controls' entries. Throws EControlError when a view's or control's catalogue file is
  // missing.
  void GetControlsCodeCompletion(TCodeCompletionLists &lists);
  // The cached app-level entries are valid. Whoever changes what they depend on (user functions,
  // resources, options) sets it False.
  bool ReloadCodeCompletion() const { return completion_.ReloadCodeCompletion; }
  void SetReloadCodeCompletion(bool value) { completion_.ReloadCodeCompletion = value; }
  // The Cordova plug-ins' catalogue names, in the order their entries are collected, with
  // whether the app enables each.
  std::vector<std::pair<QString, bool>> CordovaCompletionPlugins() const;

protected:
  // Makes a view designer for the project reader and for new views; the IDE makes its own.
  virtual std::unique_ptr<TViewDesigner>
  CreateViewDesigner(const QString &name, int width, int height, bool isFrame, bool isDialog);
  // What happened to the list of views: a view was added, removed or moved.
  enum class TViewsEdit { Added, Removed, Moved };
  // The list of views changed by an edit (`marks`: the app has something new to save). The app
  // marks itself; the IDE's document announces it and marks from the announcement.
  virtual void ViewsEdited(TViewsEdit edit, const QString &name, bool marks);
  // The first designer became the current view (the IDE docks it).
  virtual void SetCurrentView(TViewDesigner *view) { (void)view; }
  // IsModified changed.
  virtual void OnModifiedChanged() {}
  // True while the project is read (LoadFromFile, ReadProjectDocument).
  bool Loading() const { return loading_ > 0; }

  bool PrepareProjectDirs(const QString &fileName);
  bool PrepareNewProjectDirs(const QString &fileName);
  void BackupToHistory();

private:
  // Appends the app-level entries, rebuilding the cached copy first when it is stale.
  void GetAppCodeCompletion(TCodeCompletionLists &lists);
  TCodeCompletionCache completion_;
  void WriteProjectDocument(pugi::xml_document &doc);
  // Asks before a save to filePath writes over files changed outside; true when it may go on.
  bool MayWriteOver(const QString &filePath);
  // The project file as the app last read or wrote it.
  Shared::TKnownFile projectFile_;
  // The entries of one kind in the order the project file lists them: each a designer of
  // ViewsList or an unopened entry at its place.
  struct TListedView {
    const TViewDesigner *View;
    const TUnopenedView *Unopened;
  };
  std::vector<TListedView> ListedViews(bool isDialog, bool isFrame) const;
  // Keeps `entry` unopened at its place after the entries of its kind read so far.
  void KeepUnopened(const TViewEntry &entry, const QString &unreadFile);
  // After a good save: names each view file kept unread that no save has named yet.
  void ReportUnreadViewFiles();
  void DeleteCacheFile(const QString &fileName);
  // After a good save: removes the view files it left behind (names each one that stays).
  void RemoveViewFilesLeftBehind(const std::vector<Shared::TKnownFile> &files);
  // The files of removed views, removed by the next good save (ViewFilesLeftBehind).
  std::vector<Shared::TKnownFile> removedViewFiles_;
  bool isModified_ = false;
  int loading_ = 0;
  // The number parts of the last generated "view", "frame" and "dialog" names.
  qint64 viewsCreationCount_ = 0;
  qint64 framesCreationCount_ = 0;
  qint64 dialogsCreationCount_ = 0;
  QStringList writtenViewFiles_; // the view files the running save has replaced so far
  bool freshFolders_ = false;    // the folders were just made for a new place (Save as)
  void SetFolderPaths(const QString &root);
  IAppHost *host_;
  std::unique_ptr<IAppHost> ownHost_;
  std::vector<TUnopenedView> unopenedViews_;
  std::vector<std::pair<QString, TUnknownElements>> unknown_;
  TOuterNodes outer_; // the comments and processing instructions before and after the root
  // The children of the File entries of the Files lists this version does not read, kept beside
  // the lists by the list's name and the entry's path (Occurrence among the entries of that
  // path), so they stay with their entry through the edits of the lists and go when it goes.
  struct TKeptFileEntry {
    QString Section, Path;
    int Occurrence = 0;
    TUnknownElements Unknown;
  };
  std::vector<TKeptFileEntry> keptFileEntries_;
  QStringList entryUnknownNames_; // of the elements the list entries keep, as the message names them
  bool historyOutsideReported_ = false;
};

} // namespace Mavorin::Designtime
