/*
 * Opens apps and files by path, from the open dialog, from dropped files and from the recent and
 * favorite lists, rebuilds the recents menu and registers the editor commands. Every open goes
 * through OpenAppOrFile, which sends app paths to the apps module and all others to the code
 * editors module, each inside its own guarded call. The output-file commands resolve their path
 * from the current app's output directory and are enabled only while TAppOutputFiles reports that
 * file present. gOpenFilesProgressForm holds the progress window while a long open runs.
 */
#include "designer/commands/editorcommands.h"

#include "designer/commands/outputfiles.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/editor/highlighters.h"
#include "designer/services/ideservices.h"
#include "designer/progress/openfilesprogressform.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/textfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QLabel>
#include <QTabWidget>
#include <memory>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::Tr;

namespace {

// An output file of the current app ("" when no app is current).
QString OutputFile(QString (*pathOf)(const QString &)) {
  // Given TProgramPaths::GetAppJSFilePath, for example, this returns that function applied to the
  // current app's output directory.
  TAppModule *app = AppsModule().CurrentApp();
  return app ? pathOf(app->GetOutputDir()) : QString();
}

// Opens a compiled output file of the current app; one that vanished since the rules were last
// evaluated is said by the open, and the rules then see it gone.
template <typename Open> void OpenOutputFile(Open open) {
  // Refresh runs for any exception before it is rethrown, so the caller still sees the failed
  // open.
  try {
    open();
  } catch (...) {
    TAppOutputFiles::Refresh();
    throw;
  }
}

// An empty path, which FirstRecentOrFavorite returns when both lists are empty, ends in the
// warning too.
void OpenRecent(const QString &path) {
  // What stands there instead of a file (a folder, a pipe) is named by the open, as on the other
  // roads; only a path with nothing there is missing.
  if (!path.isEmpty() &&
      (QFileInfo(path).isFile() || !Mavorin::Shared::NotAFileReason(path).IsEmpty()))
    OpenAppOrFile(QStringList{path});
  else
    ShowWarning(mvr::format(Tr("Missing \"%s\""), path));
}

} // namespace

bool IsAppFilePath(const QString &path) {
  return THighlightersModule::LowerExtension(path) == QLatin1String(".mvr");
}

QString OpenDialogFileTypes() {
  // The dialog's filter list starts with app files, then one entry per editor kind in this order,
  // joined by ";;" as Qt file dialogs expect.
  QStringList types{Tr("App files") + QStringLiteral(" (*.mvr)")};
  for (TEditorKind kind : {TEditorKind::ekJs, TEditorKind::ekCss, TEditorKind::ekHtml,
                           TEditorKind::ekJson, TEditorKind::ekPhp, TEditorKind::ekXml,
                           TEditorKind::ekTxt, TEditorKind::ekBatch, TEditorKind::ekShell})
    types << THighlightersModule::DialogFileTypes(kind);
  return types.join(QStringLiteral(";;"));
}

namespace {
TOpenFilesProgressForm *gOpenFilesProgressForm = nullptr;
} // namespace

TOpenFilesProgressForm *OpenFilesProgressForm() { return gOpenFilesProgressForm; }

