// The splice of changed views and dialogs into the previous app.js, fixed.css and scaled.css
// (see appsplice.h): noting where every part lies during a full assembly, the record of those
// places, the plan from the stored stamp, and the write of the spliced files.
#include "compiler/appsplice.h"
#include "compiler/compilermodule.h"
#include "compiler/views.h"

#include "shared/fileidentity.h"
#include "shared/format.h"
#include "shared/textfile.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Mavorin::Shared {

// Four independent lanes of multiply and shift: several gigabytes a second.
quint64 BytesPrint(const char *data, size_t size) {
  const char *p = data;
  size_t n = size;
  quint64 lane[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                     0xD6E8FEB86659FD93ull};
  auto mix = [](quint64 h, quint64 w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
  };
  while (n >= 32) {
    for (int k = 0; k < 4; ++k) {
      quint64 w;
      std::memcpy(&w, p + 8 * k, 8);
      lane[k] = mix(lane[k], w);
    }
    p += 32;
    n -= 32;
  }
  quint64 h = mix(mix(lane[0], lane[1]), mix(lane[2], lane[3]));
  while (n > 0) {
    quint64 w = 0;
    const size_t take = std::min<size_t>(n, 8);
    std::memcpy(&w, p, take);
    h = mix(h, w ^ (quint64(take) << 59));
    p += take;
    n -= take;
  }
  return mix(h, 0x94D049BB133111EBull);
}

namespace {

QByteArray Hex(quint64 print) {
  return QByteArray::number(print, 16).rightJustified(16, '0');
}

// "S <fingerprint of the lines before>", a record's last line.
QByteArray SealLine(const QByteArray &body) {
  return "S " + Hex(BytesPrint(body.constData(), size_t(body.size()))) + '\n';
}

const char *const kSplicedPaths[kSplicedFiles] = {"www/app/scripts/app.js",
                                                  "www/app/styles/fixed.css",
                                                  "www/app/styles/scaled.css"};
const char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;

// The script parts' text is fingerprinted as it is noted and once the script is complete (a later
// stage may have moved or changed it): tens of megabytes of UTF-16 in a large app.
size_t PartHash(QStringView text) {
  return size_t(BytesPrint(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2));
}

QString PartKey(char kind, const QString &name) {
  return QLatin1Char(kind) + name;
}

// A part's fingerprint in one file: its bytes there, bound to its kind and name (a record whose
// places were exchanged between two parts finds neither of them where it says).
quint64 PartPrint(const TAppSplicePart &part, const char *data, size_t size) {
  const QByteArray key = PartKey(part.kind, part.name).toUtf8();
  return BytesPrint(data, size) ^
         (BytesPrint(key.constData(), size_t(key.size())) * 0x9E3779B97F4A7C15ull);
}

// Byte offsets, in the file the output writer makes of `text` (UTF-8 after a byte-order mark,
// every line break as CR LF), of ascending character positions; `body` receives the bytes after
// the mark without the line end the writer adds after an unfinished last line. False when a
// position splits a CR LF pair or a surrogate pair, or the text holds a lone surrogate.
bool EncodedOffsets(QStringView text, const std::vector<qsizetype> &positions,
                    std::vector<qsizetype> &offsets, qsizetype &body) {
  const char16_t *p = text.utf16();
  const qsizetype n = text.size();
  offsets.assign(positions.size(), 0);
  qsizetype bytes = kBomSize;
  size_t k = 0;
  qsizetype i = 0;
  for (;;) {
    while (k < positions.size() && positions[k] == i)
      offsets[k++] = bytes;
    if (k < positions.size() && positions[k] < i)
      return false;
    if (i >= n)
      break;
    const qsizetype stop = k < positions.size() ? std::min(n, positions[k]) : n;
    while (i < stop) {
#ifdef __SSE2__
      // Eight plain ASCII characters (no control character up to CR) at a time.
      if (stop - i >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x0D)),
                                            _mm_cmplt_epi16(v, _mm_set1_epi16(0x80)));
        if (_mm_movemask_epi8(plain) == 0xFFFF) {
          bytes += 8;
          i += 8;
          continue;
        }
      }
#endif
      const char16_t c = p[i];
      if (c < 0x80) {
        if (c == u'\r') {
          bytes += 2;
          i += (i + 1 < n && p[i + 1] == u'\n') ? 2 : 1;
        } else {
          bytes += c == u'\n' ? 2 : 1;
          ++i;
        }
      } else if (c < 0x800) {
        bytes += 2;
        ++i;
      } else if (!QChar::isSurrogate(c)) {
        bytes += 3;
        ++i;
      } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        bytes += 4;
        i += 2;
      } else {
        return false;
      }
    }
  }
  body = bytes - kBomSize;
  return k == positions.size();
}

