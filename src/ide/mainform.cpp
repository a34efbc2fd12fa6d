#include "ide/mainform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/services/dockingutils.h"
#include "designer/commands/editorcommands.h"
#include "designer/services/panelrouter.h"
#include "ide/messagespanel.h"
#include "ide/runcommands.h"
#include "idecore/programlayout.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programinfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>
#include <cstdio>

namespace Mavorin::Ide {

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {
// The built-in window size (first run).
constexpr int kDefaultWidth = 1280, kDefaultHeight = 800;
} // namespace

TMvIdeMainForm::TMvIdeMainForm(QWidget *parent)
    : QMainWindow(parent), dockSite_(new QTabWidget(this)),
      messages_(new TProgramMessagesDockForm), messagesDock_(new QDockWidget(this)),
      updateTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("MvIdeMainForm"));
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                 QMainWindow::AllowNestedDocks);

  dockSite_->setObjectName(QStringLiteral("DockSite"));
  dockSite_->setDocumentMode(true);
  dockSite_->setMovable(true);
  dockSite_->setTabsClosable(true);
  dockSite_->setUsesScrollButtons(true);
  dockSite_->setElideMode(Qt::ElideRight);
  setCentralWidget(dockSite_);
  // Files dropped on the window open as apps or documents.
  setAcceptDrops(true);
  connect(dockSite_, &QTabWidget::tabCloseRequested, this,
          [this](int index) { guarded([&] { CloseDocumentTab(index); }); });
  connect(dockSite_, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
  TPanelRouter::Instance().WatchTabs(dockSite_);

  messagesDock_->setObjectName(QStringLiteral("ProgramMessagesDockPanel"));
  messagesDock_->setWindowTitle(Tr("Messages"));
  messagesDock_->setWidget(messages_);
  messagesDock_->setAllowedAreas(Qt::AllDockWidgetAreas);
  addDockWidget(Qt::BottomDockWidgetArea, messagesDock_);
  resizeDocks({messagesDock_}, {170}, Qt::Vertical);

  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildTabsMenu();
  runCommands_ = new TRunCommands(this);
  runCommands_->Install();

  RegisterCommand(QStringLiteral("ExitProgramAction"), [this] { close(); });
  RegisterCommand(QStringLiteral("MessagesDockViewAction"), [this] {
    messagesDock_->show();
    messagesDock_->raise();
    messages_->Tree()->setFocus();
  });

  // The enabling rules follow state changes (commands, tabs) and a light timer for the rest.
  updateTimer_->setInterval(400);
  connect(updateTimer_, &QTimer::timeout, this, [this] { UpdateActions(); });
  updateTimer_->start();

  resize(kDefaultWidth, kDefaultHeight);
}

TMvIdeMainForm::~TMvIdeMainForm() {
  if (&MainHost() == this)
    SetMainHost(nullptr);
}

QAction *TMvIdeMainForm::AddAction(const char *name, const char *caption, const char *hint,
                                   int image, const QKeySequence &shortcut) {
  auto *action = new QAction(Tr(caption), this);
  const QString objectName = QString::fromLatin1(name);
  action->setObjectName(objectName);
  if (hint && *hint) {
    action->setToolTip(Tr(hint));
    action->setStatusTip(Tr(hint));
  } else {
    // Without a hint the tool tip is the caption without its accelerator.
    action->setToolTip(action->text().remove(QLatin1Char('&')));
  }
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  action->setEnabled(false);
  actionImages_.insert(action, image);
  connect(action, &QAction::triggered, this, [this, objectName] { RunCommand(objectName); });
  actions_.insert(objectName, action);
  actionNames_.append(objectName);
  addAction(action); // shortcuts work while the menus are closed
  return action;
}

