#include "shared/compilercache.h"

#include "shared/format.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

QString TCompilerCache::ReadCacheFile(const QString &path) {
  QByteArray bytes;
  if (!ReadFile(path, bytes))
    throw EFileError(TMessage("Cannot read file \"%s\"", QDir::toNativeSeparators(path)));
  return NormalizeLineBreaks(DecodeText(bytes));
}

bool TCompilerCache::ReadFile(const QString &path, QByteArray &bytes, TFileIdentity *identity,
                              const TFileIdentity *expected) {
  if (identity)
    *identity = TFileIdentity();
  bytes.clear();
  const QByteArray name = QFile::encodeName(path);
  // Never waiting: a pipe in a file's place may have no writer.
  const int fd = OpenRegularFile(name, O_RDONLY);
  if (fd < 0)
    return false;
  struct ::stat info;
  if (::fstat(fd, &info) != 0 || info.st_size > kMaxFileBytes ||
      (expected &&
       !TCompilerCacheIndex::IsRecordedVersion(*expected, TFileIdentity::FromStat(info)))) {
    ::close(fd);
    return false;
  }
  // One byte more than the size: a file that grew since fstat is read to no more than the limit.
  QByteArray read(qsizetype(info.st_size) + 1, Qt::Uninitialized);
  qsizetype got = 0;
  while (got < read.size()) {
    const ssize_t n = ::read(fd, read.data() + got, size_t(read.size() - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += n;
  }
  ::close(fd);
  if (got != qsizetype(info.st_size))
    return false; // changed while it was read, or unreadable
  read.truncate(got);
  bytes = std::move(read);
  if (identity)
    *identity = TFileIdentity::FromStat(info);
  return true;
}

QByteArray TCompilerCache::ReadRecord(const QString &path, TFileIdentity *identity) {
  QByteArray bytes;
  ReadFile(path, bytes, identity);
  return bytes;
}

bool TCompilerCache::IsFolderOutside(const QString &path, const QString &root) {
  return QFileInfo(path).isDir() && !TSysUtils::IsResolvedPathInside(path, root);
}

bool TCompilerCache::MakeFolder(const QString &path, const QString &root) {
  const QString folder = path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
  // mkdir never follows a link standing in the folder's place: it fails, and the link goes.
  return QDir().mkpath(folder) || (RemoveCacheFile(folder, root) && QDir().mkpath(folder));
}

bool TCompilerCache::RemoveCacheFile(const QString &path, const QString &root) {
  const QByteArray name = QFile::encodeName(path);
  struct ::stat info;
  if (root.isEmpty() || name.isEmpty() || ::lstat(name.constData(), &info) != 0)
    return false;
  // Never through a cache folder that a link has taken out of the project.
  if (!TSysUtils::IsResolvedPathInside(QFileInfo(path).absolutePath(), root))
    return false;
  // A folder holding files is left as it is: only its own entry would be the cache's.
  return S_ISDIR(info.st_mode) ? ::rmdir(name.constData()) == 0 : ::unlink(name.constData()) == 0;
}

namespace {

// Runs `write`; when it fails, removes what stands at `path` and runs it once more.
template <typename TWrite>
bool WriteOrReplace(const QString &path, const QString &root, const TWrite &write) {
  for (int attempt = 0;; ++attempt) {
    try {
      write();
      return true;
    } catch (const EFileError &) {
      if (attempt > 0 || !TCompilerCache::RemoveCacheFile(path, root))
        return false;
    }
  }
}

} // namespace

bool TCompilerCache::WriteEntry(const QString &path, const QString &root, const QString &content,
                                TFileIdentity &written) {
  written = TFileIdentity();
  return WriteOrReplace(path, root, [&] { written = WriteCacheFile(path, content); });
}

bool TCompilerCache::WriteRecord(const QString &path, const QString &root,
                                 const QByteArray &bytes) {
  return WriteOrReplace(path, root, [&] { WriteFileBytes(path, bytes, false, false); });
}

namespace {

// The open file holds exactly `bytes` (its size is known to be theirs).
bool HoldsBytes(int fd, const QByteArray &bytes) {
  char buffer[65536];
  qsizetype at = 0;
  while (at < bytes.size()) {
    const qsizetype want = std::min<qsizetype>(qsizetype(sizeof buffer), bytes.size() - at);
    const ssize_t n = ::pread(fd, buffer, size_t(want), off_t(at));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 || std::memcmp(buffer, bytes.constData() + at, size_t(n)) != 0)
      return false;
    at += n;
  }
  return true;
}

// `bytes` over the open file from its start, the rest of a longer file cut off; errno on failure.
bool WriteOver(int fd, const QByteArray &bytes, qint64 oldSize) {
  qsizetype at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + at, size_t(bytes.size() - at), off_t(at));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = EIO;
      return false;
    }
    at += n;
  }
  return oldSize <= bytes.size() || ::ftruncate(fd, off_t(bytes.size())) == 0;
}

} // namespace

