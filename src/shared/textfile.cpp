#include "shared/textfile.h"

#include "shared/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <signal.h>
#include <time.h>

#include <fcntl.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace Mavorin::Shared {

QStringList SplitLines(const QString &text) {
  QStringList lines;
  const int n = text.size();
  int start = 0;
  for (int i = 0; i < n; ++i) {
    QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(text.mid(start, i - start));
      if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    lines.append(text.mid(start));
  return lines;
}

QString JoinLines(const QStringList &lines, const QString &lineEnd) {
  qsizetype total = 0;
  for (const QString &l : lines)
    total += l.size() + lineEnd.size();
  QString out;
  out.reserve(total);
  for (const QString &l : lines) {
    out.append(l);
    out.append(lineEnd);
  }
  return out;
}

QString NormalizeLineBreaks(const QString &text, const QString &lineEnd) {
  QString out;
  out.reserve(text.size() + text.size() / 16 + lineEnd.size());
  const QChar *p = text.constData();
  const qsizetype n = text.size();
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c != u'\r' && c != u'\n')
      continue;
    out.append(p + runStart, i - runStart);
    out.append(lineEnd);
    if (c == u'\r' && i + 1 < n && p[i + 1].unicode() == u'\n')
      ++i;
    runStart = i + 1;
  }
  if (runStart < n) {
    out.append(p + runStart, n - runStart);
    out.append(lineEnd);
  }
  return out;
}

namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (the five undefined ones map as Latin-1 does).
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeCp1252(const QByteArray &bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *out++ = b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b);
  }
  return text;
}

QString DecodeText(const QByteArray &bytes) { return DecodeText(bytes, nullptr); }

namespace {

// The bytes as UTF-8 when they are valid UTF-8 (reported as utf8), else as Windows-1252.
template <typename TRead>
QString Utf8OrCp1252(const QByteArray &bytes, TTextEncoding utf8, const TRead &read) {
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = dec(bytes);
  if (!dec.hasError()) {
    read(utf8);
    return text;
  }
  read(TTextEncoding::Windows1252);
  return DecodeCp1252(bytes);
}

} // namespace

