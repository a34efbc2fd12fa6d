// Compile, debug, run and stop from the main window, in this process, with the real compiler,
// the preview server and the embedded browser: the sample app end to end, cancel, a failed
// build, the build number (and the options panel showing it), the enabling rules, a taken port,
// external browsers, the run-state channel, closing while an app runs, and the device preview
// panel.
#include "designer/appoptions/appoptionsform.h"
#include "designer/panels/appdebuggerdockform.h"
#include "designer/progress/appcompileprogressform.h"
#include "designer/commands/appcommands.h"
#include "designer/commands/editorcommands.h"
#include "designer/commands/outputfiles.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/browser/browserform.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "ide/compilefixture.h"
#include "ide/runstatechannel.h"
#include "ide/mainform.h"
#include "ide/messagespanel.h"
#include "ide/runcommands.h"
#include "ide/runstate.h"
#include "idecore/compilerunner.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "shared/requisites.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::BinDir;
using Mavorin::Test::FilesBelow;
using Mavorin::Test::FreePort;
using Mavorin::Test::HoldPort;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::SpinUntil;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TFakeFileDialogs;
using Mavorin::Test::WriteBytes;

namespace {

int Connect(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Only a guard against a hang: the server answers, or closes the connection, by itself.
  timeval timeout{Mavorin::Test::kHangGuardMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool Refused(quint16 port) {
  const int fd = Connect(port);
  if (fd < 0)
    return true;
  ::close(fd);
  return false;
}

// The head of the answer to "GET /" (status line and headers).
QByteArray HeadOfRoot(quint16 port) {
  const int fd = Connect(port);
  if (fd < 0)
    return {};
  const QByteArray request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                             "\r\nConnection: close\r\n\r\n";
  ::send(fd, request.constData(), request.size(), MSG_NOSIGNAL);
  QByteArray all;
  char buffer[8192];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
    all.append(buffer, n);
  ::close(fd);
  return all.left(all.indexOf("\r\n\r\n"));
}

// Runs a script in the page and waits for its result.
QVariant Evaluate(QWebEnginePage *page, const QString &script) {
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant &value) {
    result = value;
    done = true;
  });
  EXPECT_TRUE(SpinUntil([&] { return done; })) << "the page did not answer: " << script.toStdString();
  return result;
}

class RunCommandsWeb : public Mavorin::Test::TCompileTest {
protected:
  void Configure() override {
    ProgramConfig().Debugger.ServerPort = FreePort();
    ProgramConfig().Debugger.BrowserWidth = -1;
    ProgramConfig().Debugger.BrowserHeight = -1;
    ProgramConfig().Debugger.ZoomFactor = 1.0;
    ProgramConfig().Debugger.Browsers.BrowsersPaths.clear();
  }
  bool Enabled(const char *action) {
    form->UpdateActions();
    return form->Action(action)->isEnabled();
  }
  // Triggers a command and waits for its compile to end.
  void TriggerAndWaitForCompile(const char *action) {
    form->UpdateActions();
    ASSERT_TRUE(form->Action(action)->isEnabled()) << action;
    form->Action(action)->trigger();
    ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
  }
  quint16 Port() const { return static_cast<quint16>(ProgramConfig().Debugger.ServerPort); }
  // Compiles and runs `app`; `preview` is its device preview once the page shows the Main view.
  void CompileRunAndShow(TAppModule *app, TAppDebuggerDockForm *&preview) {
    TriggerAndWaitForCompile("CompileAppAction");
    form->Action("RunAppAction")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
    preview = TRunCommands::DebuggerForm(app);
    ASSERT_NE(preview, nullptr);
    QWebEnginePage *page = preview->BrowserForm()->Page();
    ASSERT_TRUE(SpinUntil(
        [&] { return Evaluate(page, "document.querySelector('#Main') !== null").toBool(); }));
  }
};

TEST_F(RunCommandsWeb, CompileRunAndStopTheSampleApp) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  const QString index = dir.Path() + "Hello/compiled/www/index.html";
  EXPECT_FALSE(QFile::exists(index));
  EXPECT_FALSE(Enabled("RunAppAction")) << "nothing compiled yet";
  EXPECT_TRUE(Enabled("CompileAppAction"));
  EXPECT_FALSE(Enabled("StopRunAppAction"));

  // Compile: everything that writes the project is off meanwhile.
  form->Action("CompileAppAction")->trigger();
  EXPECT_TRUE(run->IsAppCompiling());
  EXPECT_TRUE(form->IsAppCompiling());
  EXPECT_FALSE(form->Action("SaveAction")->isEnabled());
  EXPECT_FALSE(form->Action("CompileAppAction")->isEnabled());
  EXPECT_FALSE(form->close()) << "closing is refused while compiling";
  EXPECT_TRUE(app->IsCompiling());
  EXPECT_FALSE(app->DockForm()->isEnabled()) << "the app's panels and editors take no edit";
  ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
  EXPECT_TRUE(Enabled("CompileAppAction"));
  EXPECT_EQ(run->ProgressForm(), nullptr);
  EXPECT_FALSE(app->IsCompiling());
  EXPECT_TRUE(app->DockForm()->isEnabled());

  QStringList lines = CompilationLines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().startsWith("Compile starts at ")) << lines.first().toStdString();
  EXPECT_TRUE(lines.contains("Build success.")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.last().startsWith("Elapsed time: 00:00:"));
  EXPECT_FALSE(lines.join('\n').contains("Error: "));
  EXPECT_TRUE(QFile::exists(index));
  EXPECT_TRUE(Enabled("RunAppAction"));

  // A compile killed since (kill -9, a power loss) left its mark, the previous app aside and a
  // temporary file in the cache: Run serves the previous app and finishes what it left.
  const QString compiled = dir.Path() + "Hello/compiled/";
  const QByteArray appJs = ReadBytes(compiled + "www/app/scripts/app.js");
  const pid_t ended = ::fork();
  if (ended == 0)
    ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const QString leftOver =
      dir.Path() + "Hello/__cache/" + Mavorin::Shared::TemporaryFileName("Main_view.js", ended, 0);
  WriteBytes(leftOver, "");
  WriteBytes(compiled + ".mavorin-compile.unfinished", "");
  ASSERT_TRUE(QDir().mkpath(compiled + ".mavorin-previous"));
  ASSERT_TRUE(QFile::rename(compiled + "www/app/scripts/app.js",
                            compiled + ".mavorin-previous/www%2Fapp%2Fscripts%2Fapp.js"));
  WriteBytes(compiled + "www/app/scripts/app.js", "//__APP_ROUTES__");

  // Run: the preview panel loads the app from the loopback server.
  form->Action("RunAppAction")->trigger();
  EXPECT_EQ(ReadBytes(compiled + "www/app/scripts/app.js"), appJs);
  EXPECT_FALSE(QFileInfo::exists(compiled + ".mavorin-previous"));
  EXPECT_FALSE(QFileInfo::exists(compiled + ".mavorin-compile.unfinished"));
  EXPECT_FALSE(QFileInfo::exists(leftOver));
  EXPECT_TRUE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_EQ(app->DockForm()->DocumentPanelCaption("AppDebuggerDockPanel"), "Hello Debugger");
  EXPECT_TRUE(CompilationLines().contains("Launching."));
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); })) << "the preview asked for the app";
  EXPECT_EQ(run->LaunchedAppID(), app->GUIDText());
  EXPECT_EQ(run->RootDirPath(), QFileInfo(index).absolutePath());
  EXPECT_FALSE(Enabled("RunAppAction"));
  EXPECT_FALSE(Enabled("CompileAppAction"));
  EXPECT_FALSE(Enabled("DebugAppAction"));
  EXPECT_TRUE(Enabled("StopRunAppAction"));

  TAppDebuggerDockForm *preview = TRunCommands::DebuggerForm(app);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->SizesListComboBox->currentText(), "360x640") << "sized like the app";
  QWebEnginePage *page = preview->BrowserForm()->Page();
  ASSERT_TRUE(SpinUntil([&] {
    return Evaluate(page, "document.querySelector('#Main') !== null && "
                          "document.querySelector('#Greeting') !== null")
        .toBool();
  })) << "the page shows its views";
  EXPECT_EQ(page->url().host(), "127.0.0.1");
  EXPECT_EQ(page->url().port(), Port());

  const QByteArray head = HeadOfRoot(Port());
  EXPECT_TRUE(head.startsWith("HTTP/1.1 200")) << head.constData();
  EXPECT_TRUE(head.contains("Content-Type: text/html; charset=UTF-8")) << head.constData();
  EXPECT_TRUE(head.contains("Server: Mavorin Debugger (Indy powered)"));

  // Stop: the port refuses at once and the preview panel is closed.
  form->Action("StopRunAppAction")->trigger();
  EXPECT_TRUE(Refused(Port()));
  EXPECT_FALSE(run->IsAppRunning());
  EXPECT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_TRUE(Enabled("RunAppAction"));
  EXPECT_FALSE(Enabled("StopRunAppAction"));
}

