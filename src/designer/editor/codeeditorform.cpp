#include "designer/editor/codeeditorform.h"

#include "designer/editor/completionpopup.h"
#include "designer/editor/confirmreplaceform.h"
#include "designer/editor/highlighters.h"
#include "designer/editor/editoricons.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "idecore/editortext.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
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
constexpr int kMaxCompletionHeight = 700;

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

// UTF-8 length of a text's first `chars` UTF-16 units (Scintilla counts bytes).
int Utf8Length(QStringView text) {
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x80)
      n += 1;
    else if (u < 0x800)
      n += 2;
    else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
             QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      n += 4;
      ++i;
    } else
      n += 3;
  }
  return n;
}

// The editor's text as the replace loop sees it; every change goes into the editor at once, as
// one undoable step with the rest of the walk.
class TEditorBuffer : public IdeCore::ITextBuffer {
public:
  explicit TEditorBuffer(QsciScintilla *editor) : editor_(editor), text_(editor->text()) {}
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
  int ByteOf(qsizetype offset) const { return Utf8Length(QStringView(text_).left(offset)); }

private:
  QsciScintilla *editor_;
  QString text_;
};

int CharOffsetOfByte(const QString &text, int bytePos) {
  int bytes = 0;
  qsizetype i = 0;
  while (i < text.size() && bytes < bytePos) {
    const qsizetype step =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? 2
            : 1;
    bytes += Utf8Length(QStringView(text).mid(i, step));
    i += step;
  }
  return int(i);
}

QIcon Glyph(bool solid, char16_t glyph, unsigned rgb) {
  return EditorCommandIcon(solid, glyph, rgb, IsDark());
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
  editor_ = new QsciScintilla(this);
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
  BuildSearchPanel();
  layout->addWidget(SearchPanel);

  popup_ = new TCompletionPopup(this);
  popup_->hide();
  memberHint_ = new THintWindow(this);
  memberHint_->setObjectName(QStringLiteral("EditorHintCompletion"));
  memberHint_->hide();
  paramsHint_ = new THintWindow(this);
  paramsHint_->setObjectName(QStringLiteral("EditorParamsCompletion"));
  paramsHint_->setMinimumWidth(262);
  paramsHint_->hide();
  paramsTimer_ = new QTimer(this);
  paramsTimer_->setSingleShot(true);
  paramsTimer_->setInterval(500);
  connect(paramsTimer_, &QTimer::timeout, this, [this] { guarded([this] { ShowParamsHint(); }); });
  connect(popup_, &TCompletionPopup::CurrentChanged, this,
          [this] { guarded([this] { UpdateMemberHint(); }); });
  connect(popup_, &TCompletionPopup::Chosen, this,
          [this] { guarded([this] { AcceptCompletion(); }); });

  BuildActions();
  ApplySettings();

  editor_->installEventFilter(this);
  editor_->viewport()->installEventFilter(this);
  connect(editor_, &QsciScintilla::textChanged, this, [this] { OnTextChanged(); });
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
    guarded([this] {
      UpdateBracketMarks();
      if (popup_->isVisible())
        RefilterCompletion();
      if (paramsHint_->isVisible())
        ShowParamsHint();
    });
  });
  connect(editor_, &QsciScintilla::selectionChanged, this, [this] {
    guarded([this] {
      UpdateBracketMarks();
      UpdateActions();
    });
  });
  connect(editor_, &QsciScintilla::SCN_CHARADDED, this, [this](int ch) {
    guarded([this, ch] {
      if (popup_->isVisible())
        RefilterCompletion();
      if (ch == '(' && !paramsItemList_.isEmpty())
        paramsTimer_->start();
    });
  });
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    guarded([this, pos] {
      UpdateActions();
      PopupActionBar->popup(editor_->mapToGlobal(pos));
    });
  });
  UpdateActions();
}

