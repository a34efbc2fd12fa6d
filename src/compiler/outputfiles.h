#pragma once
// File helpers of the compiler (copies that keep the source's modification time).
#include "shared/outputfolderlock.h"

#include <QString>
#include <QStringList>

namespace Mavorin::Shared::CompilerFiles {

// Copies one file over target (temp file + rename), keeping the source's modification time;
// creates the target's folder. On failure `error`, when given, receives the reason.
bool CopyFileKeepTime(const QString &source, const QString &target, QString *error = nullptr);
// Copies the contents of folder `source` into folder `target` (merging, overwriting, keeping
// times); ".gitkeep" placeholders and the files `keep` names (paths relative to `source`) are
// left out. On failure `error`, when given, receives the reason of the first file or folder that
// could not be written (empty when the source folder is missing), and `failedTarget` its path.
bool CopyFolderContents(const QString &source, const QString &target, const QStringList &keep = {},
                        QString *error = nullptr, QString *failedTarget = nullptr);
// The path with '/' separators and a trailing '/'.
QString WithSlash(const QString &path);
// Removes a file of the output that the compile makes again or drops: a regular file or a link
// at `path`. Anything else standing there (a folder, a pipe, a device) is not the compile's and is
// left as it is; a write to that place names it.
void RemoveOutputFile(const QString &path);

// The lock of an output folder (shared/outputfolderlock.h).
using Shared::TOutputFolderLock;

// The mark of a compile that writes an output folder: the file ".mavorin-compile.unfinished" in
// it, made under the folder's lock before the compile writes anything and removed when the
// object goes, whatever the compile's result. A compile that was killed leaves it: the next one
// finds it and sweeps the temporary files of writes that never ended; a compile that follows one
// that ended does not look for them. A compile that found no previous app notes so in the mark;
// if it does not end, its files stay under the mark (without www/index.html), and nothing serves
// them as an app until a compile ends.
class TUnfinishedCompileMark {
public:
  TUnfinishedCompileMark() = default;
  ~TUnfinishedCompileMark() { Remove(); }
  TUnfinishedCompileMark(const TUnfinishedCompileMark &) = delete;
  TUnfinishedCompileMark &operator=(const TUnfinishedCompileMark &) = delete;

  static QString FileName() { return QStringLiteral(".mavorin-compile.unfinished"); }
  // Makes the mark in folder (held by this object from now on); true when it was already there:
  // the previous compile did not end. A mark that was there keeps what it says.
  bool Make(const QString &folder);
  void Remove();
  // Writes into the mark that the output holds no whole app while it stands: the compile found
  // no previous app to put back (none, or only what a compile that did not end left).
  void NoteNoWholeApp();
  // The compile ends with the mark in place: its output is not an app.
  void Keep() { path_.clear(); }
  // True when the mark of `folder` says its output holds no whole app.
  static bool HoldsNoWholeApp(const QString &folder);

private:
  QString path_;
};

} // namespace Mavorin::Shared::CompilerFiles