QString DecodeText(const QByteArray &bytes, TTextEncoding *encoding, TAfterUtf8Mark afterMark) {
  const auto read = [encoding](TTextEncoding e) {
    if (encoding)
      *encoding = e;
  };
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    if (afterMark == TAfterUtf8Mark::TakeAsUtf8) {
      read(TTextEncoding::Utf8Bom);
      return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    return Utf8OrCp1252(bytes.sliced(3), TTextEncoding::Utf8Bom, read);
  }
  if (bytes.startsWith("\xFF\xFE")) {
    read(TTextEncoding::Utf16LE);
    QStringDecoder dec(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    return dec(bytes.mid(2));
  }
  if (bytes.startsWith("\xFE\xFF")) {
    read(TTextEncoding::Utf16BE);
    QStringDecoder dec(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    return dec(bytes.mid(2));
  }
  // Without a mark: UTF-8 when the bytes are valid UTF-8, else the Windows code page of older
  // files written by Windows tools.
  return Utf8OrCp1252(bytes, TTextEncoding::Utf8, read);
}

namespace {

// Encodes text as UTF-8 with every line break (CR, LF or CR LF) replaced by lineEnd and lineEnd
// after a last line that has none: the lines of SplitLines joined by JoinLines, in one pass
// without a list of lines (app.js can hold more than 10 million characters). The bytes go to
// sink(const char *, qsizetype) in pieces of a fixed-size buffer, so a large text is never held
// twice. Characters encode as toUtf8() does (a lone surrogate through toUtf8() itself).
template <class Sink>
bool EncodeNormalized(const QString &text, const QByteArray &lineEnd, bool bom, Sink &&sink) {
  constexpr qsizetype kSlice = 16384; // characters per buffer
  const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
  const qsizetype n = text.size();
  const qsizetype endLen = lineEnd.size();
  const char *end = lineEnd.constData();
  // A character needs at most 3 bytes (a surrogate pair 4 for 2) or one line end; a slice can
  // end up to two characters late to keep a CR LF or a surrogate pair together.
  // Room for the byte-order mark and the line end after a last line, too.
  QByteArray buffer((kSlice + 2) * std::max<qsizetype>(3, endLen) + 2 * endLen + 16,
                    Qt::Uninitialized);
  char *const base = buffer.data();
  char *dst = base;
  if (bom) {
    std::memcpy(dst, "\xEF\xBB\xBF", 3);
    dst += 3;
  }
  bool open = false; // a line without its break yet
  for (qsizetype from = 0; from < n;) {
    // The full buffer goes out only when more follows, so a small text is one sink call.
    if (from > 0) {
      if (!sink(base, qsizetype(dst - base)))
        return false;
      dst = base;
    }
    qsizetype to = std::min(n, from + kSlice);
    if (to < n && (p[to - 1] == u'\r' || QChar::isHighSurrogate(p[to - 1])))
      ++to;
    qsizetype i = from;
    while (i < to) {
#ifdef __SSE2__
      // Eight plain ASCII characters (no control character up to CR) at a time.
      if (to - i >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x0D)),
                                            _mm_cmplt_epi16(v, _mm_set1_epi16(0x80)));
        if (_mm_movemask_epi8(plain) == 0xFFFF) {
          _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(v, v));
          dst += 8;
          i += 8;
          open = true;
          continue;
        }
      }
#endif
      const char16_t c = p[i];
      if (c > u'\r' && c < 0x80) {
        *dst++ = char(c);
        open = true;
        ++i;
      } else if (c == u'\r' || c == u'\n') {
        std::memcpy(dst, end, size_t(endLen));
        dst += endLen;
        open = false;
        i += (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
      } else if (c < 0x80) {
        *dst++ = char(c);
        open = true;
        ++i;
      } else if (c < 0x800) {
        *dst++ = char(0xC0 | (c >> 6));
        *dst++ = char(0x80 | (c & 0x3F));
        open = true;
        ++i;
      } else if (!QChar::isSurrogate(c)) {
        *dst++ = char(0xE0 | (c >> 12));
        *dst++ = char(0x80 | ((c >> 6) & 0x3F));
        *dst++ = char(0x80 | (c & 0x3F));
        open = true;
        ++i;
      } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        const char32_t u = QChar::surrogateToUcs4(c, p[i + 1]);
        *dst++ = char(0xF0 | (u >> 18));
        *dst++ = char(0x80 | ((u >> 12) & 0x3F));
        *dst++ = char(0x80 | ((u >> 6) & 0x3F));
        *dst++ = char(0x80 | (u & 0x3F));
        open = true;
        i += 2;
      } else {
        const QByteArray lone = QStringView(p + i, 1).toUtf8();
        std::memcpy(dst, lone.constData(), size_t(std::min<qsizetype>(lone.size(), 3)));
        dst += std::min<qsizetype>(lone.size(), 3);
        open = true;
        ++i;
      }
    }
    from = i; // one past `to` when a pair at the slice end was taken whole
  }
  if (open) {
    std::memcpy(dst, end, size_t(endLen));
    dst += endLen;
  }
  return dst == base || sink(base, qsizetype(dst - base));
}

// The encoder above works line by line; that is the same as encoding the joined text unless the
// line end could pair up with a lone surrogate at a line's edge (an empty line end, or one that
// starts or ends with a surrogate).
bool LineByLineEncodable(const QString &lineEnd) {
  return !lineEnd.isEmpty() && !lineEnd.front().isSurrogate() && !lineEnd.back().isSurrogate();
}

} // namespace

QByteArray EncodeText(const QString &text, const TextWriteOptions &options) {
  QByteArray out;
  if (!options.splitLines || !LineByLineEncodable(options.lineEnd)) {
    if (options.bom)
      out.append("\xEF\xBB\xBF", 3);
    out.append(options.splitLines ? NormalizeLineBreaks(text, options.lineEnd).toUtf8()
                                  : text.toUtf8());
    return out;
  }
  out.reserve(text.size() + text.size() / 8 + 16);
  EncodeNormalized(text, options.lineEnd.toUtf8(), options.bom,
                   [&out](const char *data, qsizetype size) {
                     out.append(data, size);
                     return true;
                   });
  return out;
}