// A part's bytes as they stand inside a file: its line breaks as CR LF, no line end added.
QByteArray EncodePart(const QString &text) {
  if (text.isEmpty())
    return QByteArray();
  TextWriteOptions options;
  options.bom = false;
  QByteArray bytes = EncodeText(text, options);
  const QChar last = text.back();
  if (last != QLatin1Char('\r') && last != QLatin1Char('\n'))
    bytes.chop(2);
  return bytes;
}

// `size` bytes of an open file from `at` (fewer at its end or on an error).
QByteArray ReadRange(const QFile &file, qint64 at, qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  qsizetype done = 0;
  while (done < size) {
    const ssize_t r = ::pread(file.handle(), bytes.data() + done, size_t(size - done), at + done);
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      break;
    done += r;
  }
  bytes.truncate(done);
  return bytes;
}

char ByteAt(const QFile &file, qint64 at) {
  const QByteArray b = ReadRange(file, at, 1);
  return b.isEmpty() ? '\0' : b[0];
}

// Whether every part lies in the open file (one of the three, `f`) as the fingerprints say.
// One buffer, the size of the largest part, is read into for all of them.
bool PartsInPlace(const std::vector<TAppSplicePart> &parts, int f, const QFile &file) {
  QByteArray buffer;
  for (const TAppSplicePart &part : parts) {
    const qsizetype size = part.size[size_t(f)];
    if (buffer.size() < size)
      buffer.resize(size);
    qsizetype done = 0;
    while (done < size) {
      const ssize_t r = ::pread(file.handle(), buffer.data() + done, size_t(size - done),
                                part.at[size_t(f)] + done);
      if (r < 0 && errno == EINTR)
        continue;
      if (r <= 0)
        return false;
      done += r;
    }
    if (PartPrint(part, buffer.constData(), size_t(size)) != part.print[size_t(f)])
      return false;
  }
  return true;
}

// The parts in the order they lie in file `f`; false when two of them overlap.
bool PartsInOrder(const std::vector<TAppSplicePart> &parts, int f, std::vector<size_t> &order) {
  order.resize(parts.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return parts[a].at[size_t(f)] < parts[b].at[size_t(f)];
  });
  qsizetype end = 0;
  for (size_t i : order) {
    if (parts[i].at[size_t(f)] < end)
      return false;
    end = parts[i].at[size_t(f)] + parts[i].size[size_t(f)];
  }
  return true;
}

// Whether a part made again can take the place of the old one without the bytes around it
// reading otherwise: a line break or a surrogate pair across its edges would join with its
// neighbours in a full assembly, and a marker in a script would be replaced by a later stage.
bool FitsInPlace(const QString &text, const QFile &file, qsizetype at, qsizetype end,
                 qsizetype fileEnd, bool script) {
  if (text.isEmpty()) {
    // The neighbours meet: a break before and one after might have been a CR and an LF.
    const bool breakBefore = at > kBomSize && ByteAt(file, at - 1) == '\n';
    const bool breakAfter = end < fileEnd && ByteAt(file, end) == '\r';
    return !(breakBefore && breakAfter);
  }
  if (text.front() == QLatin1Char('\n') || text.back() == QLatin1Char('\r') ||
      text.front().isLowSurrogate() || text.back().isHighSurrogate())
    return false;
  // The stages after the views replace these markers in the whole script: the first dialogs
  // marker, and the Cordova objects marker in any letter case.
  return !script || (!text.contains(QLatin1String("//__APP_DIALOGS__")) &&
                     !text.contains(QLatin1String("//__CORDOVA_PLUGINS_OBJECTS__"),
                                    Qt::CaseInsensitive));
}

