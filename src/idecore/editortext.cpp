#include "idecore/editortext.h"

#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/strutils.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace Mavorin::IdeCore {

TEditorFileText ReadEditorFile(const QString &path) {
  TEditorFileText file;
  Shared::TFileIdentity identity;
  const QByteArray bytes = Shared::ReadFileBytes(path, &identity);
  file.Text = Shared::DecodeText(bytes, &file.Encoding, Shared::TAfterUtf8Mark::CheckUtf8);
  if (file.Text.contains(QChar(0)))
    throw Shared::EFileError(
        mvr::format(Shared::Tr("%s holds NUL bytes and cannot be opened as text."),
                    QDir::toNativeSeparators(path)));
  file.Disk = Shared::TFileVersion::Of(bytes, identity);
  return file;
}

QString TrimmedLineEnds(const QString &text) {
  const TTextEdits edits = TrailingBlankEdits(text);
  return edits.empty() ? text : ApplyEdits(text, edits);
}

// ---- Edits over many lines -----------------------------------------------------------------

namespace {

bool IsLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The start of the line `at` lies in.
qsizetype LineStartAt(QStringView text, qsizetype at) {
  while (at > 0 && !IsLineEnd(text.at(at - 1)))
    --at;
  return at;
}

// The end of the line `at` lies in (before its line end).
qsizetype LineEndAt(QStringView text, qsizetype at) {
  while (at < text.size() && !IsLineEnd(text.at(at)))
    ++at;
  return at;
}

// The start of the line after the one that ends at `lineEnd` (a line end there).
qsizetype NextLineStart(QStringView text, qsizetype lineEnd) {
  const bool crLf = text.at(lineEnd) == QLatin1Char('\r') && lineEnd + 1 < text.size() &&
                    text.at(lineEnd + 1) == QLatin1Char('\n');
  return lineEnd + (crLf ? 2 : 1);
}

// The end of the line before the one that starts at `lineStart` (not the first line).
qsizetype PreviousLineEnd(QStringView text, qsizetype lineStart) {
  qsizetype end = lineStart - 1;
  if (text.at(end) == QLatin1Char('\n') && end > 0 && text.at(end - 1) == QLatin1Char('\r'))
    --end;
  return end;
}

// Between the CR and the LF of a line end.
bool InsideCrLf(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text.at(at - 1) == QLatin1Char('\r') &&
         text.at(at) == QLatin1Char('\n');
}

// An indentation `columns` wide written in the style.
QString Indentation(int columns, const TIndentStyle &style) {
  QString out;
  if (style.UseTabs && style.TabWidth > 0) {
    out.fill(QLatin1Char('\t'), columns / style.TabWidth);
    columns %= style.TabWidth;
  }
  out += QString(columns, QLatin1Char(' '));
  return out;
}

// The stretch [from, to) of the text with the edits inside it made (in order, none overlapping).
QString Spliced(QStringView text, qsizetype from, qsizetype to, const TTextEdits &edits) {
  qsizetype size = to - from;
  for (const TTextEdit &e : edits)
    size += e.With.size() - e.Length;
  QString out;
  out.reserve(size);
  qsizetype at = from;
  for (const TTextEdit &e : edits) {
    out += text.mid(at, e.Start - at);
    out += e.With;
    at = e.Start + e.Length;
  }
  out += text.mid(at, to - at);
  return out;
}

} // namespace

QString ApplyEdits(QStringView text, const TTextEdits &edits) {
  return Spliced(text, 0, text.size(), edits);
}

qsizetype OffsetAfterEdits(const TTextEdits &edits, qsizetype offset) {
  qsizetype shift = 0;
  for (const TTextEdit &e : edits) {
    if (offset <= e.Start)
      break;
    if (offset >= e.Start + e.Length) {
      shift += e.With.size() - e.Length;
      continue;
    }
    return e.Start + shift + std::min(offset - e.Start, e.With.size());
  }
  return offset + shift;
}

