// The IDE's life from start to close, in this process (scripted dialogs) and, for the hand-over,
// with a second Mavorin process.
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/opendocuments.h"
#include "designer/panels/appcontrolsdockform.h"
#include "designer/panels/appmaindockform.h"
#include "designer/services/dockingutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "ide/browserpanels.h"
#include "ide/compilefixture.h"
#include "ide/ideprogram.h"
#include "ide/mainform.h"
#include "ide/messagespanel.h"
#include "ide/singleinstance.h"
#include "idecore/commandtable.h"
#include "idecore/programlayout.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <stdexcept>

using namespace Mavorin::Ide;
using namespace Mavorin::Designtime;
using Mavorin::Shared::TProgramConfig;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::BinDir;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::WriteBytes;

namespace {

// Each test gets a fresh temporary home in home_ and a scripted message service in messages_;
// tests check messages_.Shown to prove that no dialog appeared, or to read the Type and Text of
// the ones that did.
class IdeProgramTest : public ::testing::Test {
protected:
  // Closing a main form must not quit the shared QApplication that later tests still use. The
  // program folder points at the build output so the requisite check finds its files, and every
  // message box goes to messages_ instead of the screen.
  void SetUp() override {
    QApplication::setQuitOnLastWindowClosed(false);
    TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages_);
  }
  // The service is unset before messages_ is destroyed with the fixture, so nothing later reaches
  // a dangling pointer. The program folder is reset because a test may have moved it elsewhere.
  void TearDown() override {
    SetMessageService(nullptr);
    TProgramPaths::SetProgramDir(QString());
  }
  static TIdeProgram::TOptions Options() { return Mavorin::Test::ProgramTestOptions(); }
  // Reads a fresh TProgramConfig from the file, not the in-memory ProgramConfig(), so the result
  // is what the program actually wrote to disk at that moment.
  static qint64 ExecCountOnDisk() {
    TProgramConfig config;
    config.LoadFromFile(TProgramConfig::ConfigFilePath());
    return config.Behaviour.ExecCount;
  }
  // Only children of top-level items whose first column reads "Information" are collected, in tree
  // order; other groups of the Messages panel are ignored.
  static QStringList InformationLines(TMvIdeMainForm *form) {
    QStringList lines;
    QTreeWidget *tree = form->Messages()->Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == "Information")
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
          lines << tree->topLevelItem(i)->child(j)->text(0);
    return lines;
  }
  // Runs the event loop until done() (or as long as a hang allows).
  static bool SpinUntil(const std::function<bool()> &done, int ms = Mavorin::Test::kHangGuardMs) {
    QElapsedTimer timer;
    timer.start();
    // Each pass processes events for at most 50 ms, so the condition is rechecked often and the
    // loop stops soon after ms has elapsed.
    while (!done() && timer.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    // done() is checked once more so that a condition met in the final pass still counts; false
    // means the wait timed out.
    return done();
  }

  // Fields are constructed before SetUp runs, so the temporary home already exists when the
  // program folder and the config paths are used.
  TempHome home_;
  TScriptedMessages messages_;
};

// Within the menu and each of its submenus no accelerator letter is used twice.
void ExpectOneAcceleratorPerItem(QMenu *menu) {
  // Maps each lowercased accelerator letter to the text that first claimed it, so a failure names
  // both clashing items.
  QHash<QChar, QString> keys;
  for (QAction *a : menu->actions()) {
    if (a->isSeparator())
      continue;
    // Only the first '&' is looked at, and an '&' at the very end with no letter after it is
    // skipped by the size check.
    const qsizetype amp = a->text().indexOf('&');
    if (amp >= 0 && amp + 1 < a->text().size()) {
      // Lowercased, so "&File" and "&fonts" would clash.
      const QChar key = a->text().at(amp + 1).toLower();
      EXPECT_FALSE(keys.contains(key))
          << a->text().toStdString() << " and " << keys.value(key).toStdString();
      keys.insert(key, a->text());
    }
    // Each submenu starts with its own empty map, so a letter may repeat between a menu and its
    // submenu but not within one of them.
    if (a->menu())
      ExpectOneAcceleratorPerItem(a->menu());
  }
}

