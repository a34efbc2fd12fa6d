#pragma once
// What tells one version of a file from another without reading it: its size, modification and
// change times (nanoseconds) and inode, as stat(2) gives them (links followed). Rewriting a file
// changes its change time even when the size and the modification time are put back (a copy
// with `cp -p`, an unpacked archive); a file replaced by another has another inode.
#include <QByteArray>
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

// A version of a file as a reader or a writer of it left it: its identity and a digest of its
// bytes. Someone else's write changes the identity; the digest tells a file rewritten with the same
// bytes (a touch, a copy of itself) from one whose text changed.
struct TFileVersion {
  TFileIdentity Identity; // of no file: no version is known
  QByteArray Digest;

  bool IsKnown() const { return Identity.Exists(); }
  static TFileVersion Of(const QByteArray &bytes, const TFileIdentity &identity);
};

// How a file stands against a version known of it (ChangeSince in shared/textfile.h).
enum class TFileChange { Unchanged, Changed, Missing };

// "F <path> <size> <modified> <inode> <changed>" of a file as `id` gives it ("F <path> -" when it
// is missing): a line of the records that note files as a compile left or found them (the output
// stamp, the parts record, the pages record). The change time is the part of it nobody can put
// back: a file edited in place with its size and time restored has another.
QByteArray IdentityLine(const QByteArray &encodedPath, const TFileIdentity &id);
// The path of an IdentityLine of a file that exists; empty when the line is no such line.
QByteArray IdentityLinePath(const QByteArray &line);

} // namespace Mavorin::Shared
