// Views, dialogs and frames compiled from a fixture project: pages, components, frame objects,
// the control walks, the caches and the style sheets they feed.
#include "../compiler/test_pipeline_util.h"

#include "shared/programpaths.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;

namespace {

class ViewsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    TCompilerModule::RandomSuffixHook() = [](const QString &n) {
      return n + QStringLiteral("-abcdefghij");
    };
    ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
        FixturePath("compiler-views/app1"), dir.File("app1")));
    project = dir.File("app1/App1.mvr");
    out = dir.File("app1/compiled/");
  }
  void TearDown() override { TCompilerModule::RandomSuffixHook() = nullptr; }

  QString Out(const QString &rel) { return ReadOut(out + rel); }
  QString Cache(const QString &name) { return dir.File("app1/__cache/") + name; }

  TempHome home;
  TempDir dir;
  QString project, out;
};

} // namespace

TEST_F(ViewsTest, CompilesPagesComponentsAndFrames) {
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success) << run.errors.join("\n").toStdString();

  // One page per view and per dialog; none for frames and for the dialog that could not mount.
  for (const char *page : {"Main", "Inputs", "AddCustomerDialog"})
    EXPECT_TRUE(QFileInfo::exists(out + "www/app/views/html/" + page + ".html")) << page;
  EXPECT_FALSE(QFileInfo::exists(out + "www/app/views/html/Header.html"));
  EXPECT_FALSE(QFileInfo::exists(out + "www/app/views/html/Nav.html"));
  EXPECT_TRUE(run.errors.filter("\"Nav\"").size() == 1) << run.errors.join("\n").toStdString();
  EXPECT_EQ(run.errors.filter("Skipping a control without role or name in \"Main\"").size(), 1);

  const QString appJs = Out("www/app/scripts/app.js");
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
  for (const char *marker : {"//__APP_FRAMES__", "//__APP_VIEWS__", "//__APP_DIALOGS__"})
    EXPECT_FALSE(appJs.contains(marker)) << marker;
  EXPECT_TRUE(appJs.contains(
      "window.appViews.Main = Vue.component(\"Main\", function (resolve, reject) {"));
  EXPECT_TRUE(appJs.contains("Vue.component(\"AddCustomerDialog\", function (resolve, reject) {"));
  EXPECT_TRUE(
      appJs.contains("$(\"#\" + this.name).modal({backdrop: \"static\", keyboard: false});"));
  EXPECT_TRUE(appJs.contains("          size: \"lg\",\r\n"));
  // Frames come first, views next, dialogs last.
  EXPECT_LT(appJs.indexOf("window.appFrames.Header = {"), appJs.indexOf("window.appViews.Main"));
  EXPECT_LT(appJs.indexOf("window.appViews.Inputs"),
            appJs.indexOf("Vue.component(\"AddCustomerDialog\""));

  // Frame objects: suffixed names and frame classes; a frame without controls closes at once.
  EXPECT_TRUE(appJs.contains(
      "            name: \"Title1-abcdefghij\",\r\n            classes: \"Header-Title1 \","));
  EXPECT_TRUE(appJs.contains("            name: \"HInput-abcdefghij\","));
  EXPECT_TRUE(appJs.contains(
      "window.appFrames.Empty = {\r\n        name: \"Empty\",\r\n        event: null};"));
  // The frame controls on the view point at the shared frame object.
  EXPECT_TRUE(appJs.contains("          Frame1: {\r\n            name: \"Frame1\",\r\n            "
                             "frameView: window.appFrames.Header,"));

  // Dialog containers in index.html.
  const QString index = Out("www/index.html");
  EXPECT_TRUE(index.contains("   <add-customer-dialog v-bind:app=\"app\"></add-customer-dialog>"));
  EXPECT_FALSE(index.contains("<!-- DIALOGS -->"));
  EXPECT_FALSE(index.contains("<nav v-bind"));
}

