#pragma once
// The one text editor of the IDE. It is never shown on its own: file documents, compiled-file
// documents, the events editor, the long-property editor, the functions panel and the search panel
// embed it as a child widget that fills their host.
//
// Text handling: the editor always works in UTF-8. Text put in from code (loading a file, filling
// a panel, appending a template) goes through SetTextSilently()/LoadFromFile(): it is no edit,
// empties the undo history and leaves the view unmodified. Only the user's inserts and deletes
// (typing, cut, paste, undo, redo) are edits: the view reports each through OnEditorChange (the
// documents that host it keep the modified state from those reports and the view asks them).
//
// The view holds the text, its commands, keys, settings, bracket marks and full screen. Parts of
// their own that it builds and forwards to: the editor component with its typing rules
// (TScintillaEdit), the painted gutter and scroll hint (TCodeEditorGutter), the search bar
// (TEditorSearchBar) and the completion list and hints (TEditorCompletion). The view's own code
// is in three files: codeeditorform.cpp (commands, keys, text, full screen), codeeditorsettings.cpp
// (the lexer and settings) and codeeditorfiles.cpp (its text in files, its Open and Save).
#include "designer/editor/editorsearchbar.h"
#include "designer/services/controlsutils.h"
#include "shared/fileidentity.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QToolBar;
class QsciLexer;
class QsciScintilla;

namespace Mavorin::Designtime {

class TCommandActions;
class TBracketMarks;
class TCodeEditorGutter;
class TCompletionPopup;
struct TCodeCompletionLists;
class TScintillaEdit;
class TEditorCompletion;
class THintWindow;

class TCodeEditorForm : public QWidget, public TSearchBarParts {
  Q_OBJECT
public:
  explicit TCodeEditorForm(QWidget *parent = nullptr);
  ~TCodeEditorForm() override;

  // The editor component; hosts reach it directly (text, caret, selection).
  QsciScintilla *Editor() const;

  // The flavour fixes the lexer (light or dark twin by the program's theme); ekTxt and ekUnknow
  // have none. Code asks the kind, never the lexer's identity.
  void SetEditorKind(TEditorKind kind);
  TEditorKind EditorKind() const { return kind_; }

  // The file the text is tied to; empty while the text has no file.
  QString FilePath;
  // The text must be saved (what the view's own Open and Save commands go by). The view keeps no
  // state of its own for it: a host that owns the text's saved state (a document) answers through
  // OwnerIsModified; without one the editor component's save point answers, set by a silent fill,
  // a load and a write to a file.
  bool IsModified() const;
  std::function<bool()> OwnerIsModified;
  // Called when the view's whole text is what its file holds: after the view wrote it (its own
  // Save, or a host's write through SaveToFile) or read the file back over it (the answer to a
  // file changed outside): the owner of the saved state clears it.
  std::function<void()> OnTextSaved;
  // Set by the editor documents: a file editor document / a compiled-file document.
  bool IsFileEditor = false;
  bool IsAppFileEditor = false;
  // Called after every edit and after the view's own Open loaded a file. Documents replace it.
  std::function<void()> OnEditorChange;
  // Called when the key of the command table's Help row (F1) is pressed in the editor: hosts open
  // their help topic. Unset, the key is left to the main window's program help.
  std::function<void()> OnHelpKey;
  // Called when the view's own Open or Save tied the text to another file (hosts retitle their
  // panel with the file name).
  std::function<void(const QString &filePath)> OnFilePathChanged;

  // Read-only: the text takes no edit, by any road (typing, cut, paste, the lines commands,
  // Replace, the icon picker, the completion list, Open), and those commands are off. Hosts set
  // it while the object whose text the view shows is gone. Their silent fills still replace it.
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const;

  // Replaces the whole text from code: no edit, undo history emptied, not modified.
  void SetTextSilently(const QString &text);
  // Shows a text stored elsewhere in place of its own (a value another editor gave the object):
  // silently as above, the caret staying on its line where the new text still has it.
  void TakeText(const QString &text);
  QString Text() const;
  // The text as the view hands it to its host after an edit: with trimming on in the settings
  // without the spaces and tabs at the line ends, as a file is saved (the text shown keeps them,
  // so a blank typed before the next word stays).
  QString StoredText() const;
  // Reads a file (byte-order mark, else UTF-8, else Windows-1252) into the editor silently; throws
  // Shared::EFileError when it cannot be read or holds a NUL character (the editor keeps its text
  // then). A file read as Windows-1252 is named in the messages panel: saving writes UTF-8.
  void LoadFromFile(const QString &path);
  // Writes the text as UTF-8 with byte-order mark and CR LF line ends (a ".sh" file: no mark and
  // LF line ends); throws Shared::EFileError. With trimming on in the settings the spaces and tabs
  // at the line ends go first, from the text shown too (one undo step).
  // The file this view last read or wrote is compared with what it held then: when it was changed
  // outside the program the user is asked first. Yes writes over it; No reads it back into the
  // view instead; Cancel leaves the file and the text as they are. False when nothing was
  // written (the text stays modified unless it was read back). A file deleted meanwhile is
  // written again without a question.
  bool SaveToFile(const QString &path);

  // The view's own Open and Save commands (what their tool buttons run). Save returns false when
  // the save dialog was cancelled or the text was not written over a file changed outside.
  void OpenFile();
  bool Save();
  // The save dialog: default extension ("js") and suggested file name.
  QString SaveDialogDefaultExt = QStringLiteral("js");
  QString SaveDialogFileName;

  // File documents hide the view's own Save, Icon picker and Quick code commands.
  void HideDocumentActions();
  // The view's commands by name ("SaveAction", "SearchAction", ...); null for an unknown name.
  QAction *Action(const QString &name) const;