TEST_F(IdeProgramTest, StartShowsTheWindowAndLogsTheStartLines) {
  TIdeProgram program({}, Options());
  // Start returns -1 when the window is up and the caller's event loop should run; other tests
  // expect 1 and 0 for the failed starts.
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "Quenlix Mavorin 2021.41");
  // The global main host must be this very form, reached through its IMainHost base.
  EXPECT_EQ(&MainHost(), static_cast<IMainHost *>(form));

  const QStringList lines = InformationLines(form);
  // Exactly three lines: the start time, the elapsed time and one greeting.
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  // The time is hours, minutes, seconds and milliseconds, for example "Program starts at
  // 09:15:02.347".
  EXPECT_TRUE(QRegularExpression("^Program starts at \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(lines[0]).hasMatch());
  EXPECT_TRUE(QRegularExpression("^Program started. Elapsed time: \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                  .match(lines[1]).hasMatch());
  // The greeting is one of three lines, so any of them is accepted.
  EXPECT_TRUE(QStringList({"Welcome to Quenlix Mavorin!", "Enjoy your development session!",
                           "Thanks for creating with Quenlix!"})
                  .contains(lines[2]));
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// The ExecCount value "many" is not a number, so the settings file cannot be read as written.
TEST_F(IdeProgramTest, UnreadableSettingsAreNamedInTheMessagesPanel) {
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  WriteBytes(TProgramConfig::ConfigFilePath(),
             "<data PropFormat=\"node\"><TProgramConfig><Behaviour><ExecCount>many</ExecCount>"
             "</Behaviour></TProgramConfig></data>");
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  const QStringList lines = InformationLines(program.MainForm());
  // The config report sits between the start line and the elapsed line: the file is named first,
  // then the line with the bad value; the greeting follows.
  ASSERT_GE(lines.size(), 5) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[1].startsWith("The configuration file ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains("many")) << lines[2].toStdString();
  // The problem goes only to the panel; no dialog is shown.
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

// Browsers of the program options that get no button (nothing there, a folder) are said once as
// the program starts, each with its reason; a rebuild of the buttons does not say it again.
TEST_F(IdeProgramTest, BrowsersThatGetNoButtonAreSaidOnceAtStart) {
  // Three browser paths: "missing" is never created, "folder" is a directory, and "good" is an
  // owner-executable script.
  Mavorin::Test::TempDir dir;
  QDir().mkpath(dir.File("folder"));
  WriteBytes(dir.File("good"), "#!/bin/sh\n");
  QFile::setPermissions(dir.File("good"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  // A BrowsersPaths list of three entries, l0 to l2, in the order of the expected report.
  WriteBytes(TProgramConfig::ConfigFilePath(),
             ("<data PropFormat=\"node\"><TProgramConfig><Debugger><Browsers>"
              "<BrowsersPaths Count=\"3\"><l0>" + dir.File("missing") + "</l0><l1>" +
              dir.File("folder") + "</l1><l2>" + dir.File("good") +
              "</l2></BrowsersPaths></Browsers></Debugger></TProgramConfig></data>")
                 .toUtf8());
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  // Only "good" becomes a button.
  ASSERT_EQ(form->RunCommands()->BrowserActions().size(), 1);
  const QStringList expected = {
      "The browser program \"" + dir.File("missing") + "\" cannot be started. The file does not exist.",
      "The browser program \"" + dir.File("folder") + "\" cannot be started. It is a folder, not a file."};
  EXPECT_EQ(InformationLines(form).filter("The browser program"), expected)
      << InformationLines(form).join('\n').toStdString();
  // Rebuilding the buttons and asking for the report again must not add lines; the filtered list
  // still equals expected, with each browser said once.
  form->RunCommands()->UpdateBrowserActions();
  form->RunCommands()->ReportBrowsersWithoutButton();
  EXPECT_EQ(InformationLines(form).filter("The browser program"), expected);
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

TEST_F(IdeProgramTest, ASettingsFileThatIsNotXmlIsReportedOnceInTheMessagesPanel) {
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  WriteBytes(TProgramConfig::ConfigFilePath(), "this is not <xml");
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  const QStringList lines = InformationLines(program.MainForm());
  // The test relies on the config file's path containing "General.xml", so this filter finds the
  // report line.
  const QStringList about = lines.filter("General.xml");
  ASSERT_EQ(about.size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(about[0], "The configuration file " + TProgramConfig::ConfigFilePath() +
                          " could not be read; it was kept as " + TProgramConfig::ConfigFilePath() +
                          ".bad and the default settings are used.");
  // The unreadable file is kept byte for byte under the .bad name.
  EXPECT_EQ(ReadBytes(TProgramConfig::ConfigFilePath() + ".bad"), "this is not <xml");
}

TEST_F(IdeProgramTest, ARelativeStartFileOpensAndIsRememberedByItsAbsolutePath) {
  TempDir dir;
  // dir.Path() ends with a separator, since names are appended to it directly.
  WriteBytes(dir.Path() + "a.js", "let a = 1;\n");
  QDir().mkpath(dir.Path() + "folder.mvr");
  TIdeProgram::TOptions options = Options();
  // Relative start arguments are resolved against workingDir, not the process's current folder.
  options.workingDir = dir.Path();
  {
    TIdeProgram program({"a.js"}, options);
    ASSERT_EQ(program.Start(), -1);
    // The start file is opened after the event loop runs, so the test waits for the recent list to
    // fill.
    EXPECT_TRUE(SpinUntil(
        [] { return !Mavorin::Shared::ProgramConfig().RecentFiles.RecentOpenedFiles.isEmpty(); }));
    EXPECT_EQ(Mavorin::Shared::ProgramConfig().RecentFiles.RecentOpenedFiles,
              QStringList{dir.Path() + "a.js"});
    // The close writes the settings, so they are on disk before the program object is destroyed.
    ASSERT_TRUE(program.MainForm()->close());
  }
  // Loaded from disk after the first program is gone, to prove that the absolute path was saved.
  TProgramConfig onDisk;
  onDisk.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(onDisk.RecentFiles.RecentOpenedFiles, QStringList{dir.Path() + "a.js"});

  // A folder, even one named like a project file, is not opened: the open says what it is.
  {
    // A directory whose name ends like a project file.
    TIdeProgram program({"folder.mvr"}, options);
    ASSERT_EQ(program.Start(), -1);
    // Waits for the message; its count is asserted below, after the documents are checked.
    SpinUntil([this] { return !messages_.Shown.isEmpty(); });
    // No open document may come from the folder.
    for (const Mavorin::Designtime::IDocument *document : Mavorin::Designtime::OpenDocuments())
      EXPECT_FALSE(document->DocumentFilePath().contains("folder.mvr"));
    ASSERT_EQ(messages_.Shown.size(), 1);
    EXPECT_EQ(messages_.Shown[0].Text, "The project file \"" + dir.Path() +
                                           "folder.mvr\" cannot be read. It is a folder, not a "
                                           "file.");
    ASSERT_TRUE(program.MainForm()->close());
  }
}

TEST_F(IdeProgramTest, StartHandlerGetsTheArgumentsOnceAfterTheWindowShows) {
  TempDir dir;
  TIdeProgram::TOptions options = Options();
  options.workingDir = dir.Path();
  // A relative path, a relative path with "..", and an absolute path.
  TIdeProgram program({"a.mvr", "sub/../b.js", "/tmp/c.txt"}, options);
  ASSERT_EQ(program.Start(), -1);
  QList<QStringList> calls;
  bool visibleAtCall = false;
  // The handler is set after Start has returned, and it is still called, so delivery waits for the
  // event loop.
  program.MainForm()->SetStartHandler([&](const QStringList &args) {
    calls << args;
    visibleAtCall = program.MainForm()->isVisible();
  });
  EXPECT_TRUE(calls.isEmpty()); // not before the event loop runs
  ASSERT_TRUE(SpinUntil([&] { return !calls.isEmpty(); }));
  // One more pass lets a second call show up if there were one.
  QApplication::processEvents();
  ASSERT_EQ(calls.size(), 1);
  // "sub/../b.js" is cleaned to b.js in the start folder; the absolute path is left as it is.
  EXPECT_EQ(calls[0], QStringList({dir.Path() + "a.mvr", dir.Path() + "b.js", "/tmp/c.txt"}))
      << "relative paths are taken from the start folder";
  EXPECT_TRUE(visibleAtCall);
}

TEST_F(IdeProgramTest, CloseSavesPositionLayoutAndCountsTheRun) {
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    // The size given before the close is what the close stores.
    program.MainForm()->resize(900, 640);
    EXPECT_TRUE(program.MainForm()->close());
  }
  // The first run leaves a count of 1 on disk.
  EXPECT_EQ(ExecCountOnDisk(), 1);
  TProgramLayout layout;
  ASSERT_TRUE(layout.Load(TProgramLayout::FilePath()));
  EXPECT_FALSE(layout.State.isEmpty());
  TProgramConfig config;
  config.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(config.MainForm.Position.Width, 900);
  EXPECT_EQ(config.MainForm.Position.Height, 640);
  EXPECT_EQ(config.MainForm.Position.State, 0);

  // The next start restores the size and counts again.
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    // The second start reads the stored size back.
    EXPECT_EQ(program.MainForm()->size(), QSize(900, 640));
    EXPECT_TRUE(program.MainForm()->close());
  }
  EXPECT_EQ(ExecCountOnDisk(), 2);
}

// The settings are written as the window closes, while a window can still say that they could
// not be: a failed write is shown and the close goes on; the end of the program tries again.
TEST_F(IdeProgramTest, TheSettingsAreWrittenByTheCloseAndAFailureIsShown) {
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    program.MainForm()->resize(900, 640);
    ASSERT_TRUE(program.MainForm()->close());
    // Written by the close itself, the window's place included.
    EXPECT_EQ(ExecCountOnDisk(), 1);
    TProgramConfig config;
    config.LoadFromFile(TProgramConfig::ConfigFilePath());
    EXPECT_EQ(config.MainForm.Position.Width, 900);
    EXPECT_TRUE(messages_.Shown.isEmpty());
  }
  // Destroying the program after a successful close does not count the run again.
  EXPECT_EQ(ExecCountOnDisk(), 1) << "counted once";
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    program.MainForm()->resize(700, 500);
    {
      // While full is in scope, writes are limited to 1000 bytes, so the config write inside the
      // close fails; leaving the scope lifts the limit.
      Mavorin::Test::FileSizeLimit full(1000); // a full disk
      EXPECT_TRUE(program.MainForm()->close());
    }
    ASSERT_EQ(messages_.Shown.size(), 1);
    // The failure is shown as an error dialog naming the config file, and the close still
    // succeeds.
    EXPECT_EQ(messages_.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(messages_.Shown[0].Text.startsWith("The program settings could not be saved: "))
        << messages_.Shown[0].Text.toStdString();
    EXPECT_TRUE(messages_.Shown[0].Text.contains(TProgramConfig::ConfigFilePath()));
    // The disk still holds the first run's count.
    EXPECT_EQ(ExecCountOnDisk(), 1);
  }
  // With room again, the end of the program wrote them.
  EXPECT_EQ(ExecCountOnDisk(), 2);
  // The program's destruction, no longer limited, wrote both the count and the new width.
  TProgramConfig config;
  config.LoadFromFile(TProgramConfig::ConfigFilePath());
  EXPECT_EQ(config.MainForm.Position.Width, 700);
}

TEST_F(IdeProgramTest, ARestartStartsTheProgramOnlyAfterThisOneGaveUpItsPlace) {
  // One record per startProcess call: the program and arguments it got, whether a new
  // TSingleInstance could take the lock at that moment, and the run count on disk then.
  struct TStart {
    QString Program;
    QStringList Arguments;
    bool LockFree;
    qint64 ExecCountOnDisk;
  };
  QList<TStart> starts;
  TIdeProgram::TOptions options = Options();
  // No real process is started; the hook records the call and reports success by returning true.
  options.startProcess = [&](const QString &program, const QStringList &arguments) {
    TSingleInstance next;
    // TryBecomeFirst succeeding here proves that the running program had already released its
    // lock.
    starts.append({program, arguments, next.TryBecomeFirst(), ExecCountOnDisk()});
    return true;
  };
  {
    TIdeProgram program({}, options);
    ASSERT_EQ(program.Start(), -1);
    EXPECT_TRUE(program.MainForm()->close());
  }
  EXPECT_TRUE(starts.isEmpty()) << "a plain close starts nothing";
  {
    TIdeProgram program({}, options);
    ASSERT_EQ(program.Start(), -1);
    // RestartProgram hides the window and marks the restart, but the start itself waits until the
    // program object is destroyed.
    program.MainForm()->RestartProgram();
    EXPECT_TRUE(program.MainForm()->RestartRequested());
    EXPECT_FALSE(program.MainForm()->isVisible());
    EXPECT_TRUE(starts.isEmpty()) << "not while the window's process holds its place";
  }
  // The new process is started exactly once, when the first program ends.
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts[0].Program, QCoreApplication::applicationFilePath());
  EXPECT_TRUE(starts[0].Arguments.isEmpty());
  EXPECT_TRUE(starts[0].LockFree) << "the new process becomes the running IDE";
  // A count of 2 shows that the settings were written before the new process was started.
  EXPECT_EQ(starts[0].ExecCountOnDisk, 2) << "the settings are written first";
}

TEST_F(IdeProgramTest, CloseIsRefusedWhileCompilingOrWhenADocumentSaysNo) {
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  bool documentsAgree = false;
  int asked = 0;
  // The query counts its calls and answers with documentsAgree.
  form->AddCloseQuery([&] {
    ++asked;
    return documentsAgree;
  });
  // While compiling, the close is refused before any close query runs.
  form->SetAppCompiling(true);
  EXPECT_FALSE(form->close());
  EXPECT_EQ(asked, 0); // the documents are not even asked
  form->SetAppCompiling(false);
  EXPECT_FALSE(form->close());
  EXPECT_EQ(asked, 1);
  // A refused close writes no layout file.
  EXPECT_FALSE(QFileInfo::exists(TProgramLayout::FilePath())); // nothing saved on a refused close
  documentsAgree = true;
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(QFileInfo::exists(TProgramLayout::FilePath()));
}

TEST_F(IdeProgramTest, LayoutKeepsOpenProgramPanelsButNotTheOnesClosedAtExit) {
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    TMvIdeMainForm *form = program.MainForm();
    // Three browser panels are docked as tabs, in this order.
    for (const char *name : {"ProgramWelcomeDockPanel", "ProgramAboutDockPanel", "ProgramHelpDockPanel"}) {
      QWidget *panel = BrowserPanels()->PanelByName(name);
      ASSERT_NE(panel, nullptr) << name;
      TDockingUtils::DockAsTabbedDoc(form->DockSite(), panel);
    }
    // Welcome becomes the active tab, to be saved as Active.
    form->DockSite()->setCurrentWidget(BrowserPanels()->PanelByName("ProgramWelcomeDockPanel"));
    ASSERT_TRUE(form->close());
  }
  TProgramLayout layout;
  ASSERT_TRUE(layout.Load(TProgramLayout::FilePath()));
  // About was docked too, but the saved list holds only Welcome and Help, in docking order.
  EXPECT_EQ(layout.Documents, QStringList({"ProgramWelcomeDockPanel", "ProgramHelpDockPanel"}));
  EXPECT_EQ(layout.Active, "ProgramWelcomeDockPanel");

  // Reopened on the next start.
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  // The next start reopens exactly the two saved panels, in the same order.
  ASSERT_EQ(form->DockSite()->count(), 2);
  EXPECT_EQ(form->DockSite()->widget(0), BrowserPanels()->PanelByName("ProgramWelcomeDockPanel"));
  EXPECT_EQ(form->DockSite()->widget(1), BrowserPanels()->PanelByName("ProgramHelpDockPanel"));
  EXPECT_EQ(form->DockSite()->currentWidget(), BrowserPanels()->PanelByName("ProgramWelcomeDockPanel"));
}

TEST_F(IdeProgramTest, DamagedLayoutFallsBackSilently) {
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  // A State that is not base64, text that is not XML, a wrong root element, and an empty file.
  const char *damaged[] = {"<ProgramLayout><State>not base64 !!</State>", "garbage",
                           "<Other><State>AAAA</State></Other>", ""};
  for (const char *bytes : damaged) {
    WriteBytes(TProgramLayout::FilePath(), QByteArray(bytes));
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1) << bytes;
    // A visible Messages panel shows that the default layout was used instead of the damaged one.
    EXPECT_TRUE(program.MainForm()->MessagesDockPanel()->isVisible()) << bytes;
    // The fallback is silent: no dialog.
    EXPECT_TRUE(messages_.Shown.isEmpty()) << bytes;
    ASSERT_TRUE(program.MainForm()->close());
    TProgramLayout layout;
    // The close replaced the damaged file with one that loads.
    EXPECT_TRUE(layout.Load(TProgramLayout::FilePath())) << "rewritten valid after " << bytes;
  }
}

// A pipe at the place of the program's own files (the single start's lock, the window layout)
// is neither waited on nor replaced: the program starts as the first one, with the design
// layout, and the pipes stay as they are.
TEST_F(IdeProgramTest, APipeAtTheProgramsOwnFilesIsNeitherWaitedOnNorReplaced) {
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  const QString lock = TSingleInstance::LockFilePath();
  const QString layout = TProgramLayout::FilePath();
  // FIFOs take the place of the lock file and the layout file.
  ASSERT_TRUE(Mavorin::Test::MakePipe(lock));
  ASSERT_TRUE(Mavorin::Test::MakePipe(layout));
  {
    // A watchdog reports through Released whether its pipe was opened.
    Mavorin::Test::PipeWatchdog lockWatch(lock), layoutWatch(layout);
    TSingleInstance first;
    // The lock is still taken despite the pipe, so the program starts as the first one.
    EXPECT_TRUE(first.TryBecomeFirst());
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    EXPECT_TRUE(program.MainForm()->MessagesDockPanel()->isVisible()) << "not the design layout";
    program.MainForm()->close();
    EXPECT_FALSE(lockWatch.Released()) << "the lock's pipe was opened";
    EXPECT_FALSE(layoutWatch.Released()) << "the layout's pipe was opened";
  }
  for (const QString &path : {lock, layout}) {
    const QFileInfo pipe(path);
    // Each path is still a pipe: it exists, and it is neither a regular file nor a folder.
    EXPECT_TRUE(pipe.exists() && !pipe.isFile() && !pipe.isDir()) << path.toStdString();
  }
}

TEST_F(IdeProgramTest, RequisitesFailureShowsTheErrorAndEndsWithOneButStillCountsTheRun) {
  TempDir emptyProgramDir;
  // An empty folder replaces SetUp's program folder, so the requisite check fails; TearDown resets
  // it.
  TProgramPaths::SetProgramDir(emptyProgramDir.Path());
  {
    TIdeProgram program({}, Options());
    // Start returns 1 and no main form is created.
    EXPECT_EQ(program.Start(), 1);
    EXPECT_EQ(program.MainForm(), nullptr);
    ASSERT_EQ(messages_.Shown.size(), 1);
    EXPECT_EQ(messages_.Shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(messages_.Shown[0].Text.startsWith(
        "Quenlix Mavorin detect a problem with the program requisites and cannot solve it."));
  }
  // The run is counted even though the start failed.
  EXPECT_EQ(ExecCountOnDisk(), 1);
  // No window was made, so no layout was written.
  EXPECT_FALSE(QFileInfo::exists(TProgramLayout::FilePath()));
}

TEST_F(IdeProgramTest, MissingBrowserEngineShowsFatalErrorAndEndsWithZero) {
  // The engine's helper path points at a file that does not exist; the old value is kept so it can
  // be restored.
  const QByteArray old = qgetenv("QTWEBENGINEPROCESS_PATH");
  qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
  QStringList boxes;
  TIdeProgram::TOptions options = Options();
  // fatalBox records the title and the text instead of showing a box.
  options.fatalBox = [&](const QString &title, const QString &text) { boxes << title << text; };
  {
    TIdeProgram program({}, options);
    // A missing engine ends with 0 and no form.
    EXPECT_EQ(program.Start(), 0);
    EXPECT_EQ(program.MainForm(), nullptr);
  }
  // A null result from qgetenv means the variable was unset before, so it is unset again rather
  // than set to empty.
  if (old.isNull())
    qunsetenv("QTWEBENGINEPROCESS_PATH");
  else
    qputenv("QTWEBENGINEPROCESS_PATH", old);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], "Fatal error");
  EXPECT_EQ(boxes[1], "Quenlix Mavorin cannot continue because its embedded browser engine is missing. "
                      "Please, reinstall the product!");
}

TEST_F(IdeProgramTest, ChromiumFlagsGainDisableLoggingOnce) {
  const QByteArray old = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  struct TCase {
    const char *before;
    const char *after;
  } cases[] = {{nullptr, "--disable-logging"},
               {"--no-sandbox", "--no-sandbox --disable-logging"},
               {"--disable-logging --no-sandbox", "--disable-logging --no-sandbox"}};
  for (const TCase &c : cases) {
    if (c.before)
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.before);
    else
      qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Static, so it runs without a program object.
    TIdeProgram::PrepareEnvironment();
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.after));
  }
  if (old.isNull())
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  else
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", old);
}