TEST_F(ViewsTest, PageNestsContainersAndFrameInstances) {
  ASSERT_TRUE(Compile(project, out).success);
  const QString page = Out("www/app/views/html/Main.html");
  EXPECT_TRUE(page.startsWith("<transition v-bind:[app.viewTransitionName]=\"transitionName\" "));
  EXPECT_TRUE(page.contains(
      "<div id=\"Main\" v-bind:class=\"['app-view', classes]\"><mvr-sidebar "
      "v-bind=\"app.sidebar\"></mvr-sidebar>"
      "<mvr-container v-bind=\"Box1\"><mvr-label v-bind=\"Label1\"></mvr-label>"
      "<mvr-push-button v-bind=\"Button1\"></mvr-push-button></mvr-container>"
      "<mvr-push-button v-bind=\"Button2\"></mvr-push-button>"
      "<mvr-frame v-bind=\"Frame1\"><mvr-label v-bind=\"Frame1.frameView.Title1\"></mvr-label>"
      "<mvr-container v-bind=\"Frame1.frameView.HBox\"><mvr-text-input "
      "v-model=\"Frame1.frameView.HInput.value\" "
      "v-bind=\"Frame1.frameView.HInput\"></mvr-text-input></mvr-container>"
      "<mvr-timer v-bind=\"HTimer\"></mvr-timer></mvr-frame>"
      "<mvr-frame v-bind=\"Frame2\"><mvr-label v-bind=\"Frame2.frameView.Title1\"></mvr-label>"))
      << page.toStdString();
  EXPECT_TRUE(page.endsWith("</mvr-navbar></div></transition>\r\n"));
  const QString dialog = Out("www/app/views/html/AddCustomerDialog.html");
  EXPECT_TRUE(dialog.startsWith("<div id=\"AddCustomerDialog\" class=\"app-dialog modal fade\""));
  EXPECT_TRUE(dialog.endsWith(
      "<mvr-push-button v-bind=\"Save\"></mvr-push-button></div></div></div></div>\r\n"));

  // The container's members come right after it, the timer inside it has none.
  const QString appJs = Out("www/app/scripts/app.js");
  EXPECT_LT(appJs.indexOf("          Box1: {"), appJs.indexOf("          Label1: {"));
  EXPECT_LT(appJs.indexOf("          Button1: {"), appJs.indexOf("          Button2: {"));
  EXPECT_FALSE(appJs.contains("BoxTimer: {"));
  EXPECT_FALSE(appJs.contains("HTimerInBox"));
  EXPECT_FALSE(page.contains("BoxTimer"));
  EXPECT_FALSE(appJs.contains("Comment1: {"));
  EXPECT_TRUE(QFileInfo::exists(Cache("Main_Comment1_control.js")));
}

TEST_F(ViewsTest, StyleSheetsOfViewsControlsAndFrames) {
  ASSERT_TRUE(Compile(project, out).success);
  const QString fixed = Out("www/app/styles/fixed.css");
  const QString scaled = Out("www/app/styles/scaled.css");
  EXPECT_TRUE(fixed.contains("html, body, .app-view { width: 480px; height: 320px; }"));
  EXPECT_TRUE(scaled.contains(".app-view, .app-dialog .modal-content {max-width: 0px; }"));
  EXPECT_FALSE(scaled.contains("max-height"));
  // 480 x 320 app: 10/320 = 3.125 rounds up.
  EXPECT_TRUE(fixed.contains("#Main #Button2 { position: absolute; top: 10px; left: 20px; width: "
                             "200px; height: 100px; }\r\n#Main #Button2 {color: blue;}"));
  EXPECT_TRUE(scaled.contains("#Main #Button2 { position: absolute; top: 3.13%; left: 4.17%; "
                              "width: 41.67%; height: 31.25%; }"));
  // Inside a 400 x 300 container.
  EXPECT_TRUE(scaled.contains("#Main #Label1 { position: absolute; top: 10.00%; left: 25.00%;"));
  // A frame of 300 x 100 and its class selector.
  EXPECT_TRUE(scaled.contains(".Header-Title1 { position: absolute; top: 20.00%; left: 16.67%; "
                              "width: 33.33%; height: 50.00%; }"));
  // The navigation bar: its style only.
  EXPECT_TRUE(scaled.contains("\r\n#Main #Navbar1 {z-index: 5;}"));
  EXPECT_FALSE(scaled.contains("#Main #Navbar1 { position"));
  // View and dialog rules.
  EXPECT_TRUE(scaled.contains("#Main :hover { opacity: 0.5; }"));
  EXPECT_TRUE(fixed.contains("#AddCustomerDialog .modal-content { padding: 2px; }"));
  EXPECT_TRUE(Out("www/app/styles/shared.css").contains("body { color: red; }"));
}

TEST_F(ViewsTest, ViewportForbidsUserScalingUnlessZoomIsAllowed) {
  const QString scaling = "<meta name=\"viewport\" content=\"viewport-fit=cover, "
                          "width=device-width, initial-scale=1, minimum-scale=1, "
                          "maximum-scale=1%1\" />";
  ASSERT_TRUE(Compile(project, out).success);
  EXPECT_TRUE(Out("www/index.html").contains(scaling.arg(", user-scalable=no")));
  QByteArray bytes = ReadBytes(project);
  bytes.replace("<MaxWidth>0</MaxWidth>", "<MaxWidth>0</MaxWidth><Zoom>true</Zoom>");
  WriteBytes(project, bytes);
  ASSERT_TRUE(Compile(project, out).success);
  const QString index = Out("www/index.html");
  EXPECT_TRUE(index.contains(scaling.arg(QString()))) << index.toStdString();
  EXPECT_FALSE(index.contains("<!-- USER_VIEWPORT -->"));
}

