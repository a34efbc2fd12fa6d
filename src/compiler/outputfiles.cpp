// The compiler's output operations: its three events, the cancel check, and the text files of
// the output folder (read as UTF-8, written as UTF-8 with a byte-order mark and CR LF).
#include "compiler/outputfiles.h"
#include "compiler/compilermodule.h"

#include "shared/format.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

namespace CompilerFiles {

bool CopyFileKeepTime(const QString &source, const QString &target) {
  return TSysUtils::CopyFile(source, target);
}

// A copy keeps its source's modification time, so a target of the same size and time is the
// copy made by an earlier compile (anything written to it since has a later time): copying the
// template again on every compile would rewrite megabytes of unchanged files.
static bool IsUnchangedCopy(const QFileInfo &source, const QString &target) {
  const QFileInfo existing(target);
  return existing.isFile() && existing.size() == source.size() &&
         existing.lastModified() == source.lastModified();
}

bool CopyFolderContents(const QString &source, const QString &target, const QStringList &keep) {
  // The template keeps its empty folders with a ".gitkeep" placeholder: the folders are copied,
  // the placeholders are not.
  const QDir from(source);
  if (!from.exists() || !QDir().mkpath(target))
    return false;
  bool ok = true;
  QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString rel = from.relativeFilePath(info.absoluteFilePath());
    const QString dest = QDir(target).filePath(rel);
    if (info.isDir())
      ok = QDir().mkpath(dest) && ok;
    else if (info.fileName() != QLatin1String(".gitkeep") && !keep.contains(rel) &&
             !IsUnchangedCopy(info, dest))
      ok = TSysUtils::CopyFile(info.absoluteFilePath(), dest) && ok;
  }
  return ok;
}

QString WithSlash(const QString &path) {
  // Folders are real paths: a backslash in one is part of a name, never a separator.
  QString p = path;
  if (!p.endsWith('/'))
    p += '/';
  return p;
}

TOutputFolderLock::TResult TOutputFolderLock::TryLock(const QString &folder) {
  Release();
  error_ = 0;
  path_ = WithSlash(folder) + FileName();
  const QByteArray name = QFile::encodeName(path_);
  // A holder removes the file as it lets go: a lock taken on a file that is no longer the one
  // at the path is worth nothing, so it is taken again on the new file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      error_ = errno;
      return TResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error_ = errno;
      ::close(fd);
      return error_ == EWOULDBLOCK ? TResult::InUse : TResult::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    // The holder's process number: for a person looking at the folder, and it gives the file
    // the time of this compile. Not synced: the lock lives in the kernel, not in the file.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    errno = 0;
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.constData(), size_t(pid.size())) != pid.size() ||
        ::fstat(fd, &held) != 0) {
      error_ = errno ? errno : EIO;
      ::unlink(name.constData());
      ::close(fd);
      return TResult::Failed;
    }
    timeNs_ = qint64(held.st_mtim.tv_sec) * 1000000000 + qint64(held.st_mtim.tv_nsec);
    fd_ = fd;
    return TResult::Locked;
  }
  error_ = EAGAIN;
  return TResult::InUse;
}

void TOutputFolderLock::Release() {
  if (fd_ < 0)
    return;
  // Removed while still held: whoever opened it meanwhile sees it is gone and starts again.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
  fd_ = -1;
}

} // namespace CompilerFiles

// ---- Events ---------------------------------------------------------------------------------

// A handler cancels by setting its flag; a cancel already asked for (by Cancel() from another
// thread) is never taken back by a handler that leaves the flag false.
void TCompilerModule::DoCompilerStatus(const QString &msg) {
  if (!OnCompilerStatus)
    return;
  bool cancel = FCancelled.load();
  OnCompilerStatus(this, msg, cancel);
  if (cancel)
    FCancelled.store(true);
}

void TCompilerModule::DoCompilerStatusEx(const QString &msg) {
  if (!OnCompilerStatusEx)
    return;
  bool cancel = FCancelled.load();
  OnCompilerStatusEx(this, msg, cancel);
  if (cancel)
    FCancelled.store(true);
}

