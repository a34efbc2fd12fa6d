// Meta tags, the app style, and the Open Web App, progressive web app and browser extension
// manifests.
#include "../compiler/test_pipeline_util.h"

#include "shared/programpaths.h"

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;
using Mavorin::Shared::TProgramPaths;

namespace {

// The file read by Python's JSON module (after its byte-order mark): empty when it is valid JSON.
QString JsonCheck(const QString &path) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import json, sys; json.load(open(sys.argv[1], encoding='utf-8-sig'))"),
           path});
  // waitForFinished returns false on a timeout and also when python3 cannot be started, so a
  // missing interpreter is reported here instead of as a JSON error.
  if (!p.waitForFinished(kHangGuardMs))
    return QStringLiteral("python3 did not finish");
  // json.load raises on bad JSON, which gives a nonzero exit code; because the channels are
  // merged, readAll then holds the traceback from stderr.
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

// Each test gets a fresh TempHome and TempDir, with the app2 fixture copied into the temporary
// folder, so no compile output is carried from one test to the next.
class ManifestsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TProgramPaths::SetProgramDir(BinDir());
    // This runs after SetProgramDir, so the user themes path is taken from the test binary's
    // folder.
    QDir().mkpath(TProgramPaths::GetUserThemesDirPath());
    WriteBytes(TProgramPaths::GetUserThemesDirPath() + "default.css", "body { }\n");
    // A failed copy ends the test in SetUp, before any compile runs on a missing project.
    ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
        FixturePath("compiler-views/app2"), dir.File("app2")));
    project = dir.File("app2/App2.mvr");
    // The trailing slash lets callers join out and a relative path directly, as out + rel.
    out = dir.File("app2/compiled/");
  }
  TCompileRun Run(bool debug, bool commandLine) {
    TCompileOptions options;
    options.debug = debug;
    options.commandLine = commandLine;
    return Compile(project, out, options);
  }
  QString Out(const QString &rel) { return ReadOut(out + rel); }

  TempHome home;
  TempDir dir;
  QString project, out;
};

} // namespace

TEST_F(ManifestsTest, CommandLineWritesValidManifests) {
  const TCompileRun run = Run(true, true); // a console debug build still writes them
  ASSERT_TRUE(run.success) << run.errors.join("\n").toStdString();
  // The three paths are the Open Web App manifest, the progressive web app manifest in www, and
  // the extension manifest at the output root.
  for (const char *rel : {"www/manifest.webapp", "www/manifest.json", "manifest.json"}) {
    ASSERT_TRUE(QFileInfo::exists(out + rel)) << rel;
    // JsonCheck returns an empty string for valid JSON, so on failure the message shown is
    // Python's error text.
    EXPECT_EQ(JsonCheck(out + rel), QString()) << rel;
  }
  const QString pwa = Out("www/manifest.json");
  // In JSON the short name's quotes are escaped with backslashes and the ampersand stays literal;
  // each line ends in CRLF.
  EXPECT_TRUE(pwa.contains(" \"short_name\": \"Say \\\"hi\\\" & go\",\r\n"));
  EXPECT_TRUE(pwa.contains(" \"display\": \"standalone\",\r\n")); // unknown code 9
  EXPECT_TRUE(pwa.contains(" \"orientation\": \"landscape\"\r\n"));
  EXPECT_TRUE(pwa.contains(" \"theme_color\": \"#FFFFFF\",\r\n"));
  EXPECT_TRUE(Out("www/index.html").contains("  <link rel=\"manifest\" href=\"manifest.json\" />"));

  const QString webapp = Out("www/manifest.webapp");
  EXPECT_TRUE(webapp.startsWith("{\r\n \"version\": \"2.0.0\",\r\n"));
  EXPECT_TRUE(webapp.contains(" \"fullscreen\": \"false\",\r\n")); // FullScreen missing reads false
  EXPECT_TRUE(webapp.contains("  \"url\": \"https://ann.example\"\r\n"));

  const QString ext = Out("manifest.json");
  EXPECT_TRUE(ext.contains("  \"scripts\": [\"www/app/scripts/bg.js\", \"www/app/files/a.js\", "
                           "\"www/app/scripts/background.js\"]\r\n"))
      << ext.toStdString();
  EXPECT_TRUE(ext.contains("  \"js\": [\"www/app/scripts/inject.js?v=1\", \"www/app/files/a.js\", "
                           "\"www/app/scripts/content.js\"],\r\n"));
  EXPECT_TRUE(ext.contains("  \"css\": [\"www/app/styles/content.css\"]\r\n"));
  // The closing brace right after devtools_page makes it the last key of the extension manifest.
  EXPECT_TRUE(ext.contains("  \"default_popup\": \"www/index.html\"\r\n },\r\n \"devtools_page\": "
                           "\"www/app/files/devtools/index.html\"\r\n}\r\n"));
}

