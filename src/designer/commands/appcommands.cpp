#include "designer/commands/appcommands.h"

#include "designer/appoptions/appoptionsform.h"
#include "designer/apppanels/appfilesdockform.h"
#include "designer/apppanels/appfunctionsdockform.h"
#include "designer/apppanels/appresourcesdockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/documents/opendocuments.h"
#include "designer/commands/editorcommands.h"
#include "designer/editor/highlighters.h"
#include "designer/services/ideservices.h"
#include "designer/services/pendingedits.h"
#include "designer/services/qtservices.h"
#include "shared/programconfig.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <memory>
#include <utility>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;

namespace {

TAppModule *Current() { return AppsModule().CurrentApp(); }

bool ListHasSelection(TViewKind kind) {
  return Current() && !Current()->SelectedViewName(kind).isEmpty();
}

} // namespace

void InstallAppCommands() {
  const auto hasApp = [] { return Current() != nullptr; };
  const auto hasDocument = [] { return CurrentDocument() != nullptr; };
  const auto hasSavedApp = [] { return Current() && !Current()->FilePath.isEmpty(); };

  // ---- File ----
  RegisterMainCommand("NewAppAction",
                      [] {
                        AppsModule().CreateApp(ProgramConfig().Behaviour.DefaultAppWidth,
                                               ProgramConfig().Behaviour.DefaultAppHeight);
                      },
                      {});
  // Save, Save as and the Close commands go to the current document (an app or a file), Save
  // all and Close all to every open document. With neither an app nor a file current, Save goes
  // to the program options while they show (and leaves the recent files alone). Text typed into
  // a panel of the app and not stored yet is unsaved work too: Save is on, and stores it first.
  RegisterMainCommand(
      "SaveAction",
      [] {
        if (IDocument *document = CurrentDocument()) {
          document->SaveDocument();
          UpdateRecentFilesToolbarItems();
        } else if (IDocument *program = ShowingProgramDocument()) {
          program->SaveDocument();
        }
      },
      [] {
        if (const IDocument *document = CurrentDocument())
          return document->DocumentIsModified() || document->DocumentFilePath().isEmpty() ||
                 (Current() && HasPendingEdits(Current()->DockPanel()));
        return ShowingProgramDocument() != nullptr;
      });
  RegisterMainCommand(
      "SaveAsAction",
      [] {
        if (IDocument *document = CurrentDocument())
          document->SaveDocumentAs();
        UpdateRecentFilesToolbarItems();
      },
      hasDocument);
  RegisterMainCommand(
      "SaveAllAction",
      [] {
        SaveAllDocuments();
        UpdateRecentFilesToolbarItems();
      },
      hasDocument);
  RegisterMainCommand(
      "CloseAction",
      [] {
        if (IDocument *document = CurrentDocument(); document && document->DocumentCloseQuery())
          document->CloseDocument();
      },
      hasDocument);
  RegisterMainCommand(
      "CloseOthersAction",
      [] {
        if (const IDocument *document = CurrentDocument())
          CloseOtherDocuments(document);
      },
      [] { return CurrentDocument() && !OtherDocuments(CurrentDocument()).empty(); });
  RegisterMainCommand(
      "CloseAllAction", [] { CloseAllDocuments(); },
      [] { return !OpenDocuments().empty(); });

  // ---- App ----
  RegisterMainCommand(
      "NewViewAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(false, false);
      },
      hasApp);
  RegisterMainCommand(
      "NewDialogAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(false, true);
      },
      hasApp);
  RegisterMainCommand(
      "NewFrameAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(true, false);
      },
      hasApp);
  RegisterMainCommand(
      "RemoveViewAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedView();
      },
      [] {
        TAppModule *app = Current();
        return app && app->ListedViewNames(TViewKind::Views).size() >= 2 &&
               ListHasSelection(TViewKind::Views);
      });
  RegisterMainCommand(
      "RemoveDialogAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedDialog();
      },
      [] { return ListHasSelection(TViewKind::Dialogs); });
  RegisterMainCommand(
      "RemoveFrameAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedFrame();
      },
      [] { return ListHasSelection(TViewKind::Frames); });
  RegisterMainCommand(
      "MoveViewUpAction",
      [] {
        if (TAppModule *app = Current())
          app->MoveSelectedViewUp();
      },
      [] { return Current() && Current()->CanMoveViewUp(); });
  RegisterMainCommand(
      "MoveViewDownAction",
      [] {
        if (TAppModule *app = Current())
          app->MoveSelectedViewDown();
      },
      [] { return Current() && Current()->CanMoveViewDown(); });
  RegisterMainCommand(
      "AppOptionsDockViewAction",
      [] {
        if (TAppModule *app = Current(); app && !app->FilePath.isEmpty())
          TAppOptionsDockForm::ShowAppOptions(app);
      },
      [] { return Current() && !Current()->FilePath.isEmpty(); });
  RegisterMainCommand(
      "OpenAppFolderAction",
      [] {
        if (TAppModule *app = Current(); app && !app->FilePath.isEmpty())
          TShellUtils::ShellOpen(QFileInfo(app->FilePath).absolutePath());
      },
      hasSavedApp);
  RegisterMainCommand(
      "ShowAppFilesManagerAction",
      [] {
        if (TAppModule *app = Current())
          TAppFilesDockForm::ShowFor(*app);
      },
      hasSavedApp);
  RegisterMainCommand(
      "ShowAppFunctionsManagerAction",
      [] {
        if (TAppModule *app = Current())
          TAppFunctionsDockForm::ShowFor(*app);
      },
      hasSavedApp);
  RegisterMainCommand(
      "AppResourcesDockViewAction",
      [] {
        if (TAppModule *app = Current())
          TAppResourcesDockForm::ShowFor(*app);
      },
      hasSavedApp);

  // ---- App panels ----
  const auto savedApp = [] { return Current() && !Current()->FilePath.isEmpty(); };
  RegisterMainCommand(
      "AppSearchDockViewAction",
      [] {
        if (TAppModule *app = Current(); app && app->DockForm())
          app->DockForm()->ShowDocumentPanel(QStringLiteral("AppSearchDockPanel"));
      },
      savedApp);
  RegisterMainCommand(
      "AppLanguagesDockViewAction",
      [] {
        if (TAppModule *app = Current(); app && app->DockForm())
          app->DockForm()->ShowDocumentPanel(QStringLiteral("AppLanguagesDockPanel"));
      },
      savedApp);

  InstallEditorCommands();

  // The main window closes only when every app and then every file document may close (asked
  // about unsaved changes, what was typed into a panel stored first); they close once every
  // question of the close, the program options' too, was answered.
  auto answers = std::make_shared<TCloseAnswers>();
  MainHost().AddCloseQuery(
      [answers] {
        *answers = {};
        if (!CommitPendingEdits())
          return false;
        *answers = AskToCloseAllDocuments(true);
        return !answers->Stopped;
      },
      [answers] { std::exchange(*answers, {}).CloseAgreed(); });
  MainHost().SetStartHandler([](const QStringList &arguments) {
    if (!OpenStartDocument(arguments))
      MainHost().StartedWithoutDocument();
  });
  MainHost().SetOpenPathsHandler([](const QStringList &paths) { OpenHandedOverPaths(paths); });
  if (QCoreApplication *app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
      FreeCodeEditorsModule();
      FreeAppsModule();
    });
}