TTextEdits TrailingBlankEdits(QStringView text) {
  TTextEdits edits;
  // The blanks before `end` (a line end or the end of the text).
  const auto blanksBefore = [&](qsizetype end) {
    qsizetype from = end;
    while (from > 0 && IsBlank(text.at(from - 1)))
      --from;
    if (from < end)
      edits.push_back({from, end - from, QString()});
  };
  if (!text.contains(QLatin1Char('\r'))) {
    // Lines ended by LF alone (a stored value, a file of this system): from one line end to the
    // next, a fast look for each.
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
         at = text.indexOf(QLatin1Char('\n'), at + 1))
      blanksBefore(at);
    blanksBefore(text.size());
    return edits;
  }
  qsizetype blanksFrom = -1; // the start of the run of spaces and tabs before `i`
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsBlank(text.at(i))) {
      if (blanksFrom < 0)
        blanksFrom = i;
      continue;
    }
    if (blanksFrom >= 0 && (i == text.size() || IsLineEnd(text.at(i))))
      edits.push_back({blanksFrom, i - blanksFrom, QString()});
    blanksFrom = -1;
  }
  return edits;
}

bool HasTrailingBlanks(QByteArrayView utf8) {
  const char *bytes = utf8.data();
  const qsizetype size = utf8.size();
  const auto blankBefore = [&](qsizetype end) {
    return end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t');
  };
  if (size == 0)
    return false;
  if (blankBefore(size))
    return true;
  if (!std::memchr(bytes, '\r', size_t(size))) {
    // LF alone: the C library's search from one line end to the next.
    for (const char *at = static_cast<const char *>(std::memchr(bytes, '\n', size_t(size))); at;
         at = static_cast<const char *>(
             std::memchr(at + 1, '\n', size_t(bytes + size - (at + 1)))))
      if (blankBefore(at - bytes))
        return true;
    return false;
  }
  for (qsizetype i = 0; i < size; ++i)
    if ((bytes[i] == '\r' || bytes[i] == '\n') && blankBefore(i))
      return true;
  return false;
}

TLineBlock BlockOfLines(QStringView text, qsizetype from, qsizetype to) {
  if (from > to)
    std::swap(from, to);
  from = std::clamp<qsizetype>(from, 0, text.size());
  to = std::clamp<qsizetype>(to, 0, text.size());
  if (InsideCrLf(text, from))
    --from;
  if (InsideCrLf(text, to))
    --to;
  TLineBlock block;
  block.First = LineStartAt(text, from);
  const qsizetype lastStart = LineStartAt(text, to);
  if (lastStart == block.First)
    return block; // one line
  block.Empty = false;
  // A range that reaches the last line only at its start leaves that line out.
  block.End = to == lastStart ? PreviousLineEnd(text, lastStart) : LineEndAt(text, to);
  return block;
}

TTextEdits IndentEdits(QStringView text, qsizetype first, qsizetype end, bool forwards,
                       const TIndentStyle &style) {
  TTextEdits edits;
  const int tab = std::max(style.TabWidth, 1);
  const int level = style.IndentWidth > 0 ? style.IndentWidth : tab;
  qsizetype lineStart = LineStartAt(text, std::clamp<qsizetype>(first, 0, text.size()));
  for (;;) {
    const qsizetype lineEnd = LineEndAt(text, lineStart);
    int columns = 0;
    qsizetype indentEnd = lineStart;
    for (; indentEnd < lineEnd && IsBlank(text.at(indentEnd)); ++indentEnd)
      columns = text.at(indentEnd) == QLatin1Char('\t') ? (columns / tab + 1) * tab : columns + 1;
    if (forwards ? lineEnd > lineStart : columns > 0) {
      const int wanted = forwards ? columns + level : std::max(columns - level, 0);
      edits.push_back({lineStart, indentEnd - lineStart, Indentation(wanted, style)});
    }
    if (lineEnd >= end || lineEnd >= text.size())
      break;
    lineStart = NextLineStart(text, lineEnd);
  }
  return edits;
}

TTextEdits LetterCaseEdits(QStringView text, qsizetype from, qsizetype to, bool upper) {
  if (from > to)
    std::swap(from, to);
  const QStringView part = text.mid(from, to - from);
  const QString mapped = upper ? part.toString().toUpper() : part.toString().toLower();
  if (mapped == part)
    return {};
  // Only the part that changes: its first and last changed characters.
  qsizetype head = 0;
  const qsizetype shorter = std::min(part.size(), mapped.size());
  while (head < shorter && part.at(head) == mapped.at(head))
    ++head;
  qsizetype tail = 0;
  while (tail < shorter - head &&
         part.at(part.size() - 1 - tail) == mapped.at(mapped.size() - 1 - tail))
    ++tail;
  return {{from + head, part.size() - head - tail, mapped.mid(head, mapped.size() - head - tail)}};
}

QString EncodingNotice(const QString &path, Shared::TTextEncoding encoding) {
  if (encoding != Shared::TTextEncoding::Windows1252)
    return {};
  return mvr::format(Shared::Tr("%s is not UTF-8 text: read as Windows-1252; saving writes UTF-8"),
                     QDir::toNativeSeparators(path));
}

