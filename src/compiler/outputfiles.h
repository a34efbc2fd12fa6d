#pragma once
// File helpers of the compiler (copies that keep the source's modification time).
#include <QString>
#include <QStringList>

namespace Mavorin::Shared::CompilerFiles {

// Copies one file over target (temp file + rename), keeping the source's modification time;
// creates the target's folder.
bool CopyFileKeepTime(const QString &source, const QString &target);
// Copies the contents of folder `source` into folder `target` (merging, overwriting, keeping
// times); ".gitkeep" placeholders and the files `keep` names (paths relative to `source`) are
// left out.
bool CopyFolderContents(const QString &source, const QString &target,
                        const QStringList &keep = {});
// The path with '/' separators and a trailing '/'.
QString WithSlash(const QString &path);

} // namespace Mavorin::Shared::CompilerFiles
