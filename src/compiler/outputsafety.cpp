// The output folder's safety: no writing through links that leave it, and the backup of the
// previous app files that a failed compile puts back.
#include "compiler/compilermodule.h"
#include "compiler/outputfiles.h"

#include "shared/fileidentity.h"
#include "shared/format.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

using namespace CompilerFiles;

// ---- Output safety ----------------------------------------------------------------------------

namespace {

// Folders of the Cordova tools that the compile never writes.
const QStringList &NotWrittenFolders() {
  static const QStringList folders = {QStringLiteral("platforms"), QStringLiteral("plugins"),
                                      QStringLiteral("node_modules")};
  return folders;
}

} // namespace

bool TCompilerModule::CheckOutputLinks() {
  const QStringList &kNotWritten = NotWrittenFolders();
  QString boundary = FCtx.OutputDirPath;
  if (TSysUtils::IsPathInside(FCtx.OutputDirPath, FCtx.AppDirPath)) {
    boundary = FCtx.AppDirPath;
    if (!TSysUtils::IsResolvedPathInside(FCtx.OutputDirPath, FCtx.AppDirPath)) {
      DoCompilerError(
          mvr::format(Tr("%s is a link to a place outside the project: nothing is written there"),
                      QDir::cleanPath(FCtx.OutputDirPath)));
      return false;
    }
  }
  if (!QFileInfo(FCtx.OutputDirPath).isDir())
    return true;
  const QString link = TSysUtils::FindLinkLeavingFolder(FCtx.OutputDirPath, boundary, kNotWritten);
  if (link.isEmpty())
    return true;
  DoCompilerError(mvr::format(
      Tr("%s is a link to a place outside the project: nothing is written there"), link));
  return false;
}

namespace {

// The temporary files of ended processes in the output tree (not in the Cordova tools' folders).
void SweepOutputFolder(const QString &output) {
  QStringList folders{output};
  for (qsizetype i = 0; i < folders.size(); ++i) {
    const QString folder = folders[i];
    RemoveLeftOverTemporaryFiles(folder, 0);
    // Links are not followed: the link check refused those that lead away, and the others lead
    // to folders walked anyway.
    const QDir::Filters dirs = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    for (const QString &name : QDir(folder).entryList(dirs))
      if (i > 0 || !NotWrittenFolders().contains(name))
        folders << folder + name + QLatin1Char('/');
  }
}

} // namespace

void TCompilerModule::RemoveLeftOverOutputFiles(bool unfinished) {
  if (unfinished) {
    // The cache folder holds the records written beside the cache files in the same way.
    RemoveLeftOverTemporaryFiles(FCtx.CacheDir, 0);
    SweepOutputFolder(FCtx.OutputDirPath);
    return;
  }
  // After a compile that ended, only a program started for the output (the code minimizer)
  // can have left a file, and only beside the files it rewrites.
  QStringList folders;
  for (const QString &file : {TProgramPaths::GetAppJSFilePath(FCtx.OutputDirPath),
                              TProgramPaths::GetAppWebExtContentJSFilePath(FCtx.OutputDirPath),
                              TProgramPaths::GetAppFixedCSSFilePath(FCtx.OutputDirPath),
                              TProgramPaths::GetAppScaledCSSFilePath(FCtx.OutputDirPath)})
    if (const QString folder = QFileInfo(file).path(); !folders.contains(folder))
      folders << folder;
  for (const QString &folder : folders)
    RemoveLeftOverTemporaryFiles(folder, 0);
}

QString TCompilerModule::BackupDirPath() const {
  return FCtx.OutputDirPath + QStringLiteral(".mavorin-previous/");
}

namespace {

// Where a backup goes to be removed once the new app stands. Nothing is ever put back from
// there: what is left of it (a compile killed while it removed it) is only removed.
QString DroppedBackupPath(const QString &output) {
  return output + QStringLiteral(".mavorin-dropped/");
}

} // namespace

QString TCompilerModule::DroppedBackupDirPath() const {
  return DroppedBackupPath(FCtx.OutputDirPath);
}