void OpenAppOrFile(const QStringList &paths) {
  // More than ten files: a progress window that can stop the rest. It is application-modal, so
  // no other open (and no close of the program) starts from the menus meanwhile.
  QWidget *owner = MainHost().DockSite() ? MainHost().DockSite()->window() : nullptr;
  std::unique_ptr<TOpenFilesProgressForm> form;
  constexpr int kFilesWithoutProgress = 10;
  // With 11 paths a window with range 0 to 11 shows, while 10 get none. An open started while
  // another holds the window runs without one of its own.
  if (paths.size() > kFilesWithoutProgress && !gOpenFilesProgressForm) {
    form = std::make_unique<TOpenFilesProgressForm>(owner);
    form->setWindowModality(Qt::ApplicationModal);
    form->ProgressBar->setRange(0, int(paths.size()));
    form->ShowCentred();
    gOpenFilesProgressForm = form.get();
  }
  // TClear resets the global pointer on every exit, exceptions included, but only when this call
  // made the window; declared after form, it runs before the window is destroyed.
  struct TClear {
    bool active;
    ~TClear() {
      if (active)
        gOpenFilesProgressForm = nullptr;
    }
  } clear{form != nullptr};
  int opened = 0;
  for (const QString &path : paths) {
    // Cancel is checked before each file, so the file already being opened still finishes.
    if (form && form->IsCancelled())
      break;
    if (form)
      form->PositionLabel->setText(
          mvr::format(QStringLiteral("%s - %d / %d"), QFileInfo(path).fileName(), opened,
                      int(paths.size())));
    guarded([&] {
      if (IsAppFilePath(path))
        AppsModule().OpenApp(path);
      else
        CodeEditorsModule().OpenFile(path);
    });
    // The count goes up whether or not the open succeeded, so the bar always reaches the number of
    // files tried.
    ++opened;
    if (form) {
      form->ProgressBar->setValue(opened);
      // Cancel works and the window repaints.
      QCoreApplication::processEvents();
    }
  }
  // The recents menu is rebuilt once after the loop, a cancelled run included.
  guarded([] { UpdateRecentFilesToolbarItems(); });
}

void OpenAppOrFile() {
  const QStringList paths =
      FileDialogs().GetOpenFileNames(Tr("Open file"), QString(), OpenDialogFileTypes());
  if (!paths.isEmpty())
    OpenAppOrFile(paths);
}

void OpenDroppedFiles(const QStringList &paths) {
  // Only the first 100 accepted paths are kept. Folders and files of unhandled kinds are skipped,
  // and the message shows only when nothing is left.
  constexpr int kMaxDroppedFiles = 100;
  QStringList accepted;
  for (const QString &path : paths) {
    if (accepted.size() >= kMaxDroppedFiles)
      break;
    if (QFileInfo(path).isFile() && THighlightersModule::IsAcceptedFileExt(path))
      accepted << path;
  }
  if (accepted.isEmpty()) {
    Show(Tr("You drop here unsupported files!") + QStringLiteral("\n\n") +
             mvr::format(Tr("We can handle: %s"), THighlightersModule::AcceptedExtensions()),
         TMsgDlgType::mtInformation, mbOK);
    return;
  }
  OpenAppOrFile(accepted);
}

// Favorites come first here, while OpenStartDocument tries the recent list first.
QString FirstRecentOrFavorite() {
  const auto &recents = ProgramConfig().RecentFiles;
  if (!recents.FavoriteOpenedFiles.isEmpty())
    return recents.FavoriteOpenedFiles.first();
  if (!recents.RecentOpenedFiles.isEmpty())
    return recents.RecentOpenedFiles.first();
  return QString();
}

void UpdateRecentFilesToolbarItems() {
  QMenu *menu = MainHost().RecentsMenu();
  if (!menu)
    return;
  // The item being clicked may be the one running this: the old items go once it returned.
  for (QAction *item : menu->actions()) {
    menu->removeAction(item);
    // Only the actions the menu owns are deleted; actions parented elsewhere are just taken out of
    // the menu.
    if (item->parent() == menu)
      item->deleteLater();
  }
  const auto &recents = ProgramConfig().RecentFiles;
  // With both lists empty the menu stays empty, without a separator.
  if (recents.RecentOpenedFiles.isEmpty() && recents.FavoriteOpenedFiles.isEmpty())
    return;
  auto addItems = [menu](const QStringList &paths) {
    for (const QString &path : paths) {
      // Paths that no longer name a file are left out of the menu, while the configuration lists
      // stay as they are.
      if (!QFileInfo(path).isFile())
        continue;
      // "&" in a path is a letter, not an accelerator.
      QAction *item = menu->addAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
      item->setToolTip(path);
      item->setStatusTip(path);
      // Each item captures its own path by value, so it opens that path even after the lists
      // change.
      QObject::connect(item, &QAction::triggered, menu, [path] {
        guarded([&] { OpenRecent(path); });
      });
    }
  };
  addItems(recents.RecentOpenedFiles);
  // The separator appears only when both sections have entries.
  if (!recents.RecentOpenedFiles.isEmpty() && !recents.FavoriteOpenedFiles.isEmpty())
    menu->addSeparator();
  addItems(recents.FavoriteOpenedFiles);
}