bool OpenStartDocument(const QStringList &arguments) {
  // Every project file given opens, and every file the editor takes; a folder or a pipe named as a
  // project is never opened: the open says what stands there.
  QStringList documents;
  for (const QString &argument : arguments)
    if (argument.endsWith(QLatin1String(".mvr")) ||
        (!IsAppFilePath(argument) && THighlightersModule::IsAcceptedFileExt(argument) &&
         QFileInfo(argument).isFile()))
      documents << argument;
  if (!documents.isEmpty()) {
    // After the window is on screen.
    QTimer::singleShot(1, QCoreApplication::instance(),
                       [documents] { OpenAppOrFile(documents); });
    return true;
  }
  const auto &config = ProgramConfig();
  // The last app, or the last file when that was one.
  const auto openLast = [](const QString &path) {
    guarded([&] {
      if (IsAppFilePath(path))
        AppsModule().OpenApp(path);
      else
        CodeEditorsModule().OpenFile(path);
    });
  };
  bool applied = true;
  if (config.Behaviour.StartWithLastApp && !config.RecentFiles.RecentOpenedFiles.isEmpty()) {
    openLast(config.RecentFiles.RecentOpenedFiles.first());
  } else if (config.Behaviour.StartWithLastApp &&
             !config.RecentFiles.FavoriteOpenedFiles.isEmpty()) {
    openLast(config.RecentFiles.FavoriteOpenedFiles.first());
  } else if (config.Behaviour.StartWithNewApp) {
    guarded([&] {
      AppsModule().CreateApp(config.Behaviour.DefaultAppWidth, config.Behaviour.DefaultAppHeight);
    });
  } else {
    applied = false;
  }
  return applied;
}

void OpenHandedOverPaths(const QStringList &paths) {
  // A project path is handed to the open whatever stands there, which says why a folder or a pipe
  // is not opened; a folder named like an editor's file is no file to edit.
  QStringList accepted;
  for (const QString &path : paths)
    if (path.endsWith(QLatin1String(".mvr")) ||
        (THighlightersModule::IsAcceptedFileExt(path) && !QFileInfo(path).isDir()))
      accepted << path;
  if (!accepted.isEmpty())
    OpenAppOrFile(accepted);
}

} // namespace Mavorin::Designtime
