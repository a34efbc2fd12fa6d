// The Apache Cordova stages: config.xml, package.json, the plug-in objects, the signing and
// Electron files and the scripts. Most compiles here are command-line debug compiles, which
// write everything but the splash screens and platform icon sets (see test_cordova_images).
#include "test_pipeline_util.h"

#include "compiler/cordova.h"
#include "shared/programpaths.h"
#include "shared/sysutils.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

// Every test starts with the program folder at the compiler fixture, a temporary home and a
// temporary project folder with its output below it.
class CordovaTest : public ::testing::Test {
protected:
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(FixturePath("compiler/program/"));
  }
  // The cordova fixture, with text replacements applied to its project file.
  QString Project(const QList<QPair<QString, QString>> &edits = {}) {
    const QString project = CopyProject(dir, "cordova", "Cordova.mvr");
    QString text = ReadOut(project);
    // Each replacement's source text must be in the fixture, so a fixture change that drops it
    // fails loudly instead of silently testing the unchanged project.
    for (const auto &[from, to] : edits) {
      EXPECT_TRUE(text.contains(from)) << from.toStdString();
      text.replace(from, to);
    }
    WriteBytes(project, text.toUtf8());
    return project;
  }
  // Compiles into the shared out folder, so successive calls in one test see what the previous
  // compile left.
  TCompileRun CliDebug(const QString &project) {
    TCompileOptions options;
    options.debug = true;
    options.commandLine = true;
    return Compile(project, out, options);
  }
  TempHome home;
  TempDir dir;
  QString out = dir.File("out/");
};

// Cast to int so it compares with plain int literals in EXPECT_EQ.
int Count(const QString &text, const QString &what) {
  return int(text.count(what));
}

// Empty on success; otherwise the tool's merged output. It gives "did not finish" when the tool
// does not end within the hang guard, which is also what a tool that cannot start gives, since
// waitForFinished then returns false.
QString RunTool(const QString &program, const QStringList &args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(kHangGuardMs))
    return "did not finish";
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

// Python's JSON reader on each file's text (its byte-order mark skipped), in one run.
QString JsonCheck(const QStringList &paths) {
  // The utf-8-sig encoding drops a leading byte-order mark. The first file that fails to parse
  // raises, exiting non-zero, and its traceback is returned.
  return RunTool("python3", QStringList{"-c", "import json,sys\nfor p in sys.argv[1:]: "
                                              "json.load(open(p, encoding='utf-8-sig'))"} +
                                paths);
}

} // namespace

// {IDE debug, CLI debug, release} x {no Cordova, CreateConfig off, on}.
TEST_F(CordovaTest, ConfigIsWrittenOnlyOutsideIdeDebugAndWithCreateConfig) {
  // The program folder is switched to the built one for this test. Traced: IDE debug never writes.
  // CLI debug and release write config.xml and package.json only with CreateConfig true. Only when
  // the Cordova element is missing altogether does a writing mode send the invalid-information
  // status; the bare General element passes silently.
  Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
  struct Mode {
    bool debug, commandLine, writes;
  } modes[] = {{true, false, false}, {true, true, true}, {false, false, true}};
  const char *cordova[] = {
      "", "<Cordova><General /></Cordova>",
      "<Cordova><General><CreateConfig>true</CreateConfig></General></Cordova>"};
  for (const Mode &mode : modes) {
    for (int c = 0; c < 3; ++c) {
      // A fresh folder per case keeps one case's output from satisfying the next.
      TempDir caseDir;
      const QString project = CopyProject(caseDir, "basic", "Basic.mvr");
      QString text = ReadOut(project);
      // The Cordova element, if any, goes just before Views.
      text.replace("<Views>", QString(cordova[c]) + "<Views>");
      WriteBytes(project, text.toUtf8());
      TCompileOptions options;
      options.debug = mode.debug;
      options.commandLine = mode.commandLine;
      const QString caseOut = caseDir.File("out/");
      const TCompileRun run = Compile(project, caseOut, options);
      // A label such as "11/2" for debug, command line and case.
      const std::string label =
          std::to_string(mode.debug) + std::to_string(mode.commandLine) + "/" + std::to_string(c);
      ASSERT_TRUE(run.success) << label << run.errors.join('\n').toStdString();
      const bool expected = mode.writes && c == 2;
      EXPECT_EQ(QFileInfo::exists(caseOut + "config.xml"), expected) << label;
      EXPECT_EQ(QFileInfo::exists(caseOut + "package.json"), expected) << label;
      EXPECT_EQ(run.statuses.contains("Invalid information for Apache Cordova config"),
                mode.writes && c == 0)
          << label;
      if (expected) {
        // A config that is written must also be well-formed XML.
        EXPECT_EQ(RunTool("xmllint", {"--noout", caseOut + "config.xml"}), QString()) << label;
      }
    }
  }
}

