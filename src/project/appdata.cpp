#include "project/appdata.h"

#include "project/viewdesigner.h"

#include "controls/controlbase.h"
#include "controls/controlnames.h"

#include "shared/compilercache.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimeZone>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Designtime {

namespace Xml = Mavorin::Shared::Xml;
using Mavorin::Shared::EFileError;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TSysUtils;
using Mavorin::Shared::Tr;

namespace {

QString WithSlash(const QString &path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString FolderOf(const QString &filePath) {
  return WithSlash(QFileInfo(filePath).absolutePath());
}

// Removes `path`: a real folder with all it holds, anything else (a file, a link) by itself.
void RemoveTree(const QString &path) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  if (::lstat(name.constData(), &info) != 0)
    return;
  if (S_ISDIR(info.st_mode))
    QDir(path).removeRecursively();
  else
    ::unlink(name.constData());
}

// A new empty folder in `parent` under a temporary name for `name` that carries this process's
// id; its path, or empty when it cannot be made.
QString MakeTemporaryFolder(const QString &parent, const QString &name) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = parent + Shared::TemporaryFileName(name, ::getpid(), serial.fetch_add(1));
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
      return path;
    if (errno != EEXIST)
      break;
  }
  return QString();
}

// Renames the complete folder `built` to `target`. A folder already there is replaced as a whole:
// swapped with the new one in one step where the file system can, else moved aside first; the
// old one is then removed under a temporary name, which the next sweep removes if this process
// is killed before it does.
bool PutFolderInPlace(const QString &built, const QString &target, const QString &parent,
                      const QString &name) {
  const QByteArray from = QFile::encodeName(built);
  const QByteArray to = QFile::encodeName(target);
  if (::rename(from.constData(), to.constData()) == 0)
    return true;
  if (errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR && errno != EISDIR)
    return false;
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
    RemoveTree(built);
    return true;
  }
  const QString aside = MakeTemporaryFolder(parent, name);
  if (aside.isEmpty())
    return false;
  const QByteArray asideName = QFile::encodeName(aside);
  if (::rename(to.constData(), asideName.constData()) != 0) {
    RemoveTree(aside);
    return false;
  }
  if (::rename(from.constData(), to.constData()) != 0) {
    ::rename(asideName.constData(), to.constData());
    return false;
  }
  RemoveTree(aside);
  return true;
}

// Folders of the project that are links leading outside it.
const char *const FolderOutsideNotOpened =
    "%s is a link to a folder outside the project: not opened";
const char *const FolderOutsideNotUsed = "%s is a link to a folder outside the project: not used";

// A reason that another sentence follows ends with its full stop (the XML reader's does not).
QString AsSentence(const QString &reason) {
  return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
}

} // namespace

QString TAppData::NotOpenedOutsideText(const QString &path) {
  return mvr::format(Tr("%s is a link to a file outside the project: not opened"), path);
}

void TAppData::RefuseWriteOutside(const QString &path, const QString &folder) {
  if (!TSysUtils::IsResolvedPathInside(path, folder))
    throw EFileError(
        mvr::format(Tr("%s is a link to a file outside the project: not saved"), path));
}

TAppData::TAppData(IAppHost *host) : host_(host) {
  if (!host_) {
    ownHost_ = std::make_unique<TSilentAppHost>();
    host_ = ownHost_.get();
  }
  AuthorUrl = QString::fromLatin1(DefaultAuthorUrl);
  AuthorEmail = QString::fromLatin1(DefaultAuthorEmail);
  SidebarHeaderKind.SetValue(QStringLiteral("light"));
  CreatedDate = QDateTime::currentDateTime();
  GUID = QUuid::createUuid();
}

TAppData::~TAppData() = default;

bool TAppData::ViewExists(const QString &name) const {
  if (FindView(name))
    return true;
  for (const TUnopenedView &unopened : unopenedViews_)
    if (unopened.Entry.Name == name)
      return true;
  return false;
}

bool TAppData::ViewNameTaken(const QString &name, const TViewDesigner *except) const {
  const QString key = Shared::TStrUtils::PageNameKey(name);
  for (const auto &view : ViewsList)
    if (view.get() != except && Shared::TStrUtils::PageNameKey(view->Name) == key)
      return true;
  for (const TUnopenedView &unopened : unopenedViews_)
    if (Shared::TStrUtils::PageNameKey(unopened.Entry.Name) == key)
      return true;
  return false;
}

