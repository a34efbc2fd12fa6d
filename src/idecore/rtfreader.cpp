/*
 * Turns rich text into paragraphs and renders them. TRtfParser walks the bytes once, keeping a
 * stack of group states that '{' copies and '}' pops, so formatting set inside a group ends with
 * it. Text passes through Put, which sends it to the current paragraph's runs, to the list marker
 * buffer, or nowhere, depending on the group's destination. Paragraph marks close a paragraph and
 * read its list marker. ReadRtf uses the parser only for input that starts like RTF and otherwise
 * reads plain lines. RtfToHtml and RtfToPlainText both work from ReadRtf's paragraphs.
 */
#include "idecore/rtfreader.h"

#include "shared/textfile.h"

#include <QStringDecoder>
#include <algorithm>
#include <iterator>

namespace Mavorin::IdeCore {

namespace {

// Groups that hold no text of the document (or text this reader does not show).
const char *const kSkippedDestinations[] = {
    "fonttbl",   "colortbl",     "stylesheet", "info",      "pict",      "header",
    "headerl",   "headerr",      "headerf",    "footer",    "footerl",   "footerr",
    "footerf",   "footnote",     "listtable",  "listoverridetable",      "rsidtbl",
    "generator", "xmlnstbl",     "themedata",  "colorschememapping",     "latentstyles",
    "datastore", "object",       "fldinst",    "pn",        "filetbl",   "revtbl",
    "nonshppict", "shppict",     "bkmkstart",  "bkmkend",   "annotation", "atnid",
    "template",  "userprops",    "docvar",     "mmathPr",   "wgrffmtfilter", "pgdsctbl"};

// Linear search through the table; a word matches only in full, not by prefix.
bool IsSkippedDestination(const QByteArray &word) {
  return std::any_of(std::begin(kSkippedDestinations), std::end(kSkippedDestinations),
                     [&](const char *d) { return word == d; });
}

// The control words that stand for one character (the wide spaces are read as plain ones).
struct TSymbolWord {
  const char *Word;
  char16_t Char;
};
constexpr TSymbolWord kSymbolWords[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
    {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", ' '},
    {"enspace", ' '},   {"qmspace", ' '},
};

// The character of a symbol word; 0 for any other word.
char16_t SymbolOf(const QByteArray &word) {
  // A returned 0 means "no symbol", which Word's if-condition relies on.
  for (const TSymbolWord &symbol : kSymbolWords)
    if (word == symbol.Word)
      return symbol.Char;
  return 0;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads from the right, subtracting a value smaller than the largest seen so far. "iv" gives v=5,
// then i=1 < 5, so 5-1=4. Any non-roman letter, or a total outside 1..3999, gives 0. Non-canonical
// forms such as "iiii" still count (4).
int RomanValue(const QString &text) {
  int total = 0;
  int previous = 0;
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    int v = 0;
    switch (text[i].toLower().toLatin1()) {
    case 'i': v = 1; break;
    case 'v': v = 5; break;
    case 'x': v = 10; break;
    case 'l': v = 50; break;
    case 'c': v = 100; break;
    case 'd': v = 500; break;
    case 'm': v = 1000; break;
    default: return 0;
    }
    total += v < previous ? -v : v;
    previous = std::max(previous, v);
  }
  return total > 0 && total < 4000 ? total : 0;
}

// The group state: the parser copies it into a nested group and restores it when the group ends.
struct TState {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TRtfAlignment Alignment = TRtfAlignment::Left;
  int ListLevel = -1; // \ilvl, -1 when not given
  int ListId = 0;     // \ls
  int LeftIndent = 0; // \li, twips
  int UnicodeSkip = 1;
  // Where Put sends text: into the paragraph, nowhere, or into the list marker being read.
  enum TDestination { Text, Skip, Marker } Destination = Text;
};

class TRtfParser {
public:
  explicit TRtfParser(const QByteArray &in) : in_(in) {}

  std::vector<TRtfParagraph> Run() {
    // The root state. '}' never pops it, so State() always has a state to return.
    stack_.push_back(TState{});
    while (i_ < in_.size())
      Next();
    // A last paragraph without a closing \par is kept (Ended false) if it has text or a marker.
    if (!current_.Runs.empty() || hasMarker_)
      EndParagraph(false);
    return std::move(out_);
  }

private:
  TState &State() { return stack_.back(); }

  void Next() {
    const char c = in_[i_];
    if (c == '{') {
      ++i_;
      // Past kMaxRtfDepth, groups are only counted in overflow_. Their text is dropped, and the
      // matching '}' uncounts them before any real state is popped.
      if (int(stack_.size()) >= kMaxRtfDepth)
        ++overflow_;
      else
        stack_.push_back(stack_.back());
      pendingSkip_ = 0;
      return;
    }
    if (c == '}') {
      ++i_;
      if (overflow_ > 0)
        --overflow_;
      else if (stack_.size() > 1)
        stack_.pop_back();
      pendingSkip_ = 0;
      return;
    }
    if (c == '\\') {
      ++i_;
      Control();
      return;
    }
    ++i_;
    // Bare line ends are not significant in RTF; only \par and \<line end> break paragraphs.
    if (c == '\r' || c == '\n')
      return;
    if (c == '\t') {
      Put(QLatin1Char('\t'));
      return;
    }
    // Other control bytes carry no text.
    if (uchar(c) < 0x20)
      return;
    if (uchar(c) < 0x80) {
      Put(QLatin1Char(c));
      return;
    }
    // An 8-bit byte written as it is: the Windows code page of such files.
    const QString decoded = Shared::DecodeCp1252(QByteArray(1, c));
    if (!decoded.isEmpty())
      Put(decoded[0]);
  }

  void Control() {
    if (i_ >= in_.size())
      return;
    const char s = in_[i_];
    // A control symbol: a backslash followed by one non-letter.
    if (!IsLetter(s)) {
      ++i_;
      Symbol(s);
      return;
    }
    const qsizetype start = i_;
    while (i_ < in_.size() && IsLetter(in_[i_]))
      ++i_;
    const QByteArray word = in_.mid(start, i_ - start);
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    // A '-' counts as a sign only when a digit follows; otherwise it stays in the input as text.
    if (i_ < in_.size() && in_[i_] == '-' && i_ + 1 < in_.size() && IsDigit(in_[i_ + 1])) {
      negative = true;
      ++i_;
    }
    while (i_ < in_.size() && IsDigit(in_[i_])) {
      hasParam = true;
      // Capped at 2^30 so long digit strings cannot overflow; the int cast below then always fits.
      param = std::min(param * 10 + (in_[i_] - '0'), 1LL << 30);
      ++i_;
    }
    if (negative)
      param = -param;
    if (i_ < in_.size() && in_[i_] == ' ')
      ++i_; // the delimiter belongs to the control word
    Word(word, hasParam, int(param));
  }

  void Symbol(char s) {
    switch (s) {
    case '\\':
    case '{':
    case '}':
      Put(QLatin1Char(s));
      return;
    case '\'': {
      bool ok = false;
      // \'hh takes the next two bytes as hex. With fewer than two bytes left, reading jumps to the
      // end. Bad hex sets ok false, and the character is dropped.
      const int value = i_ + 1 < in_.size() ? in_.mid(i_, 2).toInt(&ok, 16) : 0;
      if (i_ + 1 < in_.size())
        i_ += 2;
      else
        i_ = in_.size();
      if (!ok)
        return;
      const QString decoded = Shared::DecodeCp1252(QByteArray(1, char(value)));
      // Decoded control characters other than tab are dropped, as raw ones are in Next.
      if (!decoded.isEmpty() && (decoded[0].unicode() >= 0x20 || decoded[0] == u'\t'))
        Put(decoded[0]);
      return;
    }
    case '\r':
    case '\n': // \<line end> is a paragraph mark
      Paragraph();
      return;
    case '~':
      Put(QChar(0x00A0));
      return;
    case '_':
      Put(QChar(0x2011));
      return;
    case '*':
      // An optional destination: none of those holds text this reader shows.
      if (State().Destination == TState::Text)
        State().Destination = TState::Skip;
      return;
    default: // \-, \:, \| ...
      return;
    }
  }

  void Word(const QByteArray &word, bool hasParam, int param) {
    TState &state = State();
    // A flag word turns on with no parameter or a non-zero one: \b sets bold and \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
      Paragraph();
    } else if (word == "line") {
      Put(QLatin1Char('\n'));
    } else if (word == "tab" || word == "cell") {
      Put(QLatin1Char('\t'));
    } else if (word == "pntext" || word == "listtext") {
      // The marker group is read only in a visible text destination; nested or overflowed marker
      // groups are skipped instead.
      if (state.Destination == TState::Text && overflow_ == 0) {
        state.Destination = TState::Marker;
        marker_.clear();
        hasMarker_ = true;
      } else {
        state.Destination = TState::Skip;
      }
    } else if (IsSkippedDestination(word)) {
      state.Destination = TState::Skip;
    } else if (word == "bin") {
      // Binary data: its bytes are no RTF.
      i_ += std::clamp<qsizetype>(param, 0, in_.size() - i_);
    } else if (word == "b") {
      state.Bold = on;
    } else if (word == "i") {
      state.Italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "uldash" || word == "ulth") {
      state.Underline = on;
    } else if (word == "ulnone") {
      state.Underline = false;
    } else if (word == "plain") {
      state.Bold = state.Italic = state.Underline = false;
    } else if (word == "pard") {
      state.Alignment = TRtfAlignment::Left;
      state.ListLevel = -1;
      state.ListId = 0;
      state.LeftIndent = 0;
    } else if (word == "ql") {
      state.Alignment = TRtfAlignment::Left;
    } else if (word == "qc") {
      state.Alignment = TRtfAlignment::Center;
    } else if (word == "qr") {
      state.Alignment = TRtfAlignment::Right;
    } else if (word == "qj") {
      state.Alignment = TRtfAlignment::Justify;
    } else if (word == "ls") {
      state.ListId = param;
    } else if (word == "ilvl") {
      state.ListLevel = param;
    } else if (word == "li") {
      state.LeftIndent = param;
    } else if (word == "uc") {
      state.UnicodeSkip = std::clamp(param, 0, 16);
    } else if (word == "u") {
      int code = param;
      if (code < 0)
        code += 65536;
      if (code >= 0x20 && code <= 0xFFFF)
        Put(QChar(char16_t(code)));
      // Set even when the character was dropped, so the fallback that follows is still skipped.
      pendingSkip_ = state.UnicodeSkip;
    } else if (const char16_t symbol = SymbolOf(word)) {
      Put(QChar(symbol));
    }
  }

  void Put(QChar c) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (overflow_ > 0)
      return;
    const TState &state = State();
    switch (state.Destination) {
    case TState::Skip:
      return;
    case TState::Marker:
      marker_ += c;
      return;
    case TState::Text:
      break;
    }
    std::vector<TRtfRun> &runs = current_.Runs;
    // Consecutive characters with the same formatting extend one run; any change starts a new run.
    if (runs.empty() || runs.back().Bold != state.Bold || runs.back().Italic != state.Italic ||
        runs.back().Underline != state.Underline)
      runs.push_back({QString(), state.Bold, state.Italic, state.Underline});
    runs.back().Text += c;
  }

