#include "designer/editor/codeeditorform.h"

#include "designer/editor/completionpopup.h"
#include "designer/editor/editorcompletion.h"
#include "designer/editor/editorexport.h"
#include "designer/editor/editoricons.h"
#include "designer/editor/editorsearchbar.h"
#include "designer/editor/highlighters.h"
#include "designer/editor/printutils.h"
#include "designer/editor/scintillaedit.h"
#include "designer/editor/scintillatext.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "idecore/editortext.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TGraphicUtils;
using Mavorin::Shared::Tr;
using Sci = QsciScintillaBase;

namespace {

// Indicators of the matching-bracket marks: the background box and the text colour.
constexpr int kBracketBoxIndicator = 8;
constexpr int kBracketTextIndicator = 9;
constexpr int kNoneColor = 0x1FFFFFFF;

// A configuration colour (red in the low byte; system colours resolved); invalid for "none".
QColor ConfigColor(int value) {
  if (value == kNoneColor)
    return QColor();
  const int rgb = TGraphicUtils::ColorToRGB(value);
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

// Scintilla's colour value (red in the low byte).
long SciColor(const QColor &c) {
  return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

bool IsDark() { return ProgramConfig().GUI.DarkTheme; }

const Shared::TEditorGeneralConfig &General() {
  return IsDark() ? ProgramConfig().DarkEditorGeneral : ProgramConfig().EditorGeneral;
}

const Shared::TEditorGutterConfig &Gutter() {
  return IsDark() ? ProgramConfig().DarkEditorGutter : ProgramConfig().EditorGutter;
}

// The editor as the search bar reaches it. Offsets are characters of the text read last; the
// editor counts bytes.
class TEditorSearchTarget final : public ISearchTarget {
public:
  TEditorSearchTarget(QsciScintilla *editor, QWidget *view) : editor_(editor), view_(view) {}
  void Refresh() override { text_ = editor_->text(); }
  QString Text() const override { return text_; }
  void Replace(qsizetype start, qsizetype length, const QString &with) override {
    const int from = ByteOf(start);
    const int to = ByteOf(start + length);
    const QByteArray bytes = with.toUtf8();
    editor_->SendScintilla(Sci::SCI_SETTARGETSTART, from);
    editor_->SendScintilla(Sci::SCI_SETTARGETEND, to);
    editor_->SendScintilla(Sci::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    text_.replace(start, length, with);
  }
  QString SelectedText() const override {
    return editor_->hasSelectedText() ? editor_->selectedText() : QString();
  }
  qsizetype SelectionStart() const override {
    return CharOffsetOfByte(text_, int(editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART)));
  }
  qsizetype SelectionEnd() const override {
    return CharOffsetOfByte(text_, int(editor_->SendScintilla(Sci::SCI_GETSELECTIONEND)));
  }
  void Select(qsizetype start, qsizetype length) override {
    editor_->SendScintilla(Sci::SCI_SETSEL, ByteOf(start), ByteOf(start + length));
  }
  void ShowCaret() override { editor_->ensureCursorVisible(); }
  QRect CharBox(qsizetype offset) const override {
    const int at = ByteOf(offset);
    const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, at));
    const int h = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
    return QRect(editor_->viewport()->mapToGlobal(QPoint(x, y)), QSize(1, h));
  }
  QRect ScreenRect() const override { return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size()); }
  void BeginUndoStep() override { editor_->beginUndoAction(); }
  void EndUndoStep() override { editor_->endUndoAction(); }
  void MoveCaretToStart() override { editor_->SendScintilla(Sci::SCI_GOTOPOS, 0); }
  void MoveCaretToEnd() override { editor_->SendScintilla(Sci::SCI_DOCUMENTEND); }
  void FocusText() override { editor_->setFocus(); }

private:
  int ByteOf(qsizetype offset) const { return Utf8Length(QStringView(text_).left(offset)); }

  QsciScintilla *editor_;
  QWidget *view_;
  QString text_;
};

QIcon Glyph(bool solid, char16_t glyph, unsigned rgb) {
  return EditorCommandIcon(solid, glyph, rgb, IsDark());
}

// Room right of the gutter's numbers; a middle border runs in its middle.
constexpr int kGutterPad = 6;

// The editor component; the view draws its gutter over the margin after the editor painted
// (the editor paints its margins opaque), and looks at the selections the user makes right after
// the editor made them (a selection made by code, a search's match, is left alone). Text coming
// in loses its NUL characters (TScintillaEdit).
class TScintillaEditor final : public TScintillaEdit {
public:
  using TScintillaEdit::TScintillaEdit;
  std::function<void(const QRect &)> PaintOver;
  std::function<void()> UserSelected;

protected:
  void paintEvent(QPaintEvent *event) override {
    QsciScintilla::paintEvent(event);
    if (PaintOver)
      guarded([&] { PaintOver(event->rect()); });
  }
  void mousePressEvent(QMouseEvent *event) override {
    QsciScintilla::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
      Selected();
  }
  void mouseMoveEvent(QMouseEvent *event) override {
    QsciScintilla::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
      Selected();
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    QsciScintilla::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
      Selected();
  }
  void keyPressEvent(QKeyEvent *event) override {
    QsciScintilla::keyPressEvent(event);
    if (event->modifiers() & Qt::ShiftModifier)
      Selected();
  }

private:
  void Selected() {
    if (UserSelected)
      guarded([this] { UserSelected(); });
  }
};

