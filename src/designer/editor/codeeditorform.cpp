/*
 * The code editor view: a tool bar, a Scintilla editor and a search bar stacked in one layout,
 * with commands from a shared command table and helpers for completion, the gutter and bracket
 * marks. Keys reach the editor through eventFilter, which offers them in turn to completion, to
 * the view's own commands and keys, to the whole-line commands and only then to the component. The
 * silent_ flag, set by TrimTrailingSpaces, TakeText and SetTextSilently, stops OnTextChanged from
 * reporting their edits to the host. UpdateActions is called after most state changes to re-check
 * which commands are enabled. The view can also leave its tab or layout for a frameless
 * full-screen window and go back to the same place.
 */
#include "designer/editor/codeeditorform.h"

#include "controls/codecompletion.h"
#include "designer/editor/codeeditorbrackets.h"
#include "designer/editor/codeeditorgutter.h"
#include "designer/editor/completionpopup.h"
#include "designer/editor/editorcompletion.h"
#include "designer/editor/editorexport.h"
#include "designer/editor/editoricons.h"
#include "designer/editor/editorsearchbar.h"
#include "designer/editor/editorsearchtarget.h"
#include "designer/editor/editortheme.h"
#include "designer/editor/highlighters.h"
#include "designer/editor/printutils.h"
#include "designer/editor/scintillaedit.h"
#include "designer/editor/scintillatext.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "shared/format.h"
#include "shared/graphicutils.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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
#include <optional>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TGraphicUtils;
using Mavorin::Shared::Tr;
using Sci = QsciScintillaBase;

namespace {

// Asks EditorIsDark at each call, so icons made later follow the current theme; solid picks the
// filled drawing of the glyph.
QIcon Glyph(bool solid, char16_t glyph, unsigned rgb) {
  return EditorCommandIcon(solid, glyph, rgb, EditorIsDark());
}

} // namespace

