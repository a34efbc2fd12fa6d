#pragma once
// File helpers of the compiler (copies that keep the source's modification time).
#include <QString>
#include <QStringList>

namespace Mavorin::Shared::CompilerFiles {

// Copies one file over target (temp file + rename), keeping the source's modification time;
// creates the target's folder. On failure `error`, when given, receives the reason.
bool CopyFileKeepTime(const QString &source, const QString &target, QString *error = nullptr);
// Copies the contents of folder `source` into folder `target` (merging, overwriting, keeping
// times); ".gitkeep" placeholders and the files `keep` names (paths relative to `source`) are
// left out. On failure `error`, when given, receives the reason of the first file or folder that
// could not be written (empty when the source folder is missing).
bool CopyFolderContents(const QString &source, const QString &target, const QStringList &keep = {},
                        QString *error = nullptr);
// The path with '/' separators and a trailing '/'.
QString WithSlash(const QString &path);

// The lock that keeps one compile per output folder: the file ".mavorin-compile.lock" in it,
// held with flock(2) while the object lives and removed when it is released. The lock goes
// with the process that holds it, so a compile that died never blocks the next one. A failure
// keeps its errno: only a lock held by another compile is "in use"; anything else (a read-only
// folder, a full disk) is a real error of the folder.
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
  void Release();
  int Error() const { return error_; }
  // The lock file's modification time (the file system's clock when the lock was taken), in ns.
  qint64 LockTimeNs() const { return timeNs_; }

private:
  int fd_ = -1;
  int error_ = 0;
  qint64 timeNs_ = 0;
  QString path_;
};

// The mark of a compile that writes an output folder: the file ".mavorin-compile.unfinished" in
// it, made under the folder's lock before the compile writes anything and removed when the
// object goes, whatever the compile's result. A compile that was killed leaves it: the next one
// finds it and sweeps the temporary files of writes that never ended; a compile that follows one
// that ended does not look for them.
class TUnfinishedCompileMark {
public:
  TUnfinishedCompileMark() = default;
  ~TUnfinishedCompileMark() { Remove(); }
  TUnfinishedCompileMark(const TUnfinishedCompileMark &) = delete;
  TUnfinishedCompileMark &operator=(const TUnfinishedCompileMark &) = delete;

  static QString FileName() { return QStringLiteral(".mavorin-compile.unfinished"); }
  // Makes the mark in folder (held by this object from now on); true when it was already there:
  // the previous compile did not end.
  bool Make(const QString &folder);
  void Remove();

private:
  QString path_;
};

} // namespace Mavorin::Shared::CompilerFiles
