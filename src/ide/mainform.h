#pragma once
// The IDE's main window: the menu bar, tool bar and tabs' menu of the command table, the document
// area (DockSite) and the program messages panel. It is the IMainHost of the designer code:
// commands are registered by their table id, program panels open as tabs of DockSite(), lines go
// to the messages panel.
#include "designer/services/ideservices.h"
#include "ide/imagelists.h"
#include "ide/runcommands.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QDockWidget;
class QMenu;
class QTabWidget;
class QToolBar;

namespace Mavorin::Designtime {
class TCommandActions;
}

namespace Mavorin::Ide {

class THandOverQueue;
class TProgramMessagesDockForm;
class TProgramOptionsDockForm;

class TMvIdeMainForm : public QMainWindow, public Mavorin::Designtime::IMainHost, public IRunHost {
  Q_OBJECT
public:
  explicit TMvIdeMainForm(QWidget *parent = nullptr);
  ~TMvIdeMainForm() override;

  // IMainHost
  bool IsAppRunning() const override;
  void StopApp() override;
  QTabWidget *DockSite() override { return dockSite_; }
  QIcon ToolImage(int index) const override { return images_.ToolImage(index); }
  QIcon ActionImage(int index) const override { return images_.ActionImage(index); }
  void LogInfo(const QString &text) override;
  void LogError(const QString &text) override;
  void LogCompiler(const QString &text) override;
  QAction *Action(const QString &name) override;
  void RegisterCommand(const QString &actionName, std::function<void()> does,
                       std::function<bool()> enabledWhen = {}) override;
  // Evaluates every enabling rule now.
  void UpdateActions();
  // Also on its own when the tab or the focus moved or the clipboard changed.
  void RequestUpdateActions() override;
  void SetOpenPathsHandler(std::function<void(const QStringList &)> handler) override;
  void SetStartHandler(std::function<void(const QStringList &)> handler) override;
  void StartedWithoutDocument() override;
  bool IsAppCompiling() const override { return isAppCompiling_; }
  void SetAppCompiling(bool compiling) override { isAppCompiling_ = compiling; }
  QString CompilingAppID() const override;
  QString RunningAppID() const override;
  int AddToolImage(const QIcon &icon) override { return images_.AddToolImage(icon); }
  void AddCloseQuery(std::function<bool()> ask, std::function<void()> close = {}) override;
  void RegisterProgramPanel(QWidget *panel) override;
  void ResetCompilationMessages() override;

  // IRunHost
  QWidget *RunWindow() override { return this; }
  Mavorin::Designtime::IMainHost &RunMainHost() override { return *this; }
  void SetWhyOff(const QString &id, std::function<QString()> why) override;

  // Start-up pieces (called in order by the program).
  void ApplyCaption();
  void BuildImages(bool darkTheme);
  void LoadFormPosition();
  void SaveFormPosition();
  // ProgramLayout.xml; a missing or damaged file leaves the built-in arrangement (false).
  bool LoadLayout();
  bool SaveLayout();
  void ShowGreeting();
  // Writes the program settings (General.xml) as the window closes, after its place and the
  // layout were stored and before any window goes; a failure (EFileError) is shown to the user
  // and the close goes on.
  void SetSettingsWriter(std::function<void()> writer) { settingsWriter_ = std::move(writer); }
  // The second start's paths (opened once no dialog of the IDE is open), and the start arguments
  // (called once). `answered` learns whether they were opened, or refused because the window
  // closed first (then the second start opens its own window).
  void OpenPaths(const QStringList &paths, std::function<void(bool taken)> answered = {});
  // The handed-over paths waiting for a dialog to close, in the order they came.
  QStringList HandedOverWaiting() const;
  void RunStartHandler(const QStringList &arguments);

  TProgramMessagesDockForm *Messages() const { return messages_; }
  // Compile, debug, run and stop (the Run menu and the external browser buttons).
  TRunCommands *RunCommands() const { return runCommands_; }
  QDockWidget *MessagesDockPanel() const override { return messagesDock_; }
  QToolBar *MainToolBar() const override { return toolBar_; }
  QMenu *TabsPopupMenu() const { return tabsMenu_; }
  QMenu *RecentsMenu() const override { return recentsMenu_; }
  TImageLists &Images() { return images_; }
  // The ids of the window's commands, in table order.
  QStringList ActionNames() const;
  // The program panels closed before the layout is saved.
  static QStringList PanelsClosedAtExit();
  // Whether the window gets the embedded browser's surface before it is first shown: only where
  // OpenGL works and windows reach a screen (`platform` as QGuiApplication::platformName()).
  static bool WantsBrowserSurface(const QString &platform, bool openGlWorks);

  // After the program options were saved: the designer settings of the theme to every open
  // designer, the editor settings to every open code editor, the hint window, the history lists
  // fixed, the welcome page reloaded, the Recents menu and the browser commands rebuilt when the
  // panel's flags say so (each flag cleared), and, when the saved theme is not the running one,
  // the question whether to restart now.
  void UpdateProgramOptionsAfterSave(TProgramOptionsDockForm &panel);
  // Creates the program options panel (owned by the document area), registers it as a program
  // panel, registers Tools > Program options and applies each save (above).
  TProgramOptionsDockForm *InstallProgramOptions();
  // Closes the window the normal way (documents are asked about) and, when it closed, marks the
  // program for a start of a new process once this one has given up its single-instance place.
  void RestartProgram();
  bool RestartRequested() const { return restartRequested_; }

signals:
  void Closing();

protected:
  void closeEvent(QCloseEvent *event) override;
  // The window activated: what was made or removed outside meanwhile (the compiled output) is
  // looked at again and the rules evaluated.
  void changeEvent(QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // Gives the window the surface the embedded browser needs before it is first shown.
  void PrepareBrowserSurface();
  void BuildMenus();
  void BuildToolBar();
  void BuildTabsMenu();
  void ApplyActionImages();
  void CloseDocumentTab(int index);
  QWidget *ProgramPanel(const QString &name) const;

  QTabWidget *dockSite_;
  TProgramMessagesDockForm *messages_;
  QDockWidget *messagesDock_;
  QToolBar *toolBar_ = nullptr;
  QMenu *recentsMenu_ = nullptr;
  QMenu *tabsMenu_ = nullptr;
  TImageLists images_;
  Designtime::TCommandActions *commands_;
  bool updateRequested_ = false;
  struct TCloseQuery {
    std::function<bool()> Ask;
    std::function<void()> Close;
  };
  std::vector<TCloseQuery> closeQueries_;
  std::vector<QPointer<QWidget>> programPanels_;
  std::function<void(const QStringList &)> openPaths_;
  std::function<void(const QStringList &)> start_;
  bool startRan_ = false;
  TRunCommands *runCommands_ = nullptr;
  THandOverQueue *handOvers_ = nullptr;
  bool isAppCompiling_ = false;
  bool restartRequested_ = false;
  QWidget *browserSurface_ = nullptr;
  std::function<void()> settingsWriter_;
};

} // namespace Mavorin::Ide