  void Paragraph() {
    // Paragraph marks inside skipped groups, marker groups or overflowed groups do not split the
    // text.
    if (overflow_ > 0 || State().Destination != TState::Text)
      return;
    EndParagraph(true);
  }

  void EndParagraph(bool ended) {
    const TState &state = State();
    current_.Alignment = state.Alignment;
    current_.Ended = ended;
    // A paragraph is a list item if a marker group was read or a list id was set.
    if (hasMarker_ || state.ListId > 0) {
      int level = state.ListLevel;
      if (level < 0)
        level = state.LeftIndent > 720 ? (state.LeftIndent - 1) / 720 : 0;
      current_.Level = std::clamp(level, 0, kMaxRtfListLevels - 1);
      ReadMarker();
      if (current_.List != TRtfList::Bullet)
        current_.Marker = WrittenMarker();
    }
    // The marker buffer is cleared for the next paragraph along with the paragraph itself.
    out_.push_back(std::move(current_));
    current_ = TRtfParagraph();
    marker_.clear();
    hasMarker_ = false;
  }

  // The marker as its writer put it before the item, without spaces.
  QString WrittenMarker() const {
    QString t;
    for (QChar c : marker_)
      if (!c.isSpace())
        t += c;
    return t;
  }

  // The kind and number of a list item from the marker its writer put before it: "1.", "(2)",
  // "b)", "iv." are numbered; anything else ("·", "o", "§", none) is a bullet.
  void ReadMarker() {
    current_.List = TRtfList::Bullet;
    QString t = WrittenMarker();
    // Strips at most one leading '(' and one trailing '.' or ')': "(b)" gives "b" and "iv." gives
    // "iv".
    if (t.startsWith(QLatin1Char('(')))
      t.remove(0, 1);
    const bool punctuated = t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char(')'));
    if (punctuated)
      t.chop(1);
    // More than nine characters is a bullet, which also keeps toInt within int range.
    if (t.isEmpty() || t.size() > 9)
      return;
    bool isNumber = false;
    const int number = t.toInt(&isNumber);
    // toInt accepts a sign, so negative numbers are excluded here.
    if (isNumber && number >= 0) {
      current_.List = TRtfList::Decimal;
      current_.Number = number;
      return;
    }
    // An unpunctuated non-number such as "o" or "v" is a bullet.
    if (!punctuated)
      return;
    // Compared to its upper-case form: "IV" is upper and "iv" is lower.
    const bool upper = t == t.toUpper();
    const int roman = RomanValue(t);
    if (t.size() == 1 && t[0].isLetter() && t[0].unicode() < 0x80) {
      // "i." begins a roman list unless it follows "h." in a lettered one.
      const TRtfList alpha = upper ? TRtfList::UpperAlpha : TRtfList::LowerAlpha;
      const int letter = t[0].toLower().unicode() - 'a' + 1;
      const TRtfList romanKind = upper ? TRtfList::UpperRoman : TRtfList::LowerRoman;
      const TRtfParagraph *previous = PreviousItem();
      const bool continuesAlpha =
          previous && previous->List == alpha && previous->Number == letter - 1;
      const bool continuesRoman =
          previous && previous->List == romanKind && previous->Number == roman - 1;
      // A single letter becomes roman only if it has a roman value and does not continue a
      // lettered list, and either continues a roman list or is "i". "c." gives LowerAlpha 3. "v."
      // after "iv." gives LowerRoman 5. "v." with no previous item gives LowerAlpha 22.
      if (roman > 0 && !continuesAlpha && (continuesRoman || letter == 9)) {
        current_.List = romanKind;
        current_.Number = roman;
      } else {
        current_.List = alpha;
        current_.Number = letter;
      }
      return;
    }
    // Several letters: roman when valid ("iv." gives 4); otherwise, as with "ab.", the item stays
    // a bullet.
    if (roman > 0) {
      current_.List = upper ? TRtfList::UpperRoman : TRtfList::LowerRoman;
      current_.Number = roman;
    }
  }

