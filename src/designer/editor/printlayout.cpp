/*
 * Turns the text and styles of a QsciScintilla into runs of one style each, with every line break
 * as a run of its own, and pairs each style that occurs with a colour and font from the editor's
 * lexer. TPageText then lays that text out on printed pages. Each NextPage call loads logical
 * lines one at a time from the runs, splits each into visual lines that fit the area's width
 * beside an optional line-number column, and paints them. Fonts and line height are measured once
 * on the first page's device. The layout position carries over between calls, so pages come out in
 * order and in one pass only, since loaded runs are emptied.
 */
#include "designer/editor/printlayout.h"

#include "shared/strutils.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Mavorin::Designtime {

using Sci = QsciScintillaBase;
using Shared::TStrUtils;

// Styles are read per byte of the UTF-8 text; a run ends where the style changes or at a line
// break, and each '\n' becomes its own run with the style current before it. For example "ab\ncd",
// with a in style 1 and the rest in style 2, gives (1,"a") (2,"b") (2,"\n") (2,"cd").
QList<TStyledRun> StyledRunsOf(QsciScintilla *copy) {
  const int length = int(copy->SendScintilla(Sci::SCI_GETLENGTH));
  QByteArray bytes(length + 1, '\0');
  // SCI_GETTEXT writes a terminating nul, hence the extra byte that the truncate drops again.
  copy->SendScintilla(Sci::SCI_GETTEXT, long(length + 1), bytes.data());
  bytes.truncate(length);
  QList<TStyledRun> runs;
  int start = 0;
  auto flush = [&](int end) {
    if (end <= start)
      return;
    const int style = int(copy->SendScintilla(Sci::SCI_GETSTYLEAT, long(start)));
    QString text = QString::fromUtf8(bytes.constData() + start, end - start);
    // Carriage returns are dropped so CRLF text gives the same runs as LF text; a run that held
    // only '\r' is skipped.
    text.remove(QLatin1Char('\r'));
    if (!text.isEmpty())
      runs.append({style, text});
  };
  int style = length ? int(copy->SendScintilla(Sci::SCI_GETSTYLEAT, 0L)) : 0;
  for (int i = 0; i < length; ++i) {
    if (bytes[i] == '\n') {
      flush(i);
      runs.append({style, QStringLiteral("\n")});
      start = i + 1;
      continue;
    }
    const int s = int(copy->SendScintilla(Sci::SCI_GETSTYLEAT, long(i)));
    if (s != style) {
      flush(i);
      start = i;
      style = s;
    }
  }
  flush(length);
  return runs;
}

// Takes the look of each style from its first run; without a lexer every style is black in the
// editor's font.
QMap<int, TStyleLook> StyleLooksOf(QsciScintilla *copy, const QList<TStyledRun> &runs) {
  QMap<int, TStyleLook> looks;
  const QsciLexer *lexer = copy->lexer();
  for (const TStyledRun &run : runs) {
    if (looks.contains(run.Style))
      continue;
    TStyleLook look;
    look.Color = lexer ? lexer->color(run.Style) : QColor(Qt::black);
    look.Font = lexer ? lexer->font(run.Style) : copy->font();
    look.Bold = look.Font.bold();
    look.Italic = look.Font.italic();
    looks.insert(run.Style, look);
  }
  return looks;
}

// ---- pages ----------------------------------------------------------------------------------

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

struct TPageText::TState {
  TPageTextLook Look;
  QFont NumberFont;
  int TabWidth = 8;
  QList<TStyledRun> Runs;
  QMap<int, TStyleLook> Looks;
  int LineCount = 1;

  // Measures on the device painted on, taken at the first page.
  bool Measured = false;
  QHash<int, int> FontOfStyle; // style -> index into Fonts and Metrics (0: the numbers' font)
  std::vector<QFont> Fonts;
  std::vector<QFontMetricsF> Metrics;
  // The style sits in the high 32 bits of the key and the code point in the low ones.
  QHash<quint64, qreal> Widths; // (style, code point) -> advance
  qreal LineHeight = 1;
  qreal Ascent = 0;
  qreal NumberWidth = 0;
  qreal NumberGap = 0;
  qreal TabStop = 1;

