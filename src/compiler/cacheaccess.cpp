// The compile's access to the compiler cache (the __cache folder of the project): entries read and
// written with the record, the errors kept beside them, the sources of a view's cached parts.
#include "compiler/appsplice.h"
#include "compiler/compilermodule.h"
#include "compiler/outputfiles.h"

#include "shared/compilercache.h"
#include "shared/fileidentity.h"
#include "shared/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstring>

#include <sys/stat.h>

namespace Mavorin::Shared {

using namespace CompilerFiles;

// ---- Cache ------------------------------------------------------------------------------------
// A fragment is stored with one extra line break, which reading removes again, so a fragment
// reads back exactly as it was generated (apart from CR LF in place of CR).

TCompilerCacheIndex &TCompilerModule::CacheIndex() {
  if (FCacheIndex.Folder() != FCtx.CacheDir)
    FCacheIndex.Reset(FCtx.CacheDir, FCtx.AppDirPath);
  return FCacheIndex;
}

bool TCompilerModule::ReadCache(const QString &fileName, const QStringList &sources,
                                QString &text) {
  TFileIdentity recorded;
  if (!CacheIndex().Lookup(fileName, sources, recorded))
    return false;
  QByteArray bytes;
  if (!TCompilerCache::ReadFile(CachePath(fileName), bytes, nullptr, &recorded)) {
    // Deleted (by the designer, as an edit makes it stale), changed, cut short or replaced
    // since, or no file that can be read: made again.
    FCacheIndex.Forget(fileName);
    return false;
  }
  // Every line break (CR LF, CR or LF) becomes one CR, in place: CR stays, and only the LFs
  // (found by the library's vectorised search) need work.
  QString t = DecodeText(bytes);
  const qsizetype n = t.size();
  if (n > 0) {
    QChar *d = t.data();
    qsizetype w = 0, r = 0;
    for (;;) {
      qsizetype lf = QStringView(d + r, n - r).indexOf(QLatin1Char('\n'));
      if (lf < 0) {
        std::memmove(d + w, d + r, size_t(n - r) * sizeof(QChar));
        w += n - r;
        break;
      }
      lf += r;
      const bool afterCr = lf > r && d[lf - 1] == QLatin1Char('\r');
      std::memmove(d + w, d + r, size_t(lf - r) * sizeof(QChar));
      w += lf - r;
      if (!afterCr)
        d[w++] = QLatin1Char('\r');
      r = lf + 1;
    }
    if (w > 0 && d[w - 1] == QLatin1Char('\r'))
      --w;
    t.truncate(w);
  }
  text = std::move(t);
  return true;
}

bool TCompilerModule::CacheEntryIsCurrent(const QString &fileName, const QStringList &sources) {
  for (const QString &name : {fileName, CacheErrorsEntry(fileName)}) {
    TFileIdentity recorded;
    if (!CacheIndex().Lookup(name, sources, recorded) ||
        !TCompilerCacheIndex::IsRecordedVersion(recorded, TFileIdentity::OfPath(CachePath(name))))
      return false;
  }
  return true;
}

void TCompilerModule::WriteCache(const QString &fileName, const QStringList &sources,
                                 const QString &text) {
  // An entry that cannot be written (a folder holding files in its place, a full disk) is not
  // cached: the compile goes on, and the next one makes it again.
  TFileIdentity written;
  if (TCompilerCache::WriteEntry(CachePath(fileName), FCtx.AppDirPath, text + QChar('\r'), written))
    CacheIndex().Record(fileName, sources, written);
  else
    CacheIndex().Forget(fileName);
}

// ---- Views, dialogs and frames in the cache ---------------------------------------------------

qsizetype TCompilerModule::CurrentCacheFileSize(const QString &fileName,
                                                const QStringList &sources) {
  TFileIdentity recorded;
  if (!CacheIndex().Lookup(fileName, sources, recorded) ||
      recorded.size > TCompilerCache::kMaxFileBytes)
    return 0;
  struct stat info;
  if (::stat(QFile::encodeName(CachePath(fileName)).constData(), &info) != 0 ||
      !S_ISREG(info.st_mode) ||
      !TCompilerCacheIndex::IsRecordedVersion(recorded, TFileIdentity::FromStat(info)))
    return 0;
  return qsizetype(info.st_size);
}

QStringList TCompilerModule::ViewCacheSources(const QString &name) {
  // A view's code also holds the controls of the frames it places: any frame file counts.
  QStringList sources = {ViewFilePath(name)};
  for (const QString &frame : EntryNames("Frames", "Frame"))
    if (IsValidName(frame))
      sources << ViewFilePath(frame);
  return sources;
}

QString TCompilerModule::ViewPagePath(const QString &name) {
  return QStringLiteral("www/app/views/html/") + name + QStringLiteral(".html");
}

namespace {
// The record's entry for a view's or dialog's page: no cache file is named so (a name never
// holds a '.').
QString PageEntry(const QString &name) {
  return name + QStringLiteral(".page");
}
} // namespace

void TCompilerModule::RecordViewPage(const QString &name, const QStringList &sources) {
  const TFileIdentity written = TFileIdentity::OfPath(OutputPath(ViewPagePath(name)));
  CacheIndex().Record(PageEntry(name), sources, written);
  FCtx.RecordedPages.insert(name, written);
}

bool TCompilerModule::ViewPageIsAsWritten(const QString &name, const QStringList &sources) {
  TFileIdentity recorded;
  if (!CacheIndex().Lookup(PageEntry(name), sources, recorded))
    return false;
  // The change time is the pages record's: the backup's links have moved it since.
  const TFileIdentity found = OutputAtStart(OutputPath(ViewPagePath(name)));
  if (!TCompilerCacheIndex::IsUnwrittenSince(recorded, found))
    return false;
  // Written by this compile (a splice given up for the full assembly) or as the last one left it.
  const auto written = FCtx.RecordedPages.constFind(name);
  return (written != FCtx.RecordedPages.cend() && *written == found) || PageIsAsLeft(name);
}

namespace {
// Raise when the lines change their meaning: an older record then counts as none.
constexpr const char *kPagesFormat = "mavorin-pages 1";
// The record of the pages as the last compile left them: the format line, then the IdentityLine
// of each page (its full path: a record of another output folder names none of this one's).
const char *const kPagesRecord = "output.pages";
} // namespace

void TCompilerModule::ReadPagesAsLeft() {
  FCtx.PagesAsLeft.clear();
  const QByteArray body =
      OpenedRecord(TCompilerCache::ReadRecord(CachePath(QString::fromLatin1(kPagesRecord))));
  const QList<QByteArray> lines = body.split('\n');
  if (lines.isEmpty() || lines[0] != kPagesFormat)
    return;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray path = IdentityLinePath(lines[i]);
    if (!path.isEmpty())
      FCtx.PagesAsLeft.insert(QFile::decodeName(path), lines[i]);
  }
}