bool IsIdentChar(QChar c) { return Shared::TStrUtils::IsWordChar(c); }

TParamScan ScanParamHint(const QString &line, int caretColumn,
                         const std::function<bool(const QString &)> &isKnown,
                         const std::function<bool(QChar)> &isIdent) {
  TParamScan scan;
  const qsizetype len = line.size();
  // P counts from 1, as the caret column does; L(P) is the character at P.
  auto L = [&line](qsizetype p) { return line.at(p - 1); };
  qsizetype p = caretColumn <= len ? caretColumn - 1 : len;
  while (p > 0 && !scan.Found) {
    const QChar c = L(p);
    if (c == QLatin1Char(',')) {
      ++scan.Commas;
      --p;
    } else if (c == QLatin1Char(')')) {
      // Skip the balanced group; the loop leaves P on the character left of its "(".
      int depth = 1;
      --p;
      while (p > 0 && depth > 0) {
        if (L(p) == QLatin1Char(')'))
          ++depth;
        else if (L(p) == QLatin1Char('('))
          --depth;
        --p;
      }
    } else if (c == QLatin1Char('(')) {
      const qsizetype s = p;
      while (p > 0 && (L(p) == QLatin1Char('.') || !isIdent(L(p))))
        --p;
      if (p > 0) {
        const qsizetype e = p;
        while (p > 0 && (L(p) == QLatin1Char('.') || isIdent(L(p))))
          --p;
        scan.Name = line.mid(p, e - p).toLower();
        scan.Found = isKnown && isKnown(scan.Name);
        if (!scan.Found)
          p = s - 1;
      }
    } else {
      --p;
    }
  }
  if (!scan.Found)
    scan.Name.clear();
  return scan;
}

QStringList SplitSignature(const QString &text) {
  if (text.isEmpty())
    return {};
  return text.split(QLatin1Char('~'));
}

QStringList SplitParameters(const QString &signature) {
  QStringList params;
  QString current;
  bool quoted = false;
  bool sawQuote = false;
  for (const QChar c : signature) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      sawQuote = true;
    } else if (c == QLatin1Char(',') && !quoted) {
      params << current.trimmed();
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.trimmed().isEmpty() || sawQuote || !params.isEmpty())
    params << current.trimmed();
  return params;
}

QList<TPrettyRun> ParsePrettyText(const QString &display) {
  QList<TPrettyRun> runs;
  TPrettyRun run;
  static const QString command = QStringLiteral("\\color{");
  qsizetype i = 0;
  while (i < display.size()) {
    if (display.mid(i, command.size()) == command) {
      const qsizetype close = display.indexOf(QLatin1Char('}'), i + command.size());
      if (close > 0) {
        QString value = display.mid(i + command.size(), close - i - command.size()).trimmed();
        bool ok = false;
        int color = -1;
        if (value.startsWith(QLatin1Char('$')))
          color = int(value.mid(1).toUInt(&ok, 16) & 0xFFFFFF);
        else
          color = int(value.toUInt(&ok, 10) & 0xFFFFFF);
        if (!run.Text.isEmpty())
          runs << run;
        run = TPrettyRun{ok ? color : -1, QString()};
        i = close + 1;
        continue;
      }
    }
    run.Text += display.at(i);
    ++i;
  }
  if (!run.Text.isEmpty())
    runs << run;
  return runs;
}

QString PlainPrettyText(const QString &display) {
  QString plain;
  for (const TPrettyRun &run : ParsePrettyText(display))
    plain += run.Text;
  return plain;
}

QString CompletionToken(const QString &line, int caretColumn) {
  qsizetype start = std::clamp<qsizetype>(caretColumn, 0, line.size());
  const qsizetype end = start;
  while (start > 0 && (IsIdentChar(line.at(start - 1)) || line.at(start - 1) == QLatin1Char('.')))
    --start;
  return line.mid(start, end - start);
}

QList<int> FilterCompletion(const QStringList &items, const QStringList &inserts,
                            const QString &token) {
  QList<int> kept;
  for (int i = 0; i < items.size(); ++i) {
    const QString insert = i < inserts.size() ? inserts.at(i) : QString();
    if (token.isEmpty()) {
      kept << i;
      continue;
    }
    if (!insert.isEmpty() && insert.startsWith(token, Qt::CaseInsensitive))
      kept << i;
  }
  return kept;
}