TFileIdentity TCompilerCache::WriteCacheFile(const QString &path, const QString &content) {
  const QByteArray bytes = EncodeText(content);
  const QByteArray name = QFile::encodeName(path);
  constexpr mode_t kMode = 0644;
  // No O_TRUNC: cutting a file to nothing makes the file system give its blocks back (and write
  // the new ones out on close), which is what writing over it in place avoids.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW;
  int fd = OpenRegularFile(name, flags, kMode);
  if (fd < 0 && errno == ENOENT) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    fd = OpenRegularFile(name, flags, kMode);
  }
  struct ::stat info;
  if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_nlink > 1)) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    // A link, a file another folder shares, one without write permission: replaced by a new file.
    WriteFileBytes(path, bytes, false, false);
    return TFileIdentity::OfPath(name);
  }
  if (qint64(info.st_size) == bytes.size() && HoldsBytes(fd, bytes)) {
    ::close(fd);
    return TFileIdentity::FromStat(info);
  }
  int err = 0;
  if (!WriteOver(fd, bytes, qint64(info.st_size)))
    err = errno ? errno : EIO;
  // Exact permissions, whatever the umask (as a file the compiler replaced always had).
  if (err == 0 && (info.st_mode & 07777) != kMode && ::fchmod(fd, kMode) != 0)
    err = errno;
  TFileIdentity written;
  if (err == 0) {
    written = TFileIdentity::OfFile(fd);
    if (!written.Exists())
      err = errno ? errno : EIO;
  }
  if (::close(fd) != 0 && err == 0)
    err = errno;
  if (err != 0)
    throw EFileError(TMessage("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path),
                              QString::fromLocal8Bit(strerror(err))));
  return written;
}

// ---- The record ---------------------------------------------------------------------------------
//
// One line each, fields separated by one space, a path or name last ('\' and line breaks in it
// escaped):
//   mavorin-cache-index 2
//   S <size> <modified ns> <changed ns> <inode> <path>      source identities, numbered from 0
//   G <source> <source> ...                                  source lists, numbered from 0
//   E <list> <size> <modified ns> <changed ns> <inode> <name>   cache files
//   end                                                      (a record cut short has none)