// A run shows the app in a new page: Back leads to no page of the run before (its server is gone,
// its build may be too), and what the page before held goes with it.
TEST_F(RunCommandsWeb, ANewRunShowsTheAppWithoutTheHistoryOfTheRunBefore) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TAppDebuggerDockForm *preview = nullptr;
  ASSERT_NO_FATAL_FAILURE(CompileRunAndShow(app, preview));
  QWebEnginePage *page = preview->BrowserForm()->Page();
  Evaluate(page, "location.hash = '#/Second'");
  ASSERT_TRUE(SpinUntil([&] { return preview->BrowserForm()->CanGoBack(); }));
  EXPECT_TRUE(preview->GoBackAction->isEnabled());
  Evaluate(page, "window.shownBefore = true");

  form->Action("StopRunAppAction")->trigger();
  ASSERT_FALSE(run->IsAppRunning());
  form->Action("RunAppAction")->trigger();
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
  ASSERT_TRUE(SpinUntil([&] {
    return Evaluate(preview->BrowserForm()->Page(),
                    "!window.shownBefore && document.querySelector('#Main') !== null")
        .toBool();
  }));
  EXPECT_EQ(preview->BrowserForm()->Page()->history()->count(), 1);
  EXPECT_FALSE(preview->BrowserForm()->CanGoBack());
  EXPECT_FALSE(preview->GoBackAction->isEnabled());
}

// Run after a compile into the app's output folder that did not end, however and wherever it
// ended: the IDE's Cancel while the compile makes the app, or TERM or KILL to a command-line
// compile held there or in its code minimizer. With a previous app, Run serves it byte for byte
// and, when it had to put it back itself (after a KILL), says so. Without one, nothing half made
// looks like an app: Run is off (no index.html: a first compile writes its page once every other
// app file is written, with /minimize once the minimizer's files are); a KILL once the page is in
// place leaves the whole app, which Run serves.
TEST_F(RunCommandsWeb, RunServesNoHalfMadeApp) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  const QString out = dir.Path() + "Hello/compiled/";
  const QString held = dir.Path() + "held";
  // A minimizer that does its work at once.
  TempDir stubs;
  WriteBytes(stubs.File("java"), "#!/bin/sh\n{ cat \"$3\"; printf '/*min*/'; } > \"$5\"\n");
  QFile::setPermissions(stubs.File("java"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const auto tree = [&] { return FilesBelow(out + "www"); };
  enum TRoad { Cancel, Term, Kill };
  struct Case {
    const char *name;
    bool previous;
    TRoad road;
    bool inMinimizer;
    bool pagePlaced = false; // held once a first compile has put its page in place
  };
  const Case cases[] = {
      {"previous app, cancelled", true, Cancel, false},
      {"previous app, TERM in the compile", true, Term, false},
      {"previous app, TERM in the minimizer", true, Term, true},
      {"previous app, KILL in the compile", true, Kill, false},
      {"previous app, KILL in the minimizer", true, Kill, true},
      {"first compile, cancelled", false, Cancel, false},
      {"first compile, TERM in the compile", false, Term, false},
      {"first compile, TERM in the minimizer", false, Term, true},
      {"first compile, KILL in the compile", false, Kill, false},
      {"first compile, KILL in the minimizer", false, Kill, true},
      {"first compile, KILL with its page in place", false, Kill, false, true},
      {"first compile, cancelled with its page in place", false, Cancel, false, true},
  };
  const QString putBack = "The last compile did not end: the previous app files have been put back";
  const QString noApp =
      "The last compile did not end and there is no previous app to run: compile the app first";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(out).removeRecursively();
    QDir(dir.Path() + "Hello/__cache").removeRecursively();
    QMap<QString, QByteArray> before;
    if (c.previous) {
      TriggerAndWaitForCompile("CompileAppAction");
      ASSERT_TRUE(CompilationLines().contains("Build success."));
      before = tree();
      ASSERT_TRUE(before.contains("index.html"));
    }
    QFile::remove(held);
    const QByteArray hook = c.inMinimizer   ? "MAVORIN_TEST_PAUSE_IN_MINIMIZE"
                            : c.pagePlaced ? "MAVORIN_TEST_PAUSE_AFTER_PAGE"
                                           : "MAVORIN_TEST_PAUSE_AFTER_TEMPLATE";
    if (c.road == Cancel) {
      qputenv(hook, held.toLocal8Bit());
      form->Action("CompileAppAction")->trigger();
      const bool wasHeld = SpinUntil([&] { return QFileInfo::exists(held); });
      qunsetenv(hook);
      ASSERT_TRUE(wasHeld);
      ASSERT_NE(run->ProgressForm(), nullptr);
      run->ProgressForm()->CancelButton->click();
      ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
      // A cancel that comes once the page made the output an app takes nothing back.
      EXPECT_TRUE(CompilationLines().contains(c.pagePlaced ? "Build success." : "Build cancelled."))
          << CompilationLines().join('\n').toStdString();
    } else {
      QProcess cli;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(hook), held);
      env.insert("PATH", stubs.Path() + ":/usr/bin:/bin");
      cli.setProcessEnvironment(env);
      cli.setStandardInputFile(QProcess::nullDevice());
      QStringList args{projectFile};
      if (c.inMinimizer)
        args << "/minimize";
      cli.start(BinDir() + "MavorinCLI", args);
      Mavorin::Test::WaitUntil([&] {
        return QFileInfo::exists(held) || cli.state() == QProcess::NotRunning ||
               cli.waitForFinished(1);
      });
      ASSERT_TRUE(QFileInfo::exists(held)) << cli.readAllStandardOutput().toStdString();
      ASSERT_EQ(::kill(pid_t(cli.processId()), c.road == Term ? SIGTERM : SIGKILL), 0);
      ASSERT_TRUE(cli.waitForFinished(Mavorin::Test::kHangGuardMs));
    }
    TAppOutputFiles::Refresh();
    messages.Shown.clear();
    const bool canRun = Enabled("RunAppAction");
    if (canRun)
      form->Action("RunAppAction")->trigger();
    const QStringList lines = CompilationLines();
    if (c.previous) {
      ASSERT_TRUE(canRun);
      EXPECT_EQ(run->RunningAppID(), app->GUIDText()) << Shown().join('\n').toStdString();
      EXPECT_EQ(run->RootDirPath(), QFileInfo(out + "www/index.html").absolutePath());
      EXPECT_EQ(tree(), before);
      EXPECT_EQ(lines.contains(putBack), c.road == Kill) << lines.join('\n').toStdString();
      EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    } else if (c.pagePlaced) {
      // The app was whole, its page in place: it is served.
      ASSERT_TRUE(canRun);
      EXPECT_EQ(run->RunningAppID(), app->GUIDText()) << Shown().join('\n').toStdString();
      EXPECT_TRUE(QFileInfo::exists(out + "www/index.html"));
      EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-compile.unfinished"));
      EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    } else {
      EXPECT_FALSE(canRun) << "Run is on where a compile left no whole app";
      EXPECT_TRUE(run->RunningAppID().isEmpty()) << "a half-made app is served";
      EXPECT_FALSE(Shown().contains(noApp)) << Shown().join('\n').toStdString();
      EXPECT_FALSE(QFileInfo::exists(out + "www/index.html"));
      EXPECT_FALSE(Enabled("RunAppAction"));
      // Said where the user looks: the command's tip, and a line when its key is pressed.
      EXPECT_EQ(form->Action("RunAppAction")->toolTip(), noApp);
      QApplication::setActiveWindow(form.get());
      QTest::keyClick(form.get(), Qt::Key_F8);
      EXPECT_EQ(CompilationLines().mid(lines.size()), QStringList{noApp});
      EXPECT_TRUE(run->RunningAppID().isEmpty());
    }
    run->StopApp();
  }
  // A compile that ends makes the app Run serves.
  TriggerAndWaitForCompile("CompileAppAction");
  ASSERT_TRUE(CompilationLines().contains("Build success."));
  form->Action("RunAppAction")->trigger();
  EXPECT_EQ(run->RunningAppID(), app->GUIDText());
  EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-compile.unfinished"));
}

