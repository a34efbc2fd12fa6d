// The compiler's output file operations, events and cancel check.
#include "test_pipeline_util.h"

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Each test gets a fresh module whose output folder is the temporary folder, so relative paths
// such as "www/x.js" land under it, and whose error events are gathered in `errors` for the
// checks.
class OutputFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Probe writes the compile context field directly; this must come before any output call
    // because every relative path in the tests is found under this folder.
    Probe(m).FOutputDirPath() = dir.Path();
    m.OnCompilerError = [this](TCompilerModule *, const QString &e) { errors << e; };
  }
  TempDir dir;
  TCompilerModule m;
  QStringList errors;
};

} // namespace

// The cases show the written form: a UTF-8 BOM first, each lone CR, lone LF or CR LF turned into
// CR LF, and a final CR LF added when the text lacks one. For "\ra\r" that gives BOM, CR LF, "a",
// CR LF: the trailing CR is not doubled. Empty text yields the BOM alone.
TEST_F(OutputFilesTest, WrittenFilesHaveABomAndCrLfAfterEveryLine) {
  struct Case {
    const char *text;
    QByteArray bytes;
  } cases[] = {
      {"a", "\xEF\xBB\xBF"
            "a\r\n"},
      {"a\rb\nc\r\nd", "\xEF\xBB\xBF"
                       "a\r\nb\r\nc\r\nd\r\n"},
      {"\ra\r", "\xEF\xBB\xBF\r\na\r\n"},
      {"", "\xEF\xBB\xBF"},
  };
  // Every case writes the same file, so a write replaces the old contents rather than adding to
  // them.
  for (const Case &c : cases) {
    m.WriteOutputFile("www/x.js", c.text);
    EXPECT_EQ(ReadBytes(dir.File("www/x.js")), c.bytes) << c.text;
  }
  m.WriteOutputFile("www/x.js", "a\rb");
  // ReadTextFile drops the BOM but keeps the CR LF pairs the write produced.
  EXPECT_EQ(m.ReadTextFile(dir.File("www/x.js")), "a\r\nb\r\n");
}

TEST_F(OutputFilesTest, AppendAddsToTheTextOrCreatesTheFile) {
  // Appending to a file that does not exist creates it with a BOM.
  m.AppendOutputFile("new.css", "x {}");
  EXPECT_EQ(ReadBytes(dir.File("new.css")), "\xEF\xBB\xBF"
                                            "x {}\r\n");
  // The leading CR becomes CR LF after the existing final CR LF, which leaves an empty line; no
  // second BOM is added in the middle.
  m.AppendOutputFile("new.css", "\r/* more */");
  EXPECT_EQ(ReadBytes(dir.File("new.css")), "\xEF\xBB\xBF"
                                            "x {}\r\n\r\n/* more */\r\n");
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OutputFilesTest, ReplaceInOutputFileIsCaseSensitiveAndReportsMissingFiles) {
  WriteBytes(dir.File("www/index.html"), "<!-- M -->|<!-- m -->|<!-- M -->");
  // Only the exact-case markers are replaced, and the file is written back with a BOM and a final
  // CR LF that the source lacked.
  m.ReplaceInOutputFile("www/index.html", "<!-- M -->", "X");
  EXPECT_EQ(ReadBytes(dir.File("www/index.html")), "\xEF\xBB\xBFX|<!-- m -->|X\r\n");
  // A missing file gives one error, and the replace does not create it.
  m.ReplaceInOutputFile("www/missing.html", "a", "b");
  EXPECT_EQ(errors, QStringList{"Fatal error. Missing app file: " + dir.File("www/missing.html")});
  EXPECT_FALSE(QFileInfo::exists(dir.File("www/missing.html")));
}

TEST_F(OutputFilesTest, ReadersOfTheAppScriptsReportMissingFiles) {
  EXPECT_EQ(m.ReadAppJavascript(), QString());
  EXPECT_EQ(m.ReadAppLangsJavascript(), QString());
  EXPECT_EQ(
      errors,
      QStringList({"Fatal error. Missing app file: " + dir.File("www/app/scripts/app.js"),
                   "Fatal error. Missing app file: " + dir.File("www/app/scripts/applangs.js")}));
  WriteBytes(dir.File("www/app/scripts/app.js"), "\xEF\xBB\xBFline");
  EXPECT_EQ(m.ReadAppJavascript(), "line\r\n");
  // Something else standing there is named for what it is, and a pipe is not waited on.
  errors.clear();
  const QString appJs = dir.File("www/app/scripts/app.js");
  const QString langs = dir.File("www/app/scripts/applangs.js");
  // The app script is replaced by a folder and the languages script by a named pipe; the chained
  // && stops the test if any step fails.
  ASSERT_TRUE(QFile::remove(appJs) && QDir().mkpath(appJs) && MakePipe(langs));
  PipeWatchdog watchdog(langs);
  EXPECT_EQ(m.ReadAppJavascript(), QString());
  EXPECT_EQ(m.ReadAppLangsJavascript(), QString());
  // Two calls touch the pipe here, yet only one line for it is expected below.
  m.ReplaceInOutputFile("www/app/scripts/applangs.js", "a", "b");
  const QString folder = "Fatal error. The app file " + appJs + " cannot be read. It is a folder, "
                         "not a file.";
  const QString pipe = "Fatal error. The app file " + langs + " cannot be read. It is a pipe, not "
                       "a file.";
  // Named once, however many steps of the compile find it.
  EXPECT_EQ(errors, QStringList({folder, pipe}));
  EXPECT_FALSE(watchdog.Released()) << "held by the pipe";
}

TEST_F(OutputFilesTest, EventsAreOptionalAndAStatusHandlerCancels) {
  // With no handlers set, the Do calls do nothing and leave the module uncancelled.
  TCompilerModule bare;
  bare.DoCompilerStatus("nobody listens");
  bare.DoCompilerStatusEx("nobody listens");
  bare.DoCompilerError("nobody listens");
  EXPECT_FALSE(bare.Cancelled());

  // Only the detail handler is set, and it cancels through its bool reference. DoCompilerStatus
  // does not reach it, so CheckCancelled stays false until DoCompilerStatusEx runs.
  m.OnCompilerStatusEx = [](TCompilerModule *, const QString &, bool &cancel) { cancel = true; };
  m.DoCompilerStatus("main line: no handler");
  EXPECT_FALSE(m.CheckCancelled());
  m.DoCompilerStatusEx("detail");
  EXPECT_TRUE(m.Cancelled());
}

TEST_F(OutputFilesTest, CheckCancelledDeletesTheFourResMarkersOnlyWhenCancelled) {
  // The extra dark_splash.png shows that only these four names are deleted, not every picture in
  // res.
  const char *markers[] = {"res/icon.png", "res/icon_bg.png", "res/icon_fg.png", "res/splash.png"};
  for (const char *f : markers)
    WriteBytes(dir.File(f), "x");
  WriteBytes(dir.File("res/dark_splash.png"), "x");
  EXPECT_FALSE(m.CheckCancelled());
  for (const char *f : markers)
    EXPECT_TRUE(QFileInfo::exists(dir.File(f)));
  // Cancelling without a handler: CheckCancelled then returns true and deletes the markers.
  m.SetCancelled(true);
  EXPECT_TRUE(m.CheckCancelled());
  for (const char *f : markers)
    EXPECT_FALSE(QFileInfo::exists(dir.File(f))) << f;
  EXPECT_TRUE(QFileInfo::exists(dir.File("res/dark_splash.png")));
}
