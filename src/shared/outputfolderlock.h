#pragma once
// The bookkeeping of an output folder: its lock, held by whatever writes the compiled app (a
// compile, and the code minimizer that rewrites its scripts and style sheets), and the mark of a
// compile into it that has not ended.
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

// The mark of a compile that writes an output folder: the file ".mavorin-compile.unfinished" in
// it, made under the folder's lock before the compile writes anything and removed when the
// object goes, whatever the compile's result. A compile that was killed leaves it: the next one
// finds it and sweeps the temporary files of writes that never ended; a compile that follows one
// that ended does not look for them. A compile that found no previous app notes so in the mark;
// if it does not end, its files stay under the mark (without www/index.html), and nothing serves
// or rewrites them as an app until a compile ends. The note and the page never stand together:
// the compile takes the note back just before it puts the page of a whole app in place, and one
// that then does not end removes the page before it notes again. Only a regular file is the mark: something
// else at its place (a folder, a pipe, a device, a link) is not the compile's, and is neither
// opened (the open of a pipe would wait for a writer for ever) nor removed.
class TUnfinishedCompileMark {
public:
  enum class TMade { Made, Found, InTheWay };

  TUnfinishedCompileMark() = default;
  ~TUnfinishedCompileMark() { Remove(); }
  TUnfinishedCompileMark(const TUnfinishedCompileMark &) = delete;
  TUnfinishedCompileMark &operator=(const TUnfinishedCompileMark &) = delete;

  static QString FileName() { return QStringLiteral(".mavorin-compile.unfinished"); }
  // Makes the mark in folder (held by this object from now on): Made; Found when a mark was
  // already there (the previous compile did not end; the mark keeps what it says), and so when
  // none can be made for another reason (the sweep then runs every time rather than never);
  // InTheWay when something other than a file stands at its place: it is left as it is, this
  // object holds no mark, and Problem() names it as the file writers name what is in the way.
  TMade Make(const QString &folder);
  TMessage Problem() const { return problem_; }
  void Remove();
  // Writes into the mark that the output holds no whole app while it stands: the compile found
  // no previous app to put back (none, or only what a compile that did not end left).
  void NoteNoWholeApp();
  // Takes that note back: the mark says only that the compile has not ended, on the disk before
  // this returns. False when the mark could not be written (`error`: the errno).
  bool ForgetNoWholeApp(int *error = nullptr);
  // The compile ends with the mark in place: its output is not an app.
  void Keep() { path_.clear(); }
  // True when the mark of a compile that did not end stands in `folder`.
  static bool Stands(const QString &folder);
  // True when the mark of `folder` says its output holds no whole app.
  static bool HoldsNoWholeApp(const QString &folder);

private:
  QString path_;
  TMessage problem_;
};

} // namespace Mavorin::Shared