// Traced: the short name and description fall back to the name, and no FullScreen gives false.
// Orientation 7 gives a preference with no value, and the empty ID drops android-packageName. The
// non-numeric AndroidMinSdk gives 22. Removing the four plug-ins and the custom list leaves only
// the whitelist.
TEST_F(CordovaTest, ConfigDefaults) {
  const QString project = Project({
      {"<Name>Cordova &amp; \"Co\"</Name>", "<Name>Demo</Name>"},
      {"<ShortName>Cordova</ShortName>", ""},
      {"<Description>A \"quoted\" \\ description</Description>", ""},
      {"<FullScreen>1</FullScreen>\r\n        <Orientation>2</Orientation>",
       "<Orientation>7</Orientation>"},
      {"<ID>com.example.android</ID>", "<ID></ID><AndroidMinSdk>abc</AndroidMinSdk>"},
      {"<DevicePlugin>1</DevicePlugin>", ""},
      {"<FilesPlugin>1</FilesPlugin>", ""},
      {"<CameraPlugin>1</CameraPlugin>", ""},
      {"<MediaCapture>1</MediaCapture>", ""},
      {"<Custom><![CDATA[cordova-plugin-one\r\n\r\n  cordova-plugin-two  ]]></Custom>", ""},
  });
  ASSERT_TRUE(CliDebug(project).success);
  const QString xml = ReadOut(out + "config.xml");
  EXPECT_TRUE(xml.contains("<name short=\"Demo\">Demo</name>"));
  EXPECT_TRUE(xml.contains("<description>Demo</description>"));
  EXPECT_FALSE(xml.contains("android-packageName"));
  EXPECT_FALSE(xml.contains("ios-CFBundleIdentifier"));
  EXPECT_TRUE(xml.contains("<preference name=\"fullscreen\" value=\"false\" />"));
  EXPECT_TRUE(xml.contains("<preference name=\"disallowOverscroll\" value=\"false\" />"));
  EXPECT_TRUE(xml.contains("<preference name=\"orientation\" />"));
  EXPECT_TRUE(xml.contains("<preference name=\"android-minSdkVersion\" value=\"22\" />"));
  EXPECT_TRUE(xml.contains("<author href=\"https://example.com\" email=\"jane@example.com\">Jane"));
  // Only the whitelist plug-in outside the platform elements.
  EXPECT_EQ(Count(xml, "\r\n  <gap:plugin "), 1);
  EXPECT_TRUE(
      xml.contains("\r\n  <gap:plugin name=\"cordova-plugin-whitelist\" source=\"npm\" />"));
}