// Whether the editor holds a selection now. The component's own hasSelectedText() answers from
// a flag it updates only when it next tells of a selection change (after the key or click being
// handled), so code running inside a key press asks the editor itself.
bool HasSelection(QsciScintilla *editor) {
  return editor->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) == 0;
}

QFont GutterFont() {
  const Shared::TEditorGutterConfig &gutter = Gutter();
  return QFont(gutter.FontName, gutter.FontSize > 0 ? gutter.FontSize : 8);
}

bool IsBracket(char c) {
  return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '<' ||
         c == '>';
}

} // namespace

TCodeEditorForm::TCodeEditorForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CodeEditorForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ActionToolBar = new QToolBar(this);
  ActionToolBar->setObjectName(QStringLiteral("ActionToolBar"));
  ActionToolBar->setIconSize(QSize(16, 16));
  ActionToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  layout->addWidget(ActionToolBar);
  auto *editor = new TScintillaEditor(this);
  editor->PaintOver = [this](const QRect &clip) { PaintGutter(clip); };
  editor->UserSelected = [this] { ExtendSelectionToLines(); };
  editor->OnNulCharactersDropped = [](qsizetype dropped) {
    MainHost().LogInfo(mvr::format(
        Tr("The pasted text held %d NUL characters; they were left out."), int(dropped)));
  };
  editor_ = editor;
  editor_->setObjectName(QStringLiteral("Editor"));
  editor_->setUtf8(true);
  editor_->setFrameStyle(0);
  editor_->setFolding(QsciScintilla::NoFoldStyle);
  editor_->setEdgeMode(QsciScintilla::EdgeNone);
  editor_->setBraceMatching(QsciScintilla::NoBraceMatch);
  // The horizontal scroll range follows the longest line shown.
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTH, 1);
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(editor_, 1);
  BuildSearchBar();
  layout->addWidget(SearchPanel);

  completion_ = new TEditorCompletion(editor_, this);
  connect(editor_, &QsciScintilla::linesChanged, this,
          [this] { guarded([this] { UpdateGutterWidth(); }); });

  // While the vertical scroll bar is dragged a hint beside the mouse names the top line.
  scrollHint_ = new THintWindow(this);
  scrollHint_->setObjectName(QStringLiteral("ScrollHint"));
  scrollHint_->hide();
  QScrollBar *bar = editor_->verticalScrollBar();
  connect(bar, &QAbstractSlider::sliderMoved, this,
          [this] { guarded([this] { ShowScrollHint(); }); });
  connect(bar, &QAbstractSlider::sliderReleased, scrollHint_, &QWidget::hide);

  BuildActions();
  ApplySettings();

  editor_->installEventFilter(this);
  editor_->viewport()->installEventFilter(this);
  connect(editor_, &QsciScintilla::textChanged, this, [this] { OnTextChanged(); });
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
    guarded([this] {
      UpdateBracketMarks();
      completion_->CaretMoved();
    });
  });
  connect(editor_, &QsciScintilla::selectionChanged, this, [this] {
    guarded([this] {
      UpdateBracketMarks();
      UpdateActions();
    });
  });
  connect(editor_, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) {
    guarded([this, ch] { completion_->CharAdded(ch); });
  });
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    guarded([this, pos] {
      UpdateActions();
      PopupActionBar->popup(editor_->mapToGlobal(pos));
    });
  });
  UpdateActions();
}

// A view still in full screen is a window of its own; nothing else to give back.
TCodeEditorForm::~TCodeEditorForm() = default;

// ---- Actions ---------------------------------------------------------------------------------

