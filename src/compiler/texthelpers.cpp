// Text helpers of the compile: marker replacement in large texts, room for them.
#include "compiler/compilermodule.h"

#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace Mavorin::Shared {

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

} // namespace Mavorin::Shared
