#include "ide/runcommands.h"

#include "compiler/compilermodule.h"
#include "designer/commands/outputfiles.h"
#include "designer/progress/appcompileprogressform.h"
#include "designer/panels/appdebuggerdockform.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/services/ideservices.h"
#include "designer/services/pendingedits.h"
#include "ide/runstate.h"
#include "idecore/appminimizer.h"
#include "idecore/compilerunner.h"
#include "idecore/previewserver.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/strutils.h"
#include "shared/textfile.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLayout>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace Mavorin::Ide {

using namespace Mavorin::Designtime;
using Mavorin::IdeCore::TCompileLine;
using Mavorin::IdeCore::TCompileOutcome;
using Mavorin::IdeCore::TCompileSink;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TCompilerModule;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Shared::TStrUtils;
using Mavorin::Shared::Tr;

namespace {

constexpr int kProgressDelayMs = 2500;
const char *const kDebuggerPanel = "AppDebuggerDockPanel";

QString TimeOfDay(const QTime &time) {
  return time.toString(QStringLiteral("hh:mm:ss.zzz"));
}

// The icon a desktop entry gives the program, or a null icon.
QIcon DesktopIconOf(const QString &executable) {
  const QString name = QFileInfo(executable).fileName();
  for (const QString &folder :
       QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files);
    while (files.hasNext()) {
      QSettings entry(files.next(), QSettings::IniFormat);
      entry.beginGroup(QStringLiteral("Desktop Entry"));
      const QString exec = entry.value(QStringLiteral("Exec")).toString();
      const QString program = exec.section(QLatin1Char(' '), 0, 0);
      if (program.isEmpty() || QFileInfo(program).fileName() != name)
        continue;
      const QString icon = entry.value(QStringLiteral("Icon")).toString();
      if (QFileInfo(icon).isAbsolute())
        return QIcon(icon);
      if (!icon.isEmpty() && QIcon::hasThemeIcon(icon))
        return QIcon::fromTheme(icon);
    }
  }
  return QIcon();
}

} // namespace

TRunCommands::TRunCommands(IRunHost &window, const QString &runStateName)
    : QObject(window.RunWindow()), window_(window), host_(window.RunMainHost()), CompilerTimer_(new QTimer(this)),
      HTTPServer_(new IdeCore::TPreviewServer(this)), runner_(new IdeCore::TCompileRunner(this)) {
  CompilerTimer_->setObjectName(QStringLiteral("CompilerTimer"));
  CompilerTimer_->setSingleShot(true);
  CompilerTimer_->setInterval(kProgressDelayMs);
  connect(CompilerTimer_, &QTimer::timeout, this,
          [this] { guarded([this] { CompilerTimerTimer(); }); });
  connect(runner_, &IdeCore::TCompileRunner::LinesReady, this,
          [this](const QList<TCompileLine> &lines) { guarded([&] { CompileLines(lines); }); });
  connect(runner_, &IdeCore::TCompileRunner::ProgressText, this, [this](const QString &text) {
    if (progressForm_)
      progressForm_->SetStatusText(text);
  });
  connect(runner_, &IdeCore::TCompileRunner::Finished, this,
          [this](const TCompileOutcome &outcome) { guarded([&] { CompileEnded(outcome); }); });
  connect(HTTPServer_, &IdeCore::TPreviewServer::FirstRequestServed, this,
          [this] { FirstRequestServed(); });

  if (runStateName != QLatin1String("-")) {
    runState_ = new TRunStateListener(this);
    runState_->Listen(runStateName);
    connect(runState_, &TRunStateListener::Launched, this,
            [this] { host_.LogCompiler(QStringLiteral("Running.")); });
    connect(runState_, &TRunStateListener::CloseRequested, this, [this] {
      guarded([this] {
        if (FIsAppRunning)
          StopApp();
      });
    });
  }
}

