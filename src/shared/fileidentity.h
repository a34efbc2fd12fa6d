#pragma once
// What tells one version of a file from another without reading it: its size, modification and
// change times (nanoseconds) and inode, as stat(2) gives them (links followed). Rewriting a file
// changes its change time even when the size and the modification time are put back (a copy
// with `cp -p`, an unpacked archive); a file replaced by another has another inode.
#include <QString>
#include <QtGlobal>

struct stat;

namespace Mavorin::Shared {

struct TFileIdentity {
  qint64 size = -1; // -1: no such file
  qint64 modifiedNs = 0;
  qint64 changedNs = 0;
  quint64 inode = 0;

  bool Exists() const { return size >= 0; }
  friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;

  static TFileIdentity FromStat(const struct ::stat &info);
  // A missing or unreadable path gives the identity of no file.
  static TFileIdentity OfPath(const QByteArray &encodedPath);
  static TFileIdentity OfPath(const QString &path);
  static TFileIdentity OfFile(int fd);
};

} // namespace Mavorin::Shared
