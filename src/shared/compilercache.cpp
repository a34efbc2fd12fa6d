#include "shared/compilercache.h"

#include "shared/textfile.h"

#include <QFile>

#include <sys/stat.h>

namespace Mavorin::Shared {

QString TCompilerCache::ReadCacheFile(const QString &path) {
  return NormalizeLineBreaks(ReadTextFile(path));
}

void TCompilerCache::WriteCacheFile(const QString &path, const QString &content) {
  // Cache files are made again by the next compile: no need to sync them to disk.
  TextWriteOptions options;
  options.durable = false;
  WriteTextFile(path, content, options);
}

namespace {

// Modification time in milliseconds (as QFileInfo::lastModified() gives it), following links;
// false when the file does not exist.
bool ModifiedMs(const QString &path, qint64 &ms, bool &isFile) {
  struct stat info;
  if (::stat(QFile::encodeName(path).constData(), &info) != 0)
    return false;
  ms = qint64(info.st_mtim.tv_sec) * 1000 + qint64(info.st_mtim.tv_nsec) / 1000000;
  isFile = S_ISREG(info.st_mode);
  return true;
}

} // namespace

// Called for every cached view, control and language of a compile: plain stat(2) calls.
bool TCompilerCache::IsFresh(const QString &cacheFile, const QStringList &sourceFiles) {
  qint64 cacheTime = 0;
  bool isFile = false;
  if (!ModifiedMs(cacheFile, cacheTime, isFile) || !isFile)
    return false;
  for (const QString &src : sourceFiles) {
    qint64 sourceTime = 0;
    if (ModifiedMs(src, sourceTime, isFile) && sourceTime > cacheTime)
      return false;
  }
  return true;
}

} // namespace Mavorin::Shared
