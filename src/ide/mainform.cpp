#include "ide/mainform.h"

#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/services/commandactions.h"
#include "designer/services/dockingutils.h"
#include "designer/services/documentarea.h"
#include "designer/services/normalplace.h"
#include "designer/commands/editorcommands.h"
#include "designer/commands/outputfiles.h"
#include "designer/services/panelrouter.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/services/programhint.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/viewdesignerform.h"
#include "ide/browserpanels.h"
#include "ide/handoverqueue.h"
#include "ide/messagespanel.h"
#include "ide/newreleaseform.h"
#include "ide/programoptionsform.h"
#include "ide/runcommands.h"
#include "ide/theme.h"
#include "idecore/programlayout.h"
#include "shared/errors.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programinfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>

namespace Mavorin::Ide {

using namespace Mavorin::Designtime;
using Mavorin::IdeCore::TCommandBar;
using Mavorin::IdeCore::TCommandContext;
using Mavorin::IdeCore::TCommandInfo;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TFormPosition;
using Mavorin::Shared::Tr;

namespace {
// The built-in window size (first run).
constexpr int kDefaultWidth = 1280, kDefaultHeight = 800;
} // namespace

TMvIdeMainForm::TMvIdeMainForm(QWidget *parent)
    : QMainWindow(parent), dockSite_(new TDocumentArea(this)),
      messages_(new TProgramMessagesDockForm), messagesDock_(new QDockWidget(this)),
      commands_(new TCommandActions(TCommandContext::MainWindow, this, Qt::ApplicationShortcut)) {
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
  // The current app or editor follows the tab and the focus; the rules are asked once those
  // moved.
  // An app's tab coming forward looks at its compiled output again: it may have been made or
  // removed outside (a command-line compile, a file manager) while another tab was in front.
  connect(dockSite_, &QTabWidget::currentChanged, this, [this] {
    TAppOutputFiles::Refresh();
    RequestUpdateActions();
  });
  connect(qApp, &QApplication::focusChanged, this, [this] { RequestUpdateActions(); });
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { RequestUpdateActions(); });
  TPanelRouter::Instance().WatchTabs(dockSite_);

  messagesDock_->setObjectName(QStringLiteral("ProgramMessagesDockPanel"));
  messagesDock_->setWindowTitle(Tr("Messages"));
  messagesDock_->setWidget(messages_);
  messagesDock_->setAllowedAreas(Qt::AllDockWidgetAreas);
  addDockWidget(Qt::BottomDockWidgetArea, messagesDock_);
  resizeDocks({messagesDock_}, {170}, Qt::Vertical);
  TNormalPlace::Of(messagesDock_); // followed while it floats

  // Shortcuts work while the menus are closed.
  for (const QString &id : commands_->Ids())
    addAction(commands_->Action(id));
  connect(commands_, &TCommandActions::ran, this, [this] { UpdateActions(); });
  // A command asked for by its key while it is off says why, where the run lines go.
  connect(commands_, &TCommandActions::refused, this, [this](const QString &, const QString &why) {
    messagesDock_->show();
    messagesDock_->raise();
    LogCompiler(why);
  });
  // The enabling rules follow the documents: each registry announces what its documents did, and
  // the window updates at once (Ctrl+S right after a first edit saves).
  connect(&AppsModule(), &TAppsModule::documentsChanged, this, [this] { UpdateActions(); });
  connect(&CodeEditorsModule(), &TCodeEditorsModule::documentsChanged, this,
          [this] { UpdateActions(); });
  BuildMenus();
  BuildToolBar();
  BuildTabsMenu();
  runCommands_ = new TRunCommands(*this);
  connect(runCommands_, &TRunCommands::runStateChanged, this, [this] { UpdateActions(); });
  runCommands_->Install();
  handOvers_ = new THandOverQueue(
      [this](const QStringList &paths) {
        if (openPaths_)
          guarded([&] { openPaths_(paths); });
        UpdateActions();
      },
      this);