TEST_F(IdeProgramTest, AsRootTheBrowserRunsWithoutItsSandboxAndTheMessagesSaySoOnce) {
  const char *const kLine = "Running as root: the embedded browser runs without its sandbox.";
  // The line appears exactly once as root and not at all otherwise.
  for (const bool root : {true, false}) {
    TIdeProgram::TOptions options = Options();
    options.asRoot = root;
    TIdeProgram program({}, options);
    ASSERT_EQ(program.Start(), -1);
    EXPECT_EQ(InformationLines(program.MainForm()).count(kLine), root ? 1 : 0) << root;
    EXPECT_TRUE(program.MainForm()->close());
  }

  // The variable is set before the engine starts, as root only, and a value already set stays.
  const QByteArray old = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const struct {
    bool Root;
    const char *Before;
    const char *After; // nullptr: unset
  } cases[] = {{true, nullptr, "1"}, {true, "0", "0"}, {false, nullptr, nullptr}, {false, "1", "1"}};
  for (const auto &c : cases) {
    if (c.Before)
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", c.Before);
    else
      qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // PrepareSandbox returns the root flag it was given in each case.
    EXPECT_EQ(TIdeProgram::PrepareSandbox(c.Root), c.Root);
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), c.After != nullptr);
    if (c.After) {
      EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray(c.After)) << c.Root;
    }
  }
  if (old.isNull())
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  else
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", old);
}

