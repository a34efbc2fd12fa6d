#pragma once
// Copy-when-changed rules of the compiler: a file is copied into the output unless the
// destination exists with the same last-write date-time and the same size; a folder unless the
// destination folder exists with the same total size of its whole tree.
#include <QString>

namespace Mavorin::Compiler::FileCopy {

// True when `dest` must be written from the existing file `source`.
bool FileChanged(const QString &source, const QString &dest);
// True when the folder `source` must be copied to `dest` (the copy of the same name).
bool FolderChanged(const QString &source, const QString &dest);

} // namespace Mavorin::Compiler::FileCopy
