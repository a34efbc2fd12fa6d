// The app a command acts on is the app whose tab is shown, whatever road brought that tab to the
// front (a second start handing its file over, a sample opened from the samples folder, the Open
// command, the Recents menu, a click on its tab) and whether or not another app ran meanwhile and
// was stopped: the enabling rules, Save, Compile, Debug, Stop and Close, in the real program with
// its single-instance hand-over, the compiler, the preview server and the embedded browser. And
// a command keeps the app it started on through its own dialogs and its compile: a file handed
// over meanwhile opens once the dialog has closed.
#include "designer/commands/editorcommands.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "ide/compilefixture.h"
#include "ide/ideprogram.h"
#include "ide/mainform.h"
#include "ide/runcommands.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <tuple>
#include <unistd.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::BinDir;
using Mavorin::Test::CopySample;
using Mavorin::Test::FreePort;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::SpinUntil;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TFakeFileDialogs;
using Mavorin::Test::WriteBytes;

namespace {

// How the second app's tab comes to the front while the first one is shown.
enum class TRoad { SecondStart, Sample, OpenCommand, Recents, TabClick };

const char *RoadName(TRoad road) {
  switch (road) {
  case TRoad::SecondStart: return "SecondStart";
  case TRoad::Sample: return "Sample";
  case TRoad::OpenCommand: return "OpenCommand";
  case TRoad::Recents: return "Recents";
  case TRoad::TabClick: return "TabClick";
  }
  return "";
}

void PrintTo(TRoad road, std::ostream *os) { *os << RoadName(road); }

TAppModule *AppOfFile(const QString &path) {
  const QString wanted = QFileInfo(path).canonicalFilePath();
  for (const auto &app : AppsModule().AppsList())
    if (QFileInfo(app->FilePath).canonicalFilePath() == wanted)
      return app.get();
  return nullptr;
}

class TShownAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages_);
    SetFileDialogs(&dialogs_);
  }
  void TearDown() override {
    SetFileDialogs(nullptr);
    SetMessageService(nullptr);
    TProgramPaths::SetProgramDir(QString());
  }
  static TIdeProgram::TOptions Options() { return Mavorin::Test::ProgramTestOptions(); }
  // The runs serve on a free port, without a device frame, and saves keep no history copy.
  static void SetUpRuns() {
    ProgramConfig().Debugger.ServerPort = FreePort();
    ProgramConfig().Debugger.BrowserWidth = -1;
    ProgramConfig().History.SaveAppBackup = false;
  }
  bool Enabled(const char *action) {
    form_->UpdateActions();
    return form_->Action(action)->isEnabled();
  }
  // Runs a command as its key does: only when its rule allows it.
  void Run(const char *action) {
    ASSERT_TRUE(Enabled(action)) << action;
    form_->Action(action)->trigger();
  }
  void RunAndWaitForCompile(const char *action) {
    ASSERT_NO_FATAL_FAILURE(Run(action));
    ASSERT_TRUE(SpinUntil([&] { return !form_->RunCommands()->IsAppCompiling(); }));
  }
  // Mavorin started again from a terminal in `folder` with `file`: it hands the path over and
  // ends.
  // A second start of the program handing `file` over. It ends, with 0, once this IDE has
  // opened the file: awaited here unless `await` is false (a dialog of this IDE holds the file
  // meanwhile), then by SecondStartEnded.
  void StartAgain(const QString &folder, const QString &file, bool await = true) {
    second_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second_->setProcessEnvironment(env);
    second_->setWorkingDirectory(folder);
    second_->start(BinDir() + "Mavorin", {file});
    ASSERT_TRUE(second_->waitForStarted(Mavorin::Test::kHangGuardMs));
    if (await)
      SecondStartEnded();
  }
  void SecondStartEnded() {
    ASSERT_TRUE(second_);
    ASSERT_TRUE(SpinUntil([&] { return second_->state() == QProcess::NotRunning; }))
        << second_->readAllStandardError().toStdString();
    EXPECT_EQ(second_->exitCode(), 0);
  }
  void ClickTab(QWidget *page) {
    QTabBar *bar = form_->DockSite()->tabBar();
    const int index = form_->DockSite()->indexOf(page);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }

  TempHome home_;
  TScriptedMessages messages_;
  TFakeFileDialogs dialogs_;
  TMvIdeMainForm *form_ = nullptr;
  std::unique_ptr<QProcess> second_;
};