TEST_F(CordovaTest, ConfigLayoutExtraXmlAndPlugins) {
  const TCompileRun run = CliDebug(Project());
  ASSERT_TRUE(run.success) << run.errors.join('\n').toStdString();
  // Read as bytes to see the byte-order mark and line ends as written.
  const QByteArray bytes = ReadBytes(out + "config.xml");
  EXPECT_TRUE(
      bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<widget "));
  // The file ends with the custom plug-ins in their listed order, then the extra XML as given,
  // then the closing tag.
  EXPECT_TRUE(bytes.endsWith("  <gap:plugin name=\"cordova-plugin-one\" source=\"npm\" />\r\n"
                             "  <gap:plugin name=\"cordova-plugin-two\" source=\"npm\" />\r\n"
                             "<preference name=\"Extra\" value=\"1\" />\r\n</widget>\r\n"));
  // Every newline is part of a CRLF.
  EXPECT_FALSE(QString::fromUtf8(bytes).remove("\r\n").contains('\n'));
  const QString xml = QString::fromUtf8(bytes);
  // Attribute order in widget is fixed. In the name the ampersand is escaped but the quotes are
  // not, as text content allows.
  EXPECT_TRUE(
      xml.contains("<widget id=\"com.example.cordova\" version=\"2.0.1\" android-versionCode=\"1\" "
                   "android-packageName=\"com.example.android\" ios-CFBundleVersion=\"1.0.0\" "
                   "xmlns=\"http://www.w3.org/ns/widgets\" "
                   "xmlns:android=\"http://schemas.android.com/apk/res/android\" "
                   "xmlns:gap=\"http://phonegap.com/ns/1.0\">\r\n"
                   "  <name short=\"Cordova\">Cordova &amp; \"Co\"</name>\r\n"));
  // Electron has its own platform element, opening with its icon.
  EXPECT_TRUE(xml.contains("  <platform name=\"electron\">\r\n    <icon src="));
  EXPECT_TRUE(
      xml.contains("  <gap:plugin name=\"cordova-plugin-whitelist\" source=\"npm\" />\r\n"
                   "  <gap:plugin name=\"cordova-plugin-device\" source=\"npm\" />\r\n"
                   "  <gap:plugin name=\"cordova-plugin-file\" source=\"npm\" />\r\n"
                   "  <gap:plugin name=\"cordova-plugin-camera\" source=\"npm\" />\r\n"
                   "  <gap:plugin name=\"cordova-plugin-media-capture\" source=\"npm\" />\r\n"));
  // No name attribute is empty.
  EXPECT_FALSE(xml.contains("name=\"\""));
  // Both adaptive sources: the adaptive Android form; splash elements named although a
  // command-line debug compile makes no splash screens.
  EXPECT_TRUE(xml.contains("<icon src=\"res/icons/android/ldpi.png\" "
                           "background=\"res/icons/android/ldpi_bg.png\" "
                           "foreground=\"res/icons/android/ldpi_fg.png\" density=\"ldpi\" />"));
  // The counts pin the full lists of splash elements, written although none of those images exist
  // in this compile.
  EXPECT_EQ(Count(xml, "<splash src=\"res/screens/android/"), 24);
  EXPECT_EQ(Count(xml, "<splash src=\"res/screens/ios/"), 28);
  EXPECT_EQ(Count(xml, "<splash src=\"res/screens/android/drawable-land-night-"), 6);
  // No wp8 splash screen is listed.
  EXPECT_FALSE(xml.contains("wp8/splashscreen.jpg"));
  EXPECT_EQ(RunTool("xmllint", {"--noout", out + "config.xml"}), QString());
  EXPECT_FALSE(QFileInfo::exists(out + "res/screens"));
  EXPECT_TRUE(run.statuses.contains("Preparing the adaptative icons app for Android."));
  EXPECT_TRUE(QFileInfo::exists(out + "res/icons/android/ldpi_fg.png"));
  // The adaptive foreground images are made even in this command-line debug compile.
  EXPECT_TRUE(QFileInfo::exists(out + "res/icon_fg.png"));
}

// The foreground path points at a missing file, so only the background exists. The plain density
// icons are used, with no adaptive status or files.
TEST_F(CordovaTest, OnlyOneAdaptiveImageGivesTheStandardAndroidIcons) {
  const TCompileRun run =
      CliDebug(Project({{"<ForegroundIcon>img/fg.png", "<ForegroundIcon>img/none.png"}}));
  ASSERT_TRUE(run.success);
  const QString xml = ReadOut(out + "config.xml");
  EXPECT_TRUE(xml.contains("<icon src=\"res/icons/android/ldpi.png\" density=\"ldpi\" />"));
  EXPECT_FALSE(xml.contains("_bg.png"));
  EXPECT_FALSE(run.statuses.contains("Preparing the adaptative icons app for Android."));
  EXPECT_FALSE(QFileInfo::exists(out + "res/icon_bg.png"));
}

// package.json has a byte-order mark, CRLF ends, a one-space indent and JSON escapes for quotes
// and backslashes, while the ampersand stays as is. A later compile with a new version finds the
// file, reports the skip and leaves it byte for byte.
TEST_F(CordovaTest, PackageJsonIsWrittenOnceAndEscaped) {
  const QString project = Project();
  ASSERT_TRUE(CliDebug(project).success);
  const QByteArray first = ReadBytes(out + "package.json");
  EXPECT_EQ(first, "\xEF\xBB\xBF{\r\n"
                   " \"name\": \"com.example.cordova\",\r\n"
                   " \"displayName\": \"Cordova & \\\"Co\\\"\",\r\n"
                   " \"version\": \"2.0.1\",\r\n"
                   " \"description\": \"A \\\"quoted\\\" \\\\ description\"\r\n"
                   "}\r\n");
  EXPECT_EQ(JsonCheck({out + "package.json"}), QString());
  QString text = ReadOut(project);
  text.replace("<Version>2.0.1</Version>", "<Version>3.0.0</Version>");
  WriteBytes(project, text.toUtf8());
  const TCompileRun second = CliDebug(project);
  EXPECT_TRUE(second.statuses.contains("Skip the creation of the Apache Cordova package.json"));
  EXPECT_EQ(ReadBytes(out + "package.json"), first);
}

// Without a package.json the missing Cordova settings are reported. Once one exists, the skip is
// reported first, before the settings are looked at.
TEST_F(CordovaTest, PackageJsonSkipComesBeforeTheCordovaChecks) {
  TCompilerModule m;
  QStringList statuses;
  m.OnCompilerStatus = [&](TCompilerModule *, const QString &s, bool &) { statuses << s; };
  Probe(m).FOutputDirPath() = dir.Path();
  m.GenerateCordovaPackageJson(LoadApp(m, "<App/>"));
  EXPECT_EQ(statuses, QStringList{"Invalid information for Apache Cordova config"});
  WriteBytes(dir.File("package.json"), "{}");
  statuses.clear();
  m.GenerateCordovaPackageJson(LoadApp(m, "<App/>"));
  // The skip is reported even though the settings are still missing.
  EXPECT_EQ(statuses, QStringList{"Skip the creation of the Apache Cordova package.json"});
  // Without the ID the package name is "com.mavorin".
  QFile::remove(dir.File("package.json"));
  // With CreateConfig set in command-line mode but no ID, the name falls back to com.mavorin.
  m.SetInCommandLineMode(true);
  m.GenerateCordovaPackageJson(LoadApp(
      m, "<App><Cordova><General><CreateConfig>1</CreateConfig></General></Cordova></App>"));
  EXPECT_TRUE(ReadOut(dir.File("package.json")).contains(" \"name\": \"com.mavorin\",\r\n"));
}

// Objects come out file before device although the XML lists the device first, so the order is the
// generator's, not the project's. The status goes to the detailed channel.
TEST_F(CordovaTest, PluginObjectsFollowTheirOrderAndAMissingWrapperIsReported) {
  TCompilerModule m;
  QStringList errors, details;
  m.OnCompilerError = [&](TCompilerModule *, const QString &e) { errors << e; };
  m.OnCompilerStatusEx = [&](TCompilerModule *, const QString &s, bool &) { details << s; };
  const pugi::xml_node app =
      LoadApp(m, "<App><Cordova><Plugins><DevicePlugin>1</DevicePlugin><FilesPlugin>1</FilesPlugin>"
                 "</Plugins></Cordova></App>");
  Probe(m).FAppJavascript() = "[//__Cordova_Plugins_Objects__]";
  m.GenerateCordovaPluginsObjects(app);
  // Each object is followed by CRLF, and the marker disappears.
  EXPECT_EQ(Probe(m).FAppJavascript(), "[app.file = {\r\n  name: \"file\"\r\n};\r\n"
                              "app.device = {\r\n  name: \"device\"\r\n};\r\n]");
  EXPECT_EQ(details, QStringList{"Preparing the Apache Cordova plugins Javascript"});
  EXPECT_TRUE(errors.isEmpty());

  // Mixed-case marker and no plug-ins: the marker becomes empty.
  Probe(m).FAppJavascript() = "[//__CORDOVA_PLUGINS_OBJECTS__]";
  m.GenerateCordovaPluginsObjects(LoadApp(m, "<App/>"));
  EXPECT_EQ(Probe(m).FAppJavascript(), "[]");

  TempDir program;
  ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
      FixturePath("compiler/program/Cordova/device"), program.File("Cordova/device")));
  // The program folder now holds only the device object. The file object is reported as a missing
  // app file and left out, while the device object is still written.
  Mavorin::Shared::TProgramPaths::SetProgramDir(program.Path());
  Probe(m).FAppJavascript() = "//__CORDOVA_PLUGINS_OBJECTS__";
  m.GenerateCordovaPluginsObjects(
      LoadApp(m, "<App><Cordova><Plugins><DevicePlugin>1</DevicePlugin><FilesPlugin>1</FilesPlugin>"
                 "</Plugins></Cordova></App>"));
  EXPECT_EQ(Probe(m).FAppJavascript(), "app.device = {\r\n  name: \"device\"\r\n};\r\n");
  EXPECT_EQ(errors, QStringList{"Fatal error. Missing app file: " +
                                program.File("Cordova/file/object.js")});
  // A folder where the object's file should be is named for what it is.
  errors.clear();
  // A folder named object.js gives a reason naming it as a folder, and no object is written.
  ASSERT_TRUE(QDir().mkpath(program.File("Cordova/file/object.js")));
  Probe(m).FAppJavascript() = "//__CORDOVA_PLUGINS_OBJECTS__";
  m.GenerateCordovaPluginsObjects(
      LoadApp(m, "<App><Cordova><Plugins><FilesPlugin>1</FilesPlugin></Plugins></Cordova></App>"));
  EXPECT_EQ(Probe(m).FAppJavascript(), "");
  EXPECT_EQ(errors, QStringList{"Fatal error. The app file " +
                                program.File("Cordova/file/object.js") +
                                " cannot be read. It is a folder, not a file."});
}