void TCodeEditorForm::BuildActions() {
  // The keys are the editor's own (handled while it has the focus); the shortcuts are only shown,
  // so they never compete with the main window's commands.
  commands_ = new TCommandActions(IdeCore::TCommandContext::CodeEditor, this, Qt::WidgetShortcut);
  commands_->SetIcons([](const IdeCore::TCommandInfo &row) {
    return row.Image.Glyph ? Glyph(!row.Image.Regular, row.Image.Glyph, row.Image.Color)
                           : QIcon();
  });
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  const auto on = [this](const char *name, std::function<void()> does,
                         std::function<bool()> enabledWhen = {}) {
    commands_->Register(QLatin1String(name), std::move(does), std::move(enabledWhen));
  };
  const auto selected = [this] { return editor_->hasSelectedText(); };
  const auto searched = [this] { return !SearchComboBox->currentText().isEmpty(); };
  on("OpenFileAction", [this] { OpenFile(); });
  on("SaveAction", [this] { Save(); }, [this] { return FilePath.isEmpty() || modified_; });
  on("CopyAction", [this] { editor_->copy(); }, selected);
  on("CutAction", [this] { editor_->cut(); },
     [this, selected] { return selected() && !editor_->isReadOnly(); });
  on(
      "PasteAction",
      [this] {
        // Pastes into whichever of the view's fields has the focus (the search boxes too).
        QWidget *focus = QApplication::focusWidget();
        if (auto *line = qobject_cast<QLineEdit *>(focus); line && isAncestorOf(line))
          line->paste();
        else
          editor_->paste();
      },
      [this] { return !editor_->isReadOnly(); });
  on("SelectAllAction", [this] { editor_->selectAll(true); },
     [this] { return editor_->length() > 0; });
  on("EditorWordwrapAction", [this] {
    const bool wrap = Action(QStringLiteral("EditorWordwrapAction"))->isChecked();
    editor_->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    ProgramConfig().EditorGeneral.Wordwrap = wrap;
  });
  on("ShowCodeCompletionAction", [this] { ShowCodeCompletion(); },
     [this] { return completion_->HasCatalogue() && kind_ == TEditorKind::ekJs; });
  on("IconPickerAction", [this] { PickIcon(); });
  on("UndoAction", [this] { editor_->undo(); }, [this] { return editor_->isUndoAvailable(); });
  on("RedoAction", [this] { editor_->redo(); }, [this] { return editor_->isRedoAvailable(); });
  on("SearchAction", [this] { ShowSearchBar(false); });
  on("ReplaceAction", [this] { ShowSearchBar(true); });
  on("PrevResultAction", [this] { SearchNext(false, true); }, searched);
  on("NextResultAction", [this] { SearchNext(false, false); }, searched);
  on("FullscreenAction", [this] { ToggleFullscreen(); });
  on("PrintAction", [this] {
    const bool selection = editor_->hasSelectedText();
    TPrintUtils::PreparePrintTask(editor_, kind_, Tr("Print Doc Title"),
                                  selection ? TPrintType::ptSelection : TPrintType::ptNormal,
                                  selection);
  });
  on("PrintPreviewAction", [this] {
    const bool selection = editor_->hasSelectedText();
    TPrintUtils::PreparePrintTask(editor_, kind_, Tr("Print Doc Title"), TPrintType::ptPreview,
                                  selection);
  });
  on("PrintConfigAction", [this] { TPrintUtils::ShowConfigDialog(this); });
  const auto hasText = [this] { return editor_->length() > 0; };
  const std::pair<const char *, TExporterFormat> exports[] = {
      {"ExportToHTMLAction", TExporterFormat::efHTML},
      {"ExportToRTFAction", TExporterFormat::efRTF},
      {"ExportToPDFAction", TExporterFormat::efPDF},
      {"ExportToTEXAction", TExporterFormat::efTEX}};
  for (const auto &[name, format] : exports)
    on(
        name,
        [this, format] {
          TEditorExportUtils::ExportEditor(editor_, kind_, Tr("Doc Title"), format);
        },
        hasText);

  commands_->Fill(ActionToolBar, IdeCore::TCommandBar::EditorToolBar);
  PopupActionBar = new QMenu(this);
  PopupActionBar->setObjectName(QStringLiteral("PopupActionBar"));
  commands_->Fill(PopupActionBar, IdeCore::TCommandBar::EditorMenu);
  // Tool-bar buttons for commands without a picture show their caption.
  for (QAction *a : ActionToolBar->actions())
    if (a->icon().isNull())
      if (auto *b = qobject_cast<QToolButton *>(ActionToolBar->widgetForAction(a)))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QAction *TCodeEditorForm::Action(const QString &name) const { return commands_->Action(name); }

void TCodeEditorForm::HideDocumentActions() {
  for (const char *n : {"SaveAction", "IconPickerAction", "ShowCodeCompletionAction"})
    Action(QLatin1String(n))->setVisible(false);
}

bool TCodeEditorForm::SaveActionUsable() const {
  return Action(QStringLiteral("SaveAction"))->isVisible() && (FilePath.isEmpty() || modified_);
}

void TCodeEditorForm::UpdateActions() {
  commands_->Update();
  const bool pattern = !SearchComboBox->currentText().isEmpty();
  PrevSearchResultButton->setEnabled(pattern);
  NextSearchResultButton->setEnabled(pattern);
}

// ---- Settings --------------------------------------------------------------------------------

void TCodeEditorForm::SetEditorKind(TEditorKind kind) {
  kind_ = kind;
  ApplySettings();
  UpdateActions();
}

void TCodeEditorForm::ApplySettings() {
  const Shared::TEditorGeneralConfig &g = General();
  const Shared::TEditorGutterConfig &gutter = Gutter();
  const QColor paper = ConfigColor(g.BgColor).isValid() ? ConfigColor(g.BgColor) : Qt::white;
  const QColor ink = ConfigColor(g.FgColor).isValid() ? ConfigColor(g.FgColor) : Qt::black;
  QFont font(g.FontName, g.FontSize > 0 ? g.FontSize : 10);
  font.setStyleHint(QFont::Monospace);
  if (g.FontQuality == 1 || g.FontQuality == 2)
    font.setStyleStrategy(QFont::PreferAntialias);

  QsciLexer *old = lexer_;
  lexer_ = THighlightersModule::CreateLexer(kind_, IsDark(), editor_);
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
    if (IsDark())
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
  // a normal selection that the view widens to whole lines (ExtendSelectionToLines).
  editor_->SendScintilla(Sci::SCI_SETSELECTIONMODE, g.SelectionMode == 2
                                                        ? long(Sci::SC_SEL_RECTANGLE)
                                                        : long(Sci::SC_SEL_STREAM));
  editor_->SendScintilla(Sci::SCI_CANCEL);
  lineAnchor_ = -1;
  editor_->SendScintilla(Sci::SCI_SETFONTQUALITY,
                         g.FontQuality == 1   ? long(Sci::SC_EFF_QUALITY_ANTIALIASED)
                         : g.FontQuality == 2 ? long(Sci::SC_EFF_QUALITY_LCD_OPTIMIZED)
                                              : long(Sci::SC_EFF_QUALITY_DEFAULT));
  ApplyCaretShape();
  editor_->setCaretForegroundColor(ink);
  const QColor active = ConfigColor(g.ActiveLineColor);
  editor_->setCaretLineVisible(active.isValid());
  if (active.isValid())
    editor_->setCaretLineBackgroundColor(active);
  const QColor selBg = ConfigColor(g.SelectionBgColor);
  const QColor selFg = ConfigColor(g.SelectionFgColor);
  if (selBg.isValid())
    editor_->setSelectionBackgroundColor(selBg);
  if (selFg.isValid())
    editor_->setSelectionForegroundColor(selFg);

  // Gutter: margin 0, left blank by the editor; the view paints its gradient, numbers and border
  // over it (PaintGutter). The marker and fold margins stay closed.
  editor_->setMarginWidth(1, 0);
  editor_->setMarginWidth(2, 0);
  editor_->SendScintilla(Sci::SCI_SETMARGINLEFT, 0, 4); // a gap between numbers and text
  editor_->setMarginType(0, QsciScintilla::SymbolMargin);
  editor_->setMarginMarkerMask(0, 0);
  editor_->setMarginsFont(GutterFont());
  const QColor gutterBg = ConfigColor(gutter.BgColor);
  const QColor gutterFg = ConfigColor(gutter.FgColor);
  editor_->setMarginsBackgroundColor(gutterBg.isValid() ? gutterBg : paper);
  editor_->setMarginsForegroundColor(gutterFg.isValid() ? gutterFg : ink);
  UpdateGutterWidth();
  editor_->viewport()->update();

  // Matching-bracket marks: text colour on a box colour of the theme's set.
  const QColor markFg = ConfigColor(g.OpenCharsFgColor).isValid() ? ConfigColor(g.OpenCharsFgColor) : ink;
  const QColor markBg = ConfigColor(g.OpenCharsBgColor).isValid() ? ConfigColor(g.OpenCharsBgColor) : paper;
  editor_->SendScintilla(Sci::SCI_INDICSETSTYLE, kBracketBoxIndicator, long(Sci::INDIC_FULLBOX));
  editor_->SendScintilla(Sci::SCI_INDICSETFORE, kBracketBoxIndicator, SciColor(markBg));
  editor_->SendScintilla(Sci::SCI_INDICSETALPHA, kBracketBoxIndicator, 255);
  editor_->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, kBracketBoxIndicator, 255);
  editor_->SendScintilla(Sci::SCI_INDICSETUNDER, kBracketBoxIndicator, 1);
  editor_->SendScintilla(Sci::SCI_INDICSETSTYLE, kBracketTextIndicator, long(Sci::INDIC_TEXTFORE));
  editor_->SendScintilla(Sci::SCI_INDICSETFORE, kBracketTextIndicator, SciColor(markFg));

  completion_->ApplySettings(font, IsDark());
  UpdateBracketMarks();
}