// Order matters: the search bar wraps editor_, and BuildActions, ApplySettings and the final
// UpdateActions use the editor, the helpers and the search widgets. All of these must exist before
// they run.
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
  editor_ = new TScintillaEdit(this);
  // One dropped NUL gives the singular message; any other count uses the number, e.g. 3 gives
  // "held 3 NUL characters".
  editor_->OnNulCharactersDropped = [](qsizetype dropped) {
    MainHost().LogInfo(
        dropped == 1
            ? Tr("The pasted text held one NUL character; it was left out.")
            : mvr::format(Tr("The pasted text held %d NUL characters; they were left out."),
                          int(dropped)));
  };
  editor_->setObjectName(QStringLiteral("Editor"));
  editor_->setUtf8(true);
  editor_->setFrameStyle(0);
  editor_->setFolding(QsciScintilla::NoFoldStyle);
  editor_->setEdgeMode(QsciScintilla::EdgeNone);
  editor_->setBraceMatching(QsciScintilla::NoBraceMatch);
  // The horizontal scroll range follows the longest line shown.
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTH, 1);
  // Tracking only widens the range as longer lines are drawn; the width of 1 set above lets it
  // start from the text rather than from a fixed default.
  editor_->SendScintilla(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
  // The menu is shown by the customContextMenuRequested handler below, not by the component's own
  // menu.
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(editor_, 1);
  BuildSearchBar();
  layout->addWidget(SearchPanel);

  completion_ = new TEditorCompletion(editor_, this);
  gutter_ = new TCodeEditorGutter(editor_, this);
  brackets_ = std::make_unique<TBracketMarks>(editor_);
  // The gutter is drawn over the component's painting, limited to the clip rectangle it is given.
  editor_->PaintOver = [this](const QRect &clip) { gutter_->Paint(clip); };

  BuildActions();
  ApplySettings();

  // Keys are filtered on both the editor and its viewport, since eventFilter treats either one as
  // the editor.
  editor_->installEventFilter(this);
  editor_->viewport()->installEventFilter(this);
  connect(editor_, &QsciScintilla::textChanged, this, [this] { OnTextChanged(); });
  // A caret move redraws the bracket marks and lets completion close or update what it shows.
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
  // Actions are updated first, so the menu's entries match the current selection and read-only
  // state.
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

QsciScintilla *TCodeEditorForm::Editor() const { return editor_; }

// ---- Actions ---------------------------------------------------------------------------------

void TCodeEditorForm::BuildActions() {
  // The keys are the editor's own (handled while it has the focus); the shortcuts are only shown,
  // so they never compete with the main window's commands.
  commands_ = new TCommandActions(IdeCore::TCommandContext::CodeEditor, this, Qt::WidgetShortcut);
  // Rows without a glyph get an empty icon; BuildActions later shows those as text on the tool
  // bar.
  commands_->SetIcons([](const IdeCore::TCommandInfo &row) {
    return row.Image.Glyph ? Glyph(!row.Image.Regular, row.Image.Glyph, row.Image.Color)
                           : QIcon();
  });
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  // Registers one table command by its id; the optional predicate is what commands_->Update checks
  // to enable it.
  const auto on = [this](const char *name, std::function<void()> does,
                         std::function<bool()> enabledWhen = {}) {
    commands_->Register(QLatin1String(name), std::move(does), std::move(enabledWhen));
  };
  const auto selected = [this] { return editor_->hasSelectedText(); };
  const auto searched = [this] { return !SearchComboBox->currentText().isEmpty(); };
  const auto writable = [this] { return !IsReadOnly(); };
  on("OpenFileAction", [this] { OpenFile(); }, writable);
  // Save stays enabled without a file path even when nothing changed, because Save then asks for a
  // path.
  on("SaveAction", [this] { Save(); }, [this] { return FilePath.isEmpty() || IsModified(); });
  on("CopyAction", [this] { editor_->copy(); }, selected);
  on("CutAction", [this] { editor_->cut(); },
     [this, selected] { return selected() && !IsReadOnly(); });
  on(
      "PasteAction",
      [this] {
        // Pastes into whichever of the view's fields has the focus (the search boxes too).
        QWidget *focus = QApplication::focusWidget();
        // Only a line edit inside this view gets the paste; otherwise the text goes into the
        // editor, even if the focus is elsewhere.
        if (auto *line = qobject_cast<QLineEdit *>(focus); line && isAncestorOf(line))
          line->paste();
        else
          editor_->paste();
      },
      writable);
  on("SelectAllAction", [this] { editor_->selectAll(true); },
     [this] { return editor_->length() > 0; });
  on("EditorWordwrapAction", [this] {
    // The action's checked state is read after the toggle and stored in the program settings as
    // well as applied.
    const bool wrap = Action(QStringLiteral("EditorWordwrapAction"))->isChecked();
    editor_->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    ProgramConfig().EditorGeneral.Wordwrap = wrap;
  });
  // Completion needs a loaded catalogue, a JavaScript text and a writable editor.
  on("ShowCodeCompletionAction", [this] { ShowCodeCompletion(); },
     [this] { return completion_->HasCatalogue() && kind_ == TEditorKind::ekJs && !IsReadOnly(); });
  on("IconPickerAction", [this] { PickIcon(); }, writable);
  on("UndoAction", [this] { editor_->undo(); }, [this] { return editor_->isUndoAvailable(); });
  on("RedoAction", [this] { editor_->redo(); }, [this] { return editor_->isRedoAvailable(); });
  on("SearchAction", [this] { ShowSearchBar(false); });
  on("ReplaceAction", [this] { ShowSearchBar(true); }, writable);
  on("PrevResultAction", [this] { SearchNext(false, true); }, searched);
  on("NextResultAction", [this] { SearchNext(false, false); }, searched);
  on("FullscreenAction", [this] { ToggleFullscreen(); });
  on("PrintAction", [this] {
    // With a selection, printing prints only the selection; the preview below keeps the preview
    // type but still passes the selection flag.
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
  // Each export format gets its own command, all enabled only while the editor holds text.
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

  // Tool bar and popup menu are filled from the same command set, so they share the same QAction
  // objects and enabled states.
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

// Hidden commands also give up their keys, because CommandOfKey answers only for visible commands.
void TCodeEditorForm::HideDocumentActions() {
  for (const char *n : {"SaveAction", "IconPickerAction", "ShowCodeCompletionAction"})
    Action(QLatin1String(n))->setVisible(false);
}

// The search buttons depend only on a non-empty pattern; the replace widgets depend only on the
// editor being writable.
void TCodeEditorForm::UpdateActions() {
  commands_->Update();
  const bool pattern = !SearchComboBox->currentText().isEmpty();
  PrevSearchResultButton->setEnabled(pattern);
  NextSearchResultButton->setEnabled(pattern);
  ReplaceButton->setEnabled(!IsReadOnly());
  ReplaceComboBox->setEnabled(!IsReadOnly());
}

void TCodeEditorForm::SetReadOnly(bool readOnly) {
  // Closing the list first keeps an open completion list from staying up in a text it can no
  // longer change.
  if (readOnly)
    completion_->EditorLeft(); // an open list would insert nothing
  editor_->setReadOnly(readOnly);
  UpdateActions();
}

bool TCodeEditorForm::IsReadOnly() const { return editor_->isReadOnly(); }

// ---- Gutter, caret, scroll hint, undo steps -----------------------------------------------------

int TCodeEditorForm::GutterWidth() const { return gutter_->Width(); }

QString TCodeEditorForm::GutterLineText(int line) const { return gutter_->LineText(line); }

THintWindow *TCodeEditorForm::ScrollHint() const { return gutter_->ScrollHint(); }

bool TCodeEditorForm::IsOverwriteMode() const { return editor_->IsOverwriteMode(); }

// The trim runs silently, so it is not reported as an edit; the guard restores the earlier flag
// even if the command throws, which keeps an outer silent caller silent.
void TCodeEditorForm::TrimTrailingSpaces() {
  const bool was = silent_;
  silent_ = true;
  const auto restore = qScopeGuard([&] { silent_ = was; });
  RunLinesCommand(TLinesCommand::TrimLineEnds);
  UpdateBracketMarks();
  UpdateActions();
}

// Does nothing on a read-only editor. Scintilla gives the anchor and caret in bytes; they are
// turned into offsets in the QString so the edits computed on that text line up with the
// selection.
void TCodeEditorForm::RunLinesCommand(TLinesCommand command) {
  if (IsReadOnly())
    return;
  // Read once; every offset below counts characters of this text.
  searchTarget_->Refresh();
  const QString text = searchTarget_->Text();
  const long anchorByte = editor_->SendScintilla(Sci::SCI_GETANCHOR);
  const long caretByte = editor_->SendScintilla(Sci::SCI_GETCURRENTPOS);
  const qsizetype anchor = CharOffsetOfByte(text, int(anchorByte));
  const qsizetype caret = CharOffsetOfByte(text, int(caretByte));
  IdeCore::TTextEdits edits;
  switch (command) {
  case TLinesCommand::TrimLineEnds: edits = IdeCore::TrailingBlankEdits(text); break;
  case TLinesCommand::Indent:
  case TLinesCommand::Unindent: {
    const IdeCore::TLineBlock block = IdeCore::BlockOfLines(text, anchor, caret);
    // No lines in the block means nothing to indent, and the selection is left untouched.
    if (block.Empty)
      return;
    IdeCore::TIndentStyle style;
    style.TabWidth = editor_->tabWidth();
    style.IndentWidth = editor_->indentationWidth();
    style.UseTabs = editor_->indentationsUseTabs();
    edits = IdeCore::IndentEdits(text, block.First, block.End,
                                 command == TLinesCommand::Indent, style);
    break;
  }
  case TLinesCommand::UpperCase:
  case TLinesCommand::LowerCase:
    // The case change covers only the selected range; with no selection the range is empty.
    edits = IdeCore::LetterCaseEdits(text, std::min(anchor, caret), std::max(anchor, caret),
                                     command == TLinesCommand::UpperCase);
    break;
  }
  // Without edits the undo history, selection and scroll position stay exactly as they were.
  if (edits.empty())
    return;
  // Block indent selects the lines it changed, whole: from the first line's start to the start of
  // the line after the last one (or of the line the selection reached only at its start).
  const auto lineOf = [this](long pos) {
    return int(editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos));
  };
  // Lines and line starts are read before writing, while the byte positions still refer to the old
  // text.
  const int anchorLine = lineOf(anchorByte), caretLine = lineOf(caretByte);
  const bool anchorAtStart =
      anchorByte == editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, anchorLine);
  const bool caretAtStart =
      caretByte == editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, caretLine);
  // The scroll position is saved before writing because replacing text can move the view.
  const int topLine = int(editor_->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE));
  const int xOffset = int(editor_->SendScintilla(Sci::SCI_GETXOFFSET));

  // All edits form one undo step, so a single Undo takes back the whole command.
  searchTarget_->BeginUndoStep();
  IdeCore::WriteEdits(*searchTarget_, edits);
  searchTarget_->EndUndoStep();

  long newAnchor, newCaret;
  if (command == TLinesCommand::Indent || command == TLinesCommand::Unindent) {
    const auto lineStart = [this](int line) {
      return line >= editor_->lines() ? editor_->SendScintilla(Sci::SCI_GETLENGTH)
                                      : editor_->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    };
    if (anchorLine < caretLine) {
      newAnchor = lineStart(anchorLine);
      newCaret = lineStart(caretAtStart ? caretLine : caretLine + 1);
    } else {
      newCaret = lineStart(caretLine);
      newAnchor = lineStart(anchorAtStart ? anchorLine : anchorLine + 1);
    }
  } else {
    // For the trim and the case changes, each old offset is moved past the edits in front of it
    // and turned back into bytes, the unit SCI_SETSEL takes.
    const QString now = searchTarget_->Text();
    newAnchor = Utf8Length(QStringView(now).left(IdeCore::OffsetAfterEdits(edits, anchor)));
    newCaret = Utf8Length(QStringView(now).left(IdeCore::OffsetAfterEdits(edits, caret)));
  }
  editor_->SendScintilla(Sci::SCI_SETSEL, newAnchor, newCaret);
  // The view stays where it was.
  editor_->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, topLine);
  editor_->SendScintilla(Sci::SCI_SETXOFFSET, xOffset);
}