void TMvIdeMainForm::BuildActions() {
  // File
  AddAction("NewAppAction", "&App", "Create a new app", aiNewApp, QKeySequence(Qt::CTRL | Qt::Key_N));
  AddAction("NewJsFileAction", "&JS file", "", aiNewFile);
  AddAction("NewCssFileAction", "&CSS file", "", aiNewFile);
  AddAction("NewJsonFileAction", "J&SON file", "", aiNewFile);
  AddAction("NewHtmlFileAction", "&HTML file", "", aiNewFile);
  AddAction("NewPhpFileAction", "&PHP file", "", aiNewFile);
  AddAction("NewXmlFileAction", "&XML file", "", aiNewFile);
  AddAction("NewTxtFileAction", "&TXT file", "", aiNewTextFile);
  AddAction("NewBatchFileAction", "&Batch file", "", aiNewScriptFile);
  AddAction("NewShellFileAction", "Sh&ell file", "", aiNewScriptFile);
  AddAction("RecentFilesAction", "&Recents", "Reopen recents and favorite apps and files", aiRecents);
  AddAction("OpenAction", "&Open...", "Open a previosly saved app or other supported file", aiOpen,
            QKeySequence(Qt::CTRL | Qt::Key_O));
  AddAction("OpenSampleAction", "Sa&mples...", "Explore the app samples folder", aiSamples);
  AddAction("SaveAction", "&Save", "Save the current app, file, app options or program options", aiSave,
            QKeySequence(Qt::CTRL | Qt::Key_S));
  AddAction("SaveAsAction", "Sa&ve as...", "Save the current app or file with other name and/or location",
            aiSaveAs);
  AddAction("SaveAllAction", "S&ave all", "Save all the opened apps and files", aiSaveAll);
  AddAction("CloseAction", "&Close", "Close the current app or file", aiClose);
  AddAction("CloseOthersAction", "C&lose others", "Close all opened apps or files except the current one",
            aiCloseOthers);
  AddAction("CloseAllAction", "Clos&e all", "Close all the opened apps and files", aiCloseAll);
  AddAction("ExitProgramAction", "E&xit", "Close Quenlix Mavorin", aiExit);
  // View
  AddAction("WelcomeDockViewAction", "&Welcome page", "Show the program welcome page", aiWelcome);
  AddAction("MessagesDockViewAction", "P&rogram messages", "Show the program messages panel", aiMessages);
  // App
  AddAction("NewViewAction", "&New view", "Create a new app view", aiNewView);
  AddAction("RemoveViewAction", "&Remove view", "Remove the selected app view", aiRemove);
  AddAction("MoveViewUpAction", "Mo&ve view up", "Move up the selected app view", aiMoveUp);
  AddAction("MoveViewDownAction", "Move view &down", "Move down the selected app view", aiMoveDown);
  AddAction("NewDialogAction", "Ne&w dialog", "Create a new app dialog", aiNewDialog);
  AddAction("RemoveDialogAction", "Rem&ove dialog", "Remove the selected app dialog", aiRemove);
  AddAction("NewFrameAction", "N&ew frame", "Create a new app frame", aiNewFrame);
  AddAction("RemoveFrameAction", "Re&move frame", "Remove the selected app frame", aiRemove);
  AddAction("AppSearchDockViewAction", "App searc&h", "Show the app search", aiAppSearch);
  AddAction("AppOptionsDockViewAction", "&App options", "Show the app options", aiAppOptions);
  AddAction("ShowAppFilesManagerAction", "F&iles manager", "Show the app files manager", aiFilesManager);
  AddAction("ShowAppFunctionsManagerAction", "F&unctions manager", "Show the app functions manager",
            aiFunctionsManager);
  AddAction("AppResourcesDockViewAction", "App resour&ces", "Show the app resources manager", aiResources);
  AddAction("AppLanguagesDockViewAction", "App lan&guages", "Show the app languages manager", aiLanguages);
  AddAction("OpenAppJsFileAction", "O&pen app.js", "Open the compiled app.js file", aiOpenCode);
  AddAction("OpenAppFolderAction", "Open app folder", "Open the app folder", aiOpenFolder);
  AddAction("OpenAppFixedFCssFileAction", "Open &fixed.css", "", aiOpenCode);
  AddAction("OpenAppScaledFCssFileAction", "Open sca&led.css", "Open the compiled app scaled.css file",
            aiOpenCode);
  AddAction("OpenAppSharedCssStyleAction", "Open &shared.css", "", aiOpenCode);
  // Run
  AddAction("RunAppAction", "&Run", "Run the existing app compilation", aiRun, QKeySequence(Qt::Key_F8));
  AddAction("StopRunAppAction", "&Stop", "Stop the current running app", aiStop);
  AddAction("CompileAppAction", "&Compile", "Compile the current app", aiCompile,
            QKeySequence(Qt::CTRL | Qt::Key_F9));
  AddAction("DebugAppAction", "&Debug", "Save the current app, compile and then run it", aiDebug,
            QKeySequence(Qt::Key_F9));
  // Tools
  AddAction("CreateAppBatAction", "&Create app BAT",
            "Create a BAT file to compile the app using the command line compiler", aiBatFile);
  AddAction("MinimizeAppCodeAction", "&Minimize app code", "Minimize the app Javascript and CSS code",
            aiMinimize);
  AddAction("KeyStoreFilesAction", "&New Key Store file", "Create Key Store files to signing your Android apps",
            aiKeyStore);
  AddAction("CheckForUpdatesAction", "C&heck for updates", "", aiUpdates);
  AddAction("ProgramOptionsAction", "&Program options", "Show the program options", aiProgramOptions);
  // Help
  AddAction("ProgramHelpAction", "&Program help", "Show the program help", aiHelp, QKeySequence(Qt::Key_F1));
  AddAction("SupportForumAction", "&Support forum", "Visit the Quenlix support forum", aiForum);
  AddAction("ProgramHistoryAction", "Pr&ogram history", "Read the Quenlix Mavorin history", aiHistory);
  AddAction("ProgramLicenseAction", "P&rogram license", "Read the Quenlix Mavorin user license", aiLicense);
  AddAction("QuenlixWebsiteAction", "&Quenlix website", "Visit the Quenlix website", aiWebsite);
  AddAction("ProgramAboutAction", "&About this program", "Show information about Quenlix Mavorin", aiAbout);
}

