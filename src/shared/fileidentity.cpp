#include "shared/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace Mavorin::Shared {

TFileIdentity TFileIdentity::FromStat(const struct ::stat &info) {
  TFileIdentity id;
  id.size = qint64(info.st_size);
  id.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
  id.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + qint64(info.st_ctim.tv_nsec);
  id.inode = quint64(info.st_ino);
  return id;
}

TFileIdentity TFileIdentity::OfPath(const QByteArray &encodedPath) {
  struct ::stat info;
  if (encodedPath.isEmpty() || ::stat(encodedPath.constData(), &info) != 0)
    return {};
  return FromStat(info);
}

TFileIdentity TFileIdentity::OfPath(const QString &path) {
  return OfPath(QFile::encodeName(path));
}

TFileIdentity TFileIdentity::OfFile(int fd) {
  struct ::stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0)
    return {};
  return FromStat(info);
}

} // namespace Mavorin::Shared