// Something other than a file at an included plug-in's object leaves app.js without the object:
// the compile fails naming it, and the previous app files are put back byte for byte.
TEST_F(CordovaTest, ANonFileAtAPluginObjectFailsTheCompileAndKeepsThePreviousApp) {
  TempDir program;
  ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(FixturePath("compiler/program"),
                                                                program.Path()));
  Mavorin::Shared::TProgramPaths::SetProgramDir(program.Path());
  // The default theme's stylesheet is put where themes are read from the home folder.
  WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/default.css", "body {}");
  const QString object = program.File("Cordova/camera/object.js");
  const QByteArray objectText = ReadBytes(object);
  const struct {
    const char *Name;
    std::function<bool()> Make;
    const char *Reason;
  } rows[] = {
      {"a folder", [&] { return QDir().mkpath(object + "/inside"); },
       "It is a folder, not a file."},
      {"a pipe", [&] { return MakePipe(object); }, "It is a pipe, not a file."},
      {"a socket", [&] { return MakeSocket(object); }, "It is not a regular file."},
      {"a link to a folder",
       [&] {
         return QDir().mkpath(program.File("elsewhere")) &&
                QFile::link(program.File("elsewhere"), object);
       },
       "It is a folder, not a file."},
  };
  // The app files whose bytes must survive a failed compile.
  const char *const kept[] = {"www/index.html", "www/app/scripts/app.js",
                              "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
                              "www/app/styles/scaled.css"};
  const QString project = Project();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    // Each row begins from an empty output so the first compile writes a complete app.
    QDir(out).removeRecursively();
    const TCompileRun first = CliDebug(project);
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    // The camera object is in app.js after a good compile, so its later loss is the failure's
    // doing.
    ASSERT_TRUE(ReadOut(out + "www/app/scripts/app.js").contains("app.camera = {"));
    QMap<QString, QByteArray> before;
    for (const char *file : kept)
      before[file] = ReadBytes(out + file);

    // The good object is replaced by the row's non-file.
    ASSERT_TRUE(QFile::remove(object));
    ASSERT_TRUE(row.Make());
    const TCompileRun failed = CliDebug(project);
    // Exactly one error, naming the object's path and the row's reason.
    EXPECT_EQ(failed.errors, QStringList{"Fatal error. The app file " + object +
                                         " cannot be read. " + row.Reason});
    // The restore is announced as a status line.
    EXPECT_TRUE(failed.statuses.contains("The previous app files have been kept"))
        << failed.statuses.join('\n').toStdString();
    for (const char *file : kept)
      EXPECT_EQ(ReadBytes(out + file), before[file]) << file;

    // A real folder is removed with its contents. A link, pipe or socket is removed as an entry,
    // so a link's target folder is not emptied through it.
    QFileInfo(object).isDir() && !QFileInfo(object).isSymLink()
        ? void(QDir(object).removeRecursively())
        : void(QFile::remove(object));
    // The original object bytes go back for the next row.
    WriteBytes(object, objectText);
  }
}

// The signing files must parse as JSON and be readable and writable by the owner alone. The mask
// keeps every permission bit Qt reports, so group, other and execute bits would show.
TEST_F(CordovaTest, SigningFilesAreValidJsonOwnerOnlyAndKeepSecretsOutOfStatusLines) {
  const TCompileRun run = CliDebug(Project());
  ASSERT_TRUE(run.success);
  QStringList json;
  for (const char *f : {"android_sign.json", "ios_sign.json", "electron_win_build.json",
                        "electron_mac_build.json", "electron_settings.json", "package.json"})
    json << out + f;
  EXPECT_EQ(JsonCheck(json), QString());
  // The check itself catches broken JSON.
  WriteBytes(dir.File("broken.json"), "{\"a\": \"b\"c\"}");
  EXPECT_NE(JsonCheck({dir.File("broken.json")}), QString());
  for (const char *f : {"android_sign.json", "ios_sign.json", "electron_win_build.json"})
    EXPECT_EQ(QFile::permissions(out + f) & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser)
        << f;
  const QString android = ReadOut(out + "android_sign.json");
  // The password's quote and backslash are JSON-escaped.
  EXPECT_TRUE(android.contains("      \"storePassword\": \"pa\\\"ss\\\\word\",\r\n"));
  // A relative keystore path is resolved against the project folder; an absolute one is kept.
  EXPECT_TRUE(android.contains("      \"keystore\": \"" + dir.File("cordova/keys/debug.keystore") +
                               "\",\r\n"));
  EXPECT_TRUE(android.contains("      \"keystore\": \"/abs/release.keystore\",\r\n"));
  // No status or detail line may show the password or a secret.
  for (const QString &s : run.statuses + run.details)
    EXPECT_FALSE(s.contains("pa\"ss") || s.contains("secret")) << s.toStdString();
  const QByteArray ios = ReadBytes(out + "ios_sign.json");
  // ios_sign.json uses LF ends and a two-space indent, where the other files use CRLF.
  EXPECT_TRUE(ios.startsWith("\xEF\xBB\xBF{\n  \"ios\": {\n"));
  EXPECT_TRUE(ios.contains("\"buildFlag\": [\n        \"-UseModernBuildSystem=0\",\n"
                           "        \"-quiet\"\n      ]"));
  EXPECT_TRUE(ios.contains("\"codeSignIdentity\": \"iPhone Distribution\",\n"));
  // The release build uses the app-store package type and the -release flag.
  EXPECT_TRUE(ios.contains("\"packageType\": \"app-store\",\n      \"buildFlag\": [\n"
                           "        \"-release\"\n      ]"));
  // No certificate file: no signing block and no comma after the arch line.
  EXPECT_TRUE(ReadOut(out + "electron_win_build.json")
                  .contains("      \"arch\": [\"x64\", \"ia32\"]\r\n    }"));
  // The macOS build lists its packages and carries a signing block.
  EXPECT_TRUE(ReadOut(out + "electron_mac_build.json")
                  .contains("      \"package\": [\"dmg\", \"mas\", \"mas-dev\"],\r\n"
                            "      \"signing\": {\r\n        \"store\": {\r\n"));
  // The Electron settings come out as given, ended by CRLF.
  EXPECT_EQ(ReadOut(out + "electron_settings.json"), "{ \"width\": 800 }\r\n");
}