QByteArray Escaped(const QString &text) {
  QByteArray v = text.toUtf8();
  v.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
  return v;
}

QString Unescaped(const QByteArray &bytes) {
  QByteArray v;
  v.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\' && i + 1 < bytes.size()) {
      const char c = bytes[++i];
      v += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    } else {
      v += bytes[i];
    }
  }
  return QString::fromUtf8(v);
}

constexpr const char *kPartsFormat = "mavorin-parts 3";

// The record's lines after its header and output lines.
QByteArray PartLines(const TAppSplice &s) {
  QByteArray out = "B";
  for (int f = 0; f < kSplicedFiles; ++f)
    out += ' ' + QByteArray::number(s.body[size_t(f)]);
  out += '\n';
  for (const TAppSplicePart &part : s.parts) {
    out += "P ";
    out += part.kind;
    // "<first byte> <bytes> <fingerprint>" in each file, then the name.
    for (int f = 0; f < kSplicedFiles; ++f)
      out += ' ' + QByteArray::number(part.at[size_t(f)]) + ' ' +
             QByteArray::number(part.size[size_t(f)]) + ' ' + Hex(part.print[size_t(f)]);
    out += ' ' + part.name.toUtf8() + '\n';
    for (const QString &p : part.pictures)
      out += "I " + Escaped(p) + '\n';
  }
  // The language blocks in applangs.js: "L <count>", then
  // "T <code> <size> <modified> <inode> <changed>".
  if (s.langNotesValid) {
    out += "L " + QByteArray::number(s.langNotes.size()) + '\n';
    QStringList codes = s.langNotes.keys();
    codes.sort();
    for (const QString &code : codes)
      out += "T " + code.toUtf8() + ' ' + s.langNotes.value(code) + '\n';
  }
  return out;
}

// Writes the pieces one after the other into a new file beside `path` and renames it over
// `path`; false with the reason in `error`.
struct TPiece {
  const char *data = nullptr; // bytes in memory, or
  int fd = -1;                // a range of an open file
  qint64 at = 0;
  qsizetype size = 0;
};