  // The item before the current one at its level, when the list goes on up to it.
  const TRtfParagraph *PreviousItem() const {
    for (auto p = out_.rbegin(); p != out_.rend(); ++p) {
      // A paragraph outside any list, or a shallower item, ends the search; deeper items (a
      // sublist) are passed over.
      if (p->List == TRtfList::None || p->Level < current_.Level)
        return nullptr;
      if (p->Level == current_.Level)
        return &*p;
    }
    return nullptr;
  }

  // A reference: the input must outlive the parser, which ReadRtf guarantees by using it within
  // one expression.
  const QByteArray &in_;
  qsizetype i_ = 0;
  std::vector<TState> stack_;
  int overflow_ = 0;
  int pendingSkip_ = 0;
  std::vector<TRtfParagraph> out_;
  TRtfParagraph current_;
  QString marker_;
  bool hasMarker_ = false;
};

// Text that is no RTF: its lines as paragraphs.
std::vector<TRtfParagraph> ReadPlainLines(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Stateless UTF-8 decoding; any decoding error falls back to Windows-1252 for the whole input.
  QString text = utf8.decode(bytes);
  if (utf8.hasError())
    text = Shared::DecodeCp1252(bytes);
  text.remove(QLatin1Char('\r'));
  std::vector<TRtfParagraph> out;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const bool last = i == lines.size() - 1;
    // A final newline produces an empty last piece, which is not a paragraph: "a\nb\n" gives two
    // ended paragraphs, and "a\nb" leaves "b" not ended.
    if (last && lines[i].isEmpty())
      break;
    TRtfParagraph p;
    QString line;
    for (QChar c : lines[i])
      if (c.unicode() >= 0x20 || c == u'\t')
        line += c;
    if (!line.isEmpty())
      p.Runs.push_back({line});
    p.Ended = !last;
    out.push_back(std::move(p));
  }
  return out;
}

