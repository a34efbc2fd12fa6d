#pragma once
// The Run menu of the main window: Compile builds the current app into its output folder on a
// worker thread; Debug saves, compiles in debug mode and runs; Run serves the existing build
// through the local preview server and shows it in the app's device preview panel; Stop ends
// the run. One extra tool-bar button per configured external browser debugs the app in that
// browser. Another program of the same user may report the run state over a local socket.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QDockWidget;
class QTimer;
class QToolBar;
class QWidget;

namespace Mavorin::IdeCore {
class TCompileRunner;
class TPreviewServer;
struct TCompileLine;
struct TCompileOutcome;
} // namespace Mavorin::IdeCore

namespace Mavorin::Designtime {
class IMainHost;
class TAppCompileProgressForm;
class TAppDebuggerDockForm;
class TAppModule;
} // namespace Mavorin::Designtime

namespace Mavorin::Ide {

class TRunStateListener;

// What the run commands reach of the main window besides its IMainHost side (commands, lines,
// compile state): the window that owns them, the progress form and the browser buttons; the
// messages panel shown as a compile starts; the tool bar that carries the browser buttons.
class IRunHost {
public:
  virtual ~IRunHost() = default;
  virtual QWidget *RunWindow() = 0;
  virtual Designtime::IMainHost &RunMainHost() = 0;
  virtual QDockWidget *MessagesDockPanel() const = 0;
  virtual QToolBar *MainToolBar() const = 0;
  // The window's command `id` says why it is off (TCommandActions::SetWhyOff).
  virtual void SetWhyOff(const QString &id, std::function<QString()> why) = 0;
};

// What Run and the code minimizer do first with the app's output folder: put back what a
// compile into it that did not end left (saying so in the messages of `host`). Returns why
// nothing can be served or rewritten there now (it had no previous app, the folder is in use,
// not all of the previous app came back); empty when the folder holds the app.
QString PutBackLeftOverApp(Designtime::TAppModule *app, Designtime::IMainHost &host);

class TRunCommands : public QObject {
  Q_OBJECT
public:
  // `runStateName`: the run-state socket to listen on (empty: this user's; "-": none).
  explicit TRunCommands(IRunHost &window, const QString &runStateName = QString());
  // Cancels a compile and waits for it, stops the server.
  ~TRunCommands() override;

  // Registers the Run commands with the main window and builds the external browser buttons.
  void Install();

  // A command acts on the app it was started on (the current app then): each step after its
  // dialogs and after the compile takes that app, whichever app has come to the front meanwhile.
  // One compile of `app` (false: a compile runs already, or there is no app). The compile runs
  // on a worker thread; `done` gets whether the app was built.
  bool CompileApp(Designtime::TAppModule *app, bool debug,
                  std::function<void(bool built)> done = {});
  // Saves `app` when needed, compiles it in debug mode and runs it on success; `done` is called
  // after the compile (and the run). False only when the save failed or was refused (nothing
  // compiled).
  bool DebugApp(Designtime::TAppModule *app, std::function<void()> done = {});
  // Serves and shows the existing build of `app`.
  void RunApp(Designtime::TAppModule *app);
  // Stops the server and closes the launched app's preview (nothing unless an app runs).
  void StopApp();
  // Stops and joins the server, then clears the running flag.
  void StopDebugServer();
  // Rebuilds the external browser buttons at the end of the main tool bar.
  void UpdateBrowserActions();
  // Says in the messages which browsers of the program options get no button (nothing there, or
  // no file), each with its reason; once, as the program starts.
  void ReportBrowsersWithoutButton();
  void DebugInBrowserActionExecute(QAction *action);
  // Enables the external browser buttons (part of the main window's action update).
  void UpdateBrowserActionStates();

  bool IsAppCompiling() const { return FIsAppCompiling; }
  bool IsAppRunning() const { return FIsAppRunning; }
  QString RootDirPath() const { return FRootDirPath; }
  QString LaunchedAppID() const { return FLaunchedAppID; }
  // The launched app while the server serves it (listening or running); empty otherwise.
  QString RunningAppID() const;
  // The app being compiled; empty when no compile runs.
  QString CompilingAppID() const;
  quint16 ServerPort() const;
  QList<QAction *> BrowserActions() const { return browserActions_; }
  // The compile progress window while a compile runs (shown after a delay).
  Designtime::TAppCompileProgressForm *ProgressForm() const;
  // The device preview panel of an app (made on first use).
  static Designtime::TAppDebuggerDockForm *DebuggerForm(Designtime::TAppModule *app);
  // Starts an external browser on `url`; when it could not be started, the message naming the
  // program and the system's reason.
  static bool StartBrowser(const QString &path, const QString &url, QString *error);
  // Why the browser program at `path` cannot be started (nothing there, a folder, a pipe, a file
  // not marked as a program), naming the path; empty when a start can be tried.
  static QString BrowserCannotStart(const QString &path);
  // "The browser program ... cannot be started. <reason>".
  static QString BrowserStartError(const QString &path, const QString &reason);
  // "Firefox browser" for ".../firefox".
  static QString BrowserName(const QString &path);

  // The Run menu's enabling rules.
  bool CanCompile() const;
  bool CanRun() const;
  // Why Run cannot serve the current app while its rule keeps it off: the last compile did not
  // end and left no app, or there is no compiled app yet. Empty when it can, and when there is
  // nothing to tell (no app, a compile or a run under way). The output folder is looked at once
  // for each app and again after TAppOutputFiles::Refresh, as the rule looks at it.
  QString WhyRunIsOff() const;
  bool CanStop() const { return FIsAppRunning; }

signals:
  // The running flag changed.
  void RunningChanged(bool running);
  // A compile started or ended, or an app started or stopped running: what the main window's
  // enabling rules read changed.
  void runStateChanged();

private:
  void CompileLines(const QList<IdeCore::TCompileLine> &lines);
  void CompileEnded(const IdeCore::TCompileOutcome &outcome);
  void CompilerTimerTimer();
  void FirstRequestServed();

  IRunHost &window_;
  Designtime::IMainHost &host_;
  // What WhyRunIsOff learnt of an output folder, and when.
  struct TOutputSeen {
    QString OutputDir;
    quint64 Generation = 0;
    bool NoWholeApp = false;
  };
  mutable TOutputSeen outputSeen_;
  bool FIsAppCompiling = false;
  bool FIsAppRunning = false;
  QString FRootDirPath;
  QString FLaunchedAppID;
  QTimer *CompilerTimer_;
  IdeCore::TPreviewServer *HTTPServer_;
  IdeCore::TCompileRunner *runner_;
  TRunStateListener *runState_ = nullptr;
  QPointer<Designtime::TAppCompileProgressForm> progressForm_;
  // The app being compiled; a build number goes to it even when another app became current.
  QPointer<Designtime::TAppModule> compilingApp_;
  bool compilingDebug_ = false;
  QElapsedTimer compileClock_;
  std::function<void(bool)> compileDone_;
  QList<QAction *> browserActions_;
  bool browsersReported_ = false;
};

} // namespace Mavorin::Ide