// Returns true only when it ran a line command; otherwise the key goes on to the component.
bool TCodeEditorForm::HandleLinesKey(const QKeyEvent *e) {
  int key = e->key();
  Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                 Qt::AltModifier | Qt::MetaModifier);
  // Shift+Tab arrives as Backtab; it is rewritten as Tab with Shift so it compares equal to the
  // key the component binds.
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    mods |= Qt::ShiftModifier;
  }
  // Key and modifiers are combined the same way QsciCommand stores its keys, e.g. Tab with Shift
  // is Qt::Key_Tab | Qt::ShiftModifier.
  const int combo = key | int(mods.toInt());
  // What the component binds to the key: its keys stay the component's own.
  const auto bound = [this, combo](QsciCommand::Command c) {
    const QsciCommand *command = editor_->standardCommands()->find(c);
    return command && (command->key() == combo || command->alternateKey() == combo);
  };
  std::optional<TLinesCommand> command;
  if (bound(QsciCommand::SelectionUpperCase))
    command = TLinesCommand::UpperCase;
  else if (bound(QsciCommand::SelectionLowerCase))
    command = TLinesCommand::LowerCase;
  else if (bound(QsciCommand::Tab) || bound(QsciCommand::Backtab)) {
    // Within one line Tab and Shift+Tab type or take back a tab, as the component does it.
    const auto lineOf = [this](long pos) {
      return editor_->SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
    };
    // With anchor and caret on one line, false lets the component handle the tab itself.
    if (lineOf(editor_->SendScintilla(Sci::SCI_GETANCHOR)) ==
        lineOf(editor_->SendScintilla(Sci::SCI_GETCURRENTPOS)))
      return false;
    command = bound(QsciCommand::Tab) ? TLinesCommand::Indent : TLinesCommand::Unindent;
  }
  if (!command)
    return false;
  // Several selections or a column selection are left to the component.
  const bool oneRange = editor_->SendScintilla(Sci::SCI_GETSELECTIONS) == 1 &&
                        editor_->SendScintilla(Sci::SCI_SELECTIONISRECTANGLE) == 0;
  if (!oneRange || IsReadOnly())
    return false;
  RunLinesCommand(*command);
  return true;
}