QString Escaped(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
    case '&': out += QLatin1String("&amp;"); break;
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    case '"': out += QLatin1String("&quot;"); break;
    // Line breaks within a paragraph (\line) become <br />.
    case '\n': out += QLatin1String("<br />"); break;
    default: out += c;
    }
  }
  return out;
}

QString RunsHtml(const TRtfParagraph &p) {
  QString out;
  for (const TRtfRun &run : p.Runs) {
    QString text = Escaped(run.Text);
    if (run.Underline)
      text = QLatin1String("<u>") + text + QLatin1String("</u>");
    if (run.Italic)
      text = QLatin1String("<i>") + text + QLatin1String("</i>");
    // Tags nest with bold outermost: <b><i><u>text</u></i></b>.
    if (run.Bold)
      text = QLatin1String("<b>") + text + QLatin1String("</b>");
    out += text;
  }
  return out;
}

// A paragraph as a block element: `tag` with its alignment and its content.
QString Block(const char *tag, const TRtfParagraph &p) {
  // Indexed by TRtfAlignment's order; Left adds no attribute.
  static const char *const kAlign[] = {"", " align=\"center\"", " align=\"right\"",
                                       " align=\"justify\""};
  QString content = RunsHtml(p);
  // Paragraphs follow each other without space, as in the writer's own view; spaces and tabs
  // are kept as written. An empty paragraph is a blank line (a rich text view drops an empty
  // block unless told it is one).
  QString style = QStringLiteral("margin-top:0px; margin-bottom:0px; white-space:pre-wrap;");
  if (content.isEmpty()) {
    style.prepend(QLatin1String("-qt-paragraph-type:empty; "));
    content = QStringLiteral("<br />");
  }
  return QStringLiteral("<%1%2 style=\"%3\">%4</%1>")
      .arg(QLatin1String(tag), QLatin1String(kAlign[int(p.Alignment)]), style, content);
}