TEST_F(IdeProgramTest, SecondStartHandsOverAbsolutePathsAndEndsWithZero) {
  // The real binary from the same build is started as the second process.
  const QString mavorin = BinDir() + "Mavorin";
  ASSERT_TRUE(QFileInfo(mavorin).isExecutable()) << "the test program's build builds Mavorin";
  {
    TIdeProgram program({}, Options());
    ASSERT_EQ(program.Start(), -1);
    QList<QStringList> received;
    program.MainForm()->SetOpenPathsHandler([&](const QStringList &paths) { received << paths; });

    TempDir work;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen, so the second process needs no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(work.Path());
    // A relative path through "sub/.." and an absolute path.
    second.start(mavorin, {"sub/../Hello/Hello.mvr", "/abs/x.js"});
    ASSERT_TRUE(second.waitForStarted(Mavorin::Test::kHangGuardMs));
    // Waits both for the paths to arrive and for the second process to end; on a timeout its error
    // output is printed.
    ASSERT_TRUE(SpinUntil([&] { return !received.isEmpty() && second.state() == QProcess::NotRunning; }))
        << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(received.size(), 1);
    // The relative path is made absolute against the second process's working folder and cleaned;
    // the absolute path passes unchanged.
    EXPECT_EQ(received[0], QStringList({QDir::cleanPath(work.Path() + "Hello/Hello.mvr"), "/abs/x.js"}));
    // The hand-over process counted itself without writing back an older settings tree.
    EXPECT_EQ(ExecCountOnDisk(), 1);
    ASSERT_TRUE(program.MainForm()->close());
  }
  // This program's close counts its own run on top of the second process's.
  EXPECT_EQ(ExecCountOnDisk(), 2);
}