// Copies a range of one file into another at its current end, in the kernel where it can.
bool CopyRange(int from, qint64 at, int to, qsizetype size) {
  loff_t in = at;
  while (size > 0) {
    const ssize_t n = ::copy_file_range(from, &in, to, nullptr, size_t(size), 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    size -= n;
  }
  if (size == 0)
    return true;
  // Not between these files (another file system, an older kernel): through a buffer.
  QByteArray buffer(qsizetype(1) << 20, Qt::Uninitialized);
  while (size > 0) {
    const ssize_t r = ::pread(from, buffer.data(), size_t(std::min(size, buffer.size())), in);
    if (r < 0 && errno == EINTR)
      continue;
    if (r <= 0)
      return false;
    qsizetype done = 0;
    while (done < r) {
      const ssize_t w = ::write(to, buffer.constData() + done, size_t(r - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return false;
      done += w;
    }
    in += r;
    size -= r;
  }
  return true;
}

bool WritePieces(const QString &path, const std::vector<TPiece> &pieces, QString &error) {
  static unsigned serial = 0;
  const QFileInfo info(path);
  const QString temp =
      info.absolutePath() + QLatin1Char('/') +
      TemporaryFileName(info.fileName(), qint64(::getpid()), ++serial);
  const QByteArray tempName = QFile::encodeName(temp);
  const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  bool ok = true;
  errno = 0;
  for (const TPiece &piece : pieces) {
    if (!ok)
      break;
    if (piece.fd >= 0) {
      ok = CopyRange(piece.fd, piece.at, fd, piece.size);
      continue;
    }
    qsizetype done = 0;
    while (ok && done < piece.size) {
      const ssize_t w = ::write(fd, piece.data + done, size_t(piece.size - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        ok = false;
      else
        done += w;
    }
  }
  if (!ok)
    error = QString::fromLocal8Bit(std::strerror(errno ? errno : ENOSPC));
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = QString::fromLocal8Bit(std::strerror(errno));
  }
  if (ok && ::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
    ok = false;
    error = QString::fromLocal8Bit(std::strerror(errno));
  }
  if (!ok)
    ::unlink(tempName.constData());
  return ok;
}

} // namespace

QByteArray SealedRecord(const QByteArray &body) {
  return body + SealLine(body);
}

QByteArray OpenedRecord(const QByteArray &sealed) {
  if (!sealed.endsWith('\n'))
    return QByteArray();
  const qsizetype at = sealed.lastIndexOf('\n', sealed.size() - 2) + 1;
  const QByteArray body = sealed.left(at);
  if (body.isEmpty() || sealed.mid(at) != SealLine(body))
    return QByteArray();
  return body;
}

// ---- A full assembly notes its parts ------------------------------------------------------------

TAppSplice &TCompilerModule::Splice() {
  // Stages run on a prepared context (without CompileFromFile) find one too.
  if (!FSplice)
    FSplice = std::make_shared<TAppSplice>();
  return *FSplice;
}

void TCompilerModule::NoteAppPart(char kind, const QString &name, QStringView js, qsizetype jsAt,
                                  qsizetype fixedAt, qsizetype scaledAt,
                                  const QStringList &pictures) {
  TAppSplicePart part;
  part.kind = kind;
  part.name = name;
  part.charAt = {jsAt, fixedAt, scaledAt};
  part.chars = {js.size(), FCtx.AppFixedStyle.size() - fixedAt, FCtx.AppScaledStyle.size() - scaledAt};
  part.jsHash = PartHash(js);
  part.pictures = pictures;
  Splice().parts.push_back(std::move(part));
}

void TCompilerModule::ShiftAppParts(qsizetype at, qsizetype removed, qsizetype inserted,
                                    size_t upTo) {
  for (size_t i = 0; i < upTo && i < Splice().parts.size(); ++i) {
    qsizetype &from = Splice().parts[i].charAt[kSpliceJs];
    const qsizetype end = from + Splice().parts[i].chars[kSpliceJs];
    if (from >= at + removed)
      from += inserted - removed;
    else if (end > at)
      Splice().notesValid = false; // the replaced text lay inside the part
  }
}

void TCompilerModule::InsertNotedParts(const char *marker, const QString &code, char kind) {
  const QString m = QString::fromLatin1(marker);
  const qsizetype at = FCtx.AppJavascript.indexOf(m);
  std::vector<TAppSplicePart> &parts = Splice().parts;
  size_t first = parts.size();
  while (first > 0 && parts[first - 1].kind == kind)
    --first;
  if (at < 0) {
    Splice().notesValid = false;
  } else {
    ShiftAppParts(at, m.size(), code.size(), first);
    for (size_t i = first; i < parts.size(); ++i)
      parts[i].charAt[kSpliceJs] += at;
  }
  InsertAtMarkerInPlace(FCtx.AppJavascript, m, code);
}

void TCompilerModule::RecordAppParts() {
  TAppSplice &s = Splice();
  s.record.clear();
  if (!s.notesValid || Cancelled())
    return;
  const QString *texts[kSplicedFiles] = {&FCtx.AppJavascript, &FCtx.AppFixedStyle, &FCtx.AppScaledStyle};
  // Every script part must still be where it was noted, as it was made: a later stage
  // (a marker replaced inside a part, a block inserted before one) would have moved or changed it.
  for (const TAppSplicePart &part : s.parts) {
    const qsizetype at = part.charAt[kSpliceJs], n = part.chars[kSpliceJs];
    if (at < 0 || at + n > FCtx.AppJavascript.size() ||
        PartHash(QStringView(FCtx.AppJavascript).mid(at, n)) != part.jsHash)
      return;
  }
  for (int f = 0; f < kSplicedFiles; ++f) {
    // The parts in the order they lie in the file; they must not overlap.
    std::vector<size_t> order(s.parts.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return s.parts[a].charAt[size_t(f)] < s.parts[b].charAt[size_t(f)];
    });
    std::vector<qsizetype> positions;
    positions.reserve(order.size() * 2);
    for (size_t i : order) {
      const qsizetype at = s.parts[i].charAt[size_t(f)];
      if (!positions.empty() && at < positions.back())
        return;
      positions.push_back(at);
      positions.push_back(at + s.parts[i].chars[size_t(f)]);
    }
    std::vector<qsizetype> offsets;
    qsizetype body = 0;
    if (!EncodedOffsets(*texts[f], positions, offsets, body))
      return;
    for (size_t k = 0; k < order.size(); ++k) {
      TAppSplicePart &part = s.parts[order[k]];
      part.at[size_t(f)] = offsets[2 * k];
      part.size[size_t(f)] = offsets[2 * k + 1] - offsets[2 * k];
    }
    // The file as written must be what the offsets describe.
    const bool open = !texts[f]->isEmpty() && texts[f]->back() != QLatin1Char('\r') &&
                      texts[f]->back() != QLatin1Char('\n');
    QFile written(OutputPath(QString::fromLatin1(kSplicedPaths[f])));
    if (!OpenRegularFile(written, QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        written.size() != kBomSize + body + (open ? 2 : 0))
      return;
    s.body[size_t(f)] = body;
    // Each part's fingerprint, taken from the file as written.
    for (TAppSplicePart &part : s.parts) {
      const QByteArray bytes = ReadRange(written, part.at[size_t(f)], part.size[size_t(f)]);
      if (bytes.size() != part.size[size_t(f)])
        return;
      part.print[size_t(f)] = PartPrint(part, bytes.constData(), size_t(bytes.size()));
    }
  }
  s.record = PartLines(s);
}

// ---- The plan -----------------------------------------------------------------------------------

void TCompilerModule::PlanSplice(const QByteArray &stored, const QByteArray &record) {
  TAppSplice &s = Splice();
  if (stored.isEmpty() || record.isEmpty())
    return;
  // The inputs: the same lines but for view files that are there before and after.
  const QList<QByteArray> now = FCtx.InputStamp.split('\n');
  const QList<QByteArray> was = stored.split('\n');
  const qsizetype inputs = now.size() - 1; // the stamp ends with a line break
  if (was.size() < inputs)
    return;
  const QByteArray views = QFile::encodeName(FCtx.AppViewsDirPath);
  for (qsizetype i = 0; i < inputs; ++i) {
    if (now[i] == was[i])
      continue;
    const QByteArray file = IdentityLinePath(now[i]);
    if (file.isEmpty() || file != IdentityLinePath(was[i]) || !file.startsWith(views) ||
        !file.endsWith(".xml"))
      return;
    const QString name =
        QFile::decodeName(file.mid(views.size(), file.size() - views.size() - 4));
    if (!IsValidName(name))
      return;
    s.changedFiles.insert(name);
  }
  if (s.changedFiles.isEmpty())
    return;
  // The outputs: as the stamp recorded them (the view pages included).
  for (qsizetype i = inputs; i < was.size(); ++i) {
    const QByteArray &line = was[i];
    if (line.isEmpty() || line.startsWith("P "))
      continue;
    if (!line.startsWith("F "))
      return;
    // Compared with the file as the compile found it.
    const QByteArray path = IdentityLinePath(line);
    if (path.isEmpty() || OutputLineAtStart(QFile::decodeName(path)) != line)
      return;
  }
  // The record: made for these very files.
  const QList<QByteArray> lines = record.split('\n');
  if (lines.size() < 5 || lines[0] != kPartsFormat)
    return;
  for (int f = 0; f < kSplicedFiles; ++f)
    if (lines[1 + f] != OutputLineAtStart(OutputPath(QString::fromLatin1(kSplicedPaths[f]))))
      return;
  const QList<QByteArray> body = lines[4].split(' ');
  if (body.size() != 1 + kSplicedFiles || body[0] != "B")
    return;
  for (int f = 0; f < kSplicedFiles; ++f) {
    bool ok = false;
    s.body[size_t(f)] = body[1 + f].toLongLong(&ok);
    if (!ok || s.body[size_t(f)] < 0)
      return;
  }
  qsizetype langCount = -1;
  for (qsizetype i = 5; i < lines.size(); ++i) {
    const QByteArray &line = lines[i];
    if (line.isEmpty())
      continue;
    if (line.startsWith("I ") && !s.parts.empty()) {
      s.parts.back().pictures << Unescaped(line.mid(2));
      continue;
    }
    if (line.startsWith("L ")) {
      bool ok = false;
      langCount = line.mid(2).toLongLong(&ok);
      if (!ok || langCount < 0)
        return;
      continue;
    }
    if (line.startsWith("T ")) {
      const QList<QByteArray> fields = line.split(' ');
      if (fields.size() != 6 || s.plannedLangs.contains(QString::fromUtf8(fields[1])))
        return;
      s.plannedLangs.insert(QString::fromUtf8(fields[1]), line.mid(3 + fields[1].size()));
      continue;
    }
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3 + 3 * kSplicedFiles || fields[0] != "P" || fields[1].size() != 1)
      return;
    TAppSplicePart part;
    part.kind = fields[1][0];
    for (int f = 0; f < kSplicedFiles; ++f) {
      bool a = false, b = false, c = false;
      part.at[size_t(f)] = fields[2 + 3 * f].toLongLong(&a);
      part.size[size_t(f)] = fields[3 + 3 * f].toLongLong(&b);
      part.print[size_t(f)] = fields[4 + 3 * f].toULongLong(&c, 16);
      if (!a || !b || !c || part.at[size_t(f)] < kBomSize || part.size[size_t(f)] < 0 ||
          part.at[size_t(f)] + part.size[size_t(f)] > kBomSize + s.body[size_t(f)])
        return;
    }
    part.name = QString::fromUtf8(fields.back());
    s.parts.push_back(std::move(part));
  }
  s.plannedLangsValid = langCount == s.plannedLangs.size();
  // No two parts share a byte: the splice copies what lies between them as it is.
  std::vector<size_t> order;
  for (int f = 0; f < kSplicedFiles; ++f)
    if (!PartsInOrder(s.parts, f, order))
      return;
  // The files themselves, mapped: their bytes outlive the template refresh that replaces them.
  for (int f = 0; f < kSplicedFiles; ++f) {
    auto file = std::make_unique<QFile>(OutputPath(QString::fromLatin1(kSplicedPaths[f])));
    const qsizetype bodySize = s.body[size_t(f)];
    if (!OpenRegularFile(*file, QIODevice::ReadOnly | QIODevice::Unbuffered))
      return;
    const qsizetype size = file->size();
    if (ReadRange(*file, 0, kBomSize) != QByteArrayView(kBom, kBomSize))
      return;
    const bool open = bodySize > 0 && ByteAt(*file, kBomSize + bodySize - 1) != '\n';
    if (size != kBomSize + bodySize + (open ? 2 : 0))
      return;
    s.previous[size_t(f)] = std::move(file);
  }
  s.planned = true;
}

bool TCompilerModule::SpliceApp() {
  TAppSplice &s = Splice();
  if (s.decided)
    return s.active;
  s.decided = true;
  s.active = SplicePlanHolds();
  if (!s.active) {
    // The full assembly notes its own parts, from none.
    s.parts.clear();
    s.made.clear();
    for (auto &file : s.previous)
      file.reset();
  }
  return s.active;
}

bool TCompilerModule::SplicePlanHolds() {
  TAppSplice &s = Splice();
  if (!s.planned || FCtx.ReuseAppScripts)
    return false;
  // The same frames, views and dialogs in the same order; only views and dialogs changed.
  std::vector<std::pair<char, QString>> entries;
  for (const QString &n : EntryNames("Frames", "Frame"))
    entries.emplace_back('F', n);
  for (const QString &n : EntryNames("Views", "View"))
    entries.emplace_back('V', n);
  for (const QString &n : EntryNames("Dialogs", "Dialog"))
    entries.emplace_back('D', n);
  if (entries.size() != s.parts.size())
    return false;
  QSet<QString> remade;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].first != s.parts[i].kind || entries[i].second != s.parts[i].name)
      return false;
    if (s.changedFiles.contains(entries[i].second)) {
      if (entries[i].first == 'F')
        return false;
      remade.insert(entries[i].second);
    }
  }
  if (remade != s.changedFiles)
    return false;
  // Parts holding most of the script cost what the full assembly costs, which writes as it goes.
  qsizetype remadeBytes = 0;
  for (const TAppSplicePart &part : s.parts)
    if (part.kind != 'F' && remade.contains(part.name))
      remadeBytes += part.size[kSpliceJs];
  if (remadeBytes > s.body[kSpliceJs] / 2)
    return false;
  // Every part the splice moves or replaces must be, in the previous files, the bytes the record
  // took its fingerprint of: a record that puts a part elsewhere, or a part edited in the file
  // with its size and time kept, would give a broken app.
  for (int f = 0; f < kSplicedFiles; ++f)
    if (!PartsInPlace(s.parts, f, *s.previous[size_t(f)]))
      return false;
  // Make the changed parts now; one that cannot be put in place leaves the full assembly, which
  // then finds it in the cache.
  const qsizetype fixedAt = FCtx.AppFixedStyle.size(), scaledAt = FCtx.AppScaledStyle.size();
  const qsizetype picturesAt = FCtx.Pictures.size();
  bool fits = true;
  for (const TAppSplicePart &part : s.parts) {
    if (part.kind == 'F' || !remade.contains(part.name))
      continue;
    if (CheckCancelled())
      return false;
    TAppSpliceMade made;
    GenerateView(part.name, pugi::xml_node(), part.kind == 'D', made.text[kSpliceJs]);
    made.text[kSpliceFixed] = FCtx.AppFixedStyle.mid(fixedAt);
    made.text[kSpliceScaled] = FCtx.AppScaledStyle.mid(scaledAt);
    made.pictures = FCtx.Pictures.mid(picturesAt);
    FCtx.AppFixedStyle.truncate(fixedAt);
    FCtx.AppScaledStyle.truncate(scaledAt);
    FCtx.Pictures = FCtx.Pictures.mid(0, picturesAt);
    for (int f = 0; f < kSplicedFiles; ++f) {
      const qsizetype at = part.at[size_t(f)];
      if (!FitsInPlace(made.text[size_t(f)], *s.previous[size_t(f)], at, at + part.size[size_t(f)],
                       kBomSize + s.body[size_t(f)], f == kSpliceJs))
        fits = false;
    }
    s.made.insert(PartKey(part.kind, part.name), std::move(made));
  }
  if (!fits || Cancelled()) {
    s.made.clear();
    return false;
  }
  DoCompilerStatus(QStringLiteral("Putting the changed views into the previous app files"));
  return true;
}

