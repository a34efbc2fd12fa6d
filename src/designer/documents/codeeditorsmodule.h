#pragma once
// Editor documents: new and opened plain files (JavaScript, CSS, HTML, JSON, PHP, XML, batch,
// shell and text) and the compiled app's script and style files, each a document tab hosting one
// code editor view, and the one registry of them.
//
// A file editor document (IsFileEditor) is a tab of the main window's document area; a
// compiled-file document (IsAppFileEditor) is a tab of its app's dock host and is never asked
// about: it closes with its app.
#include "designer/documents/document.h"
#include "designer/services/controlsutils.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QIcon;
class QTabWidget;

namespace Mavorin::Designtime {

class TAppModule;
class TCodeEditorForm;
class TCodeEditorModule;

// The document tab; its close event asks the document.
class TCodeEditorDockPanel : public QWidget {
  Q_OBJECT
public:
  explicit TCodeEditorDockPanel(TCodeEditorModule *document);
  TCodeEditorModule *Document() const { return document_; }
  void Detach() { document_ = nullptr; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  TCodeEditorModule *document_;
};

class TCodeEditorModule : public QObject, public IDocument {
  Q_OBJECT
public:
  TCodeEditorModule();
  ~TCodeEditorModule() override;
  TCodeEditorModule(const TCodeEditorModule &) = delete;
  TCodeEditorModule &operator=(const TCodeEditorModule &) = delete;

  TCodeEditorDockPanel *DockPanel() const { return dockPanel_; }
  TCodeEditorForm *CodeEditorForm() const;

  // The panel caption (the tab text wherever the panel is docked).
  QString Caption() const;
  void SetCaption(const QString &caption);
  void SetImage(const QIcon &icon);

  // The text must be saved: set by the view's edits (and by its Open of a file), cleared once the
  // text is written (by the document or the view's own Save); modifiedChanged announces every
  // change of it. The view asks the document rather than keeping a state of its own.
  bool IsModified() const { return modified_; }

  // Writes the text to FilePath, or asks for a file first (false when that dialog is cancelled).
  // The document stays modified until the write succeeded; a failed write throws EFileError. A
  // file changed outside the program since the document read or wrote it is written over only
  // when the user says so (TCodeEditorForm::SaveToFile): false when it was not.
  bool Save();
  // Asks for a file (false when cancelled), then saves there; the document keeps its file unless
  // the text was written.
  bool SaveAs();

  // The tab became the active one: a file editor document becomes the current editor and no app
  // is current.
  void DockPanelEnter();
  // A modified document asks whether to save; false keeps it open (also when the text was not
  // written).
  bool DockPanelCloseQuery();
  // Removes the document from the registry, which frees it.
  void DockPanelClose();
  // Closes the panel as its close button does (asking when modified); true when it closed.
  bool ClosePanel();
  // Makes the panel the active tab of the area it is docked in.
  void ShowPanel();

  // IDocument: the panel caption and the view's file; Save, Save as, the panel's close query and
  // close.
  QString DocumentCaption() const override { return Caption(); }
  QString DocumentFilePath() const override;
  bool DocumentIsModified() const override { return IsModified(); }
  bool SaveDocument() override { return Save(); }
  void SaveDocumentAs() override { SaveAs(); }
  bool DocumentCloseQuery() override { return DockPanelCloseQuery(); }
  void CloseDocument() override { DockPanelClose(); }

signals:
  void modifiedChanged(bool modified);

private:
  friend class TCodeEditorsModule;
  void SetIsModified(bool value);
  QString AskSavePath();
  bool Write(const QString &path);
  QTabWidget *Site() const;

  // Guarded: the window that holds the tab may go first at shut-down.
  QPointer<TCodeEditorDockPanel> dockPanel_;
  QPointer<TCodeEditorForm> form_;
  QString caption_;
  bool modified_ = false;
};

class TCodeEditorsModule : public QObject {
  Q_OBJECT
public:
  TCodeEditorsModule();
  ~TCodeEditorsModule() override;

