// The start-up requisites check: program files, and the user's template and themes restored
// from the program folder when missing.
#include "shared/programpaths.h"
#include "shared/requisites.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace Mavorin::Shared;
using namespace Mavorin::Test;

namespace {

// Each test gets a temporary home and a fake program folder holding the CLI, the projects icon,
// the template and the default theme the check needs.
class RequisitesTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteBytes(program.File("MavorinCLI"), "#!/bin/sh\n");
    WriteBytes(program.File("Images/Projects.ico"), "ico");
    WriteBytes(program.File("Template/www/app/scripts/app.js"), "//__APP_MARKER\n");
    WriteBytes(program.File("Themes/default.css"), "body{}");
    // From here on TProgramPaths resolves program files inside the temporary folder.
    TProgramPaths::SetProgramDir(program.Path());
  }
  // The empty path clears the override so later tests see the normal program folder.
  void TearDown() override { TProgramPaths::SetProgramDir(QString()); }

  // Runs the check; returns how many times the handler fired.
  int Check(bool &ok) {
    TRequisitesModule module;
    int fired = 0;
    // The handler must receive the module that fired it; the counter lets cases require exactly
    // one call on failure and none on success.
    module.OnRequisiteError = [&](TRequisitesModule *sender) {
      EXPECT_EQ(sender, &module);
      ++fired;
    };
    ok = module.CheckRequisites();
    return fired;
  }

public:
  TempHome home;
  TempDir program;
};

} // namespace

// Each case removes one thing from the program folder and checks both the result and whether the
// user template was copied.
TEST_F(RequisitesTest, Table) {
  struct Case {
    const char *name;
    std::function<void(RequisitesTest &)> arrange;
    bool ok;
    bool templateRestored;
  };
  const std::vector<Case> cases = {
      {"fresh user folder: template and themes restored", [](RequisitesTest &) {}, true, true},
      {"CLI missing: nothing restored",
       [](RequisitesTest &t) { QFile::remove(t.program.File("MavorinCLI")); }, false, false},
      {"projects icon missing",
       [](RequisitesTest &t) { QFile::remove(t.program.File("Images/Projects.ico")); }, false,
       false},
      {"program template missing",
       [](RequisitesTest &t) { QDir(t.program.File("Template")).removeRecursively(); }, false,
       false},
      {"program themes missing: template restored, check fails",
       [](RequisitesTest &t) { QDir(t.program.File("Themes")).removeRecursively(); }, false, true},
  };
  for (const Case &tc : cases) {
    SCOPED_TRACE(tc.name);
    // A new home per case, so a template copied by an earlier case cannot make a later one pass.
    TempHome caseHome;
    // Rewrites the program files a previous case removed; the first case has them from the
    // fixture's own SetUp.
    SetUp();
    tc.arrange(*this);
    bool ok = false;
    const int fired = Check(ok);
    EXPECT_EQ(ok, tc.ok);
    EXPECT_EQ(fired, tc.ok ? 0 : 1);
    // The themes case expects the template copied while the check still fails, so template copying
    // does not depend on the themes being present.
    EXPECT_EQ(QFileInfo::exists(TProgramPaths::GetAppTemplateDir() + "www/app/scripts/app.js"),
              tc.templateRestored);
    if (tc.ok) {
      EXPECT_TRUE(QFileInfo::exists(TProgramPaths::GetUserThemesDirPath() + "default.css"));
    }
  }
}

TEST_F(RequisitesTest, ExistingUserFoldersAreNeverTouchedButDeletedThemesComeBack) {
  // An existing template folder, even empty, is left as it is and is not refilled.
  QDir().mkpath(TProgramPaths::GetAppTemplateDir()); // empty on purpose
  bool ok = false;
  EXPECT_EQ(Check(ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(QDir(TProgramPaths::GetAppTemplateDir()).isEmpty());

  // The themes folder, unlike the template, is copied again from the program folder when it is
  // gone.
  QDir(TProgramPaths::GetUserThemesDirPath()).removeRecursively();
  EXPECT_EQ(Check(ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ReadBytes(TProgramPaths::GetUserThemesDirPath() + "default.css"), QByteArray("body{}"));
}

// No OnRequisiteError handler is set; the check still returns false.
TEST_F(RequisitesTest, WithoutHandlerTheFailureIsSilent) {
  QFile::remove(program.File("MavorinCLI"));
  TRequisitesModule module;
  EXPECT_FALSE(module.CheckRequisites());
}

TEST(RequisitesBuild, ProgramFolderOfTheBuildPasses) {
  TempHome home;
  // Runs the check against the real build output instead of the fake folder.
  TProgramPaths::SetProgramDir(BinDir());
  ASSERT_TRUE(QFileInfo::exists(BinDir() + "MavorinCLI")) << "the test program's build builds MavorinCLI";
  TRequisitesModule module;
  EXPECT_TRUE(module.CheckRequisites());
  TProgramPaths::SetProgramDir(QString());
}