TCodeEditorForm::~TCodeEditorForm() {
  // A view still in full screen is a window of its own; nothing else to give back.
  paramsTimer_->stop();
}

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
  on("SaveAction", [this] { Save(); }, [this] { return FilePath.isEmpty() || IsModified; });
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
     [this] { return !popup_->IsEmpty() && kind_ == TEditorKind::ekJs; });
  on("IconPickerAction", [this] { PickIcon(); });
  on("UndoAction", [this] { editor_->undo(); }, [this] { return editor_->isUndoAvailable(); });
  on("RedoAction", [this] { editor_->redo(); }, [this] { return editor_->isRedoAvailable(); });
  on("SearchAction", [this] { ShowSearchBar(false); });
  on("ReplaceAction", [this] { ShowSearchBar(true); });
  on("PrevResultAction", [this] { SearchNext(false, true); }, searched);
  on("NextResultAction", [this] { SearchNext(false, false); }, searched);
  on("FullscreenAction", [this] { ToggleFullscreen(); });
  // Printing and export come with their dialogs; until then they stay disabled.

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
  return Action(QStringLiteral("SaveAction"))->isVisible() && (FilePath.isEmpty() || IsModified);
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
  // mode. The editor's line mode cannot be had without that, so line selection stays normal.
  if (g.SelectionMode == 2) {
    editor_->SendScintilla(Sci::SCI_SETSELECTIONMODE, long(Sci::SC_SEL_RECTANGLE));
    editor_->SendScintilla(Sci::SCI_CANCEL);
  }
  editor_->SendScintilla(Sci::SCI_SETFONTQUALITY,
                         g.FontQuality == 1   ? long(Sci::SC_EFF_QUALITY_ANTIALIASED)
                         : g.FontQuality == 2 ? long(Sci::SC_EFF_QUALITY_LCD_OPTIMIZED)
                                              : long(Sci::SC_EFF_QUALITY_DEFAULT));
  // Caret shapes: lines (vertical, horizontal, the second line style) or blocks.
  const bool block = g.InsertCaret == 2 || g.InsertCaret == 3;
  editor_->SendScintilla(Sci::SCI_SETCARETSTYLE,
                         block ? long(Sci::CARETSTYLE_BLOCK) : long(Sci::CARETSTYLE_LINE));
  editor_->SendScintilla(Sci::SCI_SETCARETWIDTH, g.InsertCaret == 4 ? 2 : 1);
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

  // Gutter: line numbers in margin 0; the marker and fold margins stay closed.
  editor_->setMarginWidth(1, 0);
  editor_->setMarginWidth(2, 0);
  editor_->SendScintilla(Sci::SCI_SETMARGINLEFT, 0, 4); // a gap between numbers and text
  editor_->setMarginLineNumbers(0, gutter.Visible && gutter.LineNumbers);
  QFont gutterFont(gutter.FontName, gutter.FontSize > 0 ? gutter.FontSize : 8);
  editor_->setMarginsFont(gutterFont);
  const QColor gutterBg = ConfigColor(gutter.BgColor);
  const QColor gutterFg = ConfigColor(gutter.FgColor);
  editor_->setMarginsBackgroundColor(gutterBg.isValid() ? gutterBg : paper);
  editor_->setMarginsForegroundColor(gutterFg.isValid() ? gutterFg : ink);
  auto gutterWidth = [this] {
    const Shared::TEditorGutterConfig &gt = Gutter();
    if (!gt.Visible) {
      editor_->setMarginWidth(0, 0);
      return;
    }
    int digits = std::max(1, gt.DigitCount);
    if (gt.Autosize)
      digits = std::max<int>(digits, int(QString::number(editor_->lines()).size()));
    // The digits, a little room on either side.
    const QByteArray sample(digits, '9');
    const int width = int(editor_->SendScintilla(Sci::SCI_TEXTWIDTH,
                                                 long(QsciScintillaBase::STYLE_LINENUMBER),
                                                 sample.constData()));
    editor_->setMarginWidth(0, width + 10);
  };
  gutterWidth();
  disconnect(editor_, &QsciScintilla::linesChanged, this, nullptr);
  connect(editor_, &QsciScintilla::linesChanged, this, gutterWidth);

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

  // The code list: the dark set's own colours.
  if (IsDark())
    popup_->SetColors(QColor(0x49, 0x54, 0x5c), Qt::white);
  QFont listFont = font;
  listFont.setPointSize(font.pointSize() + 2);
  popup_->List()->setFont(listFont);
  UpdateBracketMarks();
}