// Batch scripts carry a byte-order mark, CRLF ends, a REM header and a closing PAUSE. Shell
// scripts have a shebang, LF ends only and the owner's execute bit. The list shows that iOS and
// Electron get shell scripts, and iOS gets one batch file with no build or run.
TEST_F(CordovaTest, ScriptsPerPlatformWithTheirEncodings) {
  const TCompileRun run = CliDebug(Project());
  ASSERT_TRUE(run.success);
  // Sorted by name, so the expected list is in that order.
  QStringList scripts = QDir(out).entryList({"*.bat", "*.sh"}, QDir::Files, QDir::Name);
  EXPECT_EQ(scripts,
            QStringList({"cordova_android_debug.bat", "cordova_android_release.bat",
                         "cordova_android_run.bat", "cordova_android_simulate.bat",
                         "cordova_browser_debug.bat", "cordova_browser_release.bat",
                         "cordova_browser_run.bat", "cordova_browser_simulate.bat",
                         "cordova_electron_debug.bat", "cordova_electron_debug.sh",
                         "cordova_electron_release.bat", "cordova_electron_release.sh",
                         "cordova_electron_run.bat", "cordova_electron_run.sh", "cordova_ios.bat",
                         "cordova_ios_debug.sh", "cordova_ios_release.sh",
                         "cordova_windows_debug.bat", "cordova_windows_release.bat"}));
  for (const QString &f : scripts) {
    const QByteArray b = ReadBytes(out + f);
    if (f.endsWith(".bat")) {
      EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF\r\nREM Created with Quenlix Mavorin v2021.41\r\n"))
          << f.toStdString();
      EXPECT_TRUE(b.endsWith("\r\nPAUSE\r\n")) << f.toStdString();
    } else {
      EXPECT_TRUE(b.startsWith("#!/bin/sh\n\n# Created with Quenlix Mavorin v2021.41\n"));
      EXPECT_FALSE(b.contains('\r')) << f.toStdString();
      EXPECT_TRUE(b.endsWith("READ -p \"Paused...\"\n"));
      EXPECT_TRUE(QFile::permissions(out + f) & QFileDevice::ExeOwner) << f.toStdString();
    }
  }
  const QString windowsRelease = ReadOut(out + "cordova_windows_release.bat");
  // The Windows release build is for x64, taken from the project's architecture.
  EXPECT_TRUE(windowsRelease.contains("\r\nCALL cordova build windows --release --arch=x64\r\n"));
  EXPECT_TRUE(windowsRelease.contains("CALL cordova plugin add cordova-plugin-splashscreen"));
  const QString androidRun = ReadOut(out + "cordova_android_run.bat");
  EXPECT_TRUE(androidRun.contains("\r\nCALL cordova platform add android@9.1.0\r\n"));
  // The run command points at the signing file by its absolute output path.
  EXPECT_TRUE(androidRun.contains("\r\nCALL cordova run android --buildConfig \"" + out +
                                  "android_sign.json\"\r\n"));
  // The Java folder is set with a SET line in the batch file.
  EXPECT_TRUE(androidRun.contains("\r\nSET JAVA_HOME=C:\\Java\\\r\n"));
  // Two custom plug-ins, each with its own REM line.
  EXPECT_EQ(Count(androidRun, "REM Add the custom \""), 2);
  const QString ios = ReadOut(out + "cordova_ios.bat");
  EXPECT_FALSE(ios.contains("cordova build") || ios.contains("cordova run"));
  // The batch file for iOS only adds the platform at its pinned version.
  EXPECT_TRUE(ios.contains("\r\nCALL cordova platform add ios@6.2.0\r\n"));
  const QString iosShell = ReadOut(out + "cordova_ios_release.sh");
  EXPECT_TRUE(iosShell.contains("\ncordova platform add ios@6.2.0\n"));
  // In the shell script the signing file is named by its file name alone.
  EXPECT_TRUE(iosShell.contains("\ncordova build ios --release --buildConfig \"ios_sign.json\"\n"));
  EXPECT_TRUE(iosShell.contains("\necho start\n"));
  // cordova-plugin-one is added once, not twice.
  EXPECT_EQ(Count(iosShell, "cordova plugin add cordova-plugin-o"), 1);
  EXPECT_TRUE(
      ReadOut(out + "cordova_electron_run.bat").contains("CALL cordova run electron --nobuild"));
}