namespace {

// The files of the output folder's top that the compile writes: the Cordova project's
// configuration, package, signing and Electron files and build scripts, and the web extension
// manifest.
bool IsWrittenTopFile(const QString &name) {
  static const QStringList names = {
      QStringLiteral("config.xml"),          QStringLiteral("package.json"),
      QStringLiteral("manifest.json"),       QStringLiteral("android_sign.json"),
      QStringLiteral("ios_sign.json"),       QStringLiteral("electron_settings.json"),
      QStringLiteral("electron_win_build.json"), QStringLiteral("electron_mac_build.json")};
  return names.contains(name) ||
         (name.startsWith(QLatin1String("cordova_")) &&
          (name.endsWith(QLatin1String(".bat")) || name.endsWith(QLatin1String(".sh"))));
}

// The app files whose previous versions a failed compile puts back, relative to the output
// folder: index.html, the manifests and the copy of the app icon, every file of the scripts,
// styles and view-page folders, and the Cordova project's text files. The images made from the
// icon and splash sources are not among them: a set that failed is made again whole by the next
// compile (its record is dropped).
QStringList AppFilesToKeep(const QString &root) {
  QStringList files;
  for (const char *file :
       {"www/index.html", "www/manifest.webapp", "www/manifest.json", "www/app/images/icon.png"})
    if (QFileInfo(root + QLatin1String(file)).isFile())
      files << QString::fromLatin1(file);
  for (const QString &name : QDir(root).entryList(QDir::Files, QDir::Name))
    if (IsWrittenTopFile(name))
      files << name;
  for (const char *folder : {"www/app/scripts/", "www/app/styles/", "www/app/views/html/"}) {
    const QString rel = QString::fromLatin1(folder);
    const QDir dir(root + rel);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
      if (!IsTemporaryFileName(name))
        files << rel + name;
  }
  return files;
}

// What stands at the backup folder's place: nothing, the backup (a folder itself, never a link
// to one: what a link leads to is not the compile's to move), or something else.
enum class TBackupPlace { Nothing, Folder, InTheWay };

TBackupPlace BackupPlace(const QString &backup) {
  struct stat info {};
  if (::lstat(QFile::encodeName(QDir::cleanPath(backup)).constData(), &info) != 0)
    return TBackupPlace::Nothing;
  return S_ISDIR(info.st_mode) ? TBackupPlace::Folder : TBackupPlace::InTheWay;
}

// Removes what a dropped backup left: a folder only (what a link leads to is not the compile's).
void RemoveDroppedBackup(const QString &dropped) {
  if (BackupPlace(dropped) == TBackupPlace::Folder)
    QDir(dropped).removeRecursively();
}

// Replaces `to` by `from` in one step (rename over an existing file).
bool RenameOver(const QString &from, const QString &to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The backup keeps its files side by side, each named by its path below the output folder
// ("www%2Fapp%2Fscripts%2Fapp.js"): one folder to remove when the compile ends instead of one
// per folder of the app (on a disk that discards freed blocks each removal waits for the disk).
QString BackupEntryName(const QString &rel) {
  QString name = rel;
  name.replace(QLatin1Char('%'), QLatin1String("%25"));
  name.replace(QLatin1Char('/'), QLatin1String("%2F"));
  return name;
}

// Every file of a backup folder: the paths below the output folder they came from. A backup left
// by an earlier program holds the app's folders themselves.
QStringList BackedUpFiles(const QString &backup) {
  QStringList files;
  QDirIterator it(backup, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString rel = QDir(backup).relativeFilePath(it.next());
    if (!rel.contains(QLatin1Char('/'))) {
      rel.replace(QLatin1String("%2F"), QLatin1String("/"));
      rel.replace(QLatin1String("%25"), QLatin1String("%"));
    }
    files << rel;
  }
  return files;
}

// True when both are regular files with the same bytes.
bool SameFileBytes(const QString &a, const QString &b) {
  QFile fa(a), fb(b);
  if (!QFileInfo(a).isFile() || !QFileInfo(b).isFile() || fa.size() != fb.size() ||
      !OpenRegularFile(fa, QIODevice::ReadOnly) || !OpenRegularFile(fb, QIODevice::ReadOnly))
    return false;
  while (!fa.atEnd())
    if (fa.read(1 << 20) != fb.read(1 << 20))
      return false;
  return true;
}

// Moves the backed-up files back into the output folder; the backup folder goes only when every
// file went back (else the next try finds the rest). A file that could not be replaced (one the
// compile could not write either) and still holds the previous bytes is back as well. True when
// all went back.
bool PutBack(const QString &output, const QString &backup, const QStringList &files) {
  bool complete = true;
  for (const QString &rel : files) {
    QDir().mkpath(QFileInfo(output + rel).absolutePath());
    QString from = backup + BackupEntryName(rel);
    if (!QFileInfo::exists(from))
      from = backup + rel; // an earlier program's backup
    if (!RenameOver(from, output + rel) && !SameFileBytes(from, output + rel))
      complete = false;
  }
  if (complete)
    QDir(backup).removeRecursively();
  return complete;
}

} // namespace

bool TCompilerModule::LeftNoWholeApp(const QString &outputDir) {
  const QString output =
      outputDir.endsWith(QLatin1Char('/')) ? outputDir : outputDir + QLatin1Char('/');
  if (TUnfinishedCompileMark::HoldsNoWholeApp(output))
    return true;
  // A compile without a previous app about to put its page in place (or that stopped just before
  // it) leaves its mark without the note for a moment: no page and nothing aside.
  struct stat info {};
  return TUnfinishedCompileMark::Stands(output) &&
         BackupPlace(output + QStringLiteral(".mavorin-previous/")) == TBackupPlace::Nothing &&
         ::lstat(QFile::encodeName(output + QStringLiteral("www/index.html")).constData(),
                 &info) != 0;
}

TLeftOverCompile TCompilerModule::RestoreLeftOverAppFiles(const QString &outputDir,
                                                          const QString &cacheDir) {
  const QString output =
      outputDir.endsWith(QLatin1Char('/')) ? outputDir : outputDir + QLatin1Char('/');
  const QString backup = output + QStringLiteral(".mavorin-previous/");
  const QString mark = output + TUnfinishedCompileMark::FileName();
  // Something other than a file at the mark's place is no mark (a compile names it and fails).
  const bool marked = TUnfinishedCompileMark::Stands(output);
  // Only a folder is a backup: files are never moved out of what a link leads to.
  if (BackupPlace(backup) != TBackupPlace::Folder && !marked)
    return TLeftOverCompile::None;
  // A compile that holds the folder puts the files back itself.
  TOutputFolderLock lock;
  if (lock.TryLock(output) != TOutputFolderLock::TResult::Locked)
    return TLeftOverCompile::FolderInUse;
  const auto sweep = [&] {
    RemoveLeftOverTemporaryFiles(cacheDir, 0);
    SweepOutputFolder(output);
    RemoveDroppedBackup(DroppedBackupPath(output));
  };
  if (marked && LeftNoWholeApp(output)) {
    // The compile had no previous app: what it wrote stays for the next one (under the mark),
    // without the page that would make it look like an app.
    RemoveOutputFile(output + QStringLiteral("www/index.html"));
    if (!cacheDir.isEmpty())
      sweep();
    return TLeftOverCompile::NoWholeApp;
  }
  // The backup is always the whole previous app, or what is left of it beside the files already
  // back in place: a compile drops it in one step (DropAppFilesBackup). An empty one (a compile
  // killed as it began to make it) puts nothing back.
  const bool backupFolder = BackupPlace(backup) == TBackupPlace::Folder;
  const QStringList files = backupFolder ? BackedUpFiles(backup) : QStringList();
  const bool hadBackup = !files.isEmpty();
  const bool complete = !backupFolder || PutBack(output, backup, files);
  if (marked && !cacheDir.isEmpty()) {
    sweep();
    if (TUnfinishedCompileMark::Stands(output))
      ::unlink(QFile::encodeName(mark).constData());
  }
  if (!complete)
    return TLeftOverCompile::PreviousAppPartlyPutBack;
  return hadBackup ? TLeftOverCompile::PreviousAppPutBack : TLeftOverCompile::None;
}

bool TCompilerModule::BackUpAppFiles(bool outputHoldsNoApp) {
  const QString backup = BackupDirPath();
  const TBackupPlace place = BackupPlace(backup);
  // Something other than a folder at the backup's place (a link, a pipe, a file) is not the
  // compile's: it is named, as a folder that cannot be made is, and left as it is.
  if (place == TBackupPlace::InTheWay) {
    DoCompilerError(mvr::format(Tr("Cannot write in the output folder %s: %s"), backup,
                                TSysUtils::FolderError(QDir::cleanPath(backup))));
    return false;
  }
  // A backup that is still there belongs to a compile that ended before it could put the
  // files back or drop them: its files are the last complete app.
  if (place == TBackupPlace::Folder) {
    FCtx.BackedUpFiles = BackedUpFiles(backup);
    RestoreAppFiles();
  }
  QDir(backup).removeRecursively();
  FCtx.BackedUpFiles.clear();
  // The place the backup is dropped at when the compile ends: what a compile killed while it
  // removed a backup there left goes now; something else standing there is named and left, as at
  // the backup's place, before anything is written.
  const QString dropped = DroppedBackupDirPath();
  if (BackupPlace(dropped) == TBackupPlace::InTheWay) {
    DoCompilerError(mvr::format(Tr("Cannot write in the output folder %s: %s"), dropped,
                                TSysUtils::FolderError(QDir::cleanPath(dropped))));
    return false;
  }
  RemoveDroppedBackup(dropped);
  const QStringList keep = outputHoldsNoApp ? QStringList() : AppFilesToKeep(FCtx.OutputDirPath);
  FCtx.NoPreviousApp = keep.isEmpty();
  if (!keep.isEmpty())
    QDir().mkpath(backup);
  // Each file as found, before a link moves its change time.
  FCtx.OutputsAtStart.clear();
  for (const QString &rel : keep)
    FCtx.OutputsAtStart.insert(OutputPath(rel), TFileIdentity::OfPath(OutputPath(rel)));
  for (const QString &rel : keep) {
    const QString from = OutputPath(rel);
    const QString to = backup + BackupEntryName(rel);
    // A hard link costs no space; every output write replaces its file (a new file renamed
    // over the old one), so the link keeps the previous contents.
    const bool kept =
        ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
        TSysUtils::CopyFile(from, to);
    if (!kept) {
      DoCompilerError(mvr::format(Tr("Can't keep a copy of the previous app file %s"), from));
      QDir(backup).removeRecursively();
      FCtx.BackedUpFiles.clear();
      return false;
    }
    FCtx.BackedUpFiles << rel;
  }
  return true;
}

bool TCompilerModule::HasPreviousAppFiles() const {
  return !AppFilesToKeep(FCtx.OutputDirPath).isEmpty();
}

TFileIdentity TCompilerModule::OutputAtStart(const QString &path) const {
  const TFileIdentity now = TFileIdentity::OfPath(path);
  const auto was = FCtx.OutputsAtStart.constFind(path);
  // Still the file that was found (not replaced since): only the backup's link moved its change
  // time.
  if (was != FCtx.OutputsAtStart.cend() && TCompilerCacheIndex::IsUnwrittenSince(*was, now))
    return *was;
  return now;
}

QByteArray TCompilerModule::OutputLineAtStart(const QString &path) const {
  return IdentityLine(QFile::encodeName(path), OutputAtStart(path));
}

void TCompilerModule::RestoreAppFiles() {
  // A backup that could not be put back in full stays for the next compile to try again.
  const bool complete = PutBack(FCtx.OutputDirPath, BackupDirPath(), FCtx.BackedUpFiles);
  if (!FCtx.BackedUpFiles.isEmpty())
    DoCompilerStatus(complete ? Tr("The previous app files have been kept")
                              : Tr("Some of the previous app files could not be put back"));
  FCtx.BackedUpFiles.clear();
}

void TCompilerModule::LeaveUnfinishedOutput(TUnfinishedCompileMark &mark) {
  // A page this compile put in place made its output an app, which is kept: one found now is
  // none of its own, and goes (only a file: a pipe there is not the compile's) before the mark
  // says again that there is no app (the page's placing took that back), so that no moment
  // shows a page under that note.
  RemoveOutputFile(OutputPath(QStringLiteral("www/index.html")));
  mark.NoteNoWholeApp();
  mark.Keep();
  DoCompilerStatus(
      Tr("No previous app to put back: the output folder holds no app until a compile ends"));
}

bool TCompilerModule::DropAppFilesBackup() {
  const QString backup = BackupDirPath();
  if (BackupPlace(backup) != TBackupPlace::Folder) {
    FCtx.BackedUpFiles.clear();
    return true;
  }
  // One step takes the whole backup away from where it is put back from: removed file by file
  // there, a compile killed meanwhile would leave part of the previous app to put back over the
  // new one. Its links go with the folder moved aside, before the records take the app files'
  // change times (a link removed moves them; the folder's rename does not).
  const QString dropped = DroppedBackupDirPath();
  RemoveDroppedBackup(dropped);
  if (!RenameOver(QDir::cleanPath(backup), QDir::cleanPath(dropped))) {
    const int error = errno;
    DoAppFileError(mvr::format(Tr("Cannot write in the output folder %s: %s"), dropped,
                               QString::fromLocal8Bit(std::strerror(error))));
    return false;
  }
  QDir(dropped).removeRecursively();
  FCtx.BackedUpFiles.clear();
  return true;
}

} // namespace Mavorin::Shared