  // Where the layout stands: the next run to read, and the line being laid out.
  qsizetype NextRun = 0;
  bool MoreLines = true; // a line still to be read
  bool Loaded = false;   // Text holds a line not wholly on a page yet
  int Number = 0;        // its number, from 1
  QString Text;
  QList<int> RunStart; // where each of its runs starts in Text
  QList<int> RunStyle;
  int Pos = 0; // the first character not on a page yet

  // The visual line found last: its characters and their left edges from its start.
  int From = 0;
  int To = 0;
  std::vector<qreal> Xs;

  // Fonts are deduplicated, so styles sharing a font share one metrics entry. The line height is
  // the ceiling of the largest line spacing among all fonts, at least 1. The tab stop uses the
  // space width of the numbers' font: a tab width of 4 and a space of 7.2 give 28.8.
  void Measure(QPaintDevice *device) {
    Measured = true;
    Fonts.push_back(NumberFont);
    Metrics.emplace_back(NumberFont, device);
    qreal height = Metrics[0].lineSpacing();
    qreal ascent = Metrics[0].ascent();
    for (auto it = Looks.cbegin(); it != Looks.cend(); ++it) {
      const auto same = std::find(Fonts.cbegin(), Fonts.cend(), it->Font);
      if (same != Fonts.cend()) {
        FontOfStyle.insert(it.key(), int(same - Fonts.cbegin()));
        continue;
      }
      FontOfStyle.insert(it.key(), int(Metrics.size()));
      Fonts.push_back(it->Font);
      Metrics.emplace_back(it->Font, device);
      height = std::max(height, Metrics.back().lineSpacing());
      ascent = std::max(ascent, Metrics.back().ascent());
    }
    LineHeight = std::max<qreal>(1, std::ceil(height));
    Ascent = ascent;
    TabStop = std::max<qreal>(1, TabWidth * Metrics[0].horizontalAdvance(QLatin1Char(' ')));
    if (Look.LineNumbers) {
      // At least five digit places; 123456 lines widen the column to six, plus one digit's width
      // as the gap before the text.
      const int digits = std::max(5, int(QString::number(LineCount).size()));
      NumberGap = Metrics[0].horizontalAdvance(QLatin1Char('0'));
      NumberWidth = Metrics[0].horizontalAdvance(QString(digits, QLatin1Char('0'))) + NumberGap;
    }
  }

  const QFontMetricsF &MetricsOf(int style) const {
    // Styles that were not measured use the numbers' font.
    return Metrics[size_t(FontOfStyle.value(style, 0))];
  }

  qreal Width(int style, int at, int length) {
    const QChar c = Text.at(at);
    char32_t code = c.unicode();
    // A single code unit or a surrogate pair is cached per style and code point; longer clusters,
    // such as a letter with a combining mark, are measured each time.
    if (length == 2 && c.isHighSurrogate())
      code = QChar::surrogateToUcs4(c, Text.at(at + 1));
    else if (length != 1)
      return MetricsOf(style).horizontalAdvance(Text.mid(at, length));
    const quint64 key = (quint64(quint32(style)) << 32) | code;
    const auto found = Widths.constFind(key);
    if (found != Widths.cend())
      return *found;
    const qreal width = MetricsOf(style).horizontalAdvance(Text.mid(at, length));
    Widths.insert(key, width);
    return width;
  }