// ---- Gutter, caret, scroll hint, undo steps -----------------------------------------------------

void TCodeEditorForm::UpdateGutterWidth() {
  const Shared::TEditorGutterConfig &gutter = Gutter();
  if (!gutter.Visible) {
    editor_->setMarginWidth(0, 0);
    return;
  }
  int digits = std::max(1, gutter.DigitCount);
  if (gutter.Autosize) {
    const int last = editor_->lines() - (gutter.ZeroStart ? 1 : 0);
    digits = std::max<int>(digits, int(QString::number(last).size()));
  }
  gutterDigits_ = digits;
  // The digits, a little room on either side.
  const QFontMetrics metrics(GutterFont());
  const int width = metrics.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 4 + kGutterPad;
  if (editor_->marginWidth(0) != width)
    editor_->setMarginWidth(0, width);
}

int TCodeEditorForm::GutterWidth() const { return Gutter().Visible ? editor_->marginWidth(0) : 0; }

QString TCodeEditorForm::GutterLineText(int line) const {
  const Shared::TEditorGutterConfig &gutter = Gutter();
  if (!gutter.Visible || !gutter.LineNumbers || line < 0 || line >= editor_->lines())
    return QString();
  const QString number = QString::number(line + (gutter.ZeroStart ? 0 : 1));
  return gutter.LeadingZeros ? number.rightJustified(gutterDigits_, QLatin1Char('0')) : number;
}