// ---- Text --------------------------------------------------------------------------------------

void TCodeEditorForm::OnTextChanged() {
  if (silent_)
    return;
  guarded([this] {
    IsModified = true;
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
  UpdateBracketMarks();
  UpdateActions();
}

QString TCodeEditorForm::Text() const { return editor_->text(); }

void TCodeEditorForm::LoadFromFile(const QString &path) {
  SetTextSilently(Shared::ReadTextFile(path));
}

void TCodeEditorForm::SaveToFile(const QString &path) const {
  Shared::TextWriteOptions options;
  // A shell runs a script only without a byte-order mark before "#!" and without a CR after
  // each line.
  if (QFileInfo(path).suffix().compare(QLatin1String("sh"), Qt::CaseInsensitive) == 0) {
    options.bom = false;
    options.lineEnd = QStringLiteral("\n");
  }
  Shared::WriteTextFile(path, editor_->text(), options);
}

void TCodeEditorForm::OpenFile() {
  // Loading replaces the text: unsaved changes are offered for saving first.
  if (IsModified) {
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
    IsModified = true;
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
    IsModified = false;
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
  IsModified = false;
  if (IsFileEditor) {
    FilePath = path;
    if (OnFilePathChanged)
      OnFilePathChanged(path);
  }
  UpdateActions();
  return true;
}

void TCodeEditorForm::InsertAtCaret(const QString &text) {
  const QByteArray bytes = text.toUtf8();
  editor_->SendScintilla(Sci::SCI_REPLACESEL, bytes.constData());
}

void TCodeEditorForm::PickIcon() {
  TIconPickerForm picker(this);
  if (kind_ == TEditorKind::ekHtml)
    picker.FResultIconType = ritHtml;
  else
    picker.FResultIconType = ritText;
  if (picker.exec() == QDialog::Accepted && !picker.FSelectedIcon.isEmpty())
    InsertAtCaret(picker.FSelectedIcon);
}

int TCodeEditorForm::CaretByte() const {
  return int(editor_->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

QString TCodeEditorForm::CaretLineText(int *column) const {
  int line = 0, index = 0;
  editor_->getCursorPosition(&line, &index);
  QString text = editor_->text(line);
  while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
    text.chop(1);
  // The index is in bytes of the line; count characters.
  if (column)
    *column = CharOffsetOfByte(text, index);
  return text;
}

// ---- Keys ----------------------------------------------------------------------------------------

bool TCodeEditorForm::OwnsKey(const QKeyEvent *e) const {
  const Qt::KeyboardModifiers mods =
      e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = e->key();
  if (mods == Qt::NoModifier)
    return key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F11 ||
           (key == Qt::Key_Escape && (SearchPanel->isVisible() || IsFullscreen() ||
                                      popup_->isVisible() || paramsHint_->isVisible()));
  if (mods == Qt::ControlModifier)
    return key == Qt::Key_F || key == Qt::Key_R || key == Qt::Key_H || key == Qt::Key_Space ||
           (key == Qt::Key_S && SaveActionUsable());
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
    return key == Qt::Key_Space;
  return false;
}

bool TCodeEditorForm::HandleEditorKey(QKeyEvent *e) {
  if (!OwnsKey(e))
    return false;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
  case Qt::Key_Escape:
    if (popup_->isVisible()) {
      CloseCompletion(true);
    } else if (paramsHint_->isVisible()) {
      HideParamsHint();
    } else {
      if (SearchPanel->isVisible())
        HideSearchBar();
      if (IsFullscreen())
        ToggleFullscreen();
    }
    break;
  case Qt::Key_F3: SearchNext(false, false); break;
  case Qt::Key_F2: SearchNext(false, true); break;
  case Qt::Key_F11: ToggleFullscreen(); break;
  case Qt::Key_S:
    if (SaveActionUsable())
      Action(QStringLiteral("SaveAction"))->trigger();
    break;
  case Qt::Key_F: ShowSearchBar(false); break;
  case Qt::Key_R:
  case Qt::Key_H: ShowSearchBar(true); break;
  case Qt::Key_Space:
    if (ctrl && shift)
      ShowParamsHint();
    else
      ShowCodeCompletion();
    break;
  default: return false;
  }
  return true;
}

bool TCodeEditorForm::HandlePopupKey(QKeyEvent *e) {
  if (!popup_->isVisible() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  switch (e->key()) {
  case Qt::Key_Up: popup_->Move(-1); return true;
  case Qt::Key_Down: popup_->Move(1); return true;
  case Qt::Key_PageUp: popup_->Move(-popup_->PageSize()); return true;
  case Qt::Key_PageDown: popup_->Move(popup_->PageSize()); return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab: AcceptCompletion(); return true;
  default: break;
  }
  // An end-of-token character completes with the selected item and is then typed.
  const QString text = e->text();
  if (text.size() == 1 && QStringLiteral("()[] ").contains(text.at(0)) && !popup_->CurrentInsert().isEmpty())
    AcceptCompletion();
  return false;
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
    guarded([&] { handled = HandlePopupKey(e) || HandleEditorKey(e); });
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
    if (event->type() == QEvent::FocusOut &&
        (active == popup_ || active == memberHint_ || active == paramsHint_))
      return false;
    guarded([this] {
      if (popup_->isVisible())
        CloseCompletion(true);
      HideParamsHint();
    });
    return false;
  }
  for (QComboBox *box : {SearchComboBox, ReplaceComboBox}) {
    if (watched != box && watched != box->lineEdit())
      continue;
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      auto *e = static_cast<QKeyEvent *>(event);
      const bool ctrl = e->modifiers() == Qt::ControlModifier;
      const bool mine = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                        e->key() == Qt::Key_Escape ||
                        (ctrl && (e->key() == Qt::Key_F || e->key() == Qt::Key_R));
      if (!mine)
        return false;
      if (event->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
      }
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!e->isAutoRepeat())
          enterDownIn_ = box;
        return true;
      }
      bool handled = false;
      guarded([&] { handled = HandleBoxKey(box, e); });
      return handled;
    }
    if (event->type() == QEvent::KeyRelease) {
      auto *e = static_cast<QKeyEvent *>(event);
      if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || e->isAutoRepeat())
        return false;
      const bool wasDown = enterDownIn_ == box;
      enterDownIn_ = nullptr;
      if (wasDown)
        guarded([&] { HandleBoxKey(box, e); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TCodeEditorForm::ForgetSelectionUnderPress(const QMouseEvent *event) {
  // A press inside the selection would start dragging it; without drag-and-drop editing the
  // press starts a new selection there, as it does anywhere else.
  if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier) ||
      !editor_->hasSelectedText())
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

bool TCodeEditorForm::HandleBoxKey(QComboBox *box, QKeyEvent *e) {
  switch (e->key()) {
  case Qt::Key_Escape:
    if (box->view() && box->view()->isVisible())
      return false; // the open drop-down list closes first
    HideSearchBar();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (box == SearchComboBox)
      RunBarStep(ReplaceComboBox->isVisible());
    else
      RunBarStep(true);
    return true;
  case Qt::Key_F: ShowSearchBar(false); return true;
  case Qt::Key_R: ShowSearchBar(true); return true;
  default: return false;
  }
}

void TCodeEditorForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (editor_->focusPolicy() != Qt::NoFocus && editor_->isEnabled())
    editor_->setFocus();
}

// ---- Search bar ------------------------------------------------------------------------------------

void TCodeEditorForm::BuildSearchPanel() {
  SearchPanel = new QWidget(this);
  SearchPanel->setObjectName(QStringLiteral("SearchPanel"));
  auto *row = new QHBoxLayout(SearchPanel);
  row->setContentsMargins(4, 3, 4, 3);
  row->setSpacing(4);
  HideSearchButton = new QToolButton(SearchPanel);
  HideSearchButton->setObjectName(QStringLiteral("HideSearchButton"));
  HideSearchButton->setText(QStringLiteral("X"));
  HideSearchButton->setToolTip(Tr("Click here or press the Escape key to hide the search panel"));
  HideSearchButton->setAutoRaise(true);
  row->addWidget(HideSearchButton);
  auto makeBox = [this, row](const char *name, const char *hint, const QStringList &history) {
    auto *box = new QComboBox(SearchPanel);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    box->setMinimumContentsLength(10);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setToolTip(Tr(hint));
    box->addItems(history);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    row->addWidget(box, 1);
    return box;
  };
  SearchComboBox = makeBox("SearchComboBox", "Write here what you search and then press ENTER",
                           ProgramConfig().History.Searchs);
  ReplaceComboBox = makeBox("ReplaceComboBox", "Write here your replace text and then press ENTER",
                            ProgramConfig().History.Replaces);
  auto makeButton = [this, row](const char *name, const QString &caption, const char *hint) {
    auto *b = new QPushButton(caption, SearchPanel);
    b->setObjectName(QLatin1String(name));
    if (*hint)
      b->setToolTip(Tr(hint));
    row->addWidget(b);
    return b;
  };
  SearchButton = makeButton("SearchButton", QString(), "Click to search");
  ReplaceButton = makeButton("ReplaceButton", QString(), "Click to search and replace");
  PrevSearchResultButton = makeButton("PrevSearchResultButton", Tr("Prev."), "Previous search result");
  NextSearchResultButton = makeButton("NextSearchResultButton", Tr("Next"), "Next search result");
  row->addStretch();
  UseMatchCaseButton = makeButton("UseMatchCaseButton", Tr("Match case"), "");
  UseWholeWordsButton = makeButton("UseWholeWordsButton", Tr("Whole words"),
                                   "Check this button to find whole words in your search");
  UseRegExpButton = makeButton("UseRegExpButton", Tr("Regular expression"),
                               "Check this button to use Regular Expressions in your search");
  const Shared::TEditorGeneralConfig &g = ProgramConfig().EditorGeneral;
  for (auto [button, value] : {std::pair{UseMatchCaseButton, g.UseInSearchMatchCase},
                               std::pair{UseWholeWordsButton, g.UseInSearchWholeWord},
                               std::pair{UseRegExpButton, g.UseInSearchRegExp}}) {
    button->setCheckable(true);
    button->setChecked(value);
    button->setFocusPolicy(Qt::TabFocus);
  }
  // Every click is stored at once; every search step reads the stored flags.
  connect(UseMatchCaseButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchMatchCase = on; });
  connect(UseWholeWordsButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchWholeWord = on; });
  connect(UseRegExpButton, &QPushButton::toggled, this,
          [](bool on) { ProgramConfig().EditorGeneral.UseInSearchRegExp = on; });
  connect(HideSearchButton, &QToolButton::clicked, this, [this] { guarded([this] { HideSearchBar(); }); });
  connect(SearchButton, &QPushButton::clicked, this, [this] { guarded([this] { RunBarStep(false); }); });
  connect(ReplaceButton, &QPushButton::clicked, this, [this] { guarded([this] { RunBarStep(true); }); });
  connect(PrevSearchResultButton, &QPushButton::clicked, this, [this] {
    if (Action(QStringLiteral("PrevResultAction"))->isEnabled())
      Action(QStringLiteral("PrevResultAction"))->trigger();
  });
  connect(NextSearchResultButton, &QPushButton::clicked, this, [this] {
    if (Action(QStringLiteral("NextResultAction"))->isEnabled())
      Action(QStringLiteral("NextResultAction"))->trigger();
  });
  connect(SearchComboBox, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
  QWidget::setTabOrder(SearchComboBox, ReplaceComboBox);
  SearchPanel->hide();
}

void TCodeEditorForm::ShowSearchBar(bool replaceMode) {
  if (!replaceMode && editor_->hasSelectedText())
    SearchComboBox->setEditText(editor_->selectedText());
  SearchButton->setText(replaceMode ? QString() : Tr("Search"));
  ReplaceButton->setText(replaceMode ? Tr("Replace") : QString());
  SearchButton->setVisible(!replaceMode);
  PrevSearchResultButton->setVisible(!replaceMode);
  NextSearchResultButton->setVisible(!replaceMode);
  ReplaceButton->setVisible(replaceMode);
  ReplaceComboBox->setVisible(replaceMode);
  SearchComboBox->setVisible(true);
  SearchPanel->setVisible(true);
  SearchComboBox->setFocus();
  SearchComboBox->lineEdit()->selectAll();
  UpdateActions();
}

void TCodeEditorForm::HideSearchBar() {
  SearchComboBox->hide();
  ReplaceComboBox->hide();
  SearchPanel->hide();
  editor_->setFocus();
}

bool TCodeEditorForm::IsReplaceMode() const { return !ReplaceComboBox->isHidden(); }

void TCodeEditorForm::RunBarStep(bool replace) {
  editor_->SendScintilla(Sci::SCI_GOTOPOS, 0);
  SearchNext(replace, false);
}

void TCodeEditorForm::MarkNoMatch(bool noMatch) {
  noMatch_ = noMatch;
  SearchComboBox->setStyleSheet(
      noMatch ? QStringLiteral("QComboBox, QComboBox QLineEdit { background: #ff0000; color: #ffffff; }")
              : QString());
}

bool TCodeEditorForm::SearchBoxShowsNoMatch() const { return noMatch_; }

bool TCodeEditorForm::SearchNext(bool replace, bool backwards) {
  const QString pattern = SearchComboBox->currentText();
  const QString replaceText = ReplaceComboBox->currentText();
  Shared::THistoryConfig &history = ProgramConfig().History;
  if (!pattern.trimmed().isEmpty() && !history.Searchs.contains(pattern))
    history.Searchs.prepend(pattern);
  if (!replaceText.trimmed().isEmpty() && !history.Replaces.contains(replaceText))
    history.Replaces.prepend(replaceText);
  MarkNoMatch(false);

  const Shared::TEditorGeneralConfig &g = ProgramConfig().EditorGeneral;
  IdeCore::TSearchOptions options;
  options.MatchCase = g.UseInSearchMatchCase;
  options.WholeWord = g.UseInSearchWholeWord;
  options.RegExp = g.UseInSearchRegExp;
  options.Backwards = backwards;

  const QString text = editor_->text();
  const int selStart = int(editor_->SendScintilla(Sci::SCI_GETSELECTIONSTART));
  const int selEnd = int(editor_->SendScintilla(Sci::SCI_GETSELECTIONEND));
  const int fromChar = CharOffsetOfByte(text, backwards ? selStart : selEnd);

  bool found = false;
  if (!replace) {
    if (const auto m = IdeCore::FindMatch(text, pattern, fromChar, options)) {
      const int a = Utf8Length(QStringView(text).left(m->Start));
      const int b = a + Utf8Length(QStringView(text).mid(m->Start, m->Length));
      editor_->SendScintilla(Sci::SCI_SETSEL, a, b);
      found = true;
    }
  } else {
    TEditorBuffer buffer(editor_);
    editor_->beginUndoAction();
    IdeCore::TReplaceResult r;
    try {
      r = IdeCore::ReplaceAll(
          buffer, pattern, replaceText, fromChar, options,
          [this, &buffer](const IdeCore::TTextMatch &m, const QString &) {
            // Show the match, then ask next to it.
            const int a = buffer.ByteOf(m.Start);
            const int b = buffer.ByteOf(m.Start + m.Length);
            editor_->SendScintilla(Sci::SCI_SETSEL, a, b);
            editor_->ensureCursorVisible();
            const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, a));
            const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, a));
            const int h = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
            const QPoint p = editor_->viewport()->mapToGlobal(QPoint(x, y));
            const QRect own(mapToGlobal(QPoint(0, 0)), size());
            TConfirmReplaceForm &dlg = ConfirmReplaceForm();
            dlg.PrepareShow(own, p.x(), p.y(), p.y() + h, SearchComboBox->currentText());
            switch (dlg.Ask()) {
            case mrYes: return IdeCore::TReplaceAnswer::Yes;
            case mrNo: return IdeCore::TReplaceAnswer::No;
            case mrYesToAll: return IdeCore::TReplaceAnswer::YesToAll;
            default: return IdeCore::TReplaceAnswer::Cancel;
            }
          });
    } catch (...) {
      editor_->endUndoAction();
      throw;
    }
    editor_->endUndoAction();
    found = r.Matches > 0 || r.Replaced > 0;
    if (found && r.LastStart >= 0) {
      const int a = buffer.ByteOf(r.LastStart);
      const int b = buffer.ByteOf(r.LastStart + r.LastLength);
      editor_->SendScintilla(Sci::SCI_SETSEL, a, b);
    }
  }
  if (found) {
    editor_->ensureCursorVisible();
    editor_->setFocus();
  } else {
    // The next step in the same direction starts over from the other end.
    if (backwards)
      editor_->SendScintilla(Sci::SCI_DOCUMENTEND);
    else
      editor_->SendScintilla(Sci::SCI_GOTOPOS, 0);
    MarkNoMatch(true);
    if (SearchComboBox->isVisible() && SearchComboBox->isEnabled()) {
      SearchComboBox->setFocus();
      SearchComboBox->lineEdit()->selectAll();
    }
  }
  UpdateActions();
  return found;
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
  CloseCompletion(false);
  HideParamsHint();
  QStringList items = controlsItemList;
  QStringList inserts = controlsInsertList;
  items << QString() << QString();
  inserts << QString() << QString();
  popup_->SetItems(items, inserts);
  hintItems_ = controlsHintsItemList;
  hintInserts_ = controlsHintsInsertList;
  paramsItemList_ = codeCompletionParamsItemList;
  paramsInsertList_ = codeCompletionParamsInsertList;
  UpdateActions();
}

