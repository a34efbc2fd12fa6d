/*
 * Builds file identities from stat(2) or fstat(2), pairs them with a BLAKE2b digest of the bytes,
 * and writes and parses the "F" record lines that store an identity.
 */
#include "shared/fileidentity.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace Mavorin::Shared {

TFileIdentity TFileIdentity::FromStat(const struct ::stat &info) {
  TFileIdentity id;
  id.size = qint64(info.st_size);
  // Seconds and nanoseconds combine into one count, so tv_sec 2 with tv_nsec 5 gives 2000000005.
  id.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec);
  id.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + qint64(info.st_ctim.tv_nsec);
  id.inode = quint64(info.st_ino);
  return id;
}

TFileIdentity TFileIdentity::OfPath(const QByteArray &encodedPath) {
  struct ::stat info;
  // An empty path or a failed stat gives the default identity: size -1, for which Exists() is
  // false.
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

TFileVersion TFileVersion::Of(const QByteArray &bytes, const TFileIdentity &identity) {
  // Taken of every project, view and code file read: BLAKE2b, about five times as fast here as
  // the SHA-256 of QCryptographicHash.
  return {identity, QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256)};
}

QByteArray IdentityLine(const QByteArray &encodedPath, const TFileIdentity &id) {
  if (!id.Exists())
    return "F " + encodedPath + " -";
  return "F " + encodedPath + ' ' + QByteArray::number(id.size) + ' ' +
         QByteArray::number(id.modifiedNs) + ' ' + QByteArray::number(id.inode) + ' ' +
         QByteArray::number(id.changedNs);
}

// Walks back over four spaces from the end of the line, so the path keeps any spaces of its own.
// For "F a b 10 20 30 40", end stops at index 5 and the path is "a b". A missing-file line "F p -"
// runs out of spaces, end becomes -1, and the result is empty.
QByteArray IdentityLinePath(const QByteArray &line) {
  qsizetype end = line.size();
  for (int k = 0; k < 4 && end > 0; ++k)
    end = line.lastIndexOf(' ', end - 1);
  return line.startsWith("F ") && end > 2 ? line.mid(2, end - 2) : QByteArray();
}

} // namespace Mavorin::Shared