void TCodeEditorForm::PaintGutter(const QRect &clip) {
  const int width = GutterWidth();
  if (width <= 0)
    return;
  const Shared::TEditorGutterConfig &gutter = Gutter();
  QWidget *port = editor_->viewport();
  const QRect area(0, 0, width, port->height());
  if (!clip.intersects(area))
    return;
  QPainter painter(port);
  painter.setClipRect(clip & area);
  // The gradient runs from the start colour at the left to the end colour at the edge of the text.
  const QColor paper = ConfigColor(gutter.BgColor).isValid() ? ConfigColor(gutter.BgColor)
                                                              : editor_->paper();
  const QColor from = ConfigColor(gutter.GradientStartColor).isValid()
                          ? ConfigColor(gutter.GradientStartColor) : paper;
  const QColor to = ConfigColor(gutter.GradientEndColor).isValid()
                        ? ConfigColor(gutter.GradientEndColor) : paper;
  QLinearGradient gradient(0, 0, width, 0);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  painter.fillRect(area, gradient);

  if (gutter.LineNumbers) {
    const QColor ink = ConfigColor(gutter.FgColor).isValid() ? ConfigColor(gutter.FgColor)
                                                             : editor_->color();
    painter.setFont(GutterFont());
    painter.setPen(ink);
    const int height = std::max(1, int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0)));
    const int first = int(editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
    const int count = editor_->lines();
    for (int row = 0; row * height < area.height(); ++row) {
      const int display = first + row;
      const int line = int(editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display));
      if (line >= count)
        break;
      // A wrapped line shows its number on its first row only.
      if (int(editor_->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, line)) != display)
        continue;
      const QRect box(0, row * height, width - kGutterPad, height);
      if (box.intersects(clip))
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, GutterLineText(line));
    }
  }

  // The border: none, in the middle of the room right of the numbers, or at the gutter's edge.
  const QColor border = ConfigColor(gutter.BorderColor);
  if (border.isValid() && (gutter.BorderStyle == 1 || gutter.BorderStyle == 2)) {
    const int x = gutter.BorderStyle == 1 ? width - kGutterPad / 2 : width - 1;
    painter.setPen(QPen(border, 1));
    painter.drawLine(x, area.top(), x, area.bottom());
  }
}

void TCodeEditorForm::ApplyCaretShape() {
  // Shapes: 0 vertical line, 1 horizontal line, 2 half block, 3 block, 4 a wider vertical line.
  // The editor draws lines and blocks (a horizontal line shows as a vertical one). Its own
  // overwrite mode always draws a bar under the character, so the view overwrites by itself
  // (OverwriteNextCharacter) and the editor keeps the caret it is given.
  const Shared::TEditorGeneralConfig &g = General();
  const int shape = overwrite_ ? g.OverwriteCaret : g.InsertCaret;
  const bool block = shape == 2 || shape == 3;
  editor_->SendScintilla(Sci::SCI_SETCARETSTYLE,
                         block ? long(Sci::CARETSTYLE_BLOCK) : long(Sci::CARETSTYLE_LINE));
  editor_->SendScintilla(Sci::SCI_SETCARETWIDTH, shape == 4 ? 2 : 1);
}

void TCodeEditorForm::ShowScrollHint() {
  QScrollBar *bar = editor_->verticalScrollBar();
  const int display = bar->sliderPosition();
  const int line = int(editor_->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display));
  const int number = line + (Gutter().ZeroStart ? 0 : 1);
  scrollHint_->SetText(Tr("Top line: %1").arg(number).toHtmlEscaped());
  scrollHint_->adjustSize();
  // Beside the mouse, on the text's side of the scroll bar.
  const QPoint mouse = QCursor::pos();
  scrollHint_->move(mouse.x() - scrollHint_->width() - 12, mouse.y() - scrollHint_->height() / 2);
  scrollHint_->show();
  scrollHint_->raise();
}

void TCodeEditorForm::ExtendSelectionToLines() {
  if (General().SelectionMode != 1 || extending_)
    return;
  if (!HasSelection(editor_) || editor_->SendScintilla(Sci::SCI_GETSELECTIONS) != 1 ||
      editor_->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE)) {
    lineAnchor_ = -1;
    return;
  }
  const long anchor = editor_->SendScintilla(Sci::SCI_GETANCHOR);
  const long caret = editor_->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const auto lineOf = [this](long pos) {
    return int(editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
  };
  const auto lineStart = [this](int line) {
    // The start of the line after the last one is the end of the text.
    return line >= editor_->lines() ? editor_->SendScintilla(Sci::SCI_GETLENGTH)
                                    : editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
  };
  // The line the selection started on stays selected whichever way it grows; an anchor the view
  // did not set starts a new selection.
  if (lineAnchor_ < 0 || lineAnchor_ >= editor_->lines() || anchor != lineAnchorPos_)
    lineAnchor_ = lineOf(anchor);
  int caretLine = lineOf(caret);
  // A caret at the start of a line below closes the selection after the line above it.
  if (caret > anchor && caretLine > lineAnchor_ && caret == lineStart(caretLine))
    --caretLine;
  long from, to;
  if (caretLine >= lineAnchor_) {
    from = lineStart(lineAnchor_);
    to = lineStart(caretLine + 1);
  } else {
    from = lineStart(lineAnchor_ + 1);
    to = lineStart(caretLine);
  }
  lineAnchorPos_ = from;
  if (from == anchor && to == caret)
    return;
  extending_ = true;
  const auto done = qScopeGuard([this] { extending_ = false; });
  editor_->SendScintilla(Sci::SCI_SETSEL, from, to);
  // Up and Down go on from the line start, not from the column the caret had.
  editor_->SendScintilla(Sci::SCI_CHOOSECARETX);
}

void TCodeEditorForm::OverwriteNextCharacter(const QKeyEvent *event) {
  // In overwrite mode a typed character takes the place of the one after the caret; at the line
  // end it is added.
  if (!overwrite_ || editor_->isReadOnly() || HasSelection(editor_) ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return;
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint())
    return;
  const long caret = editor_->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const int line = int(editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
  if (caret >= editor_->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line))
    return;
  editor_->SendScintilla(Sci::SCI_SETSEL, caret,
                         editor_->SendScintilla(Sci::SCI_POSITIONAFTER, caret));
}