  RegisterCommand(QStringLiteral("ExitProgramAction"), [this] { close(); });
  RegisterCommand(QStringLiteral("MessagesDockViewAction"), [this] {
    messagesDock_->show();
    messagesDock_->raise();
    messages_->Tree()->setFocus();
  });

  PrepareBrowserSurface();
  resize(kDefaultWidth, kDefaultHeight);
  // Whatever a panel asks, the window asks the window manager for no more than its screen holds.
  TDockingUtils::KeepMinimumOnScreen(this);
}

bool TMvIdeMainForm::WantsBrowserSurface(const QString &platform, bool openGlWorks) {
  // The offscreen and minimal platforms show no window: there is no native window to keep. And
  // the offscreen platform's OpenGL, which it takes from whatever X display is set, cannot flush
  // a window with an OpenGL child (the flush crashes).
  return openGlWorks && platform != QLatin1String("offscreen") &&
         platform != QLatin1String("minimal");
}

void TMvIdeMainForm::PrepareBrowserSurface() {
  // The embedded browser draws through OpenGL. A window whose first OpenGL child comes after it
  // was shown has its native window destroyed and made again: it vanishes and comes back. A
  // hidden OpenGL child from the start gives the window its final kind before its first show,
  // while the browser engine itself still starts only when a page is first shown. Only where
  // OpenGL works (the program shares its contexts, as the browser engine wants) and the window
  // reaches a screen.
  const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
  if (browserSurface_ ||
      !WantsBrowserSurface(QGuiApplication::platformName(), shared && shared->isValid()))
    return;
  browserSurface_ = new QOpenGLWidget(this);
  browserSurface_->setObjectName(QStringLiteral("BrowserSurface"));
  browserSurface_->hide();
}

TMvIdeMainForm::~TMvIdeMainForm() {
  // The children go after this part of the window: the focus leaving one of them must not reach
  // it.
  disconnect(qApp, nullptr, this, nullptr);
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    disconnect(clipboard, nullptr, this, nullptr);
  disconnect(dockSite_, nullptr, this, nullptr);
  if (&MainHost() == this)
    SetMainHost(nullptr);
}

void TMvIdeMainForm::BuildMenus() {
  menuBar()->setObjectName(QStringLiteral("MainActionsMenuBar"));
  commands_->Fill(menuBar(), TCommandBar::MenuBar);
  // Rebuilt by the recent-files code; the Recents command carries it.
  recentsMenu_ = commands_->Menu(TCommandBar::RecentsMenu);
  recentsMenu_->setObjectName(QStringLiteral("RecentsMenu"));
}

void TMvIdeMainForm::BuildToolBar() {
  toolBar_ = addToolBar(Tr("Main"));
  toolBar_->setObjectName(QStringLiteral("MainActionsToolbar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolBar_->setIconSize(QSize(20, 20));
  toolBar_->setMovable(false);
  commands_->Fill(toolBar_, TCommandBar::MainToolBar);
}

void TMvIdeMainForm::BuildTabsMenu() {
  tabsMenu_ = new QMenu(this);
  tabsMenu_->setObjectName(QStringLiteral("TabsPopupMenu"));
  commands_->Fill(tabsMenu_, TCommandBar::TabsMenu);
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
  commands_->SetIcons(
      [this](const TCommandInfo &row) { return images_.ActionImage(row.Image.Index); });
}

void TMvIdeMainForm::ApplyCaption() {
  setWindowTitle(mvr::format(Tr("Quenlix Mavorin %s"), Mavorin::Shared::kProgramVersion));
}

QAction *TMvIdeMainForm::Action(const QString &name) { return commands_->Action(name); }

void TMvIdeMainForm::SetWhyOff(const QString &id, std::function<QString()> why) {
  commands_->SetWhyOff(id, std::move(why));
}

QStringList TMvIdeMainForm::ActionNames() const { return commands_->Ids(); }

void TMvIdeMainForm::RegisterCommand(const QString &actionName, std::function<void()> does,
                                     std::function<bool()> enabledWhen) {
  commands_->Register(actionName, std::move(does), std::move(enabledWhen));
  UpdateActions();
}

void TMvIdeMainForm::RequestUpdateActions() {
  if (updateRequested_)
    return;
  updateRequested_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        updateRequested_ = false;
        UpdateActions();
      },
      Qt::QueuedConnection);
}

