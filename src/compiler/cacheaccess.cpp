// The compile's access to the compiler cache (the __cache folder of the project).
#include "compiler/compilermodule.h"
#include "compiler/outputfiles.h"

#include "shared/compilercache.h"
#include "shared/textfile.h"

#include <cstring>

namespace Mavorin::Shared {

using namespace CompilerFiles;

// ---- Cache ------------------------------------------------------------------------------------
// A fragment is stored with one extra line break, which reading removes again, so a fragment
// reads back exactly as it was generated (apart from CR LF in place of CR).

TCompilerCacheIndex &TCompilerModule::CacheIndex() {
  if (FCacheIndex.Folder() != FCtx.CacheDir)
    FCacheIndex.Reset(FCtx.CacheDir);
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

} // namespace Mavorin::Shared