  // Every open document, in opening order.
  const std::vector<std::unique_ptr<TCodeEditorModule>> &EditorsList() const { return editors_; }
  TCodeEditorModule *CurrentEditor() const { return currentEditor_; }
  // An app's panel or a program panel became active.
  void ClearCurrentEditor() { currentEditor_ = nullptr; }
  void SetCurrentEditor(TCodeEditorModule *editor) { currentEditor_ = editor; }

  TCodeEditorModule *CreateNewJsEditor() { return CreateNewEditor(TEditorKind::ekJs); }
  TCodeEditorModule *CreateNewCssEditor() { return CreateNewEditor(TEditorKind::ekCss); }
  TCodeEditorModule *CreateNewHtmlEditor() { return CreateNewEditor(TEditorKind::ekHtml); }
  TCodeEditorModule *CreateNewJsonEditor() { return CreateNewEditor(TEditorKind::ekJson); }
  TCodeEditorModule *CreateNewPhpEditor() { return CreateNewEditor(TEditorKind::ekPhp); }
  TCodeEditorModule *CreateNewXmlEditor() { return CreateNewEditor(TEditorKind::ekXml); }
  TCodeEditorModule *CreateNewBatchEditor() { return CreateNewEditor(TEditorKind::ekBatch); }
  TCodeEditorModule *CreateNewShellEditor() { return CreateNewEditor(TEditorKind::ekShell); }
  TCodeEditorModule *CreateNewTxtEditor() { return CreateNewEditor(TEditorKind::ekTxt); }
  // A new untitled document of that kind; nullptr for ekUnknow.
  TCodeEditorModule *CreateNewEditor(TEditorKind kind);

  // Opens a file as a file editor document, or shows the one open on exactly this path (letter
  // case counts). A file that cannot be read throws EFileError and leaves no document behind.
  TCodeEditorModule *OpenFile(const QString &filePath);
  // The compiled app's files, as documents of the current app's dock host. Line and Character
  // move the caret when not 0 (1-based).
  TCodeEditorModule *OpenAppJsFile(const QString &filePath, int line, int character);
  TCodeEditorModule *OpenAppCssFile(const QString &filePath);

  // Saves every document, first to last; a cancelled save dialog or question about a file
  // changed outside skips that document, a failed write is reported and the next document follows.
  void SaveAll();
  // Closes every file editor document from the last to the first, asking about modified ones;
  // false when one stays open. Compiled-file documents stay. Every question is asked before any
  // document closes: an answer that stops the close leaves every document open.
  bool CloseAll();
  // The questions of CloseAll, closing none (Yes saves the document at once).
  TCloseAnswers AskToCloseAll();
  // Closes, without a question, the documents showing the app's compiled files.
  void CloseAppFilesEditors(const TAppModule *app);

  // The document as the questions about it name it: its caption, and after it the folder of its
  // file when another open document has the same caption, so that two files of one name (in two
  // folders) are told apart.
  QString NameOf(const TCodeEditorModule *editor) const;

  TCodeEditorModule *DocumentOfPanel(const QWidget *panel) const;
  // Removes (and frees) a document; its close handler calls it.
  void RemoveEditor(TCodeEditorModule *editor);

signals:
  // A document was opened, closed, saved, marked or unmarked, or another became current: what the
  // main window's enabling rules read changed.
  void documentsChanged();

private:
  // Lists a new document and passes its announcements on.
  void Adopt(std::unique_ptr<TCodeEditorModule> editor);
  void WatchDockSite();
  void WatchApps();
  TCodeEditorModule *FindByPath(const QString &filePath) const;
  TCodeEditorModule *OpenAppFile(const QString &filePath, TEditorKind kind,
                                 const QString &captionFormat, int line, int character);

  std::vector<std::unique_ptr<TCodeEditorModule>> editors_;
  TCodeEditorModule *currentEditor_ = nullptr;
  int counters_[int(TEditorKind::ekUnknow) + 1] = {};
  QPointer<QTabWidget> watchedSite_;
};

// The process-wide registry, created on first use.
TCodeEditorsModule &CodeEditorsModule();
// Frees the registry and every document still open (the program's shut-down; tests between
// cases).
void FreeCodeEditorsModule();

} // namespace Mavorin::Designtime