namespace {

// What stands at a path.
enum class TPathKind { Nothing, RegularFile, Folder, Pipe, Other };

TPathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode))
    return TPathKind::RegularFile;
  if (S_ISDIR(mode))
    return TPathKind::Folder;
  if (S_ISFIFO(mode))
    return TPathKind::Pipe;
  return TPathKind::Other;
}

TMessage NotAFileReason(TPathKind kind) {
  switch (kind) {
  case TPathKind::Folder:
    return TMessage("It is a folder, not a file.");
  case TPathKind::Pipe:
    return TMessage("It is a pipe, not a file.");
  case TPathKind::Other:
    return TMessage("It is not a regular file.");
  case TPathKind::Nothing:
  case TPathKind::RegularFile:
    break;
  }
  return TMessage();
}

} // namespace

TMessage NotAFileReason(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info;
  if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
    return TMessage();
  return NotAFileReason(KindOfMode(info.st_mode));
}

TMessage FileOpenReason(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info;
  if (!name.isEmpty() && ::stat(name.constData(), &info) == 0)
    return NotAFileReason(KindOfMode(info.st_mode));
  const int err = errno;
  if (name.isEmpty() || err == ENOENT || err == ENOTDIR)
    return TMessage("The file does not exist.");
  return TMessage::Verbatim(QString::fromLocal8Bit(strerror(err)));
}

TMessage FileOpenError(const QString &path) {
  const TMessage reason = FileOpenReason(path);
  if (reason.IsEmpty())
    return TMessage();
  return TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path), reason);
}

TMessage ProjectNotAFile(const QString &path) {
  const TMessage reason = NotAFileReason(path);
  if (reason.IsEmpty())
    return TMessage();
  return TMessage("The project file \"%s\" cannot be read. %s", QDir::toNativeSeparators(path),
                  reason);
}

TMessage NotAFileWriteError(const QString &path, TLinkAtPath link) {
  struct stat info;
  const QByteArray name = QFile::encodeName(path);
  const bool isLink = link == TLinkAtPath::InTheWay && !name.isEmpty() &&
                      ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode);
  const TMessage reason = isLink ? TMessage("It is a link, not a file.") : NotAFileReason(path);
  if (reason.IsEmpty())
    return TMessage();
  return TMessage("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path), reason);
}

TMessage RenameOverError(const QString &path, int err) {
  if (TMessage inTheWay = NotAFileWriteError(path); !inTheWay.IsEmpty())
    return inTheWay;
  return TMessage("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path),
                  QString::fromLocal8Bit(strerror(err)));
}

int OpenRegularFile(const QByteArray &encodedPath, int flags, mode_t createMode,
                    mode_t *standing) {
  if (standing)
    *standing = 0;
  if (encodedPath.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  const char *name = encodedPath.constData();
  const bool follow = (flags & O_NOFOLLOW) == 0;
  // A file to make where nothing stands (a cache file, a new file to rename into place) is made
  // at once: what is made can only be a regular file. Only when something stands there is it
  // looked at first.
  if ((flags & O_CREAT) != 0 && (flags & O_EXCL) == 0) {
    const int made = ::open(name, flags | O_EXCL | O_CLOEXEC | O_NONBLOCK, createMode);
    if (made >= 0) {
      if (standing)
        *standing = S_IFREG;
      return made;
    }
    if (errno != EEXIST)
      return -1;
  }
  // What stands there is looked at first: a device or a pipe is never opened at all.
  struct stat info;
  if ((follow ? ::stat(name, &info) : ::lstat(name, &info)) == 0) {
    if (standing)
      *standing = info.st_mode;
    if (!S_ISREG(info.st_mode)) {
      errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
      return -1;
    }
  }
  // A pipe put there since is opened without waiting (a pipe opened to write without a reader
  // is refused with ENXIO) and told apart below.
  const int fd = ::open(name, flags | O_CLOEXEC | O_NONBLOCK, createMode);
  if (fd < 0) {
    const int err = errno;
    if (standing && (follow ? ::stat(name, &info) : ::lstat(name, &info)) == 0)
      *standing = info.st_mode;
    errno = err;
    return -1;
  }
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    if (standing)
      *standing = info.st_mode;
    errno = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    return -1;
  }
  if (standing)
    *standing = info.st_mode;
  // O_NONBLOCK changes nothing on a regular file: its reads and writes are those of any file.
  return fd;
}