bool TCompilerModule::PageIsAsLeft(const QString &name) const {
  const QString path = OutputPath(ViewPagePath(name));
  const auto line = FCtx.PagesAsLeft.constFind(path);
  return line != FCtx.PagesAsLeft.cend() && *line == OutputLineAtStart(path);
}

void TCompilerModule::RecordPagesAsLeft(bool backupDropped) {
  QByteArray body = kPagesFormat;
  body += '\n';
  const QString pages = OutputPath(QStringLiteral("www/app/views/html/"));
  for (const QString &file : QDir(pages).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (!file.endsWith(QLatin1String(".html")))
      continue;
    const QString path = pages + file;
    const QByteArray encoded = QFile::encodeName(path);
    const TFileIdentity now = TFileIdentity::OfPath(encoded);
    // Written by this compile and still that file, or found as the last compile left it and
    // left alone since (the backup's links aside).
    const auto written = FCtx.RecordedPages.constFind(file.chopped(5));
    const auto found = FCtx.OutputsAtStart.constFind(path);
    const bool ours = backupDropped && written != FCtx.RecordedPages.cend() && *written == now;
    const bool kept = found != FCtx.OutputsAtStart.cend() &&
                      TCompilerCacheIndex::IsUnwrittenSince(*found, now) &&
                      FCtx.PagesAsLeft.value(path) == IdentityLine(encoded, *found);
    if (ours || kept)
      body += IdentityLine(encoded, now) + '\n';
  }
  const QString record = CachePath(QString::fromLatin1(kPagesRecord));
  // No page to name: no record (a compile stopped before it made any leaves the cache as it was).
  if (body.size() == qsizetype(std::strlen(kPagesFormat)) + 1) {
    QFile::remove(record);
    return;
  }
  // Not written: the record left from before names the pages as they were then; none of those
  // this compile wrote or linked matches it, so they are made again.
  TCompilerCache::WriteRecord(record, FCtx.AppDirPath, SealedRecord(body));
}