void TCodeEditorForm::PlacePopup(QWidget *popup, int bytePos, int below) {
  const int x = int(editor_->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, bytePos));
  const int y = int(editor_->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, bytePos));
  const int h = int(editor_->SendScintilla(Sci::SCI_TEXTHEIGHT, 0));
  QPoint p = editor_->viewport()->mapToGlobal(QPoint(x, y + h + below));
  if (QScreen *screen = editor_->screen()) {
    const QRect area = screen->availableGeometry();
    if (p.y() + popup->height() > area.bottom())
      p.setY(editor_->viewport()->mapToGlobal(QPoint(x, y)).y() - popup->height() - below);
    if (p.x() + popup->width() > area.right())
      p.setX(std::max(area.left(), area.right() - popup->width()));
  }
  popup->move(p);
}

void TCodeEditorForm::ShowCodeCompletion() {
  if (popup_->IsEmpty() || kind_ != TEditorKind::ekJs)
    return;
  int column = 0;
  const QString line = CaretLineText(&column);
  const QString token = IdeCore::CompletionToken(line, column);
  completionStart_ = CaretByte() - Utf8Length(token);
  if (!popup_->Filter(token))
    return;
  Shared::TEditorCodeCompletionConfig &cc = ProgramConfig().EditorCodeCompletion;
  if (cc.CodeCompletionListHeight > kMaxCompletionHeight)
    cc.CodeCompletionListHeight = kMaxCompletionHeight;
  popup_->resize(std::max(120, cc.CodeCompletionListWidth),
                 std::max(80, cc.CodeCompletionListHeight));
  PlacePopup(popup_, completionStart_, 2);
  popup_->show();
  popup_->raise();
  UpdateMemberHint();
}