bool OpenRegularFile(QFile &file, QIODevice::OpenMode mode) {
  int flags = O_RDONLY;
  if (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly))
    flags = O_RDWR | O_CREAT;
  else if (mode.testFlag(QIODevice::WriteOnly))
    flags = O_WRONLY | O_CREAT |
            (mode.testFlag(QIODevice::Append) ? O_APPEND : O_TRUNC);
  const int fd = OpenRegularFile(QFile::encodeName(file.fileName()), flags);
  if (fd < 0)
    return false;
  if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    errno = EIO;
    return false;
  }
  return true;
}

QByteArray ReadFileBytes(const QString &path, TFileIdentity *identity) {
  // open/fstat/read: the compiler reads thousands of cache files per compile. Something other
  // than a file is never read (nor waited on): the error says what it is.
  const QByteArray name = QFile::encodeName(path);
  mode_t standing = 0;
  const int fd = OpenRegularFile(name, O_RDONLY, 0644, &standing);
  if (fd < 0) {
    const int err = errno;
    if (standing != 0 && !S_ISREG(standing))
      throw EFileError(TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path),
                                NotAFileReason(KindOfMode(standing))));
    if (standing != 0 || (err != ENOENT && err != ENOTDIR && !name.isEmpty()))
      throw EFileError(TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path),
                                QString::fromLocal8Bit(strerror(err))));
    const TMessage why = FileOpenError(path);
    throw EFileError(why.IsEmpty() ? TMessage("Cannot open file \"%s\". %s",
                                              QDir::toNativeSeparators(path),
                                              TMessage("The file does not exist."))
                                   : why);
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    throw EFileError(TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path),
                              QString::fromLocal8Bit(strerror(err))));
  }
  auto fail = [&](int err) {
    ::close(fd);
    return EFileError(TMessage("Cannot open file \"%s\". %s", QDir::toNativeSeparators(path),
                               QString::fromLocal8Bit(strerror(err))));
  };
  if (identity)
    *identity = TFileIdentity::FromStat(info);
  QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw fail(errno);
    if (n == 0)
      break;
    got += n;
  }
  bytes.truncate(got);
  // Whatever the file gained since fstat (files of /proc report no size at all).
  char more[16384];
  for (;;) {
    const ssize_t n = ::read(fd, more, sizeof more);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw fail(errno);
    if (n == 0)
      break;
    bytes.append(more, n);
  }
  ::close(fd);
  return bytes;
}

TFileChange ChangeSince(const QString &path, const TFileVersion &known) {
  const TFileIdentity now = TFileIdentity::OfPath(path);
  if (!now.Exists())
    return TFileChange::Missing;
  if (now == known.Identity)
    return TFileChange::Unchanged;
  try {
    TFileIdentity read;
    const QByteArray bytes = ReadFileBytes(path, &read);
    return TFileVersion::Of(bytes, read).Digest == known.Digest ? TFileChange::Unchanged
                                                                : TFileChange::Changed;
  } catch (const EFileError &) {
    return TFileChange::Changed;
  }
}

bool TKnownFile::ChangedOutsideAt(const QString &path) const {
  // Something that is no regular file there is named by the write that fails on it.
  if (!QFileInfo(path).isFile())
    return false;
  if (path != Path || !Version.IsKnown())
    return true;
  return ChangeSince(path, Version) == TFileChange::Changed;
}

QString ReadTextFile(const QString &path) {
  return DecodeText(ReadFileBytes(path));
}

namespace {

const char kTemporaryMarker[] = ".mavorin-tmp-";

} // namespace

QString TemporaryFileName(const QString &targetName, qint64 pid, unsigned serial) {
  return QLatin1Char('.') + targetName + QLatin1String(kTemporaryMarker) + QString::number(pid) +
         QLatin1Char('-') + QString::number(serial);
}