void TCompilerModule::AddRecordedPictures(char kind) {
  Mavorin::Compiler::TControlGenerators &gens = *GeneratorState().generators;
  for (const TAppSplicePart &part : Splice().parts) {
    if (part.kind != kind)
      continue;
    const auto made = Splice().made.constFind(PartKey(part.kind, part.name));
    if (made != Splice().made.cend()) {
      // Made again: its pictures were prepared then.
      FCtx.Pictures << made->pictures;
      continue;
    }
    for (const QString &p : part.pictures) {
      gens.PreparePicture(p);
      FCtx.Pictures << p;
    }
  }
}

// ---- The splice ---------------------------------------------------------------------------------

void TCompilerModule::WriteSplicedAppFiles() {
  TAppSplice &s = Splice();
  s.record.clear();
  // The new bytes of the parts made again, and every part's new place.
  QHash<QString, std::array<QByteArray, kSplicedFiles>> encoded;
  for (auto it = s.made.cbegin(); it != s.made.cend(); ++it) {
    std::array<QByteArray, kSplicedFiles> bytes;
    for (int f = 0; f < kSplicedFiles; ++f)
      bytes[size_t(f)] = EncodePart(it->text[size_t(f)]);
    encoded.insert(it.key(), std::move(bytes));
  }
  std::vector<TAppSplicePart> parts = s.parts;
  bool complete = true;
  for (int f = 0; f < kSplicedFiles; ++f) {
    const QString rel = QString::fromLatin1(kSplicedPaths[f]);
    std::vector<size_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return s.parts[a].at[size_t(f)] < s.parts[b].at[size_t(f)];
    });
    const QFile &old = *s.previous[size_t(f)];
    // A style sheet none of whose parts changed its bytes stays as it is (the template refresh
    // left both; app.js was refreshed and is always written).
    bool same = f != kSpliceJs;
    for (const TAppSplicePart &was : s.parts) {
      const auto e = encoded.constFind(PartKey(was.kind, was.name));
      if (same && e != encoded.cend() &&
          (*e)[size_t(f)] != ReadRange(old, was.at[size_t(f)], was.size[size_t(f)]))
        same = false;
    }
    if (same)
      continue;
    std::vector<TPiece> pieces;
    auto copy = [&](qint64 at, qsizetype size) {
      if (size <= 0)
        return;
      if (!pieces.empty() && pieces.back().fd >= 0 &&
          pieces.back().at + pieces.back().size == at)
        pieces.back().size += size; // one copy for a run of unchanged parts
      else
        pieces.push_back({nullptr, old.handle(), at, size});
    };
    qsizetype from = 0;     // next old byte to take
    qsizetype shift = 0;    // new offset minus old offset from here on
    for (size_t i : order) {
      const TAppSplicePart &was = s.parts[i];
      const qsizetype at = was.at[size_t(f)];
      copy(from, at - from);
      const auto e = encoded.constFind(PartKey(was.kind, was.name));
      parts[i].at[size_t(f)] = at + shift;
      if (e == encoded.cend()) {
        copy(at, was.size[size_t(f)]);
      } else {
        const QByteArray &bytes = (*e)[size_t(f)];
        pieces.push_back({bytes.constData(), -1, 0, bytes.size()});
        parts[i].size[size_t(f)] = bytes.size();
        parts[i].print[size_t(f)] = PartPrint(parts[i], bytes.constData(), size_t(bytes.size()));
        shift += bytes.size() - was.size[size_t(f)];
      }
      from = at + was.size[size_t(f)];
    }
    const qsizetype bodyEnd = kBomSize + s.body[size_t(f)];
    copy(from, bodyEnd - from);
    const qsizetype body = s.body[size_t(f)] + shift;
    // The line end the writer adds after an unfinished last line.
    char last = '\n';
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
      if (it->size == 0)
        continue;
      last = it->fd >= 0 ? ByteAt(old, it->at + it->size - 1) : it->data[it->size - 1];
      break;
    }
    if (last != '\n')
      pieces.push_back({"\r\n", -1, 0, 2});
    s.body[size_t(f)] = body;
    if (WriteFailureHook() && WriteFailureHook()(rel)) {
      DoAppFileError(mvr::format("Cannot create file \"%s\". No space left on device",
                                 OutputPath(rel)));
      complete = false;
      continue;
    }
    QString error;
    if (!WritePieces(OutputPath(rel), pieces, error)) {
      DoAppFileError(mvr::format(Tr("Cannot create file \"%s\""), OutputPath(rel)) +
                     QStringLiteral(": ") + error);
      complete = false;
    }
  }
  // The previous files are no longer needed.
  for (int f = 0; f < kSplicedFiles; ++f)
    s.previous[size_t(f)].reset();
  if (!complete)
    return;
  for (TAppSplicePart &part : parts) {
    const auto made = s.made.constFind(PartKey(part.kind, part.name));
    if (made != s.made.cend())
      part.pictures = made->pictures;
  }
  s.parts = std::move(parts);
  s.record = PartLines(s);
}

QByteArray TCompilerModule::AppPartsRecord() const {
  if (!FSplice || FSplice->record.isEmpty())
    return QByteArray();
  QByteArray out = kPartsFormat;
  out += '\n';
  for (const char *rel : kSplicedPaths) {
    const QByteArray path = QFile::encodeName(OutputPath(QString::fromLatin1(rel)));
    out += IdentityLine(path, TFileIdentity::OfPath(path)) + '\n';
  }
  return SealedRecord(out + FSplice->record);
}

void TCompilerModule::KeepAppPartsRecord(const QByteArray &record) {
  // Outputs kept as they are: the record stays true; its lines after the output lines are kept.
  const qsizetype at = [&] {
    qsizetype p = 0;
    for (int i = 0; i < 1 + kSplicedFiles && p >= 0; ++i) {
      p = record.indexOf('\n', p);
      if (p >= 0)
        ++p;
    }
    return p;
  }();
  if (record.startsWith(kPartsFormat) && at > 0)
    Splice().record = record.mid(at);
}

} // namespace Mavorin::Shared