namespace {

// Raise when the lines change their meaning: an older record then counts as damaged.
constexpr char kIndexFormat[] = "mavorin-cache-index 2";

// The record is written into a std::string: appending one character to it costs next to nothing,
// where a QByteArray takes a function call per character.
void AddNumber(std::string &out, qint64 value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out += ' ';
  out.append(buffer, size_t(result.ptr - buffer));
}

// One entry line of the record: "E <group> <size> <time> <change time> <inode> <name>".
void AddEntryLine(std::string &out, int group, const TFileIdentity &file, QByteArrayView key) {
  out += 'E';
  AddNumber(out, group);
  AddNumber(out, file.size);
  AddNumber(out, file.modifiedNs);
  AddNumber(out, file.changedNs);
  AddNumber(out, qint64(file.inode));
  out += ' ';
  out.append(key.data(), size_t(key.size()));
  out += '\n';
}

void AddEscaped(std::string &out, char c) {
  if (c == '\\')
    out += "\\\\";
  else if (c == '\n')
    out += "\\n";
  else
    out += c;
}

void AddText(std::string &out, const QString &text) {
  out += ' ';
  // Names and paths are nearly always ASCII, which the file name encoding leaves as it is.
  const QChar *const chars = text.constData();
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && chars[i].unicode() < 0x80)
    ++i;
  if (i == n) {
    for (qsizetype k = 0; k < n; ++k)
      AddEscaped(out, char(chars[k].unicode()));
  } else {
    for (const char c : QFile::encodeName(text))
      AddEscaped(out, c);
  }
  out += '\n';
}

// One source line of the record: "S <size> <time> <change time> <inode> <path>".
void AddSourceLine(std::string &out, const TFileIdentity &identity, const QString &path) {
  out += 'S';
  AddNumber(out, identity.size);
  AddNumber(out, identity.modifiedNs);
  AddNumber(out, identity.changedNs);
  AddNumber(out, qint64(identity.inode));
  AddText(out, path);
}

// A cache file name as the record writes it (file name encoding, escaped): the table is keyed by
// these bytes, so that reading a record makes no string of its tens of thousands of names.
QByteArray RecordKey(const QString &name) {
  std::string out;
  AddText(out, name); // " <escaped name>\n"
  return QByteArray(out.data() + 1, qsizetype(out.size()) - 2);
}

// True when the escapes of a name as written are whole ("\\" or "\n" only).
bool IsEscapedText(const char *p, const char *e) {
  for (; p < e; ++p) {
    if (*p != '\\')
      continue;
    if (++p == e || (*p != '\\' && *p != 'n'))
      return false;
  }
  return true;
}

// Reads one line's fields from the left.
class TLineReader {
public:
  TLineReader(const char *begin, const char *end) : p(begin), e(end) {}
  bool Number(qint64 &value) {
    if (p >= e || *p != ' ')
      return false;
    const auto result = std::from_chars(p + 1, e, value);
    if (result.ec != std::errc() || result.ptr == p + 1)
      return false;
    p = result.ptr;
    return true;
  }
  bool AtEnd() const { return p == e; }
  // Where the rest of the line starts after one space (as written, escapes and all).
  bool RawText(const char *&text) {
    if (p >= e || *p != ' ' || p + 1 == e)
      return false;
    text = p + 1;
    p = e;
    return true;
  }
  // The rest of the line after one space, unescaped.
  bool Text(QString &text) {
    if (p >= e || *p != ' ' || p + 1 == e)
      return false;
    const char *const from = p + 1;
    if (!std::memchr(from, '\\', size_t(e - from))) {
      text = QString::fromLocal8Bit(QByteArrayView(from, e - from)); // as QFile::decodeName
      p = e;
      return true;
    }
    QByteArray bytes;
    bytes.reserve(e - p);
    for (const char *q = from; q < e; ++q) {
      if (*q != '\\') {
        bytes.append(*q);
        continue;
      }
      if (++q == e)
        return false;
      if (*q == 'n')
        bytes.append('\n');
      else if (*q == '\\')
        bytes.append('\\');
      else
        return false;
    }
    p = e;
    text = QFile::decodeName(bytes);
    return true;
  }

private:
  const char *p;
  const char *e;
};

} // namespace

void TCompilerCacheIndex::Reset(const QString &folder, const QString &root) {
  FFolder = folder;
  FRoot = root;
  FLoaded = false;
  FUnsaved = false;
  FDirty = false;
  Drop();
  FCurrent.clear();
}