TEST_F(ViewsTest, SecondCompileUsesCachesAndControlCacheSurvivesViewRegeneration) {
  ASSERT_TRUE(Compile(project, out).success);
  const QString first = Out("www/app/scripts/app.js");
  const QString firstScaled = Out("www/app/styles/scaled.css");

  const TCompileRun second = Compile(project, out);
  ASSERT_TRUE(second.success);
  EXPECT_TRUE(second.statuses.contains("Skipping unmodified \"Main\""));
  EXPECT_TRUE(second.statuses.contains("Skipping unmodified \"Header\" frame"));
  EXPECT_EQ(Out("www/app/scripts/app.js"), first);
  EXPECT_EQ(Out("www/app/styles/scaled.css"), firstScaled);

  // The view is generated again, as after the designer dropped the caches of an edited Button2.
  const auto identity = [this](const char *name) {
    return Mavorin::Shared::TFileIdentity::OfPath(Cache(name));
  };
  const auto kept = identity("Main_Comment1_control.js");
  const auto keptStyle = identity("Main_Label1_scaled.css");
  QFile::remove(Cache("Main_view.js"));
  QFile::remove(Cache("Main_Button2_control.js"));
  // Its style cache without the script cache beside it is not trusted.
  WriteBytes(Cache("Main_Button2_fixed.css"), "\xEF\xBB\xBF/* stale */\r\n");
  // Nor is a cache file changed since it was written.
  QString label = ReadOut(Cache("Main_Label1_control.js"));
  const QString written = label;
  label.replace("text: \"Hello \\x22you\\x22\"", "text: \"from cache\"");
  WriteBytes(Cache("Main_Label1_control.js"), "\xEF\xBB\xBF" + label.toUtf8());
  const TCompileRun third = Compile(project, out);
  ASSERT_TRUE(third.success);
  EXPECT_TRUE(third.statuses.contains("Preparing the \"Main\""));
  const QString appJs = Out("www/app/scripts/app.js");
  EXPECT_EQ(appJs, first);
  EXPECT_EQ(ReadOut(Cache("Main_Label1_control.js")), written);
  EXPECT_TRUE(QFileInfo::exists(Cache("Main_Button2_control.js")));
  EXPECT_FALSE(Out("www/app/styles/fixed.css").contains("/* stale */"));
  EXPECT_TRUE(ReadOut(Cache("Main_Button2_fixed.css")).contains("#Main #Button2 { position"));
  // The cache files of the other controls are left as they were.
  EXPECT_EQ(identity("Main_Comment1_control.js"), kept);
  EXPECT_EQ(identity("Main_Label1_scaled.css"), keptStyle);
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());

  // A deleted page makes the view generate again even with its caches in place.
  QFile::remove(out + "www/app/views/html/Inputs.html");
  const TCompileRun fourth = Compile(project, out);
  EXPECT_TRUE(fourth.statuses.contains("Preparing the \"Inputs\""));
  EXPECT_TRUE(QFileInfo::exists(out + "www/app/views/html/Inputs.html"));
}

TEST_F(ViewsTest, EditedViewFileMakesItsCachesStale) {
  ASSERT_TRUE(Compile(project, out).success);
  const QString viewFile = dir.File("app1/__project/views/Main.xml");
  QByteArray bytes = ReadBytes(viewFile);
  bytes.replace("<Text>OK</Text>", "<Text>Go</Text>");
  WriteBytes(viewFile, bytes);
  QFile f(viewFile);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  f.close();
  const TCompileRun run = Compile(project, out);
  EXPECT_TRUE(run.statuses.contains("Preparing the \"Main\""));
  EXPECT_TRUE(Out("www/app/scripts/app.js").contains("            text: \"Go\","));
}

// A control of a kind this build does not know (one of a later version), at the top of a view
// and inside a container, gets one status line and nothing else: no error (not even for a
// repeated name), no script member, no page element, no style, no cache file.
TEST_F(ViewsTest, UnknownControlRolesAreSkippedWithAStatusLine) {
  const QString viewFile = dir.File("app1/__project/views/Main.xml");
  QByteArray bytes = ReadBytes(viewFile);
  bytes.replace("<Control Role=\"1001\">",
                "<Control Role=\"9999\"><Name>Button2</Name></Control><Control Role=\"1001\">");
  bytes.replace("<Control Role=\"7001\">",
                "<Control Role=\"9999\"><Name>Gizmo1</Name><NormalStyle>color: red; </NormalStyle>"
                "</Control><Control Role=\"7001\">");
  bytes.replace("<Control Role=\"6002\">",
                "<Control Role=\"12345\"><Name>Gizmo2</Name></Control><Control Role=\"6002\">");
  WriteBytes(viewFile, bytes);
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success) << run.errors.join("\n").toStdString();
  EXPECT_EQ(run.statuses.filter("Unknown control role").size(), 3);
  for (const char *line : {"Unknown control role 9999: Gizmo1 skipped",
                           "Unknown control role 9999: Button2 skipped",
                           "Unknown control role 12345: Gizmo2 skipped"})
    EXPECT_TRUE(run.statuses.contains(line)) << line;
  EXPECT_TRUE(run.errors.filter("Gizmo").isEmpty()) << run.errors.join("\n").toStdString();
  EXPECT_TRUE(run.errors.filter("Button2").isEmpty()) << run.errors.join("\n").toStdString();
  const QString appJs = Out("www/app/scripts/app.js");
  EXPECT_FALSE(appJs.contains("Gizmo"));
  EXPECT_TRUE(appJs.contains("          Button2: {"));
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
  const QString page = Out("www/app/views/html/Main.html");
  EXPECT_FALSE(page.contains("Gizmo", Qt::CaseInsensitive));
  EXPECT_TRUE(page.contains("<mvr-push-button v-bind=\"Button2\">")) << page.toStdString();
  EXPECT_FALSE(Out("www/app/styles/fixed.css").contains("Gizmo"));
  EXPECT_FALSE(QFileInfo::exists(Cache("Main_Gizmo1_control.js")));
  EXPECT_FALSE(QFileInfo::exists(Cache("Main_Gizmo2_control.js")));
}