// ---- Text --------------------------------------------------------------------------------------

void TCodeEditorForm::OnTextChanged() {
  if (silent_)
    return;
  guarded([this] {
    if (OnEditorChange)
      OnEditorChange();
    UpdateActions();
  });
}

void TCodeEditorForm::TakeText(const QString &text) {
  int line = 0;
  int index = 0;
  editor_->getCursorPosition(&line, &index);
  const bool was = silent_;
  silent_ = true;
  {
    // Only the part that differs is replaced: a value another editor stored a key ago costs that
    // key, whatever the text's size.
    const QSignalBlocker blocker(editor_);
    ShowChangedPart(editor_, text);
    // The undo history is emptied, so Undo cannot bring back the text shown before; the text
    // counts as unmodified.
    editor_->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    editor_->setModified(false);
  }
  silent_ = was;
  // With signals blocked the gutter missed any change in line count, so its width is set here.
  gutter_->UpdateWidth();
  line = qMin(line, qMax(0, editor_->lines() - 1));
  editor_->setCursorPosition(line, qMin(index, editor_->lineLength(line)));
  UpdateBracketMarks();
  UpdateActions();
}

// Unlike TakeText, the whole text is replaced and the caret is not put back where it was.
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
  // Its lines were not announced: the gutter takes their number here.
  gutter_->UpdateWidth();
  UpdateBracketMarks();
  UpdateActions();
}