void TCompilerCacheIndex::Drop() {
  FAppendable = false;
  FReadEntryLines = 0;
  FChanged.clear();
  FSources.clear();
  FSourcesByPath.clear();
  FGroups.clear();
  FGroupIds.clear();
  FEntries.clear();
  FRead.clear();
  FReadTable.clear();
  FReadLive = 0;
  FRecord.clear();
}

void TCompilerCacheIndex::EnsureLoaded() {
  if (FLoaded)
    return;
  FLoaded = true;
  if (FFolder.isEmpty())
    return;
  // No record yet (or one too large to be read): nothing is current.
  const QByteArray bytes = TCompilerCache::ReadRecord(FFolder + IndexName(), &FReadIdentity);
  if (bytes.isEmpty())
    return;
  FRecord = bytes; // the keys of the entries point into it
  if (!Parse(FRecord)) {
    Drop();
    FDirty = true; // written again, whole, by the next Save
    return;
  }
  FAppendable = true;
  FReadSources = FSources.size();
  FReadGroups = FGroups.size();
}

bool TCompilerCacheIndex::Parse(const QByteArray &bytes) {
  const char *p = bytes.constData();
  const char *const end = p + bytes.size();
  const char *eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
  if (!eol || QByteArrayView(p, eol - p) != QByteArrayView(kIndexFormat))
    return false;
  // A record line is about 60 bytes: room for the entries up front instead of growing the table
  // step by step.
  const size_t expected = size_t(bytes.size() / 50) + 16;
  FRead.reserve(expected);
  size_t tableSize = 64;
  while (tableSize < expected * 2)
    tableSize *= 2;
  FReadTable.assign(tableSize, TReadSlot());
  for (p = eol + 1; p < end; p = eol + 1) {
    eol = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
    if (!eol)
      return false; // cut short
    if (QByteArrayView(p, eol - p) == QByteArrayView("end"))
      return eol + 1 == end;
    if (eol - p < 2)
      return false;
    TLineReader line(p + 1, eol);
    switch (*p) {
    case 'S': {
      TSource s;
      qint64 inode = 0;
      if (!line.Number(s.identity.size) || !line.Number(s.identity.modifiedNs) ||
          !line.Number(s.identity.changedNs) || !line.Number(inode) || !line.Text(s.path))
        return false;
      s.identity.inode = quint64(inode);
      FSourcesByPath[s.path] << int(FSources.size());
      FSources.push_back(std::move(s));
      break;
    }
    case 'G': {
      QList<int> group;
      while (!line.AtEnd()) {
        qint64 id = 0;
        if (!line.Number(id) || id < 0 || id >= qint64(FSources.size()))
          return false;
        group << int(id);
      }
      FGroupIds.insert(group, int(FGroups.size()));
      FGroups.push_back(std::move(group));
      break;
    }
    case 'E': {
      TEntry entry;
      qint64 group = 0, inode = 0;
      const char *name = nullptr;
      if (!line.Number(group) || group < 0 || group >= qint64(FGroups.size()) ||
          !line.Number(entry.file.size) || !line.Number(entry.file.modifiedNs) ||
          !line.Number(entry.file.changedNs) || !line.Number(inode) || !line.RawText(name) ||
          !IsEscapedText(name, eol))
        return false;
      entry.group = int(group);
      entry.file.inode = quint64(inode);
      // The key shares the bytes of the record, which FRecord keeps.
      AddRead(QByteArrayView(name, eol - name), entry);
      ++FReadEntryLines;
      break;
    }
    case 'X': { // an entry forgotten after the lines before
      const char *name = nullptr;
      if (!line.RawText(name) || !IsEscapedText(name, eol))
        return false;
      const QByteArrayView key(name, eol - name);
      const qsizetype at = ReadIndex(key, qHash(key));
      if (at >= 0 && FRead[size_t(at)].live) {
        FRead[size_t(at)].live = false;
        --FReadLive;
      }
      ++FReadEntryLines;
      break;
    }
    default:
      return false;
    }
  }
  return false; // no end line
}