// ShellEOL 1 switches shell scripts and ios_sign.json to lone carriage returns.
TEST_F(CordovaTest, ShellEolCrAndOnlyWindows) {
  const TCompileRun run = CliDebug(Project({
      {"<ShellStart>", "<ShellEOL>1</ShellEOL><ShellStart>"},
      {"<Windows>1</Windows>", ""},
      {"<Browser>1</Browser>", ""},
      {"<Android>1</Android>", ""},
  }));
  ASSERT_TRUE(run.success);
  const QByteArray sh = ReadBytes(out + "cordova_electron_debug.sh");
  // The shebang and header stay, separated by lone carriage returns and an empty line.
  EXPECT_TRUE(sh.startsWith("#!/bin/sh\r\r# Created"));
  EXPECT_FALSE(sh.contains('\n'));
  EXPECT_TRUE(ReadBytes(out + "ios_sign.json").startsWith("\xEF\xBB\xBF{\r  \"ios\": {\r"));

  // A separate project with Windows as the only platform and no architecture. Only the two Windows
  // batch files and package.json are written, with no signing or Electron JSON, and the release
  // build falls back to x86.
  TempDir only;
  const QString project = CopyProject(only, "cordova", "Cordova.mvr");
  QString text = ReadOut(project);
  text.replace(QRegularExpression("<Platforms>.*</Platforms>",
                                  QRegularExpression::DotMatchesEverythingOption),
               "<Platforms><Windows>1</Windows></Platforms>");
  text.replace("<ArchitectureType>x64</ArchitectureType>", "");
  WriteBytes(project, text.toUtf8());
  TCompileOptions options;
  options.debug = options.commandLine = true;
  ASSERT_TRUE(Compile(project, only.File("out/"), options).success);
  EXPECT_EQ(
      QDir(only.File("out")).entryList({"*.bat", "*.sh", "*.json"}, QDir::Files, QDir::Name),
      QStringList({"cordova_windows_debug.bat", "cordova_windows_release.bat", "package.json"}));
  EXPECT_TRUE(ReadOut(only.File("out/cordova_windows_release.bat"))
                  .contains("CALL cordova build windows --release --arch=x86\r\n"));
}

// Single option values and what they turn into in config.xml.
TEST_F(CordovaTest, ConfigOptionValues) {
  struct Case {
    const char *what;
    QList<QPair<QString, QString>> edits;
    QStringList present, absent;
  };
  const Case cases[] = {
      {"orientation 0 and overscroll 0",
       {{"<Orientation>2</Orientation>", "<Orientation>0</Orientation><OverScroll>0</OverScroll>"}},
       {"<preference name=\"orientation\" value=\"default\" />",
        "<preference name=\"disallowOverscroll\" value=\"true\" />"},
       {}},
      {"present but empty name",
       {{"<Name>Cordova &amp; \"Co\"</Name>", "<Name></Name>"},
        {"<ShortName>Cordova</ShortName>", ""},
        {"<Description>A \"quoted\" \\ description</Description>", ""}},
       {"<name short=\"\" />", "<description />"},
       {"New App"}},
      {"iOS web view default",
       {},
       {"<platform name=\"ios\">\r\n    <preference name=\"WKWebViewOnly\" value=\"true\" />\r\n"
        "    <preference name=\"scheme\" value=\"app\" />\r\n"
        "    <preference name=\"hostname\" value=\"localhost\" />\r\n    <icon "},
       {}},
      {"iOS web view off",
       {{"<CordovaVersion>6.2.0</CordovaVersion>",
         "<CordovaVersion>6.2.0</CordovaVersion><IOSWebView>0</IOSWebView>"}},
       {"<platform name=\"ios\">\r\n    <icon src=\"res/icons/ios/icon-60@3x.png\""},
       {"WKWebViewOnly", "\"hostname\""}},
  };
  for (const Case &c : cases) {
    TempDir caseDir;
    const QString project = CopyProject(caseDir, "cordova", "Cordova.mvr");
    QString text = ReadOut(project);
    for (const auto &[from, to] : c.edits) {
      EXPECT_TRUE(text.contains(from)) << c.what;
      text.replace(from, to);
    }
    WriteBytes(project, text.toUtf8());
    TCompileOptions options;
    options.debug = options.commandLine = true;
    const QString caseOut = caseDir.File("out/");
    ASSERT_TRUE(Compile(project, caseOut, options).success) << c.what;
    const QString xml = ReadOut(caseOut + "config.xml");
    for (const QString &p : c.present)
      EXPECT_TRUE(xml.contains(p)) << c.what << ": " << p.toStdString();
    for (const QString &a : c.absent)
      EXPECT_FALSE(xml.contains(a)) << c.what << ": " << a.toStdString();
  }
}

TEST(CordovaHelpers, JsonEscapeAndCustomPluginLines) {
  using Mavorin::Shared::JsonEscape;
  EXPECT_EQ(JsonEscape("plain value/é"), "plain value/é");
  EXPECT_EQ(JsonEscape("a\"b\\c\nd\te\x01"), "a\\\"b\\\\c\\nd\\te\\u0001");
  EXPECT_EQ(Mavorin::Shared::CustomPluginLines("  one \r\n\r\n\ttwo\n \n"),
            QStringList({"one", "two"}));
}

namespace {

// Sets or clears a file's immutable attribute (chattr +i): nobody, root included, can then replace
// or remove it. False when the file system or the user cannot set it.
bool SetImmutable(const QString &path, bool on) {
  // Read-only access is enough for the flag ioctls.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  int flags = 0;
  // Flags are read first and only the immutable bit changes, so other attributes the file has are
  // kept.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// Every file of the output but the made images of res/ and the compile's own hidden files: its
// path below the output folder and its bytes.
QMap<QString, QByteArray> AppOutputFiles(const QString &out) {
  // Without QDir::Hidden the iterator lists no hidden files; keys are paths relative to the output
  // folder.
  QMap<QString, QByteArray> files;
  QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = QDir(out).relativeFilePath(it.next());
    if (!rel.startsWith("res/"))
      files.insert(rel, ReadBytes(out + rel));
  }
  return files;
}

// A Cordova app with its three manifests; each compile that succeeds brings a label of its own.
class OutputPlaceTest : public CordovaTest {
protected:
  struct Place {
    const char *file;      // below the output folder
    bool release = false;  // made by a release compile only (the image sets)
    const char *source = nullptr; // a source the compile copies it from, changed to be copied again
  };

