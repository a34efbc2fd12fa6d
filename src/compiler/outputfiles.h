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

// The mark of a compile that has not ended (shared/outputfolderlock.h).
using Shared::TUnfinishedCompileMark;

} // namespace Mavorin::Shared::CompilerFiles