void InstallEditorCommands() {
  using Create = TCodeEditorModule *(TCodeEditorsModule::*)();
  // Each New command calls its create member on the code editors module and is registered without
  // an enable rule.
  const std::pair<const char *, Create> newCommands[] = {
      {"NewJsFileAction", &TCodeEditorsModule::CreateNewJsEditor},
      {"NewCssFileAction", &TCodeEditorsModule::CreateNewCssEditor},
      {"NewJsonFileAction", &TCodeEditorsModule::CreateNewJsonEditor},
      {"NewHtmlFileAction", &TCodeEditorsModule::CreateNewHtmlEditor},
      {"NewPhpFileAction", &TCodeEditorsModule::CreateNewPhpEditor},
      {"NewXmlFileAction", &TCodeEditorsModule::CreateNewXmlEditor},
      {"NewTxtFileAction", &TCodeEditorsModule::CreateNewTxtEditor},
      {"NewBatchFileAction", &TCodeEditorsModule::CreateNewBatchEditor},
      {"NewShellFileAction", &TCodeEditorsModule::CreateNewShellEditor},
  };
  for (const auto &[name, create] : newCommands)
    RegisterMainCommand(name, [create] { (CodeEditorsModule().*create)(); }, {});

  RegisterMainCommand("OpenAction", [] { OpenAppOrFile(); }, {});
  RegisterMainCommand(
      "RecentFilesAction", [] { OpenRecent(FirstRecentOrFavorite()); },
      [] {
        const auto &recents = ProgramConfig().RecentFiles;
        return !recents.RecentOpenedFiles.isEmpty() || !recents.FavoriteOpenedFiles.isEmpty();
      });

  RegisterMainCommand(
      "OpenAppJsFileAction",
      [] {
        OpenOutputFile([] {
          CodeEditorsModule().OpenAppJsFile(OutputFile(&TProgramPaths::GetAppJSFilePath), 0, 0);
        });
      },
      [] { return TAppOutputFiles::Exists(TAppOutputFiles::AppJs); });
  const struct {
    const char *Name;
    QString (*PathOf)(const QString &);
    TAppOutputFiles::TFile File;
  } cssCommands[] = {
      {"OpenAppFixedFCssFileAction", &TProgramPaths::GetAppFixedCSSFilePath,
       TAppOutputFiles::FixedCss},
      {"OpenAppScaledFCssFileAction", &TProgramPaths::GetAppScaledCSSFilePath,
       TAppOutputFiles::ScaledCss},
      {"OpenAppSharedCssStyleAction", &TProgramPaths::GetAppSharedCSSFilePath,
       TAppOutputFiles::SharedCss},
  };
  for (const auto &css : cssCommands) {
    // Copied out of the array so each lambda captures plain values rather than the loop variable.
    const auto pathOf = css.PathOf;
    const auto file = css.File;
    RegisterMainCommand(
        css.Name,
        [pathOf] {
          OpenOutputFile([pathOf] { CodeEditorsModule().OpenAppCssFile(OutputFile(pathOf)); });
        },
        [file] { return TAppOutputFiles::Exists(file); });
  }

  // The menu is built once at install, so it is filled before the first open.
  UpdateRecentFilesToolbarItems();
}

} // namespace Mavorin::Designtime
