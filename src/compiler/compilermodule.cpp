#include "compiler/compilermodule.h"
#include "compiler/appsplice.h"
#include "compiler/outputfiles.h"

#include "shared/compilercache.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/imageresizer.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"
#include "shared/textfile.h"
#include "shared/xmlcodec.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Mavorin::Shared {

using namespace CompilerFiles;

TCompilerSettings TCompilerSettings::FromProgramConfig() {
  TCompilerSettings settings;
  settings.IconsCompressionLevel = ProgramConfig().Behaviour.IconsCompressionLevel;
  settings.SplashCompressionLevel = ProgramConfig().Behaviour.SplashCompressionLevel;
  return settings;
}

TCompilerModule::TCompilerModule() : TCompilerModule(TCompilerSettings::FromProgramConfig()) {}

TCompilerModule::TCompilerModule(const TCompilerSettings &settings)
    : FSettings(settings), FIconResizer(nullptr, [](TIconResizerModule *p) { delete p; }),
      FSplashResizer(nullptr, [](TSplashResizerModule *p) { delete p; }) {}

// The generators report through the compiler's events; a cancel requested in a status handler
// is handed on to the generator, which then writes nothing more.
TIconResizerModule *TCompilerModule::IconResizer() {
  if (!FIconResizer) {
    FIconResizer.reset(new TIconResizerModule);
    FIconResizer->IconsCompressionLevel = FSettings.IconsCompressionLevel;
    FIconResizer->OnResizerError = [this](TResizerModule *, const QString &msg) {
      DoCompilerError(msg);
    };
    FIconResizer->OnResizerProgress = [this](TResizerModule *sender, const QString &name) {
      const QString text = mvr::format(Tr("Preparing the \"%s\" app icon."), name);
      DoCompilerStatus(text);
      DoCompilerStatusEx(text);
      if (Cancelled())
        sender->Cancelled = true;
    };
  }
  return FIconResizer.get();
}

TSplashResizerModule *TCompilerModule::SplashResizer() {
  if (!FSplashResizer) {
    FSplashResizer.reset(new TSplashResizerModule);
    FSplashResizer->SplashCompressionLevel = FSettings.SplashCompressionLevel;
    FSplashResizer->OnResizerError = [this](TResizerModule *, const QString &msg) {
      DoCompilerError(msg);
    };
    FSplashResizer->OnResizerProgress = [this](TResizerModule *sender, const QString &name) {
      const QString text = mvr::format(Tr("Preparing the \"%s\" app splash."), name);
      DoCompilerStatus(text);
      DoCompilerStatusEx(text);
      if (Cancelled())
        sender->Cancelled = true;
    };
  }
  return FSplashResizer.get();
}

TCompilerModule::~TCompilerModule() = default;

QString TCompilerModule::Tr(const char *text) {
  return Mavorin::Shared::Tr(text);
}

// ---- Project access ---------------------------------------------------------------------------

namespace {

// A well-formed XML file has one root element; the parser keeps any further ones.
bool HasSecondRoot(const pugi::xml_document &doc) {
  int elements = 0;
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_element && ++elements > 1)
      return true;
  return false;
}

} // namespace

pugi::xml_node TCompilerModule::AppNode() const {
  return FXMLDoc.document_element().child("App");
}

QStringList TCompilerModule::EntryNames(const char *section, const char *entry) const {
  QStringList names;
  int index = -1;
  for (pugi::xml_node n : AppNode().child(section).children(entry)) {
    ++index;
    if (FSkippedEntries.contains(QString::fromLatin1(section) + QLatin1Char('/') +
                                 QString::number(index)))
      continue;
    pugi::xml_attribute a = n.attribute("Name");
    names << (a ? Xml::Trim(Xml::FromUtf8(a.value())) : QStringLiteral("View"));
  }
  return names;
}