bool IsTemporaryFileName(const QString &fileName, qint64 *pid) {
  static const QRegularExpression pattern(
      QStringLiteral("^\\..*\\.mavorin-tmp-([0-9]{1,10})-[0-9]{1,10}$"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = pattern.match(fileName);
  if (!match.hasMatch())
    return false;
  if (pid)
    *pid = match.captured(1).toLongLong();
  return true;
}

namespace {

// True when the process `pid` no longer runs: kill(2) with no signal asks just that. This process
// and numbers that are no process id count as running.
bool ProcessHasEnded(qint64 pid) {
  if (pid == ::getpid() || pid <= 0 || pid > 0x7FFFFFFF)
    return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

int RemoveLeftOverTemporaryFiles(const QString &folder, int minAgeSecs) {
  const QByteArray dirName = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  DIR *dir = ::opendir(dirName.constData());
  if (!dir)
    return 0;
  const time_t now = ::time(nullptr);
  int removed = 0;
  while (const dirent *entry = ::readdir(dir)) {
    qint64 pid = 0;
    if (entry->d_name[0] != '.' || !IsTemporaryFileName(QFile::decodeName(entry->d_name), &pid))
      continue;
    const QByteArray path = dirName + '/' + entry->d_name;
    struct stat info {};
    // Without an age, every file of a process that ended goes: a file's time can be a little
    // ahead of the clock's whole seconds (it is taken finer), which no age counts from.
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (minAgeSecs > 0 && now - info.st_mtime < minAgeSecs))
      continue;
    // Only a file whose writer no longer runs.
    if (!ProcessHasEnded(pid))
      continue;
    if (::unlink(path.constData()) == 0)
      ++removed;
  }
  ::closedir(dir);
  return removed;
}

int RemoveLeftOverTemporaryFolders(const QString &folder) {
  int removed = 0;
  const QDir dir(folder);
  // Real folders only: a link of that name is left alone, and so is what it leads to.
  for (const QString &name :
       dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    qint64 pid = 0;
    if (IsTemporaryFileName(name, &pid) && ProcessHasEnded(pid) &&
        QDir(dir.filePath(name)).removeRecursively())
      ++removed;
  }
  return removed;
}

namespace {

// Temporary files older than this, of a process that is gone, are left-overs of a write that was
// killed. A write in progress touches its file all the time.
constexpr int kLeftOverAgeSecs = 5 * 60;

// A durable write looks for left-overs in its folder once, then again only after a while: a save
// of many files into one folder scans it once.
void SweepFolderOnce(const QString &folder) {
  static std::mutex lock;
  static QHash<QString, std::chrono::steady_clock::time_point> swept;
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = swept.constFind(folder);
    if (found != swept.constEnd() && now - *found < std::chrono::seconds(kLeftOverAgeSecs))
      return;
    swept.insert(folder, now);
  }
  RemoveLeftOverTemporaryFiles(folder, kLeftOverAgeSecs);
}

} // namespace

void SweepLeftOverTemporaryFiles(const QString &folder) {
  SweepFolderOnce(folder);
}

namespace {

EFileError writeError(const QString &path, const QString &why) {
  return EFileError(TMessage("Cannot write file \"%s\". %s", QDir::toNativeSeparators(path), why));
}

// write(2) until all is written; false (errno set) on failure.
bool writeAll(int fd, const char *data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(size));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// One open, writes, chmod, close and rename: the cheapest atomic replace. Compiles write tens of
// thousands of cache files, so the folder is only created when the first open says it is missing.
// fill(fd) writes the content and returns false (errno set) on failure; the file gets `mode`.
// Errors name `shown` (the path the caller gave) when it is set.
template <class Fill>
void writeFast(const QString &path, mode_t mode, Fill &&fill, const QString &shown = {}) {
  static std::atomic<unsigned> counter{0};
  const QByteArray target = QFile::encodeName(path);
  // Something other than a file standing at the target (links followed) is named for what it is
  // and left as it is: a folder cannot be replaced, and the rename would drop a pipe or a device
  // the user put there.
  struct stat standing;
  if (::stat(target.constData(), &standing) == 0 && !S_ISREG(standing.st_mode))
    throw EFileError(TMessage("Cannot write file \"%s\". %s",
                              QDir::toNativeSeparators(shown.isEmpty() ? path : shown),
                              NotAFileReason(KindOfMode(standing.st_mode))));
  const qsizetype slash = target.lastIndexOf('/');
  const QByteArray prefix = target.left(slash + 1) + '.' + target.mid(slash + 1) +
                            kTemporaryMarker + QByteArray::number(qint64(::getpid())) + '-';
  QByteArray tmp;
  int fd = -1;
  bool madeFolder = false;
  for (int attempt = 0; fd < 0; ++attempt) {
    tmp = prefix + QByteArray::number(counter.fetch_add(1));
    fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0)
      break;
    const int err = errno;
    if (err == EEXIST && attempt < 100)
      continue;
    if (err == ENOENT && !madeFolder) {
      madeFolder = true;
      QDir().mkpath(QFileInfo(path).absolutePath());
      continue;
    }
    throw EFileError(TMessage("Cannot create file \"%s\". %s",
                              QDir::toNativeSeparators(shown.isEmpty() ? path : shown),
                              QString::fromLocal8Bit(strerror(err))));
  }
  int err = 0;
  if (!fill(fd))
    err = errno ? errno : EIO;
  // Exact permissions, whatever the umask (as a copy made by the program always had).
  if (err == 0 && ::fchmod(fd, mode) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0)
    err = errno;
  // rename(2) replaces the target in one step: readers see the old or the new file, never half.
  const bool renameFailed = err == 0 && ::rename(tmp.constData(), target.constData()) != 0;
  if (renameFailed)
    err = errno;
  if (err != 0) {
    ::unlink(tmp.constData());
    // A folder standing at the target is named for what it is, as the readers name it.
    if (renameFailed)
      throw EFileError(RenameOverError(shown.isEmpty() ? path : shown, err));
    throw writeError(shown.isEmpty() ? path : shown, QString::fromLocal8Bit(strerror(err)));
  }
}

// The safe replace for the user's own files (project, views, documents, configuration): the bytes
// go to a new file beside the target with every write(2) checked, then fsync, close and rename,
// each checked. On any failure the new file is removed and the target stays as it was, byte for
// byte. A link is followed: its final target is replaced and the link stays. An existing file keeps
// its permission bits (an edited script keeps its run bit).
void writeDurable(const QString &path, const QByteArray &bytes, bool ownerOnly) {
  QString target = path;
  const QFileInfo info(path);
  if (info.isSymLink()) {
    const QString resolved = info.canonicalFilePath();
    target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
  }
  const QByteArray name = QFile::encodeName(target);
  mode_t mode = ownerOnly ? 0600 : 0644;
  struct stat existing;
  if (!ownerOnly && ::stat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
    mode = existing.st_mode & 07777;
  writeFast(
      target, mode,
      [&bytes](int fd) {
        errno = 0;
        return writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
      },
      path);
  SweepFolderOnce(QFileInfo(target).absolutePath());
}

} // namespace

void WriteFileBytes(const QString &path, const QByteArray &bytes, bool ownerOnly, bool durable) {
  if (!durable) {
    writeFast(path, ownerOnly ? 0600 : 0644,
              [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
    return;
  }
  writeDurable(path, bytes, ownerOnly);
}

void WriteTextFile(const QString &path, const QString &text, const TextWriteOptions &options,
                   TFileVersion *written) {
  if (written || options.durable || !options.splitLines || !LineByLineEncodable(options.lineEnd)) {
    const QByteArray bytes = EncodeText(text, options);
    WriteFileBytes(path, bytes, options.ownerOnly, options.durable);
    if (written)
      *written = TFileVersion::Of(bytes, TFileIdentity::OfPath(path));
    return;
  }
  // Encoded straight into the file, a buffer at a time.
  writeFast(path, options.ownerOnly ? 0600 : 0644, [&](int fd) {
    errno = 0;
    return EncodeNormalized(
        text, options.lineEnd.toUtf8(), options.bom,
        [fd](const char *data, qsizetype size) { return writeAll(fd, data, size); });
  });
}

} // namespace Mavorin::Shared