// ---- Search ----------------------------------------------------------------------------------

namespace {

using Shared::TStrUtils;

thread_local TSearchWork searchWork;

bool IsWordAt(QStringView text, qsizetype start, qsizetype length) {
  return TStrUtils::IsWholeWordAt(text, start, length);
}

// Whole words: after a candidate at `at` failed, the next start that can be a word's: right after
// the first character from `at` on that is no word character (a start right after a word
// character never is one). The characters passed are passed once: a long word costs its length,
// not its length for every start inside it.
qsizetype NextWordStart(QStringView text, qsizetype at) {
  const qsizetype from = at;
  while (at < text.size() && TStrUtils::IsWordChar(text.at(at)))
    ++at;
  searchWork.CharactersScanned += at - from;
  return at + 1;
}

// Backwards the same: the last end before `end` that can be a word's, at a character that is no
// word character; -1 when there is none.
qsizetype PreviousWordEnd(QStringView text, qsizetype end) {
  qsizetype at = end - 1;
  while (at >= 0 && TStrUtils::IsWordChar(text.at(at)))
    --at;
  searchWork.CharactersScanned += end - 1 - at;
  return at;
}

// The line scans of the search, counted.
qsizetype SearchLineStart(QStringView text, qsizetype at) {
  const qsizetype start = LineStartAt(text, at);
  searchWork.CharactersScanned += at - start;
  return start;
}
qsizetype SearchLineEnd(QStringView text, qsizetype at) {
  const qsizetype end = LineEndAt(text, at);
  searchWork.CharactersScanned += end - at;
  return end;
}

QString ExpandReplacement(const QRegularExpressionMatch &m, const QString &replaceText) {
  QString out;
  for (qsizetype i = 0; i < replaceText.size(); ++i) {
    const QChar c = replaceText.at(i);
    if ((c == QLatin1Char('$') || c == QLatin1Char('\\')) && i + 1 < replaceText.size() &&
        replaceText.at(i + 1).isDigit()) {
      out += m.captured(replaceText.at(i + 1).digitValue());
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// A search made ready once for any number of steps: the expression is compiled once.
struct TSearch {
  TSearch(const QString &pattern, const TSearchOptions &options)
      : Pattern(pattern), Options(options) {
    if (!options.RegExp)
      return;
    // Each line is a subject of its own.
    QRegularExpression::PatternOptions po = QRegularExpression::NoPatternOption;
    if (!options.MatchCase)
      po |= QRegularExpression::CaseInsensitiveOption;
    Re = QRegularExpression(pattern, po);
    Valid = Re.isValid();
  }
  QString Pattern;
  TSearchOptions Options;
  QRegularExpression Re;
  bool Valid = true;
  // The expression checks that the text is sound UTF-16 at every step, from the step's offset to
  // the end of the text: a pass over the text per match. Once the caller checked the text, the
  // steps skip it.
  QRegularExpression::MatchOptions MatchOptions = QRegularExpression::NoMatchOption;
  void TextChecked() { MatchOptions = QRegularExpression::DontCheckSubjectStringMatchOption; }
  // Backward steps: the caller's memo of a line's matches, if any.
  TSearchMemo *Memo = nullptr;

  // The expression's first match in `line` from `offset` on.
  QRegularExpressionMatch Match(QStringView line, qsizetype offset) const {
    ++searchWork.ExpressionRuns;
    return Re.match(line, offset, QRegularExpression::NormalMatch, MatchOptions);
  }
};

bool SplitsPair(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text.at(at).isLowSurrogate() &&
         text.at(at - 1).isHighSurrogate();
}

// The matches of one line, in the order a search from the line's start meets them (each one
// after the one before, none overlapping), up to the first one that ends after `upTo`; with whole
// words only the whole words among them. `lineStart` is where the line lies in `text`.
std::vector<TTextMatch> LineMatches(QStringView text, qsizetype lineStart, qsizetype lineEnd,
                                    const TSearch &search, qsizetype upTo,
                                    const QString &replaceText) {
  std::vector<TTextMatch> matches;
  auto it = search.Re.globalMatch(text.mid(lineStart, lineEnd - lineStart), 0,
                                  QRegularExpression::NormalMatch, search.MatchOptions);
  while (it.hasNext()) {
    ++searchWork.ExpressionRuns;
    const QRegularExpressionMatch m = it.next();
    const qsizetype start = lineStart + m.capturedStart(), len = m.capturedLength();
    if (start + len > upTo)
      break;
    if (!search.Options.WholeWord || IsWordAt(text, start, len))
      matches.push_back(TTextMatch{start, len, ExpandReplacement(m, replaceText)});
  }
  return matches;
}

// The last of a line's matches that ends at or before `upTo`, taken from the memo when it holds
// the matches of this line for this search, else from every match of the line, which the memo
// then keeps.
std::optional<TTextMatch> LastMatchOfLine(QStringView text, qsizetype lineStart,
                                          qsizetype lineEnd, const TSearch &search,
                                          qsizetype upTo, const QString &replaceText,
                                          TSearchMemo &memo) {
  const QStringView line = text.mid(lineStart, lineEnd - lineStart);
  const TSearchOptions &o = search.Options;
  if (!memo.Valid || memo.Pattern != search.Pattern || memo.ReplaceText != replaceText ||
      memo.Options.MatchCase != o.MatchCase || memo.Options.WholeWord != o.WholeWord ||
      memo.Options.RegExp != o.RegExp || memo.Line != line) {
    memo.Valid = false;
    memo.Matches = LineMatches(text, lineStart, lineEnd, search, lineEnd, replaceText);
    for (TTextMatch &m : memo.Matches)
      m.Start -= lineStart;
    memo.Line = line.toString();
    memo.Pattern = search.Pattern;
    memo.ReplaceText = replaceText;
    memo.Options = o;
    memo.Valid = true;
  }
  // The matches are in the order of their ends.
  const auto after = std::upper_bound(
      memo.Matches.cbegin(), memo.Matches.cend(), upTo - lineStart,
      [](qsizetype at, const TTextMatch &m) { return at < m.Start + m.Length; });
  if (after == memo.Matches.cbegin())
    return std::nullopt;
  TTextMatch m = *std::prev(after);
  m.Start += lineStart;
  return m;
}

// The next match of a regular expression, line by line: each line is the expression's whole
// subject, without its line end, so ^ and $ stand at the line's ends and nothing takes a CR or
// LF. Whole words are checked when asked. Forwards, `fromLineEnd` is the end of the line `from`
// lies in when the caller knows it (else -1): a walk over a long line does not look for its end
// again at every match.
std::optional<TTextMatch> FindRegExp(QStringView text, const TSearch &search, qsizetype from,
                                     const QString &replaceText, qsizetype fromLineEnd) {
  if (!search.Options.Backwards) {
    // An offset inside a character finds nothing, as the checked expression answers.
    if (SplitsPair(text, from))
      return std::nullopt;
    if (InsideCrLf(text, from)) {
      ++from;
      fromLineEnd = -1;
    }
    qsizetype lineStart = SearchLineStart(text, from);
    qsizetype at = from;
    for (;;) {
      const qsizetype lineEnd = fromLineEnd >= at ? fromLineEnd : SearchLineEnd(text, at);
      fromLineEnd = -1;
      const QStringView line = text.mid(lineStart, lineEnd - lineStart);
      qsizetype offset = at - lineStart;
      while (offset <= line.size()) {
        const QRegularExpressionMatch m = search.Match(line, offset);
        if (!m.hasMatch())
          break;
        const qsizetype start = lineStart + m.capturedStart(), len = m.capturedLength();
        if (!search.Options.WholeWord || IsWordAt(text, start, len))
          return TTextMatch{start, len, ExpandReplacement(m, replaceText)};
        offset = NextWordStart(line, m.capturedStart());
        if (SplitsPair(line, offset))
          ++offset;
      }
      if (lineEnd >= text.size())
        return std::nullopt;
      lineStart = at = NextLineStart(text, lineEnd);
    }
  }
  if (InsideCrLf(text, from))
    --from;
  qsizetype lineStart = SearchLineStart(text, from);
  qsizetype lineEnd = SearchLineEnd(text, from);
  for (;;) {
    std::optional<TTextMatch> last;
    if (search.Memo) {
      last = LastMatchOfLine(text, lineStart, lineEnd, search, from, replaceText, *search.Memo);
    } else {
      std::vector<TTextMatch> matches =
          LineMatches(text, lineStart, lineEnd, search, from, replaceText);
      if (!matches.empty())
        last = std::move(matches.back());
    }
    if (last || lineStart == 0)
      return last;
    lineEnd = PreviousLineEnd(text, lineStart);
    lineStart = SearchLineStart(text, lineEnd);
  }
}

std::optional<TTextMatch> Find(QStringView text, const TSearch &search, qsizetype from,
                               const QString &replaceText, qsizetype fromLineEnd = -1) {
  if (search.Pattern.isEmpty() || !search.Valid)
    return std::nullopt;
  from = std::clamp<qsizetype>(from, 0, text.size());
  if (search.Options.RegExp)
    return FindRegExp(text, search, from, replaceText, fromLineEnd);
  const QStringView pattern(search.Pattern);
  const Qt::CaseSensitivity cs =
      search.Options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const qsizetype len = pattern.size();
  const bool wholeWord = search.Options.WholeWord;
  if (!search.Options.Backwards) {
    for (qsizetype at = text.indexOf(pattern, from, cs); at >= 0;) {
      ++searchWork.ExpressionRuns;
      if (!wholeWord || IsWordAt(text, at, len))
        return TTextMatch{at, len, replaceText};
      const qsizetype next = NextWordStart(text, at);
      if (next > text.size())
        break;
      at = text.indexOf(pattern, next, cs);
    }
    return std::nullopt;
  }
  for (qsizetype at = from - len >= 0 ? text.lastIndexOf(pattern, from - len, cs) : -1; at >= 0;) {
    ++searchWork.ExpressionRuns;
    if (!wholeWord || IsWordAt(text, at, len))
      return TTextMatch{at, len, replaceText};
    // The next candidate ends before this one's end, at a character that is no word character.
    const qsizetype end = PreviousWordEnd(text, std::min(at + len, text.size()));
    const qsizetype next = std::min(end - len, at - 1);
    if (next < 0)
      break;
    at = text.lastIndexOf(pattern, next, cs);
  }
  return std::nullopt;
}

// How far left of its start a match may look: a character (two UTF-16 units) for a whole word,
// \b and ^; for an expression with a look-behind (or a verb such as (*plb:...)), a bound on its
// length: every look-behind has a fixed length, at most the expression's length times the counts
// written in it, and never more than 65,535 characters.
qsizetype LookBehindReach(const QString &pattern, const TSearchOptions &options) {
  constexpr qsizetype kOneCharacter = 2;
  if (!options.RegExp || (!pattern.contains(QLatin1String("(?<")) &&
                          !pattern.contains(QLatin1String("(*"))))
    return kOneCharacter;
  constexpr qsizetype kMax = 65535;
  qsizetype bound = std::min<qsizetype>(pattern.size(), kMax);
  for (qsizetype i = 0; i < pattern.size();) {
    if (!pattern.at(i).isDigit()) {
      ++i;
      continue;
    }
    qsizetype number = 0;
    for (; i < pattern.size() && pattern.at(i).isDigit(); ++i)
      number = std::min<qsizetype>(number * 10 + pattern.at(i).digitValue(), kMax);
    bound = std::min(bound * std::max<qsizetype>(number, 1), kMax);
  }
  return bound + kOneCharacter;
}

// The text of a forward walk. Left of `Pos()` the text is as the replacements made it, from
// there on as it was: a step searches the text as it was, with the last `reach` characters of
// the replaced part copied in front of it, so that a match sees the replacements it can look
// back at, and a step costs what it looks at, never a pass over the whole text.
class TForwardText {
public:
  TForwardText(const QString &text, qsizetype from, qsizetype reach)
      : original_(text), reach_(reach), slack_(reach + 2), pos_(from), done_(from) {
    buffer_.resize(slack_ + text.size());
    std::copy(text.cbegin(), text.cend(), buffer_.begin() + slack_);
  }
  // Offsets in the text as it was.
  qsizetype Pos() const { return pos_; }
  qsizetype Size() const { return original_.size(); }
  // An offset from Pos() on in the text as it now is.
  qsizetype Now(qsizetype offset) const { return offset + done_ - pos_; }
  // The text from a little before Pos(); `posInView` receives where Pos() is in it.
  QStringView View(qsizetype *posInView) const {
    qsizetype kept = std::min(reach_ + 1, done_);
    qsizetype start = slack_ + pos_ - kept;
    if (kept < done_ && kept < reach_ + 2 && buffer_.at(start).isLowSurrogate()) {
      --start; // never half a character at the start
      ++kept;
    }
    *posInView = kept;
    return QStringView(buffer_).mid(start);
  }
  // The end of the line Pos() lies in (in the text as it was, which from Pos() on is the text as
  // it is): looked for once for a line, however many matches the walk meets on it.
  qsizetype LineEnd() {
    if (lineEnd_ < pos_)
      lineEnd_ = SearchLineEnd(original_, pos_);
    return lineEnd_;
  }
  // The text up to `to` stays as it was.
  void MoveTo(qsizetype to) {
    done_ += to - pos_;
    pos_ = to;
  }
  // [start, start + length) of the text as it was (start at or after Pos()) becomes `with`, and
  // the walk goes on at `to` (at or after its end).
  void Replace(qsizetype start, qsizetype length, const QString &with, qsizetype to) {
    const qsizetype newDone = done_ + (start - pos_) + with.size() + (to - start - length);
    if (with.size() == length) {
      std::copy(with.cbegin(), with.cend(), buffer_.begin() + slack_ + start);
    } else {
      // The last characters of the replaced part: what was kept, the text up to the match, the
      // replacement and the text stepped over after it.
      const qsizetype tail = std::min(reach_ + 2, newDone);
      const QStringView parts[] = {
          QStringView(buffer_).mid(slack_ + pos_ - std::min(reach_ + 2, done_),
                                   std::min(reach_ + 2, done_)),
          QStringView(original_).mid(pos_, start - pos_), QStringView(with),
          QStringView(original_).mid(start + length, to - start - length)};
      QString last;
      last.reserve(tail);
      qsizetype need = tail;
      qsizetype from[4];
      for (int i = 3; i >= 0; --i) {
        from[i] = parts[i].size() - std::min(need, parts[i].size());
        need -= parts[i].size() - from[i];
      }
      for (int i = 0; i < 4; ++i)
        last += parts[i].mid(from[i]);
      std::copy(last.cbegin(), last.cend(), buffer_.begin() + slack_ + to - tail);
    }
    done_ = newDone;
    pos_ = to;
  }

private:
  const QString original_;
  const qsizetype reach_;
  const qsizetype slack_;
  QString buffer_;
  qsizetype pos_;  // in the text as it was
  qsizetype done_; // the length of the text left of pos_ as it is now
  qsizetype lineEnd_ = -1;
};

// The replacements of one walk, written into the buffer together: an editor pays a pass over its
// whole text for every change it is told of, so the walk writes before each prompt (the user
// sees the text as it is) and once at its end.
class TWaitingReplacements {
public:
  TWaitingReplacements(ITextBuffer &buffer, bool backwards)
      : buffer_(buffer), backwards_(backwards) {}
  // A replacement at `start` of the text with every earlier one made.
  void Add(qsizetype start, qsizetype length, const QString &with) {
    // Forwards the waiting ones lie left of it, backwards right of it.
    edits_.push_back({backwards_ ? start : start - shift_, length, with});
    shift_ += with.size() - length;
  }
  void Write() {
    if (edits_.empty())
      return;
    if (backwards_)
      std::reverse(edits_.begin(), edits_.end());
    WriteEdits(buffer_, edits_);
    edits_.clear();
    shift_ = 0;
  }

private:
  ITextBuffer &buffer_;
  const bool backwards_;
  TTextEdits edits_;
  qsizetype shift_ = 0;
};

} // namespace

TSearchWork &SearchWork() { return searchWork; }

void WriteEdits(ITextBuffer &buffer, const TTextEdits &edits) {
  if (edits.empty())
    return;
  const QString text = buffer.Text();
  const qsizetype first = edits.front().Start;
  const qsizetype end = edits.back().Start + edits.back().Length;
  buffer.Replace(first, end - first, Spliced(text, first, end, edits));
}

std::optional<TTextMatch> FindMatch(const QString &text, const QString &pattern, qsizetype from,
                                    const TSearchOptions &options, const QString &replaceText,
                                    TSearchMemo *memo) {
  TSearch search(pattern, options);
  search.Memo = memo;
  // A step may try the expression many times (forwards, once more after every match that is no
  // whole word): check the text once for all of them.
  if (options.RegExp && text.isValidUtf16())
    search.TextChecked();
  return Find(text, search, from, replaceText);
}

TReplaceResult ReplaceAll(ITextBuffer &buffer, const QString &pattern, const QString &replaceText,
                          qsizetype from, const TSearchOptions &options,
                          const std::function<TReplaceAnswer(const TTextMatch &,
                                                             const QString &)> &prompt) {
  TReplaceResult result;
  const QString original = buffer.Text();
  if (from < 0 || from > original.size())
    return result;
  TSearch search(pattern, options);
  // Replacements of sound texts leave a sound text.
  if (options.RegExp && original.isValidUtf16() && replaceText.isValidUtf16())
    search.TextChecked();
  TWaitingReplacements edits(buffer, options.Backwards);
  bool all = false;
  // The answer for a match as it stands in the text now; nullopt cancels the walk.
  const auto answerFor = [&](const TTextMatch &m,
                             const QString &matched) -> std::optional<TReplaceAnswer> {
    ++result.Matches;
    if (matched == m.Replacement)
      return TReplaceAnswer::No; // replacing by the same text: skipped unasked
    if (all)
      return TReplaceAnswer::Yes;
    edits.Write(); // the prompt shows the text as it is
    const TReplaceAnswer answer = prompt ? prompt(m, matched) : TReplaceAnswer::Cancel;
    if (answer == TReplaceAnswer::Cancel) {
      result.Cancelled = true;
      --result.Matches;
      return std::nullopt;
    }
    all = answer == TReplaceAnswer::YesToAll;
    return answer;
  };
  const auto met = [&](const TTextMatch &m, TReplaceAnswer answer) {
    result.LastStart = m.Start;
    result.LastLength = m.Length;
    if (answer == TReplaceAnswer::No)
      return false;
    edits.Add(m.Start, m.Length, m.Replacement);
    ++result.Replaced;
    result.LastLength = m.Replacement.size();
    return true;
  };

  if (!options.Backwards) {
    // After a replacement the walk resumes behind the inserted text; an empty match steps one
    // character on.
    TForwardText text(original, from, LookBehindReach(pattern, options));
    for (;;) {
      qsizetype posInView = 0;
      const QStringView view = text.View(&posInView);
      const std::optional<TTextMatch> found =
          Find(view, search, posInView, replaceText, text.LineEnd() - text.Pos() + posInView);
      if (!found)
        break;
      const qsizetype start = text.Pos() + found->Start - posInView; // in the text as it was
      const TTextMatch m{text.Now(start), found->Length, found->Replacement};
      const std::optional<TReplaceAnswer> answer =
          answerFor(m, view.mid(found->Start, found->Length).toString());
      if (!answer)
        break;
      const bool replaced = met(m, *answer);
      const qsizetype to = start + m.Length + (m.Length == 0 ? 1 : 0);
      if (to > text.Size())
        break;
      if (replaced)
        text.Replace(start, m.Length, m.Replacement, to);
      else
        text.MoveTo(to);
    }
  } else {
    // Backwards the walk meets the matches of the text as it was, last first, as steps of Find
    // previous would (text left of a match never moves; an empty match steps one character
    // back). A regular expression's matches of a line are found once, from the line's start,
    // for every match the walk meets there.
    qsizetype pos = from;
    std::vector<TTextMatch> line; // the line's matches not yet met
    qsizetype lineStart = -1;     // the start of the line they are of
    for (;;) {
      std::optional<TTextMatch> found;
      if (!options.RegExp) {
        found = pos >= 0 ? Find(original, search, pos, replaceText) : std::nullopt;
      } else if (pattern.isEmpty() || !search.Valid) {
        break;
      } else {
        while (!line.empty() && line.back().Start + line.back().Length > pos)
          line.pop_back();
        while (line.empty() && pos >= 0 && lineStart != 0) {
          // The line before (the first time: the line `pos` lies in).
          qsizetype at = lineStart < 0 ? pos : lineStart - 1;
          if (InsideCrLf(original, at))
            --at;
          lineStart = SearchLineStart(original, at);
          line = LineMatches(original, lineStart, SearchLineEnd(original, at), search, pos,
                             replaceText);
        }
        if (!line.empty()) {
          found = std::move(line.back());
          line.pop_back();
        }
      }
      if (!found)
        break;
      const TTextMatch &m = *found;
      const std::optional<TReplaceAnswer> answer = answerFor(m, original.mid(m.Start, m.Length));
      if (!answer)
        break;
      met(m, *answer);
      pos = m.Length == 0 ? m.Start - 1 : m.Start;
    }
  }
  edits.Write();
  return result;
}

QPoint ConfirmReplacePosition(const QRect &editorRect, const QSize &dialogSize, int x, int y1,
                              int y2) {
  const int w = editorRect.width();
  const int h = editorRect.height();
  const int right = editorRect.left() + w;
  if (dialogSize.width() >= w)
    x = editorRect.left() - (dialogSize.width() - w) / 2;
  else if (x + dialogSize.width() > right)
    x = right - dialogSize.width();
  int y;
  if (y2 > editorRect.top() + h * 2 / 3)
    y = y1 - dialogSize.height() - 4;
  else
    y = y2 + 4;
  return QPoint(x, y);
}

} // namespace Mavorin::IdeCore