QByteArray TCompilerCacheIndex::Serialize() const {
  // Only the sources and lists that records still name, numbered afresh.
  // The entries read that nothing hid since, then the ones recorded since.
  std::vector<std::pair<QByteArrayView, const TEntry *>> entries;
  entries.reserve(FRead.size() + size_t(FEntries.size()));
  for (const TReadEntry &read : FRead)
    if (read.live && !FEntries.contains(QByteArray::fromRawData(read.name, read.nameSize)))
      entries.emplace_back(QByteArrayView(read.name, read.nameSize), &read.entry);
  for (auto it = FEntries.cbegin(); it != FEntries.cend(); ++it)
    if (it->group >= 0)
      entries.emplace_back(QByteArrayView(it.key()), &*it);
  std::vector<int> groupIds(FGroups.size(), -1), sourceIds(FSources.size(), -1);
  std::vector<int> groups, sources;
  for (const auto &[key, e] : entries) {
    const TEntry &entry = *e;
    if (groupIds[size_t(entry.group)] >= 0)
      continue;
    groupIds[size_t(entry.group)] = int(groups.size());
    groups.push_back(entry.group);
    for (const int s : FGroups[size_t(entry.group)])
      if (sourceIds[size_t(s)] < 0) {
        sourceIds[size_t(s)] = int(sources.size());
        sources.push_back(s);
      }
  }
  std::string out;
  out.reserve(64 + entries.size() * 72 + sources.size() * 128);
  out += kIndexFormat;
  out += '\n';
  for (const int s : sources)
    AddSourceLine(out, FSources[size_t(s)].identity, FSources[size_t(s)].path);
  for (const int g : groups) {
    out += 'G';
    for (const int s : FGroups[size_t(g)])
      AddNumber(out, sourceIds[size_t(s)]);
    out += '\n';
  }
  for (const auto &[key, entry] : entries)
    AddEntryLine(out, groupIds[size_t(entry->group)], entry->file, key);
  out += "end\n";
  return QByteArray(out.data(), qsizetype(out.size()));
}

// The identity of a source in this compile: the pinned one, else the file as it is now (again)
// or as the last look-up saw it (!again: a record names what the code was made from, which the
// look-up before making it saw).
const TFileIdentity &TCompilerCacheIndex::Current(const QString &path, bool again) {
  auto it = FCurrent.find(path);
  if (it == FCurrent.end())
    it = FCurrent.insert(path, {TFileIdentity::OfPath(path), false});
  else if (again && !it->pinned)
    it->identity = TFileIdentity::OfPath(path);
  return it->identity;
}

void TCompilerCacheIndex::Pin(const QString &sourcePath) {
  FCurrent.insert(sourcePath, {TFileIdentity::OfPath(sourcePath), true});
}

bool TCompilerCacheIndex::Lookup(const QString &fileName, const QStringList &sources,
                                 TFileIdentity &file) {
  EnsureLoaded();
  // Every source is looked at, found or not: what is made next is made from these.
  bool current = true;
  const TEntry *it = Find(RecordKey(fileName));
  const QList<int> *group = it ? &FGroups[size_t(it->group)] : nullptr;
  if (!group || group->size() != sources.size())
    current = false;
  for (qsizetype i = 0; i < sources.size(); ++i) {
    const TFileIdentity &now = Current(sources[i], true);
    if (!current)
      continue;
    const TSource &source = FSources[size_t(group->at(i))];
    current = source.path == sources[i] && source.identity == now;
  }
  if (!current)
    return false;
  file = it->file;
  return true;
}

bool TCompilerCacheIndex::IsRecordedVersion(const TFileIdentity &recorded,
                                            const TFileIdentity &found) {
  // The change time too: a file written in place with its size and time put back is another
  // version.
  return IsUnwrittenSince(recorded, found) && recorded.changedNs == found.changedNs;
}