  void SetUp() override {
    CordovaTest::SetUp();
    WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/default.css", "body {}");
    project = Project({{"<Cordova>", "<Webapp><CreateManifest>1</CreateManifest></Webapp>"
                                     "<ProWebApp><CreateManifest>1</CreateManifest></ProWebApp>"
                                     "<WebExtension><CreateManifest>1</CreateManifest>"
                                     "</WebExtension><Files><Folders><File Path=\"assets\"/>"
                                     "</Folders><Others><File Path=\"notes.txt\"/></Others>"
                                     "</Files><Cordova>"}});
    WriteBytes(dir.File("cordova/assets/a.txt"), "a");
    WriteBytes(dir.File("cordova/notes.txt"), "notes");
  }
  // Release is a full compile with default options; otherwise it is a command-line debug compile.
  TCompileRun Run(bool release) { return release ? Compile(project, out) : CliDebug(project); }
  // Rewrites the Home view so the next compile's app.js names a new label, telling a freshly
  // written app from the kept one. The picture control makes the compile copy img/dark.png.
  void NextLabel() {
    ++label;
    WriteBytes(dir.File("cordova/__project/views/Home.xml"),
               QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin><View><Name>Home</Name>"
                       "<Width>320</Width><Height>480</Height><Controls><Control Role=\"1010\">"
                       "<Name>Label%1</Name><Top>10</Top><Left>10</Left><Width>100</Width>"
                       "<Height>20</Height><Text>Hi</Text></Control><Control Role=\"1007\">"
                       "<Name>Picture</Name><Top>40</Top><Left>10</Left><Width>50</Width>"
                       "<Height>50</Height><Url>img/dark.png</Url></Control></Controls></View>"
                       "</Mavorin>")
                   .arg(label)
                   .toUtf8());
  }
  // Theme sources live in the temporary home's documents, all others in the project folder.
  QString SourcePath(const char *source) const {
    return QString(source).startsWith("Themes/")
               ? home.Path() + "Documents/Quenlix/Mavorin/" + source
               : dir.File(QString("cordova/") + source);
  }

  // What stands at the place: a folder holding a file of the user's, a pipe, or the file itself
  // made immutable.
  enum class TBlock { Folder, Pipe, Immutable };

  // For each place: a compile that cannot write it fails with one error naming it and leaves the
  // previous app (every file but the made images) byte for byte, with no backup left, and what
  // stood there as it was; nothing else is said, on the standard error least of all (a library's
  // own line). A pipe is neither opened nor waited on. Once the place can be written again the
  // next compile brings the new app.
  void CheckPlaces(const std::vector<Place> &places, TBlock block, const QString &reason) {
    const bool immutable = block == TBlock::Immutable;
    NextLabel();
    // A release compile comes first, so every place, the release-only image sets included, exists.
    const TCompileRun first = Run(true);
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    for (const Place &place : places) {
      SCOPED_TRACE(place.file);
      const QString path = out + place.file;
      // The app as it stands, to compare with after the failed compile.
      const QMap<QString, QByteArray> before = AppOutputFiles(out);
      ASSERT_TRUE(QFileInfo(path).isFile());
      NextLabel();
      if (place.source) {
        // A source changed since (its bytes, or its time alone for an image).
        const QString source = SourcePath(place.source);
        const QByteArray bytes = ReadBytes(source);
        // Rewriting makes the compile treat the source as changed and copy it again, so the copy
        // itself meets the blocked place.
        WriteBytes(source, QString(place.source).endsWith(".png") ? bytes : bytes + "\n");
      }
      if (immutable) {
        // Making the file immutable must succeed here, since the calling test has already skipped
        // where it cannot.
        ASSERT_TRUE(SetImmutable(path, true));
      } else {
        // The file is removed, and a pipe or a folder holding a user's file is put in its place;
        // an immutable file stays where it is.
        ASSERT_TRUE(QFile::remove(path));
        if (block == TBlock::Pipe)
          ASSERT_TRUE(MakePipe(path));
        else
          WriteBytes(path + "/mine.txt", "the user's");
      }
      TCompileRun failed;
      QString said;
      {
        // The watchdog reports whether anything opened the pipe during the compile; standard error
        // is captured for the same span.
        std::optional<PipeWatchdog> watchdog;
        if (block == TBlock::Pipe)
          watchdog.emplace(path);
        StderrCapture stderrCapture;
        // The failing run uses the same mode that made the place, so release-only images are
        // attempted again.
        failed = Run(place.release);
        said = stderrCapture.Text();
        if (watchdog) {
          EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
        }
      }
      // The flag is cleared at once so later steps and the temporary folder's removal can touch
      // the file.
      if (immutable)
        SetImmutable(path, false);
      // A failure shows either as no success or as errors.
      EXPECT_FALSE(failed.success && failed.errors.isEmpty());
      EXPECT_EQ(failed.errors, QStringList("Cannot write file \"" + path + "\". " + reason));
      EXPECT_EQ(said, QString());
      EXPECT_TRUE(failed.statuses.contains("The previous app files have been kept"))
          << failed.statuses.join('\n').toStdString();
      QMap<QString, QByteArray> after = AppOutputFiles(out);
      if (block == TBlock::Folder) {
        EXPECT_EQ(ReadBytes(path + "/mine.txt"), "the user's");
        // The user's file belongs to no app, so it leaves the comparison once checked.
        after.remove(QString(place.file) + "/mine.txt");
      } else if (block == TBlock::Pipe) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.exists() && !info.isFile() && !info.isDir()) << "the pipe is gone";
      }
      // The blocked place is not a file now, so its previous bytes are put back into the
      // comparison. An immutable file must itself still hold them.
      if (!immutable && before.contains(place.file))
        after.insert(place.file, before.value(place.file));
      // Same keys: no file added or lost.
      EXPECT_EQ(after.keys(), before.keys());
      for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
      // The backup of the previous app is gone.
      EXPECT_FALSE(QFileInfo::exists(out + ".mavorin-previous"));