// Compiled output made or removed outside the IDE (a command-line compile, a file manager) is seen
// when the app's tab comes forward and when the program window is activated; an open of an
// output file that vanished meanwhile says so in the words of every other open.
TEST_F(RunCommandsWeb, OutputMadeOrRemovedOutsideIsSeenOnActivation) {
  InstallEditorCommands();
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  const char *const outputCommands[] = {"OpenAppJsFileAction", "OpenAppFixedFCssFileAction",
                                        "OpenAppScaledFCssFileAction",
                                        "OpenAppSharedCssStyleAction", "RunAppAction"};
  const auto expectOutputCommands = [&](bool enabled) {
    for (const char *command : outputCommands)
      EXPECT_EQ(Enabled(command), enabled) << command;
  };
  expectOutputCommands(false);
  QWidget other;
  other.show();
  const auto activate = [&] {
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
  };

  // Compiled from the command line while the IDE shows the app.
  QProcess cli;
  cli.start(BinDir() + "MavorinCLI", {projectFile});
  ASSERT_TRUE(cli.waitForFinished(Mavorin::Test::kHangGuardMs));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAll().constData();
  const QString output = app->GetOutputDir();
  ASSERT_TRUE(QFile::exists(TProgramPaths::GetAppJSFilePath(output)));
  expectOutputCommands(false); // nothing has told the window yet
  activate();
  expectOutputCommands(true);

  // Moved away: seen when the app's tab comes forward again.
  const QString aside = dir.Path() + "compiled-aside";
  ASSERT_TRUE(QDir().rename(output, aside));
  QTabWidget *site = form->DockSite();
  const int appTab = site->currentIndex();
  ASSERT_NE(CodeEditorsModule().CreateNewJsEditor(), nullptr);
  ASSERT_NE(site->currentIndex(), appTab);
  site->setCurrentIndex(appTab);
  QApplication::processEvents();
  ASSERT_EQ(AppsModule().CurrentApp(), app);
  expectOutputCommands(false);

  // Back, and seen on activation; then moved away again while the commands still show enabled:
  // the open and the run say the file is not there, and the command turns off.
  const struct {
    const char *Command;
    QString (*PathOf)(const QString &);
  } opens[] = {
      {"OpenAppJsFileAction", &TProgramPaths::GetAppJSFilePath},
      {"OpenAppFixedFCssFileAction", &TProgramPaths::GetAppFixedCSSFilePath},
      {"OpenAppScaledFCssFileAction", &TProgramPaths::GetAppScaledCSSFilePath},
      {"OpenAppSharedCssStyleAction", &TProgramPaths::GetAppSharedCSSFilePath},
      {"RunAppAction", &TProgramPaths::GetOutputIndex},
  };
  for (const auto &open : opens) {
    SCOPED_TRACE(open.Command);
    ASSERT_TRUE(QDir().rename(aside, output));
    activate();
    expectOutputCommands(true);
    ASSERT_TRUE(QDir().rename(output, aside));
    messages.Shown.clear();
    form->Action(open.Command)->trigger();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(messages.Shown[0].Text, "Cannot open file \"" + open.PathOf(output) +
                                          "\". The file does not exist.");
    EXPECT_FALSE(Enabled(open.Command));
  }

  // Something else put in a file's place (a folder, a pipe) while the commands still show
  // enabled: every road names it, in the same words.
  ASSERT_TRUE(QDir().rename(aside, output));
  for (const auto &open : opens) {
    for (const Mavorin::Test::TNonFile &kind : Mavorin::Test::kFolderAndPipe) {
      SCOPED_TRACE(std::string(open.Command) + ", " + kind.Kind);
      const QString path = open.PathOf(output);
      const QByteArray bytes = ReadBytes(path);
      activate();
      ASSERT_TRUE(Enabled(open.Command));
      ASSERT_TRUE(QFile::remove(path));
      ASSERT_TRUE(Mavorin::Test::MakeNonFile(kind, path));
      messages.Shown.clear();
      form->Action(open.Command)->trigger();
      ASSERT_EQ(messages.Shown.size(), 1);
      EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
      EXPECT_EQ(messages.Shown[0].Text,
                "Cannot open file \"" + path + "\". " + QString::fromLatin1(kind.Reason));
      EXPECT_FALSE(Enabled(open.Command));
      QDir(path).removeRecursively();
      QFile::remove(path);
      WriteBytes(path, bytes);
    }
  }
  EXPECT_FALSE(run->IsAppRunning());
  EXPECT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_TRUE(Refused(Port()));
}