bool TCompilerCacheIndex::IsUnwrittenSince(const TFileIdentity &recorded,
                                           const TFileIdentity &found) {
  return found.Exists() && recorded.size == found.size &&
         recorded.modifiedNs == found.modifiedNs && recorded.inode == found.inode;
}

int TCompilerCacheIndex::SourceId(const QString &path, const TFileIdentity &identity) {
  QList<int> &ids = FSourcesByPath[path];
  for (const int id : ids)
    if (FSources[size_t(id)].identity == identity)
      return id;
  ids << int(FSources.size());
  FSources.push_back({path, identity});
  return ids.last();
}

int TCompilerCacheIndex::GroupId(const QStringList &sources) {
  QList<int> group;
  group.reserve(sources.size());
  for (const QString &path : sources)
    group << SourceId(path, Current(path, false));
  const auto it = FGroupIds.constFind(group);
  if (it != FGroupIds.cend())
    return *it;
  FGroupIds.insert(group, int(FGroups.size()));
  FGroups.push_back(std::move(group));
  return int(FGroups.size()) - 1;
}

void TCompilerCacheIndex::Record(const QString &fileName, const QStringList &sources,
                                 const TFileIdentity &file) {
  EnsureLoaded();
  if (!file.Exists()) {
    Forget(fileName);
    return;
  }
  TEntry entry;
  entry.file = file;
  entry.group = GroupId(sources);
  const QByteArray key = RecordKey(fileName);
  FEntries.insert(key, entry);
  NoteChange(key);
  FDirty = true;
}

void TCompilerCacheIndex::NoteChange(const QByteArray &key) {
  if (!FAppendable)
    return;
  FChanged.insert(key);
  // Many changes: the record is written whole (see AppendChanges), nothing more to note.
  if (FChanged.size() > FReadLive / 2 + 64) {
    FAppendable = false;
    FChanged.clear();
  }
}

void TCompilerCacheIndex::Forget(const QString &fileName) {
  EnsureLoaded();
  const QByteArray key = RecordKey(fileName);
  if (Find(key)) {
    TEntry forgotten;
    forgotten.group = -1;
    FEntries.insert(key, forgotten);
    NoteChange(key);
    FDirty = true;
  }
}

void TCompilerCacheIndex::Clear() {
  Drop();
  FLoaded = true;
  FDirty = true;
  if (!FFolder.isEmpty())
    QFile::remove(FFolder + IndexName());
}

bool TCompilerCacheIndex::Save() {
  if (!FLoaded || !FDirty)
    return true;
  if (FFolder.isEmpty() || FUnsaved)
    return false;
  if (AppendChanges()) {
    FDirty = false;
    return true;
  }
  if (!TCompilerCache::WriteRecord(FFolder + IndexName(), FRoot, Serialize()))
    return false;
  // Written whole, numbered afresh: the ids in memory no longer match the file's lines.
  FAppendable = false;
  FDirty = false;
  return true;
}

bool TCompilerCacheIndex::AppendChanges() {
  if (!FAppendable || !FRecord.endsWith("end\n"))
    return false;
  // Every append leaves older lines behind: once they would outnumber half the live entries
  // the record is written whole.
  if (FReadEntryLines + FChanged.size() > FReadLive + FReadLive / 2 + 64)
    return false;
  const QByteArray path = QFile::encodeName(FFolder + IndexName());
  // Only the very file that was read: another compile may have written the record since.
  if (TFileIdentity::OfPath(path) != FReadIdentity)
    return false;
  // The sources and lists made since, numbered on from the record's own, then the entries.
  std::string out;
  out.reserve(size_t(FChanged.size()) * 72 + 64);
  for (size_t s = FReadSources; s < FSources.size(); ++s)
    AddSourceLine(out, FSources[s].identity, FSources[s].path);
  for (size_t g = FReadGroups; g < FGroups.size(); ++g) {
    out += 'G';
    for (const int s : FGroups[g])
      AddNumber(out, s);
    out += '\n';
  }
  for (const QByteArray &key : FChanged) {
    const TEntry *it = Find(key);
    if (!it) {
      out += "X ";
      out.append(key.constData(), size_t(key.size()));
      out += '\n';
    } else {
      AddEntryLine(out, it->group, it->file, QByteArrayView(key));
    }
  }
  out += "end\n";
  // Over the record's end line: until the new end line is written the record reads as cut
  // short, which counts as no record.
  // The record file itself: never a file a link in its place leads to.
  const int fd = OpenRegularFile(path, O_WRONLY | O_NOFOLLOW);
  if (fd < 0)
    return false;
  qsizetype done = 0;
  const qsizetype at = FRecord.size() - 4;
  while (done < qsizetype(out.size())) {
    const ssize_t w = ::pwrite(fd, out.data() + done, out.size() - size_t(done), at + done);
    if (w < 0 && errno == EINTR)
      continue;
    if (w <= 0)
      break;
    done += w;
  }
  const bool ok = ::close(fd) == 0 && done == qsizetype(out.size());
  // A record cut short is written whole instead.
  return ok;
}