// A second start hands its project over while the running IDE's Exit asks (the save question
// open). The close cancelled, the IDE opens the project once the question is gone and the second
// start ends with 0. The close answered after all, the IDE refuses the project as its window
// closes: the second start waits for the first to end, opens its own window with the project,
// and its recent list names it.
TEST_F(IdeProgramTest, AHandOverWhileExitAsksOpensInTheIdeThatStaysOpen) {
  const QString mavorin = BinDir() + "Mavorin";
  ASSERT_TRUE(QFileInfo(mavorin).isExecutable()) << "the test program's build builds Mavorin";
  TempDir work;
  // A copy of the Hello sample in K3; the returned path is what the second start hands over and
  // what the recent list must name.
  const QString k3 = Mavorin::Test::CopySample("Hello", work.Path() + "K3");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The first pass cancels the close and the second answers it.
  for (const bool closes : {false, true}) {
    SCOPED_TRACE(closes ? "the close answered" : "the close cancelled");
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(work.Path());
    // Held by a unique_ptr so it can be destroyed in the middle of the loop with reset().
    auto program = std::make_unique<TIdeProgram>(QStringList{}, Options());
    ASSERT_EQ(program->Start(), -1);
    TMvIdeMainForm *form = program->MainForm();
    QList<QStringList> received;
    form->SetOpenPathsHandler([&](const QStringList &paths) { received << paths; });
    // Only the first close query runs the question; later ones, such as the close at the end of
    // the cancelled pass, agree at once.
    bool asking = true;
    form->AddCloseQuery([&] {
      if (!asking)
        return true;
      asking = false;
      // The save question, open while the second start hands its project over.
      QDialog question;
      // The zero-delay timer fires inside question.exec's nested loop: it starts the second
      // process, waits until the form reports a waiting hand-over, then closes the question.
      QTimer::singleShot(0, &question, [&] {
        second.start(mavorin, {k3});
        EXPECT_TRUE(SpinUntil([&] { return !form->HandedOverWaiting().isEmpty(); }))
            << second.readAllStandardError().toStdString();
        question.accept();
      });
      question.exec();
      // Answering false cancels this close; true lets it go on.
      return closes;
    });
    // close() returns the query's answer.
    EXPECT_EQ(form->close(), closes);
    if (!closes) {
      ASSERT_TRUE(SpinUntil(
          [&] { return second.state() == QProcess::NotRunning && !received.isEmpty(); }))
          << "the second start did not end, or its project did not open";
      // The project arrives exactly once, after the question is gone.
      EXPECT_EQ(received, QList<QStringList>{{k3}});
      EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(second.exitCode(), 0);
      ASSERT_TRUE(form->close());
      // The first program ends before the next pass starts its own.
      program.reset();
      continue;
    }
    // The answered close must not pass the project into the window that is closing.
    EXPECT_TRUE(received.isEmpty()) << "opened into a closed window";
    program.reset(); // the first start ends
    // The second start becomes the running IDE: a third one, handing the same project over, is
    // answered by it once the project is open there.
    TSingleInstance third;
    // The second process now holds the lock and answers a third hand-over with Taken.
    EXPECT_EQ(third.HandOver({k3}, Mavorin::Test::kHangGuardMs), TSingleInstance::THandOver::Taken)
        << second.readAllStandardError().toStdString();
    // SIGTERM ends the second process, which keeps no window open for the test.
    ASSERT_EQ(::kill(pid_t(second.processId()), SIGTERM), 0);
    ASSERT_TRUE(second.waitForFinished(Mavorin::Test::kHangGuardMs));
    TProgramConfig config;
    config.LoadFromFile(TProgramConfig::ConfigFilePath());
    // The second process, ended by the signal, is expected to have saved its settings with k3
    // first in the recent list.
    EXPECT_EQ(config.RecentFiles.RecentOpenedFiles.value(0), k3)
        << config.RecentFiles.RecentOpenedFiles.join('\n').toStdString();
  }
}

