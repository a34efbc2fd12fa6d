#pragma once
// Compiler cache files: text files (UTF-8 with a byte-order mark, CR LF after every line) holding
// generated code that the compiler reuses while its sources are unchanged.
#include <QString>
#include <QStringList>

namespace Mavorin::Shared {

class TCompilerCache {
public:
  // The file's lines joined with CR LF, each (the last included) followed by CR LF.
  // Throws EFileError when the file is missing or unreadable.
  static QString ReadCacheFile(const QString &path);
  // Creates the folder when missing; lines split at CR, LF or CR LF and ended with CR LF.
  static void WriteCacheFile(const QString &path, const QString &content);
  // A cache entry may be reused only when it exists and is not older than any of its sources
  // (a missing source never makes it stale; the caller reports missing sources itself).
  static bool IsFresh(const QString &cacheFile, const QStringList &sourceFiles);
};

} // namespace Mavorin::Shared