bool TAppData::PageControlExists(const QString &name) const {
  for (const auto &view : ViewsList) {
    if (view->IsFrame)
      continue;
    const TDesignControl *control = view->NameScope()->Find(name);
    if (control && control->Name() == name)
      return true;
  }
  return false;
}

bool TAppData::DialogExists(const QString &name) const {
  if (const TViewDesigner *view = FindView(name))
    return view->IsDialog;
  for (const TUnopenedView &unopened : unopenedViews_)
    if (unopened.Entry.Name == name)
      return unopened.Entry.IsDialog;
  return false;
}

QString TAppData::ViewFilePath(const QString &name) const {
  return ProjectViewsDirPath + name + QStringLiteral(".xml");
}

bool TAppData::IsInsideProject(const QString &path) const {
  return TSysUtils::IsResolvedPathInside(path, RootDirPath);
}

TViewDesigner *TAppData::FindView(const QString &name) const {
  for (const auto &view : ViewsList)
    if (view->Name == name)
      return view.get();
  return nullptr;
}

bool TAppData::TranslationLanguageExists(const QString &code) const {
  return Translations.Exists(code);
}

std::unique_ptr<TViewDesigner> TAppData::CreateViewDesigner(const QString &name, int width,
                                                            int height, bool isFrame,
                                                            bool isDialog) {
  return std::make_unique<TViewDesigner>(this, name, width, height, isFrame, isDialog);
}

TViewDesigner *TAppData::CreateNewView(bool isFrame, bool isDialog) {
  const QString prefix = isDialog ? QStringLiteral("dialog")
                                  : (isFrame ? QStringLiteral("frame") : QStringLiteral("view"));
  qint64 &counter =
      isDialog ? dialogsCreationCount_ : (isFrame ? framesCreationCount_ : viewsCreationCount_);
  QString name;
  do {
    ++counter;
    name = prefix + QString::number(counter);
  } while (ViewNameTaken(name) || (isDialog && PageControlExists(name)));
  const bool hadViews = !ViewsList.empty();
  // Views and dialogs take the app's size; a frame the app's width and a height of its own.
  auto view = CreateViewDesigner(name, Width, isFrame ? kNewFrameHeight : Height, isFrame, isDialog);
  // Its file is written at the next save.
  view->SetIsModified(true);
  ViewsList.push_back(std::move(view));
  TViewDesigner *made = ViewsList.back().get();
  SetCurrentView(made);
  // The first view of a new app leaves it unmodified.
  ViewsEdited(TViewsEdit::Added, name, hadViews);
  return made;
}

void TAppData::ViewsEdited(TViewsEdit edit, const QString &name, bool marks) {
  (void)edit;
  (void)name;
  if (marks)
    SetIsModified(true);
}

// ---- loading --------------------------------------------------------------------------------

void TAppData::SetIsModified(bool value) {
  if (value == isModified_)
    return;
  isModified_ = value;
  OnModifiedChanged();
}