void TCodeEditorForm::BreakUndoGroup(const QKeyEvent *event) {
  // Without group undo every change is its own undo step: an empty step before each typing or
  // deleting key keeps the editor from joining it to the one before (other keys leave the undo
  // history alone, so redo stays possible).
  const bool edits = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                     (!event->text().isEmpty() && event->text().at(0).isPrint());
  if (edits && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      !ProgramConfig().EditorGeneral.GroupUndo) {
    editor_->beginUndoAction();
    editor_->endUndoAction();
  }
}

void TCodeEditorForm::TrimTrailingSpaces() {
  const bool was = silent_;
  silent_ = true;
  const auto restore = qScopeGuard([&] { silent_ = was; });
  bool began = false;
  for (int line = editor_->lines() - 1; line >= 0; --line) {
    const long start = editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long end = editor_->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    long keep = end;
    while (keep > start) {
      const long ch = editor_->SendScintilla(Sci::SCI_GETCHARAT, keep - 1);
      if (ch != ' ' && ch != '\t')
        break;
      --keep;
    }
    if (keep == end)
      continue;
    if (!began) {
      editor_->beginUndoAction();
      began = true;
    }
    editor_->SendScintilla(Sci::SCI_SETTARGETSTART, keep);
    editor_->SendScintilla(Sci::SCI_SETTARGETEND, end);
    editor_->SendScintilla(Sci::SCI_REPLACETARGET, 0UL, static_cast<const char *>(""));
  }
  if (began)
    editor_->endUndoAction();
  UpdateBracketMarks();
  UpdateActions();
}

// ---- Text --------------------------------------------------------------------------------------

void TCodeEditorForm::OnTextChanged() {
  if (silent_)
    return;
  guarded([this] {
    modified_ = true;
    if (OnEditorChange)
      OnEditorChange();
    UpdateActions();
  });
}

void TCodeEditorForm::SetTextSilently(const QString &text) {
  const bool was = silent_;
  silent_ = true;
  {
    const QSignalBlocker blocker(editor_);
    editor_->setText(text);
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor_->setModified(false);
  }
  silent_ = was;
  modified_ = false;
  UpdateBracketMarks();
  UpdateActions();
}

QString TCodeEditorForm::Text() const { return editor_->text(); }

void TCodeEditorForm::LoadFromFile(const QString &path) {
  // A file holding a NUL is refused before the text changes.
  const IdeCore::TEditorFileText file = IdeCore::ReadEditorFile(path);
  SetTextSilently(file.Text);
  const QString notice = IdeCore::EncodingNotice(path, file.Encoding);
  if (!notice.isEmpty())
    MainHost().LogInfo(notice);
}

void TCodeEditorForm::SaveToFile(const QString &path) {
  if (ProgramConfig().EditorGeneral.TrimTrailingSpaces)
    TrimTrailingSpaces();
  Shared::TextWriteOptions options;
  // A shell runs a script only without a byte-order mark before "#!" and without a CR after
  // each line.
  if (QFileInfo(path).suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0) {
    options.bom = false;
    options.lineEnd = QStringLiteral("\n");
  }
  Shared::WriteTextFile(path, editor_->text(), options);
  // The whole text is in a file now.
  modified_ = false;
}