TRunCommands::~TRunCommands() {
  // The compile job never outlives the window: the runner cancels and waits (its destructor).
  delete runner_;
  runner_ = nullptr;
  HTTPServer_->Stop();
}

void TRunCommands::Install() {
  IMainHost &host = host_;
  host.RegisterCommand(
      QStringLiteral("CompileAppAction"),
      [this] {
        // The app the command started on, also when another came to the front during its save.
        const QPointer<TAppModule> app = AppsModule().CurrentApp();
        if (!app || (app->FilePath.isEmpty() && !app->Save()))
          return;
        CompileApp(app, false);
      },
      [this] { return CanCompile(); });
  host.RegisterCommand(
      QStringLiteral("DebugAppAction"), [this] { DebugApp(AppsModule().CurrentApp()); },
      [this] { return CanCompile(); });
  host.RegisterCommand(
      QStringLiteral("RunAppAction"), [this] { RunApp(AppsModule().CurrentApp()); },
      [this] { return CanRun(); });
  window_.SetWhyOff(QStringLiteral("RunAppAction"), [this] { return WhyRunIsOff(); });
  host.RegisterCommand(
      QStringLiteral("StopRunAppAction"),
      [this] {
        if (FIsAppRunning)
          StopApp();
      },
      [this] { return CanStop(); });
  UpdateBrowserActions();
}

void TRunCommands::ReportBrowsersWithoutButton() {
  if (browsersReported_)
    return;
  browsersReported_ = true;
  for (const QString &path : ProgramConfig().Debugger.Browsers.BrowsersPaths)
    if (!QFileInfo(path).isFile())
      host_.LogInfo(BrowserCannotStart(path));
}

TAppCompileProgressForm *TRunCommands::ProgressForm() const {
  return progressForm_;
}

quint16 TRunCommands::ServerPort() const {
  return HTTPServer_->Port();
}

QString TRunCommands::RunningAppID() const {
  return FIsAppRunning || HTTPServer_->IsListening() ? FLaunchedAppID : QString();
}

QString TRunCommands::CompilingAppID() const {
  return FIsAppCompiling && compilingApp_ ? compilingApp_->GUIDText() : QString();
}

bool TRunCommands::CanCompile() const {
  return !FIsAppCompiling && !FIsAppRunning && AppsModule().CurrentApp();
}

bool TRunCommands::CanRun() const {
  return !FIsAppCompiling && !FIsAppRunning && TAppOutputFiles::Exists(TAppOutputFiles::Index);
}

QString TRunCommands::WhyRunIsOff() const {
  const TAppModule *app = AppsModule().CurrentApp();
  if (!app || FIsAppCompiling || FIsAppRunning || CanRun())
    return QString();
  const QString outputDir = app->FilePath.isEmpty() ? QString() : app->GetOutputDir();
  if (outputSeen_.OutputDir != outputDir ||
      outputSeen_.Generation != TAppOutputFiles::Generation()) {
    outputSeen_.OutputDir = outputDir;
    outputSeen_.Generation = TAppOutputFiles::Generation();
    outputSeen_.NoWholeApp = !outputDir.isEmpty() && TCompilerModule::LeftNoWholeApp(outputDir);
  }
  // Run would say the same, and serve nothing.
  if (outputSeen_.NoWholeApp)
    return IdeCore::NoWholeAppText();
  return Tr("There is no compiled app to run: compile the app first");
}

// ---- compile ------------------------------------------------------------------------------------

