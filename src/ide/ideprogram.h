#pragma once
// The life of the Mavorin process: configuration and translation, the single-instance check (a
// later start hands its paths over and ends), the embedded browser engine check, the environment,
// the theme, the main window with its start-up sequence, and at the end the configuration written
// back with its run counter one higher.
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Mavorin::Shared {
class TConfigSession;
class TI18nModule;
class TAppPluginsModule;
} // namespace Mavorin::Shared

namespace Mavorin::Designtime {
class TQtMessageService;
class TQtFileDialogs;
} // namespace Mavorin::Designtime

namespace Mavorin::Ide {

class TMvIdeMainForm;
class TSingleInstance;

class TIdeProgram {
public:
  struct TOptions {
    // Install the Qt message and file dialogs (tests install scripted ones and leave this off).
    bool installDialogs = true;
    // The working folder the arguments are relative to (default: the current folder).
    QString workingDir;
    // Shows the fatal error box (tests record it).
    std::function<void(const QString &title, const QString &text)> fatalBox;
    // Time-out of a hand-over to the running IDE, in ms (until it says it received the paths;
    // its answer is awaited as long as it runs).
    int handOverTimeoutMs = 15000;
    // After the running IDE refused the paths (its window closing): how long this start waits for
    // it to end before it gives up, in ms.
    int takeOverTimeoutMs = 60000;
    // Whether the process runs as root (default: asks the system).
    std::optional<bool> asRoot;
    // Starts a detached process (the restart after a theme change; default: QProcess).
    std::function<bool(const QString &program, const QStringList &arguments)> startProcess;
  };

  // arguments: the command line without the program name.
  explicit TIdeProgram(const QStringList &arguments);
  TIdeProgram(const QStringList &arguments, TOptions options);
  // Frees the window and then the configuration, which writes what the window's close did not
  // (all of it, ExecCount + 1, when the program ends without its window closing). When the window
  // closed for a restart, the single-instance place is given up and then the program starts again
  // without arguments.
  ~TIdeProgram();

  // Runs the start-up up to the shown main window. Returns -1 when the program goes on (run the
  // event loop), otherwise the exit code: 0 after a hand-over the running IDE took or a missing
  // browser engine, 1 when the requisites check failed or the running IDE did not answer. A
  // hand-over the running IDE refused (its window closing) waits for it to end and goes on as the
  // first start.
  int Start();
  // The event loop; the window's close runs the shut-down sequence.
  int Exec();

  TMvIdeMainForm *MainForm() const { return mainForm_.get(); }

  // The browser engine's helper program as Qt will run it (QTWEBENGINEPROCESS_PATH when set).
  static QString WebEngineHelperPath();
  // QTWEBENGINE_CHROMIUM_FLAGS gains --disable-logging (never replaced).
  static void PrepareEnvironment();
  // The browser engine refuses to run as root with its sandbox on and ends the process: as root
  // it starts without it (QTWEBENGINE_DISABLE_SANDBOX=1, unless the variable is set already).
  // Called before the engine starts (before the QApplication is made). Returns `asRoot`.
  static bool PrepareSandbox(bool asRoot = RunsAsRoot());
  static bool RunsAsRoot();

  // Writes the configuration back (ExecCount + 1, the runs that other starts counted meanwhile
  // kept); throws Shared::EFileError. The main window calls it as it closes, so a failure is
  // shown while a window can still show it.
  void WriteConfiguration();

private:
  void FormCreateAndShow(int *exitCode);
  // Adds the runs that later starts counted in the file meanwhile (they handed over and wrote
  // only their count), once.
  void CountOtherRuns();
  void FormShow();

  QStringList arguments_;
  TOptions options_;
  bool handOver_ = false;
  qint64 startExecCount_ = 0;
  bool otherRunsCounted_ = false;
  QDateTime startTime_;
  std::unique_ptr<TSingleInstance> instance_;
  std::unique_ptr<Mavorin::Shared::TConfigSession> config_;
  std::unique_ptr<Mavorin::Shared::TI18nModule> i18n_;
  std::unique_ptr<Mavorin::Designtime::TQtMessageService> messageService_;
  std::unique_ptr<Mavorin::Designtime::TQtFileDialogs> fileDialogs_;
  std::unique_ptr<Mavorin::Shared::TAppPluginsModule> plugins_;
  std::unique_ptr<TMvIdeMainForm> mainForm_;
};

} // namespace Mavorin::Ide
