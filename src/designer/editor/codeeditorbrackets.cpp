#include "designer/editor/codeeditorbrackets.h"

#include "designer/editor/highlighters.h"
#include "designer/editor/scintillatext.h"

#include <Qsci/qsciscintilla.h>

#include <QScopeGuard>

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
  // Only brackets the lexer calls operators (not inside strings or comments).
  // The partner may lie anywhere behind: bracket matching compares styles, so style it all.
  const int endStyled = int(editor_->SendScintilla(Sci::SCI_GETENDSTYLED));
  if (endStyled < length)
    editor_->SendScintilla(Sci::SCI_COLOURISE, long(endStyled), long(-1));
  const int style = int(editor_->SendScintilla(Sci::SCI_GETSTYLEAT, pos));
  if (!THighlightersModule::OperatorStyles(kind).contains(style))
    return;
  const bool angles = THighlightersModule::MarksAngleBrackets(kind);
  if ((s == '<' || s == '>') && !angles)
    return;
  const int partner = int(editor_->SendScintilla(Sci::SCI_BRACEMATCH, long(pos), long(0)));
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

} // namespace Mavorin::Designtime