int TCompilerCacheIndex::Count() {
  EnsureLoaded();
  qsizetype count = FReadLive;
  for (auto it = FEntries.cbegin(); it != FEntries.cend(); ++it) {
    const qsizetype at = ReadIndex(it.key(), qHash(QByteArrayView(it.key())));
    const bool read = at >= 0 && FRead[size_t(at)].live;
    if (it->group >= 0 && !read)
      ++count;
    else if (it->group < 0 && read)
      --count;
  }
  return int(count);
}

qsizetype TCompilerCacheIndex::ReadIndex(QByteArrayView key, size_t hash) const {
  if (FReadTable.empty())
    return -1;
  const size_t mask = FReadTable.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TReadSlot slot = FReadTable[i];
    if (slot.index == 0)
      return -1;
    if (slot.hash != quint32(hash))
      continue;
    const TReadEntry &read = FRead[slot.index - 1];
    if (read.hash == hash && QByteArrayView(read.name, read.nameSize) == key)
      return qsizetype(slot.index - 1);
  }
}

void TCompilerCacheIndex::AddRead(QByteArrayView key, const TEntry &entry) {
  const size_t hash = qHash(key);
  const qsizetype at = ReadIndex(key, hash);
  if (at >= 0) { // a later line of the same name
    TReadEntry &read = FRead[size_t(at)];
    if (!read.live)
      ++FReadLive;
    read.live = true;
    read.entry = entry;
    return;
  }
  // Room for twice the entries keeps the probes short.
  if ((FRead.size() + 1) * 2 > FReadTable.size()) {
    std::vector<TReadSlot> table(std::max<size_t>(64, FReadTable.size() * 2));
    const size_t mask = table.size() - 1;
    for (size_t n = 0; n < FRead.size(); ++n) {
      size_t i = FRead[n].hash & mask;
      while (table[i].index != 0)
        i = (i + 1) & mask;
      table[i] = {quint32(n + 1), quint32(FRead[n].hash)};
    }
    FReadTable = std::move(table);
  }
  const size_t mask = FReadTable.size() - 1;
  size_t i = hash & mask;
  while (FReadTable[i].index != 0)
    i = (i + 1) & mask;
  FRead.push_back({key.data(), key.size(), hash, true, entry});
  FReadTable[i] = {quint32(FRead.size()), quint32(hash)};
  ++FReadLive;
}

const TCompilerCacheIndex::TEntry *TCompilerCacheIndex::Find(QByteArrayView key) const {
  const auto it = FEntries.constFind(QByteArray::fromRawData(key.data(), key.size()));
  if (it != FEntries.cend())
    return it->group >= 0 ? &*it : nullptr;
  const qsizetype at = ReadIndex(key, qHash(key));
  return at >= 0 && FRead[size_t(at)].live ? &FRead[size_t(at)].entry : nullptr;
}

} // namespace Mavorin::Shared