TEST_F(ViewsTest, AllInputHttpSocketTimerAndMediaKinds) {
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success);
  const QString appJs = Out("www/app/scripts/app.js");
  for (const char *name :
       {"Text1",     "Number1", "Password1", "Search1", "Email1",  "Color1", "Phone1",
        "Date1",     "Time1",   "File1",     "Select1", "Multi1",  "Area1",  "Check1",
        "Switch1",   "Range1",  "Radio1",    "Http1",   "Socket1", "Timer1", "IFrame1",
        "Progress1", "Audio1",  "Video1",    "Table1",  "Navbar2", "Html1",  "Drop1",
        "Carousel1", "Figure1", "ImgPush1",  "Image1"})
    EXPECT_TRUE(appJs.contains(QStringLiteral("          %1: {\r\n").arg(name))) << name;
  EXPECT_TRUE(appJs.contains("            value: \"line one\\r\\nline \\x22two\\x22\","));
  EXPECT_TRUE(appJs.contains("            items: [\"Red\", \"Green\"],"));
  // The figure's picture is in the output and survives a rebuild from the caches.
  EXPECT_TRUE(appJs.contains("            url: \"app/images/logo.png\","));
  ASSERT_TRUE(QFile::remove(out + "www/app/images/logo.png"));
  const TCompileRun again = Compile(project, out);
  EXPECT_TRUE(again.statuses.contains("Skipping unmodified \"Inputs\""));
  EXPECT_TRUE(QFileInfo::exists(out + "www/app/images/logo.png"));
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
}

TEST(ViewNames, CamelCaseToKebabCase) {
  EXPECT_EQ(TCompilerModule::CamelCaseToKebabCase("MyDialog"), "my-dialog");
  EXPECT_EQ(TCompilerModule::CamelCaseToKebabCase("ABC"), "a-b-c");
  EXPECT_EQ(TCompilerModule::CamelCaseToKebabCase("dialog1"), "dialog1");
  EXPECT_EQ(TCompilerModule::CamelCaseToKebabCase("AddCustomerDialog"), "add-customer-dialog");
  EXPECT_TRUE(TCompilerModule::IsReservedElementName("dialog"));
  EXPECT_TRUE(TCompilerModule::IsReservedElementName("template"));
  EXPECT_FALSE(TCompilerModule::IsReservedElementName("my-dialog"));
  // Vue keeps SVG tags too: a dialog named Image or Switch would never show.
  for (const char *svg : {"image", "switch", "text", "view", "font-face"})
    EXPECT_TRUE(TCompilerModule::IsReservedElementName(svg)) << svg;
}

TEST_F(ViewsTest, MissingViewFilesAndUnsafeNamesAreReportedAndSkipped) {
  QByteArray bytes = ReadBytes(project);
  bytes.replace("<View Name=\"Inputs\" />",
                "<View Name=\"Inputs\" /><View Name=\"Ghost\" /><View Name=\"../evil\" />");
  WriteBytes(project, bytes);
  const TCompileRun run = Compile(project, out);
  ASSERT_TRUE(run.success);
  EXPECT_EQ(run.errors.filter("Ghost.xml").size(), 1) << run.errors.join("\n").toStdString();
  EXPECT_EQ(run.errors.filter("../evil").size(), 1) << run.errors.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(out + "www/app/views/html/Ghost.html"));
  EXPECT_FALSE(QFileInfo::exists(dir.File("app1/__cache/Ghost_view.js")));
  EXPECT_EQ(NodeCheck(out + "www/app/scripts/app.js"), QString());
}

// ---- Reserved names
// ------------------------------------------------------------------------------

namespace {

using Mavorin::Shared::TNamePlace;
using Mavorin::Shared::TStrUtils;

// A project written from code: entries of the three lists and their view files.
struct TNamesProject {
  TempHome home;
  TempDir dir;
  QByteArray views, dialogs, frames, translations, functions;
  QString project = dir.File("names/Names.mvr");
  QString out = dir.File("names/compiled/");

  TNamesProject() {
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    TCompilerModule::RandomSuffixHook() = [](const QString &n) { return n + "-abcdefghij"; };
    WriteBytes(Mavorin::Shared::TProgramPaths::GetUserThemesDirPath() + "default.css", "body {}");
  }
  ~TNamesProject() { TCompilerModule::RandomSuffixHook() = nullptr; }