TEST_F(IdeProgramTest, EveryCommandIsDisabledUntilRegisteredAndRegisteredOnce) {
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  // Every command the form knows is checked.
  for (const QString &name : form->ActionNames()) {
    QAction *action = form->Action(name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->objectName(), name);
    // The main window's own commands, the browser panels' commands, the app commands' New
    // app, the file commands' New file kinds and Open, and the program's Samples, Program
    // history and Program license, Tools > New Key Store file and Check for updates (always enabled).
    const bool wiredHere =
        QStringList({"ExitProgramAction", "MessagesDockViewAction", "ProgramHelpAction",
                     "ProgramAboutAction", "WelcomeDockViewAction", "SupportForumAction",
                     "QuenlixWebsiteAction", "OpenSampleAction", "ProgramHistoryAction",
                     "ProgramLicenseAction", "NewAppAction", "NewJsFileAction",
                     "NewCssFileAction", "NewJsonFileAction", "NewHtmlFileAction",
                     "NewPhpFileAction", "NewXmlFileAction", "NewTxtFileAction",
                     "NewBatchFileAction", "NewShellFileAction", "OpenAction",
                     "KeyStoreFilesAction", "CheckForUpdatesAction", "ProgramOptionsAction"})
            .contains(name);
    // A command is enabled exactly when it is in the list wired at start; the others stay disabled
    // until an owner registers them.
    EXPECT_EQ(action->isEnabled(), wiredHere) << name.toStdString();
  }
  // An unknown name gives nullptr.
  EXPECT_EQ(form->Action("NoSuchAction"), nullptr);
  // Each command has one owner: registering one the start registered fails.
  EXPECT_THROW(form->RegisterCommand("SaveAction", [] {}), Mavorin::IdeCore::ECommandError);
  EXPECT_THROW(form->RegisterCommand("ProgramHelpAction", [] {}), Mavorin::IdeCore::ECommandError);
  EXPECT_TRUE(messages_.Shown.isEmpty());
}