bool TRunCommands::CompileApp(TAppModule *app, bool debug, std::function<void(bool)> done) {
  if (FIsAppCompiling || !app)
    return false;
  if (FIsAppRunning)
    StopApp();

  FIsAppCompiling = true;
  host_.SetAppCompiling(true);
  compilingApp_ = app;
  app->SetCompiling(true); // its panels and editors take no edit until the compile ends
  compilingDebug_ = debug;
  compileDone_ = std::move(done);
  if (QDockWidget *messages = window_.MessagesDockPanel()) {
    messages->show();
    messages->raise();
  }
  host_.ResetCompilationMessages();

  progressForm_ = new TAppCompileProgressForm(window_.RunWindow());
  progressForm_->setWindowTitle(mvr::format(Tr("Compile %s"), app->AppName));
  connect(progressForm_, &TAppCompileProgressForm::CancelRequested, runner_,
          &IdeCore::TCompileRunner::Cancel);
  CompilerTimer_->start();

  const QString outputDir = app->GetOutputDir();
  const QString projectFile = app->FilePath;
  compileClock_.start();
  host_.LogCompiler(
      mvr::format(Tr("Compile starts at %s"), TimeOfDay(QTime::currentTime())));

  // The compiler is made here, on this thread, so that it takes the settings it reads at
  // creation from the configuration as it is now; then only the job's thread uses it.
  auto compiler = std::make_shared<TCompilerModule>();
  compiler->SetInDebugMode(debug);
  compiler->SetInCommandLineMode(false);
  const bool started = runner_->Start([compiler, projectFile, outputDir](TCompileSink &sink) {
    int errors = 0;
    compiler->OnCompilerError = [&sink, &errors](TCompilerModule *, const QString &text) {
      ++errors;
      sink.Error(text);
    };
    compiler->OnCompilerStatus = [&sink](TCompilerModule *, const QString &text, bool &cancel) {
      cancel = sink.CancelRequested();
      if (!cancel)
        sink.Status(text);
    };
    compiler->OnCompilerStatusEx = [&sink](TCompilerModule *, const QString &text,
                                           bool &cancel) {
      cancel = sink.CancelRequested();
      if (!cancel)
        sink.StatusEx(text);
    };
    compiler->CompileFromFile(projectFile, outputDir);
    TCompileOutcome outcome;
    outcome.Success = compiler->Success();
    // A cancel that came once the new app stood took nothing back: the app is built.
    outcome.Cancelled = compiler->Cancelled() && !compiler->AppInPlace();
    outcome.ErrorCount = qMax(errors, compiler->ErrorCount()); // every error line reported
    compiler->OnCompilerError = nullptr;
    compiler->OnCompilerStatus = nullptr;
    compiler->OnCompilerStatusEx = nullptr;
    return outcome;
  });
  if (!started) { // cannot happen while FIsAppCompiling guards it; stay consistent anyway
    TCompileOutcome failed;
    CompileEnded(failed);
    return false;
  }
  emit runStateChanged();
  return true;
}

void TRunCommands::CompileLines(const QList<TCompileLine> &lines) {
  for (const TCompileLine &line : lines) {
    if (line.Kind == TCompileLine::Error)
      host_.LogError(mvr::format(Tr("Error: %s"), line.Text));
    else
      host_.LogCompiler(line.Text);
  }
}

void TRunCommands::CompilerTimerTimer() {
  CompilerTimer_->stop();
  if (progressForm_)
    progressForm_->ShowCentred();
}

void TRunCommands::CompileEnded(const TCompileOutcome &outcome) {
  const qint64 elapsed = compileClock_.isValid() ? compileClock_.elapsed() : 0;
  const bool built = outcome.Built();
  struct TCleanUp { // whatever happens below, the compiling state ends
    TRunCommands *self;
    ~TCleanUp() {
      self->FIsAppCompiling = false;
      self->host_.SetAppCompiling(false);
      if (self->compilingApp_)
        self->compilingApp_->SetCompiling(false);
      self->CompilerTimer_->stop();
      if (self->progressForm_) {
        self->progressForm_->hide();
        self->progressForm_->deleteLater();
      }
      self->progressForm_ = nullptr;
      self->compilingApp_ = nullptr;
    }
  };
  std::function<void(bool)> done = std::move(compileDone_);
  compileDone_ = nullptr;
  {
    TCleanUp cleanUp{this};
    TAppOutputFiles::Refresh(); // the compile wrote (or removed) the output files
    if (built) {
      if (!compilingDebug_ && compilingApp_)
        compilingApp_->RaiseBuildNumber();
      host_.LogCompiler(Tr("Build success."));
    } else if (outcome.Cancelled) {
      host_.LogCompiler(Tr("Build cancelled."));
    } else {
      host_.LogCompiler(Tr("Build failed."));
    }
    host_.LogCompiler(mvr::format(
        Tr("Elapsed time: %s"), TimeOfDay(QTime(0, 0).addMSecs(static_cast<int>(elapsed)))));
  }
  emit runStateChanged();
  if (done)
    done(built);
}