  static QByteArray Label(const QString &name) {
    return "<Control Role=\"1010\"><Name>" + name.toUtf8() +
           "</Name><Languages><Language Code=\"es\"><text><![CDATA[\"es " + name.toUtf8() +
           "\"]]></text></Language></Languages><Text><![CDATA[" + name.toUtf8() +
           "]]></Text></Control>";
  }
  // An entry; with `controls` also its view file (`flags`: "<IsDialog>1</IsDialog>" ...).
  void Add(QByteArray &list, const char *entry, const QString &name,
           const QByteArray &controls = QByteArray(), const QByteArray &flags = QByteArray()) {
    list += "<" + QByteArray(entry) + " Name=\"" + name.toUtf8() + "\" />";
    if (controls.isNull())
      return;
    WriteBytes(
        dir.File("names/__project/views/" + name + ".xml"),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin Version=\"2021.41\"><View><Name>" +
            name.toUtf8() + "</Name><Width>320</Width><Height>480</Height>" + flags + "<Controls>" +
            controls + "</Controls></View></Mavorin>");
  }
  TCompileRun Compile() {
    WriteBytes(project, "<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin Version=\"2021.41\">"
                        "<App><Name>Names</Name><Width>320</Width><Height>480</Height>"
                        "<Translations><Language><Code>es</Code><Name>Español</Name></Language>"
                        "</Translations><Views>" +
                            views + "</Views><Dialogs>" + dialogs + "</Dialogs><Frames>" + frames +
                            "</Frames><Functions>" + functions +
                            "</Functions></App></Mavorin>");
    return Mavorin::Test::Compile(project, out);
  }
  QString Out(const QString &rel) const { return ReadOut(out + rel); }
};

// The text from `start` to the next `end` after it (empty when `start` is missing).
QString Between(const QString &text, const QString &start, const QString &end) {
  const qsizetype from = text.indexOf(start);
  EXPECT_GE(from, 0) << start.toStdString();
  if (from < 0)
    return QString();
  const qsizetype to = text.indexOf(end, from + start.size());
  return text.mid(from, to < 0 ? -1 : to - from);
}

// The table's names for one place ("_x1" for a prefix row).
QStringList ReservedAt(TNamePlace place) {
  QStringList names;
  for (const auto &row : TStrUtils::ReservedNames())
    if ((row.Places & unsigned(place)) && row.Role == 0) {
      const QString name = QString::fromLatin1(row.Name);
      names << (name.endsWith('*') ? name.chopped(1) + "x1" : name);
    }
  return names;
}

} // namespace

TEST(ReservedNames, TheCompilerFailsEachAndLeavesItsControlOrPageOut) {
  TNamesProject p;
  auto labels = [](const QStringList &names) {
    QByteArray xml;
    for (const QString &n : names)
      xml += TNamesProject::Label(n);
    return xml;
  };
  QStringList viewControls = ReservedAt(TNamePlace::ViewControl);
  viewControls.removeOne("__proto__"); // inside the container below
  // The frame's controls hold a reserved word, which a frame object takes.
  p.Add(p.frames, "Frame", "Frm",
        labels(ReservedAt(TNamePlace::FrameControl) << "class"
                                                    << "KeepInFrame"),
        "<IsFrame>1</IsFrame>");
  p.Add(p.views, "View", "Main",
        labels(viewControls + QStringList{"Keep"}) +
            "<Control Role=\"1001\"><Name>Box</Name><Controls>" +
            TNamesProject::Label("__proto__") +
            "</Controls></Control><Control Role=\"1002\"><Name>FrmCtl</Name>"
            "<FrameView>Frm</FrameView></Control>");
  p.Add(p.dialogs, "Dialog", "Dlg", labels(ReservedAt(TNamePlace::DialogControl) << "KeepInDialog"),
        "<IsDialog>1</IsDialog>");
  for (const QString &n : ReservedAt(TNamePlace::View))
    p.Add(p.views, "View", n, labels({"InReservedView"}));
  for (const QString &n : ReservedAt(TNamePlace::Dialog))
    p.Add(p.dialogs, "Dialog", n, labels({"InReservedDialog"}), "<IsDialog>1</IsDialog>");
  for (const QString &n : ReservedAt(TNamePlace::Frame))
    p.Add(p.frames, "Frame", n, labels({"InReservedFrame"}), "<IsFrame>1</IsFrame>");

  const TCompileRun run = p.Compile();
  // One error line per name, and nothing else goes wrong on the way.
  QSet<QString> expected;
  for (const auto &row : TStrUtils::ReservedNames()) {
    // The rows of one kind and those of user functions and their arguments only: none of them
    // stands here.
    const unsigned functions = unsigned(TNamePlace::Function) | unsigned(TNamePlace::Argument);
    if (row.Role != 0 || (row.Places & ~functions) == 0)
      continue;
    const QString name = QString::fromLatin1(row.Name);
    expected << QString("\"%1\" is a reserved name.")
                    .arg(name.endsWith('*') ? name.chopped(1) + "x1" : name);
  }
  EXPECT_EQ(QSet<QString>(run.errors.begin(), run.errors.end()), expected)
      << run.errors.join("\n").toStdString();
  EXPECT_EQ(run.errors.size(), expected.size());

  const QString appJs = p.Out("www/app/scripts/app.js");
  EXPECT_EQ(NodeCheck(p.out + "www/app/scripts/app.js"), QString());
  const QString main = p.Out("www/app/views/html/Main.html");
  const QString dialog = p.Out("www/app/views/html/Dlg.html");
  const QString langs = p.Out("www/app/scripts/applangs.js");
  EXPECT_EQ(NodeCheck(p.out + "www/app/scripts/applangs.js"), QString());
  // Each place's data objects and translations, and the names reserved there.
  const QString es = Between(langs, "window.appLangs[\"es\"]", "// End of");
  const struct {
    QString script, translations;
    QStringList reserved, kept;
  } places[] = {
      {Between(appJs, "window.appViews.Main = ", "\r\n});"),
       Between(es, "\r\n    Main: {", "\r\n    }"),
       ReservedAt(TNamePlace::ViewControl),
       {"Keep"}},
      {Between(appJs, "Vue.component(\"Dlg\"", "\r\n});"),
       Between(es, "\r\n    Dlg: {", "\r\n    }"),
       ReservedAt(TNamePlace::DialogControl),
       {"KeepInDialog"}},
      {Between(appJs, "window.appFrames.Frm = {", "\r\n};"),
       Between(es, "\r\n    Frm: {", "\r\n    }"),
       ReservedAt(TNamePlace::FrameControl),
       {"class", "KeepInFrame"}},
  };
  for (const auto &place : places) {
    for (const QString &n : place.reserved) {
      SCOPED_TRACE(n.toStdString());
      EXPECT_FALSE(place.script.contains("\r\n          " + n + ": {"));
      // Only the view's own controls have translations here, not those of its containers.
      EXPECT_FALSE(place.translations.contains("\r\n      " + n + ": {"));
    }
    // What is free where it stands is kept.
    for (const QString &n : place.kept) {
      EXPECT_TRUE(place.script.contains("\r\n          " + n + ": {")) << n.toStdString();
      EXPECT_TRUE(place.translations.contains("\r\n      " + n + ": {")) << n.toStdString();
    }
  }
  for (const QString &n : ReservedAt(TNamePlace::ViewControl))
    EXPECT_FALSE(main.contains("v-bind=\"" + n + "\"")) << n.toStdString();
  for (const QString &n : ReservedAt(TNamePlace::DialogControl))
    EXPECT_FALSE(dialog.contains("v-bind=\"" + n + "\"")) << n.toStdString();
  for (const QString &n : ReservedAt(TNamePlace::FrameControl))
    EXPECT_FALSE(main.contains("FrmCtl.frameView." + n + "\"")) << n.toStdString();
  EXPECT_TRUE(main.contains("v-bind=\"Keep\""));
  EXPECT_TRUE(main.contains("v-bind=\"FrmCtl.frameView.class\""));
  EXPECT_TRUE(dialog.contains("v-bind=\"KeepInDialog\""));
  // Reserved views, dialogs and frames are left out entirely.
  EXPECT_FALSE(appJs.contains("InReserved"));
  EXPECT_FALSE(langs.contains("InReserved"));
  EXPECT_FALSE(appJs.contains("window.appViews.__proto__"));
  EXPECT_FALSE(appJs.contains("window.appFrames.__proto__"));
  EXPECT_FALSE(appJs.contains("Vue.component(\"toString\""));
  EXPECT_FALSE(p.Out("www/index.html").contains("<to-string"));
  EXPECT_FALSE(QFileInfo::exists(p.out + "www/app/views/html/__proto__.html"));
  EXPECT_TRUE(appJs.contains("Vue.component(\"Dlg\""));

  // A compile from the cache fails the same way.
  const TCompileRun again = p.Compile();
  EXPECT_EQ(QSet<QString>(again.errors.begin(), again.errors.end()), expected)
      << again.errors.join("\n").toStdString();
}