// A compile held until the test lets it go (the test build's hook, once its output holds the
// bare template), so that it runs as long as the test needs whatever the machine's speed: the
// window answers meanwhile. A click on the Help menu opens it, with its commands usable; the
// events posted during the compile are handled before it ends; and nothing that writes the
// project or starts a compile or a run can be reached, by menu, tool bar or key.
TEST_F(RunCommandsWeb, TheWindowAnswersWhileACompileRuns) {
  projectFile = Mavorin::Test::CopySample("Hello", dir.Path());
  const QString held = dir.Path() + "held";
  TAppModule *app = AppsModule().OpenApp(projectFile);
  ASSERT_NE(app, nullptr);
  // Help > About this program (its panel is not made here).
  int aboutShown = 0;
  form->RegisterCommand("ProgramAboutAction", [&] { ++aboutShown; });
  form->UpdateActions();
  ASSERT_TRUE(form->Action("CompileAppAction")->isEnabled());

  // Timer ticks and posted events handled while the compile runs.
  int ticks = 0, postedHandled = 0;
  QTimer ticker;
  ticker.setInterval(20);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (!run->IsAppCompiling())
      return;
    ++ticks;
    QMetaObject::invokeMethod(
        form.get(), [&] { postedHandled += run->IsAppCompiling() ? 1 : 0; }, Qt::QueuedConnection);
  });
  qputenv("MAVORIN_TEST_PAUSE_AFTER_TEMPLATE", held.toLocal8Bit());
  form->Action("CompileAppAction")->trigger();
  ASSERT_TRUE(run->IsAppCompiling());
  ticker.start();
  const bool wasHeld = SpinUntil([&] { return QFileInfo::exists(held); });
  qunsetenv("MAVORIN_TEST_PAUSE_AFTER_TEMPLATE");
  ASSERT_TRUE(wasHeld);

  // The guard: no second compile, no run, no save, no close; a key of a command does nothing.
  form->UpdateActions();
  for (const char *id : {"CompileAppAction", "DebugAppAction", "RunAppAction", "SaveAction",
                         "SaveAllAction", "CloseAction", "OpenAction", "NewAppAction"})
    EXPECT_FALSE(form->Action(id)->isEnabled()) << id;
  EXPECT_FALSE(run->CompileApp(app, false));
  QTest::keyClick(form.get(), Qt::Key_F9, Qt::ControlModifier);
  EXPECT_FALSE(form->close()) << "closing is refused while compiling";

  // The Help menu opens on a click, and its commands can be used.
  QMenuBar *bar = form->menuBar();
  QAction *help = nullptr;
  for (QAction *item : bar->actions())
    if (item->menu() && item->menu()->objectName() == "HelpMenu")
      help = item;
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help).center());
  EXPECT_TRUE(SpinUntil([&] { return help->menu()->isVisible(); }))
      << "the Help menu opens while the compile runs";
  EXPECT_TRUE(run->IsAppCompiling());
  QAction *about = form->Action("ProgramAboutAction");
  ASSERT_TRUE(about->isEnabled());
  QTest::mouseClick(help->menu(), Qt::LeftButton, {},
                    help->menu()->actionGeometry(about).center());
  EXPECT_EQ(aboutShown, 1);
  EXPECT_TRUE(run->IsAppCompiling());
  EXPECT_FALSE(form->Action("SaveAction")->isEnabled());
  help->menu()->close();
  EXPECT_TRUE(SpinUntil([&] { return ticks >= 3 && postedHandled >= 2; }))
      << "the event loop ran while the compile did, and handled the events posted meanwhile";
  EXPECT_TRUE(run->IsAppCompiling());

  QFile::remove(held); // the compile goes on
  ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
  ticker.stop();
  EXPECT_TRUE(CompilationLines().contains("Build success.")) << CompilationLines().join('\n').toStdString();
  EXPECT_EQ(CompilationLines().filter("Compile starts at ").size(), 1) << "one compile only";
  EXPECT_TRUE(Enabled("CompileAppAction"));
  EXPECT_TRUE(Enabled("DebugAppAction"));
}

TEST_F(RunCommandsWeb, CancelAndFailureRaiseNoBuildNumberSuccessDoesDebugDoesNot) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  app->AutoincrementBuild = true;
  app->BuildNumber = 7;
  // The options panel shows the number and follows it.
  TAppOptionsDockForm::ShowAppOptions(app);
  TAppOptionsDockForm *options = TAppOptionsDockForm::Of(app);
  ASSERT_NE(options, nullptr);
  options->SetCurrentPage(1);
  auto *shown = options->Control<QSpinBox>("MavorinNumberEdit");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->value(), 7);

  // Cancel while the compile runs (held once it has laid out the template, however fast or slow
  // the machine): it stops at its next status report.
  const QString held = dir.Path() + "held";
  qputenv("MAVORIN_TEST_PAUSE_AFTER_TEMPLATE", held.toLocal8Bit());
  form->Action("CompileAppAction")->trigger();
  ASSERT_NE(run->ProgressForm(), nullptr);
  EXPECT_FALSE(run->ProgressForm()->isVisible()) << "shown only after 2.5 s";
  EXPECT_EQ(run->ProgressForm()->windowTitle(), "Compile Hello");
  EXPECT_EQ(run->ProgressForm()->window(), form.get()) << "a panel inside the main window";
  const bool wasHeld = SpinUntil([&] { return QFileInfo::exists(held); });
  qunsetenv("MAVORIN_TEST_PAUSE_AFTER_TEMPLATE");
  ASSERT_TRUE(wasHeld);
  run->ProgressForm()->CancelButton->click();
  EXPECT_EQ(run->ProgressForm()->windowTitle(), "Cancelling...");
  ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
  QStringList lines = CompilationLines();
  EXPECT_TRUE(lines.contains("Build cancelled.")) << lines.join('\n').toStdString();
  EXPECT_FALSE(lines.contains("Build success."));
  EXPECT_EQ(app->BuildNumber, 7);

  // A compile that reports an error fails, whatever the stages managed.
  QFile::resize(dir.Path() + "Hello/__project/views/Second.xml", 40);
  TriggerAndWaitForCompile("CompileAppAction");
  lines = CompilationLines();
  EXPECT_TRUE(lines.contains("Build failed.")) << lines.join('\n').toStdString();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const QString &l) { return l.startsWith("Error: "); }));
  EXPECT_EQ(app->BuildNumber, 7);
  EXPECT_FALSE(lines.join('\n').contains("Build number"));

  // Mend the view: Compile raises the number without marking the app modified; Debug never.
  ASSERT_TRUE(QFile::remove(dir.Path() + "Hello/__project/views/Second.xml"));
  ASSERT_TRUE(QFile::copy(Mavorin::Test::SourceDir() + "/samples/Hello/__project/views/Second.xml",
                          dir.Path() + "Hello/__project/views/Second.xml"));
  app->SetIsModified(false);
  TriggerAndWaitForCompile("CompileAppAction");
  EXPECT_TRUE(CompilationLines().contains("Build success."));
  EXPECT_EQ(app->BuildNumber, 8);
  EXPECT_EQ(shown->value(), 8);
  EXPECT_FALSE(options->HasEdits());
  EXPECT_FALSE(app->IsModified());
  TriggerAndWaitForCompile("DebugAppAction");
  EXPECT_TRUE(CompilationLines().contains("Build success."));
  EXPECT_EQ(app->BuildNumber, 8);
  EXPECT_EQ(shown->value(), 8);
  EXPECT_TRUE(SpinUntil([&] { return run->IsAppRunning(); })) << "Debug runs after the build";
  // A new compile stops the running app first.
  form->Action("StopRunAppAction")->trigger();
  EXPECT_FALSE(run->IsAppRunning());
}

TEST_F(RunCommandsWeb, ANeverSavedAppIsSavedFirstOrNotCompiled) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  ASSERT_NE(app, nullptr);
  // The save dialog is cancelled: nothing compiles.
  form->Action("CompileAppAction")->trigger();
  EXPECT_FALSE(run->IsAppCompiling());
  EXPECT_TRUE(CompilationLines().isEmpty());
  // Saved into a folder: the compile runs.
  dialogs.saveAnswers << dir.Path() + "Fresh/Fresh.mvr";
  TriggerAndWaitForCompile("CompileAppAction");
  EXPECT_TRUE(app->FilePath.startsWith(dir.Path()) && app->FilePath.endsWith("/Fresh.mvr"))
      << app->FilePath.toStdString();
  EXPECT_TRUE(CompilationLines().contains("Build success.")) << CompilationLines().join('\n').toStdString();
}