void TCodeEditorForm::OpenFile() {
  // Loading replaces the text: unsaved changes are offered for saving first.
  if (modified_) {
    const int answer = Show(Tr("The file is modified. Do you want to save the changes?"),
                            TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
    if (answer == mrCancel || (answer == mrYes && !Save()))
      return;
  }
  const QString path = FileDialogs().GetOpenFileName(Tr("Load Javascript file into the editor"),
                                                     QString(),
                                                     THighlightersModule::DialogFileTypes(kind_),
                                                     Tr("Load from file"));
  if (path.isEmpty())
    return;
  // A file that cannot be read leaves the text, its file and its state as they were.
  LoadFromFile(path);
  if (IsFileEditor) {
    modified_ = true;
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  if (OnEditorChange)
    OnEditorChange();
  UpdateActions();
}

bool TCodeEditorForm::Save() {
  if (!FilePath.isEmpty()) {
    SaveToFile(FilePath);
    UpdateActions();
    return true;
  }
  const QString path = FileDialogs().GetSaveFileName(Tr("Save the editor contents into a file"),
                                                     SaveDialogFileName,
                                                     THighlightersModule::DialogFileTypes(kind_),
                                                     SaveDialogDefaultExt, Tr("Save to file"));
  if (path.isEmpty())
    return false;
  SaveToFile(path);
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  UpdateActions();
  return true;
}

void TCodeEditorForm::InsertAtCaret(const QString &text) { ReplaceSelection(editor_, text); }

void TCodeEditorForm::PickIcon() {
  TIconPickerForm picker(this);
  if (kind_ == TEditorKind::ekHtml)
    picker.FResultIconType = ritHtml;
  else
    picker.FResultIconType = ritText;
  if (picker.exec() == QDialog::Accepted && !picker.FSelectedIcon.isEmpty())
    InsertAtCaret(picker.FSelectedIcon);
}

// ---- Keys ----------------------------------------------------------------------------------------

QString TCodeEditorForm::CommandOfKey(const QKeyEvent *e) const {
  // The commands whose table shortcuts the view takes before the main window's; the keys of the
  // others (copy, paste, undo ...) reach the editor component, which does the same. A command
  // that is hidden or not enabled leaves its key to the rest of the window (Ctrl+S of a file
  // document is the main window's Save).
  static const QStringList own = {"SaveAction",   "ShowCodeCompletionAction", "FullscreenAction",
                                  "SearchAction", "ReplaceAction",            "PrevResultAction",
                                  "NextResultAction"};
  const QString id = commands_->IdForKey(*e);
  if (!own.contains(id))
    return QString();
  const QAction *action = Action(id);
  return action && action->isVisible() && commands_->IsEnabled(id) ? id : QString();
}

bool TCodeEditorForm::OwnsKey(const QKeyEvent *e) const {
  if (!CommandOfKey(e).isEmpty())
    return true;
  // The view's own keys besides the table's: Escape closes what is open, Ctrl+H is Replace too,
  // Ctrl+Shift+Space shows the parameter hint.
  const Qt::KeyboardModifiers mods =
      e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = e->key();
  if (mods == Qt::NoModifier)
    return key == Qt::Key_Escape &&
           (SearchPanel->isVisible() || IsFullscreen() || completion_->IsShowing());
  if (mods == Qt::ControlModifier)
    return key == Qt::Key_H;
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
    return key == Qt::Key_Space;
  return false;
}

bool TCodeEditorForm::HandleEditorKey(QKeyEvent *e) {
  if (!OwnsKey(e))
    return false;
  if (const QString id = CommandOfKey(e); !id.isEmpty()) {
    commands_->Run(id);
    return true;
  }
  switch (e->key()) {
  case Qt::Key_Escape:
    if (!completion_->CloseOnEscape()) {
      if (SearchPanel->isVisible())
        HideSearchBar();
      if (IsFullscreen())
        ToggleFullscreen();
    }
    break;
  case Qt::Key_H: commands_->Run(QStringLiteral("ReplaceAction")); break;
  case Qt::Key_Space: ShowParamsHint(); break;
  default: return false;
  }
  return true;
}

bool TCodeEditorForm::eventFilter(QObject *watched, QEvent *event) {
  const bool inEditor = watched == editor_ || watched == editor_->viewport();
  if (inEditor && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto *e = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
      if (OwnsKey(e)) {
        e->accept();
        return true;
      }
      return false;
    }
    bool handled = false;
    guarded([&] {
      handled = completion_->HandleKey(e) || HandleEditorKey(e);
      if (handled || event->type() != QEvent::KeyPress)
        return;
      if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        // Insert switches overwrite mode and with it the caret's shape.
        overwrite_ = !overwrite_;
        ApplyCaretShape();
        handled = true;
        return;
      }
      BreakUndoGroup(e);
      OverwriteNextCharacter(e);
    });
    return handled;
  }
  if (inEditor && event->type() == QEvent::KeyRelease) {
    auto *e = static_cast<QKeyEvent *>(event);
    if (e->key() == Qt::Key_F1 && OnHelpKey)
      guarded([this] { OnHelpKey(); });
    return false;
  }
  if (watched == editor_->viewport() && event->type() == QEvent::MouseButtonPress &&
      !editor_->viewport()->acceptDrops()) {
    guarded([&] { ForgetSelectionUnderPress(static_cast<QMouseEvent *>(event)); });
    return false;
  }
  if (watched == editor_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)) {
    // The list and hints never take the focus; a window system that activates them anyway
    // does not close them.
    QWidget *active = QApplication::activeWindow();
    if (event->type() == QEvent::FocusOut && completion_->IsOwnWindow(active))
      return false;
    guarded([this] { completion_->EditorLeft(); });
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void TCodeEditorForm::ForgetSelectionUnderPress(const QMouseEvent *event) {
  // A press inside the selection would start dragging it; without drag-and-drop editing the
  // press starts a new selection there, as it does anywhere else.
  if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier) ||
      !HasSelection(editor_))
    return;
  const QPoint p = event->position().toPoint();
  const long pos = editor_->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE, p.x(), p.y());
  if (pos < 0)
    return;
  const long count = editor_->SendScintilla(Sci::SCI_GETSELECTIONS);
  for (long i = 0; i < count; ++i) {
    if (pos >= editor_->SendScintilla(Sci::SCI_GETSELECTIONNSTART, i) &&
        pos <= editor_->SendScintilla(Sci::SCI_GETSELECTIONNEND, i)) {
      editor_->SendScintilla(Sci::SCI_SETEMPTYSELECTION, pos);
      return;
    }
  }
}

void TCodeEditorForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (editor_->focusPolicy() != Qt::NoFocus && editor_->isEnabled())
    editor_->setFocus();
}

// ---- Search bar ------------------------------------------------------------------------------------

void TCodeEditorForm::BuildSearchBar() {
  searchTarget_ = std::make_unique<TEditorSearchTarget>(editor_, this);
  searchBar_ = new TEditorSearchBar(*searchTarget_, this);
  SearchPanel = searchBar_;
  static_cast<TSearchBarParts &>(*this) = *searchBar_;
  connect(PrevSearchResultButton, &QPushButton::clicked, this, [this] {
    if (Action(QStringLiteral("PrevResultAction"))->isEnabled())
      Action(QStringLiteral("PrevResultAction"))->trigger();
  });
  connect(NextSearchResultButton, &QPushButton::clicked, this, [this] {
    if (Action(QStringLiteral("NextResultAction"))->isEnabled())
      Action(QStringLiteral("NextResultAction"))->trigger();
  });
  connect(searchBar_, &TEditorSearchBar::StateChanged, this, [this] { UpdateActions(); });
}