TEST_F(IdeProgramTest, MenusCarryTheirAcceleratorsAndShortcuts) {
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  QStringList titles;
  for (QAction *top : form->menuBar()->actions())
    titles << top->text();
  // The top menus, in order.
  EXPECT_EQ(titles, QStringList({"&File", "&View", "&App", "&Run", "&Tools", "&Help"}));

  // File is the first menu.
  QMenu *file = form->menuBar()->actions()[0]->menu();
  QStringList fileItems;
  for (QAction *a : file->actions())
    fileItems << (a->isSeparator() ? "-" : a->text());
  // Separators appear as "-".
  EXPECT_EQ(fileItems, QStringList({"&New", "&Recents", "-", "&Open...", "Sa&mples...", "-", "&Save",
                                    "Sa&ve as...", "S&ave all", "-", "&Close", "C&lose others",
                                    "Clos&e all", "-", "E&xit"}));
  // Each menu and submenu is checked for clashing letters.
  for (QAction *top : form->menuBar()->actions())
    ExpectOneAcceleratorPerItem(top->menu());

  struct TShortcut {
    const char *action;
    QKeySequence keys;
  } shortcuts[] = {{"NewAppAction", QKeySequence("Ctrl+N")}, {"OpenAction", QKeySequence("Ctrl+O")},
                   {"SaveAction", QKeySequence("Ctrl+S")},   {"RunAppAction", QKeySequence("F8")},
                   {"CompileAppAction", QKeySequence("Ctrl+F9")}, {"DebugAppAction", QKeySequence("F9")},
                   {"ProgramHelpAction", QKeySequence("F1")}};
  // Each listed command carries its shortcut.
  for (const TShortcut &s : shortcuts)
    EXPECT_EQ(form->Action(s.action)->shortcut(), s.keys) << s.action;
  EXPECT_EQ(form->Action("OpenAction")->toolTip(), "Open a previosly saved app or other supported file");

  QStringList tabsMenu;
  // The tab menu entry that has a submenu is written as "New", the others by object name.
  for (QAction *a : form->TabsPopupMenu()->actions())
    tabsMenu << (a->isSeparator() ? "-" : a->menu() ? "New" : a->objectName());
  EXPECT_EQ(tabsMenu, QStringList({"New", "-", "OpenAction", "OpenSampleAction", "-", "SaveAction",
                                   "SaveAsAction", "SaveAllAction", "-", "CloseAction",
                                   "CloseOthersAction", "CloseAllAction"}));
}

// Under es-ES Qt's own dialogs speak Spanish too: File > Save of a new app shows Qt's file dialog
// (not the desktop's) with Qt's labels, headers and standard buttons in Spanish beside the
// catalogue's captions, and the menus keep one accelerator per item within each menu.
TEST_F(IdeProgramTest, UnderSpanishQtsOwnFileDialogIsSpanish) {
  // Skipped where Qt's Spanish catalogue is not installed.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
    MAVORIN_SKIP_WITHOUT_TOOL("Qt's Spanish translations (package qt6-translations-l10n)");
  QDir().mkpath(TProgramPaths::GetUserConfigDir());
  TProgramConfig spanish;
  spanish.GUI.Language = "es-ES";
  // Saved before the start, so the program reads the language at start.
  spanish.SaveToFile(TProgramConfig::ConfigFilePath());
  TQtFileDialogs qtDialogs;
  // Qt's own dialogs are used instead of the desktop's.
  SetFileDialogs(&qtDialogs);
  // A null shared_ptr with a deleter works as a scope guard: the deleter uninstalls the dialogs
  // even when an ASSERT returns early.
  const std::shared_ptr<void> uninstall(nullptr, [](void *) { SetFileDialogs(nullptr); });

  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  // The first menu title is Spanish.
  EXPECT_EQ(form->menuBar()->actions().value(0)->text(), "&Archivo");
  for (QAction *top : form->menuBar()->actions())
    ExpectOneAcceleratorPerItem(top->menu());

  struct {
    // native starts true, so if no dialog is ever seen the native check fails too.
    bool native = true;
    QString caption, accept, fileName, lookIn, fileType, cancel;
    QStringList headers;
  } seen;
  // SaveAction blocks inside the dialog's modal loop, so a 20 ms timer, which fires in that loop,
  // looks for the dialog.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    poll.stop();
    seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    seen.caption = dialog->windowTitle();
    seen.accept = dialog->labelText(QFileDialog::Accept);
    seen.fileName = dialog->labelText(QFileDialog::FileName);
    seen.lookIn = dialog->labelText(QFileDialog::LookIn);
    seen.fileType = dialog->labelText(QFileDialog::FileType);
    if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
      if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
        seen.cancel = cancel->text();
    if (auto *tree = dialog->findChild<QTreeView *>())
      for (int column = 0; column < tree->model()->columnCount(); ++column)
        seen.headers << tree->model()->headerData(column, Qt::Horizontal).toString();
    // Rejecting the dialog lets the trigger return.
    dialog->reject();
  });
  poll.start(20);
  form->Action("NewAppAction")->trigger();
  form->Action("SaveAction")->trigger();
  // A poll still running means no dialog was seen.
  ASSERT_FALSE(poll.isActive()) << "no file dialog was shown";
  EXPECT_FALSE(seen.native);
  EXPECT_EQ(seen.caption, "Guardar app");
  EXPECT_EQ(seen.accept, "Guardar app");
  EXPECT_EQ(seen.fileName, "&Nombre de fichero:");
  EXPECT_EQ(seen.lookIn, "Ver en:");
  EXPECT_EQ(seen.fileType, "Ficheros de tipo:");
  EXPECT_EQ(seen.cancel, "Cancelar");
  // The column headers of the file view.
  EXPECT_EQ(seen.headers, QStringList({"Nombre", "Tamaño", "Tipo", "Última modificación"}));
}