bool TAppData::LoadFromFile(const QString &filePath) {
  const QScopedValueRollback<int> loading(loading_, loading_ + 1);
  if (!PrepareProjectDirs(filePath))
    return false;
  auto progress = Host().CreateOpenProgress();

  pugi::xml_document doc;
  Shared::TMessage unreadable;
  Shared::TFileVersion read;
  if (!Xml::LoadFile(doc, FilePath, unreadable, Xml::TParseDetail::Whole, Xml::TDoctype::Refused,
                     &read)) {
    Host().ShowError(
        mvr::format(Tr("The app \"%s\" cannot be opened: %s"), FilePath, unreadable.Translated()));
    return false;
  }
  std::vector<TViewEntry> entries;
  QString error;
  if (!ReadProjectDocument(doc, entries, &error)) {
    Host().ShowError(mvr::format(Tr("The app \"%s\" cannot be opened: %s"), FilePath, error));
    return false;
  }
  projectFile_ = {FilePath, read};
  if (const QString kept = UnknownElementsSummary(); !kept.isEmpty())
    Host().ReportProblem(kept);
  progress->SetCaption(mvr::format(Tr("Open %s"), AppName));
  Host().ProcessMessages();

  const int total = int(entries.size());
  if (total > 3) {
    progress->SetMaximum(total);
    progress->Show();
  }

  struct Group {
    const char *Text;
    bool IsDialog, IsFrame;
  };
  const Group groups[] = {{"Loading views...", false, false},
                          {"Loading dialogs...", true, false},
                          {"Loading frames...", false, true}};
  for (const Group &group : groups) {
    int count = 0;
    for (const auto &entry : entries)
      if (entry.IsDialog == group.IsDialog && entry.IsFrame == group.IsFrame)
        ++count;
    if (count == 0)
      continue;
    progress->SetProgressText(Tr(group.Text));
    int counter = 0;
    for (const auto &entry : entries) {
      if (entry.IsDialog != group.IsDialog || entry.IsFrame != group.IsFrame)
        continue;
      progress->Step();
      ++counter;
      progress->SetPositionText(mvr::format("%s - %d / %d", entry.Name, counter, count));
      if (ViewExists(entry.Name))
        continue;
      if (progress->Cancelled())
        return false;
      // Names become file names: only identifiers are taken.
      if (!TNameScope::IsValidIdentifier(entry.Name)) {
        Host().ReportProblem(mvr::format(
            Tr("The app lists \"%s\", which is no valid view name; it was skipped."), entry.Name));
        continue;
      }
      if (!IsInsideProject(ViewFilePath(entry.Name))) {
        // Never read; its entry stays where it is in the project file.
        Host().ReportProblem(NotOpenedOutsideText(ViewFilePath(entry.Name)));
        KeepUnopened(entry, QString());
        continue;
      }
      auto view = CreateViewDesigner(entry.Name, Width, Height, entry.IsFrame, entry.IsDialog);
      view->AppModuleRef = this;
      view->EntryUnknown = entry.Unknown;
      QStringList problems;
      const bool read = view->LoadFromXML(true, &error, &problems);
      view->HasFile = read;
      if (!read && QFileInfo::exists(view->ViewFilePath())) {
        // A file holding no view this version can read is the user's content: never written
        // over, so the view is not opened.
        Host().ReportProblem(
            AsSentence(error) + QLatin1Char(' ') +
            mvr::format(Tr("\"%s\" is not opened, and saving the app leaves its file as it is."),
                        entry.Name));
        KeepUnopened(entry, view->ViewFilePath());
        continue;
      }
      if (!read) {
        // The designer stays, empty and unmodified, so its entry survives the next save.
        Host().ReportProblem(error);
      } else if (view->Name != entry.Name && ViewExists(view->Name)) {
        problems.append(mvr::format(Tr("The view file of \"%s\" names \"%s\", which the app "
                                       "holds already; \"%s\" is kept."),
                                    entry.Name, view->Name, entry.Name));
        view->Name = entry.Name;
      }
      for (const QString &problem : problems)
        Host().ReportProblem(problem);
      view->SetIsModified(false);
      ViewsList.push_back(std::move(view));
      Host().ProcessMessages();
    }
    Host().ProcessMessages();
  }
  if (progress->Cancelled())
    return false;

  Host().ProcessMessages();
  if (ViewsList.empty())
    CreateNewView(false, false);
  else
    SetCurrentView(ViewsList.front().get());
  return true;
}

// ---- saving ---------------------------------------------------------------------------------

bool TAppData::SaveToFile(const QString &filePath) {
  if (!MayWriteOver(filePath))
    return false;
  // A folder removed while the app was open is made again by the writes below; the user is told.
  QString recreated;
  if (!freshFolders_ && !RootDirPath.isEmpty()) {
    if (!QFileInfo::exists(RootDirPath))
      recreated = mvr::format(Tr("The app folder \"%s\" was missing and was made again."),
                              QDir::toNativeSeparators(RootDirPath));
    else if (!QFileInfo::exists(ProjectViewsDirPath))
      recreated = mvr::format(Tr("The views folder \"%s\" was missing and was made again."),
                              QDir::toNativeSeparators(ProjectViewsDirPath));
    else if (!QFileInfo::exists(filePath))
      recreated = mvr::format(Tr("The project file \"%s\" was missing and was written again."),
                              QDir::toNativeSeparators(filePath));
  }
  // What the save leaves behind is known before the writes: writing a renamed view's file moves
  // what the app knows of it to the new name.
  const std::vector<Shared::TKnownFile> leftBehind = ViewFilesLeftBehind();
  Host().BeginWait();
  writtenViewFiles_.clear();
  try {
    RefuseWriteOutside(filePath, FolderOf(filePath));
    // The view files first: a view file can add plug-in IDs, which the project file then lists.
    SaveViewFiles();
    const QByteArray bytes = BuildProjectBytes();
    Mavorin::Shared::WriteFileBytes(filePath, bytes);
    projectFile_ = {filePath,
                    Shared::TFileVersion::Of(bytes, Shared::TFileIdentity::OfPath(filePath))};
  } catch (const EFileError &e) {
    Host().EndWait();
    QString message = e.Translated();
    if (!writtenViewFiles_.isEmpty()) {
      QStringList shown;
      for (const QString &file : writtenViewFiles_)
        shown.append(QDir::toNativeSeparators(file));
      message += QLatin1Char('\n') +
                 mvr::format(Tr("The app was not saved whole. These view files were written "
                                "before the error: %s"),
                             shown.join(QStringLiteral(", ")));
    }
    throw EFileError(message);
  } catch (...) {
    Host().EndWait();
    throw;
  }
  freshFolders_ = false;
  SetIsModified(false);
  for (const auto &view : ViewsList)
    view->SetIsModified(false);
  // The project file lists each view under its file: the files of old names and of removed views
  // go now (those of another folder, left by Save as, are not the app's any more).
  removedViewFiles_.clear();
  RemoveViewFilesLeftBehind(leftBehind);
  Host().EndWait();
  if (!recreated.isEmpty())
    Host().ReportProblem(recreated);
  ReportUnreadViewFiles();
  return true;
}