// A port in the configuration that is no port number (hand-edited): the server listens on the
// default port and the preview opens that same port; never a random port nobody opens. The run
// says so in the messages, with the stored value, which stays as it was; a port number is used
// without a word.
TEST_F(RunCommandsWeb, APortOutOfRangeRunsOnTheDefaultPort) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TriggerAndWaitForCompile("CompileAppAction");
  const QString said = "The preview server port in the program options is \"%1\", which is not a "
                       "port from 1 to 65535: the server listens on port 8888";
  const auto runLines = [&] {
    const QStringList lines = CompilationLines();
    return lines.mid(lines.lastIndexOf("Launching.") + 1);
  };
  form->Action("RunAppAction")->trigger();
  EXPECT_EQ(runLines(), QStringList());
  run->StopApp();
  for (const QByteArray configured : {"0", "-1", "65536", "abc"}) {
    SCOPED_TRACE(configured.constData());
    ProgramConfig().LoadFromBytes(
        "<data PropFormat=\"node\"><TProgramConfig><Debugger><ServerPort>" + configured +
        "</ServerPort></Debugger></TProgramConfig></data>");
    messages.Shown.clear();
    form->Action("RunAppAction")->trigger();
    EXPECT_EQ(runLines(), QStringList{said.arg(QString::fromLatin1(configured))});
    EXPECT_EQ(ProgramConfig().Debugger.StoredServerPort(), QString::fromLatin1(configured))
        << "the stored port was changed";
    TAppDebuggerDockForm *preview = TRunCommands::DebuggerForm(app);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(TAppDebuggerDockForm::AppIndexUrl(), "http://127.0.0.1:8888");
    if (run->ServerPort() != 0) {
      EXPECT_EQ(run->ServerPort(), 8888);
      EXPECT_TRUE(SpinUntil([&] { return preview->BrowserForm()->Page()->url().port() == 8888; }));
      EXPECT_TRUE(messages.Shown.isEmpty());
    } else { // another program holds the default port: said with its number
      ASSERT_EQ(messages.Shown.size(), 1);
      EXPECT_TRUE(messages.Shown[0].Text.contains("8888")) << messages.Shown[0].Text.toStdString();
    }
    run->StopApp();
  }
}

// The port taken after an earlier run: said, and the preview does not come back with the earlier
// run's page as if the app ran.
TEST_F(RunCommandsWeb, ATakenPortIsReportedAndNothingRuns) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TAppDebuggerDockForm *preview = nullptr;
  CompileRunAndShow(app, preview);
  ASSERT_NE(preview, nullptr);
  form->Action("StopRunAppAction")->trigger();
  ASSERT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  const int holder = HoldPort(Port());
  ASSERT_GE(holder, 0);

  form->Action("RunAppAction")->trigger();
  ::close(holder);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(messages.Shown[0].Text.contains(QString::number(Port())))
      << messages.Shown[0].Text.toStdString();
  QApplication::processEvents();
  EXPECT_FALSE(run->IsAppRunning());
  EXPECT_TRUE(Enabled("RunAppAction"));
  EXPECT_FALSE(Enabled("StopRunAppAction"));
  EXPECT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"))
      << "the earlier run's page shown as the running app";
}

TEST_F(RunCommandsWeb, ExternalBrowsersDebugFirstAndReportAFailedStart) {
  // A "browser" that writes the address it was given.
  const QString out = dir.File("browser-args.txt");
  const QString script = dir.File("bin/fakebrowser");
  QDir().mkpath(dir.File("bin"));
  Mavorin::Test::WriteBytes(script, ("#!/bin/sh\necho \"$@\" > '" + out + "'\n").toUtf8());
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
  const QString broken = dir.File("bin/notabrowser");
  Mavorin::Test::WriteBytes(broken, "not a program");
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {dir.File("bin/missing"), script, broken};
  run->UpdateBrowserActions();
  const QList<QAction *> actions = run->BrowserActions();
  ASSERT_EQ(actions.size(), 2) << "the missing browser gets no button";
  EXPECT_EQ(actions[0]->data().toInt(), 1);
  EXPECT_EQ(actions[1]->data().toInt(), 2);
  EXPECT_EQ(actions[0]->toolTip(), "Debug the current app with the \"Fakebrowser browser\"");
  EXPECT_FALSE(actions[0]->icon().isNull());
  EXPECT_TRUE(form->MainToolBar()->actions().contains(actions[0]));
  form->UpdateActions();
  EXPECT_FALSE(actions[0]->isEnabled()) << "no current app";

  // Rebuilt wholesale: the old buttons go.
  run->UpdateBrowserActions();
  EXPECT_EQ(form->MainToolBar()->actions().count(actions[0]), 0);
  ASSERT_EQ(run->BrowserActions().size(), 2);

  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  form->UpdateActions();
  QAction *fake = run->BrowserActions()[0];
  ASSERT_TRUE(fake->isEnabled());
  fake->trigger(); // nothing runs: debug first, then the browser
  ASSERT_TRUE(SpinUntil([&] { return QFile::exists(out) && QFile(out).size() > 0; }));
  EXPECT_EQ(Mavorin::Test::ReadBytes(out).trimmed(),
            QByteArray("http://127.0.0.1:") + QByteArray::number(Port()));
  EXPECT_TRUE(CompilationLines().contains("Build success."));
  EXPECT_TRUE(CompilationLines().contains("Running."));
  EXPECT_TRUE(messages.Shown.isEmpty());

  // A browser whose program the system refuses to start (marked as a program, but none): the
  // program and the reason are said, and nothing claims that the app runs.
  {
    QFile::setPermissions(broken, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    const int lines = CompilationLines().size();
    run->BrowserActions()[1]->trigger();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(messages.Shown[0].Text,
              "The browser program \"" + broken + "\" cannot be started. Exec format error.");
    EXPECT_EQ(CompilationLines().size(), lines) << CompilationLines().join('\n').toStdString();
  }

  // The program of a button is gone, something else stands there, or it is not marked as a
  // program: the button says so and neither compiles nor writes "Running.", whether or not an
  // app runs.
  const auto plainFile = [&] {
    Mavorin::Test::WriteBytes(script, "#!/bin/sh\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  };
  const struct {
    const char *What;
    std::function<void()> Make;
    QString Reason;
  } gone[] = {
      {"removed", [&] { QFile::remove(script); }, "The file does not exist."},
      {"a folder", [&] { QDir().mkpath(script); }, "It is a folder, not a file."},
      {"not executable", plainFile, "It is not marked as executable."},
  };
  for (const bool running : {true, false}) {
    if (!running)
      run->StopApp();
    for (const auto &g : gone) {
      SCOPED_TRACE(std::string(g.What) + (running ? ", app running" : ", nothing running"));
      QDir(script).removeRecursively();
      QFile::remove(script);
      g.Make();
      messages.Shown.clear();
      const int lines = CompilationLines().size();
      run->BrowserActions()[0]->trigger();
      QApplication::processEvents();
      EXPECT_FALSE(run->IsAppCompiling());
      ASSERT_EQ(messages.Shown.size(), 1);
      EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
      EXPECT_EQ(messages.Shown[0].Text, "The browser program \"" + script +
                                            "\" cannot be started. " + g.Reason);
      EXPECT_EQ(CompilationLines().size(), lines) << CompilationLines().join('\n').toStdString();
    }
  }
}

// An external browser is started on the app this server serves, and only then: when the server
// cannot listen (another program holds the port) or the compile failed, nothing is started and
// nothing says that the app runs, though another program answers on the port. While the app
// runs, the browser and the preview's Home go to the port it is served on, also after the port of
// the options changed.
TEST_F(RunCommandsWeb, AnExternalBrowserStartsOnlyOnTheServedApp) {
  const QString out = dir.File("browser-args.txt");
  const QString script = dir.File("bin/fakebrowser");
  QDir().mkpath(dir.File("bin"));
  WriteBytes(script, ("#!/bin/sh\necho \"$@\" >> '" + out + "'\n").toUtf8());
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
  ProgramConfig().Debugger.Browsers.BrowsersPaths = {script};
  run->UpdateBrowserActions();
  ASSERT_EQ(run->BrowserActions().size(), 1);
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  form->UpdateActions();
  // Clicks the browser's button while nothing runs and waits for its compile (and run) to end;
  // the browsers it started (a browser runs detached: what started it ends at once).
  const auto click = [&] {
    messages.Shown.clear(); // the compile starts the compilation lines again
    Mavorin::Test::AdoptedPrograms adopted;
    run->BrowserActions()[0]->trigger();
    EXPECT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
    const QList<qint64> browsers = adopted.Named("fakebrowser");
    EXPECT_TRUE(Mavorin::Test::AdoptedPrograms::AwaitEnd(browsers));
    return browsers.size();
  };

  // Another program listens on the port: said, and neither a browser nor "Running.".
  {
    const int holder = HoldPort(Port());
    ASSERT_GE(holder, 0);
    EXPECT_EQ(click(), 0);
    ::close(holder);
    EXPECT_TRUE(CompilationLines().contains("Build success."));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(messages.Shown[0].Text.contains(QString::number(Port())))
        << messages.Shown[0].Text.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << ReadBytes(out).constData();
    EXPECT_FALSE(CompilationLines().contains("Running."));
    EXPECT_FALSE(run->IsAppRunning());
  }

  // Served: the browser goes to the server's port, and so it does (and the preview's Home) once
  // the port of the options changed while the app runs.
  const quint16 served = Port();
  EXPECT_EQ(click(), 1);
  ASSERT_TRUE(SpinUntil([&] { return QFile::exists(out); }));
  EXPECT_EQ(ReadBytes(out).trimmed(), "http://127.0.0.1:" + QByteArray::number(served));
  EXPECT_TRUE(CompilationLines().contains("Running."));
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
  ProgramConfig().Debugger.ServerPort = FreePort();
  ASSERT_NE(Port(), served);
  QFile::remove(out);
  run->BrowserActions()[0]->trigger();
  ASSERT_TRUE(SpinUntil([&] { return QFile::exists(out) && QFile(out).size() > 0; }));
  EXPECT_EQ(ReadBytes(out).trimmed(), "http://127.0.0.1:" + QByteArray::number(served));
  TAppDebuggerDockForm *preview = TRunCommands::DebuggerForm(app);
  ASSERT_NE(preview, nullptr);
  QWebEnginePage *page = preview->BrowserForm()->Page();
  page->setUrl(QUrl("about:blank"));
  ASSERT_TRUE(SpinUntil([&] { return page->url().scheme() == "about"; }));
  preview->GoHomeAction->trigger(); // the app's start page, in a new page
  EXPECT_TRUE(SpinUntil([&] { return preview->BrowserForm()->Page()->url().port() == served; }))
      << preview->BrowserForm()->Page()->url().toString().toStdString();
  run->StopApp();
  QFile::remove(out);

  // A compile that fails: nothing is served, nothing started.
  QFile::resize(dir.Path() + "Hello/__project/views/Second.xml", 40);
  EXPECT_EQ(click(), 0);
  EXPECT_TRUE(CompilationLines().contains("Build failed."));
  EXPECT_FALSE(QFile::exists(out)) << ReadBytes(out).constData();
  EXPECT_FALSE(CompilationLines().contains("Running."));
  EXPECT_FALSE(run->IsAppRunning());
}

TEST_F(RunCommandsWeb, RunStateChannelAndClosingWhileRunning) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TriggerAndWaitForCompile("CompileAppAction");
  const QString channel = TRunStateListener::DefaultName();

  // "close" while nothing runs changes nothing; other texts are ignored.
  ASSERT_TRUE(TRunStateListener::Send(channel, "close"));
  ASSERT_TRUE(TRunStateListener::Send(channel, "launchedx"));
  ASSERT_TRUE(SpinUntil([&] { return Mavorin::Test::RunStateMessagesHandled(*run); }));
  EXPECT_FALSE(CompilationLines().contains("Running."));

  form->Action("RunAppAction")->trigger();
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
  ASSERT_TRUE(TRunStateListener::Send(channel, "launched"));
  EXPECT_TRUE(SpinUntil([&] { return CompilationLines().contains("Running."); }));

  // Closing the program asks, No by default; No keeps it running.
  messages.Answers << mrNo;
  EXPECT_FALSE(form->close());
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Hello is running. Confirm close the program?");
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbNo);
  EXPECT_TRUE(run->IsAppRunning());

  // The launcher asks to stop.
  ASSERT_TRUE(TRunStateListener::Send(channel, "close"));
  EXPECT_TRUE(SpinUntil([&] { return !run->IsAppRunning(); }));
  EXPECT_TRUE(Refused(Port()));
  EXPECT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));

  // Closing the preview panel while the app runs stops it.
  form->Action("RunAppAction")->trigger();
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
  QTabWidget *site = app->DockForm()->AppDockSite();
  const int tab = site->indexOf(app->DockForm()->DocumentPanel("AppDebuggerDockPanel"));
  ASSERT_GE(tab, 0);
  emit site->tabCloseRequested(tab);
  EXPECT_FALSE(run->IsAppRunning());
  EXPECT_TRUE(Refused(Port()));
}