bool TRunCommands::DebugApp(TAppModule *target, std::function<void()> done) {
  // The save may ask (a file name, a file changed outside) while another app comes to the
  // front; the compile and the run that follow take this app all the same.
  const QPointer<TAppModule> app = target;
  if (!app || FIsAppCompiling)
    return false;
  if ((app->FilePath.isEmpty() || app->IsModified()) && !app->Save())
    return false;
  const bool started = CompileApp(app, true, [this, app, done](bool built) {
    if (built && app)
      RunApp(app);
    if (done)
      done();
  });
  if (!started && done)
    done();
  return true;
}

// ---- run and stop -------------------------------------------------------------------------------

TAppDebuggerDockForm *TRunCommands::DebuggerForm(TAppModule *app) {
  if (!app || !app->DockForm())
    return nullptr;
  QWidget *panel = app->DockForm()->DocumentPanelBody(QString::fromLatin1(kDebuggerPanel));
  if (!panel)
    return nullptr;
  if (auto *form = panel->findChild<TAppDebuggerDockForm *>(QString(), Qt::FindDirectChildrenOnly))
    return form;
  auto *form = new TAppDebuggerDockForm(panel);
  form->AppModuleRef = app;
  if (QLayout *layout = panel->layout())
    layout->addWidget(form);
  return form;
}

void TRunCommands::RunApp(TAppModule *app) {
  if (!app)
    return;
  if (FIsAppRunning)
    StopApp();
  const QString panel = QString::fromLatin1(kDebuggerPanel);
  // Nothing is served: the preview must not go on showing an earlier run's page as this one.
  const auto nothingRuns = [this, app, &panel](const QString &why) {
    if (app->DockForm())
      app->DockForm()->CloseDocumentPanel(panel);
    ShowError(why);
    emit runStateChanged();
  };
  host_.LogCompiler(QStringLiteral("Launching."));

  StopDebugServer(); // the served folder changes only while the server is stopped
  // A compile that was killed midway left the previous app files aside: serve them, not the
  // bare template; what else it left (its temporary files, its mark) goes too. One that had no
  // previous app left no app to serve.
  if (const QString why = PutBackLeftOverApp(app, host_); !why.isEmpty()) {
    TAppOutputFiles::Refresh();
    nothingRuns(why);
    return;
  }
  const QString index = TProgramPaths::GetOutputIndex(app->GetOutputDir());
  if (const Shared::TMessage why = Shared::FileOpenError(index); !why.IsEmpty()) {
    // Removed, or something else put in its place, since the rules were last evaluated.
    TAppOutputFiles::Refresh();
    nothingRuns(why.Translated());
    return;
  }
  FLaunchedAppID = app->GUIDText();
  FRootDirPath = QFileInfo(index).absolutePath();
  const Shared::TDebuggerConfig &debugger = ProgramConfig().Debugger;
  const int port = debugger.PreviewPort();
  // A stored port that is none (hand-edited) is kept as it is; the run says which port it takes.
  if (!debugger.ServerPortIsAPort())
    host_.LogCompiler(mvr::format(Tr("The preview server port in the program options is \"%s\", "
                                     "which is not a port from 1 to 65535: the server listens on "
                                     "port %d"),
                                  debugger.StoredServerPort(), port));
  QString error;
  if (!HTTPServer_->Start(FRootDirPath, static_cast<quint16>(port), &error)) {
    if (error.isEmpty())
      error = mvr::format(Tr("The preview server cannot listen on port %d: the port is already "
                             "in use or not available."),
                          port);
    nothingRuns(error);
    return;
  }
  TAppDebuggerDockForm *form = DebuggerForm(app);
  if (app->DockForm()) {
    app->DockForm()->SetDocumentPanelCaption(panel,
                                             mvr::format(QStringLiteral("%s Debugger"), app->AppName));
    app->DockForm()->ShowDocumentPanel(panel);
  }
  if (form) {
    if (ProgramConfig().Debugger.BrowserWidth == -1)
      form->UpdateBrowserSize(app->Width, app->Height);
    form->NavigateToAppIndex(HTTPServer_->Port());
  }
  emit runStateChanged();
}