namespace {
// The record of a set of made images: its format line, the output folder, then one line per
// file with its size, modification time, inode and change time.
constexpr const char *kMadeImagesFormat = "mavorin-made-images 1";
QString MadeImagesRecordName(const QString &set) {
  return set + QStringLiteral(".images");
}
} // namespace

QByteArray TCompilerModule::MadeImagesRecord(const QStringList &files) const {
  QByteArray body = kMadeImagesFormat;
  body += '\n' + QFile::encodeName(FCtx.OutputDirPath) + '\n';
  for (const QString &rel : files) {
    // A set is whole only while each of its files is a file: one missing, or a folder or a pipe
    // at its place, leaves the set without a record.
    struct stat info;
    if (::stat(QFile::encodeName(OutputPath(rel)).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode))
      return QByteArray();
    const TFileIdentity id = TFileIdentity::FromStat(info);
    body += QFile::encodeName(rel) + ' ' + QByteArray::number(id.size) + ' ' +
            QByteArray::number(id.modifiedNs) + ' ' + QByteArray::number(id.inode) + ' ' +
            QByteArray::number(id.changedNs) + '\n';
  }
  return body;
}

void TCompilerModule::RecordMadeImages(const QString &set, const QStringList &files) {
  // Without its record the set is made again next time.
  const QByteArray body = MadeImagesRecord(files);
  if (body.isEmpty() || !TCompilerCache::WriteRecord(CachePath(MadeImagesRecordName(set)),
                                                     FCtx.AppDirPath, SealedRecord(body)))
    ForgetMadeImages(set);
}

bool TCompilerModule::MadeImagesAreAsWritten(const QString &set, const QStringList &files) const {
  const QByteArray stored =
      OpenedRecord(TCompilerCache::ReadRecord(CachePath(MadeImagesRecordName(set))));
  return !stored.isEmpty() && stored == MadeImagesRecord(files);
}

void TCompilerModule::ForgetMadeImages(const QString &set) {
  QFile::remove(CachePath(MadeImagesRecordName(set)));
}

void TCompilerModule::ReplayCachedErrors(const QString &errors) {
  if (errors.isEmpty())
    return;
  // A line reported earlier in this compile (by another part holding the same bad name) is not
  // reported again; repeated lines of this one part are, as making it reported them.
  const QSet<QString> earlier = FCtx.ReportedErrors;
  for (const QString &line : errors.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
    if (!earlier.contains(line))
      DoCompilerError(line);
}

QString TCompilerModule::CacheErrorsEntry(const QString &fileName) {
  // Names never hold a '.', so no view's own entries end like this.
  return QFileInfo(fileName).completeBaseName() + QStringLiteral(".errors.txt");
}

bool TCompilerModule::ReadCacheReplayingErrors(const QString &fileName, const QStringList &sources,
                                               QString &text) {
  QString errors;
  if (!ReadCache(fileName, sources, text) || !ReadCache(CacheErrorsEntry(fileName), sources, errors))
    return false;
  ReplayCachedErrors(errors);
  return true;
}

void TCompilerModule::WriteCacheWithErrors(const QString &fileName, const QStringList &sources,
                                           const QString &text, const QStringList &errors) {
  // The errors first: an entry is only read together with its errors.
  WriteCache(CacheErrorsEntry(fileName), sources, errors.join(QLatin1Char('\r')));
  WriteCache(fileName, sources, text);
}

} // namespace Mavorin::Shared