void TCodeEditorForm::RefilterCompletion() {
  const int caret = CaretByte();
  if (caret < completionStart_) {
    CloseCompletion(true);
    return;
  }
  int column = 0;
  const QString line = CaretLineText(&column);
  const QString token = IdeCore::CompletionToken(line, column);
  if (caret - Utf8Length(token) != completionStart_ || !popup_->Filter(token))
    CloseCompletion(true);
}

void TCodeEditorForm::AcceptCompletion() {
  const QString insert = popup_->CurrentInsert();
  const int caret = CaretByte();
  CloseCompletion(true);
  if (insert.isEmpty() || completionStart_ < 0 || caret < completionStart_)
    return;
  editor_->SendScintilla(Sci::SCI_SETSEL, completionStart_, caret);
  InsertAtCaret(insert);
  ShowParamsHint();
}

void TCodeEditorForm::CloseCompletion(bool storeSize) {
  if (popup_->isVisible() && storeSize) {
    Shared::TEditorCodeCompletionConfig &cc = ProgramConfig().EditorCodeCompletion;
    cc.CodeCompletionListWidth = popup_->width();
    cc.CodeCompletionListHeight = std::min(popup_->height(), kMaxCompletionHeight);
  }
  popup_->hide();
  memberHint_->hide();
}

