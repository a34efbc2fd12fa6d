#include "ide/ideprogram.h"

#include "controls/controlbase.h"
#include "designer/commands/appcommands.h"
#include "designer/inspectors/inspectoritems.h"
#include "designer/services/programhint.h"
#include "designer/panels/apptoolsdockform.h"
#include "designer/services/iconfonts.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "ide/browserpanels.h"
#include "ide/mainform.h"
#include "ide/messagespanel.h"
#include "ide/programcommands.h"
#include "ide/programoptionsform.h"
#include "ide/toolscommands.h"
#include "ide/singleinstance.h"
#include "ide/theme.h"
#include "idecore/extassociation.h"
#include "shared/appplugins.h"
#include "shared/format.h"
#include "shared/i18n.h"
#include "shared/interruptsignals.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/requisites.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace Mavorin::Ide {

using namespace Mavorin::Designtime;
using namespace Mavorin::Shared;

namespace {

QString TimeText(const QTime &time) { return time.toString(QStringLiteral("hh:mm:ss.zzz")); }

void DefaultFatalBox(const QString &title, const QString &text) {
  QMessageBox box(QMessageBox::Critical, title, text);
  box.setTextFormat(Qt::PlainText); // the text may quote a path
  box.setDefaultButton(box.addButton(Tr("OK"), QMessageBox::AcceptRole));
  box.exec();
}

} // namespace

TIdeProgram::TIdeProgram(const QStringList &arguments) : TIdeProgram(arguments, TOptions()) {}

TIdeProgram::TIdeProgram(const QStringList &arguments, TOptions options)
    : arguments_(arguments), options_(std::move(options)) {
  if (options_.workingDir.isEmpty())
    options_.workingDir = QDir::currentPath();
  if (!options_.fatalBox)
    options_.fatalBox = DefaultFatalBox;
}

TIdeProgram::~TIdeProgram() {
  const bool restart = mainForm_ && mainForm_->RestartRequested();
  // The window goes (what its queue still held is refused): no later start reaches it.
  if (instance_)
    instance_->RefuseFromNowOn();
  mainForm_.reset();
  if (AppPluginsModule == plugins_.get())
    AppPluginsModule = nullptr;
  plugins_.reset();
  TDesignControl::SetDarkThemeProvider({});
  if (options_.installDialogs) {
    SetMessageService(nullptr);
    SetFileDialogs(nullptr);
  }
  TIconFonts::Uninstall();
  i18n_.reset();
  if (config_ && !config_->WrittenBack())
    CountOtherRuns();
  config_.reset(); // what the close did not write: all of it, or the changes since
  if (restart && instance_) {
    // The new process must find no running IDE, or it would hand its start over to this one.
    instance_->Release();
    const QString program = QCoreApplication::applicationFilePath();
    const bool started = options_.startProcess ? options_.startProcess(program, {})
                                               : QProcess::startDetached(program, {});
    if (!started)
      std::fprintf(stderr, "%s\n",
                   mvr::format(Tr("Cannot start \"%s\"."), program).toLocal8Bit().constData());
  }
}

void TIdeProgram::CountOtherRuns() {
  // Later starts that handed over counted themselves in the file meanwhile: keep their counts when
  // the whole tree is written back.
  if (!config_ || handOver_ || otherRunsCounted_)
    return;
  otherRunsCounted_ = true;
  TProgramConfig onDisk;
  onDisk.LoadFromFile(TProgramConfig::ConfigFilePath());
  const qint64 others = onDisk.Behaviour.ExecCount - startExecCount_;
  if (others > 0)
    config_->Config().Behaviour.ExecCount += others;
}

void TIdeProgram::WriteConfiguration() {
  if (!config_)
    return;
  CountOtherRuns();
  config_->WriteBack();
}

QString TIdeProgram::WebEngineHelperPath() {
  const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!fromEnvironment.isEmpty())
    return fromEnvironment;
  return QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
         QStringLiteral("/QtWebEngineProcess");
}