QString PutBackLeftOverApp(TAppModule *app, Designtime::IMainHost &host) {
  using Shared::TLeftOverCompile;
  switch (TCompilerModule::RestoreLeftOverAppFiles(app->GetOutputDir(), app->GetCacheDir())) {
  case TLeftOverCompile::None:
    return QString();
  case TLeftOverCompile::PreviousAppPutBack:
    host.LogCompiler(Tr("The last compile did not end: the previous app files have been put back"));
    return QString();
  case TLeftOverCompile::PreviousAppPartlyPutBack:
    return Tr("Some of the previous app files could not be put back");
  case TLeftOverCompile::FolderInUse:
    return mvr::format(
        Tr("The output folder %s is in use by another compile; try again when it has ended"),
        QDir::toNativeSeparators(app->GetOutputDir()));
  case TLeftOverCompile::NoWholeApp:
    break;
  }
  return IdeCore::NoWholeAppText();
}

void TRunCommands::FirstRequestServed() {
  if (!HTTPServer_->IsListening() || FIsAppRunning)
    return;
  FIsAppRunning = true;
  emit runStateChanged();
  emit RunningChanged(true);
}

void TRunCommands::StopDebugServer() {
  HTTPServer_->Stop(); // closes the port and waits for the connections to end
  const bool was = FIsAppRunning;
  FIsAppRunning = false;
  if (was)
    emit RunningChanged(false);
}

void TRunCommands::StopApp() {
  if (!FIsAppRunning && !HTTPServer_->IsListening())
    return;
  StopDebugServer();
  if (TAppModule *app = AppsModule().AppByGUID(FLaunchedAppID)) {
    if (app->DockForm())
      app->DockForm()->CloseDocumentPanel(QString::fromLatin1(kDebuggerPanel));
  }
  emit runStateChanged();
}

// ---- external browsers --------------------------------------------------------------------------

QString TRunCommands::BrowserName(const QString &path) {
  return mvr::format(Tr("%s browser"), TStrUtils::Capitalize(QFileInfo(path).completeBaseName()));
}

void TRunCommands::UpdateBrowserActions() {
  QToolBar *toolBar = window_.MainToolBar();
  for (QAction *action : std::as_const(browserActions_)) {
    if (toolBar)
      toolBar->removeAction(action);
    action->deleteLater();
  }
  browserActions_.clear();
  const QStringList paths = ProgramConfig().Debugger.Browsers.BrowsersPaths;
  for (int i = 0; i < paths.size(); ++i) {
    const QFileInfo file(paths[i]);
    if (!file.isFile())
      continue; // no button; the others keep their list positions as tags
    QIcon icon = DesktopIconOf(file.absoluteFilePath());
    if (icon.isNull())
      icon = QFileIconProvider().icon(file);
    if (icon.isNull() || icon.availableSizes().isEmpty())
      icon = window_.RunWindow()->style()->standardIcon(QStyle::SP_DesktopIcon);
    auto *action = new QAction(icon, QString(), window_.RunWindow());
    const QString name = BrowserName(paths[i]);
    action->setObjectName(mvr::format(QStringLiteral("ExternalBrowserAction%d"), i));
    action->setData(i); // the tag: its index in the browser list
    action->setIconText(name);
    action->setToolTip(mvr::format(Tr("Debug the current app with the \"%s\""), name));
    action->setStatusTip(action->toolTip());
    connect(action, &QAction::triggered, this,
            [this, action] { guarded([&] { DebugInBrowserActionExecute(action); }); });
    if (toolBar)
      toolBar->addAction(action);
    browserActions_.append(action);
  }
  UpdateBrowserActionStates();
}