// The members the compiler writes on the objects whose members the control names become: a
// view's and a dialog's page component (props, data, methods) and a frame object. Each must be
// reserved for the controls of that place.
TEST(ReservedNames, CoverTheMembersOfThePagesAndFrameObjects) {
  TNamesProject p;
  p.Add(p.views, "View", "Main", TNamesProject::Label("Probe"));
  p.Add(p.dialogs, "Dialog", "Dlg", TNamesProject::Label("Probe"), "<IsDialog>1</IsDialog>");
  p.Add(p.frames, "Frame", "Frm", TNamesProject::Label("Probe"), "<IsFrame>1</IsFrame>");
  const TCompileRun run = p.Compile();
  ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join("\n").toStdString();
  const QString appJs = p.Out("www/app/scripts/app.js");

  auto members = [](const QString &text, int indent) {
    QStringList found;
    const QRegularExpression member("^" + QString(indent, ' ') + "([A-Za-z_$][A-Za-z0-9_$]*):",
                                    QRegularExpression::MultilineOption);
    for (auto it = member.globalMatch(QString(text).remove('\r')); it.hasNext();)
      found << it.next().captured(1);
    return found;
  };
  auto props = [](const QString &text) {
    QStringList found;
    const QRegularExpression list("props: \\[([^\\]]*)\\]");
    const QRegularExpression quoted("\"([^\"]+)\"");
    for (auto it = quoted.globalMatch(list.match(text).captured(1)); it.hasNext();)
      found << it.next().captured(1);
    return found;
  };
  const struct {
    const char *what;
    QString text;
    TNamePlace place;
  } pages[] = {
      {"view", Between(appJs, "window.appViews.Main = ", "\r\n});"), TNamePlace::ViewControl},
      {"dialog", Between(appJs, "Vue.component(\"Dlg\"", "\r\n});"), TNamePlace::DialogControl},
  };
  for (const auto &page : pages) {
    SCOPED_TRACE(page.what);
    // data (10 spaces, the controls among them), methods (8 spaces), props.
    QStringList own = members(page.text, 10) + members(page.text, 8) + props(page.text);
    own.removeAll("Probe");
    EXPECT_TRUE(own.contains("name") && own.contains("clickHandler") && own.contains("app"))
        << own.join(' ').toStdString();
    for (const QString &m : own)
      EXPECT_TRUE(TStrUtils::IsReservedName(m, page.place)) << m.toStdString();
  }
  QStringList frame = members(Between(appJs, "window.appFrames.Frm = {", "\r\n};"), 8);
  EXPECT_EQ(frame, QStringList({"name", "event"}));
  for (const QString &m : frame)
    EXPECT_TRUE(TStrUtils::IsReservedName(m, TNamePlace::FrameControl)) << m.toStdString();
}