void TIdeProgram::PrepareEnvironment() {
  const QByteArray flag("--disable-logging");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.split(' ').contains(flag))
    flags = flags.trimmed().isEmpty() ? flag : flags.trimmed() + ' ' + flag;
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

bool TIdeProgram::RunsAsRoot() { return ::geteuid() == 0; }

bool TIdeProgram::PrepareSandbox(bool asRoot) {
  if (asRoot && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return asRoot;
}

int TIdeProgram::Start() {
  // The running IDE, if any, keeps the settings: a hand-over process changes only its run count.
  instance_ = std::make_unique<TSingleInstance>();
  bool first = instance_->TryBecomeFirst();
  auto answer = TSingleInstance::THandOver::Taken;
  if (!first) {
    answer = instance_->HandOver(TSingleInstance::AbsolutePaths(arguments_, options_.workingDir),
                                 options_.handOverTimeoutMs);
    // The running IDE's window is closing: this start opens its own once that one has ended
    // (and written its settings, which this one then reads).
    if (answer == TSingleInstance::THandOver::Refused)
      first = instance_->WaitToBecomeFirst(options_.takeOverTimeoutMs);
  }
  config_ = std::make_unique<TConfigSession>(first ? TConfigSession::SaveMode::WholeTree
                                                   : TConfigSession::SaveMode::ExecCountOnly);
  startExecCount_ = config_->Config().Behaviour.ExecCount;
  i18n_ = std::make_unique<TI18nModule>(config_->Config());
  // Qt's own dialogs and standard buttons speak the interface language too.
  i18n_->InstallQtTranslations({QStringLiteral("qtbase")});
  if (!first) {
    handOver_ = true;
    if (answer == TSingleInstance::THandOver::Taken)
      return 0;
    // Nothing opened the files anywhere: said, and a failing exit code.
    std::fprintf(stderr, "%s\n",
                 Tr("Quenlix Mavorin is already running but does not answer.").toLocal8Bit().constData());
    return 1;
  }

  if (!QFileInfo(WebEngineHelperPath()).isFile()) {
    options_.fatalBox(Tr("Fatal error"),
                      Tr("Quenlix Mavorin cannot continue because its embedded browser engine is "
                         "missing. Please, reinstall the product!"));
    return 0;
  }
  PrepareEnvironment();

  if (options_.installDialogs) {
    messageService_ = std::make_unique<TQtMessageService>();
    fileDialogs_ = std::make_unique<TQtFileDialogs>();
    SetMessageService(messageService_.get());
    SetFileDialogs(fileDialogs_.get());
  }
  // A project file opens the IDE from the file manager (an existing association is kept).
  TExtensionAssociation::AssociateFileExt(false);

  int exitCode = -1;
  FormCreateAndShow(&exitCode);
  return exitCode;
}

void TIdeProgram::FormCreateAndShow(int *exitCode) {
  startTime_ = QDateTime::currentDateTime();
  QElapsedTimer elapsed;
  elapsed.start();
  const bool dark = ProgramConfig().GUI.DarkTheme;
  ApplyInterfaceTheme(dark);
  TDesignControl::SetDarkThemeProvider([] { return ProgramConfig().GUI.DarkTheme; });
  RegisterInspectorItemClasses();
  InstallProgramHint();

  TRequisitesModule requisites;
  requisites.OnRequisiteError = [](TRequisitesModule *) {
    ShowError(Tr("Quenlix Mavorin detect a problem with the program requisites and cannot solve "
                 "it. Please, reinstall Quenlix Mavorin. The program cannot continue and must be "
                 "terminated now."));
  };
  if (!requisites.CheckRequisites()) {
    *exitCode = 1;
    return;
  }

  mainForm_ = std::make_unique<TMvIdeMainForm>();
  SetMainHost(mainForm_.get());
  mainForm_->SetSettingsWriter([this] { WriteConfiguration(); });
  mainForm_->LogInfo(mvr::format(Tr("Program starts at %s"), TimeText(startTime_.time())));
  if (options_.asRoot.value_or(RunsAsRoot()))
    mainForm_->LogInfo(Tr("Running as root: the embedded browser runs without its sandbox."));
  // Settings of General.xml that could not be read fell back to their defaults: say which.
  if (!config_->LoadErrors().isEmpty()) {
    mainForm_->LogInfo(mvr::format(Tr("The configuration file %s has values that cannot be read; "
                                      "their defaults are used:"),
                                   TProgramConfig::ConfigFilePath()));
    for (const QString &error : config_->LoadErrors())
      mainForm_->LogInfo(error);
  }
  // General.xml did not parse: it was kept aside and the defaults are used.
  if (!config_->DamagedFileNotice().isEmpty())
    mainForm_->LogInfo(config_->DamagedFileNotice());
  mainForm_->RunCommands()->ReportBrowsersWithoutButton();
  mainForm_->ApplyCaption();
  TIconFonts::Install();
  mainForm_->BuildImages(dark);

  mainForm_->LoadFormPosition();
  mainForm_->show();
  FormShow();

  const qint64 ms = elapsed.elapsed();
  mainForm_->LogInfo(mvr::format(Tr("Program started. Elapsed time: %s"),
                                 TimeText(QTime(0, 0).addMSecs(static_cast<int>(ms)))));
  mainForm_->LoadLayout();
  mainForm_->Messages()->ExpandAll();
  mainForm_->ShowGreeting();
  mainForm_->UpdateActions();

  // Later starts hand their paths over from now on.
  TMvIdeMainForm *form = mainForm_.get();
  instance_->Listen([form](const QStringList &paths, TSingleInstance::TAnswer answer) {
    form->OpenPaths(paths, std::move(answer));
  });
  // Once the window has closed, a later start opens its own (this one is ending).
  TSingleInstance *instance = instance_.get();
  QObject::connect(form, &TMvIdeMainForm::Closing, instance,
                   [instance] { instance->RefuseFromNowOn(); });
  // The start document opens once the window is on screen; relative paths are taken from the
  // folder the program started in, as a later start's handed-over paths are.
  const QStringList arguments = TSingleInstance::AbsolutePaths(arguments_, options_.workingDir);
  QTimer::singleShot(0, form, [form, arguments] { form->RunStartHandler(arguments); });
}

void TIdeProgram::FormShow() {
  // The plug-in registry, and its components' pictures appended to the control kinds' images.
  plugins_ = std::make_unique<TAppPluginsModule>();
  AppPluginsModule = plugins_.get();
  TAppToolsDockForm::AddPluginImages();
  for (const QString &message : plugins_->LoadMessages())
    mainForm_->LogInfo(message);
  // As root the embedded engine has no sandbox: the maker's remote pages open outside it.
  InstallBrowserPanels(mainForm_.get(), options_.asRoot.value_or(RunsAsRoot()));
  InstallAppCommands();
  InstallProgramCommands();
  InstallToolsCommands();
  mainForm_->InstallProgramOptions();
  // The first start gives the user the sample apps (an emptied samples folder gets them again).
  CopySamplesIntoEmptyFolder(TProgramPaths::GetProgramSamplesDirPath(),
                             TProgramPaths::GetUserSamplesDirPath());
}

int TIdeProgram::Exec() {
  // TERM, INT and HUP (kill, Ctrl+C, a closed terminal) end the program without its close
  // questions, as exit does: the window is freed, and with it a compile under way, which the
  // signal cancelled, is awaited while it puts the previous app back and lets the output folder
  // go; the configuration is written as at any end without the window's close.
  TInterruptScope interrupts;
  std::unique_ptr<QSocketNotifier> notifier;
  if (interrupts.WakeFd() >= 0) {
    notifier = std::make_unique<QSocketNotifier>(interrupts.WakeFd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::exit(1); });
  }
  return QApplication::exec();
}

} // namespace Mavorin::Ide
