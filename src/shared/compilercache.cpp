#include "shared/compilercache.h"

#include "shared/textfile.h"

#include <QDateTime>
#include <QFileInfo>

namespace Mavorin::Shared {

QString TCompilerCache::ReadCacheFile(const QString &path) { return NormalizeLineBreaks(ReadTextFile(path)); }

void TCompilerCache::WriteCacheFile(const QString &path, const QString &content) {
  // Cache files are made again by the next compile: no need to sync them to disk.
  TextWriteOptions options;
  options.durable = false;
  WriteTextFile(path, content, options);
}

bool TCompilerCache::IsFresh(const QString &cacheFile, const QStringList &sourceFiles) {
  QFileInfo cache(cacheFile);
  if (!cache.isFile())
    return false;
  const qint64 cacheTime = cache.lastModified().toMSecsSinceEpoch();
  for (const QString &src : sourceFiles) {
    QFileInfo s(src);
    if (s.exists() && s.lastModified().toMSecsSinceEpoch() > cacheTime)
      return false;
  }
  return true;
}

} // namespace Mavorin::Shared