// A user function named as a member of the app, a table on a page named as its rows' loop
// variables and a control on a view or dialog page named as a dialog each fail the compile and
// are left out; the same names stand where they break nothing (a label, a frame's controls).
// A page taken from the cache is checked again when the dialogs change.
TEST(ReservedNames, FunctionsTablesAndControlsNamedLikeADialog) {
  TNamesProject p;
  auto control = [](int role, const QString &name) {
    return "<Control Role=\"" + QByteArray::number(role) + "\"><Name>" + name.toUtf8() +
           "</Name></Control>";
  };
  p.Add(p.views, "View", "Main",
        control(1006, "record") + control(1006, "index") + control(1010, "Dlg") +
            control(1010, "Keep") + control(1010, "Later") + control(1006, "Tbl") +
            "<Control Role=\"1002\"><Name>FrmCtl</Name><FrameView>Frm</FrameView></Control>");
  p.Add(p.dialogs, "Dialog", "Dlg", control(1010, "Dlg2") + control(1010, "record"),
        "<IsDialog>1</IsDialog>");
  p.Add(p.dialogs, "Dialog", "Dlg2", control(1010, "KeepInDialog"), "<IsDialog>1</IsDialog>");
  p.Add(p.frames, "Frame", "Frm", control(1006, "record") + control(1010, "Dlg"),
        "<IsFrame>1</IsFrame>");
  for (const char *fn : {"showView", "name", "_helper", "app", "sum"})
    p.functions += QByteArray("<Function><Name>") + fn + "</Name><Code><![CDATA[return 1;]]>"
                   "</Code></Function>";
  p.functions += "<Function><Name>args</Name><Arguments>"
                 "<Argument><Name>while</Name></Argument><Argument><Name>views</Name></Argument>"
                 "<Argument><Name>count</Name></Argument></Arguments></Function>";
  const QSet<QString> expected = {
      "\"record\" is a reserved name.", "\"index\" is a reserved name.",
      "\"Dlg\" is a reserved name.",    "\"Dlg2\" is a reserved name.",
      "\"showView\" is a reserved name.", "\"name\" is a reserved name.",
      "\"_helper\" is a reserved name.", "\"app\" is a reserved name.",
      "\"while\" is a reserved name.",   "\"views\" is a reserved name."};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "fresh" : "from the cache");
    const TCompileRun run = p.Compile();
    EXPECT_EQ(QSet<QString>(run.errors.begin(), run.errors.end()), expected)
        << run.errors.join("\n").toStdString();
    const QString appJs = p.Out("www/app/scripts/app.js");
    EXPECT_EQ(NodeCheck(p.out + "www/app/scripts/app.js"), QString());
    const QString main = Between(appJs, "window.appViews.Main = ", "\r\n});");
    for (const char *gone : {"record", "index", "Dlg"})
      EXPECT_FALSE(main.contains("\r\n          " + QString(gone) + ": {")) << gone;
    for (const char *kept : {"Keep", "Later", "Tbl", "FrmCtl"})
      EXPECT_TRUE(main.contains("\r\n          " + QString(kept) + ": {")) << kept;
    const QString dialog = Between(appJs, "Vue.component(\"Dlg\"", "\r\n});");
    EXPECT_FALSE(dialog.contains("\r\n          Dlg2: {"));
    EXPECT_TRUE(dialog.contains("\r\n          record: {"));
    const QString frame = Between(appJs, "window.appFrames.Frm = {", "\r\n};");
    EXPECT_TRUE(frame.contains("\r\n          record: {"));
    EXPECT_TRUE(frame.contains("\r\n          Dlg: {"));
    const QString page = p.Out("www/app/views/html/Main.html");
    EXPECT_FALSE(page.contains("v-bind=\"record\""));
    EXPECT_FALSE(page.contains("v-bind=\"Dlg\""));
    EXPECT_TRUE(page.contains("FrmCtl.frameView.record.data"));
    for (const char *gone : {"showView: function", "name: function", "_helper: function",
                             "app: function ("})
      EXPECT_FALSE(appJs.contains(gone)) << gone;
    EXPECT_TRUE(appJs.contains("sum: function ("));
    EXPECT_TRUE(appJs.contains("args: function (count) {"));
  }
  // A dialog added later takes its name from the page's control, which the cache held.
  p.Add(p.dialogs, "Dialog", "Later", control(1010, "InLater"), "<IsDialog>1</IsDialog>");
  const TCompileRun run = p.Compile();
  EXPECT_TRUE(run.errors.contains("\"Later\" is a reserved name."))
      << run.errors.join("\n").toStdString();
  EXPECT_FALSE(Between(p.Out("www/app/scripts/app.js"), "window.appViews.Main = ", "\r\n});")
                   .contains("\r\n          Later: {"));
}