pugi::xml_node TCompilerModule::LoadView(const QString &name) {
  if (!IsValidName(name))
    return pugi::xml_node();
  auto found = FViewDocs.find(name);
  if (found != FViewDocs.end())
    return found->second->document_element().child("View");
  if (FViewLoadFailed.contains(name))
    return pugi::xml_node();
  auto doc = std::make_unique<pugi::xml_document>();
  QString error;
  const QString path = ViewFilePath(name);
  if (!TSysUtils::IsResolvedPathInside(path, FAppDirPath)) {
    FViewLoadFailed.insert(name, true);
    DoAppFileError(mvr::format(Tr("%s is a link to a file outside the project: not opened"), path));
    return pugi::xml_node();
  }
  if (!QFileInfo(path).isFile()) {
    FViewLoadFailed.insert(name, true);
    DoAppFileError(mvr::format(Tr("Fatal error. Missing app file: %s"), path));
    return pugi::xml_node();
  }
  if (!Xml::LoadFile(*doc, path, &error)) {
    FViewLoadFailed.insert(name, true);
    DoAppFileError(error.isEmpty() ? path : error);
    return pugi::xml_node();
  }
  if (HasSecondRoot(*doc))
    DoCompilerError(mvr::format(
        Tr("The view file %s has more than one root element; only the first one is read"), path));
  pugi::xml_node view = doc->document_element().child("View");
  FViewDocs.emplace(name, std::move(doc));
  return view;
}

bool TCompilerModule::ViewFileIsReadable(const QString &name) const {
  const QString path = ViewFilePath(name);
  return QFileInfo(path).isFile() && TSysUtils::IsResolvedPathInside(path, FAppDirPath);
}

bool TCompilerModule::IsValidName(const QString &name) {
  return TStrUtils::IsIdentifier(name);
}

bool TCompilerModule::IsValidLanguageCode(const QString &code) {
  return TStrUtils::IsLanguageCode(code);
}

bool TCompilerModule::CheckName(const QString &name, const QString &what) {
  if (IsValidName(name))
    return true;
  ReportNameOnce(what + QChar(':') + name, mvr::format(Tr("Invalid %s name: \"%s\""), what, name));
  return false;
}

bool TCompilerModule::CheckNotReserved(const QString &name, TNamePlace place) {
  if (!TStrUtils::IsReservedName(name, place))
    return true;
  ReportNameOnce(QStringLiteral("reserved:") + name,
                 mvr::format(Tr("\"%s\" is a reserved name."), name));
  return false;
}

void TCompilerModule::ReportNameOnce(const QString &key, const QString &msg) {
  if (FReportedNames.contains(key)) {
    // Reported once per compile, but kept by every cached part that holds the name.
    for (QStringList *capture : FErrorCaptures)
      *capture << msg;
    return;
  }
  FReportedNames.insert(key, true);
  DoCompilerError(msg);
}

void TCompilerModule::CheckEntryNames() {
  FSkippedEntries.clear();
  QHash<QString, QString> seen; // lower-case name -> the name that came first
  const struct {
    const char *section, *entry;
    TNamePlace place;
  } lists[] = {{"Views", "View", TNamePlace::View},
               {"Dialogs", "Dialog", TNamePlace::Dialog},
               {"Frames", "Frame", TNamePlace::Frame}};
  for (const auto &[section, entry, place] : lists) {
    const QStringList names = EntryNames(section, entry);
    for (int i = 0; i < names.size(); ++i) {
      if (IsValidName(names[i]) && !CheckNotReserved(names[i], place)) {
        FSkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') +
                               QString::number(i));
        continue;
      }
      const QString key = names[i].toLower();
      const auto first = seen.constFind(key);
      if (first == seen.constEnd()) {
        seen.insert(key, names[i]);
        continue;
      }
      DoCompilerError(mvr::format(
          Tr("The name \"%s\" is already used by \"%s\" (letter case ignored); the later one is "
             "skipped"),
          names[i], *first));
      FSkippedEntries.insert(QString::fromLatin1(section) + QLatin1Char('/') + QString::number(i));
    }
  }
}

bool TCompilerModule::CheckLanguageCode(const QString &code) {
  if (IsValidLanguageCode(code))
    return true;
  const QString msg = mvr::format(Tr("Invalid language code: \"%s\""), code);
  if (FReportedNames.contains(QStringLiteral("language:") + code)) {
    for (QStringList *capture : FErrorCaptures)
      *capture << msg;
    return false;
  }
  FReportedNames.insert(QStringLiteral("language:") + code, true);
  DoCompilerError(msg);
  return false;
}

// ---- Cache ------------------------------------------------------------------------------------
// A fragment is stored with one extra line break, which reading removes again, so a fragment
// reads back exactly as it was generated (apart from CR LF in place of CR).

TCompilerCacheIndex &TCompilerModule::CacheIndex() {
  if (FCacheIndex.Folder() != FCacheDir)
    FCacheIndex.Reset(FCacheDir);
  return FCacheIndex;
}

