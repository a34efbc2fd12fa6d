// The code editor view's settings: the lexer of its kind and the theme's editor and gutter settings
// taken into the editor component.
#include "designer/editor/codeeditorform.h"

#include "designer/editor/codeeditorbrackets.h"
#include "designer/editor/codeeditorgutter.h"
#include "designer/editor/editorcompletion.h"
#include "designer/editor/editortheme.h"
#include "designer/editor/highlighters.h"
#include "designer/editor/scintillaedit.h"
#include "shared/programconfig.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QScrollBar>
#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Sci = QsciScintillaBase;

namespace {

// Scintilla's colour value (red in the low byte).
long SciColor(const QColor &c) {
  return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

} // namespace

void TCodeEditorForm::SetEditorKind(TEditorKind kind) {
  kind_ = kind;
  ApplySettings();
  UpdateActions();
}

void TCodeEditorForm::ApplySettings() {
  const Shared::TEditorGeneralConfig &g = EditorGeneral();
  const Shared::TEditorGutterConfig &gutter = EditorGutter();
  const QColor paper = EditorConfigColor(g.BgColor).isValid() ? EditorConfigColor(g.BgColor) : Qt::white;
  const QColor ink = EditorConfigColor(g.FgColor).isValid() ? EditorConfigColor(g.FgColor) : Qt::black;
  QFont font(g.FontName, g.FontSize > 0 ? g.FontSize : 10);
  font.setStyleHint(QFont::Monospace);
  if (g.FontQuality == 1 || g.FontQuality == 2)
    font.setStyleStrategy(QFont::PreferAntialias);

  QsciLexer *old = lexer_;
  lexer_ = THighlightersModule::CreateLexer(kind_, EditorIsDark(), editor_);
  if (lexer_) {
    // The configured font in every style, keeping each style's slant and weight.
    for (int style = 0; style < 128; ++style) {
      if (lexer_->description(style).isEmpty())
        continue;
      const QFont own = lexer_->font(style);
      QFont f(font);
      f.setItalic(own.italic());
      f.setBold(own.bold());
      lexer_->setFont(f, style);
      lexer_->setPaper(paper, style);
      lexer_->setEolFill(false, style);
    }
    lexer_->setDefaultFont(font);
    lexer_->setDefaultPaper(paper);
    if (EditorIsDark())
      lexer_->setDefaultColor(ink);
    editor_->setLexer(lexer_);
  } else {
    editor_->setLexer(nullptr);
    editor_->setFont(font);
    editor_->setPaper(paper);
    editor_->setColor(ink);
  }
  delete old;

  editor_->SendScintilla(Sci::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, SciColor(paper));
  editor_->setWrapMode(ProgramConfig().EditorGeneral.Wordwrap ? QsciScintilla::WrapWord
                                                               : QsciScintilla::WrapNone);
  Action(QStringLiteral("EditorWordwrapAction"))->setChecked(ProgramConfig().EditorGeneral.Wordwrap);

  // Options of the light set, in both themes.
  const Shared::TEditorGeneralConfig &light = ProgramConfig().EditorGeneral;
  editor_->setAutoIndent(light.AutoIndent);
  editor_->setIndentationsUseTabs(!light.TabToSpaces);
  editor_->setBackspaceUnindents(true);
  editor_->setTabIndents(true);
  editor_->setWhitespaceVisibility(light.ShowSpecialChars ? QsciScintilla::WsVisible
                                                          : QsciScintilla::WsInvisible);
  editor_->setEolVisibility(light.ShowSpecialChars);
  // Alt pressed while the mouse selects turns the selection into a column selection.
  editor_->SendScintilla(Sci::SCI_SETMOUSESELECTIONRECTANGULARSWITCH,
                         light.SwitchToColumnMode ? 1L : 0L);
  // Dragging selected text moves (or copies) it; text from elsewhere may be dropped too. Without
  // it the editor takes no drops, and the event filter lets a press in the selection select anew.
  editor_->setAcceptDrops(light.DragDropEditing);
  editor_->viewport()->setAcceptDrops(light.DragDropEditing);

  editor_->setTabWidth(g.TabWidth > 0 ? g.TabWidth : 2);
  const int space = std::max(0, g.LineSpace);
  editor_->SendScintilla(Sci::SCI_SETEXTRAASCENT, space / 2);
  editor_->SendScintilla(Sci::SCI_SETEXTRADESCENT, space - space / 2);
  // Column selection. Setting a selection mode also makes every caret move extend the selection
  // (End would select to the line end and the next key replace it): cancel that part, keep the
  // mode. The editor's own line mode selects the caret's line on every move, so line selection is
  // a normal selection that the view widens to whole lines (TScintillaEdit).
  editor_->SendScintilla(Sci::SCI_SETSELECTIONMODE, g.SelectionMode == 2
                                                        ? long(Sci::SC_SEL_RECTANGLE)
                                                        : long(Sci::SC_SEL_STREAM));
  editor_->SendScintilla(Sci::SCI_CANCEL);
  editor_->ForgetLineAnchor();
  editor_->SendScintilla(Sci::SCI_SETFONTQUALITY,
                         g.FontQuality == 1   ? long(Sci::SC_EFF_QUALITY_ANTIALIASED)
                         : g.FontQuality == 2 ? long(Sci::SC_EFF_QUALITY_LCD_OPTIMIZED)
                                              : long(Sci::SC_EFF_QUALITY_DEFAULT));
  editor_->ApplyCaretShape();
  editor_->setCaretForegroundColor(ink);
  const QColor active = EditorConfigColor(g.ActiveLineColor);
  editor_->setCaretLineVisible(active.isValid());
  if (active.isValid())
    editor_->setCaretLineBackgroundColor(active);
  const QColor selBg = EditorConfigColor(g.SelectionBgColor);
  const QColor selFg = EditorConfigColor(g.SelectionFgColor);
  if (selBg.isValid())
    editor_->setSelectionBackgroundColor(selBg);
  if (selFg.isValid())
    editor_->setSelectionForegroundColor(selFg);

  // Gutter: margin 0, left blank by the editor; the view paints its gradient, numbers and border
  // over it (TCodeEditorGutter). The marker and fold margins stay closed.
  editor_->setMarginWidth(1, 0);
  editor_->setMarginWidth(2, 0);
  editor_->SendScintilla(Sci::SCI_SETMARGINLEFT, 0, 4); // a gap between numbers and text
  editor_->setMarginType(0, QsciScintilla::SymbolMargin);
  editor_->setMarginMarkerMask(0, 0);
  editor_->setMarginsFont(EditorGutterFont());
  const QColor gutterBg = EditorConfigColor(gutter.BgColor);
  const QColor gutterFg = EditorConfigColor(gutter.FgColor);
  editor_->setMarginsBackgroundColor(gutterBg.isValid() ? gutterBg : paper);
  editor_->setMarginsForegroundColor(gutterFg.isValid() ? gutterFg : ink);
  gutter_->UpdateWidth();
  editor_->viewport()->update();

  // Matching-bracket marks: text colour on a box colour of the theme's set.
  const QColor markFg = EditorConfigColor(g.OpenCharsFgColor).isValid() ? EditorConfigColor(g.OpenCharsFgColor) : ink;
  const QColor markBg = EditorConfigColor(g.OpenCharsBgColor).isValid() ? EditorConfigColor(g.OpenCharsBgColor) : paper;
  brackets_->SetColors(markFg, markBg);

  completion_->ApplySettings(font, EditorIsDark());
  UpdateBracketMarks();

  // At the least the text shows a line and its scroll bar: the rest of the height goes to the
  // search bar's lines before the text scrolls.
  editor_->setMinimumHeight(int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0L)) +
                            editor_->horizontalScrollBar()->sizeHint().height());
  FitSearchBar();
}

} // namespace Mavorin::Designtime