void TMvIdeMainForm::UpdateActions() {
  // While a compile runs every command is off (shortcuts included), but for the help commands,
  // which touch no app: nothing may write the project the compile is reading or start another
  // compile or run. The menu bar and the tool bar stay enabled, so that the window answers a click
  // meanwhile (a menu opens and shows what waits for the compile).
  static const QStringList helpCommands = [] {
    QStringList ids = IdeCore::CommandIdsIn(TCommandBar::HelpMenu);
    ids.removeAll(QStringLiteral("-"));
    return ids;
  }();
  commands_->Update(isAppCompiling_, helpCommands);
  if (runCommands_)
    runCommands_->UpdateBrowserActionStates();
}

void TMvIdeMainForm::SetOpenPathsHandler(std::function<void(const QStringList &)> handler) {
  openPaths_ = std::move(handler);
}

void TMvIdeMainForm::SetStartHandler(std::function<void(const QStringList &)> handler) {
  start_ = std::move(handler);
}

void TMvIdeMainForm::OpenPaths(const QStringList &paths, std::function<void(bool)> answered) {
  // A window that closes opens nothing more: the second start opens its own.
  if (handOvers_->IsClosed() || paths.isEmpty()) {
    handOvers_->Add(paths, std::move(answered));
    return;
  }
  // The running IDE comes to the front for the files it was handed, with what it is asking.
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
  if (QWidget *modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
  // They open once no dialog of the IDE is open any more.
  handOvers_->Add(paths, std::move(answered));
}

QStringList TMvIdeMainForm::HandedOverWaiting() const {
  return handOvers_->Waiting();
}

void TMvIdeMainForm::StartedWithoutDocument() {
  if (ProgramConfig().Behaviour.CheckForNewReleasesAtStart)
    new TStartupReleaseCheck(dockSite_);
}

void TMvIdeMainForm::RunStartHandler(const QStringList &arguments) {
  if (startRan_)
    return;
  startRan_ = true;
  if (start_)
    guarded([&] { start_(arguments); });
  UpdateActions();
}

void TMvIdeMainForm::AddCloseQuery(std::function<bool()> ask, std::function<void()> close) {
  if (ask)
    closeQueries_.push_back({std::move(ask), std::move(close)});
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

TProgramOptionsDockForm *TMvIdeMainForm::InstallProgramOptions() {
  auto *panel = new TProgramOptionsDockForm(this);
  panel->hide();
  RegisterProgramPanel(panel);
  connect(panel, &TProgramOptionsDockForm::OptionsSaved, this,
          [this, panel] { UpdateProgramOptionsAfterSave(*panel); });
  RegisterCommand(QStringLiteral("ProgramOptionsAction"), [panel] { panel->ShowPanel(); });
  // Asked after the documents, as the program closes.
  AddCloseQuery([panel] { return panel->CloseQuery(); });
  return panel;
}

void TMvIdeMainForm::UpdateProgramOptionsAfterSave(TProgramOptionsDockForm &panel) {
  // Every open designer takes the colours and grid of the theme.
  for (const auto &app : AppsModule().AppsList())
    for (const auto &view : app->ViewsList)
      if (auto *designer = dynamic_cast<TAppViewDesignerModule *>(view.get()))
        if (auto *form = qobject_cast<TViewDesignerForm *>(designer->DesignerForm());
            form && form->Surface())
          form->Surface()->ApplyProgramConfig();
  // Every code editor: the file documents, the event and function editors, the search results.
  for (QWidget *widget : QApplication::allWidgets())
    if (auto *editor = qobject_cast<TCodeEditorForm *>(widget))
      editor->ApplySettings();
  // A hint on screen goes with hints switched off; the next one follows the new duration.
  if (TProgramHint *hint = ProgramHint(); hint && !ProgramConfig().GUI.ShowHints)
    hint->HideHint();
  ProgramConfig().FixHistory();
  ProgramConfig().FixRecentFiles();
  if (TBrowserPanels *panels = BrowserPanels())
    panels->AfterProgramOptionsSaved();
  if (panel.RecentsHasChanged) {
    UpdateRecentFilesToolbarItems();
    panel.RecentsHasChanged = false;
  }
  if (panel.BrowsersHasChanged) {
    if (runCommands_)
      runCommands_->UpdateBrowserActions();
    panel.BrowsersHasChanged = false;
  }
  if (ProgramConfig().GUI.DarkTheme != InterfaceThemeIsDark() &&
      Confirm(Tr("The interface option theme require to restart the program, do you want to "
                 "restart now?"),
              true))
    // Once the save that got here is done.
    QTimer::singleShot(0, this, [this] { guarded([this] { RestartProgram(); }); });
}

void TMvIdeMainForm::RestartProgram() {
  restartRequested_ = true;
  if (!close())
    restartRequested_ = false;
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
  TNormalPlace::Of(this);
  if (pos.Width <= 0) {
    // Never saved: the built-in size, centred on the primary screen and fitting on it, frame and
    // all.
    if (QScreen *screen = QGuiApplication::primaryScreen())
      TDockingUtils::CentreOnScreen(this, QSize(kDefaultWidth, kDefaultHeight)
                                              .boundedTo(screen->availableGeometry().size() * 0.95));
    return;
  }
  // The stored place is the normal one whatever the state stored: a maximized window keeps it to
  // go back to.
  TFormPosition place = pos;
  place.Height = std::max(place.Height, 100);
  TNormalPlace::Restore(this, place);
}

void TMvIdeMainForm::SaveFormPosition() {
  TNormalPlace::Store(this, ProgramConfig().MainForm.Position);
}

bool TMvIdeMainForm::SaveLayout() {
  TProgramLayout layout;
  // A floated panel maximized or full screen is stored at its normal place.
  for (QDockWidget *dock : findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (dock->isFloating())
      TNormalPlace::PutBackToNormal(dock);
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
  for (QDockWidget *dock : findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (dock->isFloating())
      TDockingUtils::FitFloatOnScreen(dock);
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
  // What a second start hands over meanwhile opens once the close was refused, never into the
  // documents being asked about or closed.
  handOvers_->Hold();
  const auto released = qScopeGuard([this] { handOvers_->Release(); });
  bool allowed = false;
  guarded([&] {
    // A compile must finish (or be cancelled) first.
    if (isAppCompiling_)
      return;
    if (IsAppRunning()) {
      // The question names the app that runs, whichever app is current.
      const TAppModule *app = AppsModule().AppByGUID(runCommands_->LaunchedAppID());
      const QString question = app ? mvr::format(Tr("%s is running. Confirm close the program?"),
                                                 AppsModule().NameOf(app))
                                   : Tr("The debugger is running. Confirm close the program?");
      if (!Confirm(question, false))
        return;
    }
    // Every question is asked before anything closes: a Cancel at the last one leaves every
    // document and panel as it was.
    for (const auto &query : closeQueries_)
      if (!query.Ask())
        return;
    for (const auto &query : closeQueries_)
      if (query.Close)
        query.Close();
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
  // The settings are written while a window can still say that they could not be.
  if (settingsWriter_) {
    try {
      settingsWriter_();
    } catch (const std::exception &e) {
      guarded([&] {
        ShowError(mvr::format(Tr("The program settings could not be saved: %s"),
                              Mavorin::Shared::ShownText(e)));
      });
    }
  }
  // Nothing handed over while the close asked opens into a closed window: it is refused, and so
  // is every later hand-over, so that each second start opens its own window.
  handOvers_->Close();
  emit Closing();
  event->accept();
}

void TMvIdeMainForm::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    TAppOutputFiles::Refresh();
    RequestUpdateActions();
  }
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