TEST_F(RunCommandsWeb, ClosingTheRunningAppStopsItAndCompileIsFreeForTheNextApp) {
  InstallAppCommands();
  const struct {
    const char *Name;
    std::function<bool(TAppModule *hello)> Close; // true when the program is still open
  } ways[] = {
      {"its tab",
       [&](TAppModule *hello) {
         emit form->DockSite()->tabCloseRequested(form->DockSite()->indexOf(hello->DockPanel()));
         return true;
       }},
      {"Close all",
       [&](TAppModule *) {
         form->UpdateActions();
         form->Action("CloseAllAction")->trigger();
         return true;
       }},
      {"exit",
       [&](TAppModule *) {
         messages.Answers << mrYes;
         EXPECT_TRUE(form->close());
         return false;
       }},
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.Name);
    TAppModule *hello = OpenHello();
    ASSERT_NE(hello, nullptr);
    if (!Enabled("RunAppAction"))
      TriggerAndWaitForCompile("CompileAppAction");
    form->Action("RunAppAction")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
    // Close all takes this app too: the test holds it only as long as it is open.
    QPointer<TAppModule> next = AppsModule().CreateApp(360, 640);
    EXPECT_FALSE(Enabled("CompileAppAction")) << "an app runs";

    const bool open = way.Close(hello);
    EXPECT_EQ(AppsModule().AppByGUID(run->LaunchedAppID()), nullptr) << "Hello is closed";
    EXPECT_TRUE(Refused(Port()));
    EXPECT_FALSE(run->IsAppRunning());
    EXPECT_TRUE(run->RunningAppID().isEmpty());
    if (!open)
      break;
    if (!next)
      next = AppsModule().CreateApp(360, 640);
    EXPECT_EQ(AppsModule().CurrentApp(), next.data());
    EXPECT_TRUE(Enabled("CompileAppAction")) << "free for the next app";
    EXPECT_FALSE(Enabled("StopRunAppAction"));
    ASSERT_TRUE(AppsModule().CloseAll());
  }
}

