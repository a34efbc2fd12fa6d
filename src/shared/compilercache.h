#pragma once
// Compiler cache files: text files (UTF-8 with a byte-order mark, CR LF after every line) holding
// generated code that the compiler reuses while its sources are unchanged, and the record of what
// each of them was made from.
#include "shared/fileidentity.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace Mavorin::Shared {

class TCompilerCache {
public:
  // The file's lines joined with CR LF, each (the last included) followed by CR LF.
  // Throws EFileError when the file is missing, unreadable or larger than kMaxFileBytes.
  static QString ReadCacheFile(const QString &path);
  // Creates the folder when missing; lines split at CR, LF or CR LF and ended with CR LF.
  // A file that already holds these bytes is left as it is; another one is written over in
  // place (a cache folder holds tens of thousands of files, and replacing a file costs the file
  // system far more than rewriting it). Links, files with other hard links and files that
  // cannot be opened for writing are replaced instead. Returns the identity of the file as it
  // is now; throws EFileError when it cannot be written (a file written over may then be cut
  // short: only its record tells whether it may be used).
  static TFileIdentity WriteCacheFile(const QString &path, const QString &content);
  // The largest file of a cache folder (a cache file, the record of the folder below, the
  // output stamp and the other records the compiler keeps there) that is read at all.
  static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
  // The one read of a cache folder's files. True and the bytes of `path` when it is a file
  // (links followed) of at most kMaxFileBytes, read whole; `identity`, when given, receives its
  // identity (of no file when nothing was read). With `expected`, a file of another version
  // (TCompilerCacheIndex::IsRecordedVersion) is not read at all. False for anything else: a
  // missing file, a folder, a link that leads nowhere, a pipe, a file that cannot be read or is
  // larger, one that changed while it was read. Such a file counts as missing.
  static bool ReadFile(const QString &path, QByteArray &bytes, TFileIdentity *identity = nullptr,
                       const TFileIdentity *expected = nullptr);
  // A record file's bytes (ReadFile); empty when it cannot be read.
  static QByteArray ReadRecord(const QString &path, TFileIdentity *identity = nullptr);
  // The one write of a cache folder's files, for cache files (WriteCacheFile, `written`
  // receiving the identity) and records (`bytes` written whole beside the file and renamed over
  // it). When a write fails, what stands at `path` is removed (RemoveCacheFile) and the write
  // tried once more. False when the file could not be written: the compile goes on without it.
  static bool WriteEntry(const QString &path, const QString &root, const QString &content,
                         TFileIdentity &written);
  static bool WriteRecord(const QString &path, const QString &root, const QByteArray &bytes);
  // A project's cache folder (`path`, with its trailing slash) is used unless it is a folder
  // outside `root`, the project, reached through a link: nothing is written or removed there. A
  // link that leads nowhere, or to a file, is no folder: MakeFolder replaces it, wherever it
  // pointed.
  static bool IsFolderOutside(const QString &path, const QString &root);
  // Makes the cache folder `path` (not IsFolderOutside); a file, or a link that leads to no
  // folder, standing in its place is removed first (RemoveCacheFile). True when the folder is
  // there afterwards.
  static bool MakeFolder(const QString &path, const QString &root);
  // Removes what stands at `path`: a file, a link (never what it leads to) or an empty folder,
  // and only while the folder holding it lies inside `root` (links resolved), the project a
  // cache folder belongs to. True when something was removed.
  static bool RemoveCacheFile(const QString &path, const QString &root);
};

