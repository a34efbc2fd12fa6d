#include "designer/commands/appcommands.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/commands/editorcommands.h"
#include "designer/editor/highlighters.h"
#include "designer/services/ideservices.h"
#include "shared/programconfig.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;

namespace {

TAppModule *Current() { return AppsModule().CurrentApp(); }
TCodeEditorModule *Editor() { return CodeEditorsModule().CurrentEditor(); }

bool ListHasSelection(TViewKind kind) {
  return Current() && !Current()->SelectedViewName(kind).isEmpty();
}

} // namespace

void InstallAppCommands() {
  const auto hasApp = [] { return Current() != nullptr; };
  const auto hasAppOrEditor = [] { return Current() != nullptr || Editor() != nullptr; };

  // ---- File ----
  RegisterMainCommand("NewAppAction",
                      [] {
                        AppsModule().CreateApp(ProgramConfig().Behaviour.DefaultAppWidth,
                                               ProgramConfig().Behaviour.DefaultAppHeight);
                      },
                      {});
  // Save, Save as, Save all and the Close commands go to the current app, else to the current
  // editor document.
  RegisterMainCommand(
      "SaveAction",
      [] {
        if (TAppModule *app = Current())
          app->Save();
        else if (TCodeEditorModule *editor = Editor())
          editor->Save();
        else
          return;
        UpdateRecentFilesToolbarItems();
      },
      [] {
        if (TAppModule *app = Current())
          return app->IsModified() || app->FilePath.isEmpty();
        TCodeEditorModule *editor = Editor();
        return editor && (editor->CodeEditorForm()->IsModified ||
                          editor->CodeEditorForm()->FilePath.isEmpty());
      });
  RegisterMainCommand(
      "SaveAsAction",
      [] {
        if (TAppModule *app = Current())
          app->SaveAs();
        else if (TCodeEditorModule *editor = Editor())
          editor->SaveAs();
        UpdateRecentFilesToolbarItems();
      },
      hasAppOrEditor);
  RegisterMainCommand(
      "SaveAllAction",
      [] {
        AppsModule().SaveAll();
        CodeEditorsModule().SaveAll();
        UpdateRecentFilesToolbarItems();
      },
      hasAppOrEditor);
  RegisterMainCommand(
      "CloseAction",
      [] {
        if (TAppModule *app = Current())
          app->Close();
        else if (TCodeEditorModule *editor = Editor())
          editor->ClosePanel();
      },
      hasAppOrEditor);
  RegisterMainCommand(
      "CloseOthersAction",
      [] {
        if (TAppModule *app = Current())
          AppsModule().CloseOthers(app);
        else if (TCodeEditorModule *editor = Editor())
          CodeEditorsModule().CloseOthers(editor);
      },
      [] {
        if (Current())
          return AppsModule().AppsList().size() > 1;
        return Editor() && CodeEditorsModule().IsMoreThanOneFileEditors();
      });
  RegisterMainCommand(
      "CloseAllAction",
      [] {
        if (AppsModule().CloseAll())
          CodeEditorsModule().CloseAll();
      },
      [] {
        return !AppsModule().AppsList().empty() || !CodeEditorsModule().EditorsList().empty();
      });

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

  InstallEditorCommands();

  // The main window closes only when every app and then every file document closed (asking
  // about unsaved changes).
  MainHost().AddCloseQuery([] { return AppsModule().CloseAll() && CodeEditorsModule().CloseAll(); });
  MainHost().SetStartHandler([](const QStringList &arguments) { OpenStartDocument(arguments); });
  MainHost().SetOpenPathsHandler([](const QStringList &paths) { OpenHandedOverPaths(paths); });
  if (QCoreApplication *app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
      FreeCodeEditorsModule();
      FreeAppsModule();
    });
  MainHost().UpdateActions();
}

void OpenStartDocument(const QStringList &arguments) {
  const QString first = arguments.isEmpty() ? QString() : arguments.first();
  const bool isApp = first.endsWith(QLatin1String(".mvr"));
  if (isApp || (!first.isEmpty() && !IsAppFilePath(first) &&
                THighlightersModule::IsAcceptedFileExt(first) && QFileInfo(first).isFile())) {
    // After the window is on screen.
    QTimer::singleShot(1, QCoreApplication::instance(), [first, isApp] {
      if (isApp)
        guarded([&] { AppsModule().OpenApp(first); });
      else
        OpenAppOrFile(QStringList{first});
    });
    return;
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
  if (config.Behaviour.StartWithLastApp && !config.RecentFiles.RecentOpenedFiles.isEmpty()) {
    openLast(config.RecentFiles.RecentOpenedFiles.first());
  } else if (config.Behaviour.StartWithLastApp &&
             !config.RecentFiles.FavoriteOpenedFiles.isEmpty()) {
    openLast(config.RecentFiles.FavoriteOpenedFiles.first());
  } else if (config.Behaviour.StartWithNewApp) {
    guarded([&] {
      AppsModule().CreateApp(config.Behaviour.DefaultAppWidth, config.Behaviour.DefaultAppHeight);
    });
  }
  MainHost().UpdateActions();
}

void OpenHandedOverPaths(const QStringList &paths) {
  QStringList accepted;
  for (const QString &path : paths)
    if (path.endsWith(QLatin1String(".mvr")) || THighlightersModule::IsAcceptedFileExt(path))
      accepted << path;
  if (!accepted.isEmpty())
    OpenAppOrFile(accepted);
}

} // namespace Mavorin::Designtime
