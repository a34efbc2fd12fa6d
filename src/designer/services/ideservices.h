#pragma once
// The services every IDE panel calls: message dialogs, file dialogs, help, the shell, and what the
// main window offers its panels. Each is an interface with one process-wide instance; the main
// window installs the real ones at start-up, tests install scripted ones. Designer code never
// reaches the main window directly, only through IMainHost.
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QAction;
class QMenu;
class QTabWidget;
class QWidget;

namespace Mavorin::Designtime {

// Modal results, with the values the message dialogs have always returned.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message dialog (a set).
enum TMsgDlgBtn : int {
  mbYes = 0x1,
  mbNo = 0x2,
  mbOK = 0x4,
  mbCancel = 0x8,
  mbAbort = 0x10,
  mbRetry = 0x20,
  mbIgnore = 0x40,
  mbAll = 0x80,
  mbNoToAll = 0x100,
  mbYesToAll = 0x200,
  mbHelp = 0x400,
  mbClose = 0x800,
};

// The translated message dialog. Texts arrive in English and are translated by the service.
class IMessageService {
public:
  virtual ~IMessageService() = default;
  // Shows a box of `type` with `buttons` (a TMsgDlgBtn set); `defaultButton` is one TMsgDlgBtn
  // (0: the first). `helpTopic` (may be empty) is opened by the Help button. Returns a
  // TModalResult.
  virtual int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton = 0,
                   const QString &helpTopic = QString()) = 0;
};

// The labels a file dialog shows (translated; empty: the dialog's own): the text of its OK button
// and the label of its file-name field. A text alone is the OK button's.
struct TFileDialogLabels {
  TFileDialogLabels(const QString &accept = QString(), const QString &fileName = QString())
      : Accept(accept), FileName(fileName) {}
  QString Accept;
  QString FileName;
};

// The file dialogs. Each returns an empty result when the user cancels.
class IFileDialogs {
public:
  virtual ~IFileDialogs() = default;
  virtual QString GetOpenFileName(const QString &caption, const QString &dir, const QString &filter,
                                  const TFileDialogLabels &labels) = 0;
  virtual QStringList GetOpenFileNames(const QString &caption, const QString &dir,
                                       const QString &filter) = 0;
  // `proposed` is the initial file name (a path or a bare name); `defaultSuffix` without a dot.
  // The dialog asks before overwriting.
  virtual QString GetSaveFileName(const QString &caption, const QString &proposed,
                                  const QString &filter, const QString &defaultSuffix,
                                  const TFileDialogLabels &labels) = 0;
  virtual QString GetExistingDirectory(const QString &caption, const QString &dir) = 0;
};

// Opens help topics (the program help panel in the IDE).
class IHelpSink {
public:
  virtual ~IHelpSink() = default;
  // `topic` is a file name of the help folder ("file-editor.html"), `anchor` may be empty.
  virtual void ShowHelpTopic(const QString &topic, const QString &anchor = QString()) = 0;
  // A help file of an installed plug-in (absolute path inside the plug-in's help folder).
  virtual void ShowAppPluginHelp(const QString &helpFilePath) = 0;
  // The same page at an anchor ("<insert name>-<anchor>", no "#"). Sinks that cannot jump to an
  // anchor show the page.
  virtual void ShowAppPluginHelpAt(const QString &helpFilePath, const QString &anchor) {
    (void)anchor;
    ShowAppPluginHelp(helpFilePath);
  }
};

// What the main window offers the panels.
class IMainHost {
public:
  virtual ~IMainHost() = default;
  virtual bool IsAppRunning() const = 0;
  virtual void StopApp() = 0;
  // The document area of the main window (tabs of apps, editors and program panels).
  virtual QTabWidget *DockSite() = 0;
  // The control kinds' images (indexes of the role table and plug-in components).
  virtual QIcon ToolImage(int index) const = 0;
  // The command images.
  virtual QIcon ActionImage(int index) const = 0;
  // Lines of the program messages panel: a notice (the "Information" group, which keeps its
  // lines: the program's start, what opening or saving a file ran into), and an error or a line of
  // a compile (the "Compilation" group, which each compile starts anew).
  virtual void LogInfo(const QString &text) = 0;
  virtual void LogError(const QString &text) = 0;
  virtual void LogCompiler(const QString &text) = 0;