      if (block == TBlock::Folder) {
        // The folder or pipe is taken away so the place can be written.
        ASSERT_TRUE(QDir(path).removeRecursively());
      } else if (block == TBlock::Pipe) {
        ASSERT_TRUE(QFile::remove(path));
      }
      // With the place writable again, the next compile succeeds.
      const TCompileRun mended = Run(place.release);
      EXPECT_TRUE(mended.success && mended.errors.isEmpty())
          << mended.errors.join('\n').toStdString();
      // The new label proves app.js was written by this compile.
      EXPECT_TRUE(ReadOut(out + "www/app/scripts/app.js").contains(QString("Label%1").arg(label)));
      // The place holds a file again.
      EXPECT_TRUE(QFileInfo(path).isFile());
    }
  }

  QString project;
  int label = 0;
};

} // namespace

// Every file the compile writes, in www or for the Cordova project, fails it in the same way
// when a folder stands at its place: a text it writes, a file it copies and an image it makes.
TEST_F(OutputPlaceTest, AFolderAtAnyOutputFileFailsTheCompileAndKeepsThePreviousApp) {
  // Entries marked true are image sets only a release compile makes. Entries with a source are
  // copies, their sources rewritten before the failing compile.
  CheckPlaces({{"config.xml"},
               {"package.json"},
               {"android_sign.json"},
               {"electron_settings.json"},
               {"cordova_android_run.bat"},
               {"cordova_ios_debug.sh"},
               {"manifest.json"},
               {"www/manifest.webapp"},
               {"www/manifest.json"},
               {"www/app/scripts/app.js"},
               {"www/app/files/notes.txt", false, "notes.txt"},
               {"www/app/files/assets/a.txt", false, "assets/a.txt"},
               {"www/app/images/dark.png", false, "img/dark.png"},
               {"www/app/images/webappicon.png", false, "img/icon.png"},
               {"res/icon.png", false, "img/icon.png"},
               {"res/icons/android/ldpi.png", true},
               {"res/icons/android/ldpi_fg.png", false, "img/fg.png"},
               {"res/icons/electron/icon.png", true},
               {"res/screens/android/drawable-port-hdpi-screen.png", true},
               {"res/screens/wp8/SplashScreenImage.jpg", true},
               {"res/splash.png", true}},
              TBlock::Folder, "It is a folder, not a file.");
}

// A pipe at the place of a file the compile writes is never opened (a write would block, or go
// into whatever reads the pipe) nor replaced: it fails the compile as a folder does.
TEST_F(OutputPlaceTest, APipeAtAnyOutputFileFailsTheCompileAndIsLeftAsItIs) {
  // The pipe must still be there afterwards, and the reason names it as a pipe.
  CheckPlaces({{"config.xml"},
               {"android_sign.json"},
               {"electron_settings.json"},
               {"cordova_ios_debug.sh"},
               {"www/index.html"},
               {"www/manifest.webapp"},
               {"www/app/scripts/app.js"},
               {"www/app/files/notes.txt", false, "notes.txt"},
               {"www/app/files/assets/a.txt", false, "assets/a.txt"},
               {"www/app/styles/default.css", false, "Themes/default.css"},
               {"www/app/images/icon.png", false, "img/icon.png"},
               {"www/app/images/dark.png", false, "img/dark.png"},
               {"www/app/images/webappicon.png", false, "img/icon.png"},
               {"res/icon.png", false, "img/icon.png"},
               {"res/icons/android/ldpi.png", true},
               {"res/icons/android/ldpi_fg.png", false, "img/fg.png"},
               {"res/icons/electron/icon.png", true},
               {"res/screens/android/drawable-port-hdpi-screen.png", true},
               {"res/screens/wp8/SplashScreenImage.jpg", true},
               {"res/splash.png", true}},
              TBlock::Pipe, "It is a pipe, not a file.");
}

// A file that cannot be replaced (immutable) is named as the file, never as the output folder or
// the source it is copied from.
TEST_F(OutputPlaceTest, AnUnwritableOutputFileIsNamedAndThePreviousAppKept) {
  // A throwaway file shows first whether this file system and user can set the flag; otherwise the
  // test is skipped.
  const QString probe = out + "probe";
  WriteBytes(probe, "x");
  if (!SetImmutable(probe, true))
    MAVORIN_SKIP_WITHOUT_TOOL("the file system or the user cannot make a file immutable here");
  SetImmutable(probe, false);
  QFile::remove(probe);
  // The reason is the system's own text for EPERM, the error given when an immutable file is
  // replaced.
  CheckPlaces({{"www/index.html"},
               {"www/app/scripts/app.js"},
               {"config.xml"},
               {"www/app/files/notes.txt", false, "notes.txt"},
               {"www/app/files/assets/a.txt", false, "assets/a.txt"},
               {"www/app/styles/default.css", false, "Themes/default.css"},
               {"www/app/images/icon.png", false, "img/icon.png"},
               {"www/app/images/dark.png", false, "img/dark.png"},
               {"www/app/images/webappicon.png", false, "img/icon.png"},
               {"res/icons/android/ldpi.png", true},
               {"res/screens/android/drawable-port-hdpi-screen.png", true},
               {"res/screens/wp8/SplashScreenImage.jpg", true},
               {"res/splash.png", true, "img/splash.png"}},
              TBlock::Immutable, QString::fromLocal8Bit(std::strerror(EPERM)));
}