  // The characters from `at` that are drawn as one: a code point with the marks that follow it,
  // and what a zero-width joiner joins to it.
  int ClusterLength(int at) const {
    // Always at least 1. For example "e" followed by U+0301 gives 2; an emoji pair, a zero-width
    // joiner and a second pair give 5, since the joiner lets the next code point join although it
    // is no mark.
    const int n = int(Text.size());
    int end = at + 1;
    if (Text.at(at).isHighSurrogate() && end < n && Text.at(end).isLowSurrogate())
      ++end;
    bool joined = false;
    while (end < n) {
      char32_t code = Text.at(end).unicode();
      int length = 1;
      if (Text.at(end).isHighSurrogate() && end + 1 < n && Text.at(end + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(Text.at(end), Text.at(end + 1));
        length = 2;
      }
      if (!joined && !QChar::isMark(code) && code != 0x200D)
        break;
      joined = code == 0x200D;
      end += length;
    }
    return end - at;
  }

  // Gathers the runs up to the next line-break run into Text. MoreLines stays true only when a
  // break ended the line, so the last line is the one reaching the end of the runs; an empty text
  // still yields one empty line.
  bool LoadLine() {
    if (!MoreLines)
      return false;
    Text.clear();
    RunStart.clear();
    RunStyle.clear();
    Pos = 0;
    ++Number;
    MoreLines = false;
    while (NextRun < Runs.size()) {
      TStyledRun &run = Runs[NextRun++];
      if (run.Text == QLatin1String("\n")) {
        MoreLines = true;
        break;
      }
      RunStart.append(int(Text.size()));
      RunStyle.append(run.Style);
      Text += run.Text;
      run.Text = QString(); // read: the line holds it now
    }
    Loaded = true;
    return true;
  }

  // The next visual line of the loaded line, `width` wide: [From, To) with Xs.
  void NextVisualLine(qreal width) {
    const int n = int(Text.size());
    From = Pos;
    Xs.clear();
    // The run holding Pos is the last one starting at or before it; it is -1 on an empty line,
    // where style 0 is used.
    int run = int(std::upper_bound(RunStart.cbegin(), RunStart.cend(), Pos) - RunStart.cbegin()) - 1;
    qreal x = 0;
    int lastBreak = -1;
    int i = Pos;
    while (i < n) {
      while (run + 1 < RunStart.size() && RunStart[run + 1] <= i)
        ++run;
      const int length = ClusterLength(i);
      const QChar c = Text.at(i);
      // A tab reaches the next tab stop: at x 30 with stops of 28.8 it is 27.6 wide.
      const qreal w = c == QLatin1Char('\t') ? TabStop - std::fmod(x, TabStop)
                                             : Width(run >= 0 ? RunStyle[run] : 0, i, length);
      // A break may come before a character that follows a blank, or before a word character that
      // follows a non-word one.
      if (Look.WordWrap && i > From && !IsBlank(c)) {
        const QChar before = Text.at(i - 1);
        if (IsBlank(before) || (!TStrUtils::IsWordChar(before) && TStrUtils::IsWordChar(c)))
          lastBreak = i;
      }
      // Blanks at the edge hang over it: the line breaks after them.
      if (x + w > width && i > From && !(Look.WordWrap && IsBlank(c))) {
        // The first cluster of a visual line always stays on it, so each line advances. Without
        // word wrap, or with no break found, the line breaks right before the overflowing
        // character, so text never runs past the width.
        To = Look.WordWrap && lastBreak > From ? lastBreak : i;
        // Drops the edges of characters moved to the next visual line; a word break lands after
        // the blanks, so the next line starts at the word.
        Xs.resize(size_t(To - From));
        Pos = To;
        return;
      }
      Xs.insert(Xs.end(), size_t(length), x); // each character of the cluster at its left edge
      x += w;
      i += length;
    }
    To = n;
    Pos = n;
  }

  // The line number is drawn only on a logical line's first visual line, right-aligned in the
  // column, in black.
  void PaintVisualLine(QPainter &painter, qreal left, qreal top, bool first) {
    const qreal baseline = top + Ascent;
    if (Look.LineNumbers && first) {
      painter.setFont(NumberFont);
      painter.setPen(Qt::black);
      const QString number = QString::number(Number);
      painter.drawText(QPointF(left + NumberWidth - NumberGap - Metrics[0].horizontalAdvance(number),
                               baseline),
                       number);
    }
    const qreal textLeft = left + NumberWidth;
    // Neighbouring stretches in the same font and colour are drawn as one piece (blanks take any
    // colour); a tab ends a piece, the text after it is drawn where it was measured.
    int pieceStart = -1;
    int pieceFont = 0;
    QColor pieceColor;
    bool pieceBlank = true;
    const auto flush = [&](int end) {
      // Pieces of spaces only are not drawn.
      if (pieceStart >= 0 && end > pieceStart && !pieceBlank) {
        painter.setFont(Fonts[size_t(pieceFont)]);
        painter.setPen(pieceColor);
        painter.drawText(QPointF(textLeft + Xs[size_t(pieceStart - From)], baseline),
                         Text.mid(pieceStart, end - pieceStart));
      }
      pieceStart = -1;
    };
    int run = int(std::upper_bound(RunStart.cbegin(), RunStart.cend(), From) - RunStart.cbegin()) - 1;
    for (int at = From; at < To; ++run) {
      const int runEnd = run + 1 < RunStart.size() ? RunStart[run + 1] : int(Text.size());
      const int end = std::min(To, runEnd);
      const int style = run >= 0 ? RunStyle[run] : 0;
      const int font = FontOfStyle.value(style, 0);
      const auto look = Looks.constFind(style);
      const QColor color =
          Look.Colors && look != Looks.cend() ? look->Color : QColor(Qt::black);
      for (int piece = at; piece < end;) {
        if (Text.at(piece) == QLatin1Char('\t')) {
          flush(piece);
          ++piece;
          continue;
        }
        int pieceEnd = piece;
        bool blank = true;
        while (pieceEnd < end && Text.at(pieceEnd) != QLatin1Char('\t')) {
          blank = blank && Text.at(pieceEnd) == QLatin1Char(' ');
          ++pieceEnd;
        }
        // For example, a blue "if", a black space and a black "x" in one font give two pieces: the
        // space joins "if", and "x" differs in colour.
        const bool joins = pieceStart >= 0 && font == pieceFont &&
                           (blank || pieceBlank || color == pieceColor);
        if (!joins) {
          flush(piece);
          pieceStart = piece;
          pieceFont = font;
          pieceBlank = true;
        }
        if (!blank && pieceBlank) {
          pieceColor = color;
          pieceBlank = false;
        }
        piece = pieceEnd;
      }
      at = end;
    }
    flush(To);
  }
};

TPageText::TPageText(QsciScintilla *copy, const TPageTextLook &look, const QFont &numberFont)
    : d_(std::make_unique<TState>()) {
  d_->Look = look;
  d_->NumberFont = numberFont;
  d_->TabWidth = std::max(1, copy->tabWidth());
  d_->Runs = StyledRunsOf(copy);
  // A text that ends with a line break has no empty line after it on paper.
  if (!d_->Runs.isEmpty() && d_->Runs.back().Text == QLatin1String("\n"))
    d_->Runs.removeLast();
  d_->Looks = StyleLooksOf(copy, d_->Runs);
  // LineCount counts the line-break runs left after the trailing one is dropped, so it matches the
  // lines printed and sets the number column's width.
  d_->LineCount = 1 + int(std::count_if(d_->Runs.cbegin(), d_->Runs.cend(), [](const TStyledRun &r) {
                    return r.Text == QLatin1String("\n");
                  }));
}

TPageText::~TPageText() = default;

// True once no line is loaded and no line break remains to start another.
bool TPageText::AtEnd() const { return !d_->Loaded && !d_->MoreLines; }

bool TPageText::NextPage(QPainter &painter, const QRect &area, bool drawing) {
  TState &s = *d_;
  // Measured on the first page's device only; later pages reuse these measures.
  if (!s.Measured)
    s.Measure(painter.device());
  // The text width excludes the number column and is at least 1.
  const qreal width = std::max<qreal>(1, area.width() - s.NumberWidth);
  qreal top = area.top();
  painter.save();
  // A page holds at least one visual line, even when the area is lower than a line.
  do {
    if (!s.Loaded && !s.LoadLine())
      break;
    const bool first = s.Pos == 0;
    s.NextVisualLine(width);
    // With drawing false the layout still advances, so pages can be counted without painting.
    if (drawing)
      s.PaintVisualLine(painter, area.left(), top, first);
    // A finished line is released so the next pass loads a new one.
    if (s.Pos >= s.Text.size()) {
      s.Loaded = false;
      s.Text = QString();
    }
    top += s.LineHeight;
  } while (top + s.LineHeight <= area.bottom() + 1);
  painter.restore();
  return !AtEnd();
}

} // namespace Mavorin::Designtime