  // Commands. The main window's actions are its rows of the command table (idecore/
  // commandtable.h), named by their ids ("NewAppAction", "SaveAction", ...). A panel or module
  // registers what a command does and when it is enabled, once; the main window runs it through
  // guarded(), and evaluates every rule after each command and whenever the state they read
  // changes: the document registries announce their documents (documentsChanged of TAppsModule
  // and TCodeEditorsModule), the window follows its own run and compile state and its tabs, and a
  // panel whose selection a rule reads asks with RequestUpdateActions. A command nothing is
  // registered for stays disabled. Action() is null for an id the table does
  // not list; RegisterCommand throws IdeCore::ECommandError for such an id and for a second
  // registration.
  virtual QAction *Action(const QString &name) = 0;
  virtual void RegisterCommand(const QString &actionName, std::function<void()> does,
                               std::function<bool()> enabledWhen = {}) = 0;
  // The rules are evaluated once the events being handled are done: what a rule reads changed (a
  // list's selection moved); several requests give one update.
  virtual void RequestUpdateActions() {}
  // Paths handed over by a second start of the program.
  virtual void SetOpenPathsHandler(std::function<void(const QStringList &paths)> handler) = 0;
  // The start document: called once, after the window is shown, with the command-line arguments
  // (program name left out).
  virtual void SetStartHandler(std::function<void(const QStringList &arguments)> handler) = 0;
  // The start handler opened no start document (no argument, last app or new app applied): the
  // host may run its start-up release check.
  virtual void StartedWithoutDocument() {}

  // A compile is under way: the main window refuses to close meanwhile.
  virtual bool IsAppCompiling() const { return false; }
  virtual void SetAppCompiling(bool) {}
  // The run-time identity (TAppModule::GUIDText) of the app being compiled; empty when none.
  virtual QString CompilingAppID() const { return {}; }
  // The run-time identity of the app the preview server was started for, while it serves it
  // (listening or running); empty when no app runs.
  virtual QString RunningAppID() const { return {}; }
  // Adds a control-kind image (a plug-in component's picture); its index, -1 when the host keeps
  // no images.
  virtual int AddToolImage(const QIcon &) { return -1; }
  // Asked in order before the main window closes (the questions about unsaved changes); the
  // first that answers false refuses the close. Nothing closes while they are asked: once every
  // one agreed, each `close` runs in the same order (closing the documents the answers let go).
  virtual void AddCloseQuery(std::function<bool()> /*ask*/, std::function<void()> /*close*/ = {}) {}
  // A program panel (welcome, help, about, web browser, options ...) shown as a tab of DockSite():
  // its objectName ("ProgramWelcomeDockPanel" ...) identifies it in the saved layout, which
  // reopens the registered panels that were open. The about, options and web browser panels are
  // closed before the layout is saved.
  virtual void RegisterProgramPanel(QWidget *) {}
  // Empties the compilation lines of the messages panel (at the start of every compile).
  virtual void ResetCompilationMessages() {}
  // The Recents submenu of the File menu (the tool bar's Recents button shows the same menu);
  // null when the host has none.
  virtual QMenu *RecentsMenu() const { return nullptr; }
};

// The installed instances. Never null: without an installed service a silent one answers
// (messages return their default, dialogs cancel, help and host do nothing).
IMessageService &Messages();
IFileDialogs &FileDialogs();
IHelpSink &HelpSink();
IMainHost &MainHost();
// Installs a service (nullptr restores the silent one). The caller keeps ownership.
void SetMessageService(IMessageService *service);
void SetFileDialogs(IFileDialogs *dialogs);
void SetHelpSink(IHelpSink *sink);
void SetMainHost(IMainHost *host);

// Registers a command of the main window (MainHost().RegisterCommand); the host updates the
// enabled commands after each run, so what it changed shows at once.
void RegisterMainCommand(const char *actionName, std::function<void()> does,
                         std::function<bool()> enabledWhen = {});

// The message-dialog calls of the whole IDE.
void ShowError(const QString &text);
void ShowWarning(const QString &text);
void ShowMessage(const QString &text);
// Yes and No; true on Yes. `defaultYes` picks the default button.
bool Confirm(const QString &text, bool defaultYes = true, const QString &helpTopic = QString());
int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton = 0,
         const QString &helpTopic = QString());

// A message service for tests: records every box and answers from a queue.
class TScriptedMessages : public IMessageService {
public:
  struct TShown {
    QString Text;
    TMsgDlgType Type;
    int Buttons;
    int DefaultButton;
  };
  QList<TShown> Shown;
  // Answers in order; when empty, the default button's result (mrOk for OK-only boxes).
  QList<int> Answers;
  // Runs as each box shows, before it is recorded (what the window looks like meanwhile).
  std::function<void()> OnShow;

  int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
           const QString &helpTopic) override;
};

// The result a button stands for (mbYes -> mrYes ...).
int ModalResultOfButton(int button);

// Runs `action`; an exception it throws is shown in the error dialog instead of crossing the
// event loop. Every command and slot that can throw runs inside it. Returns false when it threw.
bool guarded(const std::function<void()> &action) noexcept;

} // namespace Mavorin::Designtime