// A frame control on a page whose frame shows a table (directly, in a container or through a
// frame it places) is the first name of that table's row expressions, inside the rows' own
// "(record, index)" loop: named "record" or "index" it is refused and left out. The names stay
// free where they break nothing: a frame without a table, a frame control inside a frame.
TEST(ReservedNames, FrameControlsNamedLikeTheRowsOfTheirFramesTables) {
  TNamesProject p;
  auto frameControl = [](const QString &name, const QString &frame) {
    return "<Control Role=\"1002\"><Name>" + name.toUtf8() + "</Name><FrameView>" + frame.toUtf8() +
           "</FrameView></Control>";
  };
  const QByteArray table = "<Control Role=\"1006\"><Name>Tbl</Name></Control>";
  p.Add(p.frames, "Frame", "WithTable", table, "<IsFrame>1</IsFrame>");
  p.Add(p.frames, "Frame", "InContainer",
        "<Control Role=\"1001\"><Name>Box</Name><Controls>" + table + "</Controls></Control>",
        "<IsFrame>1</IsFrame>");
  p.Add(p.frames, "Frame", "Placing", frameControl("record", "WithTable"), "<IsFrame>1</IsFrame>");
  p.Add(p.frames, "Frame", "NoTable", TNamesProject::Label("Text"), "<IsFrame>1</IsFrame>");
  struct Case {
    const char *page;
    const char *name;
    const char *frame;
    bool refused;
  };
  const Case cases[] = {
      {"View1", "record", "WithTable", true}, {"View2", "index", "InContainer", true},
      {"View3", "index", "Placing", true},    {"Dlg", "record", "WithTable", true},
      {"View4", "record", "NoTable", false},  {"View5", "Record", "WithTable", false},
  };
  for (const Case &c : cases) {
    const QByteArray controls = frameControl(c.name, c.frame);
    if (QByteArray(c.page).startsWith("Dlg"))
      p.Add(p.dialogs, "Dialog", c.page, controls, "<IsDialog>1</IsDialog>");
    else
      p.Add(p.views, "View", c.page, controls);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "fresh" : "from the cache");
    const TCompileRun run = p.Compile();
    EXPECT_EQ(QSet<QString>(run.errors.begin(), run.errors.end()),
              QSet<QString>({"\"record\" is a reserved name.", "\"index\" is a reserved name."}))
        << run.errors.join("\n").toStdString();
    for (const Case &c : cases) {
      const QString page = p.Out("www/app/views/html/" + QString(c.page) + ".html");
      EXPECT_EQ(page.contains("v-bind=\"" + QString(c.name) + "\""), !c.refused) << c.page;
      // A loop whose row shadows the name its handlers start with is never written.
      EXPECT_FALSE(page.contains("v-on:click=\"record.") || page.contains("v-on:click=\"index."))
          << c.page;
    }
    // Inside a frame the name is free: the frame control there is reached through its holder.
    EXPECT_TRUE(Between(p.Out("www/app/scripts/app.js"), "window.appFrames.Placing = {", "\r\n};")
                    .contains("\r\n          record: {"));
  }
}

// The members of the app object: the data the compiler and the template give it, its computed
// `app` and the methods of the runtime. A user function of any of these names is refused.
TEST(ReservedNames, CoverTheMembersOfTheApp) {
  TNamesProject p;
  p.Add(p.views, "View", "Main", TNamesProject::Label("Probe"));
  const TCompileRun run = p.Compile();
  ASSERT_TRUE(run.errors.isEmpty()) << run.errors.join("\n").toStdString();
  auto members = [](const QString &text, const QString &indent) {
    QStringList found;
    const QRegularExpression member("^" + indent + "([A-Za-z_$][A-Za-z0-9_$]*):",
                                    QRegularExpression::MultilineOption);
    for (auto it = member.globalMatch(QString(text).remove('\r')); it.hasNext();)
      found << it.next().captured(1);
    return found;
  };
  // The compiled app data, and the template's own data, computed members and methods.
  const QString compiled = Between(p.Out("www/app/scripts/app.js"), "new Vue(", "methods:");
  const QString templateDir = SourceDir() + "resources/Template/www/app/scripts/";
  const QString appJs = QString::fromUtf8(ReadBytes(templateDir + "app.js"));
  const QString runtime = QString::fromUtf8(ReadBytes(templateDir + "runtime.js"));
  QStringList own = members(compiled, "      ") + members(appJs, " {4,6}") +
                    members(Between(runtime, "var appMethods = {", "\n  };"), "    ");
  for (const char *expected : {"name", "theme", "query", "app", "showView", "playSound"})
    EXPECT_TRUE(own.contains(expected)) << expected << "\n" << own.join(' ').toStdString();
  for (const QString &m : own)
    EXPECT_TRUE(TStrUtils::IsReservedName(m, TNamePlace::Function)) << m.toStdString();
}
