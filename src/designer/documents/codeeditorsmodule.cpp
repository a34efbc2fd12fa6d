#include "designer/documents/codeeditorsmodule.h"

#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/dockingutils.h"
#include "designer/editor/highlighters.h"
#include "designer/services/ideservices.h"
#include "idecore/commandtable.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;

namespace {

TCodeEditorsModule *gCodeEditorsModule = nullptr;

// Command images of the main window used for document tabs.
constexpr int kImageNewFile = IdeCore::aiNewFile, kImageNewTextFile = IdeCore::aiNewTextFile,
              kImageNewScriptFile = IdeCore::aiNewScriptFile, kImageCode = IdeCore::aiOpenCode;

struct TNewKind {
  TEditorKind Kind;
  const char *Caption;
  int Image;
};

// The untitled document of each kind: caption (with the kind's counter) and tab image.
constexpr TNewKind kNewKinds[] = {
    {TEditorKind::ekJs, "New JS file %d", kImageNewFile},
    {TEditorKind::ekCss, "New CSS file %d", kImageNewFile},
    {TEditorKind::ekHtml, "New HTML file %d", kImageNewFile},
    {TEditorKind::ekJson, "New JSON file %d", kImageNewFile},
    {TEditorKind::ekPhp, "New PHP file %d", kImageNewFile},
    {TEditorKind::ekXml, "New XML file %d", kImageNewFile},
    {TEditorKind::ekBatch, "New Batch file %d", kImageNewScriptFile},
    {TEditorKind::ekShell, "New Shell file %d", kImageNewScriptFile},
    {TEditorKind::ekTxt, "New Text %d file", kImageNewTextFile},
};

const TNewKind *NewKindOf(TEditorKind kind) {
  for (const TNewKind &k : kNewKinds)
    if (k.Kind == kind)
      return &k;
  return nullptr;
}

// The image of an opened file's tab: none for text and unknown files.
int OpenedImageOf(TEditorKind kind) {
  switch (kind) {
  case TEditorKind::ekTxt:
  case TEditorKind::ekUnknow:
    return -1;
  case TEditorKind::ekBatch:
  case TEditorKind::ekShell:
    return kImageNewScriptFile;
  default:
    return kImageNewFile;
  }
}

QIcon ImageOf(int index) { return index < 0 ? QIcon() : MainHost().ActionImage(index); }

QString FileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

// Loads with word wrap off and painting suspended; both are restored also when the load throws.
void LoadInto(TCodeEditorForm *form, const QString &path) {
  QsciScintilla *editor = form->Editor();
  editor->setWrapMode(QsciScintilla::WrapNone);
  editor->setUpdatesEnabled(false);
  auto restore = [&] {
    editor->setUpdatesEnabled(true);
    editor->setWrapMode(ProgramConfig().EditorGeneral.Wordwrap ? QsciScintilla::WrapWord
                                                               : QsciScintilla::WrapNone);
  };
  try {
    form->LoadFromFile(path);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

} // namespace

// ---- the document tab -----------------------------------------------------------------------

TCodeEditorDockPanel::TCodeEditorDockPanel(TCodeEditorModule *document) : document_(document) {
  setObjectName(QStringLiteral("CodeEditorDockPanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void TCodeEditorDockPanel::closeEvent(QCloseEvent *event) {
  TCodeEditorModule *document = document_;
  if (!document) {
    event->accept();
    return;
  }
  bool allowed = false;
  guarded([&] { allowed = document->DockPanelCloseQuery(); });
  if (!allowed) {
    event->ignore();
    return;
  }
  event->accept();
  guarded([&] { document->DockPanelClose(); }); // the document is gone afterwards
}

// ---- the document ---------------------------------------------------------------------------

TCodeEditorModule::TCodeEditorModule() {
  dockPanel_ = new TCodeEditorDockPanel(this);
  form_ = new TCodeEditorForm(dockPanel_);
  dockPanel_->layout()->addWidget(form_);
  form_->IsFileEditor = false;
  // An edit reported by the view marks the document; the mark is announced (modifiedChanged) and
  // the main window's Save follows at once, so Ctrl+S right after the first edit saves.
  form_->OnEditorChange = [this] { SetIsModified(true); };
  // The view asks the document whether its text must be saved, and reports its own writes (the
  // Save of a compiled-file document's view) as the document's own.
  form_->OwnerIsModified = [this] { return modified_; };
  form_->OnTextSaved = [this] { SetIsModified(false); };
  connect(this, &TCodeEditorModule::modifiedChanged, form_, &TCodeEditorForm::UpdateActions);
  form_->OnHelpKey = [] { HelpSink().ShowHelpTopic(QStringLiteral("file-editor.html")); };
  form_->OnFilePathChanged = [this](const QString &path) { SetCaption(FileNameOf(path)); };
}

TCodeEditorModule::~TCodeEditorModule() {
  if (form_) {
    // The view outlives the document until its panel's deferred delete.
    form_->OnEditorChange = nullptr;
    form_->OwnerIsModified = nullptr;
    form_->OnTextSaved = nullptr;
  }
  if (dockPanel_) {
    dockPanel_->Detach();
    dockPanel_->hide();
    dockPanel_->setParent(nullptr); // leaves the tab area it was docked in
    dockPanel_->deleteLater();      // may be inside its own close event
  }
}

TCodeEditorForm *TCodeEditorModule::CodeEditorForm() const { return form_; }

QString TCodeEditorModule::DocumentFilePath() const { return form_->FilePath; }

void TCodeEditorModule::SetIsModified(bool value) {
  if (value == modified_)
    return;
  modified_ = value;
  emit modifiedChanged(value);
}

QTabWidget *TCodeEditorModule::Site() const {
  // A tab page sits in the tab widget's stack.
  QWidget *stack = dockPanel_ ? dockPanel_->parentWidget() : nullptr;
  if (qobject_cast<QStackedWidget *>(stack))
    return qobject_cast<QTabWidget *>(stack->parentWidget());
  return nullptr;
}

QString TCodeEditorModule::Caption() const { return caption_; }

void TCodeEditorModule::SetCaption(const QString &caption) {
  caption_ = caption;
  dockPanel_->setWindowTitle(caption);
  if (QTabWidget *site = Site()) {
    const int index = site->indexOf(dockPanel_);
    if (index >= 0)
      site->setTabText(index, caption);
  }
}

void TCodeEditorModule::SetImage(const QIcon &icon) {
  dockPanel_->setWindowIcon(icon);
  if (QTabWidget *site = Site()) {
    const int index = site->indexOf(dockPanel_);
    if (index >= 0)
      site->setTabIcon(index, icon);
  }
}

QString TCodeEditorModule::AskSavePath() {
  return FileDialogs().GetSaveFileName(Tr("Save the editor contents into a file"),
                                       form_->SaveDialogFileName,
                                       THighlightersModule::DialogFileTypes(form_->EditorKind()),
                                       form_->SaveDialogDefaultExt, Tr("Save to file"));
}

bool TCodeEditorModule::Write(const QString &path) {
  // Throws, and the document stays modified; a write clears it through the view's report. A file
  // changed outside is written over only when the user says so.
  return form_->SaveToFile(path);
}

bool TCodeEditorModule::Save() {
  if (!form_->FilePath.isEmpty())
    return Write(form_->FilePath);
  // A document without a file is a new file document: saving it is Save as.
  return SaveAs();
}

bool TCodeEditorModule::SaveAs() {
  const QString path = AskSavePath();
  if (path.isEmpty())
    return false;
  // The new path is taken only once the text is there.
  if (!Write(path))
    return false;
  form_->FilePath = path;
  SetCaption(FileNameOf(path));
  if (form_->IsFileEditor)
    ProgramConfig().RecentFiles.AddToRecents(path);
  return true;
}

void TCodeEditorModule::DockPanelEnter() {
  if (!form_->IsFileEditor)
    return;
  AppsModule().SetCurrentAppDirect(nullptr);
  CodeEditorsModule().SetCurrentEditor(this);
}

bool TCodeEditorModule::DockPanelCloseQuery() {
  if (!modified_)
    return true;
  // The question names no file: it comes with the document's tab in front (a close of several,
  // the close button of a tab behind).
  ShowPanel();
  const int answer = Show(Tr("The file is modified. Do you want to save the changes?"),
                          TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel, mbCancel);
  if (answer == mrNo)
    return true;
  if (answer != mrYes)
    return false;
  bool saved = false;
  const bool ok = guarded([&] {
    if (!form_->FilePath.isEmpty()) {
      saved = Write(form_->FilePath);
      return;
    }
    // The document closes anyway: the chosen file is not kept as its path.
    const QString path = AskSavePath();
    if (path.isEmpty())
      return;
    saved = Write(path);
  });
  return ok && saved;
}

void TCodeEditorModule::DockPanelClose() {
  TCodeEditorsModule &editors = CodeEditorsModule();
  if (editors.CurrentEditor() == this)
    editors.ClearCurrentEditor();
  editors.RemoveEditor(this); // deletes this; the registry announces it
}

bool TCodeEditorModule::ClosePanel() {
  if (!DockPanelCloseQuery())
    return false;
  DockPanelClose();
  return true;
}

void TCodeEditorModule::ShowPanel() {
  if (QTabWidget *site = Site())
    site->setCurrentWidget(dockPanel_);
  dockPanel_->show();
  form_->Editor()->setFocus();
}

// ---- the registry ---------------------------------------------------------------------------

TCodeEditorsModule &CodeEditorsModule() {
  if (!gCodeEditorsModule)
    gCodeEditorsModule = new TCodeEditorsModule;
  return *gCodeEditorsModule;
}

void FreeCodeEditorsModule() {
  delete gCodeEditorsModule;
  gCodeEditorsModule = nullptr;
}

TCodeEditorsModule::TCodeEditorsModule() = default;

void TCodeEditorsModule::Adopt(std::unique_ptr<TCodeEditorModule> editor) {
  // A document's mark is the registry's news too: the main window's Save reads it.
  connect(editor.get(), &TCodeEditorModule::modifiedChanged, this,
          &TCodeEditorsModule::documentsChanged);
  editors_.push_back(std::move(editor));
}

TCodeEditorsModule::~TCodeEditorsModule() {
  currentEditor_ = nullptr;
  if (watchedSite_)
    disconnect(watchedSite_, nullptr, this, nullptr);
  while (!editors_.empty())
    editors_.pop_back();
}

void TCodeEditorsModule::WatchApps() {
  // An app entered leaves no editor current; an app that closes takes the documents showing its
  // compiled files along.
  TAppsModule &apps = AppsModule();
  connect(&apps, &TAppsModule::appActivated, this, &TCodeEditorsModule::ClearCurrentEditor,
          Qt::UniqueConnection);
  connect(&apps, &TAppsModule::appClosing, this, &TCodeEditorsModule::CloseAppFilesEditors,
          Qt::UniqueConnection);
}

void TCodeEditorsModule::WatchDockSite() {
  WatchApps();
  QTabWidget *site = MainHost().DockSite();
  if (!site || site == watchedSite_)
    return;
  if (watchedSite_)
    disconnect(watchedSite_, nullptr, this, nullptr);
  watchedSite_ = site;
  connect(site, &QTabWidget::currentChanged, this, [this, site](int index) {
    guarded([&] {
      QWidget *page = index >= 0 ? site->widget(index) : nullptr;
      if (!page)
        return;
      TCodeEditorModule *document = DocumentOfPanel(page);
      if (document && document->CodeEditorForm()->IsFileEditor)
        document->DockPanelEnter();
      else
        ClearCurrentEditor(); // an app or a program panel is active
      emit documentsChanged();
    });
  });
}

TCodeEditorModule *TCodeEditorsModule::DocumentOfPanel(const QWidget *panel) const {
  if (!panel)
    return nullptr;
  for (const auto &editor : editors_)
    if (editor->DockPanel() == panel)
      return editor.get();
  return nullptr;
}

TCodeEditorModule *TCodeEditorsModule::FindByPath(const QString &filePath) const {
  for (const auto &editor : editors_)
    if (editor->CodeEditorForm()->FilePath == filePath)
      return editor.get();
  return nullptr;
}

void TCodeEditorsModule::RemoveEditor(TCodeEditorModule *editor) {
  if (currentEditor_ == editor)
    currentEditor_ = nullptr;
  const auto it = std::find_if(editors_.begin(), editors_.end(),
                               [editor](const auto &e) { return e.get() == editor; });
  if (it == editors_.end())
    return;
  std::unique_ptr<TCodeEditorModule> gone = std::move(*it);
  editors_.erase(it);
  emit documentsChanged();
}

TCodeEditorModule *TCodeEditorsModule::CreateNewEditor(TEditorKind kind) {
  const TNewKind *info = NewKindOf(kind);
  if (!info)
    return nullptr;
  WatchDockSite();
  auto created = std::make_unique<TCodeEditorModule>();
  TCodeEditorModule *document = created.get();
  TCodeEditorForm *form = document->CodeEditorForm();
  const int count = ++counters_[int(kind)];
  document->SetImage(ImageOf(info->Image));
  form->SaveDialogDefaultExt = THighlightersModule::DefaultExtension(kind);
  document->SetCaption(mvr::format(Tr(info->Caption), count));
  form->SetEditorKind(kind);
  form->IsFileEditor = true;
  form->HideDocumentActions();
  form->SaveDialogFileName = document->Caption();
  // Listed before it is docked, so entering its tab finds it.
  Adopt(std::move(created));
  TDockingUtils::DockAsTabbedDoc(MainHost().DockSite(), document->DockPanel());
  form->Editor()->setFocus();
  emit documentsChanged();
  return document;
}

TCodeEditorModule *TCodeEditorsModule::OpenFile(const QString &filePath) {
  if (TCodeEditorModule *open = FindByPath(filePath)) {
    open->ShowPanel();
    return open;
  }
  WatchDockSite();
  auto created = std::make_unique<TCodeEditorModule>();
  TCodeEditorModule *document = created.get();
  TCodeEditorForm *form = document->CodeEditorForm();
  form->FilePath = filePath;
  form->IsFileEditor = true;
  form->HideDocumentActions();
  document->SetCaption(FileNameOf(filePath));
  // A file that cannot be read leaves no document (and no recent entry) behind.
  LoadInto(form, filePath);
  Adopt(std::move(created));
  ProgramConfig().RecentFiles.AddToRecents(filePath);
  const TEditorKind kind =
      THighlightersModule::GetEditorKindFromFileExtension(THighlightersModule::LowerExtension(filePath));
  document->SetImage(ImageOf(OpenedImageOf(kind)));
  form->SetEditorKind(kind);
  const QString defaultExt = THighlightersModule::DefaultExtension(kind);
  if (!defaultExt.isEmpty())
    form->SaveDialogDefaultExt = defaultExt;
  form->SaveDialogFileName = FileNameOf(filePath);
  TDockingUtils::DockAsTabbedDoc(MainHost().DockSite(), document->DockPanel());
  form->Editor()->setFocus();
  emit documentsChanged();
  return document;
}

TCodeEditorModule *TCodeEditorsModule::OpenAppFile(const QString &filePath, TEditorKind kind,
                                                   const QString &captionFormat, int line,
                                                   int character) {
  auto moveCaret = [&](TCodeEditorModule *document) {
    if (line == 0 && character == 0)
      return;
    QsciScintilla *editor = document->CodeEditorForm()->Editor();
    int l = 0, c = 0;
    editor->getCursorPosition(&l, &c);
    if (line != 0)
      l = line - 1;
    if (character != 0)
      c = character - 1;
    editor->setCursorPosition(l, c);
    editor->ensureLineVisible(l);
  };
  if (TCodeEditorModule *open = FindByPath(filePath)) {
    moveCaret(open);
    open->ShowPanel();
    return open;
  }
  auto created = std::make_unique<TCodeEditorModule>();
  TCodeEditorModule *document = created.get();
  TCodeEditorForm *form = document->CodeEditorForm();
  form->FilePath = filePath;
  form->IsFileEditor = false;
  form->IsAppFileEditor = true;
  document->SetImage(ImageOf(kImageCode));
  document->SetCaption(mvr::format(captionFormat, FileNameOf(filePath)));
  LoadInto(form, filePath);
  form->SetEditorKind(kind);
  form->SaveDialogDefaultExt = THighlightersModule::DefaultExtension(kind);
  form->SaveDialogFileName = FileNameOf(filePath);
  moveCaret(document);
  // The current app's dock host; without an app (a caller outside the App menu) the main
  // window's document area rather than a loose window.
  WatchApps();
  QTabWidget *site = MainHost().DockSite();
  if (TAppModule *app = AppsModule().CurrentApp())
    if (TAppDockHost *dock = app->DockForm())
      site = dock->AppDockSite();
  Adopt(std::move(created));
  TDockingUtils::DockAsTabbedDoc(site, document->DockPanel());
  emit documentsChanged();
  return document;
}

TCodeEditorModule *TCodeEditorsModule::OpenAppJsFile(const QString &filePath, int line,
                                                     int character) {
  return OpenAppFile(filePath, TEditorKind::ekJs, Tr("Compiled %s"), line, character);
}

TCodeEditorModule *TCodeEditorsModule::OpenAppCssFile(const QString &filePath) {
  return OpenAppFile(filePath, TEditorKind::ekCss, Tr("Compiled app %s"), 0, 0);
}

void TCodeEditorsModule::SaveAll() {
  for (size_t i = 0; i < editors_.size(); ++i) {
    TCodeEditorModule *editor = editors_[i].get();
    guarded([&] { editor->Save(); });
  }
  emit documentsChanged();
}

bool TCodeEditorsModule::CloseAll() {
  const TCloseAnswers answers = AskToCloseAll();
  if (!answers.Stopped)
    answers.CloseAgreed();
  emit documentsChanged();
  return !answers.Stopped;
}

TCloseAnswers TCodeEditorsModule::AskToCloseAll() {
  TCloseAnswers answers;
  // After No to all the changes of every document not asked about yet go without a question.
  bool noToAll = false;
  // Compiled-file documents after the one asked about: they stay open, and count as open.
  int skipped = 0;
  for (int i = int(editors_.size()) - 1; i >= 0; --i) {
    if (i >= int(editors_.size()))
      continue;
    TCodeEditorModule *editor = editors_[size_t(i)].get();
    TCodeEditorForm *form = editor->CodeEditorForm();
    if (!form->IsFileEditor) {
      ++skipped;
      continue;
    }
    if (!noToAll && editor->IsModified()) {
      editor->ShowPanel();
      int buttons = mbYes | mbNo | mbCancel;
      // Offered while another document would still be open after this one closed.
      if (i + 1 + skipped > 1)
        buttons |= mbNoToAll;
      const TSaveAnswer answer = AskToSaveChanges(NameOf(editor), buttons, [editor, form] {
        return form->FilePath.isEmpty() ? editor->Save() : editor->Write(form->FilePath);
      });
      if (answer == TSaveAnswer::Stop) {
        answers.Stopped = true; // Cancel
        return answers;
      }
      noToAll = answer == TSaveAnswer::NoToAll;
    }
    answers.Closes.push_back([editor = QPointer<TCodeEditorModule>(editor)] {
      if (editor)
        editor->DockPanelClose();
    });
  }
  return answers;
}

QString TCodeEditorsModule::NameOf(const TCodeEditorModule *editor) const {
  if (!editor)
    return QString();
  const QString caption = editor->Caption();
  const QString path = editor->CodeEditorForm()->FilePath;
  if (path.isEmpty())
    return caption;
  for (const auto &other : editors_)
    if (other.get() != editor && other->Caption().compare(caption, Qt::CaseInsensitive) == 0)
      return NameWithFolder(caption, path);
  return caption;
}

void TCodeEditorsModule::CloseAppFilesEditors(const TAppModule *app) {
  if (!app)
    return;
  const QString outputDir = app->GetOutputDir();
  const QStringList paths = {TProgramPaths::GetAppJSFilePath(outputDir),
                             TProgramPaths::GetAppLangsJSFilePath(outputDir),
                             TProgramPaths::GetAppFixedCSSFilePath(outputDir),
                             TProgramPaths::GetAppScaledCSSFilePath(outputDir),
                             TProgramPaths::GetAppSharedCSSFilePath(outputDir)};
  for (int i = int(editors_.size()) - 1; i >= 0; --i) {
    if (i >= int(editors_.size()))
      continue;
    TCodeEditorModule *editor = editors_[size_t(i)].get();
    TCodeEditorForm *form = editor->CodeEditorForm();
    // A file editor document on the same file is the user's own and keeps its edits.
    if (form->IsFileEditor || !paths.contains(form->FilePath))
      continue;
    editor->DockPanelClose(); // no question: its changes go with the app's compiled files
  }
}

} // namespace Mavorin::Designtime
