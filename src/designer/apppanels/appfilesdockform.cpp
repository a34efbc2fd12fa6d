/*
 * Keeps the lists of scripts, styles, images, other files and folders an app carries, shown in a
 * dock panel whose tab bar picks the kind. TAppFilesDockForm rebuilds its tree from the TAppModule
 * lists for the current tab, and each add, edit, move or delete changes both the rows and, through
 * Edit, the module's lists. After a property edit or a move, the scripts or styles are regenerated
 * from the rows, so row order becomes list order. TAppFilePickerForm is the modal dialog that
 * collects a script or style path or URL, a query and the Web Extension flags. Commands come from
 * a TCommandActions table whose enabling rules run again after each selection change and each
 * command.
 */
#include "designer/apppanels/appfilesdockform.h"

#include "designer/apppanels/apppanelparts.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/services/commandactions.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "designer/services/vclutils.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/strutils.h"
#include "shared/sysutils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TAppFileDefinition;
using Mavorin::Shared::Tr;
using Mavorin::Shared::TStrUtils;
using Mavorin::Shared::TSysUtils;

namespace {

const char *const kPanelName = "AppFilesDockPanel";
const char *const kHelpTopic = "app-files-manager.html";
// 10 × 1024 × 1024 bytes, the 10 MB limit named in EditFileContents' confirmation.
constexpr qint64 kLargeFile = 10485760;

// Tree column indexes. Code tabs use the first four, Scripts also uses colBackground, and other
// tabs only colPath and colAppPath. This matches the headers RefreshFilesList sets and the texts
// AddRow writes.
enum TColumn { colPath, colAppPath, colQuery, colContent, colBackground };

// Only scripts and styles carry a query and content or background flags, and only they may be
// URLs.
bool IsCodeTab(TAppFilesTab tab) {
  return tab == TAppFilesTab::Scripts || tab == TAppFilesTab::Styles;
}

// App-relative paths and HTTP URLs are shown and stored exactly as typed. Any other path is
// resolved against the project folder.
bool KeepsTyped(const QString &path) {
  return TStrUtils::FilePathIsAppRelative(path) || TStrUtils::FilePathIsHttpUrl(path);
}

// Flag cells hold "True" or "False", and the rest of the file reads them back by comparing with
// "True".
QString BoolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// ---- TAppFilePickerForm ---------------------------------------------------------------------

TAppFilePickerForm::TAppFilePickerForm(bool isJavaScript, const QString &baseDir,
                                       QWidget *parent)
    : TPositionedDialog(ProgramConfig().AppFilePickerForm.Position,
                        QStringLiteral("dialog-file-picker.html"), parent),
      isJavaScript_(isJavaScript), baseDir_(baseDir) {
  setObjectName(QStringLiteral("AppFilePickerForm"));
  setWindowTitle(Tr("File picker"));
  auto *layout = new QVBoxLayout(this);
  auto *pathLabel = new QLabel(Tr("Path or URL"), this);
  FilePathEdit = new QLineEdit(this);
  FilePathEdit->setObjectName(QStringLiteral("FilePathEdit"));
  FilePathEdit->setAccessibleName(Tr("Path or URL"));
  pathLabel->setBuddy(FilePathEdit);
  QAction *browse = FilePathEdit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                            QLineEdit::TrailingPosition);
  browse->setToolTip(Tr("Browse"));
  connect(browse, &QAction::triggered, this, [this] { guarded([this] { Browse(); }); });
  auto *queryLabel = new QLabel(Tr("Query string"), this);
  FileQueryEdit = new QLineEdit(this);
  FileQueryEdit->setObjectName(QStringLiteral("FileQueryEdit"));
  FileQueryEdit->setAccessibleName(Tr("Query string"));
  FileQueryEdit->setPlaceholderText(QStringLiteral("variable1=value&variable2=value"));
  queryLabel->setBuddy(FileQueryEdit);
  // The content caption names scripts or styles to match the dialog's kind.
  ContentScriptCheckBox = new QCheckBox(
      isJavaScript ? Tr("Is content script (only for Web Extensions)")
                   : Tr("Is content style (only for Web Extensions)"),
      this);
  ContentScriptCheckBox->setObjectName(QStringLiteral("ContentScriptCheckBox"));
  BackgroundScriptCheckBox =
      new QCheckBox(Tr("Is background script (only for Web Extensions)"), this);
  BackgroundScriptCheckBox->setObjectName(QStringLiteral("BackgroundScriptCheckBox"));
  // The background flag applies only to scripts, so it is hidden for stylesheets.
  BackgroundScriptCheckBox->setVisible(isJavaScript);
  for (QWidget *w : std::initializer_list<QWidget *>{pathLabel, FilePathEdit, queryLabel,
                                                     FileQueryEdit, ContentScriptCheckBox,
                                                     BackgroundScriptCheckBox})
    layout->addWidget(w);
  layout->addWidget(MakeTip(
      Tr("Use this dialog to add scripts and stylesheets files to be available to the app. You "
         "can specify here the file path or URL, and, additionally, you can also use the Query "
         "string editbox to require that path or URL with the specified arguments.")));
  layout->addStretch(1);
  layout->addLayout(MakeButtonRow(Tr("OK")));
  HelpButton->setAccessibleName(Tr("Help"));
  OkButton->setAccessibleName(Tr("OK"));
  CancelButton->setAccessibleName(Tr("Cancel"));
  // OK is re-checked on every path change, including text set by EditFileProps after construction.
  // The call below sets the state for the empty initial path.
  connect(FilePathEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  UpdateOk();
}

// OK is enabled only for a non-empty trimmed path that is app-relative, an HTTP URL, or an
// existing file resolved against baseDir_. A relative path to a missing file keeps it disabled.
void TAppFilePickerForm::UpdateOk() {
  const QString path = FilePathEdit->text().trimmed();
  OkButton->setEnabled(!path.isEmpty() &&
                       (KeepsTyped(path) ||
                        QFileInfo(TSysUtils::ExpandFileNameRelBaseDir(path, baseDir_)).isFile()));
}

// An empty result leaves the edit unchanged; a chosen file is written with native separators.
void TAppFilePickerForm::Browse() {
  const QString path = FileDialogs().GetOpenFileName(DialogTitle, baseDir_, DialogFilter, QString());
  if (!path.isEmpty())
    FilePathEdit->setText(QDir::toNativeSeparators(path));
}

// ---- TAppFilesDockForm ----------------------------------------------------------------------

TAppFilesDockForm *TAppFilesDockForm::Of(const TAppModule &app) {
  return AppPanelForm<TAppFilesDockForm>(app, kPanelName);
}

TAppFilesDockForm *TAppFilesDockForm::ShowFor(TAppModule &app) {
  TAppFilesDockForm *form = ShowAppPanelForm<TAppFilesDockForm>(app, kPanelName);
  if (form) {
    // Refreshed before focusing so the rows show the module's current lists.
    form->RefreshFilesList();
    form->FilesListView->setFocus();
  }
  return form;
}

// Code-tab paths that are kept as typed become their own app path. Anything else maps to a tab
// folder plus the file name, so images/logo.png on the Images tab gives app/images/logo.png. Two
// files with the same name in different folders therefore share an app path.
QString TAppFilesDockForm::AppPathOf(TAppFilesTab tab, const QString &path) {
  if (IsCodeTab(tab) && KeepsTyped(path))
    return path;
  const QString name = QFileInfo(TSysUtils::NormalizeSeparators(path)).fileName();
  switch (tab) {
  case TAppFilesTab::Scripts:
    return QStringLiteral("app/scripts/") + name;
  case TAppFilesTab::Styles:
    return QStringLiteral("app/styles/") + name;
  case TAppFilesTab::Images:
    return QStringLiteral("app/images/") + name;
  case TAppFilesTab::Others:
  case TAppFilesTab::Folders:
    return QStringLiteral("app/files/") + name;
  }
  return QString();
}

TAppFilesDockForm::TAppFilesDockForm(TAppModule &app, QWidget *parent)
    : QWidget(parent), AppModuleRef(&app) {
  setObjectName(QStringLiteral("AppFilesDockForm"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The panel's commands are rows of the command table; the enabling rules run in UpdateActions.
  commands_ = new TCommandActions(IdeCore::TCommandContext::FilesPanel, this,
                                  Qt::WidgetWithChildrenShortcut);
  // Adding needs a saved app, because local paths are stored relative to its folder.
  const auto attached = [this] { return AppModuleRef && !AppModuleRef->FilePath.isEmpty(); };
  const auto code = [this] { return IsCodeTab(Tab()); };
  const auto selected = [this] { return !FilesListView->selectedItems().isEmpty(); };
  // Non-null only when exactly one row is selected; path then yields that row's caption, otherwise
  // an empty QFileInfo.
  const auto row = [this] { return SingleSelected(); };
  const auto path = [this] {
    const QTreeWidgetItem *single = SingleSelected();
    return QFileInfo(single ? single->text(colPath) : QString());
  };
  const auto index = [this] {
    QTreeWidgetItem *single = SingleSelected();
    return single ? FilesListView->indexOfTopLevelItem(single) : -1;
  };
  const auto on = [this](const char *id, std::function<void()> does,
                         std::function<bool()> enabledWhen) {
    commands_->Register(QString::fromLatin1(id), std::move(does), std::move(enabledWhen));
  };
  on("AddFileAction", [this] { AddFile(); }, attached);
  on("AddFileMenuAction", [this] { AddFile(); }, attached);
  on("EditFilePropsAction", [this] { EditFileProps(); }, [=] { return code() && row(); });
  // A URL never passes isFile, so only local script or style files can be opened in the editor.
  on("EditFileAction", [this] { EditFileContents(); },
     [=] { return code() && row() && path().isFile(); });
  on("CopyAppPathAction", [this] { CopyAppPath(); }, selected);
  on("OpenFileAction", [this] { OpenSelected(); }, [=] {
    const QFileInfo info = path();
    return row() && !info.filePath().isEmpty() && info.exists();
  });
  on("ExploreFolderAction", [this] { ExploreSelected(); }, [=] {
    const QFileInfo info = path();
    return row() && !info.filePath().isEmpty() && (info.isDir() || info.absoluteDir().exists());
  });
  // With 3 rows, the row at index 0 can only move down and the row at index 2 only up.
  on("MoveUpAction", [this] { MoveSelected(-1); }, [=] { return code() && row() && index() > 0; });
  on("MoveDownAction", [this] { MoveSelected(1); }, [=, this] {
    return code() && row() && index() < FilesListView->topLevelItemCount() - 1;
  });
  on("DeleteAction", [this] { DeleteSelected(); }, selected);
  // Every command that runs re-evaluates all enabling rules.
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  AddFileAction = commands_->Action(QStringLiteral("AddFileAction"));
  AddFileMenuAction = commands_->Action(QStringLiteral("AddFileMenuAction"));
  EditFilePropsAction = commands_->Action(QStringLiteral("EditFilePropsAction"));
  EditFileAction = commands_->Action(QStringLiteral("EditFileAction"));
  CopyAppPathAction = commands_->Action(QStringLiteral("CopyAppPathAction"));
  OpenFileAction = commands_->Action(QStringLiteral("OpenFileAction"));
  ExploreFolderAction = commands_->Action(QStringLiteral("ExploreFolderAction"));
  MoveUpAction = commands_->Action(QStringLiteral("MoveUpAction"));
  MoveDownAction = commands_->Action(QStringLiteral("MoveDownAction"));
  DeleteAction = commands_->Action(QStringLiteral("DeleteAction"));
  // The hints of the move commands name their direction (each a whole text to translate).
  MoveUpAction->setToolTip(Tr("Move to up the selected file. The order is important, because the "
                              "first file is li linked first too in the app HTML"));
  MoveDownAction->setToolTip(Tr("Move to down the selected file. The order is important, because "
                                "the first file is li linked first too in the app HTML"));

  auto *bar = NewPanelToolBar(this);
  commands_->Fill(bar, IdeCore::TCommandBar::FilesToolBar);
  layout->addWidget(bar);

  FilesListView = new QTreeWidget(this);
  FilesListView->setObjectName(QStringLiteral("FilesListView"));
  FilesListView->setAccessibleName(Tr("App files"));
  FilesListView->setRootIsDecorated(false);
  FilesListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FilesListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FilesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FilesListView->header()->setSectionsClickable(false);
  FilesListView->setContextMenuPolicy(Qt::ActionsContextMenu);
  commands_->Fill(FilesListView, IdeCore::TCommandBar::FilesListMenu);
  connect(FilesListView, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  // A double-click goes through the command table to the same properties editor as the
  // EditFilePropsAction command.
  connect(FilesListView, &QTreeWidget::itemDoubleClicked, this, [this] {
    commands_->Run(QStringLiteral("EditFilePropsAction"));
  });
  layout->addWidget(FilesListView, 1);

  FilesTabs = new QTabBar(this);
  FilesTabs->setObjectName(QStringLiteral("FilesTabs"));
  FilesTabs->setAccessibleName(Tr("File kinds"));
  FilesTabs->setShape(QTabBar::RoundedSouth);
  // Tab order must match the TAppFilesTab values, because Tab() casts the current index and
  // RefreshFilesList indexes kNew by it.
  for (const char *caption : {"Scripts", "Styles", "Images", "Others", "Folders"})
    FilesTabs->addTab(Tr(caption));
  connect(FilesTabs, &QTabBar::currentChanged, this,
          [this] { guarded([this] { RefreshFilesList(); }); });
  layout->addWidget(FilesTabs);
  UpdateActions();
}

TAppFilesTab TAppFilesDockForm::Tab() const {
  // currentIndex is -1 when no tab is current; qMax turns that into 0, the Scripts tab.
  return static_cast<TAppFilesTab>(qMax(0, FilesTabs->currentIndex()));
}

void TAppFilesDockForm::SetTab(TAppFilesTab tab) {
  FilesTabs->setCurrentIndex(static_cast<int>(tab));
}

void TAppFilesDockForm::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The list is rebuilt each time the panel is shown, so changes made elsewhere appear.
  guarded([this] { RefreshFilesList(); });
}

void TAppFilesDockForm::keyReleaseEvent(QKeyEvent *event) {
  // The help key opens this panel's topic instead of reaching the default handler.
  if (TCommandActions::IsHelpKey(*event)) {
    guarded([] { HelpSink().ShowHelpTopic(QString::fromLatin1(kHelpTopic)); });
    return;
  }
  QWidget::keyReleaseEvent(event);
}

// Empty when there is no module or the app has never been saved; Expanded then resolves against
// that empty base.
QString TAppFilesDockForm::ProjectDir() const {
  return AppModuleRef && !AppModuleRef->FilePath.isEmpty()
             ? QFileInfo(AppModuleRef->FilePath).absolutePath()
             : QString();
}

QString TAppFilesDockForm::Expanded(const QString &path) const {
  return TSysUtils::ExpandFileNameRelBaseDir(path, ProjectDir());
}

QString TAppFilesDockForm::Relative(const QString &path) const {
  // For an expanded path /work/app/css/site.css under project folder /work/app, this gives
  // css/site.css.
  return QDir(ProjectDir()).relativeFilePath(Expanded(path));
}

// Reverses the caption rule: typed paths and URLs stay as they are, and absolute captions become
// project-relative.
QString TAppFilesDockForm::StoredPath(const QString &caption) const {
  return KeepsTyped(caption) ? caption : Relative(caption);
}

void TAppFilesDockForm::RefreshFilesList() {
  FilesListView->clear();
  // setHeaderLabels only grows the column count. Without this reset, switching from Scripts to
  // Images would keep the extra columns.
  FilesListView->setColumnCount(0);
  static const char *const kNew[] = {"New script", "New style", "New image", "New file",
                                     "New folder"};
  static const char *const kNewHint[] = {
      "Add a new script by their path or URL to be available in the app",
      "Add a new stylesheet by their path or URL to be available in the app",
      "Add a new image by their path to be available in the app",
      "Add a new arbitrary file by their path to be available in the app",
      "Add a new folder by their path to be available in the app"};
  const TAppFilesTab tab = Tab();
  const int index = static_cast<int>(tab);
  AddFileAction->setText(Tr(kNew[index]));
  AddFileMenuAction->setText(tab == TAppFilesTab::Folders ? Tr("Add new folder")
                                                          : Tr("Add new file"));
  for (QAction *add : {AddFileAction, AddFileMenuAction}) {
    add->setToolTip(Tr(kNewHint[index]));
    add->setStatusTip(Tr(kNewHint[index]));
  }
  // For an unsaved app the list stays empty; only the add commands' captions and hints are
  // updated.
  if (!AppModuleRef || AppModuleRef->FilePath.isEmpty()) {
    UpdateActions();
    return;
  }
  QStringList headers;
  if (IsCodeTab(tab))
    headers << Tr("URL or path") << Tr("App path") << Tr("Query") << Tr("Is content");
  else
    headers << Tr("File path") << Tr("App path");
  if (tab == TAppFilesTab::Scripts)
    headers << Tr("Is background");
  FilesListView->setHeaderLabels(headers);
  if (IsCodeTab(tab)) {
    const auto &list =
        tab == TAppFilesTab::Scripts ? AppModuleRef->ScriptFiles : AppModuleRef->StyleFiles;
    for (const auto &file : list) {
      // Typed entries show as typed; others show their absolute path so the open, explore and edit
      // commands can use the cell directly.
      const QString caption = KeepsTyped(file->Path) ? file->Path : Expanded(file->Path);
      AddRow(caption, AppPathOf(tab, file->Path), file->Query, file->IsContent,
             file->IsBackground);
    }
  } else {
    const QStringList &list = tab == TAppFilesTab::Images   ? AppModuleRef->ImagesFiles
                              : tab == TAppFilesTab::Others ? AppModuleRef->OthersFiles
                                                            : AppModuleRef->FoldersPaths;
    // Rows are added in list order, so row i is entry i of the list. DeleteSelected removes by
    // that index.
    for (const QString &path : list)
      AddRow(Expanded(path), AppPathOf(tab, path), QString(), false, false);
  }
  FitColumns();
  UpdateActions();
}

void TAppFilesDockForm::FitColumns() {
  for (int i = 0; i < FilesListView->columnCount(); ++i)
    FilesListView->resizeColumnToContents(i);
}

QTreeWidgetItem *TAppFilesDockForm::AddRow(const QString &caption, const QString &appPath,
                                           const QString &query, bool isContent,
                                           bool isBackground) {
  QStringList texts{caption, appPath};
  // The row gets only the cells the current tab's headers have.
  if (IsCodeTab(Tab()))
    texts << query << BoolText(isContent);
  if (Tab() == TAppFilesTab::Scripts)
    texts << BoolText(isBackground);
  return new QTreeWidgetItem(FilesListView, texts);
}

// A linear scan by app path. except lets a row being edited skip matching itself.
bool TAppFilesDockForm::HasAppPath(const QString &appPath, const QTreeWidgetItem *except) const {
  for (int i = 0; i < FilesListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *row = FilesListView->topLevelItem(i);
    if (row != except && row->text(colAppPath) == appPath)
      return true;
  }
  return false;
}

QTreeWidgetItem *TAppFilesDockForm::SingleSelected() const {
  const QList<QTreeWidgetItem *> rows = FilesListView->selectedItems();
  return rows.size() == 1 ? rows.first() : nullptr;
}

void TAppFilesDockForm::UpdateActions() { commands_->Update(); }

// Every change to the module's file lists goes through EditAppData with the Files part. Each
// lambda here returns true.
void TAppFilesDockForm::Edit(const std::function<bool()> &edit) {
  if (AppModuleRef)
    AppModuleRef->EditAppData(TAppDataPart::Files, edit);
}

void TAppFilesDockForm::AddFile() {
  if (!AppModuleRef || AppModuleRef->FilePath.isEmpty())
    return;
  const TAppFilesTab tab = Tab();
  if (IsCodeTab(tab)) {
    const bool script = tab == TAppFilesTab::Scripts;
    TAppFilePickerForm picker(script, ProjectDir(), this);
    picker.DialogTitle = script ? Tr("Choose a JScript file") : Tr("Choose a CSS file");
    picker.DialogFilter = script ? Tr("JScript files") + QStringLiteral(" (*.js)")
                                 : Tr("CSS files") + QStringLiteral(" (*.css)");
    // The background flag is passed only for scripts, even if the hidden box were checked.
    if (picker.exec() == QDialog::Accepted)
      AddPicked(picker.FilePathEdit->text().trimmed(), picker.FileQueryEdit->text(),
                picker.ContentScriptCheckBox->isChecked(),
                script && picker.BackgroundScriptCheckBox->isChecked());
    return;
  }
  if (tab == TAppFilesTab::Folders) {
    // Cancelling returns an empty string, and nothing is added.
    const QString folder = FileDialogs().GetExistingDirectory(Tr("Choose a folder"), ProjectDir());
    if (!folder.isEmpty())
      AddPaths({folder});
    return;
  }
  const bool image = tab == TAppFilesTab::Images;
  // Several files may be picked at once. Cancelling gives an empty list, so AddPaths adds nothing.
  AddPaths(FileDialogs().GetOpenFileNames(
      image ? Tr("Choose an image file") : Tr("Choose a file"), ProjectDir(),
      (image ? Tr("Image files") : Tr("Other files")) + QStringLiteral(" (*.*)")));
}

// Returns false and changes nothing when the app path is already listed; the warning shows the
// path as typed.
bool TAppFilesDockForm::AddPicked(const QString &path, const QString &query, bool isContent,
                                  bool isBackground) {
  const TAppFilesTab tab = Tab();
  const QString appPath = AppPathOf(tab, path);
  if (HasAppPath(appPath)) {
    ShowWarning(mvr::format(tab == TAppFilesTab::Scripts ? Tr("\"%s\" script already exists.")
                                                          : Tr("\"%s\" style already exists."),
                            path));
    return false;
  }
  // An existing local file is shown absolute but stored project-relative. Anything else, including
  // a typed path to a missing file, is stored as typed.
  const bool local = !KeepsTyped(path) && QFileInfo(Expanded(path)).isFile();
  AddRow(local ? Expanded(path) : path, appPath, query, isContent, isBackground);
  Edit([&] {
    auto file = std::make_unique<TAppFileDefinition>();
    file->Path = local ? Relative(path) : path;
    file->Query = query;
    file->IsContent = isContent;
    // Styles never keep the background flag.
    file->IsBackground = tab == TAppFilesTab::Scripts && isBackground;
    (tab == TAppFilesTab::Scripts ? AppModuleRef->ScriptFiles : AppModuleRef->StyleFiles)
        .push_back(std::move(file));
    return true;
  });
  FitColumns();
  UpdateActions();
  return true;
}

void TAppFilesDockForm::AddPaths(const QStringList &paths) {
  const TAppFilesTab tab = Tab();
  // The warning key is picked per tab and translated only at the point of use.
  const char *warning = tab == TAppFilesTab::Images   ? "\"%s\" image already exists."
                        : tab == TAppFilesTab::Others ? "\"%s\" file already exists."
                                                      : "\"%s\" folder already exists.";
  for (const QString &path : paths) {
    const QString appPath = AppPathOf(tab, path);
    if (HasAppPath(appPath)) {
      // A duplicate is skipped with a warning naming its app path, while the other picked paths
      // are still added. Rows are added as the loop goes, so two same-named picks also collide.
      ShowWarning(mvr::format(Tr(warning), appPath));
      continue;
    }
    AddRow(Expanded(path), appPath, QString(), false, false);
    Edit([&] {
      QStringList &list = tab == TAppFilesTab::Images   ? AppModuleRef->ImagesFiles
                          : tab == TAppFilesTab::Others ? AppModuleRef->OthersFiles
                                                        : AppModuleRef->FoldersPaths;
      // Images, other files and folders are always stored project-relative.
      list << Relative(path);
      return true;
    });
  }
  FitColumns();
  UpdateActions();
}

void TAppFilesDockForm::EditFileProps() {
  QTreeWidgetItem *row = SingleSelected();
  const TAppFilesTab tab = Tab();
  if (!row || !IsCodeTab(tab) || !AppModuleRef)
    return;
  const bool script = tab == TAppFilesTab::Scripts;
  TAppFilePickerForm picker(script, ProjectDir(), this);
  picker.DialogTitle = script ? Tr("Choose a Javascript file file") : Tr("Choose a CSS file");
  picker.DialogFilter = script ? Tr("Javascript files") + QStringLiteral(" (*.js)")
                               : Tr("CSS files") + QStringLiteral(" (*.css)");
  // The dialog starts from the row's cells, which hold the same path text as the caption.
  picker.FilePathEdit->setText(row->text(colPath));
  picker.FileQueryEdit->setText(row->text(colQuery));
  picker.ContentScriptCheckBox->setChecked(row->text(colContent) == QLatin1String("True"));
  if (script)
    picker.BackgroundScriptCheckBox->setChecked(row->text(colBackground) ==
                                                QLatin1String("True"));
  // The edit is dropped if the selection no longer holds just this row once the dialog closes.
  if (picker.exec() != QDialog::Accepted || SingleSelected() != row)
    return;
  const QString path = picker.FilePathEdit->text().trimmed();
  const QString appPath = AppPathOf(tab, path);
  // The row's own app path is excluded, so keeping the same file name is allowed.
  if (HasAppPath(appPath, row)) {
    ShowWarning(mvr::format(script ? Tr("\"%s\" script already exists.")
                                   : Tr("\"%s\" style already exists."),
                            path));
    return;
  }
  const bool local = !KeepsTyped(path) && QFileInfo(Expanded(path)).isFile();
  row->setText(colPath, local ? Expanded(path) : path);
  row->setText(colAppPath, appPath);
  row->setText(colQuery, picker.FileQueryEdit->text());
  row->setText(colContent, BoolText(picker.ContentScriptCheckBox->isChecked()));
  if (script)
    row->setText(colBackground, BoolText(picker.BackgroundScriptCheckBox->isChecked()));
  FitColumns();
  // The module's list is regenerated from every row rather than patched in place.
  RebuildFileDefinitions();
}

void TAppFilesDockForm::RebuildFileDefinitions() {
  const TAppFilesTab tab = Tab();
  if (!IsCodeTab(tab) || !AppModuleRef)
    return;
  Edit([&] {
    // The list is cleared and rebuilt in row order; StoredPath turns each caption back into its
    // stored form.
    auto &list = tab == TAppFilesTab::Scripts ? AppModuleRef->ScriptFiles : AppModuleRef->StyleFiles;
    list.clear();
    for (int i = 0; i < FilesListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *row = FilesListView->topLevelItem(i);
      auto file = std::make_unique<TAppFileDefinition>();
      file->Path = StoredPath(row->text(colPath));
      file->Query = row->text(colQuery);
      file->IsContent = row->text(colContent) == QLatin1String("True");
      file->IsBackground =
          tab == TAppFilesTab::Scripts && row->text(colBackground) == QLatin1String("True");
      list.push_back(std::move(file));
    }
    return true;
  });
  UpdateActions();
}

void TAppFilesDockForm::MoveSelected(int direction) {
  QTreeWidgetItem *row = SingleSelected();
  if (!row || !IsCodeTab(Tab()))
    return;
  const int index = FilesListView->indexOfTopLevelItem(row);
  const int other = index + direction;
  // Moving past either end does nothing.
  if (other < 0 || other >= FilesListView->topLevelItemCount())
    return;
  TVclUtils::ExchangeListViewItems(FilesListView, index, other);
  FilesListView->clearSelection();
  // The moved row is re-selected at its new index so repeated moves keep working and the commands
  // stay enabled.
  FilesListView->setCurrentItem(FilesListView->topLevelItem(other));
  FilesListView->topLevelItem(other)->setSelected(true);
  RebuildFileDefinitions();
}

void TAppFilesDockForm::DeleteSelected() {
  if (!AppModuleRef || FilesListView->selectedItems().isEmpty())
    return;
  if (!Confirm(Tr("Confirm you want to delete the selected files? This action cannot be undone, "
                  "however, note that only the file reference is removed, but not the file "
                  "itself."),
               false))
    return;
  const TAppFilesTab tab = Tab();
  Edit([&] {
    // The loop walks backwards so deleting a row or list entry never shifts the indexes still to
    // visit.
    for (int i = FilesListView->topLevelItemCount() - 1; i >= 0; --i) {
      QTreeWidgetItem *row = FilesListView->topLevelItem(i);
      if (!row->isSelected())
        continue;
      const QString caption = row->text(colPath);
      if (IsCodeTab(tab)) {
        auto &list =
            tab == TAppFilesTab::Scripts ? AppModuleRef->ScriptFiles : AppModuleRef->StyleFiles;
        // The stored path may be the typed form or the relative form of the caption, so both are
        // matched.
        const QString stored = StoredPath(caption);
        std::erase_if(list, [&](const auto &file) {
          const QString path = TSysUtils::NormalizeSeparators(file->Path);
          return path == caption || path == stored;
        });
      } else {
        QStringList &list = tab == TAppFilesTab::Images   ? AppModuleRef->ImagesFiles
                            : tab == TAppFilesTab::Others ? AppModuleRef->OthersFiles
                                                          : AppModuleRef->FoldersPaths;
        // Row i matches list entry i because RefreshFilesList and AddPaths keep them in the same
        // order. The guard skips a row that has no entry.
        if (i < list.size())
          list.removeAt(i);
      }
      // Deleting the item also removes it from the tree.
      delete row;
    }
    return true;
  });
  // Rebuilds the rows from the edited lists so the view and the module match again.
  RefreshFilesList();
}

void TAppFilesDockForm::EditFileContents() {
  QTreeWidgetItem *row = SingleSelected();
  if (!row || !IsCodeTab(Tab()))
    return;
  // Local rows hold absolute paths, so isFile works. A URL row fails it and nothing opens.
  const QFileInfo info(row->text(colPath));
  if (!info.isFile())
    return;
  if (info.size() > kLargeFile &&
      !Confirm(Tr("The selected file is bigger than 10 MB and this can cause problems while open "
                  "into the editor. Do you want to continue?"),
               false))
    return;
  CodeEditorsModule().OpenFile(info.absoluteFilePath());
}

void TAppFilesDockForm::CopyAppPath() {
  const QList<QTreeWidgetItem *> rows = FilesListView->selectedItems();
  // Only the first entry of selectedItems is copied, even when several rows are selected.
  if (!rows.isEmpty())
    QApplication::clipboard()->setText(rows.first()->text(colAppPath));
}

void TAppFilesDockForm::OpenSelected() {
  // The cell holds an absolute path or a URL, either of which is passed to the shell.
  if (QTreeWidgetItem *row = SingleSelected())
    TShellUtils::ShellOpen(row->text(colPath));
}

void TAppFilesDockForm::ExploreSelected() {
  if (QTreeWidgetItem *row = SingleSelected())
    TShellUtils::ShellExplore(row->text(colPath));
}

} // namespace Mavorin::Designtime