  // Installs a fresh completion catalogue (JavaScript hosts only); until then no proposal opens.
  void PrepareJavascriptAutoCompletion(const QStringList &controlsItemList,
                                       const QStringList &controlsInsertList,
                                       const QStringList &controlsHintsItemList,
                                       const QStringList &controlsHintsInsertList,
                                       const QStringList &codeCompletionParamsItemList,
                                       const QStringList &codeCompletionParamsInsertList);
  // The same catalogue, made only when the completion is first asked for (the code list or the
  // parameter hint): a host whose catalogue is costly to gather (an app's every control) hands
  // over how to gather it. What `make` throws is shown then, and the editor has no proposals.
  void PrepareJavascriptAutoCompletionLater(std::function<TCodeCompletionLists()> make);

  // ---- Parts of the view (tests and hosts look at them) ----
  QToolBar *ActionToolBar = nullptr;
  QMenu *PopupActionBar = nullptr;
  // The search bar under the text; its parts (TSearchBarParts) are reached through the view.
  QWidget *SearchPanel = nullptr;
  QsciLexer *Lexer() const { return lexer_; }

  // The search bar: search mode (a selection becomes the search text) or replace mode.
  void ShowSearchBar(bool replaceMode);
  void HideSearchBar();
  bool IsReplaceMode() const;
  // One search step from the caret (replace mode: every further match, asking for each). False
  // when nothing was found: the caret goes to the other end and the search box turns red.
  bool SearchNext(bool replace, bool backwards);
  bool SearchBoxShowsNoMatch() const;

  // Full screen: the view leaves its host for a window over the screen and comes back.
  void ToggleFullscreen();
  bool IsFullscreen() const { return !previousParent_.isNull() || fullscreenOrphan_; }

  // Completion (after PrepareJavascriptAutoCompletion): the code list, the parameter hint.
  void ShowCodeCompletion();
  void ShowParamsHint();
  TCompletionPopup *CompletionPopup() const;
  THintWindow *MemberHint() const;
  THintWindow *ParamsHint() const;
  // The signatures and current parameter the parameter hint shows (empty when it is hidden).
  QStringList ParamsHintItems() const;
  int ParamsHintIndex() const;
  // A "(" was typed and the parameter hint is still to be looked up (it opens a moment later).
  bool ParamsHintPending() const;

  // The matching-bracket marks: the byte positions marked now.
  QList<int> BracketMarks() const;
  void UpdateBracketMarks();

  // Evaluates the enabling rules of the view's commands.
  void UpdateActions();
  // Inserts a text at the caret as the user's edit (the icon picker's result).
  void InsertAtCaret(const QString &text);
  // Takes the editor and gutter settings of the theme from the configuration (again after the
  // program options were saved).
  void ApplySettings();

  // ---- The gutter and the scroll hint (drawn by the view over the editor's margin) ----
  // The text the gutter shows beside a line (counted from 0): its number by the gutter settings
  // (first line 0 or 1, leading zeros); empty when the gutter shows no numbers.
  QString GutterLineText(int line) const;
  // The gutter's width in pixels; 0 while it is hidden.
  int GutterWidth() const;
  // The hint that shows the top line while the vertical scroll bar is dragged; hidden otherwise.
  THintWindow *ScrollHint() const;
  // Overwrite mode (switched by Insert): typed characters replace the ones after the caret.
  bool IsOverwriteMode() const;
  // Removes the spaces and tabs at every line end as one undo step; no edit is reported.
  void TrimTrailingSpaces();

  // The commands over many lines of the text (the trim, and what the component's keys do across
  // a selection: block indent and unindent, upper and lower case). Each is one pass over the
  // text, one change of the component and one undo step, whatever the text's size; the
  // selection stays on the text it held.
  enum class TLinesCommand { TrimLineEnds, Indent, Unindent, UpperCase, LowerCase };
  void RunLinesCommand(TLinesCommand command);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void BuildActions();
  void BuildSearchBar();
  // Tells the search bar the height it may take: what the tool bar and the text at its least
  // leave of the view.
  void FitSearchBar();
  void OnTextChanged();
  // The table command a key runs in the view (empty: none it takes); OwnsKey adds the view's own
  // keys.
  QString CommandOfKey(const QKeyEvent *event) const;
  bool OwnsKey(const QKeyEvent *event) const;
  bool IsHelpKey(const QKeyEvent *event) const;
  bool HandleEditorKey(QKeyEvent *event);
  // The component's key for a command over many lines, run as RunLinesCommand does; false for
  // any other key (the component handles it).
  bool HandleLinesKey(const QKeyEvent *event);
  void PickIcon();
  // Before a write to `path`: true when it may go on (see SaveToFile).
  bool MayWriteOver(const QString &path);

  TScintillaEdit *editor_ = nullptr;
  TCodeEditorGutter *gutter_ = nullptr;
  QsciLexer *lexer_ = nullptr;
  TEditorKind kind_ = TEditorKind::ekTxt;
  bool silent_ = false;
  TCommandActions *commands_ = nullptr;
  QPointer<QWidget> previousParent_;
  bool fullscreenOrphan_ = false; // in full screen after a parentless start
  int previousIndex_ = -1;
  QString previousTabText_;
  QIcon previousTabIcon_;
  std::unique_ptr<ISearchTarget> searchTarget_;
  TEditorSearchBar *searchBar_ = nullptr;
  TEditorCompletion *completion_ = nullptr;
  std::unique_ptr<TBracketMarks> brackets_;
  // The file the view last read or wrote and what it held then.
  QString diskPath_;
  Shared::TFileVersion diskVersion_;
};

} // namespace Mavorin::Designtime