void TCodeEditorForm::UpdateMemberHint() {
  memberHint_->SetText(QString());
  const QString item = popup_->CurrentItem();
  qsizetype at = -1;
  for (qsizetype i = 0; i < hintItems_.size(); ++i)
    if (hintItems_.at(i).compare(item, Qt::CaseInsensitive) == 0) {
      at = i;
      break;
    }
  if (item.isEmpty() || at < 0 || at >= hintInserts_.size() || !popup_->isVisible()) {
    memberHint_->hide();
    return;
  }
  memberHint_->SetText(hintInserts_.at(at).toHtmlEscaped());
  const QRect g = popup_->frameGeometry();
  memberHint_->move(g.left() + 5, g.bottom() + 10);
  memberHint_->show();
}

void TCodeEditorForm::ShowParamsHint() {
  if (paramsItemList_.isEmpty()) {
    HideParamsHint();
    return;
  }
  int column = 0;
  const QString line = CaretLineText(&column);
  const IdeCore::TParamScan scan = IdeCore::ScanParamHint(
      line, column + 1, [this](const QString &name) {
        for (const QString &n : paramsItemList_)
          if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        return false;
      });
  if (!scan.Found) {
    HideParamsHint();
    return;
  }
  if (scan.Name != paramsToken_ || paramsItems_.isEmpty()) {
    paramsToken_ = scan.Name;
    paramsItems_.clear();
    for (qsizetype i = 0; i < paramsItemList_.size(); ++i)
      if (paramsItemList_.at(i).compare(scan.Name, Qt::CaseInsensitive) == 0) {
        paramsItems_ = IdeCore::SplitSignature(i < paramsInsertList_.size() ? paramsInsertList_.at(i)
                                                                            : QString());
        break;
      }
  }
  paramsIndex_ = scan.Commas;
  if (paramsItems_.isEmpty()) {
    paramsHint_->hide();
    return;
  }
  QStringList lines;
  for (const QString &signature : paramsItems_) {
    QStringList params = IdeCore::SplitParameters(signature);
    for (int i = 0; i < params.size(); ++i) {
      params[i] = params.at(i).toHtmlEscaped();
      if (i == paramsIndex_)
        params[i] = QStringLiteral("<b>%1</b>").arg(params.at(i));
    }
    lines << params.join(QStringLiteral(", "));
  }
  paramsHint_->SetText(lines.join(QStringLiteral("<br>")));
  PlacePopup(paramsHint_, CaretByte(), 2);
  paramsHint_->show();
  paramsHint_->raise();
}

void TCodeEditorForm::HideParamsHint() {
  paramsTimer_->stop();
  paramsHint_->hide();
  paramsItems_.clear();
  paramsToken_.clear();
}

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
  if (!lexer_ || editor_->hasSelectedText())
    return;
  const int caret = CaretByte();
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
