// The app a command acts on is the app whose tab is shown, whatever road brought that tab to the
// front (a second start handing its file over, a sample opened from the samples folder, the Open
// command, the Recents menu, a click on its tab) and whether or not another app ran meanwhile and
// was stopped: the enabling rules, Save, Compile, Debug, Stop and Close, in the real program with
// its single-instance hand-over, the compiler, the preview server and the embedded browser.
#include "designer/commands/editorcommands.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "ide/compilefixture.h"
#include "ide/ideprogram.h"
#include "ide/mainform.h"
#include "ide/runcommands.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <arpa/inet.h>
#include <gtest/gtest.h>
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

class ShownAppWeb : public ::testing::TestWithParam<std::tuple<TRoad, bool>> {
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
  void StartAgain(const QString &folder, const QString &file) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(folder);
    second.start(BinDir() + "Mavorin", {file});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(SpinUntil([&] { return second.state() == QProcess::NotRunning; }))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0);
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
};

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
  ProgramConfig().Debugger.ServerPort = FreePort();
  ProgramConfig().Debugger.BrowserWidth = -1;
  ProgramConfig().History.SaveAppBackup = false;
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

} // namespace