// The record of a cache folder: for every cache file, the version of it that was written (size,
// modification time, change time, inode) and the identity (TFileIdentity) each of its source files
// had when the compile that made it started reading. A cache file is current only while it and each
// of its sources still have those; a file without a record never is. The record lives in one file
// of the folder (IndexName()), read on first use and written once by Save() in one step; a
// damaged or missing record counts as empty, so everything is made again once.
class TCompilerCacheIndex {
public:
  // Not a name the compiler gives a cache file, nor one a view's name mask reaches.
  static QString IndexName() { return QStringLiteral(".mavorin-index"); }
  // Forgets what is held in memory (records and source identities); the next use reads the
  // record file of `folder` (with a trailing slash). `root` is the project the folder belongs
  // to: a record file that cannot be written is removed only inside it (RemoveCacheFile).
  void Reset(const QString &folder, const QString &root = QString());
  const QString &Folder() const { return FFolder; }
  // Takes a source's identity now: look-ups and records of this compile use it, whatever happens
  // to the file later (a source changed while the compile runs is made again next time).
  void Pin(const QString &sourcePath);
  // True when the record of fileName names exactly `sources` (full paths, in order) and each of
  // them still has its recorded identity; `file` then receives the version of the cache file
  // that was written, to be compared (IsRecordedVersion) with the file that is read.
  bool Lookup(const QString &fileName, const QStringList &sources, TFileIdentity &file);
  static bool IsRecordedVersion(const TFileIdentity &recorded, const TFileIdentity &found);
  // The same file, neither written nor replaced since `recorded`: only its change time may
  // differ (a link made to it or removed moves it).
  static bool IsUnwrittenSince(const TFileIdentity &recorded, const TFileIdentity &found);
  // Records a cache file just written (or found already holding the same bytes) from `sources`.
  void Record(const QString &fileName, const QStringList &sources, const TFileIdentity &file);
  void Forget(const QString &fileName);
  // Forgets every record and removes the record file at once: nothing in the folder is current.
  void Clear();
  // Nothing recorded from now on is saved (until Reset): for a folder that could not note what
  // its files are made under, where a record would outlive that.
  void StopSaving() { FUnsaved = true; }
  // Writes the record file when a record changed; false when it could not be written. A few
  // changes to a record read whole are added at its end (new lines override older ones), so
  // that a compile that changed a few cache files does not write the record of all of them;
  // a record whose older lines have come to outnumber the live ones is written whole again.
  bool Save();
  // How many cache files the record names.
  int Count();

private:
  struct TSource {
    QString path;
    TFileIdentity identity;
  };
  struct TEntry {
    TFileIdentity file;
    int group = -1;
  };
  struct TCurrent {
    TFileIdentity identity;
    bool pinned = false;
  };
  void EnsureLoaded();
  bool Parse(const QByteArray &bytes);
  // Adds the changes since the record was read at its end; false when it must be written whole.
  bool AppendChanges();
  void NoteChange(const QByteArray &key);
  void Drop();
  QByteArray Serialize() const;
  const TFileIdentity &Current(const QString &path, bool again);
  int SourceId(const QString &path, const TFileIdentity &identity);
  int GroupId(const QStringList &sources);

  QString FFolder;
  QString FRoot;
  bool FLoaded = false;
  bool FUnsaved = false;
  bool FDirty = false;
  std::vector<TSource> FSources;
  QHash<QString, QList<int>> FSourcesByPath; // path -> ids in FSources
  std::vector<QList<int>> FGroups;           // source ids of one or more entries
  QHash<QList<int>, int> FGroupIds;
  QByteArray FRecord;                         // the record file as read
  // The entries of the record as read, in line order, found by name through an open-addressing
  // table of their indexes (a large project's record holds tens of thousands of entries: a
  // table of strings cost more to fill than all the rest of reading the record). Their names
  // point into FRecord.
  struct TReadEntry {
    const char *name = nullptr;
    qsizetype nameSize = 0;
    size_t hash = 0;
    bool live = true;
    TEntry entry;
  };
  std::vector<TReadEntry> FRead;
  struct TReadSlot {
    quint32 index = 0; // + 1 into FRead; 0: free
    quint32 hash = 0;  // the low bits of the name's hash: most probes end here
  };
  std::vector<TReadSlot> FReadTable;
  qsizetype FReadLive = 0;
  // Entries recorded (or forgotten: group -1) since the record was read, by cache file name as
  // written; they hide the entries read.
  QHash<QByteArray, TEntry> FEntries;
  qsizetype ReadIndex(QByteArrayView key, size_t hash) const;
  void AddRead(QByteArrayView key, const TEntry &entry);
  const TEntry *Find(QByteArrayView key) const;
  QHash<QString, TCurrent> FCurrent;          // source path -> identity seen in this compile
  // What an append to the record read needs: the file as read, how many sources, lists and
  // entry lines it held, and the names recorded or forgotten since.
  TFileIdentity FReadIdentity;
  bool FAppendable = false;
  size_t FReadSources = 0;
  size_t FReadGroups = 0;
  qsizetype FReadEntryLines = 0;
  QSet<QByteArray> FChanged;
};

} // namespace Mavorin::Shared