bool TCompilerModule::ReadCache(const QString &fileName, const QStringList &sources,
                                QString &text) {
  TFileIdentity recorded;
  if (!CacheIndex().Lookup(fileName, sources, recorded))
    return false;
  try {
    TFileIdentity found;
    const QByteArray bytes = ReadFileBytes(CachePath(fileName), &found);
    if (!TCompilerCacheIndex::IsRecordedVersion(recorded, found)) {
      // Deleted (by the designer, as an edit makes it stale), changed or cut short since.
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
  } catch (const EFileError &) {
    FCacheIndex.Forget(fileName);
    return false;
  }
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
  try {
    const TFileIdentity written =
        TCompilerCache::WriteCacheFile(CachePath(fileName), text + QChar('\r'));
    CacheIndex().Record(fileName, sources, written);
  } catch (const EFileError &e) {
    CacheIndex().Forget(fileName);
    DoCompilerError(e.What());
  }
}

// ---- Text helpers -----------------------------------------------------------------------------

namespace {

// Finds a marker of ASCII characters in the app's script, which is megabytes long. A marker
// that starts with a character without case (the template's "//__APP_VIEWS__") is found by
// looking for that character with the library's vectorised search and comparing the rest where
// it occurs (generated code holds few slashes); any other with the Boyer-Moore-Horspool skip.
// Ignoring case, characters compare as Qt compares them then (case folded); the skip table holds
// the folded marker, so a skip never passes over a match. A marker with other characters goes to
// Qt's own search.
class TMarkerSearch {
public:
  TMarkerSearch(QStringView marker, bool ignoreCase) : marker_(marker), ignoreCase_(ignoreCase) {
    for (const QChar c : marker)
      if (c.unicode() >= 0x80)
        ascii_ = false;
    if (!ascii_ || marker.isEmpty())
      return;
    const qsizetype m = marker.size();
    folded_.resize(size_t(m));
    for (qsizetype i = 0; i < m; ++i)
      folded_[size_t(i)] = Fold(marker[i].unicode());
    for (qsizetype &skip : skip_)
      skip = m;
    for (qsizetype i = 0; i + 1 < m; ++i)
      skip_[folded_[size_t(i)]] = m - 1 - i;
  }

  // The first occurrence at or after `from`; -1 when there is none.
  qsizetype IndexIn(QStringView text, qsizetype from) const {
    if (!ascii_ || marker_.isEmpty() || from < 0)
      return text.indexOf(marker_, from, ignoreCase_ ? Qt::CaseInsensitive : Qt::CaseSensitive);
    const qsizetype m = marker_.size();
    const qsizetype n = text.size();
    const char16_t *const t = reinterpret_cast<const char16_t *>(text.data());
    const QChar first = marker_.front();
    const bool letter = (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) ||
                        (first >= QLatin1Char('a') && first <= QLatin1Char('z'));
    if (!ignoreCase_ || !letter) {
      for (qsizetype pos = from; pos + m <= n; ++pos) {
        pos = text.indexOf(first, pos);
        if (pos < 0 || pos + m > n)
          return -1;
        if (Matches(t + pos, m))
          return pos;
      }
      return -1;
    }
    const char16_t last = folded_[size_t(m - 1)];
    for (qsizetype pos = from; pos + m <= n;) {
      const char16_t c = Fold(t[pos + m - 1]);
      if (c == last && Matches(t + pos, m - 1))
        return pos;
      pos += c < 0x80 ? skip_[c] : m;
    }
    return -1;
  }

private:
  char16_t Fold(char16_t c) const {
    if (!ignoreCase_)
      return c;
    if (c < 0x80)
      return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
    return QChar::toCaseFolded(c); // the Kelvin sign matches a "k"
  }
  bool Matches(const char16_t *at, qsizetype count) const {
    for (qsizetype i = 0; i < count; ++i)
      if (Fold(at[i]) != folded_[size_t(i)])
        return false;
    return true;
  }

  QStringView marker_;
  bool ignoreCase_;
  bool ascii_ = true;
  std::vector<char16_t> folded_;
  qsizetype skip_[0x80];
};

} // namespace

QString TCompilerModule::ReplaceCI(const QString &text, const QString &marker,
                                   const QString &replacement) {
  QString result = text;
  ReplaceCIInPlace(result, marker, replacement);
  return result;
}

void TCompilerModule::ReplaceCIInPlace(QString &text, const QString &marker,
                                       const QString &replacement) {
  if (marker.isEmpty())
    return;
  const TMarkerSearch search(marker, true);
  qsizetype at = search.IndexIn(text, 0);
  if (at < 0)
    return;
  const qsizetype m = marker.size();
  const qsizetype r = replacement.size();
  if (r <= m) {
    // Compacts in place: the part still to be searched ([from, end)) is never written over.
    QChar *d = text.data();
    qsizetype write = at;
    qsizetype from = at;
    while (at >= 0) {
      if (write != from)
        std::memmove(d + write, d + from, size_t(at - from) * sizeof(QChar));
      write += at - from;
      std::memcpy(d + write, replacement.constData(), size_t(r) * sizeof(QChar));
      write += r;
      from = at + m;
      at = search.IndexIn(text, from);
    }
    const qsizetype rest = text.size() - from;
    if (write != from)
      std::memmove(d + write, d + from, size_t(rest) * sizeof(QChar));
    text.truncate(write + rest);
    return;
  }
  QList<qsizetype> found;
  while (at >= 0) {
    found << at;
    at = search.IndexIn(text, at + m);
  }
  QString result;
  result.reserve(text.size() + found.size() * (r - m));
  qsizetype from = 0;
  for (qsizetype pos : found) {
    result += QStringView(text).mid(from, pos - from);
    result += replacement;
    from = pos + m;
  }
  result += QStringView(text).mid(from);
  text = std::move(result);
}

QString TCompilerModule::InsertAtMarker(const QString &text, const QString &marker,
                                        const QStringList &pieces) {
  const qsizetype at = text.indexOf(marker);
  if (at < 0)
    return text;
  qsizetype total = text.size() - marker.size();
  for (const QString &p : pieces)
    total += p.size();
  QString result;
  result.reserve(total);
  result += QStringView(text).left(at);
  for (const QString &p : pieces)
    result += p;
  result += QStringView(text).mid(at + marker.size());
  return result;
}

void TCompilerModule::InsertAtMarkerInPlace(QString &text, const QString &marker,
                                            const QString &joined) {
  const qsizetype at = TMarkerSearch(marker, false).IndexIn(text, 0);
  if (at >= 0)
    text.replace(at, marker.size(), joined);
}

void TCompilerModule::ReserveText(QString &text, qsizetype chars) {
  if (chars <= text.capacity())
    return;
  text.reserve(chars);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const qsizetype bytes = text.capacity() * qsizetype(sizeof(QChar));
  if (bytes >= qsizetype(kHuge / 2)) {
    // The whole huge pages the text touches: the text rarely starts or ends on a 2 MB boundary.
    // Advice only; parts of the range that are not mapped are ignored.
    const uintptr_t start = reinterpret_cast<uintptr_t>(text.constData());
    const uintptr_t begin = start & ~(kHuge - 1);
    const uintptr_t end = (start + uintptr_t(bytes) + kHuge - 1) & ~(kHuge - 1);
    ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    // Then map the text's own pages in one call instead of one page fault each (older kernels
    // refuse the request, which changes nothing).
    constexpr uintptr_t kPage = 4096;
    const uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
    const uintptr_t last = (start + uintptr_t(bytes)) & ~(kPage - 1);
    if (last > first)
      ::madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
  }
#endif
}

void TCompilerModule::DropTrailingComma(QString &text) {
  if (text.endsWith(','))
    text.chop(1);
}

// ---- The compile ------------------------------------------------------------------------------

void TCompilerModule::ResetCompileState() {
  FSuccess = false;
  FErrorCount = 0;
  FAppIconHasChanged = false;
  FAppFilesIncomplete = false;
  FViewDocs.clear();
  FViewLoadFailed.clear();
  FReportedNames.clear();
  FSkippedEntries.clear();
  FBackedUpFiles.clear();
  FWrittenPages.clear();
  FInputStamp.clear();
  FInputsSettled = false;
  FReuseAppScripts = false;
  FPictures.clear();
  FErrorCaptures.clear();
  FReportedErrors.clear();
  FCacheIndex.Reset(QString());
  FSplice = std::make_shared<TAppSplice>();
}

void TCompilerModule::CompileFromFile(const QString &appFilePath, const QString &outputDir) {
  ResetCompileState();
  TOutputFolderLock lock;
  bool backedUp = false;
  try {
    FAppFilePath = QDir::fromNativeSeparators(appFilePath);
    const QFileInfo appInfo(FAppFilePath);
    FAppDirPath = WithSlash(appInfo.absolutePath());
    FAppProjectDirPath = FAppDirPath + QStringLiteral("__project/");
    FAppViewsDirPath = FAppProjectDirPath + QStringLiteral("views/");
    if (!QFileInfo(FAppProjectDirPath).isDir()) {
      DoCompilerError(QStringLiteral("Missing app project directory"));
      return;
    }
    FCacheDir = FAppDirPath + QStringLiteral("__cache/");
    // Cache files are written and removed there: never through a link leading outside.
    if (!TSysUtils::IsResolvedPathInside(FCacheDir, FAppDirPath)) {
      DoCompilerError(
          mvr::format(Tr("%s is a link to a folder outside the project: not used"), FCacheDir));
      return;
    }
    if (!QDir().mkpath(FCacheDir)) {
      DoCompilerError(QStringLiteral("Can't create the compiler cache directory"));
      return;
    }
    // The files cached parts are made from, as they are before any of them is read.
    CacheIndex().Pin(FAppFilePath);
    for (const QString &name : QDir(FAppViewsDirPath).entryList(QDir::Files | QDir::Hidden))
      FCacheIndex.Pin(FAppViewsDirPath + name);
    FOutputDirPath = WithSlash(QFileInfo(QDir::fromNativeSeparators(outputDir)).absoluteFilePath());
    // Nothing is written through a link that leads away: not the output folder itself when it
    // belongs to the project, not any folder or file below it.
    if (!CheckOutputLinks())
      return;
    if (!QDir().mkpath(FOutputDirPath)) {
      DoCompilerError(Tr("Error: can't create the output directory"));
      return;
    }
    // One compile per output folder: a second one would mix its files with the first one's.
    // The lock goes with the process that holds it, however long a compile takes.
    switch (lock.TryLock(FOutputDirPath)) {
    case TOutputFolderLock::TResult::Locked:
      break;
    case TOutputFolderLock::TResult::InUse:
      DoCompilerError(mvr::format(
          Tr("The output folder %s is in use by another compile; try again when it has ended"),
          FOutputDirPath));
      return;
    case TOutputFolderLock::TResult::Failed:
      DoCompilerError(mvr::format(Tr("Cannot write in the output folder %s: %s"), FOutputDirPath,
                                  QString::fromLocal8Bit(std::strerror(lock.Error()))));
      return;
    }
    // The lock file was just written: its time is the file system's clock at the start.
    const qint64 lockTimeNs = lock.LockTimeNs();
    DoCompilerStatus(mvr::format(Tr("Compiling \"%s\" app"), appInfo.completeBaseName()));
    if (!BackUpAppFiles())
      return;
    backedUp = true;
    ResolveTemplateDir();
    FCacheIndex.Pin(FTemplateDirPath + QStringLiteral("www/app/scripts/applangs.js"));
    FInputStamp = InputStamp(lockTimeNs);
    FReuseAppScripts = CheckOutputStamp();
    QString copyError;
    if (!RefreshFromTemplate(copyError)) {
      // A full disk or a folder that cannot be written is named as such, as for the lock.
      DoAppFileError(copyError.isEmpty()
                         ? Tr("Error: can't create the output directory")
                         : mvr::format(Tr("Cannot write in the output folder %s: %s"),
                                       FOutputDirPath, copyError));
    } else {
      DoCompilerStatus(Tr("All required files has been copied"));
      BuildApp();
    }
  } catch (const EFileError &e) {
    FSuccess = false;
    DoCompilerError(e.What());
  } catch (const std::exception &e) {
    FSuccess = false;
    DoCompilerError(QString::fromUtf8(e.what()));
  } catch (...) {
    FSuccess = false;
    DoCompilerError(QStringLiteral("Unexpected error while compiling"));
  }
  if (backedUp) {
    if (FSuccess && !FAppFilesIncomplete && !Cancelled()) {
      DropAppFilesBackup();
      // Only an error-free compile is kept: the errors of a reused output would not be reported.
      if (FErrorCount == 0)
        WriteOutputStamp();
    } else {
      RestoreAppFiles();
      // A view page written by this compile was just put back to its previous version: its
      // cached code no longer matches the page, so the next compile makes both again.
      for (const QString &name : FWrittenPages)
        FCacheIndex.Forget(name + QStringLiteral("_view.js"));
    }
  }
  // Whatever happened: the record then names the cache files this compile wrote or used.
  FCacheIndex.Save();
}

// ---- Output safety ----------------------------------------------------------------------------

bool TCompilerModule::CheckOutputLinks() {
  // Folders of the Cordova tools that the compile never writes.
  static const QStringList kNotWritten = {QStringLiteral("platforms"), QStringLiteral("plugins"),
                                          QStringLiteral("node_modules")};
  QString boundary = FOutputDirPath;
  if (TSysUtils::IsPathInside(FOutputDirPath, FAppDirPath)) {
    boundary = FAppDirPath;
    if (!TSysUtils::IsResolvedPathInside(FOutputDirPath, FAppDirPath)) {
      DoCompilerError(
          mvr::format(Tr("%s is a link to a place outside the project: nothing is written there"),
                      QDir::cleanPath(FOutputDirPath)));
      return false;
    }
  }
  if (!QFileInfo(FOutputDirPath).isDir())
    return true;
  const QString link = TSysUtils::FindLinkLeavingFolder(FOutputDirPath, boundary, kNotWritten);
  if (link.isEmpty())
    return true;
  DoCompilerError(mvr::format(
      Tr("%s is a link to a place outside the project: nothing is written there"), link));
  return false;
}

QString TCompilerModule::BackupDirPath() const {
  return FOutputDirPath + QStringLiteral(".mavorin-previous/");
}

namespace {

// The app files whose previous versions a failed compile puts back, relative to the output
// folder: index.html and every file of the scripts, styles and view-page folders.
QStringList AppFilesToKeep(const QString &root) {
  QStringList files;
  if (QFileInfo(root + QStringLiteral("www/index.html")).isFile())
    files << QStringLiteral("www/index.html");
  for (const char *folder : {"www/app/scripts/", "www/app/styles/", "www/app/views/html/"}) {
    const QString rel = QString::fromLatin1(folder);
    const QDir dir(root + rel);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
      files << rel + name;
  }
  return files;
}

// Replaces `to` by `from` in one step (rename over an existing file).
bool RenameOver(const QString &from, const QString &to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The backup keeps its files side by side, each named by its path below the output folder
// ("www%2Fapp%2Fscripts%2Fapp.js"): one folder to remove when the compile ends instead of one
// per folder of the app (on a disk that discards freed blocks each removal waits for the disk).
QString BackupEntryName(const QString &rel) {
  QString name = rel;
  name.replace(QLatin1Char('%'), QLatin1String("%25"));
  name.replace(QLatin1Char('/'), QLatin1String("%2F"));
  return name;
}

// Every file of a backup folder: the paths below the output folder they came from. A backup left
// by an earlier program holds the app's folders themselves.
QStringList BackedUpFiles(const QString &backup) {
  QStringList files;
  QDirIterator it(backup, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString rel = QDir(backup).relativeFilePath(it.next());
    if (!rel.contains(QLatin1Char('/'))) {
      rel.replace(QLatin1String("%2F"), QLatin1String("/"));
      rel.replace(QLatin1String("%25"), QLatin1String("%"));
    }
    files << rel;
  }
  return files;
}

// Moves the backed-up files back into the output folder; the backup folder goes only when every
// file went back (else the next try finds the rest). True when all went back.
bool PutBack(const QString &output, const QString &backup, const QStringList &files) {
  bool complete = true;
  for (const QString &rel : files) {
    QDir().mkpath(QFileInfo(output + rel).absolutePath());
    QString from = backup + BackupEntryName(rel);
    if (!QFileInfo::exists(from))
      from = backup + rel; // an earlier program's backup
    if (!RenameOver(from, output + rel))
      complete = false;
  }
  if (complete)
    QDir(backup).removeRecursively();
  return complete;
}

} // namespace

bool TCompilerModule::RestoreLeftOverAppFiles(const QString &outputDir) {
  const QString output = outputDir.endsWith(QLatin1Char('/')) ? outputDir : outputDir + QLatin1Char('/');
  const QString backup = output + QStringLiteral(".mavorin-previous/");
  if (!QFileInfo(backup).isDir())
    return true;
  // A compile that holds the folder puts the files back itself.
  TOutputFolderLock lock;
  if (lock.TryLock(output) != TOutputFolderLock::TResult::Locked)
    return false;
  return PutBack(output, backup, BackedUpFiles(backup));
}

bool TCompilerModule::BackUpAppFiles() {
  const QString backup = BackupDirPath();
  // A backup that is still there belongs to a compile that ended before it could put the
  // files back or drop them: its files are the last complete app.
  if (QFileInfo(backup).isDir()) {
    FBackedUpFiles = BackedUpFiles(backup);
    RestoreAppFiles();
  }
  QDir(backup).removeRecursively();
  FBackedUpFiles.clear();
  const QStringList keep = AppFilesToKeep(FOutputDirPath);
  if (!keep.isEmpty())
    QDir().mkpath(backup);
  for (const QString &rel : keep) {
    const QString from = OutputPath(rel);
    const QString to = backup + BackupEntryName(rel);
    // A hard link costs no space; every output write replaces its file (a new file renamed
    // over the old one), so the link keeps the previous contents.
    const bool kept = ::link(QFile::encodeName(from).constData(),
                             QFile::encodeName(to).constData()) == 0 ||
                      QFile::copy(from, to);
    if (!kept) {
      DoCompilerError(mvr::format(Tr("Can't keep a copy of the previous app file %s"), from));
      QDir(backup).removeRecursively();
      FBackedUpFiles.clear();
      return false;
    }
    FBackedUpFiles << rel;
  }
  return true;
}

void TCompilerModule::RestoreAppFiles() {
  // A backup that could not be put back in full stays for the next compile to try again.
  const bool complete = PutBack(FOutputDirPath, BackupDirPath(), FBackedUpFiles);
  if (!FBackedUpFiles.isEmpty())
    DoCompilerStatus(complete ? Tr("The previous app files have been kept")
                              : Tr("Some of the previous app files could not be put back"));
  FBackedUpFiles.clear();
}

void TCompilerModule::DropAppFilesBackup() {
  QDir(BackupDirPath()).removeRecursively();
  FBackedUpFiles.clear();
}

void TCompilerModule::ResolveTemplateDir() {
  QString templateDir = FSettings.TemplateDir;
  if (templateDir.isEmpty()) {
    templateDir = TProgramPaths::GetAppTemplateDir();
    if (!QFileInfo(templateDir + QStringLiteral("www")).isDir())
      templateDir = TProgramPaths::GetDefaultAppTemplateDirPath();
  }
  FTemplateDirPath = WithSlash(templateDir);
}

bool TCompilerModule::RefreshFromTemplate(QString &error) {
  if (QFileInfo(OutputPath(QStringLiteral("www/app"))).isDir()) {
    // Kept outputs stay as they are; the others start again from the template's copies.
    QStringList keep;
    if (FReuseAppScripts) {
      keep << QStringLiteral("scripts/app.js") << QStringLiteral("scripts/applangs.js")
           << QStringLiteral("styles/fixed.css") << QStringLiteral("styles/scaled.css");
    } else {
      const QString appJs = OutputPath(QStringLiteral("www/app/scripts/app.js"));
      if (QFileInfo::exists(appJs))
        QFile::remove(appJs);
    }
    // A planned splice leaves a style sheet whose parts did not change as it is (the full
    // assembly writes both whole, from nothing of theirs).
    if (!FReuseAppScripts && FSplice->planned)
      keep << QStringLiteral("styles/fixed.css") << QStringLiteral("styles/scaled.css");
    DoCompilerStatus(Tr("Start to copy app fresh files"));
    if (!CopyFolderContents(FTemplateDirPath + QStringLiteral("www/app"),
                            OutputPath(QStringLiteral("www/app")), keep, &error))
      return false;
    return CopyFileKeepTime(FTemplateDirPath + QStringLiteral("www/index.html"),
                            OutputPath(QStringLiteral("www/index.html")), &error);
  }
  DoCompilerStatus(Tr("Start to copy Mavorin fresh files"));
  return CopyFolderContents(FTemplateDirPath, FOutputDirPath, {}, &error);
}

void TCompilerModule::BuildApp() {
  if (CheckCancelled())
    return;
  DoCompilerStatus(QStringLiteral("Loading app project file"));
  FXMLDoc.reset();
  QString error;
  if (!Xml::LoadFile(FXMLDoc, FAppFilePath, &error)) {
    DoAppFileError(error.isEmpty() ? FAppFilePath : error);
    FXMLDoc.reset();
  }
  if (HasSecondRoot(FXMLDoc))
    DoCompilerError(mvr::format(
        Tr("The project file %s has more than one root element; only the first one is read"),
        FAppFilePath));
  pugi::xml_node app = AppNode();
  if (!app) {
    DoCompilerError(QStringLiteral("Missing \"App\" node in the app project file"));
    return;
  }
  FAppFixedStyle.clear();
  FAppScaledStyle.clear();
  FAppSharedStyle.clear();
  FAppJavascript.clear();
  FAppLangsJavascript.clear();
  if (!FReuseAppScripts) {
    FAppJavascript = ReadAppJavascript();
    FAppLangsJavascript = ReadAppLangsJavascript();
  }
  FScale = Xml::ReadBool(app, QStringLiteral("Scale"), true);
  FAppWidth = Xml::ReadInt(app, QStringLiteral("Width"), 320);
  FAppHeight = Xml::ReadInt(app, QStringLiteral("Height"), 480);
  CheckEntryNames();
  CheckViewContext();
  FIncludedAppPlugins.clear();
  for (const QString &line : SplitLines(Xml::ReadCData(app, QStringLiteral("Plugins")))) {
    const QString id = Xml::Trim(line);
    if (!id.isEmpty())
      FIncludedAppPlugins << id;
  }
  RunStages();
}

void TCompilerModule::RunStages() {
  pugi::xml_node app = AppNode();
  GenerateVueConfig(app);
  RunBeforeBuild(app);
  using Stage = void (TCompilerModule::*)(pugi::xml_node);
  static const Stage beforeWrite[] = {
      &TCompilerModule::GenerateViewport,
      &TCompilerModule::GenerateMetaTags,
      &TCompilerModule::GenerateAppCss,
      &TCompilerModule::PrepareThemes,
      &TCompilerModule::GenerateAppEvents,
      &TCompilerModule::GenerateAppData,
      &TCompilerModule::GenerateUserFunctions,
      &TCompilerModule::GenerateResources,
      &TCompilerModule::GenerateLanguages,
      &TCompilerModule::GeneratePluginsObjects,
      &TCompilerModule::GeneratePluginsComponents,
      &TCompilerModule::GenerateRoutes,
      &TCompilerModule::GenerateFrames,
      &TCompilerModule::GenerateViews,
      &TCompilerModule::GenerateDialogs,
      &TCompilerModule::GenerateAppStyle,
  };
  if (CheckCancelled())
    return;
  for (Stage stage : beforeWrite) {
    (this->*stage)(app);
    if (CheckCancelled())
      return;
  }
  GenerateCordovaPluginsObjects(app);
  WriteAppFiles();
  if (CheckCancelled())
    return;
  PrepareAppIcon(app, false);
  if (CheckCancelled())
    return;
  static const Stage afterWrite[] = {
      &TCompilerModule::GenerateCordovaConfig,
      &TCompilerModule::GenerateCordovaPackageJson,
      &TCompilerModule::PrepareAppFiles,
      &TCompilerModule::GenerateWebappManifest,
      &TCompilerModule::GenerateProWebAppManifest,
      &TCompilerModule::GenerateWebExtensionManifest,
      &TCompilerModule::RunAfterBuild,
  };
  for (Stage stage : afterWrite) {
    (this->*stage)(app);
    if (CheckCancelled())
      return;
  }
  FSuccess = !Cancelled();
  FAppFixedStyle.clear();
  FAppScaledStyle.clear();
  FAppSharedStyle.clear();
  FAppJavascript.clear();
}

void TCompilerModule::WriteAppFiles() {
  if (SpliceApp()) {
    WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FAppLangsJavascript);
    WriteSplicedAppFiles();
  } else if (!FReuseAppScripts) {
    WriteOutputFile(QStringLiteral("www/app/scripts/app.js"), FAppJavascript);
    WriteOutputFile(QStringLiteral("www/app/scripts/applangs.js"), FAppLangsJavascript);
    WriteOutputFile(QStringLiteral("www/app/styles/fixed.css"), FAppFixedStyle);
    WriteOutputFile(QStringLiteral("www/app/styles/scaled.css"), FAppScaledStyle);
    RecordAppParts();
  }
  AppendOutputFile(QStringLiteral("www/app/styles/shared.css"), FAppSharedStyle);
}

} // namespace Mavorin::Shared