class ShownAppWeb : public TShownAppTest,
                    public ::testing::WithParamInterface<std::tuple<TRoad, bool>> {};

TEST_P(ShownAppWeb, EveryCommandActsOnTheAppWhoseTabIsShown) {
  const auto [road, running] = GetParam();
  // Two copies of one app in two folders; a sample is the program's own copy in the user's
  // samples folder (made as the program starts).
  TempDir k1Folder, k2Folder;
  const QString k1File = CopySample("Hello", k1Folder.Path());
  QString k2File = road == TRoad::Sample ? QString() : CopySample("Hello", k2Folder.Path());

  // The first app shows (the second one opened before it when its tab is clicked later).
  QStringList arguments{k1File};
  if (road == TRoad::TabClick)
    arguments.prepend(k2File);
  TIdeProgram program(arguments, Options());
  ASSERT_EQ(program.Start(), -1);
  form_ = program.MainForm();
  TRunCommands *runs = form_->RunCommands();
  SetUpRuns();
  if (road == TRoad::Recents)
    ProgramConfig().RecentFiles.AddToRecents(k2File);
  if (road == TRoad::Sample)
    k2File = TProgramPaths::GetUserSamplesDirPath() + "Hello/Hello.mvr";
  ASSERT_TRUE(QFileInfo(k2File).isFile());
  ASSERT_TRUE(SpinUntil([&] { return AppOfFile(k1File) && AppsModule().CurrentApp(); }));
  TAppModule *k1 = AppOfFile(k1File);
  ASSERT_EQ(AppsModule().CurrentApp(), k1);

  // The first app is compiled, and runs when the case says so.
  ASSERT_NO_FATAL_FAILURE(RunAndWaitForCompile("CompileAppAction"));
  const QString k1Index = TProgramPaths::GetOutputIndex(k1->GetOutputDir());
  ASSERT_TRUE(QFileInfo(k1Index).isFile());
  if (running) {
    ASSERT_NO_FATAL_FAILURE(Run("RunAppAction"));
    ASSERT_TRUE(SpinUntil([&] { return runs->IsAppRunning(); }));
    ASSERT_TRUE(k1->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  }

  // The second app's tab comes to the front.
  switch (road) {
  case TRoad::SecondStart:
    ASSERT_NO_FATAL_FAILURE(StartAgain(k2Folder.Path(), "Hello/Hello.mvr"));
    break;
  case TRoad::Sample:
    ASSERT_NO_FATAL_FAILURE(StartAgain(QDir::homePath(), k2File));
    break;
  case TRoad::OpenCommand:
    dialogs_.openManyAnswers << QStringList{k2File};
    ASSERT_NO_FATAL_FAILURE(Run("OpenAction"));
    break;
  case TRoad::Recents: {
    QAction *item = nullptr;
    for (QAction *action : form_->RecentsMenu()->actions())
      if (action->toolTip() == k2File)
        item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    break;
  }
  case TRoad::TabClick:
    ASSERT_NO_FATAL_FAILURE(ClickTab(AppOfFile(k2File)->DockPanel()));
    break;
  }
  ASSERT_TRUE(SpinUntil([&] { return AppOfFile(k2File) != nullptr; }));
  TAppModule *k2 = AppOfFile(k2File);
  ASSERT_NE(k2, k1);
  ASSERT_TRUE(SpinUntil([&] { return form_->DockSite()->currentWidget() == k2->DockPanel(); }));
  QApplication::processEvents();
  if (running) {
    ASSERT_NO_FATAL_FAILURE(Run("StopRunAppAction"));
    EXPECT_FALSE(runs->IsAppRunning());
    EXPECT_FALSE(k1->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  }
  QApplication::processEvents();
  ASSERT_EQ(form_->DockSite()->currentWidget(), k2->DockPanel()) << "the second app stays shown";

  // The rules read the app shown: it is not compiled yet.
  EXPECT_EQ(AppsModule().CurrentApp(), k2);
  EXPECT_FALSE(Enabled("RunAppAction")) << "the app shown has no build";
  EXPECT_TRUE(Enabled("CompileAppAction"));

  // Save writes the app shown.
  const QByteArray k1Project = ReadBytes(k1File);
  k2->SetPropValue("Description", "Shown and saved");
  ASSERT_TRUE(k2->IsModified());
  ASSERT_NO_FATAL_FAILURE(Run("SaveAction"));
  EXPECT_FALSE(k2->IsModified());
  EXPECT_TRUE(ReadBytes(k2File).contains("Shown and saved"));
  EXPECT_EQ(ReadBytes(k1File), k1Project);

  // Compile builds the app shown.
  const QString k2Index = TProgramPaths::GetOutputIndex(k2->GetOutputDir());
  ASSERT_FALSE(QFileInfo::exists(k2Index));
  ASSERT_NO_FATAL_FAILURE(RunAndWaitForCompile("CompileAppAction"));
  EXPECT_TRUE(QFileInfo(k2Index).isFile());
  EXPECT_TRUE(Enabled("RunAppAction")) << "the app shown is built now";

  // Debug runs the app shown, in its own preview; Stop ends that run and keeps it shown.
  ASSERT_NO_FATAL_FAILURE(Run("DebugAppAction"));
  ASSERT_TRUE(SpinUntil([&] { return runs->IsAppRunning(); }));
  EXPECT_EQ(runs->LaunchedAppID(), k2->GUIDText());
  EXPECT_TRUE(k2->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_FALSE(k1->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  ASSERT_NO_FATAL_FAILURE(Run("StopRunAppAction"));
  EXPECT_FALSE(runs->IsAppRunning());
  EXPECT_FALSE(k2->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_EQ(form_->DockSite()->currentWidget(), k2->DockPanel());
  EXPECT_EQ(AppsModule().CurrentApp(), k2);

  // Close closes the app shown.
  const QString k1Id = k1->GUIDText(), k2Id = k2->GUIDText();
  ASSERT_NO_FATAL_FAILURE(Run("CloseAction"));
  EXPECT_EQ(AppsModule().AppByGUID(k2Id), nullptr);
  EXPECT_EQ(AppsModule().AppByGUID(k1Id), k1);
  EXPECT_TRUE(messages_.Shown.isEmpty()) << messages_.Shown.first().Text.toStdString();
  ASSERT_TRUE(form_->close());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ShownAppWeb,
    ::testing::Combine(::testing::Values(TRoad::SecondStart, TRoad::Sample, TRoad::OpenCommand,
                                         TRoad::Recents, TRoad::TabClick),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TRoad, bool>> &info) {
      return std::string(RoadName(std::get<0>(info.param))) +
             (std::get<1>(info.param) ? "WhileAnotherRuns" : "WithNoneRunning");
    });

// ---- a command keeps its app through its own dialogs ------------------------------------------

// The command started on the app shown, and the dialog during which a second start hands a copy
// of Hello (K2) over. A command that saves a new app asks for its file (the save dialog); one that
// saves a saved app whose file changed outside asks whether to write over it (the outside-change
// question); one that closes a modified app asks whether to save it (the save question). Compile
// saves only an app never saved (a saved one compiles from disk, asking nothing) and Debug asks no
// save question, so those pairs have no dialog to arrive in.
enum class TCommand { Debug, Compile, Close, CloseAll, Browser };
enum class TDialog { SaveDialog, OutsideChange, SaveQuestion };

struct TDialogCase {
  const char *Name;
  TCommand Command;
  TDialog HandOverDuring;
  // K2 is open already, behind, with an edit of its own not saved.
  bool K2OpenBefore;
};

void PrintTo(const TDialogCase &c, std::ostream *os) { *os << c.Name; }

class DialogAppWeb : public TShownAppTest, public ::testing::WithParamInterface<TDialogCase> {
protected:
  void SetUp() override {
    TShownAppTest::SetUp();
    // The program's own dialogs, as the user sees them: the hand-over arrives while one is open.
    SetMessageService(&qtMessages_);
    SetFileDialogs(&qtDialogs_);
  }
  // The dialogs the command asks, in order (each answered Yes, or with the new app's file).
  static QList<TDialog> DialogsOf(const TDialogCase &c) {
    if (c.Command == TCommand::Close && c.HandOverDuring != TDialog::SaveQuestion)
      return {TDialog::SaveQuestion, c.HandOverDuring};
    return {c.HandOverDuring};
  }
  static TDialog KindOf(QWidget *modal) {
    if (qobject_cast<QFileDialog *>(modal))
      return TDialog::SaveDialog;
    const auto *box = qobject_cast<QMessageBox *>(modal);
    return box && box->text().contains("changed outside") ? TDialog::OutsideChange
                                                           : TDialog::SaveQuestion;
  }
  static QString Canonical(const QStringList &paths) {
    QStringList canonical;
    for (const QString &path : paths)
      canonical << QFileInfo(path).canonicalFilePath();
    return canonical.join('|');
  }

  TQtMessageService qtMessages_;
  TQtFileDialogs qtDialogs_;
};

TEST_P(DialogAppWeb, ACommandKeepsItsAppThroughItsDialogsAndTheHandOverWaitsForThem) {
  const TDialogCase c = GetParam();
  const bool newApp = c.HandOverDuring == TDialog::SaveDialog;
  const QList<TDialog> dialogs = DialogsOf(c);
  TempDir k2Folder, k3Folder, newFolder, bin;
  const QString k2File = CopySample("Hello", k2Folder.Path());
  const QByteArray k2Project = ReadBytes(k2File);

  TIdeProgram program(c.K2OpenBefore ? QStringList{k2File} : QStringList{}, Options());
  ASSERT_EQ(program.Start(), -1);
  form_ = program.MainForm();
  TRunCommands *runs = form_->RunCommands();
  // The start is over: the welcome page has come.
  ASSERT_TRUE(SpinUntil([&] {
    return form_->DockSite()->findChild<QWidget *>("ProgramWelcomeDockPanel") != nullptr;
  }));
  SetUpRuns();
  const QString browserOut = bin.Path() + "browser-args.txt";
  if (c.Command == TCommand::Browser) {
    const QString script = bin.Path() + "fakebrowser";
    WriteBytes(script, ("#!/bin/sh\necho \"$@\" >> '" + browserOut + "'\n").toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    ProgramConfig().Debugger.Browsers.BrowsersPaths = {script};
    runs->UpdateBrowserActions();
    ASSERT_EQ(runs->BrowserActions().size(), 1);
  }
  TAppModule *k2 = nullptr;
  if (c.K2OpenBefore) {
    ASSERT_TRUE(SpinUntil([&] { return AppOfFile(k2File) != nullptr; }));
    k2 = AppOfFile(k2File);
    k2->SetPropValue("Description", "K2 not saved");
    ASSERT_TRUE(k2->IsModified());
  }

  // The command's app, shown: a new app, or K3 (another copy of Hello) with an edit.
  TAppModule *app = nullptr;
  QString k3File;
  if (newApp) {
    ASSERT_NO_FATAL_FAILURE(Run("NewAppAction"));
    app = AppsModule().CurrentApp();
  } else {
    k3File = CopySample("Hello", k3Folder.Path());
    guarded([&] { app = AppsModule().OpenApp(k3File); });
  }
  ASSERT_NE(app, nullptr);
  ASSERT_NE(app, k2);
  app->SetPropValue("Description", "K3 edit");
  if (dialogs.contains(TDialog::OutsideChange))
    WriteBytes(k3File, ReadBytes(k3File) + "\n"); // changed outside since the app read it
  ASSERT_EQ(form_->DockSite()->currentWidget(), app->DockPanel());
  const QString appId = app->GUIDText();
  const QString newFile = newFolder.Path() + "Neu.mvr"; // the file name typed
  const QString savedFile = newApp ? newFolder.Path() + "Neu/Neu.mvr" : k3File;

  // Each dialog as it opens: the hand-over arrives in its own one, then it is answered. Any other
  // dialog, until the end, is a failure (and is closed).
  int asked = 0;
  bool answering = false;
  QString shownWhileAsked, waitingWhileAsked;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || answering)
      return;
    answering = true;
    const TDialog kind = KindOf(modal);
    if (asked >= dialogs.size() || kind != dialogs[asked]) {
      ADD_FAILURE() << "an unexpected dialog: " << modal->windowTitle().toStdString() << " "
                    << (qobject_cast<QMessageBox *>(modal)
                            ? qobject_cast<QMessageBox *>(modal)->text().toStdString()
                            : std::string());
      ++asked;
      qobject_cast<QDialog *>(modal)->reject();
      answering = false;
      return;
    }
    if (kind == c.HandOverDuring) {
      StartAgain(k2Folder.Path(), "Hello/Hello.mvr", false);
      // The IDE has had the paths: waiting, or (wrongly) opened behind the dialog.
      SpinUntil([&] {
        return !form_->HandedOverWaiting().isEmpty() ||
               (AppOfFile(k2File) &&
                form_->DockSite()->currentWidget() == AppOfFile(k2File)->DockPanel());
      });
      QWidget *shown = form_->DockSite()->currentWidget();
      shownWhileAsked = shown == app->DockPanel() ? "the command's app" : "another tab";
      waitingWhileAsked = Canonical(form_->HandedOverWaiting());
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
      for (QAbstractButton *button : box->buttons())
        if (button->property("mvrButton").toInt() == mbYes)
          button->click();
    } else if (auto *edit = modal->findChild<QLineEdit *>("fileNameEdit")) {
      Mavorin::Test::Retype(edit, newFile);
      Mavorin::Test::Key(edit, Qt::Key_Return);
    }
    ++asked;
    answering = false;
  });
  poll.start(20);
  switch (c.Command) {
  case TCommand::Debug: ASSERT_NO_FATAL_FAILURE(Run("DebugAppAction")); break;
  case TCommand::Compile: ASSERT_NO_FATAL_FAILURE(Run("CompileAppAction")); break;
  case TCommand::Close: ASSERT_NO_FATAL_FAILURE(Run("CloseAction")); break;
  case TCommand::CloseAll: ASSERT_NO_FATAL_FAILURE(Run("CloseAllAction")); break;
  case TCommand::Browser: runs->BrowserActions()[0]->trigger(); break;
  }
  EXPECT_EQ(asked, dialogs.size()) << "the command asked what it should";
  EXPECT_EQ(shownWhileAsked, "the command's app") << "shown behind the dialog";
  EXPECT_EQ(waitingWhileAsked, QFileInfo(k2File).canonicalFilePath())
      << "the handed-over file waits for the dialog";
  ASSERT_TRUE(SpinUntil([&] { return !runs->IsAppCompiling(); }));

  // The handed-over app opens, and shows, once the dialog has closed.
  ASSERT_TRUE(SpinUntil([&] {
    return form_->HandedOverWaiting().isEmpty() && AppOfFile(k2File) &&
           form_->DockSite()->currentWidget() == AppOfFile(k2File)->DockPanel();
  }));
  k2 = AppOfFile(k2File);
  // Told that the IDE took its file, the second start has ended.
  ASSERT_NO_FATAL_FAILURE(SecondStartEnded());
  const bool compiles = c.Command != TCommand::Close && c.Command != TCommand::CloseAll;
  const bool serves = c.Command == TCommand::Debug || c.Command == TCommand::Browser;
  if (serves) {
    ASSERT_TRUE(
        SpinUntil([&] { return !runs->RunningAppID().isEmpty() || asked > dialogs.size(); }));
  }
  QApplication::processEvents();

  // Saved, compiled, served or closed: the command's app, never K2.
  EXPECT_TRUE(ReadBytes(savedFile).contains("K3 edit")) << "saved: " << savedFile.toStdString();
  const auto indexOf = [](const QString &projectFile) {
    return QFileInfo(projectFile).absolutePath() + "/compiled/www/index.html";
  };
  EXPECT_EQ(QFileInfo(indexOf(savedFile)).isFile(), compiles) << "compiled";
  EXPECT_FALSE(QFileInfo::exists(indexOf(k2File))) << "K2 is never compiled";
  EXPECT_EQ(ReadBytes(k2File), k2Project) << "K2 is never saved";
  EXPECT_EQ(k2->IsModified(), c.K2OpenBefore) << "K2 keeps its own edit";
  if (serves) {
    EXPECT_EQ(runs->LaunchedAppID(), appId) << "served";
    EXPECT_EQ(QFileInfo(runs->RootDirPath()).canonicalFilePath(),
              QFileInfo(indexOf(savedFile)).canonicalPath());
  } else {
    EXPECT_TRUE(runs->RunningAppID().isEmpty());
  }
  if (c.Command == TCommand::Browser) {
    ASSERT_TRUE(SpinUntil([&] { return QFile::exists(browserOut); }));
    EXPECT_EQ(ReadBytes(browserOut).trimmed(),
              "http://127.0.0.1:" + QByteArray::number(ProgramConfig().Debugger.ServerPort));
  }
  const bool closes = !compiles;
  EXPECT_EQ(AppsModule().AppByGUID(appId) == nullptr, closes) << "closed";
  EXPECT_EQ(AppsModule().CurrentApp(), k2);
  EXPECT_EQ(asked, dialogs.size()) << "nothing else was asked";
  poll.stop();
  if (serves)
    runs->StopApp();
  for (const auto &open : AppsModule().AppsList())
    open->SetIsModified(false);
  ASSERT_TRUE(form_->close());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogAppWeb,
    ::testing::Values(
        TDialogCase{"DebugSaveDialog", TCommand::Debug, TDialog::SaveDialog, false},
        TDialogCase{"DebugSaveDialogK2Open", TCommand::Debug, TDialog::SaveDialog, true},
        TDialogCase{"DebugOutsideChangeK2Open", TCommand::Debug, TDialog::OutsideChange, true},
        TDialogCase{"CompileSaveDialog", TCommand::Compile, TDialog::SaveDialog, false},
        TDialogCase{"CompileSaveDialogK2Open", TCommand::Compile, TDialog::SaveDialog, true},
        TDialogCase{"CloseSaveQuestion", TCommand::Close, TDialog::SaveQuestion, false},
        TDialogCase{"CloseSaveDialog", TCommand::Close, TDialog::SaveDialog, false},
        TDialogCase{"CloseOutsideChangeK2Open", TCommand::Close, TDialog::OutsideChange, true},
        TDialogCase{"CloseAllSaveQuestion", TCommand::CloseAll, TDialog::SaveQuestion, false},
        TDialogCase{"BrowserButtonSaveDialog", TCommand::Browser, TDialog::SaveDialog, false}),
    [](const ::testing::TestParamInfo<TDialogCase> &info) {
      return std::string(info.param.Name);
    });

// Debug runs the app it compiled: another app's tab clicked while the compile runs comes to the
// front, and the run that follows the compile still serves the app Debug was started on.
using CompiledAppWeb = TShownAppTest;

TEST_F(CompiledAppWeb, DebugRunsTheAppItCompiledWhenAnotherTabComesForwardMeanwhile) {
  TempDir k1Folder, k2Folder;
  const QString k1File = CopySample("Hello", k1Folder.Path());
  const QString k2File = CopySample("Hello", k2Folder.Path());
  TIdeProgram program({k2File, k1File}, Options());
  ASSERT_EQ(program.Start(), -1);
  form_ = program.MainForm();
  TRunCommands *runs = form_->RunCommands();
  SetUpRuns();
  ASSERT_TRUE(SpinUntil([&] { return AppOfFile(k1File) && AppOfFile(k2File); }));
  TAppModule *k1 = AppOfFile(k1File), *k2 = AppOfFile(k2File);
  ASSERT_TRUE(SpinUntil([&] { return AppsModule().CurrentApp() == k1; }));

  ASSERT_NO_FATAL_FAILURE(Run("DebugAppAction"));
  ASSERT_TRUE(runs->IsAppCompiling());
  ASSERT_NO_FATAL_FAILURE(ClickTab(k2->DockPanel()));
  ASSERT_EQ(AppsModule().CurrentApp(), k2);
  ASSERT_TRUE(SpinUntil([&] { return !runs->IsAppCompiling(); }));
  ASSERT_TRUE(
      SpinUntil([&] { return !runs->RunningAppID().isEmpty() || !messages_.Shown.isEmpty(); }));
  EXPECT_EQ(runs->LaunchedAppID(), k1->GUIDText());
  EXPECT_TRUE(k1->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_FALSE(k2->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
  EXPECT_TRUE(messages_.Shown.isEmpty()) << messages_.Shown.first().Text.toStdString();
  runs->StopApp();
  ASSERT_TRUE(form_->close());
}

} // namespace
