#include "shared/outputfolderlock.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

TOutputFolderLock::TResult TOutputFolderLock::TryLock(const QString &folder) {
  Release();
  error_ = 0;
  notAFile_ = TMessage();
  path_ = TProgramPaths::IncludeTrailingSlash(folder) + FileName();
  const QByteArray name = QFile::encodeName(path_);
  // A holder removes the file as it lets go: a lock taken on a file that is no longer the one
  // at the path is worth nothing, so it is taken again on the new file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Never through a link, and a pipe is opened without waiting for a writer.
    const int fd =
        ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      error_ = fd < 0 ? errno : EINVAL;
      if (fd >= 0)
        ::close(fd);
      notAFile_ = NotAFileWriteError(path_, TLinkAtPath::InTheWay);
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

QString TOutputFolderLock::Problem(TResult result, const QString &folder) const {
  if (result == TResult::InUse)
    return mvr::format(
        Tr("The output folder %s is in use by another compile; try again when it has ended"),
        folder);
  if (!notAFile_.IsEmpty())
    return notAFile_.Translated();
  return mvr::format(Tr("Cannot write in the output folder %s: %s"), folder,
                     QString::fromLocal8Bit(std::strerror(error_)));
}

// ---- The mark of a compile that has not ended ---------------------------------------------------

namespace {

const char kNoWholeApp[] = "no whole app\n";

QString MarkPath(const QString &folder) {
  return TProgramPaths::IncludeTrailingSlash(folder) + TUnfinishedCompileMark::FileName();
}

} // namespace

TUnfinishedCompileMark::TMade TUnfinishedCompileMark::Make(const QString &folder) {
  Remove();
  problem_ = TMessage();
  const QString path = MarkPath(folder);
  const QByteArray name = QFile::encodeName(path);
  // O_EXCL never opens what is already there, a pipe included.
  const int fd =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd >= 0) {
    ::close(fd);
    path_ = path;
    return TMade::Made;
  }
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
    problem_ = NotAFileWriteError(path, TLinkAtPath::InTheWay);
    return TMade::InTheWay;
  }
  path_ = path;
  return TMade::Found;
}

void TUnfinishedCompileMark::NoteNoWholeApp() {
  if (path_.isEmpty())
    return;
  const int fd = OpenRegularFile(QFile::encodeName(path_), O_WRONLY | O_TRUNC | O_NOFOLLOW);
  if (fd < 0)
    return;
  // Said before the compile writes anything: a compile killed later leaves the note in place.
  const bool written = ::write(fd, kNoWholeApp, sizeof(kNoWholeApp) - 1) ==
                       ssize_t(sizeof(kNoWholeApp) - 1);
  if (written)
    ::fsync(fd);
  ::close(fd);
}

bool TUnfinishedCompileMark::ForgetNoWholeApp(int *error) {
  if (path_.isEmpty())
    return true;
  const int fd = OpenRegularFile(QFile::encodeName(path_), O_WRONLY | O_TRUNC | O_NOFOLLOW);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int failure = synced ? 0 : errno;
  if (fd >= 0)
    ::close(fd);
  if (error)
    *error = failure;
  return synced;
}

bool TUnfinishedCompileMark::Stands(const QString &folder) {
  struct stat info {};
  return ::lstat(QFile::encodeName(MarkPath(folder)).constData(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

bool TUnfinishedCompileMark::HoldsNoWholeApp(const QString &folder) {
  const int fd = OpenRegularFile(QFile::encodeName(MarkPath(folder)), O_RDONLY | O_NOFOLLOW);
  if (fd < 0)
    return false;
  char text[sizeof(kNoWholeApp)] = {};
  const ssize_t n = ::read(fd, text, sizeof(text) - 1);
  ::close(fd);
  return n == ssize_t(sizeof(kNoWholeApp) - 1) &&
         std::memcmp(text, kNoWholeApp, sizeof(kNoWholeApp) - 1) == 0;
}

void TUnfinishedCompileMark::Remove() {
  if (path_.isEmpty())
    return;
  // Only the mark itself: what was put at its place since is not the compile's.
  const QByteArray name = QFile::encodeName(path_);
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode))
    ::unlink(name.constData());
  path_.clear();
}

} // namespace Mavorin::Shared