void TRunCommands::UpdateBrowserActionStates() {
  const bool enabled = !FIsAppCompiling && AppsModule().CurrentApp() != nullptr;
  for (QAction *action : std::as_const(browserActions_))
    if (action->isEnabled() != enabled)
      action->setEnabled(enabled);
}

bool TRunCommands::StartBrowser(const QString &path, const QString &url, QString *error) {
  QProcess process;
  process.setProgram(path);
  process.setArguments({url});
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (process.startDetached())
    return true;
  if (error) {
    // "execv: Exec format error": the system's reason, as a sentence.
    QString reason = process.errorString().section(QStringLiteral(": "), -1).trimmed();
    if (!reason.isEmpty())
      reason[0] = reason[0].toUpper();
    if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
      reason += QLatin1Char('.');
    *error = BrowserStartError(path, reason);
  }
  return false;
}

QString TRunCommands::BrowserStartError(const QString &path, const QString &reason) {
  return mvr::format(Tr("The browser program \"%s\" cannot be started. %s"),
                     QDir::toNativeSeparators(path), reason);
}

QString TRunCommands::BrowserCannotStart(const QString &path) {
  QString reason = Shared::FileOpenReason(path).Translated();
  if (reason.isEmpty() && !QFileInfo(path).isExecutable())
    reason = Tr("It is not marked as executable.");
  if (reason.isEmpty())
    return QString();
  return BrowserStartError(path, reason);
}

void TRunCommands::DebugInBrowserActionExecute(QAction *action) {
  if (!action)
    return;
  const int index = action->data().toInt();
  // The button stays while its program is gone (taken away after the buttons were made): say so.
  const auto gone = [this, index] {
    const QStringList paths = ProgramConfig().Debugger.Browsers.BrowsersPaths;
    if (index < 0 || index >= paths.size())
      return true;
    const QString why = BrowserCannotStart(paths[index]);
    if (!why.isEmpty())
      ShowError(why);
    return !why.isEmpty();
  };
  const auto start = [this, index, gone] {
    // Only the app this server serves is shown: with the server not listening (the compile
    // failed, the port is taken) another program may answer on the port as if it were the app.
    if (!HTTPServer_->IsListening() || gone())
      return;
    const QStringList paths = ProgramConfig().Debugger.Browsers.BrowsersPaths;
    QString error;
    if (!StartBrowser(paths[index], TAppDebuggerDockForm::AppIndexUrl(HTTPServer_->Port()),
                      &error)) {
      ShowError(error);
      return;
    }
    host_.LogCompiler(QStringLiteral("Running."));
  };
  if (gone())
    return;
  // As the Run and Debug commands: what was typed into a panel of the app is stored first.
  TAppModule *app = AppsModule().CurrentApp();
  if (!app || (app->DockPanel() && !CommitPendingEdits(app->DockPanel())))
    return;
  if (FIsAppRunning || HTTPServer_->IsListening()) {
    start();
    return;
  }
  // Nothing runs: debug the app the button was pressed on first (through the save's dialogs,
  // whatever comes to the front meanwhile), then open the browser once it is served.
  DebugApp(app, [start] { guarded(start); });
}

} // namespace Mavorin::Ide
