// The main window's commands that hand things to the desktop (File > Samples, App > Open app
// folder, Help > Program history and Program license), when they are enabled, and the sample
// apps copied into the user's samples folder.
#include "designer/commands/appcommands.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "designer/services/qtservices.h"
#include "ide/programcommands.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::BinDir;
using Mavorin::Test::TempDir;

namespace {

class ProgramCommands : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    TProgramPaths::SetProgramDir(BinDir());
    // SetHooks takes a pair of hooks. The first one here appends each target to `opened` and
    // returns true, and the tests read those targets back. The second hook is left empty.
    TShellUtils::SetHooks({[this](const QString &target) {
                             opened << target;
                             return true;
                           },
                           {}});
    InstallAppCommands();
    InstallProgramCommands();
  }
  // Undoes SetUp before the base teardown runs. The hooks are cleared and the program folder is
  // emptied, so a later test sees neither the recording hook nor this bin folder.
  void TearDown() override {
    TShellUtils::SetHooks({});
    TProgramPaths::SetProgramDir(QString());
    TDocumentsTest::TearDown();
  }
  // Which of the commands are enabled now.
  QStringList EnabledOnes() {
    // Walks kCommands in declared order. The result therefore equals a QStringList only when that
    // list is written in the same order, such as {"OpenSampleAction", "ProgramHistoryAction",
    // "ProgramLicenseAction"} when the folder command is off.
    QStringList enabled;
    for (const char *id : kCommands)
      if (host.Enabled(id))
        enabled << id;
    return enabled;
  }

  // The four command ids, in the order EnabledOnes reports them.
  static constexpr const char *kCommands[] = {"OpenSampleAction", "OpenAppFolderAction",
                                              "ProgramHistoryAction", "ProgramLicenseAction"};
  // Every target the shell hook has received, in call order.
  QStringList opened;
};

// Samples, history and license stay enabled unless a compile runs. The app folder command also
// needs the current app to have been saved at least once.
TEST_F(ProgramCommands, EnablingRules) {
  const QStringList always{"OpenSampleAction", "ProgramHistoryAction", "ProgramLicenseAction"};
  EXPECT_EQ(EnabledOnes(), always) << "no app";

  TAppModule *app = AppsModule().CreateApp(360, 640);
  EXPECT_EQ(EnabledOnes(), always) << "a never-saved app has no folder";

  TempDir dir;
  // The queued answer is the path the save dialog returns, so Save writes One.mvr into the
  // temporary folder and the app gains a folder.
  dialogs.saveAnswers << dir.Path() + "One.mvr";
  ASSERT_TRUE(app->Save());
  EXPECT_EQ(EnabledOnes(), (QStringList{"OpenSampleAction", "OpenAppFolderAction",
                                        "ProgramHistoryAction", "ProgramLicenseAction"}))
      << "a saved app";

  // Setting compilingApp to the app's GUID text turns all four commands off, even the three that
  // need no app.
  host.compilingApp = app->GUIDText();
  EXPECT_EQ(EnabledOnes(), QStringList()) << "a compile runs";
  host.compilingApp.clear();

  // The second new app becomes current. The saved one stays open but is no longer current, so the
  // folder command turns off again.
  AppsModule().CreateApp(360, 640);
  EXPECT_EQ(EnabledOnes(), always) << "the current app is the new, never-saved one";
}

TEST_F(ProgramCommands, EachHandsItsPathToTheDesktop) {
  TempDir dir;
  // The returned project file path is the opened app, and its folder is the target expected from
  // OpenAppFolderAction.
  const QString project = Mavorin::Test::CopySample("Hello", dir.Path());
  AppsModule().OpenApp(project);
  ASSERT_NE(AppsModule().CurrentApp(), nullptr);

  struct TCase {
    const char *Id;
    QString Target;
  } cases[] = {
      {"OpenSampleAction", TProgramPaths::GetUserSamplesDirPath()},
      {"OpenAppFolderAction", QFileInfo(project).absolutePath()},
      {"ProgramHistoryAction", BinDir() + "Documents/History.rtf"},
      {"ProgramLicenseAction", BinDir() + "Documents/License.rtf"},
  };
  for (const TCase &c : cases) {
    opened.clear();
    // An ASSERT, so a command that fails to run stops the test before opened[0] is read.
    ASSERT_TRUE(host.Run(c.Id)) << c.Id;
    ASSERT_EQ(opened.size(), 1) << c.Id;
    // Both sides pass through cleanPath, so a trailing slash or a "./" part in either path does
    // not cause a mismatch.
    EXPECT_EQ(QDir::cleanPath(opened[0]), QDir::cleanPath(c.Target)) << c.Id;
  }
  // The two documents ship in the program folder, as rich text.
  for (const QString &path :
       {TProgramPaths::GetProgramHistoryPath(), TProgramPaths::GetProgramLicensePath()})
    EXPECT_TRUE(Mavorin::Test::ReadBytes(path).startsWith("{\\rtf1")) << path.toStdString();
}

// The copy returns true only when it copied something. That happens for an empty folder or one
// that does not exist yet, and whole subtrees are copied, down to __project/views/Main.xml.
TEST(SampleCopy, AnEmptyUserFolderGetsEverySampleAFilledOneIsLeftAlone) {
  // The program folder holds the two samples the build installs.
  const QString programSamples = BinDir() + "Samples/";
  ASSERT_TRUE(QFileInfo(programSamples + "Hello/Hello.mvr").isFile());
  ASSERT_TRUE(QFileInfo(programSamples + "Showcase/Showcase.mvr").isFile());

  TempDir empty;
  ASSERT_TRUE(CopySamplesIntoEmptyFolder(programSamples, empty.Path()));
  EXPECT_TRUE(QFileInfo(empty.Path() + "Hello/Hello.mvr").isFile());
  EXPECT_TRUE(QFileInfo(empty.Path() + "Hello/__project/views/Main.xml").isFile());
  EXPECT_TRUE(QFileInfo(empty.Path() + "Showcase/Showcase.mvr").isFile());
  EXPECT_FALSE(CopySamplesIntoEmptyFolder(programSamples, empty.Path())) << "now it holds them";

  TempDir filled;
  // A single file of the user's own makes the folder count as filled. The entry list afterwards
  // shows that nothing was added beside it.
  Mavorin::Test::WriteBytes(filled.Path() + "mine.txt", "x");
  EXPECT_FALSE(CopySamplesIntoEmptyFolder(programSamples, filled.Path()));
  EXPECT_EQ(QDir(filled.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"mine.txt"});

  TempDir missingUser;
  // The target lies under a subfolder that does not exist yet, and the copy creates it along the
  // way.
  EXPECT_TRUE(CopySamplesIntoEmptyFolder(programSamples, missingUser.Path() + "Samples/"))
      << "a folder not made yet counts as empty";
  EXPECT_TRUE(QFileInfo(missingUser.Path() + "Samples/Hello/Hello.mvr").isFile());
}

} // namespace