bool IsOrdered(TRtfList list) { return list != TRtfList::None && list != TRtfList::Bullet; }

// A numbered list shows the numbers its writer gave each item as the item's own text, so a list
// that goes on after a paragraph (3., 4. ...) or skips a number shows them as written: a rich text
// view would count every list from its first number.
QString OpenList(const TRtfParagraph &p) {
  // Bulleted lists keep the view's own bullets; numbered lists hide theirs because Item writes the
  // marker.
  if (!IsOrdered(p.List))
    return QStringLiteral("<ul style=\"margin-top:0px; margin-bottom:0px;\">");
  return QStringLiteral(
      "<ol style=\"list-style-type:none; margin-top:0px; margin-bottom:0px;\">");
}

QString Item(const TRtfParagraph &p) {
  if (!IsOrdered(p.List) || p.Marker.isEmpty())
    return Block("li", p);
  TRtfParagraph marked = p;
  // The marker run is unformatted and comes before the item's own runs, followed by a space.
  marked.Runs.insert(marked.Runs.begin(), TRtfRun{p.Marker + QLatin1Char(' ')});
  return Block("li", marked);
}

} // namespace

QString TRtfParagraph::Text() const {
  QString text;
  for (const TRtfRun &run : Runs)
    text += run.Text;
  return text;
}

std::vector<TRtfParagraph> ReadRtf(const QByteArray &rtf) {
  // Only the first 64 bytes, with surrounding whitespace trimmed, decide whether the input is RTF.
  const QByteArray start = rtf.left(64).trimmed();
  if (!start.startsWith("{\\rtf"))
    return ReadPlainLines(rtf);
  return TRtfParser(rtf).Run();
}

QString RtfToHtml(const QByteArray &rtf) {
  QString html = QStringLiteral("<html><body>");
  std::vector<TRtfList> open; // the lists open around the current item, outermost first
  const auto close = [&] {
    html += IsOrdered(open.back()) ? QLatin1String("</ol>") : QLatin1String("</ul>");
    open.pop_back();
  };
  for (const TRtfParagraph &p : ReadRtf(rtf)) {
    if (p.List == TRtfList::None) {
      while (!open.empty())
        close();
      html += Block("p", p);
      continue;
    }
    // Depth is the number of lists open around the item: level 2 needs three.
    const size_t depth = size_t(p.Level) + 1;
    while (open.size() > depth)
      close();
    // At the same depth, a list of another kind (for example bullets after numbers) is closed and
    // reopened.
    if (open.size() == depth && open.back() != p.List)
      close();
    // Intermediate lists opened for a deep item take that item's kind.
    while (open.size() < depth) {
      html += OpenList(p);
      open.push_back(p.List);
    }
    html += Item(p);
  }
  while (!open.empty())
    close();
  return html + QLatin1String("</body></html>");
}

QString RtfToPlainText(const QByteArray &rtf) {
  QString text;
  for (const TRtfParagraph &p : ReadRtf(rtf)) {
    text += p.Text();
    // A last paragraph without a paragraph mark gets no trailing newline.
    if (p.Ended)
      text += QLatin1Char('\n');
  }
  return text;
}

} // namespace Mavorin::IdeCore
