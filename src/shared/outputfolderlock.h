#pragma once
// The lock of an output folder, held by whatever writes the compiled app: a compile, and the
// code minimizer that rewrites its scripts and style sheets.
#include "shared/message.h"

#include <QString>

namespace Mavorin::Shared {

// The lock that keeps one writer per output folder: the file ".mavorin-compile.lock" in it,
// held with flock(2) while the object lives and removed when it is released. The lock goes
// with the process that holds it, so a compile that died never blocks the next one. A failure
// keeps its errno: only a lock held by another compile is "in use"; anything else (a read-only
// folder, a full disk) is a real error of the folder, and something other than a file at the lock
// file's place (a folder, a pipe, a socket, a link) is named as the file writers name it. Such a
// thing is left as it is.
class TOutputFolderLock {
public:
  enum class TResult { Locked, InUse, Failed };

  TOutputFolderLock() = default;
  ~TOutputFolderLock() { Release(); }
  TOutputFolderLock(const TOutputFolderLock &) = delete;
  TOutputFolderLock &operator=(const TOutputFolderLock &) = delete;

  static QString FileName() { return QStringLiteral(".mavorin-compile.lock"); }
  // Takes the lock of the folder without waiting. Failed: Error() holds the errno.
  TResult TryLock(const QString &folder);
  // Why the folder cannot be written now, for a result other than Locked: in use by another
  // compile, what stands at the lock file's place (naming the lock file), or the errno of the
  // failure (naming the folder); translated.
  QString Problem(TResult result, const QString &folder) const;
  void Release();
  int Error() const { return error_; }
  // The lock file's modification time (the file system's clock when the lock was taken), in ns.
  qint64 LockTimeNs() const { return timeNs_; }

private:
  int fd_ = -1;
  int error_ = 0;
  TMessage notAFile_;
  qint64 timeNs_ = 0;
  QString path_;
};

} // namespace Mavorin::Shared