// A run stopped while another app is in front closes the preview of the app in the background:
// its own tabs move to the designer or the events editor beside the preview, and the app in front
// stays in front and current, the one the commands act on.
TEST_F(RunCommandsWeb, ARunStoppedBehindAnotherAppLeavesThatAppInFrontAndCurrent) {
  InstallAppCommands();
  const struct {
    const char *Name;
    bool EventsEditor; // the running app's events editor is open beside its preview
    std::function<void()> Stop;
  } cases[] = {
      {"Stop, beside the designer", false, [&] { form->Action("StopRunAppAction")->trigger(); }},
      {"Stop, beside the events editor", true,
       [&] { form->Action("StopRunAppAction")->trigger(); }},
      {"the launcher, beside the events editor", true,
       [&] { ASSERT_TRUE(TRunStateListener::Send(TRunStateListener::DefaultName(), "close")); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir folder;
    TAppModule *behind = OpenHello(folder.Path());
    ASSERT_NE(behind, nullptr);
    if (c.EventsEditor)
      behind->ShowControlCode(behind);
    TriggerAndWaitForCompile("CompileAppAction");
    form->Action("RunAppAction")->trigger();
    ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
    TAppModule *front = AppsModule().CreateApp(360, 640);
    ASSERT_EQ(form->DockSite()->currentWidget(), front->DockPanel());

    c.Stop();
    ASSERT_TRUE(SpinUntil([&] { return !run->IsAppRunning(); }));
    EXPECT_FALSE(behind->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
    QApplication::processEvents();
    EXPECT_EQ(form->DockSite()->currentWidget(), front->DockPanel());
    EXPECT_EQ(AppsModule().CurrentApp(), front);
    EXPECT_FALSE(Enabled("RunAppAction")) << "the app in front has no build";
    EXPECT_TRUE(AppsModule().CloseAll());
  }
}

TEST_F(RunCommandsWeb, ACompileRefusesToCloseOnlyItsOwnApp) {
  TAppModule *other = AppsModule().CreateApp(360, 640);
  const QString otherId = other->GUIDText();
  TAppModule *hello = OpenHello();
  ASSERT_NE(hello, nullptr);
  form->Action("CompileAppAction")->trigger();
  ASSERT_TRUE(run->IsAppCompiling());
  QTabWidget *site = form->DockSite();
  emit site->tabCloseRequested(site->indexOf(hello->DockPanel()));
  EXPECT_EQ(Shown(), QStringList{"Hello is being compiled. Wait for the compile to end before "
                                 "closing it."});
  EXPECT_EQ(AppsModule().AppByGUID(hello->GUIDText()), hello);
  emit site->tabCloseRequested(site->indexOf(other->DockPanel()));
  EXPECT_EQ(AppsModule().AppByGUID(otherId), nullptr) << "another app closes as usual";
  EXPECT_EQ(messages.Shown.size(), 1);
  EXPECT_TRUE(run->IsAppCompiling()) << "the compile goes on";
  ASSERT_TRUE(SpinUntil([&] { return !run->IsAppCompiling(); }));
  EXPECT_TRUE(CompilationLines().contains("Build success."));
}

TEST_F(RunCommandsWeb, TheExitQuestionNamesTheRunningAppNotTheCurrentOne) {
  TAppModule *hello = OpenHello();
  ASSERT_NE(hello, nullptr);
  TriggerAndWaitForCompile("CompileAppAction");
  form->Action("RunAppAction")->trigger();
  ASSERT_TRUE(SpinUntil([&] { return run->IsAppRunning(); }));
  AppsModule().CreateApp(360, 640);
  ASSERT_EQ(AppsModule().CurrentApp()->AppName, "New App 1");

  messages.Answers << mrNo;
  EXPECT_FALSE(form->close());
  EXPECT_EQ(Shown(), QStringList{"Hello is running. Confirm close the program?"});

  // The running app's document is gone without its close (nothing stopped the run).
  AppsModule().RemoveApp(hello);
  ASSERT_TRUE(run->IsAppRunning());
  messages.Shown.clear();
  messages.Answers << mrNo;
  EXPECT_FALSE(form->close());
  EXPECT_EQ(Shown(), QStringList{"The debugger is running. Confirm close the program?"});
}

// In the main window, on the running app: a size typed into the preview's size box and
// confirmed with either Enter key applies, and the page takes that size.
TEST_F(RunCommandsWeb, ATypedSizeAppliesInTheRunningAppsPreview) {
  TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  TAppDebuggerDockForm *preview = nullptr;
  ASSERT_NO_FATAL_FAILURE(CompileRunAndShow(app, preview));
  QWebEnginePage *page = preview->BrowserForm()->Page();
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char *Typed;
    QSize Size;
  } cases[] = {{Qt::Key_Return, Qt::NoModifier, "700x250", {700, 250}},
               {Qt::Key_Enter, Qt::KeypadModifier, "500x420", {500, 420}}};
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), Mavorin::Test::kHangGuardMs));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Typed);
    QLineEdit *edit = preview->SizesListComboBox->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == preview->SizesListComboBox || focus == edit);
    edit->selectAll();
    QTest::keyClicks(focus, c.Typed);
    QTest::keyClick(focus, c.Key, c.Modifiers);
    EXPECT_EQ(preview->BrowserPanel()->ContentSize(), c.Size);
    EXPECT_EQ(preview->ScreenNamesComboBox->currentText(), "Custom size");
    const QString size = QString("%1x%2").arg(c.Size.width()).arg(c.Size.height());
    EXPECT_TRUE(SpinUntil([&] {
      return Evaluate(page, "innerWidth + 'x' + innerHeight").toString() == size;
    })) << Evaluate(page, "innerWidth + 'x' + innerHeight").toString().toStdString();
  }
}

// Showcase (360 x 640) in the device preview at 100 %: the web view is the device's size and no
// view of the app scrolls sideways, in the page or around it.
TEST_F(RunCommandsWeb, TheDevicePreviewShowsEveryShowcaseViewWithoutASidewaysScrollBar) {
  projectFile = Mavorin::Test::CopySample("Showcase", dir.Path());
  TAppModule *app = AppsModule().OpenApp(projectFile);
  ASSERT_NE(app, nullptr);
  TAppDebuggerDockForm *preview = nullptr;
  ASSERT_NO_FATAL_FAILURE(CompileRunAndShow(app, preview));
  QWebEnginePage *page = preview->BrowserForm()->Page();
  EXPECT_EQ(preview->SizesListComboBox->currentText(), "360x640");
  EXPECT_DOUBLE_EQ(preview->ZoomFactor(), 1.0);
  EXPECT_EQ(preview->BrowserForm()->WebView()->size(), QSize(360, 640));
  for (const char *view : {"Main", "Display", "Media", "Buttons", "Inputs", "Choices"}) {
    SCOPED_TRACE(view);
    Evaluate(page, QString("location.hash = '#/%1'").arg(view));
    ASSERT_TRUE(SpinUntil([&] {
      return Evaluate(page, QString("!!document.querySelector('#%1')").arg(view)).toBool();
    }));
    // [scrollWidth, clientWidth] of the document and of the view, and the window's size.
    const QStringList sizes =
        Evaluate(page, QString("(() => { const d = document.documentElement, "
                               "v = document.querySelector('#%1'); return [d.scrollWidth, "
                               "d.clientWidth, v.scrollWidth, v.clientWidth, innerWidth, "
                               "innerHeight].join(' '); })()")
                           .arg(view))
            .toString()
            .split(' ');
    ASSERT_EQ(sizes.size(), 6);
    EXPECT_EQ(sizes[0], sizes[1]) << "the document scrolls sideways";
    EXPECT_EQ(sizes[2], sizes[3]) << "the view scrolls sideways";
    EXPECT_EQ(sizes[4] + "x" + sizes[5], "360x640");
  }
  // The panel fits the room the window gives it: the scroll box has no sideways bar either.
  EXPECT_FALSE(preview->PanelBrowserScrollBox->horizontalScrollBar()->isVisible());
}

// ---- the device preview panel -------------------------------------------------------------------

class DevicePreviewWeb : public ::testing::Test {
protected:
  void SetUp() override {
    ProgramConfig().Debugger.BrowserWidth = -1;
    ProgramConfig().Debugger.BrowserHeight = -1;
    ProgramConfig().Debugger.ZoomFactor = 1.0;
  }
  static void PressEnter(QComboBox *box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &press);
  }
  TempHome home;
};