QString TCodeEditorForm::Text() const { return WholeText(editor_); }

bool TCodeEditorForm::IsModified() const {
  // Asked of the component itself: its wrapper's copy misses the save point a silent fill sets
  // while its signals are blocked.
  return OwnerIsModified ? OwnerIsModified()
                         : editor_->SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

// Does nothing on a read-only editor; otherwise the text replaces the selection.
void TCodeEditorForm::InsertAtCaret(const QString &text) {
  if (!IsReadOnly())
    ReplaceSelection(editor_, text);
}

void TCodeEditorForm::PickIcon() {
  TIconPickerForm picker(this);
  // An HTML text asks the picker for an HTML result, every other kind for a plain-text one.
  if (kind_ == TEditorKind::ekHtml)
    picker.FResultIconType = ritHtml;
  else
    picker.FResultIconType = ritText;
  // Cancelling or picking nothing inserts nothing.
  if (picker.exec() == QDialog::Accepted && !picker.FSelectedIcon.isEmpty())
    InsertAtCaret(picker.FSelectedIcon);
}

// ---- Keys ----------------------------------------------------------------------------------------

QString TCodeEditorForm::CommandOfKey(const QKeyEvent *e) const {
  // The commands whose table shortcuts the view takes before the main window's; the keys of the
  // others (copy, paste, undo ...) reach the editor component, which does the same. Redo's key
  // (Ctrl+Shift+Z) is none of the component's (its redo is Ctrl+Y), so the view runs the row. A
  // command that is hidden or not enabled leaves its key to the rest of the window (Ctrl+S of a
  // file document is the main window's Save).
  static const QStringList own = {"SaveAction",       "ShowCodeCompletionAction",
                                  "RedoAction",       "FullscreenAction",
                                  "SearchAction",     "ReplaceAction",
                                  "PrevResultAction", "NextResultAction"};
  // A key that maps to no command, or to one outside this list, gives an empty id and stays with
  // the window.
  const QString id = commands_->IdForKey(*e);
  if (!own.contains(id))
    return QString();
  const QAction *action = Action(id);
  return action && action->isVisible() && commands_->IsEnabled(id) ? id : QString();
}

bool TCodeEditorForm::IsHelpKey(const QKeyEvent *e) const {
  // The key of the table's Help row; a host with help of its own takes it before the main
  // window's program help.
  return OnHelpKey && TCommandActions::IsHelpKey(*e);
}

// Used both to claim a key in ShortcutOverride and as the first test in HandleEditorKey.
bool TCodeEditorForm::OwnsKey(const QKeyEvent *e) const {
  if (!CommandOfKey(e).isEmpty() || IsHelpKey(e))
    return true;
  // The view's own keys besides the table's: Escape closes what is open, Ctrl+Shift+Space shows
  // the parameter hint.
  const Qt::KeyboardModifiers mods =
      e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  const int key = e->key();
  // Escape is claimed only while there is something to close; otherwise it goes on to the window.
  if (mods == Qt::NoModifier)
    return key == Qt::Key_Escape &&
           (SearchPanel->isVisible() || IsFullscreen() || completion_->IsShowing());
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
    return key == Qt::Key_Space;
  return false;
}

// Order: a table command first, then the host's help key, then the view's own Escape and
// Ctrl+Shift+Space.
bool TCodeEditorForm::HandleEditorKey(QKeyEvent *e) {
  if (!OwnsKey(e))
    return false;
  if (const QString id = CommandOfKey(e); !id.isEmpty()) {
    commands_->Run(id);
    return true;
  }
  if (IsHelpKey(e)) {
    OnHelpKey();
    return true;
  }
  switch (e->key()) {
  case Qt::Key_Escape:
    // If completion closed a list, Escape does nothing more; otherwise one press hides the search
    // bar and also leaves full screen.
    if (!completion_->CloseOnEscape()) {
      if (SearchPanel->isVisible())
        HideSearchBar();
      if (IsFullscreen())
        ToggleFullscreen();
    }
    break;
  case Qt::Key_Space: ShowParamsHint(); break;
  default: return false;
  }
  return true;
}

// Returns true for keys it handled, which keeps them from the component; other events go to the
// base class.
bool TCodeEditorForm::eventFilter(QObject *watched, QEvent *event) {
  const bool inEditor = watched == editor_ || watched == editor_->viewport();
  if (inEditor && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto *e = static_cast<QKeyEvent *>(event);
    // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to the editor instead of
    // firing a window shortcut.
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
        editor_->ToggleOverwriteMode();
        handled = true;
        return;
      }
      if (HandleLinesKey(e)) {
        handled = true;
        return;
      }
      // Keys nobody took are passed to BeforeKeyPress, and handled stays false so the component
      // still gets the key.
      editor_->BeforeKeyPress(e);
    });
    return handled;
  }
  // Losing focus or hiding closes the completion list and hints, except when the focus went to one
  // of completion's own windows.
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

void TCodeEditorForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The editor takes the focus only if it can take it and is enabled.
  if (editor_->focusPolicy() != Qt::NoFocus && editor_->isEnabled())
    editor_->setFocus();
}

// ---- Search bar ------------------------------------------------------------------------------------

void TCodeEditorForm::BuildSearchBar() {
  // The search target must exist before the bar that uses it. Copying the TSearchBarParts part
  // gives this view the bar's widget pointers that UpdateActions uses.
  searchTarget_ = MakeEditorSearchTarget(editor_, this);
  searchBar_ = new TEditorSearchBar(*searchTarget_, this);
  SearchPanel = searchBar_;
  static_cast<TSearchBarParts &>(*this) = *searchBar_;
  // Clicks run the same command as its key, and only while that command is enabled.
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

void TCodeEditorForm::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FitSearchBar();
}

// Example: a view 300 high with a tool bar 26 high and an editor minimum of 100 leaves the bar
// 174; the room is never below 0.
void TCodeEditorForm::FitSearchBar() {
  const int toolBar = ActionToolBar->isHidden() ? 0 : ActionToolBar->sizeHint().height();
  searchBar_->SetRoom(QSize(width(), std::max(height() - toolBar - editor_->minimumHeight(), 0)));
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
    // Falls back to the primary screen when the view has none yet; with no screen at all the
    // geometry is left as it is.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a parent, with these flags, the view becomes a frameless top-level window and leaves
    // its tab or layout.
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
  // A view that had no host only goes back to widget flags; Qt hides a widget when its flags
  // change, so it is not shown again.
  if (!host) {
    setWindowFlags(Qt::Widget);
    return;
  }
  if (auto *tabs = qobject_cast<QTabWidget *>(host)) {
    setWindowFlags(Qt::Widget);
    // An index of -1 appends the tab at the end.
    tabs->insertTab(index < 0 ? tabs->count() : index, this, previousTabIcon_, previousTabText_);
    tabs->setCurrentWidget(this);
  } else {
    // A box layout gets the view back at its old index; other layouts append it, and a host
    // without a layout gets the view over its whole area.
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
  // Actions are updated afterwards because the completion command is enabled only once a catalogue
  // exists.
  completion_->Prepare(controlsItemList, controlsInsertList, controlsHintsItemList,
                       controlsHintsInsertList, codeCompletionParamsItemList,
                       codeCompletionParamsInsertList);
  UpdateActions();
}

void TCodeEditorForm::PrepareJavascriptAutoCompletionLater(
    std::function<TCodeCompletionLists()> make) {
  // The lists are built only when completion calls the closure, and make is moved into it.
  completion_->PrepareLater([this, make = std::move(make)] {
    const TCodeCompletionLists lists = make();
    completion_->Prepare(lists.Items, lists.Inserts, lists.HintItems, lists.HintInserts,
                         lists.ParamsItems, lists.ParamsInserts);
  });
  UpdateActions();
}

void TCodeEditorForm::ShowCodeCompletion() {
  // Repeats the command's test for callers that bypass the action; the catalogue check is left to
  // completion.
  if (kind_ == TEditorKind::ekJs && !IsReadOnly())
    completion_->ShowCodeCompletion();
}

void TCodeEditorForm::ShowParamsHint() { completion_->ShowParamsHint(); }

TCompletionPopup *TCodeEditorForm::CompletionPopup() const { return completion_->Popup(); }

THintWindow *TCodeEditorForm::MemberHint() const { return completion_->MemberHint(); }

THintWindow *TCodeEditorForm::ParamsHint() const { return completion_->ParamsHint(); }

QStringList TCodeEditorForm::ParamsHintItems() const { return completion_->ParamsHintItems(); }

int TCodeEditorForm::ParamsHintIndex() const { return completion_->ParamsHintIndex(); }

bool TCodeEditorForm::ParamsHintPending() const { return completion_->ParamsHintPending(); }

// ---- Matching bracket --------------------------------------------------------------------------------

QList<int> TCodeEditorForm::BracketMarks() const { return brackets_->Marks(); }

// Marks depend on the text kind and on whether a lexer is set.
void TCodeEditorForm::UpdateBracketMarks() { brackets_->Update(kind_, lexer_ != nullptr); }

} // namespace Mavorin::Designtime