void TCompilerModule::DoAppFileError(const QString &msg) {
  FAppFilesIncomplete = true;
  // Not kept with a cached part: a file that cannot be read is found again by the next compile.
  const std::vector<QStringList *> captures = std::move(FErrorCaptures);
  FErrorCaptures.clear();
  DoCompilerError(msg);
  FErrorCaptures = captures;
}

void TCompilerModule::DoCompilerError(const QString &msg) {
  ++FErrorCount;
  FReportedErrors.insert(msg);
  for (QStringList *capture : FErrorCaptures)
    *capture << msg;
  if (OnCompilerError)
    OnCompilerError(this, msg);
}

bool TCompilerModule::CheckCancelled() {
  const bool cancelled = FCancelled.load();
  if (cancelled && !FOutputDirPath.isEmpty()) {
    for (const char *name :
         {"res/icon.png", "res/icon_bg.png", "res/icon_fg.png", "res/splash.png"}) {
      const QString path = OutputPath(QString::fromLatin1(name));
      if (QFileInfo::exists(path))
        QFile::remove(path);
    }
  }
  return cancelled;
}

// ---- Output files -----------------------------------------------------------------------------

QString TCompilerModule::ReadTextFile(const QString &fullPath) {
  try {
    return NormalizeLineBreaks(Mavorin::Shared::ReadTextFile(fullPath));
  } catch (const EFileError &e) {
    DoAppFileError(e.What());
  }
  return QString();
}

QString TCompilerModule::ReadAppJavascript() {
  const QString path = OutputPath(QStringLiteral("www/app/scripts/app.js"));
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(mvr::format(Tr("Fatal error. Missing app file: %s"), path));
    return QString();
  }
  return ReadTextFile(path);
}

QString TCompilerModule::ReadAppLangsJavascript() {
  const QString path = OutputPath(QStringLiteral("www/app/scripts/applangs.js"));
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(mvr::format(Tr("Fatal error. Missing app file: %s"), path));
    return QString();
  }
  return ReadTextFile(path);
}

std::function<bool(const QString &)> &TCompilerModule::WriteFailureHook() {
  static std::function<bool(const QString &)> hook;
  return hook;
}

void TCompilerModule::WriteOutputFile(const QString &relPath, const QString &text) {
  static const QString pages = QStringLiteral("www/app/views/html/");
  if (relPath.startsWith(pages) && relPath.endsWith(QLatin1String(".html")))
    FWrittenPages << relPath.mid(pages.size()).chopped(5);
  if (WriteFailureHook() && WriteFailureHook()(relPath)) {
    DoAppFileError(mvr::format("Cannot create file \"%s\". No space left on device", OutputPath(relPath)));
    return;
  }
  try {
    // Output files are made again by the next compile: replaced atomically, not synced.
    TextWriteOptions options;
    options.durable = false;
    WriteTextFile(OutputPath(relPath), text, options);
  } catch (const EFileError &e) {
    DoAppFileError(e.What());
  }
}

namespace {
// Reads an output file for a change in place; a file that exists but cannot be read is reported
// and left alone (never written back empty).
bool ReadForUpdate(TCompilerModule &module, const QString &path, QString &text) {
  try {
    text = NormalizeLineBreaks(Mavorin::Shared::ReadTextFile(path));
    return true;
  } catch (const EFileError &e) {
    module.DoAppFileError(e.What());
    return false;
  }
}
} // namespace

void TCompilerModule::AppendOutputFile(const QString &relPath, const QString &text) {
  const QString path = OutputPath(relPath);
  if (!QFileInfo(path).isFile()) {
    WriteOutputFile(relPath, text);
    return;
  }
  QString current;
  if (ReadForUpdate(*this, path, current))
    WriteOutputFile(relPath, current + text);
}

void TCompilerModule::ReplaceInOutputFile(const QString &relPath, const QString &marker,
                                          const QString &replacement) {
  const QString path = OutputPath(relPath);
  if (!QFileInfo(path).isFile()) {
    DoAppFileError(mvr::format(Tr("Fatal error. Missing app file: %s"), path));
    return;
  }
  QString text;
  if (!ReadForUpdate(*this, path, text))
    return;
  if (!marker.isEmpty())
    text.replace(marker, replacement, Qt::CaseSensitive);
  WriteOutputFile(relPath, text);
}

} // namespace Mavorin::Shared