QString TAppData::GetXml() {
  const QByteArray bytes = BuildProjectBytes();
  // The serializer's byte-order mark becomes a U+FEFF at the head of the text.
  return QChar(0xFEFF) + QString::fromUtf8(bytes.mid(6));
}

// ---- compiler cache -------------------------------------------------------------------------

void TAppData::DeleteCacheFile(const QString &fileName) {
  if (CacheDirPath.isEmpty() || RootDirPath.isEmpty())
    return;
  const QString path = CacheDirPath + fileName;
  // Most edits find the file gone already: the cheap look first. A cache folder that is a link
  // to a place outside the project is left alone.
  if (!TSysUtils::IsPathInside(path, CacheDirPath) || !QFileInfo(path).isFile() ||
      !IsInsideProject(path))
    return;
  QFile::remove(path);
}

void TAppData::OwnerIncludePlugin(const QString &pluginId) {
  if (!IncludedAppPlugins.contains(pluginId))
    IncludedAppPlugins.append(pluginId);
}

void TAppData::OwnerRefuseWriteOutside(const QString &path) const {
  if (!RootDirPath.isEmpty())
    RefuseWriteOutside(path, RootDirPath);
}

QString TAppData::OwnerReadRefusal(const QString &path) const {
  return !RootDirPath.isEmpty() && !IsInsideProject(path) ? NotOpenedOutsideText(path) : QString();
}

void TAppData::RemoveViewCache(const QString &viewName) {
  if (viewName.isEmpty())
    return;
  for (const char *pattern : {"%s_view.js", "%s_scaled.css", "%s_fixed.css"})
    DeleteCacheFile(mvr::format(QString::fromLatin1(pattern), viewName));
}

void TAppData::RemoveControlCache(const QString &viewName, const QString &controlName) {
  RemoveViewCache(viewName);
  if (viewName.isEmpty() || controlName.isEmpty())
    return;
  for (const char *pattern : {"%s_%s_control.js", "%s_%s_scaled.css", "%s_%s_fixed.css"})
    DeleteCacheFile(mvr::format(QString::fromLatin1(pattern), viewName, controlName));
}

void TAppData::RemoveFunctionCache(const QString &funcName) {
  if (!funcName.isEmpty())
    DeleteCacheFile(mvr::format(QStringLiteral("%s_function.js"), funcName));
}

void TAppData::RemoveAllViewCache(const QString &viewName) {
  // Names only: a mask of anything but an identifier could reach other files.
  if (CacheDirPath.isEmpty() || RootDirPath.isEmpty() || !TNameScope::IsValidIdentifier(viewName))
    return;
  if (!QDir(CacheDirPath).exists() || !IsInsideProject(CacheDirPath))
    return;
  for (const QString &file :
       TSysUtils::GetDirectoryFiles(CacheDirPath, false, viewName + QStringLiteral("*")))
    DeleteCacheFile(QFileInfo(file).fileName());
}

void TAppData::RemoveEveryViewCache() {
  for (const auto &view : ViewsList)
    RemoveAllViewCache(view->Name);
}

void TAppData::RemoveLanguageCache(const QString &code) {
  if (!code.isEmpty())
    DeleteCacheFile(mvr::format(QStringLiteral("%s_language.js"), code));
}

