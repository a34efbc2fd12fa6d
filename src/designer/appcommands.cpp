/*
 * Registers the designer's File and App commands with the main host, each as an action plus an
 * optional test that decides whether it is enabled. It also wires the host's close query, its
 * start and open-paths handlers, and freeing the apps module at quit. The commands act on the app
 * that AppsModule reports as current, and those that need one do nothing when there is none. Each
 * command refreshes all action states right after it runs. OpenStartDocument picks what to open at
 * startup; OpenHandedOverPaths opens files passed in later.
 */
#include "designer/appcommands.h"

#include "designer/appmodule.h"
#include "designer/appsmodule.h"
#include "designer/appviewslistdockform.h"
#include "designer/ideservices.h"
#include "shared/programconfig.h"

#include <QCoreApplication>
#include <QTimer>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;

namespace {

// Null when no app is open; the commands and tests below check it before use.
TAppModule *Current() { return AppsModule().CurrentApp(); }

bool ListHasSelection(TAppViewsListDockForm *list) {
  return list && !list->SelectedName().isEmpty();
}

void Register(const char *name, std::function<void()> does, std::function<bool()> enabledWhen) {
  // The action is wrapped so UpdateActions runs after it, e.g. after CloseAction on the last app
  // the commands that test hasApp turn disabled.
  MainHost().RegisterCommand(
      QString::fromLatin1(name),
      [does = std::move(does)] {
        does();
        MainHost().UpdateActions();
      },
      std::move(enabledWhen));
}

} // namespace

void InstallAppCommands() {
  const auto hasApp = [] { return Current() != nullptr; };

  // ---- File ----
  Register(
      "NewAppAction",
      [] {
        AppsModule().CreateApp(ProgramConfig().Behaviour.DefaultAppWidth,
                               ProgramConfig().Behaviour.DefaultAppHeight);
      },
      {});
  Register(
      "SaveAction",
      [] {
        if (TAppModule *app = Current())
          app->Save();
      },
      [] {
        TAppModule *app = Current();
        // Enabled for an app with unsaved changes and also for one never saved, whose FilePath is
        // empty, even when it is unmodified.
        return app && (app->IsModified || app->FilePath.isEmpty());
      });
  Register(
      "SaveAsAction",
      [] {
        if (TAppModule *app = Current())
          app->SaveAs();
      },
      hasApp);
  Register("SaveAllAction", [] { AppsModule().SaveAll(); }, hasApp);
  Register(
      "CloseAction",
      [] {
        if (TAppModule *app = Current())
          app->Close();
      },
      hasApp);
  Register(
      "CloseOthersAction",
      [] {
        if (TAppModule *app = Current())
          AppsModule().CloseOthers(app);
      },
      [] { return Current() && AppsModule().AppsList().size() > 1; });
  Register("CloseAllAction", [] { AppsModule().CloseAll(); },
           [] { return !AppsModule().AppsList().empty(); });

  // ---- App ----
  Register(
      "NewViewAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(false, false);
      },
      hasApp);
  Register(
      "NewDialogAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(false, true);
      },
      hasApp);
  Register(
      "NewFrameAction",
      [] {
        if (TAppModule *app = Current())
          app->CreateNewView(true, false);
      },
      hasApp);
  Register(
      "RemoveViewAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedView();
      },
      [] {
        TAppModule *app = Current();
        // At least two names must be in the views list, and one selected, so this command never
        // removes the last view.
        return app && app->ViewsListForm()->Names().size() >= 2 &&
               ListHasSelection(app->ViewsListForm());
      });
  Register(
      "RemoveDialogAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedDialog();
      },
      [] { return Current() && ListHasSelection(Current()->DialogsListForm()); });
  Register(
      "RemoveFrameAction",
      [] {
        if (TAppModule *app = Current())
          app->RemoveSelectedFrame();
      },
      [] { return Current() && ListHasSelection(Current()->FramesListForm()); });
  Register(
      "MoveViewUpAction",
      [] {
        if (TAppModule *app = Current())
          app->MoveSelectedViewUp();
      },
      [] { return Current() && Current()->CanMoveViewUp(); });
  Register(
      "MoveViewDownAction",
      [] {
        if (TAppModule *app = Current())
          app->MoveSelectedViewDown();
      },
      [] { return Current() && Current()->CanMoveViewDown(); });

  // The main window closes only when every app closed (asking about unsaved changes).
  MainHost().AddCloseQuery([] { return AppsModule().CloseAll(); });
  MainHost().SetStartHandler([](const QStringList &arguments) { OpenStartDocument(arguments); });
  MainHost().SetOpenPathsHandler([](const QStringList &paths) { OpenHandedOverPaths(paths); });
  // Frees the apps module when the Qt application is about to quit; the connection is skipped when
  // no QCoreApplication exists.
  if (QCoreApplication *app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { FreeAppsModule(); });
  // Sets the first enabled state of every command, before any command has run.
  MainHost().UpdateActions();
}

void OpenStartDocument(const QStringList &arguments) {
  // Only the first argument is looked at, and the suffix match is case-sensitive, so "App.MVR"
  // falls through to the configured start behaviour.
  if (!arguments.isEmpty() && arguments.first().endsWith(QLatin1String(".mvr"))) {
    // The path is captured by value into the timer's lambda, so it stays valid after this call and
    // its arguments are gone.
    const QString path = arguments.first();
    // After the window is on screen.
    QTimer::singleShot(1, QCoreApplication::instance(),
                       [path] { guarded([&] { AppsModule().OpenApp(path); }); });
    return;
  }
  const auto &config = ProgramConfig();
  // Recent files win over favourites; with StartWithLastApp set but both lists empty, the chain
  // still reaches the StartWithNewApp test.
  if (config.Behaviour.StartWithLastApp && !config.RecentFiles.RecentOpenedFiles.isEmpty()) {
    const QString path = config.RecentFiles.RecentOpenedFiles.first();
    guarded([&] { AppsModule().OpenApp(path); });
  } else if (config.Behaviour.StartWithLastApp &&
             !config.RecentFiles.FavoriteOpenedFiles.isEmpty()) {
    const QString path = config.RecentFiles.FavoriteOpenedFiles.first();
    guarded([&] { AppsModule().OpenApp(path); });
  } else if (config.Behaviour.StartWithNewApp) {
    guarded([&] {
      AppsModule().CreateApp(config.Behaviour.DefaultAppWidth, config.Behaviour.DefaultAppHeight);
    });
  }
  // Not reached for the timer-deferred .mvr open, which returns early.
  MainHost().UpdateActions();
}

void OpenHandedOverPaths(const QStringList &paths) {
  // Paths without the .mvr suffix are skipped; each remaining path gets its own guarded call.
  for (const QString &path : paths)
    if (path.endsWith(QLatin1String(".mvr")))
      guarded([&] { AppsModule().OpenApp(path); });
}

} // namespace Mavorin::Designtime
