#include "idecore/editortext.h"

#include "shared/format.h"
#include "shared/i18n.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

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
  QString out;
  out.reserve(text.size());
  qsizetype blanksFrom = -1; // the start of a run of spaces and tabs not yet written
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (blanksFrom < 0)
        blanksFrom = i;
      continue;
    }
    // Blanks before a line end are left out; blanks before anything else are kept.
    if (blanksFrom >= 0 && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
      out.append(QStringView(text).sliced(blanksFrom, i - blanksFrom));
    blanksFrom = -1;
    out.append(c);
  }
  return out;
}

QString EncodingNotice(const QString &path, Shared::TTextEncoding encoding) {
  if (encoding != Shared::TTextEncoding::Windows1252)
    return {};
  return mvr::format(Shared::Tr("%s is not UTF-8 text: read as Windows-1252; saving writes UTF-8"),
                     QDir::toNativeSeparators(path));
}

bool IsIdentChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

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

bool IsWordAt(const QString &text, qsizetype start, qsizetype length) {
  if (length <= 0)
    return false;
  const bool leftOk = start == 0 || !IsIdentChar(text.at(start - 1));
  const qsizetype end = start + length;
  const bool rightOk = end >= text.size() || !IsIdentChar(text.at(end));
  return leftOk && rightOk;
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

// Every match of a regular expression, in text order, checking whole words when asked.
std::optional<TTextMatch> FindRegExp(const QString &text, const QString &pattern, qsizetype from,
                                     const TSearchOptions &options, const QString &replaceText) {
  QRegularExpression::PatternOptions po = QRegularExpression::MultilineOption;
  if (!options.MatchCase)
    po |= QRegularExpression::CaseInsensitiveOption;
  const QRegularExpression re(pattern, po);
  if (!re.isValid())
    return std::nullopt;
  if (!options.Backwards) {
    qsizetype at = from;
    while (at <= text.size()) {
      const QRegularExpressionMatch m = re.match(text, at);
      if (!m.hasMatch())
        return std::nullopt;
      const qsizetype start = m.capturedStart(), len = m.capturedLength();
      if (!options.WholeWord || IsWordAt(text, start, len))
        return TTextMatch{start, len, ExpandReplacement(m, replaceText)};
      at = start + 1;
    }
    return std::nullopt;
  }
  std::optional<TTextMatch> last;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype start = m.capturedStart(), len = m.capturedLength();
    if (start + len > from)
      break;
    if (!options.WholeWord || IsWordAt(text, start, len))
      last = TTextMatch{start, len, ExpandReplacement(m, replaceText)};
  }
  return last;
}

} // namespace

std::optional<TTextMatch> FindMatch(const QString &text, const QString &pattern, qsizetype from,
                                    const TSearchOptions &options, const QString &replaceText) {
  if (pattern.isEmpty())
    return std::nullopt;
  from = std::clamp<qsizetype>(from, 0, text.size());
  if (options.RegExp)
    return FindRegExp(text, pattern, from, options, replaceText);
  const Qt::CaseSensitivity cs = options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const qsizetype len = pattern.size();
  if (!options.Backwards) {
    for (qsizetype at = text.indexOf(pattern, from, cs); at >= 0;
         at = text.indexOf(pattern, at + 1, cs))
      if (!options.WholeWord || IsWordAt(text, at, len))
        return TTextMatch{at, len, replaceText};
    return std::nullopt;
  }
  qsizetype at = from - len;
  while (at >= 0) {
    at = text.lastIndexOf(pattern, at, cs);
    if (at < 0)
      break;
    if (!options.WholeWord || IsWordAt(text, at, len))
      return TTextMatch{at, len, replaceText};
    --at;
  }
  return std::nullopt;
}

TReplaceResult ReplaceAll(ITextBuffer &buffer, const QString &pattern, const QString &replaceText,
                          qsizetype from, const TSearchOptions &options,
                          const std::function<TReplaceAnswer(const TTextMatch &,
                                                             const QString &)> &prompt) {
  TReplaceResult result;
  bool all = false;
  qsizetype pos = from;
  for (;;) {
    const QString text = buffer.Text();
    if (pos < 0 || pos > text.size())
      break;
    const std::optional<TTextMatch> found = FindMatch(text, pattern, pos, options, replaceText);
    if (!found)
      break;
    const TTextMatch &m = *found;
    const QString matched = text.mid(m.Start, m.Length);
    ++result.Matches;
    TReplaceAnswer answer = TReplaceAnswer::Yes;
    if (matched == m.Replacement)
      answer = TReplaceAnswer::No; // replacing by the same text: skipped unasked
    else if (!all)
      answer = prompt ? prompt(m, matched) : TReplaceAnswer::Cancel;
    if (answer == TReplaceAnswer::Cancel) {
      result.Cancelled = true;
      --result.Matches;
      break;
    }
    if (answer == TReplaceAnswer::YesToAll)
      all = true;
    qsizetype endOfMatch = m.Start + m.Length;
    result.LastStart = m.Start;
    result.LastLength = m.Length;
    if (answer != TReplaceAnswer::No) {
      buffer.Replace(m.Start, m.Length, m.Replacement);
      ++result.Replaced;
      endOfMatch = m.Start + m.Replacement.size();
      result.LastLength = m.Replacement.size();
    }
    if (!options.Backwards) {
      // Resume behind what is there now; an empty match steps one character on.
      pos = m.Length == 0 ? endOfMatch + 1 : endOfMatch;
    } else {
      // Text left of the match never moves; an empty match steps one character back.
      pos = m.Length == 0 ? m.Start - 1 : m.Start;
    }
  }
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