// ---- folders --------------------------------------------------------------------------------

void TAppData::SetFolderPaths(const QString &root) {
  RootDirPath = WithSlash(root);
  CacheDirPath = RootDirPath + QStringLiteral("__cache/");
  ProjectDirPath = RootDirPath + QStringLiteral("__project/");
  ProjectViewsDirPath = ProjectDirPath + QStringLiteral("views/");
}

namespace {

bool CreateFolders(const QStringList &folders) {
  for (const QString &folder : folders)
    if (!QDir().mkpath(folder))
      return false;
  return true;
}

const char *const CannotCreateDirs =
    "Cannot create the required directories. Please, be sure you choose a writable location.";

} // namespace

bool TAppData::PrepareProjectDirs(const QString &fileName) {
  const QString root = FolderOf(fileName);
  if (!QDir(root).exists()) {
    Host().ShowError(Tr("Missing app project directory."));
    return false;
  }
  SetFolderPaths(root);
  const QString filePath = RootDirPath + QFileInfo(fileName).fileName();
  if (!IsInsideProject(filePath)) {
    Host().ShowError(NotOpenedOutsideText(filePath));
    return false;
  }
  for (const QString &folder : {ProjectDirPath, ProjectViewsDirPath}) {
    if (!IsInsideProject(folder)) {
      Host().ShowError(mvr::format(Tr(FolderOutsideNotOpened), folder));
      return false;
    }
  }
  // The compiler's rule: a link to a folder outside is not used; a link leading nowhere (or a
  // file) in the cache folder's place is replaced by the folder.
  const bool cacheOutside = Shared::TCompilerCache::IsFolderOutside(CacheDirPath, RootDirPath);
  if (cacheOutside)
    Host().ReportProblem(mvr::format(Tr(FolderOutsideNotUsed), CacheDirPath));
  if (!CreateFolders({RootDirPath, ProjectDirPath, ProjectViewsDirPath}) ||
      (!cacheOutside && !Shared::TCompilerCache::MakeFolder(CacheDirPath, RootDirPath))) {
    Host().ShowError(Tr(CannotCreateDirs));
    return false;
  }
  FilePath = filePath;
  return true;
}

bool TAppData::PrepareNewProjectDirs(const QString &fileName) {
  const QFileInfo info(fileName);
  const QString baseName = info.completeBaseName();
  const QString newRoot = FolderOf(fileName) + baseName + QLatin1Char('/');
  if (QFileInfo::exists(newRoot)) {
    Host().ShowWarning(mvr::format(
        Tr("A \"%s\" directory already exists. Please, choose another location to save the app."),
        baseName));
    // The app's paths stay as they were; the user is asked again (or, for an app with a file,
    // it is saved where it is). The result tells whether the app is saved now.
    return Save();
  }
  const QString oldRoot = RootDirPath;
  SetFolderPaths(newRoot);
  if (!CreateFolders({RootDirPath, CacheDirPath, ProjectDirPath, ProjectViewsDirPath})) {
    Host().ShowError(QString::fromLatin1(CannotCreateDirs));
    if (oldRoot.isEmpty()) {
      RootDirPath.clear();
      CacheDirPath.clear();
      ProjectDirPath.clear();
      ProjectViewsDirPath.clear();
    } else {
      SetFolderPaths(oldRoot);
    }
    return false;
  }
  FilePath = RootDirPath + info.fileName();
  freshFolders_ = true;
  return true;
}

bool TAppData::Save() {
  if (!FilePath.isEmpty()) {
    if (!SaveToFile(FilePath))
      return false;
    if (ProgramConfig().History.SaveAppBackup) {
      try {
        BackupToHistory();
      } catch (const EFileError &e) {
        Host().ShowError(
            mvr::format(Tr("The app was saved, but its history copy failed: %s"), e.Translated()));
      }
    }
    return true;
  }
  QString fileName = AppName;
  if (!Host().ExecuteSaveDialog(fileName))
    return false;
  if (!PrepareNewProjectDirs(fileName))
    return false;
  if (!SaveToFile(FilePath))
    return false;
  ProgramConfig().RecentFiles.AddToRecents(FilePath);
  return true;
}