TEST_F(DevicePreviewWeb, PresetsTypedSizesRotateAndTheStoredSize) {
  TAppDebuggerDockForm form;
  form.resize(1200, 1100);
  form.show();
  EXPECT_EQ(form.SizesListComboBox->currentText(), "360x640") << "first start";
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(360, 640));
  EXPECT_EQ(ProgramConfig().Debugger.BrowserWidth, 360);
  EXPECT_EQ(form.SizesListComboBox->count(), 14);
  EXPECT_EQ(form.ScreenNamesComboBox->count(), 59);
  EXPECT_EQ(form.ScreenNamesComboBox->currentText(), "Custom size");
  EXPECT_EQ(form.ScreenNamesComboBox->maxVisibleItems(), 29);

  form.ScreenNamesComboBox->setCurrentText("iPhone 12");
  form.ScreenNamesComboBoxSelect();
  EXPECT_EQ(form.SizesListComboBox->currentText(), "390x844");
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(390, 844));
  EXPECT_EQ(ProgramConfig().Debugger.BrowserWidth, 390);
  EXPECT_EQ(ProgramConfig().Debugger.BrowserHeight, 844);

  form.RotateAction->trigger();
  EXPECT_EQ(form.SizesListComboBox->currentText(), "844x390");
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(844, 390));
  EXPECT_EQ(form.ScreenNamesComboBox->currentText(), "iPhone 12") << "rotate keeps the device";

  form.SizesListComboBox->setEditText("500x700");
  PressEnter(form.SizesListComboBox);
  EXPECT_EQ(form.ScreenNamesComboBox->currentText(), "Custom size");
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(500, 700));
  EXPECT_EQ(form.SizesListComboBox->count(), 14) << "typed sizes are not added";

  form.SizesListComboBox->setEditText("wide");
  PressEnter(form.SizesListComboBox);
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(500, 700));
  form.RotateAction->trigger();
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(500, 700));

  form.ScreenNamesComboBox->setEditText("Nokia 3310");
  PressEnter(form.ScreenNamesComboBox);
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(500, 700));

  // The user drags the panel larger: the stored size follows, in CSS pixels.
  form.BrowserPanel()->resize(form.BrowserPanel()->OuterSize(QSize(420, 600)));
  EXPECT_EQ(ProgramConfig().Debugger.BrowserWidth, 420);
  EXPECT_EQ(ProgramConfig().Debugger.BrowserHeight, 600);

  // A stored size is where the next panel starts.
  TAppDebuggerDockForm next;
  EXPECT_EQ(next.SizesListComboBox->currentText(), "420x600");
}

// A size typed into the size box and confirmed with a real key press (the main keyboard's Enter
// and the keypad's), sent where the keyboard sends it: to the widget that has the focus after a
// click into the box (the box, which hands keys to its line edit). A size the panel can show
// applies and sets the device list to "Custom size"; a text that is no size, or a size the panel
// cannot show, changes nothing.
TEST_F(DevicePreviewWeb, TypedSizeConfirmedWithEitherEnterKey) {
  struct TCase {
    const char *Typed;
    QSize Shown; // the panel's size after the key; invalid: the size before it
  } cases[] = {
      {"700x250", {700, 250}}, {" 430 x 932 ", {430, 932}}, {"abc", {}},
      {"700x", {}},            {"0x0", {}},                 {"-5x300", {}},
      {"300x-5", {}},          {"99999x99999", {}},         {"700x250x3", {}},
      {"700X250", {}},
  };
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
  TAppDebuggerDockForm form;
  form.resize(1200, 1100);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form, Mavorin::Test::kHangGuardMs));
  for (const auto &key : keys) {
    for (const TCase &c : cases) {
      SCOPED_TRACE(std::string(c.Typed) + (key.Key == Qt::Key_Enter ? " keypad Enter" : " Return"));
      form.ScreenNamesComboBox->setCurrentText("iPhone 12");
      form.ScreenNamesComboBoxSelect();
      ASSERT_EQ(form.BrowserPanel()->ContentSize(), QSize(390, 844));
      QLineEdit *edit = form.SizesListComboBox->lineEdit();
      QTest::mouseClick(edit, Qt::LeftButton);
      QWidget *focus = QApplication::focusWidget();
      ASSERT_TRUE(focus == form.SizesListComboBox || focus == edit);
      edit->selectAll();
      QTest::keyClicks(focus, QString::fromUtf8(c.Typed));
      ASSERT_EQ(edit->text(), QString::fromUtf8(c.Typed));
      QTest::keyClick(focus, key.Key, key.Modifiers);
      if (c.Shown.isValid()) {
        EXPECT_EQ(form.BrowserPanel()->ContentSize(), c.Shown);
        EXPECT_EQ(form.ScreenNamesComboBox->currentText(), "Custom size");
        EXPECT_EQ(ProgramConfig().Debugger.BrowserWidth, c.Shown.width());
        EXPECT_EQ(ProgramConfig().Debugger.BrowserHeight, c.Shown.height());
        EXPECT_EQ(form.SizesListComboBox->currentText(),
                  QString("%1x%2").arg(c.Shown.width()).arg(c.Shown.height()));
      } else {
        EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(390, 844));
        EXPECT_EQ(ProgramConfig().Debugger.BrowserWidth, 390);
        EXPECT_EQ(ProgramConfig().Debugger.BrowserHeight, 844);
        EXPECT_EQ(form.ScreenNamesComboBox->currentText(), "iPhone 12")
            << "a refused size leaves the device as it was";
        form.RotateAction->trigger();
        EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(390, 844)) << "rotate refuses it too";
      }
      EXPECT_EQ(form.SizesListComboBox->count(), 14) << "typed sizes are not added";
    }
  }
  // A device name typed into the device box and confirmed the same way applies its size.
  QTest::mouseClick(form.ScreenNamesComboBox->lineEdit(), Qt::LeftButton);
  form.ScreenNamesComboBox->lineEdit()->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "iPad mini 4");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(form.BrowserPanel()->ContentSize(), QSize(768, 1024));

  // A stored size the panel cannot show is held within its limits.
  ProgramConfig().Debugger.BrowserWidth = 99999;
  ProgramConfig().Debugger.BrowserHeight = 99999;
  TAppDebuggerDockForm stored;
  EXPECT_EQ(stored.BrowserPanel()->ContentSize(), QSize(4096, 4096));
  stored.UpdateBrowserSize(360, -5);
  EXPECT_EQ(stored.BrowserPanel()->ContentSize(), QSize(360, 120));
}

TEST_F(DevicePreviewWeb, ZoomStepsAreStoredAndUsedByTheNextPage) {
  TAppDebuggerDockForm form;
  form.show();
  form.ZoomInAction->trigger();
  form.ZoomInAction->trigger();
  EXPECT_DOUBLE_EQ(form.ZoomFactor(), 1.2);
  EXPECT_EQ(ProgramConfig().Debugger.ZoomFactor, 1.2);
  for (int i = 0; i < 60; ++i)
    form.ZoomInAction->trigger();
  EXPECT_EQ(ProgramConfig().Debugger.ZoomFactor, 5.0);
  form.ZoomResetAction->trigger();
  EXPECT_EQ(ProgramConfig().Debugger.ZoomFactor, 1.0);
  form.ZoomOutAction->trigger();
  EXPECT_EQ(ProgramConfig().Debugger.ZoomFactor, 0.9);

  // A page opens at the stored zoom.
  ProgramConfig().Debugger.ZoomFactor = 1.5;
  form.BrowserForm()->Navigate(QUrl("data:text/html,<p>zoom</p>"));
  EXPECT_TRUE(SpinUntil([&] { return form.ZoomFactor() == 1.5; }));
  EXPECT_FALSE(form.GoBackAction->isEnabled());
}

} // namespace