TEST_F(IdeProgramTest, ImageListsHoldTheKindImagesAndTheCommandImages) {
  TIdeProgram program({}, Options());
  ASSERT_EQ(program.Start(), -1);
  TMvIdeMainForm *form = program.MainForm();
  // At least ToolImagesCount images, each of them not null.
  EXPECT_GE(form->Images().ToolImagesSize(), TImageLists::ToolImagesCount);
  for (int i = 0; i < TImageLists::ToolImagesCount; ++i)
    EXPECT_FALSE(form->ToolImage(i).isNull()) << i;
  EXPECT_EQ(TImageLists::ToolImageName(0), "shape_square");
  EXPECT_EQ(TImageLists::ToolImageName(36), "time");
  EXPECT_FALSE(form->Action("SaveAction")->icon().isNull());
  // An index below zero gives a null image.
  EXPECT_TRUE(form->ToolImage(-1).isNull());
}

} // namespace

namespace {

// The panels floated: Properties and Controls.
const char *const kFloated[] = {"AppControlPropsDockPanel", "AppViewControlsDockPanel"};

// Each row of the tree as it is on the screen holds some dark pixels (its name, its picture).
bool RowsDrawn(QTreeWidget *tree) {
  QWidget *viewport = tree->viewport();
  // Grabs the part of the screen under the viewport, so it checks what is actually shown rather
  // than what the widget would paint.
  const QImage shot = viewport->screen()
                          ->grabWindow(0, viewport->mapToGlobal(QPoint(0, 0)).x(),
                                       viewport->mapToGlobal(QPoint(0, 0)).y(), viewport->width(),
                                       viewport->height())
                          .toImage();
  // With no rows or a failed grab the tree does not count as drawn.
  if (tree->topLevelItemCount() == 0 || shot.isNull())
    return false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    // The row's rectangle is clipped to the grab, so pixel reads stay inside it.
    const QRect row = tree->visualItemRect(tree->topLevelItem(i)) & shot.rect();
    bool dark = false;
    for (int y = row.top(); y <= row.bottom() && !dark; ++y)
      for (int x = row.left(); x <= row.right() && !dark; ++x)
        dark = qGray(shot.pixel(x, y)) < 100;
    // One row without a dark pixel makes the whole tree count as not drawn.
    if (!dark)
      return false;
  }
  return true;
}

} // namespace

// A floated panel is a window owned by the main window, which keeps it above itself and takes it
// along when minimized, and it draws its whole content: floated by hand, put back from the saved
// arrangement at the next start, and floated for the next app after its app closed from behind.
TEST_F(IdeProgramTest, FloatedPanelsAreOwnedByTheMainWindowAndDrawn) {
  TempDir dir;
  const QString hello = Mavorin::Test::CopySample("Hello", dir.Path() + "first/");
  // Checks, for the current app, that both panels float as windows whose transient parent is the
  // main window, that the Controls rows are drawn, and that no dialog appeared.
  const auto expectFloatsOwned = [this](TMvIdeMainForm *form, const char *how) {
    SCOPED_TRACE(how);
    TAppMainDockForm *host = TAppMainDockForm::Of(AppsModule().CurrentApp());
    ASSERT_NE(host, nullptr);
    for (const char *name : kFloated) {
      QDockWidget *dock = host->ToolPanel(name);
      EXPECT_TRUE(dock->isFloating()) << name;
      // A floated panel's window is created asynchronously, so the check waits for it.
      EXPECT_TRUE(SpinUntil([dock] { return dock->isVisible() && dock->windowHandle(); }))
          << name;
      if (dock->windowHandle()) {
        EXPECT_EQ(dock->windowHandle()->transientParent(), form->windowHandle()) << name;
      }
    }
    auto *tree = host->ControlsForm()->findChild<QTreeWidget *>("ControlsTreeView");
    ASSERT_NE(tree, nullptr);
    EXPECT_GT(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(SpinUntil([tree] { return RowsDrawn(tree); }))
        << "the floated Controls panel shows its rows";
    EXPECT_TRUE(messages_.Shown.isEmpty());
  };
  {
    // The project is opened at start and becomes the current app after the event loop runs.
    TIdeProgram program({hello}, Options());
    ASSERT_EQ(program.Start(), -1);
    ASSERT_TRUE(SpinUntil([] { return AppsModule().CurrentApp() != nullptr; }));
    TAppMainDockForm *host = TAppMainDockForm::Of(AppsModule().CurrentApp());
    for (const char *name : kFloated)
      host->ToolPanel(name)->setFloating(true); // what the button in the header does
    expectFloatsOwned(program.MainForm(), "floated by hand");
    // The close saves the floated arrangement.
    ASSERT_TRUE(program.MainForm()->close());
  }
  TIdeProgram program({hello}, Options());
  ASSERT_EQ(program.Start(), -1);
  ASSERT_TRUE(SpinUntil([] { return AppsModule().CurrentApp() != nullptr; }));
  TAppModule *first = AppsModule().CurrentApp();
  // The second start restores the floats from the saved arrangement.
  expectFloatsOwned(program.MainForm(), "put back at the start");

  // A second project, copied from the Showcase sample, is opened beside the first.
  TAppModule *second =
      AppsModule().OpenApp(Mavorin::Test::CopySample("Showcase", dir.Path() + "second/"));
  ASSERT_NE(second, first);
  expectFloatsOwned(program.MainForm(), "for the next app opened");
  // Showing the first app leaves the second one behind it, so the second closes while not in
  // front.
  first->ShowDockPanel();
  ASSERT_TRUE(second->Close()); // from behind
  // Lets the close finish before the next project opens.
  QCoreApplication::processEvents();
  // A third copy opens after the close, and its panels must float too.
  ASSERT_NE(AppsModule().OpenApp(Mavorin::Test::CopySample("Hello", dir.Path() + "third/")),
            nullptr);
  expectFloatsOwned(program.MainForm(), "for the app opened after one closed from behind");
  ASSERT_TRUE(program.MainForm()->close());
}