void TAppData::SaveAs() {
  QString fileName;
  if (!Host().ExecuteSaveDialog(fileName))
    return;
  const QString oldViewsDir = ProjectViewsDirPath;
  if (!PrepareNewProjectDirs(fileName))
    return;
  for (const auto &view : ViewsList)
    view->SetIsModified(true);
  // A view file that could not be read goes along byte for byte, so the copy holds it too.
  if (ProjectViewsDirPath != oldViewsDir)
    for (TUnopenedView &unopened : unopenedViews_) {
      if (!QFileInfo(unopened.UnreadFile).isFile())
        continue;
      const QString copy = ProjectViewsDirPath + QFileInfo(unopened.UnreadFile).fileName();
      if (QFile::copy(unopened.UnreadFile, copy))
        unopened.UnreadFile = copy;
    }
  // A new folder holds no file the app did not write: a question can only come from a file put
  // there meanwhile, and its answer is the save's.
  SaveToFile(FilePath);
}

void TAppData::RenameApp(const QString &newName) {
  if (FilePath.isEmpty())
    return;
  if (!TSysUtils::IsSafePathSegment(newName)) {
    Host().ShowError(mvr::format(Tr("\"%s\" is not a valid app file name."), newName));
    return;
  }
  const QString newPath = FolderOf(FilePath) + newName + QStringLiteral(".mvr");
  if (newPath != FilePath) {
    if (QFileInfo::exists(newPath)) {
      Host().ShowError(mvr::format(
          Tr("The file \"%s\" already exists. Please, choose another name for the app."), newPath));
      return;
    }
    const QString oldPath = FilePath;
    // A failed move leaves the old file; the save still runs.
    const bool moved = QFile::rename(FilePath, newPath);
    if (moved && projectFile_.Path == oldPath)
      projectFile_.Path = newPath;
    FilePath = newPath;
    if (!Save() && moved) {
      // The user would not write over a file changed outside: the file keeps its name too.
      if (QFile::rename(newPath, oldPath)) {
        FilePath = oldPath;
        if (projectFile_.Path == newPath)
          projectFile_.Path = oldPath;
      }
    }
    return;
  }
  Save();
}

QString TAppData::HistoryFolderName(const QDateTime &now, const QString &interfaceLanguage) {
  const QDateTime local = now.toLocalTime();
  // The local wall-clock time counted as if it were UTC.
  const qint64 unixSeconds =
      QDateTime(local.date(), local.time(), QTimeZone::utc()).toSecsSinceEpoch();
  const QString format = interfaceLanguage.toLower() == QLatin1String("es-es")
                             ? QStringLiteral("dd-MM-yyyy hh-mm-ss")
                             : QStringLiteral("MM-dd-yyyy hh-mm-ss");
  return QString::number(unixSeconds) + QStringLiteral(", ") + local.toString(format);
}

void TAppData::BackupToHistory() {
  if (FilePath.isEmpty())
    return;
  const QString history = FolderOf(FilePath) + QStringLiteral("__history/");
  if (!IsInsideProject(history)) {
    if (!historyOutsideReported_)
      Host().ReportProblem(mvr::format(Tr(FolderOutsideNotUsed), history));
    historyOutsideReported_ = true;
    return;
  }
  if (!QDir().mkpath(history))
    throw EFileError(mvr::format(Tr("Cannot create the backup folder \"%s\"."), history));
  // Backups that a killed save left half built under their temporary name.
  Shared::RemoveLeftOverTemporaryFolders(history);
  const QString name =
      HistoryFolderName(QDateTime::currentDateTime(), ProgramConfig().GUI.Language);
  const QString backup = history + name;
  // Built under a temporary name, then renamed into place when complete: a backup folder is
  // whole or absent.
  const QString building = MakeTemporaryFolder(history, name);
  if (building.isEmpty())
    throw EFileError(mvr::format(Tr("Cannot create the backup folder \"%s\"."), backup));
  const auto fail = [&](const QString &message) {
    RemoveTree(building);
    throw EFileError(message);
  };
  if (!TSysUtils::CopyDirectoryContents(ProjectDirPath, building + QStringLiteral("/__project"),
                                        RootDirPath))
    fail(mvr::format(Tr("Cannot copy \"%s\" into the backup folder \"%s\"."), ProjectDirPath,
                     backup));
  if (!TSysUtils::CopyFile(FilePath, building + QLatin1Char('/') + QFileInfo(FilePath).fileName()))
    fail(mvr::format(Tr("Cannot copy \"%s\" into the backup folder \"%s\"."), FilePath, backup));
  if (!PutFolderInPlace(building, backup, history, name))
    fail(mvr::format(Tr("Cannot create the backup folder \"%s\"."), backup));
}

} // namespace Mavorin::Designtime