void TMvIdeMainForm::BuildMenus() {
  QMenuBar *bar = menuBar();
  bar->setObjectName(QStringLiteral("MainActionsMenuBar"));
  auto add = [this](QMenu *menu, const QStringList &names) {
    for (const QString &n : names) {
      if (n == QLatin1String("-"))
        menu->addSeparator();
      else
        menu->addAction(actions_.value(n));
    }
  };
  QMenu *file = bar->addMenu(Tr("&File"));
  file->setObjectName(QStringLiteral("FileMenu"));
  newMenu_ = file->addMenu(Tr("&New"));
  newMenu_->setObjectName(QStringLiteral("NewMenu"));
  add(newMenu_, {"NewAppAction", "-", "NewJsFileAction", "NewCssFileAction", "NewJsonFileAction",
                 "NewHtmlFileAction", "NewPhpFileAction", "NewXmlFileAction", "NewTxtFileAction",
                 "NewBatchFileAction", "NewShellFileAction"});
  // The Recents submenu is rebuilt by the recent-files code; the action carries it.
  recentsMenu_ = new QMenu(this);
  recentsMenu_->setObjectName(QStringLiteral("RecentsMenu"));
  actions_.value(QStringLiteral("RecentFilesAction"))->setMenu(recentsMenu_);
  file->addAction(actions_.value(QStringLiteral("RecentFilesAction")));
  add(file, {"-", "OpenAction", "OpenSampleAction", "-", "SaveAction", "SaveAsAction", "SaveAllAction",
             "-", "CloseAction", "CloseOthersAction", "CloseAllAction", "-", "ExitProgramAction"});

  QMenu *view = bar->addMenu(Tr("&View"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  add(view, {"WelcomeDockViewAction", "MessagesDockViewAction"});

  QMenu *app = bar->addMenu(Tr("&App"));
  app->setObjectName(QStringLiteral("AppMenu"));
  add(app, {"NewViewAction", "RemoveViewAction", "-", "MoveViewUpAction", "MoveViewDownAction", "-",
            "NewDialogAction", "RemoveDialogAction", "-", "NewFrameAction", "RemoveFrameAction", "-",
            "AppSearchDockViewAction", "AppOptionsDockViewAction", "ShowAppFilesManagerAction",
            "ShowAppFunctionsManagerAction", "-", "AppResourcesDockViewAction",
            "AppLanguagesDockViewAction", "-", "OpenAppJsFileAction", "OpenAppFolderAction", "-",
            "OpenAppFixedFCssFileAction", "OpenAppScaledFCssFileAction", "OpenAppSharedCssStyleAction"});

  QMenu *run = bar->addMenu(Tr("&Run"));
  run->setObjectName(QStringLiteral("RunMenu"));
  add(run, {"RunAppAction", "StopRunAppAction", "-", "CompileAppAction", "DebugAppAction"});

  QMenu *tools = bar->addMenu(Tr("&Tools"));
  tools->setObjectName(QStringLiteral("ToolsMenu"));
  add(tools, {"CreateAppBatAction", "MinimizeAppCodeAction", "KeyStoreFilesAction", "-",
              "CheckForUpdatesAction", "-", "ProgramOptionsAction"});

  QMenu *help = bar->addMenu(Tr("&Help"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  add(help, {"ProgramHelpAction", "SupportForumAction", "-", "ProgramHistoryAction",
             "ProgramLicenseAction", "-", "QuenlixWebsiteAction", "-", "ProgramAboutAction"});
}

void TMvIdeMainForm::BuildToolBar() {
  toolBar_ = addToolBar(Tr("Main"));
  toolBar_->setObjectName(QStringLiteral("MainActionsToolbar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(20, 20));
  toolBar_->setMovable(false);

  // New: App on a click, the New submenu on the arrow.
  auto *newButton = new QToolButton(toolBar_);
  newButton->setObjectName(QStringLiteral("NewToolButton"));
  newButton->setDefaultAction(actions_.value(QStringLiteral("NewAppAction")));
  newButton->setMenu(newMenu_);
  newButton->setPopupMode(QToolButton::MenuButtonPopup);
  toolBar_->addWidget(newButton);
  auto *recentsButton = new QToolButton(toolBar_);
  recentsButton->setObjectName(QStringLiteral("RecentsToolButton"));
  recentsButton->setDefaultAction(actions_.value(QStringLiteral("RecentFilesAction")));
  recentsButton->setPopupMode(QToolButton::MenuButtonPopup);
  toolBar_->addWidget(recentsButton);

  for (const char *n : {"-", "OpenAction", "OpenSampleAction", "-", "SaveAction", "SaveAsAction",
                        "SaveAllAction", "-", "NewViewAction", "NewDialogAction", "NewFrameAction",
                        "RemoveViewAction", "RemoveDialogAction", "RemoveFrameAction", "-",
                        "AppSearchDockViewAction", "AppOptionsDockViewAction", "ShowAppFilesManagerAction",
                        "ShowAppFunctionsManagerAction", "-", "AppResourcesDockViewAction",
                        "AppLanguagesDockViewAction", "-", "ProgramOptionsAction", "-", "RunAppAction",
                        "StopRunAppAction", "-", "CompileAppAction", "DebugAppAction"}) {
    if (QLatin1String(n) == QLatin1String("-"))
      toolBar_->addSeparator();
    else
      toolBar_->addAction(actions_.value(QString::fromLatin1(n)));
  }
}

void TMvIdeMainForm::BuildTabsMenu() {
  tabsMenu_ = new QMenu(this);
  tabsMenu_->setObjectName(QStringLiteral("TabsPopupMenu"));
  QMenu *newSub = tabsMenu_->addMenu(Tr("&New"));
  for (const char *n : {"NewAppAction", "-", "NewJsFileAction", "NewCssFileAction", "NewJsonFileAction",
                        "NewHtmlFileAction", "NewPhpFileAction", "NewXmlFileAction", "NewTxtFileAction",
                        "NewBatchFileAction", "NewShellFileAction"}) {
    if (QLatin1String(n) == QLatin1String("-"))
      newSub->addSeparator();
    else
      newSub->addAction(actions_.value(QString::fromLatin1(n)));
  }
  for (const char *n : {"-", "OpenAction", "OpenSampleAction", "-", "SaveAction", "SaveAsAction",
                        "SaveAllAction", "-", "CloseAction", "CloseOthersAction", "CloseAllAction"}) {
    if (QLatin1String(n) == QLatin1String("-"))
      tabsMenu_->addSeparator();
    else
      tabsMenu_->addAction(actions_.value(QString::fromLatin1(n)));
  }
  // A right click on the tab strip or on the empty document area; pages keep their own menus.
  dockSite_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dockSite_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    const bool onTabs = dockSite_->tabBar()->geometry().contains(pos);
    if (!onTabs && dockSite_->count() > 0)
      return;
    UpdateActions();
    tabsMenu_->popup(dockSite_->mapToGlobal(pos));
  });
}

void TMvIdeMainForm::BuildImages(bool darkTheme) {
  images_.Build(darkTheme);
  ApplyActionImages();
  messages_->CopyMessagesAction()->setIcon(images_.ActionImage(aiCopy));
  messages_->SaveMessagesAction()->setIcon(images_.ActionImage(aiSave));
  messagesDock_->setWindowIcon(images_.ActionImage(aiMessages));
}

void TMvIdeMainForm::ApplyActionImages() {
  for (auto it = actionImages_.cbegin(); it != actionImages_.cend(); ++it)
    it.key()->setIcon(images_.ActionImage(it.value()));
  // Menus show the pictures too; the New and Recents submenus take theirs from the commands.
  newMenu_->setIcon(images_.ActionImage(aiNewApp));
}

void TMvIdeMainForm::ApplyCaption() {
  setWindowTitle(mvr::format(Tr("Quenlix Mavorin %s"), Mavorin::Shared::kProgramVersion));
}

QAction *TMvIdeMainForm::Action(const QString &name) { return actions_.value(name, nullptr); }

void TMvIdeMainForm::RegisterCommand(const QString &actionName, std::function<void()> does,
                                     std::function<bool()> enabledWhen) {
  if (!actions_.contains(actionName))
    return;
  commands_.insert(actionName, {std::move(does), std::move(enabledWhen)});
  UpdateActions();
}

void TMvIdeMainForm::RunCommand(const QString &name) {
  const auto it = commands_.constFind(name);
  if (it == commands_.cend() || !it->does)
    return;
  const auto does = it->does; // the command may register commands
  guarded(does);
  UpdateActions();
}

void TMvIdeMainForm::UpdateActions() {
  // While a compile runs every command is off (shortcuts included) and the menu bar and the tool
  // bar are disabled: nothing may write the project the compile is reading.
  const bool compiling = isAppCompiling_;
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
    const auto command = commands_.constFind(it.key());
    bool enabled = false;
    if (command != commands_.cend() && !compiling) {
      enabled = true;
      if (command->enabledWhen) {
        try {
          enabled = command->enabledWhen();
        } catch (...) {
          enabled = false; // a failing rule disables its command, without a dialog per tick
        }
      }
    }
    if (it.value()->isEnabled() != enabled)
      it.value()->setEnabled(enabled);
  }
  if (menuBar()->isEnabled() == compiling)
    menuBar()->setEnabled(!compiling);
  if (toolBar_ && toolBar_->isEnabled() == compiling)
    toolBar_->setEnabled(!compiling);
  if (runCommands_)
    runCommands_->UpdateBrowserActionStates();
}

void TMvIdeMainForm::SetOpenPathsHandler(std::function<void(const QStringList &)> handler) {
  openPaths_ = std::move(handler);
}

void TMvIdeMainForm::SetStartHandler(std::function<void(const QStringList &)> handler) {
  start_ = std::move(handler);
}

void TMvIdeMainForm::OpenPaths(const QStringList &paths) {
  if (paths.isEmpty())
    return;
  // The running IDE comes to the front for the files it was handed.
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
  if (openPaths_)
    guarded([&] { openPaths_(paths); });
  UpdateActions();
}

void TMvIdeMainForm::RunStartHandler(const QStringList &arguments) {
  if (startRan_)
    return;
  startRan_ = true;
  if (start_)
    guarded([&] { start_(arguments); });
  UpdateActions();
}

void TMvIdeMainForm::AddCloseQuery(std::function<bool()> query) {
  if (query)
    closeQueries_.push_back(std::move(query));
}

void TMvIdeMainForm::RegisterProgramPanel(QWidget *panel) {
  if (!panel)
    return;
  for (const auto &p : programPanels_)
    if (p == panel)
      return;
  programPanels_.emplace_back(panel);
}

QWidget *TMvIdeMainForm::ProgramPanel(const QString &name) const {
  for (const auto &p : programPanels_)
    if (p && p->objectName() == name)
      return p;
  return nullptr;
}

QStringList TMvIdeMainForm::PanelsClosedAtExit() {
  return {QStringLiteral("ProgramAboutDockPanel"), QStringLiteral("ProgramOptionsDockPanel"),
          QStringLiteral("ProgramWebBrowserDockPanel")};
}

bool TMvIdeMainForm::IsAppRunning() const {
  return runCommands_ && runCommands_->IsAppRunning();
}

QString TMvIdeMainForm::CompilingAppID() const {
  return runCommands_ ? runCommands_->CompilingAppID() : QString();
}

QString TMvIdeMainForm::RunningAppID() const {
  return runCommands_ ? runCommands_->RunningAppID() : QString();
}

void TMvIdeMainForm::StopApp() {
  if (runCommands_)
    runCommands_->StopApp();
}

void TMvIdeMainForm::LogInfo(const QString &text) { messages_->Info(text); }
void TMvIdeMainForm::LogError(const QString &text) { messages_->Error(text); }
void TMvIdeMainForm::LogCompiler(const QString &text) { messages_->Compiler(text); }
void TMvIdeMainForm::ResetCompilationMessages() { messages_->ResetCompilation(); }

void TMvIdeMainForm::CloseDocumentTab(int index) {
  QWidget *page = dockSite_->widget(index);
  if (!page)
    return;
  // The page decides (an app or editor asks to save in its close event; the app being compiled
  // refuses).
  if (!page->close())
    return;
  const int now = dockSite_->indexOf(page);
  if (now >= 0)
    dockSite_->removeTab(now);
  UpdateActions();
}

void TMvIdeMainForm::LoadFormPosition() {
  const auto &pos = ProgramConfig().MainForm.Position;
  if (pos.Width <= 0) {
    // Never saved: the built-in size, centred on the primary screen and fitting on it.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
      const QRect available = screen->availableGeometry();
      const QSize size = QSize(kDefaultWidth, kDefaultHeight).boundedTo(available.size() * 0.95);
      resize(size);
      move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    return;
  }
  if (pos.State == 2) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  QRect rect(pos.Left, pos.Top, pos.Width, std::max(pos.Height, 100));
  // A position saved on a screen that is gone moves back onto the primary screen.
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    bool visible = false;
    for (QScreen *s : QGuiApplication::screens())
      visible = visible || s->availableGeometry().intersects(rect);
    if (!visible)
      rect.moveTopLeft(screen->availableGeometry().topLeft());
  }
  resize(rect.size());
  move(rect.topLeft());
}

void TMvIdeMainForm::SaveFormPosition() {
  auto &pos = ProgramConfig().MainForm.Position;
  const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
  const QRect frame = frameGeometry();
  pos.Top = (isMaximized() || isMinimized()) ? normal.top() : frame.top();
  pos.Left = (isMaximized() || isMinimized()) ? normal.left() : frame.left();
  pos.Width = normal.width();
  pos.Height = normal.height();
  pos.State = isMaximized() ? 2 : isMinimized() ? 1 : 0;
}

bool TMvIdeMainForm::SaveLayout() {
  TProgramLayout layout;
  layout.State = saveState();
  for (int i = 0; i < dockSite_->count(); ++i) {
    QWidget *page = dockSite_->widget(i);
    if (page && ProgramPanel(page->objectName()) == page)
      layout.Documents.append(page->objectName());
  }
  if (QWidget *current = dockSite_->currentWidget())
    if (layout.Documents.contains(current->objectName()))
      layout.Active = current->objectName();
  QString error;
  if (!layout.Save(TProgramLayout::FilePath(), &error)) {
    std::fprintf(stderr, "%s\n",
                 mvr::format(Tr("Cannot write \"%s\": %s"), TProgramLayout::FilePath(), error)
                     .toLocal8Bit()
                     .constData());
    return false;
  }
  return true;
}

bool TMvIdeMainForm::LoadLayout() {
  TProgramLayout layout;
  if (!layout.Load(TProgramLayout::FilePath()))
    return false;
  if (!restoreState(layout.State))
    return false;
  for (const QString &name : layout.Documents)
    if (QWidget *panel = ProgramPanel(name))
      TDockingUtils::DockAsTabbedDoc(dockSite_, panel);
  if (QWidget *active = ProgramPanel(layout.Active))
    if (dockSite_->indexOf(active) >= 0)
      dockSite_->setCurrentWidget(active);
  return true;
}

void TMvIdeMainForm::ShowGreeting() {
  static const char *const greetings[] = {"Welcome to Quenlix Mavorin!",
                                          "Enjoy your development session!",
                                          "Thanks for creating with Quenlix!"};
  LogInfo(Tr(greetings[QRandomGenerator::global()->bounded(3)]));
}

void TMvIdeMainForm::closeEvent(QCloseEvent *event) {
  bool allowed = false;
  guarded([&] {
    // A compile must finish (or be cancelled) first.
    if (isAppCompiling_)
      return;
    if (IsAppRunning()) {
      // The question names the app that runs, whichever app is current.
      const TAppModule *app = AppsModule().AppByGUID(runCommands_->LaunchedAppID());
      const QString question =
          app ? mvr::format(Tr("%s is running. Confirm close the program?"), app->AppName)
              : Tr("The debugger is running. Confirm close the program?");
      if (!Confirm(question, false))
        return;
    }
    for (const auto &query : closeQueries_)
      if (!query())
        return;
    allowed = true;
  });
  if (!allowed) {
    event->ignore();
    return;
  }
  guarded([&] {
    if (IsAppRunning())
      StopApp();
    SaveFormPosition();
    for (const QString &name : PanelsClosedAtExit()) {
      if (QWidget *panel = ProgramPanel(name)) {
        const int index = dockSite_->indexOf(panel);
        if (index >= 0)
          dockSite_->removeTab(index);
        panel->hide();
      }
    }
    SaveLayout();
  });
  updateTimer_->stop();
  emit Closing();
  event->accept();
}

void TMvIdeMainForm::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData() && event->mimeData()->hasUrls())
    event->acceptProposedAction();
  else
    QMainWindow::dragEnterEvent(event);
}

void TMvIdeMainForm::dropEvent(QDropEvent *event) {
  if (!event->mimeData() || !event->mimeData()->hasUrls()) {
    QMainWindow::dropEvent(event);
    return;
  }
  QStringList paths;
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile())
      paths << url.toLocalFile();
  event->acceptProposedAction();
  // After the drop finished, so the dragging program is not held by a dialog.
  QTimer::singleShot(0, this, [paths] { guarded([&] { OpenDroppedFiles(paths); }); });
}

} // namespace Mavorin::Ide
