#include "designer/editor/codeeditorbrackets.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QScopeGuard>

#include <algorithm>

namespace Mavorin::Designtime {

using Sci = QsciScintillaBase;

namespace {

// Indicators of the marks: the background box and the text colour.
constexpr int kBracketBoxIndicator = 8;
constexpr int kBracketTextIndicator = 9;

// Scintilla's colour value (red in the low byte).
long SciColor(const QColor &c) {
  return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

bool IsBracket(char c) {
  return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '<' ||
         c == '>';
}

} // namespace

void TBracketMarks::SetColors(const QColor &text, const QColor &box) {
  editor_->SendScintilla(Sci::SCI_INDICSETSTYLE, kBracketBoxIndicator, long(Sci::INDIC_FULLBOX));
  editor_->SendScintilla(Sci::SCI_INDICSETFORE, kBracketBoxIndicator, SciColor(box));
  editor_->SendScintilla(Sci::SCI_INDICSETALPHA, kBracketBoxIndicator, 255);
  editor_->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, kBracketBoxIndicator, 255);
  editor_->SendScintilla(Sci::SCI_INDICSETUNDER, kBracketBoxIndicator, 1);
  editor_->SendScintilla(Sci::SCI_INDICSETSTYLE, kBracketTextIndicator, long(Sci::INDIC_TEXTFORE));
  editor_->SendScintilla(Sci::SCI_INDICSETFORE, kBracketTextIndicator, SciColor(text));
}

void TBracketMarks::Update(TEditorKind kind, bool highlighted) {
  if (updating_)
    return;
  updating_ = true;
  const int length = int(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  for (int ind : {kBracketBoxIndicator, kBracketTextIndicator}) {
    editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, ind);
    editor_->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0, length);
  }
  marks_.clear();
  auto done = qScopeGuard([this] { updating_ = false; });
  if (!highlighted || editor_->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0)
    return;
  const int caret = CaretByte(editor_);
  auto charAt = [this, length](int pos) -> char {
    if (pos < 0 || pos >= length)
      return 0;
    return char(editor_->SendScintilla(Sci::SCI_GETCHARAT, pos));
  };
  const char after = charAt(caret);
  const char before = charAt(caret - 1);
  char s = 0;
  int pos = -1;
  if (IsBracket(after)) {
    s = after;
    pos = caret;
  } else if (IsBracket(before)) {
    s = before;
    pos = caret - 1;
  } else {
    return;
  }
  // Only brackets the lexer calls operators (not inside strings or comments). The lexer styles
  // the text as far as the look goes, no further: the bracket's line first.
  StyleTo(pos);
  const int style = int(editor_->SendScintilla(Sci::SCI_GETSTYLEAT, pos));
  if (!THighlightersModule::OperatorStyles(kind).contains(style))
    return;
  const bool angles = THighlightersModule::MarksAngleBrackets(kind);
  if ((s == '<' || s == '>') && !angles)
    return;
  const int partner = Partner(pos, s, style, length);
  auto mark = [this](int at) {
    for (int ind : {kBracketBoxIndicator, kBracketTextIndicator}) {
      editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, ind);
      editor_->SendScintilla(Sci::SCI_INDICATORFILLRANGE, long(at), long(1));
    }
    marks_ << at;
  };
  mark(pos);
  if (partner >= 0)
    mark(partner);
}

void TBracketMarks::StyleTo(int end) {
  // Whole lines: a lexer may style a character by what follows it on its line (HTML's "<" by
  // the tag name after it).
  const long line = editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, long(end));
  const long upTo = line + 1 < editor_->SendScintilla(Sci::SCI_GETLINECOUNT)
                        ? editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1)
                        : editor_->SendScintilla(Sci::SCI_GETLENGTH);
  const long endStyled = editor_->SendScintilla(Sci::SCI_GETENDSTYLED);
  if (endStyled < upTo)
    editor_->SendScintilla(Sci::SCI_COLOURISE, endStyled, upTo);
}

int TBracketMarks::Partner(int pos, char bracket, int style, int length) {
  // As the component's own matching: the other bracket of the pair at the same depth, only
  // brackets of the bracket's style counted. The text is read (and styled) in steps that grow
  // from the bracket on, so that the look costs the distance to the partner, whatever the size of
  // the text around.
  char open = 0, close = 0;
  switch (bracket) {
  case '(': case ')': open = '('; close = ')'; break;
  case '[': case ']': open = '['; close = ']'; break;
  case '{': case '}': open = '{'; close = '}'; break;
  default: open = '<'; close = '>'; break;
  }
  const bool forward = bracket == open;
  int depth = 1;
  int step = 4096;
  QByteArray cells;
  for (int from = forward ? pos + 1 : pos; forward ? from < length : from > 0;) {
    const int start = forward ? from : std::max(0, from - step);
    const int end = forward ? std::min(length, from + step) : from;
    StyleTo(end);
    // Each character with its style, two bytes a character.
    cells.resize(2 * qsizetype(end - start) + 2);
    editor_->SendScintilla(Sci::SCI_GETSTYLEDTEXT, long(start), long(end), cells.data());
    const int count = end - start;
    for (int k = 0; k < count; ++k) {
      const int i = forward ? k : count - 1 - k;
      const char c = cells[2 * i];
      if ((c != open && c != close) || static_cast<unsigned char>(cells[2 * i + 1]) != style)
        continue;
      depth += c == bracket ? 1 : -1;
      if (depth == 0)
        return start + i;
    }
    from = forward ? end : start;
    step = std::min(step * 2, 1 << 20);
  }
  return -1;
}

} // namespace Mavorin::Designtime