void TCodeEditorForm::ShowSearchBar(bool replaceMode) { searchBar_->ShowSearchBar(replaceMode); }

void TCodeEditorForm::HideSearchBar() { searchBar_->HideSearchBar(); }

bool TCodeEditorForm::IsReplaceMode() const { return searchBar_->IsReplaceMode(); }

bool TCodeEditorForm::SearchBoxShowsNoMatch() const { return searchBar_->SearchBoxShowsNoMatch(); }

bool TCodeEditorForm::SearchNext(bool replace, bool backwards) {
  return searchBar_->SearchNext(replace, backwards);
}

// ---- Full screen -----------------------------------------------------------------------------------

void TCodeEditorForm::ToggleFullscreen() {
  QAction *action = Action(QStringLiteral("FullscreenAction"));
  if (!IsFullscreen()) {
    QWidget *host = parentWidget();
    previousIndex_ = -1;
    if (auto *stack = qobject_cast<QStackedWidget *>(host)) {
      // A tab page of its own: remember the tab to put it back.
      if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
        previousIndex_ = tabs->indexOf(this);
        previousTabText_ = tabs->tabText(previousIndex_);
        previousTabIcon_ = tabs->tabIcon(previousIndex_);
        host = tabs;
      }
    } else if (host && host->layout()) {
      previousIndex_ = host->layout()->indexOf(this);
    }
    previousParent_ = host;
    fullscreenOrphan_ = host == nullptr;
    // A host that goes away meanwhile takes the view with it, as it would have when docked.
    if (host)
      connect(host, &QObject::destroyed, this, &QObject::deleteLater, Qt::UniqueConnection);
    action->setChecked(true);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    if (screen)
      setGeometry(screen->availableGeometry());
    show();
    activateWindow();
    editor_->setFocus();
    return;
  }
  action->setChecked(false);
  QWidget *host = previousParent_;
  const int index = previousIndex_;
  if (host)
    disconnect(host, &QObject::destroyed, this, &QObject::deleteLater);
  previousParent_ = nullptr;
  fullscreenOrphan_ = false;
  if (!host) {
    setWindowFlags(Qt::Widget);
    return;
  }
  if (auto *tabs = qobject_cast<QTabWidget *>(host)) {
    setWindowFlags(Qt::Widget);
    tabs->insertTab(index < 0 ? tabs->count() : index, this, previousTabIcon_, previousTabText_);
    tabs->setCurrentWidget(this);
  } else {
    setParent(host, Qt::Widget);
    if (auto *box = qobject_cast<QBoxLayout *>(host->layout()))
      box->insertWidget(index < 0 ? box->count() : index, this);
    else if (host->layout())
      host->layout()->addWidget(this);
    else
      setGeometry(host->rect());
  }
  show();
  editor_->setFocus();
}

// ---- Completion ------------------------------------------------------------------------------------

void TCodeEditorForm::PrepareJavascriptAutoCompletion(const QStringList &controlsItemList,
                                                      const QStringList &controlsInsertList,
                                                      const QStringList &controlsHintsItemList,
                                                      const QStringList &controlsHintsInsertList,
                                                      const QStringList &codeCompletionParamsItemList,
                                                      const QStringList &codeCompletionParamsInsertList) {
  completion_->Prepare(controlsItemList, controlsInsertList, controlsHintsItemList,
                       controlsHintsInsertList, codeCompletionParamsItemList,
                       codeCompletionParamsInsertList);
  UpdateActions();
}

void TCodeEditorForm::ShowCodeCompletion() {
  if (kind_ == TEditorKind::ekJs)
    completion_->ShowCodeCompletion();
}

void TCodeEditorForm::ShowParamsHint() { completion_->ShowParamsHint(); }

TCompletionPopup *TCodeEditorForm::CompletionPopup() const { return completion_->Popup(); }

THintWindow *TCodeEditorForm::MemberHint() const { return completion_->MemberHint(); }

THintWindow *TCodeEditorForm::ParamsHint() const { return completion_->ParamsHint(); }

QStringList TCodeEditorForm::ParamsHintItems() const { return completion_->ParamsHintItems(); }

int TCodeEditorForm::ParamsHintIndex() const { return completion_->ParamsHintIndex(); }

// ---- Matching bracket --------------------------------------------------------------------------------

QList<int> TCodeEditorForm::BracketMarks() const { return marks_; }

void TCodeEditorForm::UpdateBracketMarks() {
  if (updatingMarks_)
    return;
  updatingMarks_ = true;
  const int length = int(editor_->SendScintilla(Sci::SCI_GETLENGTH));
  for (int ind : {kBracketBoxIndicator, kBracketTextIndicator}) {
    editor_->SendScintilla(Sci::SCI_SETINDICATORCURRENT, ind);
    editor_->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0, length);
  }
  marks_.clear();
  auto done = qScopeGuard([this] { updatingMarks_ = false; });
  if (!lexer_ || HasSelection(editor_))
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
  if (!THighlightersModule::OperatorStyles(kind_).contains(style))
    return;
  const bool angles = THighlightersModule::MarksAngleBrackets(kind_);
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