TEST_F(ManifestsTest, IdeDebugBuildWritesNoManifest) {
  const TCompileRun run = Run(true, false);
  ASSERT_TRUE(run.success);
  for (const char *rel : {"www/manifest.webapp", "www/manifest.json", "manifest.json"})
    EXPECT_FALSE(QFileInfo::exists(out + rel)) << rel;
  const QString index = Out("www/index.html");
  // In this build the PWA placeholder is removed along with the manifest link, not left in the
  // page.
  EXPECT_FALSE(index.contains("<!-- PROGRESSIVE_WEBAPP -->"));
  EXPECT_FALSE(index.contains("rel=\"manifest\""));
}

TEST_F(ManifestsTest, MetaTagsAndAppStyle) {
  ASSERT_TRUE(Run(false, false).success);
  const QString index = Out("www/index.html");
  // The same short name as in the manifest is entity-escaped here, and the blank indented line
  // between x and y is kept as it is.
  EXPECT_TRUE(index.contains(
      "<meta name=\"generator\" content=\"Quenlix Mavorin 2021.41 - https://www.quenlix.com\" "
      "/>\r\n"
      "   <meta name=\"description\" content=\"Say &quot;hi&quot; &amp; go - Files &lt;demo&gt; "
      "app\" />\r\n"
      "   <meta name=\"author\" content=\"Ann - ann@example.com - https://ann.example\" />\r\n"
      "   <meta name=\"x\" content=\"1\" />\r\n   \r\n   <meta name=\"y\" content=\"2\" />\r\n"))
      << index.toStdString();
  EXPECT_TRUE(
      Out("www/app/styles/shared.css").contains("/* App style */\r\n.own { margin: 0; }\r\n"));
}

TEST_F(ManifestsTest, MissingSectionsGiveStatusLines) {
  QByteArray bytes = ReadBytes(project);
  // This cuts from the opening Metadata tag to the end of the closing WebExtension tag, dropping
  // all four sections in one removal.
  const qsizetype from = bytes.indexOf("<Metadata>");
  const qsizetype to = bytes.indexOf("</WebExtension>") + int(strlen("</WebExtension>"));
  bytes.remove(from, to - from);
  WriteBytes(project, bytes);
  // A command-line build is used because it would otherwise write the manifests, so each missing
  // section must show up as a status line.
  const TCompileRun run = Run(false, true);
  ASSERT_TRUE(run.success);
  for (const char *line :
       {"Invalid information for index.html metadata", "Invalid information for WebApp config",
        "Invalid information for Progressive WebApp config",
        "Invalid information for WebExtension config"})
    EXPECT_TRUE(run.statuses.contains(line)) << line;
  const QString index = Out("www/index.html");
  // With no metadata, the user metatags placeholder stays in the page.
  EXPECT_TRUE(index.contains("<!-- USER_METATAGS -->"));
  EXPECT_FALSE(index.contains("<!-- PROGRESSIVE_WEBAPP -->"));
}

TEST(ManifestNames, DisplayAndOrientationCodes) {
  EXPECT_EQ(TCompilerModule::ProWebAppDisplayName(0), "fullscreen");
  EXPECT_EQ(TCompilerModule::ProWebAppDisplayName(3), "browser");
  // A code outside the known range, here -1, falls back to standalone, the same as code 9 in the
  // fixture project.
  EXPECT_EQ(TCompilerModule::ProWebAppDisplayName(-1), "standalone");
  EXPECT_EQ(TCompilerModule::ProWebAppOrientationName(7), "portrait-secondary");
  EXPECT_EQ(TCompilerModule::ProWebAppOrientationName(8), "portrait-primary");
}
