// Opening, saving, folders, save as, rename and history backups of an app.
#include "project/appdata.h"
#include "project/viewdesigner.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::WriteBytes;

namespace {

// The history backup option as one test sets it; the value it found is put back however the test
// ends.
class BackupOption : public Mavorin::Test::ScopedValue<bool> {
public:
  explicit BackupOption(bool on) : ScopedValue(ProgramConfig().History.SaveAppBackup, on) {}
};

// Records which view became current.
class TTestApp : public TAppData {
public:
  using TAppData::TAppData;
  TViewDesigner *Current = nullptr;
  int NewViews = 0;
  TViewDesigner *AddView() { return TAppData::CreateNewView(false, false); }

protected:
  void SetCurrentView(TViewDesigner *view) override { Current = view; }
  TViewDesigner *CreateNewView(bool isFrame, bool isDialog) override {
    ++NewViews;
    return TAppData::CreateNewView(isFrame, isDialog);
  }
};

QByteArray ViewFile(const QByteArray &name, const QByteArray &extra = QByteArray()) {
  return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Mavorin Version=\"2021.41\">"
         "<View><Name>" +
         name + "</Name><Width>320</Width><Height>480</Height>" + extra +
         "<Controls /></View></Mavorin>\r\n";
}

// A project in <dir>/<name>/<name>.mvr listing the given views, dialogs and frames, each with a
// view file unless told otherwise.
QString WriteProject(const QString &dir, const QString &name, const QStringList &views,
                     const QStringList &dialogs = {}, const QStringList &frames = {},
                     bool viewFiles = true) {
  const QString root = dir + name + "/";
  QByteArray list;
  auto section = [&](const char *sectionName, const char *entry, const QStringList &names) {
    list += QByteArray("<") + sectionName + ">";
    for (const QString &n : names)
      list += QByteArray("<") + entry + " Name=\"" + n.toUtf8() + "\"/>";
    list += QByteArray("</") + sectionName + ">";
  };
  section("Views", "View", views);
  section("Dialogs", "Dialog", dialogs);
  section("Frames", "Frame", frames);
  WriteBytes(root + name + ".mvr",
             "\xEF\xBB\xBF<?xml version=\"1.0\"?><Mavorin Version=\"2021.41\"><App><Name>" +
                 name.toUtf8() + "</Name>" + list + "</App></Mavorin>");
  if (viewFiles)
    for (const QStringList *names : {&views, &dialogs, &frames})
      for (const QString &n : *names)
        WriteBytes(root + "__project/views/" + n + ".xml", ViewFile(n.toUtf8()));
  return root + name + ".mvr";
}

void SetModified(const QString &path, const QDateTime &time) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime Modified(const QString &path) {
  return QFileInfo(path).lastModified();
}

QStringList Entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file and folder under `dir`, hidden ones too, as relative paths in order.
QStringList Tree(const QString &dir) {
  QStringList found;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    found << QDir(dir).relativeFilePath(it.next());
  found.sort();
  return found;
}

// The id of a process that has ended.
qint64 EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Copies a fixture folder into a temporary folder.
void CopyTree(const QString &from, const QString &to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    WriteBytes(to + QDir(from).relativeFilePath(file), ReadBytes(file));
  }
}

} // namespace

TEST(AppStorage, FixtureLoadsAndSavesByteIdentical) {
  TempDir tmp;
  CopyTree(Mavorin::Test::FixturePath("project/shop"), tmp.Path() + "Shop/");
  const QString file = tmp.Path() + "Shop/Shop.mvr";
  const QByteArray original = ReadBytes(file);
  ASSERT_FALSE(original.isEmpty());
  QStringList viewFiles = Entries(tmp.Path() + "Shop/__project/views");
  ASSERT_EQ(viewFiles.size(), 2);
  QList<QByteArray> originalViews;
  for (const QString &v : viewFiles)
    originalViews.append(ReadBytes(tmp.Path() + "Shop/__project/views/" + v));

  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join('\n').toStdString();
  EXPECT_TRUE(host.Problems.isEmpty()) << host.Problems.join('\n').toStdString();
  ASSERT_EQ(app.ViewsList.size(), 2u);
  for (const auto &view : app.ViewsList)
    view->SetIsModified(true);
  app.SaveToFile(app.FilePath);
  EXPECT_EQ(ReadBytes(file).toStdString(), original.toStdString());
  for (int i = 0; i < viewFiles.size(); ++i)
    EXPECT_EQ(ReadBytes(tmp.Path() + "Shop/__project/views/" + viewFiles[i]).toStdString(),
              originalViews[i].toStdString())
        << viewFiles[i].toStdString();
}

// A project written by a later version survives being opened, edited and saved here: the
// elements this version does not read stand where they stood, and each file says once how many
// it keeps.
TEST(AppStorage, ElementsOfALaterVersionSurviveOpenEditAndSave) {
  TempDir tmp;
  CopyTree(Mavorin::Test::FixturePath("project/shop"), tmp.Path() + "Shop/");
  const QString file = tmp.Path() + "Shop/Shop.mvr";
  const QString view = tmp.Path() + "Shop/__project/views/main.xml";
  const auto with = [](QByteArray bytes, const QByteArray &after, const QByteArray &added) {
    const qsizetype at = bytes.indexOf(after);
    EXPECT_GE(at, 0) << after.toStdString();
    return bytes.insert(at + after.size(), added);
  };
  QByteArray project = ReadBytes(file);
  project = with(project, "    <Name>Tienda \xC3\x91"
                          "and\xC3\xBA</Name>\r\n",
                 "    <FutureAppSetting>1</FutureAppSetting>\r\n");
  project = with(project, "      <Android>\r\n", "        <FutureAndroid>a</FutureAndroid>\r\n");
  project = with(project, "      </Others>\r\n", "      <FutureFileList />\r\n");
  WriteBytes(file, project);
  const QByteArray label = "        <Name>lblT\xC3\xADtulo</Name>\r\n";
  const QByteArray viewBytes =
      with(ReadBytes(view), label, "        <FutureProp>x</FutureProp>\r\n");
  WriteBytes(view, viewBytes);

  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join('\n').toStdString();
  EXPECT_EQ(host.Problems,
            QStringList({"The project file keeps 3 elements this version does not know "
                         "(FutureAppSetting, Files/FutureFileList, Cordova/Android/FutureAndroid); "
                         "saving writes them back unchanged.",
                         "View \"main\" keeps one element this version does not know "
                         "(FutureProp); saving writes it back unchanged."}));
  TViewDesigner *main = app.FindView("main");
  ASSERT_TRUE(main);
  TDesignControl *moved = main->Controls().front().get();
  ASSERT_EQ(moved->Name(), QString::fromUtf8("lblT\xC3\xADtulo"));
  moved->SetBounds(10, 30, 200, 50);
  main->SetIsModified(true);
  app.SetIsModified(true);
  app.SaveToFile(app.FilePath);

  EXPECT_EQ(ReadBytes(file).toStdString(), project.toStdString());
  QByteArray wantView = viewBytes;
  const qsizetype top = wantView.indexOf("<Top>10</Top>", wantView.indexOf(label));
  ASSERT_GT(top, 0);
  wantView.replace(top, 13, "<Top>30</Top>");
  EXPECT_EQ(ReadBytes(view).toStdString(), wantView.toStdString());
}

namespace {

// What a later version may hold in an element this version does not read, as a file laid out by
// this program holds it ("{i}" the element's indentation, "{c}" its children's), and what a save
// writes back when that differs (a character reference comes back as its character).
struct TKeptContent {
  const char *Label;
  QByteArray Read, Written;
};
const TKeptContent kKeptContents[] = {
    {"text with its blanks", "{i}<Later>  two  blanks\tand a tab  </Later>", {}},
    {"blank text", "{i}<Later>   </Later>", {}},
    {"text of line breaks", "{i}<Later>\r\n\r\n</Later>", {}},
    {"CDATA", "{i}<Later>\r\n{c}<![CDATA[ <b> & \r\n ]]]]><![CDATA[> ]]>\r\n{i}</Later>", {}},
    {"comments", "{i}<Later>\r\n{c}<!-- a note -->\r\n{c}<Value>1</Value>\r\n{c}<!---->\r\n{i}</Later>",
     {}},
    {"attributes",
     "{i}<Later a=\"1\" b=\"x &amp; &lt;y&gt; &quot;q&quot; 'z'\" c=\"line&#10;break&#13;&#9;\" />",
     {}},
    {"character references", "{i}<Later k=\"&#65;&#x42;\">&#67;&#x44;</Later>",
     "{i}<Later k=\"AB\">CD</Later>"},
    {"nested elements",
     "{i}<Later>\r\n{c}<Deep k=\"v\">\r\n{c}  <Deeper />\r\n{c}  <Deepest>t</Deepest>\r\n{c}</Deep>"
     "\r\n{i}</Later>",
     {}},
    {"mixed text", "{i}<Later>line one\r\n  <b>bold</b> and <i>it<!--c--></i>\r\n\ttail  </Later>", {}},
    {"text around CDATA", "{i}<Later> a <![CDATA[b]]> c </Later>", {}},
    {"blank between elements", "{i}<Later><b>x</b> <i>y</i></Later>", {}},
    {"a processing instruction", "{i}<Later>\r\n{c}<?app-data go?>\r\n{i}</Later>", {}},
};

// Where the element goes: into `file` of the app, as the first child of the element whose start
// tag is the last of `anchors` (found one after the other), and how the load message names it.
struct TKeptLevel {
  const char *Label;
  const char *File;
  std::vector<QByteArray> Anchors;
  const char *Name;
};
const TKeptLevel kKeptLevels[] = {
    {"project root", "Shop.mvr", {"<Mavorin "}, "Mavorin/Later"},
    {"App", "Shop.mvr", {"<App>"}, "Later"},
    {"Sidebar", "Shop.mvr", {"<Sidebar>"}, "Sidebar/Later"},
    {"sidebar languages", "Shop.mvr", {"<Sidebar>", "<Languages>"}, "Sidebar/Languages/Later"},
    {"a sidebar language", "Shop.mvr", {"<Sidebar>", "<Language Code=\"en\">"},
     "Sidebar/Languages/Language/Later"},
    {"Events", "Shop.mvr", {"<Events>"}, "Events/Later"},
    {"Translations", "Shop.mvr", {"<Translations>"}, "Translations/Later"},
    {"a translation language", "Shop.mvr", {"<Translations>", "<Language>"},
     "Translations/Language/Later"},
    {"Metadata", "Shop.mvr", {"<Metadata>"}, "Metadata/Later"},
    {"Webapp (empty)", "Shop.mvr", {"<Webapp />"}, "Webapp/Later"},
    {"ProWebApp", "Shop.mvr", {"<ProWebApp>"}, "ProWebApp/Later"},
    {"WebExtension (empty)", "Shop.mvr", {"<WebExtension />"}, "WebExtension/Later"},
    {"Functions", "Shop.mvr", {"<Functions>"}, "Functions/Later"},
    {"a function", "Shop.mvr", {"<Function>"}, "Functions/Function/Later"},
    {"a function's arguments", "Shop.mvr", {"<Arguments>"}, "Functions/Function/Arguments/Later"},
    {"an argument", "Shop.mvr", {"<Arguments>", "<Argument>"},
     "Functions/Function/Arguments/Argument/Later"},
    {"Resources", "Shop.mvr", {"<Resources>"}, "Resources/Later"},
    {"a resource", "Shop.mvr", {"<Resource>"}, "Resources/Resource/Later"},
    {"a resource's languages", "Shop.mvr", {"<Resource>", "<Languages>"},
     "Resources/Resource/Languages/Later"},
    {"a resource language", "Shop.mvr", {"<Resource>", "<Language Code=\"en\">"},
     "Resources/Resource/Languages/Language/Later"},
    {"Cordova", "Shop.mvr", {"<Cordova>"}, "Cordova/Later"},
    {"Cordova/General", "Shop.mvr", {"<General>"}, "Cordova/General/Later"},
    {"Cordova/Electron (empty)", "Shop.mvr", {"<Electron />"}, "Cordova/Electron/Later"},
    {"Views", "Shop.mvr", {"<Views>"}, "Views/Later"},
    {"a view entry", "Shop.mvr", {"<Views>", "<View Name"}, "Views/View/Later"},
    {"Dialogs", "Shop.mvr", {"<Dialogs>"}, "Dialogs/Later"},
    {"a dialog entry", "Shop.mvr", {"<Dialog Name"}, "Dialogs/Dialog/Later"},
    {"Frames", "Shop.mvr", {"<Frames>"}, "Frames/Later"},
    {"a frame entry", "Shop.mvr", {"<Frame Name"}, "Frames/Frame/Later"},
    {"Files", "Shop.mvr", {"<Files>"}, "Files/Later"},
    {"a file list", "Shop.mvr", {"<Styles>"}, "Files/Styles/Later"},
    {"a style file", "Shop.mvr", {"<Styles>", "<File "}, "Files/Styles/File/Later"},
    {"a script file", "Shop.mvr", {"<Scripts>", "<File "}, "Files/Scripts/File/Later"},
    {"a folder", "Shop.mvr", {"<Folders>", "<File "}, "Files/Folders/File/Later"},
    {"an image file", "Shop.mvr", {"<Images>", "<File "}, "Files/Images/File/Later"},
    {"an other file", "Shop.mvr", {"<Others>", "<File "}, "Files/Others/File/Later"},
    {"view file root", "__project/views/main.xml", {"<Mavorin "}, "Mavorin/Later"},
    {"View", "__project/views/main.xml", {"<View>"}, "Later"},
    {"the view's controls", "__project/views/main.xml", {"<View>", "<Controls>"},
     "Controls/Later"},
    {"a label", "__project/views/main.xml", {"<Control Role=\"1010\">"}, "Later"},
    {"a label's translation", "__project/views/main.xml", {"<Language Code=\"en\">"},
     "Languages/Language/Later"},
    {"a container", "__project/views/main.xml", {"<Control Role=\"1001\">"}, "Later"},
    {"a container's controls", "__project/views/main.xml", {"<Name>pnlBox</Name>", "<Controls>"},
     "Controls/Later"},
    {"a button in a container", "__project/views/main.xml", {"<Control Role=\"3001\">"}, "Later"},
    {"an input two containers deep", "__project/views/main.xml", {"<Control Role=\"4005\">"},
     "Later"},
    {"a timer", "__project/views/main.xml", {"<Control Role=\"6002\">"}, "Later"},
    {"a plug-in control", "__project/views/main.xml", {"<Control Role=\"20000\">"}, "Later"},
    {"dialog file root", "__project/views/di\xC3\xA1logo.xml", {"<Mavorin "}, "Mavorin/Later"},
    {"a dialog's View", "__project/views/di\xC3\xA1logo.xml", {"<View>"}, "Later"},
    {"a dialog's controls (empty)", "__project/views/di\xC3\xA1logo.xml", {"<Controls />"},
     "Controls/Later"},
    {"frame file root", "__project/views/cabecera.xml", {"<Mavorin "}, "Mavorin/Later"},
    {"a frame's View", "__project/views/cabecera.xml", {"<View>"}, "Later"},
};

// Where the last of `anchors` stands in `bytes`, each found after the one before; -1 (a failure
// noted) when one is missing.
qsizetype FindAnchors(const QByteArray &bytes, const std::vector<QByteArray> &anchors) {
  qsizetype at = 0;
  for (const QByteArray &anchor : anchors) {
    at = bytes.indexOf(anchor, at);
    EXPECT_GE(at, 0) << anchor.toStdString();
    if (at < 0)
      return -1;
  }
  return at;
}

// `bytes` with `elements` (see TKeptContent) as the first children of the element `anchors` lead
// to; an element written empty ("<X />") is opened for them.
QByteArray WithFirstChild(QByteArray bytes, const std::vector<QByteArray> &anchors,
                          QByteArray elements) {
  const qsizetype at = FindAnchors(bytes, anchors);
  if (at < 0)
    return bytes;
  const qsizetype lineStart = bytes.lastIndexOf('\n', at) + 1;
  const qsizetype lineEnd = bytes.indexOf("\r\n", at);
  const QByteArray line = bytes.mid(lineStart, lineEnd - lineStart);
  const qsizetype depth = (line.size() - line.trimmed().size()) / 2;
  elements.replace("{i}", QByteArray(2 * (depth + 1), ' '))
      .replace("{c}", QByteArray(2 * (depth + 2), ' '));
  if (!line.endsWith(" />"))
    return bytes.insert(lineEnd + 2, elements + "\r\n");
  const QByteArray tag = line.trimmed().mid(1).split(' ').first();
  return bytes.replace(lineStart, line.size(),
                       line.chopped(3) + ">\r\n" + elements + "\r\n" +
                           QByteArray(2 * depth, ' ') + "</" + tag + ">");
}

// The shop fixture with a frame, "cabecera", as this program writes it; the paths of its files.
QStringList ShopWithAFrame(const QString &root) {
  CopyTree(Mavorin::Test::FixturePath("project/shop"), root);
  QByteArray project = ReadBytes(root + "Shop.mvr");
  project.replace("    <Frames />\r\n",
                  "    <Frames>\r\n      <Frame Name=\"cabecera\" />\r\n    </Frames>\r\n");
  WriteBytes(root + "Shop.mvr", project);
  TAppData app;
  TViewDesigner frame(&app, "cabecera", 200, 50, true, false);
  WriteBytes(root + "__project/views/cabecera.xml", frame.BuildViewBytes());
  return {"Shop.mvr", "__project/views/main.xml", "__project/views/di\xC3\xA1logo.xml",
          "__project/views/cabecera.xml"};
}

// The shop fixture with a frame in `root`, with `file` changed by `edit` (given its bytes and
// whether the bytes a save should write back are asked for); returns what each file should hold
// after a save.
QList<QByteArray> ShopWithAnEdit(const QString &root, const char *file,
                                 const std::function<QByteArray(const QByteArray &, bool)> &edit,
                                 QStringList &files) {
  files = ShopWithAFrame(root);
  QList<QByteArray> want;
  for (const QString &f : files) {
    const QByteArray bytes = ReadBytes(root + f);
    if (f != QString::fromUtf8(file)) {
      want.append(bytes);
      continue;
    }
    WriteBytes(root + f, edit(bytes, false));
    want.append(edit(bytes, true));
  }
  return want;
}

// Opens the app in `root`, saves it whole; returns what the open reported.
QStringList OpenAndSaveAll(const QString &root) {
  TSilentAppHost host;
  TTestApp app(&host);
  EXPECT_TRUE(app.LoadFromFile(root + "Shop.mvr"));
  EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join('\n').toStdString();
  for (const auto &view : app.ViewsList)
    view->SetIsModified(true);
  app.SetIsModified(true);
  app.SaveToFile(app.FilePath);
  return host.Problems;
}

// The shop fixture with a frame, `file` changed by `edit` (see ShopWithAnEdit), opened and saved
// whole: every file holds what it should after the save. Returns what the open reported.
QStringList OpenAndSaveEditedShop(const char *file,
                                  const std::function<QByteArray(const QByteArray &, bool)> &edit) {
  TempDir tmp;
  const QString root = tmp.Path() + "Shop/";
  QStringList files;
  const QList<QByteArray> want = ShopWithAnEdit(root, file, edit, files);
  const QStringList problems = OpenAndSaveAll(root);
  for (int i = 0; i < files.size(); ++i)
    EXPECT_EQ(ReadBytes(root + files[i]).toStdString(), want[i].toStdString())
        << files[i].toStdString();
  return problems;
}

} // namespace

// An element this version does not know is kept whole at every level the readers walk: the open
// names it, and a save writes it back as the same XML (its text with every blank, CDATA sections,
// comments, attributes, nested elements), while every other byte stays as it was.
TEST(AppStorage, UnknownElementsAreKeptWholeAtEveryLevel) {
  {
    SCOPED_TRACE("without unknown elements");
    TempDir tmp;
    const QString root = tmp.Path() + "Shop/";
    const QStringList files = ShopWithAFrame(root);
    QList<QByteArray> before;
    for (const QString &f : files)
      before.append(ReadBytes(root + f));
    EXPECT_EQ(OpenAndSaveAll(root), QStringList());
    for (int i = 0; i < files.size(); ++i)
      EXPECT_EQ(ReadBytes(root + files[i]).toStdString(), before[i].toStdString())
          << files[i].toStdString();
  }
  // Each level holds one element of every kind, Later1, Later2 ... in the order of the table.
  QByteArray read, written;
  int number = 0;
  for (const TKeptContent &content : kKeptContents) {
    const QByteArray name = "Later" + QByteArray::number(++number);
    read += QByteArray(content.Read).replace("Later", name) + "\r\n";
    written += QByteArray(content.Written.isEmpty() ? content.Read : content.Written)
                   .replace("Later", name) +
               "\r\n";
  }
  read.chop(2);
  written.chop(2);
  for (const TKeptLevel &level : kKeptLevels) {
    SCOPED_TRACE(level.Label);
    const QStringList problems =
        OpenAndSaveEditedShop(level.File, [&](const QByteArray &bytes, bool save) {
          return WithFirstChild(bytes, level.Anchors, save ? written : read);
        });
    ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
    const QString first = QString::fromUtf8(level.Name).replace("Later", "Later1");
    EXPECT_TRUE(problems.first().contains(
        QStringLiteral("%1 elements this version does not know (%2, ")
            .arg(std::size(kKeptContents))
            .arg(first)))
        << problems.first().toStdString();
  }
}

namespace {

// What a later version may put into an element the readers walk besides elements, how it is put
// there and how the load message names it ("{e}" the element's name as the message gives it, "{p}"
// its path; a comment is kept silently).
enum class TMarkPlace { AttributeLast, AttributeFirst, FirstChild };
struct TKeptMark {
  const char *Label;
  TMarkPlace Place;
  QByteArray Mark;
  const char *Name;
};
const TKeptMark kKeptMarks[] = {
    {"an attribute", TMarkPlace::AttributeLast, " later=\"a &amp; &lt;b&gt;\"", "{e}@later"},
    {"an attribute before the writer's", TMarkPlace::AttributeFirst, " later=\"1\"", "{e}@later"},
    {"a comment", TMarkPlace::FirstChild, "<!-- a note -->", nullptr},
    {"a processing instruction", TMarkPlace::FirstChild, "<?later go on?>", "{p}<?later?>"},
};

// The elements the readers walk, one of each kind: where it is (as in TKeptLevel) and how the load
// message names it (`Element` before an attribute, `Path` before an instruction).
struct TMarkLevel {
  const char *Label;
  const char *File;
  std::vector<QByteArray> Anchors;
  const char *Element, *Path;
};
const TMarkLevel kMarkLevels[] = {
    {"project root", "Shop.mvr", {"<Mavorin "}, "Mavorin", "Mavorin/"},
    {"App", "Shop.mvr", {"<App>"}, "App", ""},
    {"a text value of App", "Shop.mvr", {"<Width>"}, "Width", "Width/"},
    {"a CDATA value of App", "Shop.mvr", {"<Style>"}, "Style", "Style/"},
    {"Translations", "Shop.mvr", {"<Translations>"}, "Translations", "Translations/"},
    {"a translation language", "Shop.mvr", {"<Translations>", "<Language>"},
     "Translations/Language", "Translations/Language/"},
    {"a translation language's code", "Shop.mvr", {"<Translations>", "<Code>"},
     "Translations/Language/Code", "Translations/Language/Code/"},
    {"a sidebar language", "Shop.mvr", {"<Sidebar>", "<Language Code=\"en\">"},
     "Sidebar/Languages/Language", "Sidebar/Languages/Language/"},
    {"an empty section", "Shop.mvr", {"<Webapp />"}, "Webapp", "Webapp/"},
    {"a value of a section", "Shop.mvr", {"<ProWebApp>", "<ThemeColor>"}, "ProWebApp/ThemeColor",
     "ProWebApp/ThemeColor/"},
    {"a Cordova value", "Shop.mvr", {"<General>", "<Orientation>"}, "Cordova/General/Orientation",
     "Cordova/General/Orientation/"},
    {"an argument's type", "Shop.mvr", {"<Argument>", "<Type>"},
     "Functions/Function/Arguments/Argument/Type", "Functions/Function/Arguments/Argument/Type/"},
    {"a view entry", "Shop.mvr", {"<Views>", "<View "}, "Views/View", "Views/View/"},
    {"a style file", "Shop.mvr", {"<Styles>", "<File "}, "Files/Styles/File",
     "Files/Styles/File/"},
    {"view file root", "__project/views/main.xml", {"<Mavorin "}, "Mavorin", "Mavorin/"},
    {"View", "__project/views/main.xml", {"<View>"}, "View", ""},
    {"a value of View", "__project/views/main.xml", {"<View>", "<Width>"}, "Width", "Width/"},
    {"an event of View", "__project/views/main.xml", {"<ShowEvent>"}, "ShowEvent", "ShowEvent/"},
    {"the view's controls", "__project/views/main.xml", {"<View>", "<Controls>"}, "Controls",
     "Controls/"},
    {"a label", "__project/views/main.xml", {"<Control Role=\"1010\">"}, "Control", ""},
    {"a label's width", "__project/views/main.xml", {"<Control Role=\"1010\">", "<Width>"},
     "Width", "Width/"},
    {"a label's text", "__project/views/main.xml", {"<Control Role=\"1010\">", "<Text>"}, "Text",
     "Text/"},
    {"a label's translations", "__project/views/main.xml",
     {"<Control Role=\"1010\">", "<Languages>"}, "Languages", "Languages/"},
    {"a label's translation", "__project/views/main.xml", {"<Language Code=\"en\">"},
     "Languages/Language", "Languages/Language/"},
    {"a container's controls", "__project/views/main.xml", {"<Name>pnlBox</Name>", "<Controls>"},
     "Controls", "Controls/"},
    {"a button in a container", "__project/views/main.xml", {"<Control Role=\"3001\">"},
     "Control", ""},
    {"a timer", "__project/views/main.xml", {"<Control Role=\"6002\">"}, "Control", ""},
    {"a dialog's View", "__project/views/di\xC3\xA1logo.xml", {"<View>"}, "View", ""},
};

// `bytes` with `mark` put into the element whose start tag is the last of `anchors` (found one
// after the other), laid out as this program lays it out; `written` puts an attribute where the
// writer puts it back: after the writer's own attributes.
QByteArray WithMark(const QByteArray &bytes, const std::vector<QByteArray> &anchors,
                    const TKeptMark &mark, bool written) {
  const qsizetype at = FindAnchors(bytes, anchors);
  if (at < 0)
    return bytes;
  const qsizetype end = bytes.indexOf('>', at); // of the start tag
  const bool empty = bytes.at(end - 1) == '/';
  QByteArray result = bytes;
  switch (written ? TMarkPlace::AttributeLast : mark.Place) {
  case TMarkPlace::AttributeFirst: {
    qsizetype name = at + 1;
    while (!QByteArray(" />").contains(bytes.at(name)))
      ++name;
    return result.insert(name, mark.Mark);
  }
  case TMarkPlace::AttributeLast:
    if (mark.Place != TMarkPlace::FirstChild)
      return result.insert(empty ? end - 2 : end, mark.Mark);
    break;
  case TMarkPlace::FirstChild:
    break;
  }
  // A one-line value holds the node before its text, as it stands.
  const qsizetype lineEnd = bytes.indexOf("\r\n", at);
  if (!empty && bytes.indexOf("</", end) < lineEnd)
    return result.insert(end + 1, mark.Mark);
  return WithFirstChild(bytes, anchors, "{i}" + mark.Mark);
}

} // namespace

// Every element the readers walk keeps the attributes, comments and processing instructions a
// later version put into it: the open names them (a comment silently), and a save writes them
// back in their places, the attributes after the writer's own, while every other byte stays.
TEST(AppStorage, UnknownAttributesCommentsAndInstructionsAreKeptAtEveryLevel) {
  for (const TMarkLevel &level : kMarkLevels) {
    for (const TKeptMark &mark : kKeptMarks) {
      SCOPED_TRACE(std::string(level.Label) + ", " + mark.Label);
      const QStringList problems =
          OpenAndSaveEditedShop(level.File, [&](const QByteArray &bytes, bool save) {
            return WithMark(bytes, level.Anchors, mark, save);
          });
      if (mark.Name) {
        const QString name = QString::fromUtf8(mark.Name)
                                 .replace("{e}", QString::fromUtf8(level.Element))
                                 .replace("{p}", QString::fromUtf8(level.Path));
        const QString kind =
            mark.Place == TMarkPlace::FirstChild ? "processing instruction" : "attribute";
        ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        EXPECT_TRUE(problems.first().contains(
            QStringLiteral("keeps one %1 this version does not know (%2); saving writes it back")
                .arg(kind, name)))
            << problems.first().toStdString();
      } else {
        EXPECT_EQ(problems, QStringList());
      }
    }
  }
}

// The comments and processing instructions standing before and after the root of the project
// file and of each view, dialog and frame file: the open names the instructions (the comments
// silently), and a save writes them back on their side of the root, in order, each on its own
// line, while every other byte stays.
TEST(AppStorage, CommentsAndInstructionsBesideTheRootAreKept) {
  const struct {
    const char *Label, *File, *Keeps; // Keeps: how the load message starts
  } files[] = {
      {"project file", "Shop.mvr", "The project file keeps "},
      {"view", "__project/views/main.xml", "View \"main\" keeps "},
      {"dialog", "__project/views/di\xC3\xA1logo.xml", "View \"di\xC3\xA1logo\" keeps "},
      {"frame", "__project/views/cabecera.xml", "View \"cabecera\" keeps "},
  };
  const struct {
    const char *Label;
    QByteArray Before, After;               // as read: before the root's start tag, after the file
    QByteArray WrittenBefore, WrittenAfter; // as a save writes them (empty: as read)
    const char *Kept;                       // the rest of the load message; none for comments only
  } marks[] = {
      {"before the root", "<?top-pi before root?>\r\n", "", "", "",
       "one processing instruction this version does not know (<?top-pi?>); saving writes it "
       "back unchanged."},
      {"after the root", "", "<?after-root tail?>\r\n", "", "",
       "one processing instruction this version does not know (<?after-root?>); saving writes "
       "it back unchanged."},
      {"both, laid out otherwise", "<?top-pi before root?> <?second?>", "  <?after-root tail?>",
       "<?top-pi before root?>\r\n<?second?>\r\n", "<?after-root tail?>\r\n",
       "3 processing instructions this version does not know (<?top-pi?>, <?second?>, "
       "<?after-root?>); saving writes them back unchanged."},
      {"with comments", "<!-- by hand -->\r\n<?top-pi before root?>\r\n",
       "<!-- end -->\r\n<?after-root tail?>\r\n", "", "",
       "2 processing instructions this version does not know (<?top-pi?>, <?after-root?>); "
       "saving writes them back unchanged."},
      {"comments only", "<!-- by hand -->\r\n", "<!--end-->\r\n<!-- - -->\r\n", "", "", nullptr},
  };
  for (const auto &file : files) {
    for (const auto &mark : marks) {
      SCOPED_TRACE(std::string(file.Label) + ", " + mark.Label);
      const QStringList problems =
          OpenAndSaveEditedShop(file.File, [&](QByteArray bytes, bool save) {
            const QByteArray &before =
                save && !mark.WrittenBefore.isEmpty() ? mark.WrittenBefore : mark.Before;
            const QByteArray &after =
                save && !mark.WrittenAfter.isEmpty() ? mark.WrittenAfter : mark.After;
            const qsizetype at = bytes.indexOf("<Mavorin ");
            EXPECT_GT(at, 0);
            return bytes.insert(at, before) + after;
          });
      EXPECT_EQ(problems, mark.Kept ? QStringList(QString::fromUtf8(file.Keeps) + mark.Kept)
                                    : QStringList());
    }
  }
}

// A project or view file that declares a document type is refused with one line naming the
// file and why, as a file that is no XML is (the app is not opened; the view is not opened and
// its file untouched): its entities never become text of the app.
TEST(AppStorage, AFileDeclaringADocumentTypeIsRefused) {
  const struct {
    const char *Label, *File;
    QByteArray Value, WithEntity; // a value of the file, and with the entity in it
    bool Opens;
  } cases[] = {
      {"project file", "Shop.mvr", "<Description>Shop app", "<Description>Shop &j; app", false},
      {"view file", "__project/views/main.xml", "<Name>main</Name>", "<Name>main&j;</Name>", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Label);
    TempDir tmp;
    const QString root = tmp.Path() + "Shop/";
    CopyTree(Mavorin::Test::FixturePath("project/shop"), root);
    const QString path = root + c.File;
    QByteArray bytes = ReadBytes(path);
    ASSERT_TRUE(bytes.contains(c.Value));
    bytes.replace(c.Value, c.WithEntity);
    const qsizetype declarationEnd = bytes.indexOf("?>\r\n") + 4;
    bytes.insert(declarationEnd, "<!DOCTYPE Mavorin [<!ENTITY j \"x\">]>\r\n");
    WriteBytes(path, bytes);

    TSilentAppHost host;
    TTestApp app(&host);
    EXPECT_EQ(app.LoadFromFile(root + "Shop.mvr"), c.Opens);
    const QStringList lines = c.Opens ? host.Problems : host.Errors;
    EXPECT_EQ((c.Opens ? host.Errors : host.Problems), QStringList());
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.first().contains(QDir::toNativeSeparators(path))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(
        "is refused: a document type declaration (DOCTYPE) is not accepted here"))
        << lines.first().toStdString();
    if (!c.Opens)
      continue;
    EXPECT_EQ(app.FindView("main"), nullptr);
    EXPECT_TRUE(app.ViewExists("main"));
    for (const auto &view : app.ViewsList)
      view->SetIsModified(true);
    app.SetIsModified(true);
    app.SaveToFile(app.FilePath);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(ReadBytes(root + "Shop.mvr").contains("<View Name=\"main\" />"));
  }
}

TEST(AppStorage, SaveWritesOnlyModifiedViewsAndClearsFlagsAfterwards) {
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Shop", {"main", "list", "detail"});
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_EQ(app.ViewsList.size(), 3u);
  EXPECT_EQ(app.Current, app.ViewsList[0].get());
  const QString views = app.ProjectViewsDirPath;
  const QDateTime old = QDateTime::currentDateTime().addDays(-2);
  for (const char *v : {"main", "list", "detail"})
    SetModified(views + v + ".xml", old);

  app.ViewsList[1]->EventOnShow = "go();";
  app.ViewsList[1]->SetIsModified(true);
  app.SetIsModified(true);

  // Building the project text is a query: it writes no view file and leaves the flags.
  const QString text = app.GetXml();
  EXPECT_TRUE(text.startsWith(QChar(0xFEFF) + QStringLiteral("<?xml")));
  EXPECT_EQ(app.BuildProjectBytes(), app.BuildProjectBytes());
  EXPECT_TRUE(app.IsModified());
  EXPECT_TRUE(app.ViewsList[1]->IsModified());
  for (const char *v : {"main", "list", "detail"})
    EXPECT_EQ(Modified(views + v + ".xml"), old) << v;

  app.SaveToFile(app.FilePath);
  EXPECT_EQ(Modified(views + "main.xml"), old);
  EXPECT_EQ(Modified(views + "detail.xml"), old);
  EXPECT_NE(Modified(views + "list.xml"), old);
  EXPECT_TRUE(ReadBytes(views + "list.xml").contains("<![CDATA[go();]]>"));
  EXPECT_FALSE(app.IsModified());
  for (const auto &view : app.ViewsList)
    EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(text.toUtf8(), ReadBytes(file).mid(3)) << "GetXml is the file's text";
}

TEST(AppStorage, AFailedWriteKeepsTheModifiedFlags) {
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  app.SetIsModified(true);
  app.ViewsList[0]->SetIsModified(true);
  // The project file's place is a folder: the write fails.
  QDir().mkpath(tmp.Path() + "blocked.mvr");
  EXPECT_THROW(app.SaveToFile(tmp.Path() + "blocked.mvr"), Mavorin::Shared::EFileError);
  EXPECT_TRUE(app.IsModified());
  EXPECT_TRUE(app.ViewsList[0]->IsModified());
}

TEST(AppStorage, LoadOrderProgressAndDuplicates) {
  struct Case {
    QStringList views, dialogs, frames;
    bool shown;
    int maximum, steps;
    int loaded;
    QString current;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, {}, {}, false, 0, 3, 3, "a"},
      {{"a", "b"}, {"d"}, {"f"}, true, 4, 4, 4, "a"},
      {{"a", "a"}, {}, {}, false, 0, 2, 1, "a"},
      {{}, {"d1", "d2"}, {"f1"}, false, 0, 3, 3, "d1"},
      {{}, {}, {"f1"}, false, 0, 1, 1, "f1"},
  };
  for (const Case &c : cases) {
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", c.views, c.dialogs, c.frames);
    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    EXPECT_EQ(host.Progress.Shown, c.shown);
    EXPECT_EQ(host.Progress.Maximum, c.maximum);
    EXPECT_EQ(host.Progress.Steps, c.steps);
    EXPECT_EQ(host.Progress.Caption, "Open App");
    ASSERT_EQ(int(app.ViewsList.size()), c.loaded);
    ASSERT_TRUE(app.Current);
    EXPECT_EQ(app.Current->Name, c.current);
    EXPECT_EQ(app.NewViews, 0);
  }
  // Views first, then dialogs, then frames, whatever the order in the file.
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "App", {"v"}, {"d"}, {"f"});
  QByteArray bytes = ReadBytes(file);
  bytes.replace("<Views><View Name=\"v\"/></Views>", "");
  bytes.replace("</App>", "<Views><View Name=\"v\"/></Views></App>");
  WriteBytes(file, bytes);
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_EQ(app.ViewsList.size(), 3u);
  EXPECT_TRUE(app.ViewsList[0]->IsView());
  EXPECT_TRUE(app.ViewsList[1]->IsDialog);
  EXPECT_TRUE(app.ViewsList[2]->IsFrame);
}

TEST(AppStorage, AnAppWithoutViewsGetsANewView) {
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Empty", {});
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  EXPECT_EQ(app.NewViews, 1);
  ASSERT_EQ(app.ViewsList.size(), 1u);
  EXPECT_EQ(app.ViewsList[0]->Name, "view1");
  EXPECT_TRUE(app.ViewsList[0]->IsModified());
  EXPECT_FALSE(app.IsModified());
}

TEST(AppStorage, CancelStopsTheLoad) {
  for (int cancelAt : {1, 4}) {
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", {"a", "b", "c", "d"});
    TSilentAppHost host;
    host.Progress.CancelAtStep = cancelAt;
    TTestApp app(&host);
    EXPECT_FALSE(app.LoadFromFile(file)) << cancelAt;
    EXPECT_LT(int(app.ViewsList.size()), cancelAt);
  }
}

// Cancel pressed while the last entry loads: the loader looks at the button once per entry it
// would load and once after the last one, so the fifth look of a four-view load is that moment.
TEST(AppStorage, CancelDuringTheLastEntryFailsTheLoad) {
  class TLateCancelProgress : public TSilentOpenProgress {
  public:
    TLateCancelProgress(TOpenProgressRecord &record, int cancelAtLook)
        : TSilentOpenProgress(record), cancelAtLook_(cancelAtLook) {}
    bool Cancelled() const override { return ++looks_ >= cancelAtLook_; }

  private:
    int cancelAtLook_;
    mutable int looks_ = 0;
  };
  class TLateCancelHost : public TSilentAppHost {
  public:
    int CancelAtLook = 0;
    std::unique_ptr<IAppOpenProgress> CreateOpenProgress() override {
      Progress = TOpenProgressRecord();
      return std::make_unique<TLateCancelProgress>(Progress, CancelAtLook);
    }
  };
  for (const int cancelAtLook : {5, 1000}) {
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", {"a", "b", "c", "d"});
    TLateCancelHost host;
    host.CancelAtLook = cancelAtLook;
    TTestApp app(&host);
    EXPECT_EQ(app.LoadFromFile(file), cancelAtLook != 5) << cancelAtLook;
    EXPECT_EQ(app.ViewsList.size(), 4u) << "every entry was loaded before the cancel was seen";
  }
}

TEST(AppStorage, BrokenProjectsAndViewsAreReported) {
  TempDir tmp;
  {
    TSilentAppHost host;
    TTestApp app(&host);
    EXPECT_FALSE(app.LoadFromFile(tmp.Path() + "nowhere/App.mvr"));
    EXPECT_EQ(host.Errors, QStringList({"Missing app project directory."}));
  }
  for (const QByteArray &bytes :
       {QByteArray("not xml <"), QByteArray("<Mavorin><Other/></Mavorin>"), QByteArray()}) {
    WriteBytes(tmp.Path() + "Bad/Bad.mvr", bytes);
    TSilentAppHost host;
    TTestApp app(&host);
    EXPECT_FALSE(app.LoadFromFile(tmp.Path() + "Bad/Bad.mvr")) << bytes.constData();
    EXPECT_EQ(host.Errors.size(), 1);
  }
  // A missing view file and a name that is no identifier.
  const QString file =
      WriteProject(tmp.Path(), "Views", {"main", "gone", "../evil"}, {}, {}, false);
  WriteBytes(tmp.Path() + "Views/__project/views/main.xml", ViewFile("main"));
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_EQ(app.ViewsList.size(), 2u);
  EXPECT_EQ(app.ViewsList[1]->Name, "gone");
  EXPECT_FALSE(app.ViewsList[1]->IsModified());
  ASSERT_EQ(host.Problems.size(), 2);
  EXPECT_TRUE(host.Problems[0].contains("gone.xml"));
  EXPECT_TRUE(host.Problems[1].contains("../evil"));
  // The missing view keeps its entry at the next save.
  app.SaveToFile(app.FilePath);
  EXPECT_TRUE(ReadBytes(file).contains("<View Name=\"gone\" />"));
  EXPECT_FALSE(QFile::exists(tmp.Path() + "Views/__project/views/gone.xml"));
}

TEST(AppStorage, OpeningCreatesMissingFolders) {
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  EXPECT_TRUE(QFileInfo(tmp.Path() + "Shop/__cache").isDir());
  EXPECT_EQ(app.RootDirPath, tmp.Path() + "Shop/");
  EXPECT_EQ(app.CacheDirPath, tmp.Path() + "Shop/__cache/");
  EXPECT_EQ(app.ProjectViewsDirPath, tmp.Path() + "Shop/__project/views/");
  EXPECT_EQ(app.FilePath, file);
}

TEST(AppStorage, FirstSaveMakesTheFolderAndLaterSavesBackUp) {
  TempDir tmp;
  QDir().mkpath(tmp.Path() + "Apps");
  BackupOption backup(true);
  TSilentAppHost host;
  TTestApp app(&host);
  app.AppName = "Shop";
  app.AddView();
  EXPECT_FALSE(app.Save()) << "cancelled dialog";
  EXPECT_EQ(host.LastSaveDialogProposal, "Shop");
  EXPECT_TRUE(app.FilePath.isEmpty());

  host.SaveDialogAnswers = {tmp.Path() + "Apps/Shop.mvr"};
  ASSERT_TRUE(app.Save());
  const QString root = tmp.Path() + "Apps/Shop/";
  EXPECT_EQ(app.FilePath, root + "Shop.mvr");
  EXPECT_EQ(Entries(root), QStringList({"Shop.mvr", "__cache", "__project"}));
  EXPECT_TRUE(QFile::exists(root + "__project/views/view1.xml"));
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.value(0), app.FilePath);

  ASSERT_TRUE(app.Save());
  const QStringList backups = Entries(root + "__history");
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(QFile::exists(root + "__history/" + backups[0] + "/Shop.mvr"));
  EXPECT_TRUE(QFile::exists(root + "__history/" + backups[0] + "/__project/views/view1.xml"));
  EXPECT_TRUE(backups[0].contains(", "));

  ProgramConfig().History.SaveAppBackup = false;
  QDir(root + "__history").removeRecursively();
  ASSERT_TRUE(app.Save());
  EXPECT_FALSE(QFileInfo::exists(root + "__history"));
}

// Two saves within one second make one backup folder; the second replaces the first's whole.
TEST(AppStorage, TwoSavesInOneSecondShareOneBackupFolder) {
  TempDir tmp;
  BackupOption backup(true);
  const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  const QString history = tmp.Path() + "Shop/__history/";
  bool checked = false;
  for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
    QDir(history).removeRecursively();
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    app.Version = "1.0.1";
    WriteBytes(tmp.Path() + "Shop/__project/notes.txt", "dropped before the second save");
    ASSERT_TRUE(app.Save());
    app.Version = "1.0.2";
    QFile::remove(tmp.Path() + "Shop/__project/notes.txt");
    ASSERT_TRUE(app.Save());
    if (QDateTime::currentSecsSinceEpoch() != second)
      continue; // the saves straddled a second: try again
    const QStringList backups = Entries(history);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(ReadBytes(history + backups[0] + "/Shop.mvr").contains("<Version>1.0.2</Version>"));
    // The second backup replaces the first as a whole.
    EXPECT_EQ(Tree(history), QStringList({backups[0], backups[0] + "/Shop.mvr",
                                          backups[0] + "/__project",
                                          backups[0] + "/__project/views",
                                          backups[0] + "/__project/views/main.xml"}));
    checked = true;
  }
  EXPECT_TRUE(checked) << "no two saves fitted into one second in five attempts";
}

// A save killed while it built its backup leaves that backup under a temporary name carrying its
// process id, or an older backup it was replacing under such a name. The next backup removes
// those of ended processes; it leaves alone one of a running process, a link of such a name (and
// what it leads to) and a partial folder of the old way, which has no temporary name. It comes
// whole, with nothing of our temporary files.
TEST(AppStorage, AHistoryBackupIsWholeOrAbsent) {
  using Mavorin::Shared::TemporaryFileName;
  TempDir tmp;
  BackupOption backup(true);
  const QString file = WriteProject(tmp.Path(), "App", {"Main", "Second"});
  const QString history = tmp.Path() + "App/__history/";
  const qint64 ended = EndedProcessId();
  const QString stamp = "1634115901, 10-13-2021 09-05-01";
  const QString halfCopied = "__project/views/" + TemporaryFileName("Second.xml", ended, 0);
  WriteBytes(tmp.Path() + "outside/keep", "mine");
  struct Case {
    const char *what;
    QString name;      // in __history
    QStringList files; // in it, empty for a link to the folder outside
    bool kept;
  };
  const Case cases[] = {
      {"a backup half built by an ended process", TemporaryFileName(stamp, ended, 0),
       {"__project/views/Main.xml", halfCopied}, false},
      {"a whole backup moved aside by an ended process", TemporaryFileName(stamp, ended, 1),
       {"App.mvr", "__project/views/Main.xml", "__project/views/Second.xml"}, false},
      {"a backup a running process builds", TemporaryFileName(stamp, ::getppid(), 0),
       {"__project/views/Main.xml"}, true},
      {"a link named like a left-over of an ended process", TemporaryFileName(stamp, ended, 2),
       {}, true},
      {"a partial backup made before temporary names", stamp, {halfCopied}, true},
  };
  for (const Case &c : cases) {
    if (c.files.isEmpty()) {
      QDir().mkpath(history);
      ASSERT_TRUE(QFile::link(tmp.Path() + "outside", history + c.name));
    }
    for (const QString &f : c.files)
      WriteBytes(history + c.name + "/" + f, "left over");
  }

  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_TRUE(app.Save());

  const QStringList entries = QDir(history).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  QStringList made = entries;
  for (const Case &c : cases) {
    EXPECT_EQ(entries.contains(c.name), c.kept) << c.what;
    made.removeAll(c.name);
    if (c.kept && !c.files.isEmpty()) {
      EXPECT_EQ(Tree(history + c.name).filter(".xml"), c.files) << c.what;
    }
  }
  EXPECT_EQ(Tree(tmp.Path() + "outside"), QStringList({"keep"}));
  ASSERT_EQ(made.size(), 1) << made.join(" | ").toStdString();
  EXPECT_EQ(Tree(history + made[0]),
            QStringList({"App.mvr", "__project", "__project/views", "__project/views/Main.xml",
                         "__project/views/Second.xml"}));
  EXPECT_EQ(ReadBytes(history + made[0] + "/__project/views/Second.xml"), ViewFile("Second"));
}

TEST(AppStorage, BackupFolderNamesInBothDateOrders) {
  const QDateTime now(QDate(2021, 10, 13), QTime(9, 5, 1), Qt::LocalTime);
  const QString seconds = QString::number(
      QDateTime(QDate(2021, 10, 13), QTime(9, 5, 1), QTimeZone::utc()).toSecsSinceEpoch());
  EXPECT_EQ(seconds, "1634115901");
  EXPECT_EQ(TAppData::HistoryFolderName(now, "en-US"), seconds + ", 10-13-2021 09-05-01");
  EXPECT_EQ(TAppData::HistoryFolderName(now, "es-ES"), seconds + ", 13-10-2021 09-05-01");
  EXPECT_EQ(TAppData::HistoryFolderName(now, "es-es"), seconds + ", 13-10-2021 09-05-01");
  EXPECT_EQ(TAppData::HistoryFolderName(now, "es-MX"), seconds + ", 10-13-2021 09-05-01");
}

TEST(AppStorage, SaveAsRewritesEveryViewInTheNewFolder) {
  TempDir tmp;
  BackupOption backup(false);
  const QString file = WriteProject(tmp.Path(), "Shop", {"main", "list"});
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  const QStringList recents = ProgramConfig().RecentFiles.RecentOpenedFiles;

  // Into a place whose folder exists: warned, saved where it is, paths unchanged.
  app.SetIsModified(true);
  host.SaveDialogAnswers = {tmp.Path() + "Shop.mvr"};
  app.SaveAs();
  EXPECT_EQ(host.Warnings.size(), 1);
  EXPECT_TRUE(host.Warnings.value(0).contains("\"Shop\""));
  EXPECT_EQ(app.FilePath, file);
  EXPECT_EQ(app.RootDirPath, tmp.Path() + "Shop/");
  EXPECT_FALSE(app.IsModified()) << "saved at its old place";

  // Into a new place: a new folder with every view file.
  QDir().mkpath(tmp.Path() + "Other");
  host.SaveDialogAnswers = {tmp.Path() + "Other/Copy.mvr"};
  app.SaveAs();
  EXPECT_EQ(app.FilePath, tmp.Path() + "Other/Copy/Copy.mvr");
  EXPECT_EQ(app.RootDirPath, tmp.Path() + "Other/Copy/");
  EXPECT_TRUE(QFile::exists(app.FilePath));
  EXPECT_EQ(Entries(app.ProjectViewsDirPath), QStringList({"list.xml", "main.xml"}));
  EXPECT_FALSE(QFileInfo::exists(app.RootDirPath + "__history"));
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles, recents);
  for (const auto &view : app.ViewsList)
    EXPECT_FALSE(view->IsModified());
}

TEST(AppStorage, ANewAppIntoAnExistingFolderAsksAgain) {
  TempDir tmp;
  QDir().mkpath(tmp.Path() + "Shop");
  TSilentAppHost host;
  TTestApp app(&host);
  app.AddView();
  host.SaveDialogAnswers = {tmp.Path() + "Shop.mvr"};
  EXPECT_FALSE(app.Save());
  EXPECT_EQ(host.Warnings.size(), 1);
  EXPECT_TRUE(app.FilePath.isEmpty());
  EXPECT_TRUE(app.RootDirPath.isEmpty());

  host.SaveDialogAnswers = {tmp.Path() + "Shop.mvr", tmp.Path() + "Market.mvr"};
  EXPECT_TRUE(app.Save()) << "the second choice saved the app";
  EXPECT_EQ(app.FilePath, tmp.Path() + "Market/Market.mvr");
  EXPECT_TRUE(QFile::exists(app.FilePath));
  EXPECT_EQ(app.RootDirPath, tmp.Path() + "Market/");
  EXPECT_EQ(ProgramConfig().RecentFiles.RecentOpenedFiles.value(0), app.FilePath);
}

TEST(AppStorage, RenameApp) {
  TempDir tmp;
  BackupOption backup(false);
  {
    TSilentAppHost host;
    TTestApp never(&host);
    never.RenameApp("Other");
    EXPECT_TRUE(never.FilePath.isEmpty());
    EXPECT_TRUE(host.Errors.isEmpty());
  }
  const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
  WriteBytes(tmp.Path() + "Shop/Taken.mvr", "another project");
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));

  app.RenameApp("Taken");
  EXPECT_EQ(host.Errors.size(), 1);
  EXPECT_EQ(app.FilePath, file);
  EXPECT_EQ(ReadBytes(tmp.Path() + "Shop/Taken.mvr"), "another project");
  EXPECT_TRUE(QFile::exists(file));

  app.RenameApp("../Escape");
  EXPECT_EQ(host.Errors.size(), 2);
  EXPECT_EQ(app.FilePath, file);

  app.RenameApp("Market");
  EXPECT_EQ(app.FilePath, tmp.Path() + "Shop/Market.mvr");
  EXPECT_EQ(app.RootDirPath, tmp.Path() + "Shop/");
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(ReadBytes(app.FilePath).contains("<Name>Shop</Name>"));
}

// The save of the app data writes over nothing it did not read or write itself unless the host
// says so: a project file changed outside (also one renamed with the app, which goes back to its
// name when the save is refused), and a file that stands where a new view's file goes. Refused,
// nothing is written and the save says so; allowed, the app's text replaces them.
TEST(AppStorage, FilesChangedOutsideAreWrittenOverOnlyWhenTheHostSaysSo) {
  BackupOption backup(false);
  const struct {
    const char *what;
    std::function<void(TTestApp &, const QString &root)> change;
    std::function<bool(TTestApp &)> save;
    QString asked; // under the app folder
  } rows[] = {
      {"project file changed outside",
       [](TTestApp &, const QString &root) { WriteBytes(root + "Shop.mvr", "the user's text"); },
       [](TTestApp &app) { return app.Save(); }, "Shop.mvr"},
      {"project file changed outside, then the app renamed",
       [](TTestApp &, const QString &root) { WriteBytes(root + "Shop.mvr", "the user's text"); },
       [](TTestApp &app) {
         app.RenameApp("Market");
         return !app.IsModified();
       },
       "Market.mvr"},
      {"a file where a new view's file goes",
       [](TTestApp &app, const QString &root) {
         WriteBytes(root + "__project/views/view1.xml", "the user's text");
         app.AddView();
       },
       [](TTestApp &app) { return app.Save(); }, "__project/views/view1.xml"},
      {"the project file renamed with the app, unchanged",
       [](TTestApp &, const QString &) {},
       [](TTestApp &app) {
         app.RenameApp("Market");
         return !app.IsModified();
       },
       ""},
  };
  for (const auto &row : rows) {
    for (const bool answer : {true, false}) {
      SCOPED_TRACE(std::string(row.what) + (answer ? ", yes" : ", no"));
      TempDir tmp;
      const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
      const QString root = tmp.Path() + "Shop/";
      TSilentAppHost host;
      TTestApp app(&host);
      ASSERT_TRUE(app.LoadFromFile(file));
      app.ViewsList[0]->EventOnShow = "edited();";
      app.ViewsList[0]->SetIsModified(true);
      app.SetIsModified(true);
      row.change(app, root);
      const QByteArray main = ReadBytes(root + "__project/views/main.xml");
      const QByteArray project = ReadBytes(file);
      host.WriteOverAnswers = {answer};

      const bool saved = row.save(app);
      const bool asks = !row.asked.isEmpty();
      ASSERT_EQ(host.WriteOverQuestions.size(), asks ? 1 : 0);
      if (asks) {
        EXPECT_TRUE(host.WriteOverQuestions[0].contains(":\n" + root + row.asked + "\n\n"))
            << host.WriteOverQuestions[0].toStdString();
      }
      const bool written = !asks || answer;
      EXPECT_EQ(saved, written);
      EXPECT_EQ(app.IsModified(), !written);
      EXPECT_EQ(ReadBytes(root + "__project/views/main.xml") == main, !written);
      const bool renamed = QString(row.what).contains("renamed") && written;
      EXPECT_EQ(app.FilePath, root + (renamed ? "Market.mvr" : "Shop.mvr"));
      EXPECT_EQ(QFileInfo::exists(file), !renamed);
      if (!written) {
        EXPECT_EQ(ReadBytes(file), project);
        EXPECT_FALSE(QFileInfo::exists(root + "Market.mvr"));
        if (QString(row.what).contains("new view")) {
          EXPECT_EQ(ReadBytes(root + "__project/views/view1.xml"), "the user's text");
        }
      } else {
        EXPECT_TRUE(ReadBytes(app.FilePath).contains("<Name>Shop</Name>"));
      }
    }
  }
}

// A save cut short by a full disk changes no file: the view file, the new view's file and the
// project file stay as they were, no temporary file is left, the error names the file and the
// app and its views stay modified.
TEST(AppStorage, AShortWriteChangesNoFile) {
  struct Case {
    const char *name;
    void (*edit)(TTestApp &app);
    const char *named; // the file the error names
  };
  const Case cases[] = {
      {"a small view file",
       [](TTestApp &app) {
         app.ViewsList[0]->EventOnShow = "go();";
         app.ViewsList[0]->SetIsModified(true);
       },
       "main.xml"},
      {"a view file above 16 KiB",
       [](TTestApp &app) {
         app.ViewsList[0]->EventOnShow = QString(40000, QLatin1Char('x'));
         app.ViewsList[0]->SetIsModified(true);
       },
       "main.xml"},
      {"a new view", [](TTestApp &app) { app.AddView(); }, "view1.xml"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "Shop", {"main", "list"});
    const QString views = tmp.Path() + "Shop/__project/views/";
    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    const QByteArray project = ReadBytes(file), main = ReadBytes(views + "main.xml");
    c.edit(app);
    app.SetIsModified(true);
    QString error;
    {
      Mavorin::Test::FileSizeLimit limit(64);
      try {
        app.SaveToFile(app.FilePath);
      } catch (const Mavorin::Shared::EFileError &e) {
        error = e.What();
      }
    }
    EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    EXPECT_EQ(ReadBytes(file), project);
    EXPECT_EQ(ReadBytes(views + "main.xml"), main);
    EXPECT_FALSE(QFileInfo::exists(views + "view1.xml"));
    EXPECT_EQ(Mavorin::Test::HiddenFilesBelow(tmp.Path()), QStringList());
    EXPECT_TRUE(app.IsModified());
    EXPECT_TRUE(app.ViewsList.back()->IsModified() || app.ViewsList[0]->IsModified());
  }
}

// Every modified view is tried; when one cannot be written the project file is not, and the
// error names the failed file and the view files already replaced.
TEST(AppStorage, APartlyWrittenSaveNamesEveryFile) {
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Shop", {"main", "list", "detail"});
  const QString views = tmp.Path() + "Shop/__project/views/";
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  const QByteArray project = ReadBytes(file);
  for (const auto &view : app.ViewsList) {
    view->EventOnShow = "go();";
    view->SetIsModified(true);
  }
  app.SetIsModified(true);
  // list.xml cannot be replaced: its place holds a folder with a file in it.
  QFile::remove(views + "list.xml");
  WriteBytes(views + "list.xml/keep", "x");
  QString error;
  try {
    app.SaveToFile(app.FilePath);
  } catch (const Mavorin::Shared::EFileError &e) {
    error = e.What();
  }
  EXPECT_TRUE(error.contains("list.xml")) << error.toStdString();
  EXPECT_TRUE(error.contains("main.xml")) << error.toStdString();
  EXPECT_TRUE(error.contains("detail.xml")) << error.toStdString();
  EXPECT_TRUE(ReadBytes(views + "detail.xml").contains("go();")) << "later views are still tried";
  EXPECT_EQ(ReadBytes(file), project);
  EXPECT_TRUE(app.IsModified());
}

// A history copy that fails is reported after the save, which stands.
TEST(AppStorage, AFailedHistoryCopyIsReportedAndTheSaveStands) {
  TempDir tmp;
  BackupOption backup(true);
  const QString file = WriteProject(tmp.Path(), "Shop", {"main"});
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  WriteBytes(tmp.Path() + "Shop/__history", "not a folder");
  app.ViewsList[0]->EventOnShow = "go();";
  app.ViewsList[0]->SetIsModified(true);
  app.SetIsModified(true);
  EXPECT_TRUE(app.Save());
  EXPECT_FALSE(app.IsModified());
  EXPECT_TRUE(ReadBytes(tmp.Path() + "Shop/__project/views/main.xml").contains("go();"));
  ASSERT_EQ(host.Errors.size(), 1);
  EXPECT_TRUE(host.Errors[0].contains("history")) << host.Errors[0].toStdString();
}

// An app whose folder was removed while it was open is written whole again, and the user is
// told the folder was made again.
TEST(AppStorage, AMissingFolderIsWrittenWhole) {
  TempDir tmp;
  BackupOption backup(false);
  const QString file = WriteProject(tmp.Path(), "Shop", {"main", "list", "detail"});
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_TRUE(QDir(tmp.Path() + "Shop").removeRecursively());
  app.ViewsList[1]->EventOnShow = "go();";
  app.ViewsList[1]->SetIsModified(true);
  app.SetIsModified(true);
  ASSERT_TRUE(app.Save());
  for (const char *v : {"main", "list", "detail"})
    EXPECT_TRUE(QFileInfo::exists(tmp.Path() + "Shop/__project/views/" + v + ".xml")) << v;
  EXPECT_TRUE(QFileInfo::exists(file));
  ASSERT_EQ(host.Problems.size(), 1);
  EXPECT_TRUE(host.Problems[0].contains("was missing")) << host.Problems[0].toStdString();

  // Reopened, it holds all three views.
  TTestApp again;
  ASSERT_TRUE(again.LoadFromFile(file));
  EXPECT_EQ(again.ViewsList.size(), 3u);
}

// ---- links ----------------------------------------------------------------------------------

namespace {

// Where a link points, empty when path is no link.
QString LinkTarget(const QString &path) {
  return QFileInfo(path).isSymLink() ? QFile::symLinkTarget(path) : QString();
}

// The names of the project file's entries of one kind ("View", "Dialog", "Frame"), in order.
QStringList ListedViews(const QString &projectFile, const QByteArray &entry = "View") {
  QStringList names;
  const QByteArray bytes = ReadBytes(projectFile);
  const QByteArray start = "<" + entry + " Name=\"";
  qsizetype at = 0;
  while ((at = bytes.indexOf(start, at)) >= 0) {
    at += start.size();
    names << QString::fromUtf8(bytes.mid(at, bytes.indexOf('"', at) - at));
  }
  return names;
}

} // namespace

// A view file that is there but holds no view to read is not opened: its name stays taken, its
// entry keeps its place, saves leave it as it is and the first one says so; a missing view file
// opens empty, and one that cannot be read alone leaves the app a new view to work on.
TEST(AppStorage, AViewFileThatCannotBeReadIsKeptUnopened) {
  const struct {
    const char *Name;
    QByteArray Bytes; // "" makes a folder
  } rows[] = {
      {"no XML", "<Mavorin><View><Name>Broken</Name><Controls>"},
      {"no View", "<Mavorin><Other /></Mavorin>"},
      {"empty", "\xEF\xBB\xBF"},
      {"a folder", ""},
  };
  BackupOption backup(false);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", {"First", "Broken", "Last"});
    const QString broken = tmp.Path() + "App/__project/views/Broken.xml";
    QFile::remove(broken);
    if (row.Bytes.isEmpty())
      WriteBytes(broken + "/kept.txt", "kept");
    else
      WriteBytes(broken, row.Bytes);
    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    EXPECT_EQ(app.FindView("Broken"), nullptr);
    EXPECT_TRUE(app.ViewExists("Broken"));
    ASSERT_EQ(host.Problems.size(), 1);
    EXPECT_TRUE(host.Problems[0].startsWith("The view file \"" + broken + "\""));
    EXPECT_TRUE(host.Problems[0].endsWith(
        "\"Broken\" is not opened, and saving the app leaves its file as it is."));
    for (int save = 0; save < 2; ++save) {
      for (const auto &view : app.ViewsList)
        view->SetIsModified(true);
      app.SetIsModified(true);
      app.SaveToFile(app.FilePath);
    }
    if (row.Bytes.isEmpty()) {
      EXPECT_EQ(Entries(broken), QStringList({"kept.txt"}));
      EXPECT_EQ(ReadBytes(broken + "/kept.txt"), "kept");
    } else {
      EXPECT_EQ(ReadBytes(broken), row.Bytes);
    }
    EXPECT_EQ(ListedViews(file), QStringList({"First", "Broken", "Last"}));
    EXPECT_EQ(host.Problems.mid(1),
              QStringList({"The view file \"" + broken +
                           "\" was left as it is: it could not be "
                           "read when the app was opened. Mend it and open the app again to edit "
                           "\"Broken\"."}));
    // Saved as another app: the unread file goes along as it is, the original stays.
    QDir().mkpath(tmp.Path() + "Other");
    host.SaveDialogAnswers = {tmp.Path() + "Other/Copy.mvr"};
    app.SaveAs();
    const QString copied = tmp.Path() + "Other/Copy/__project/views/Broken.xml";
    EXPECT_EQ(ListedViews(app.FilePath), QStringList({"First", "Broken", "Last"}));
    if (row.Bytes.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(copied));
      EXPECT_EQ(ReadBytes(broken + "/kept.txt"), "kept");
    } else {
      EXPECT_EQ(ReadBytes(copied), row.Bytes);
      EXPECT_EQ(ReadBytes(broken), row.Bytes);
    }
  }
  // The only view of an app unreadable: a new view stands beside its entry.
  TempDir tmp;
  const QString file = WriteProject(tmp.Path(), "Solo", {"Only"});
  WriteBytes(tmp.Path() + "Solo/__project/views/Only.xml", "not xml <");
  TSilentAppHost host;
  TTestApp app(&host);
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_EQ(app.ViewsList.size(), 1u);
  EXPECT_EQ(app.ViewsList[0]->Name, "view1");
  app.SaveToFile(app.FilePath);
  EXPECT_EQ(ListedViews(file), QStringList({"Only", "view1"}));
  EXPECT_EQ(ReadBytes(tmp.Path() + "Solo/__project/views/Only.xml"), "not xml <");
}

// A folder or a pipe standing where a view, dialog or frame file should be is refused before it is
// opened, named for what it is as the compile names it: the app opens without it (never waiting
// on the pipe) and a save leaves it standing.
TEST(AppStorage, AFolderOrAPipeForAViewFileIsNamedAndKeptUnopened) {
  BackupOption backup(false);
  for (const auto &kind : Mavorin::Test::kFolderAndPipe) {
    for (const char *name : {"Second", "Dlg4", "Frm4"}) {
      SCOPED_TRACE(std::string(kind.Kind) + " for " + name);
      TempDir tmp;
      const QString file = WriteProject(tmp.Path(), "App", {"First", "Second"}, {"Dlg4"}, {"Frm4"});
      const QString path = tmp.Path() + "App/__project/views/" + name + ".xml";
      ASSERT_TRUE(QFile::remove(path));
      ASSERT_TRUE(Mavorin::Test::MakeNonFile(kind, path));
      std::optional<Mavorin::Test::PipeWatchdog> watchdog;
      if (kind.Pipe)
        watchdog.emplace(path);
      TSilentAppHost host;
      TTestApp app(&host);
      ASSERT_TRUE(app.LoadFromFile(file));
      EXPECT_EQ(app.FindView(name), nullptr);
      EXPECT_TRUE(app.ViewExists(name));
      ASSERT_FALSE(host.Problems.isEmpty());
      EXPECT_EQ(host.Problems[0], QStringLiteral("The view file \"%1\" cannot be read. %2 \"%3\" is "
                                                 "not opened, and saving the app leaves its file "
                                                 "as it is.")
                                      .arg(path, kind.Reason, name));
      EXPECT_EQ(host.Problems.size(), 1) << host.Problems.join('\n').toStdString();
      app.SetIsModified(true);
      app.SaveToFile(app.FilePath);
      const QFileInfo after(path);
      EXPECT_TRUE(after.exists() && !after.isFile() && after.isDir() != kind.Pipe)
          << "the save leaves it standing";
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "held by the pipe";
      }
    }
  }
}

// Unopened entries beside opened views, one or several in a row, and views or dialogs removed
// among them: each unopened entry stays between the same neighbours in the project file (the first
// view stays first, the start view once mended), through later removals, an added view and a
// reopening.
TEST(AppStorage, AnUnopenedEntryKeepsItsPlaceWhenAnotherGoes) {
  const struct {
    const char *Name;
    QStringList Views, Dialogs;
    QStringList Broken;  // unreadable view files, kept unopened
    QStringList Removed; // in this order
    QStringList ListedViews, ListedDialogs;
  } rows[] = {
      {"the view before it", {"Main", "Second", "Third"}, {}, {"Second"}, {"Main"},
       {"Second", "Third"}, {}},
      {"the view after it", {"Main", "Second", "Third"}, {}, {"Second"}, {"Third"},
       {"Main", "Second"}, {}},
      {"between two unopened ones", {"First", "Middle", "Last"}, {}, {"First", "Last"},
       {"Middle"}, {"First", "Last"}, {}},
      {"one after the other, before and between them",
       {"A", "B", "C", "D", "E", "F"}, {}, {"B", "E"}, {"A", "D", "C"}, {"B", "E", "F"}, {}},
      {"two in a row, nothing removed", {"A", "B", "C"}, {}, {"A", "B"}, {}, {"A", "B", "C"}, {}},
      {"a dialog: the views' places stay", {"Main", "Second", "Third"}, {"D1", "D2", "D3"},
       {"Second", "D2"}, {"D1"}, {"Main", "Second", "Third"}, {"D2", "D3"}},
  };
  BackupOption backup(false);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", row.Views, row.Dialogs);
    for (const QString &broken : row.Broken)
      WriteBytes(tmp.Path() + "App/__project/views/" + broken + ".xml", "<Mavorin><View>");
    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    ASSERT_EQ(app.UnopenedViews().size(), size_t(row.Broken.size()));
    for (const QString &name : row.Removed) {
      size_t index = 0;
      while (index < app.ViewsList.size() && app.ViewsList[index]->Name != name)
        ++index;
      ASSERT_LT(index, app.ViewsList.size()) << name.toStdString();
      EXPECT_EQ(app.TakeView(index)->Name, name);
      EXPECT_EQ(app.FindView(name), nullptr);
      app.SetIsModified(true);
      app.SaveToFile(app.FilePath);
    }
    EXPECT_EQ(ListedViews(file), row.ListedViews);
    EXPECT_EQ(ListedViews(file, "Dialog"), row.ListedDialogs);
    // A new view comes last; opened again, the file lists the same.
    app.AddView();
    app.SetIsModified(true);
    app.SaveToFile(app.FilePath);
    const QStringList withNew = QStringList(row.ListedViews) << "view1";
    EXPECT_EQ(ListedViews(file), withNew);
    TSilentAppHost again;
    TTestApp reopened(&again);
    ASSERT_TRUE(reopened.LoadFromFile(file));
    reopened.SetIsModified(true);
    reopened.SaveToFile(reopened.FilePath);
    EXPECT_EQ(ListedViews(file), withNew);
    EXPECT_EQ(ListedViews(file, "Dialog"), row.ListedDialogs);
  }
}

// A view file that is a link: followed while it stays in the project; otherwise never read nor
// written, and its entry keeps its place in the project file.
TEST(AppStorage, ViewFileLinksAreFollowedOnlyInsideTheProject) {
  struct Row {
    const char *name;
    const char *target; // relative to the views folder
    bool opened;
  };
  const Row rows[] = {
      {"inside", "../../shared/Second.xml", true},
      {"outside", "../../../outside/Second.xml", false},
      {"outside, absolute", "@/outside/Second.xml", false},
      {"dangling outside", "../../../outside/missing.xml", false},
      // A link to nowhere inside is an ordinary missing view file.
      {"dangling inside", "../../shared/missing.xml", true},
  };
  BackupOption backup(false);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", {"Main", "Second", "Third"});
    const QString views = tmp.Path() + "App/__project/views/";
    const QByteArray foreign = "# not a view\nexport PATH=/usr/bin\n";
    WriteBytes(tmp.Path() + "outside/Second.xml", foreign);
    WriteBytes(tmp.Path() + "App/shared/Second.xml", ViewFile("Second"));
    QFile::remove(views + "Second.xml");
    const QString target = QString::fromLatin1(row.target).replace("@/", tmp.Path());
    ASSERT_TRUE(QFile::link(target, views + "Second.xml"));

    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    EXPECT_TRUE(host.Errors.isEmpty());
    QStringList loaded;
    for (const auto &view : app.ViewsList)
      loaded << view->Name;
    EXPECT_EQ(loaded, row.opened ? QStringList({"Main", "Second", "Third"})
                                 : QStringList({"Main", "Third"}));
    EXPECT_TRUE(app.ViewExists("Second")) << "the name stays taken";
    if (!row.opened) {
      EXPECT_EQ(host.Problems, QStringList({views + "Second.xml is a link to a file outside the "
                                                    "project: not opened"}));
      ASSERT_EQ(app.UnopenedViews().size(), 1u);
      EXPECT_EQ(app.UnopenedViews()[0].Entry.Name, "Second");
    }

    // An edit of every opened view, a new view, and a save.
    for (const auto &view : app.ViewsList) {
      view->EventOnShow = "edited();";
      view->SetIsModified(true);
    }
    app.AddView();
    app.SetIsModified(true);
    app.SaveToFile(app.FilePath);
    EXPECT_EQ(ListedViews(file), QStringList({"Main", "Second", "Third", "view1"}));
    EXPECT_EQ(LinkTarget(views + "Second.xml"),
              QDir::cleanPath(QDir(views).absoluteFilePath(target)))
        << "the link itself is never replaced";
    EXPECT_EQ(ReadBytes(tmp.Path() + "outside/Second.xml"), foreign);
    EXPECT_EQ(Entries(tmp.Path() + "outside"), QStringList({"Second.xml"}));
    EXPECT_TRUE(ReadBytes(views + "Third.xml").contains("edited();"));
    if (row.opened) {
      EXPECT_TRUE(ReadBytes(views + "Second.xml").contains("edited();"))
          << "a link inside is written where it leads";
    }

    // Read again: the entry is where it was.
    TSilentAppHost again;
    TTestApp reopened(&again);
    ASSERT_TRUE(reopened.LoadFromFile(file));
    reopened.SetIsModified(true);
    reopened.SaveToFile(reopened.FilePath);
    EXPECT_EQ(ListedViews(file), QStringList({"Main", "Second", "Third", "view1"}));
  }
}

// A project file, or a view file, that turns into a link to outside after it was opened is not
// written through: the save fails naming it, and the file outside stays as it was.
TEST(AppStorage, ASaveNeverWritesThroughALinkLeadingOutside) {
  for (const char *linked : {"App/App.mvr", "App/__project/views/Main.xml"}) {
    SCOPED_TRACE(linked);
    TempDir tmp;
    const QString file = WriteProject(tmp.Path(), "App", {"Main"});
    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_TRUE(app.LoadFromFile(file));
    WriteBytes(tmp.Path() + "outside.txt", "keep me");
    QFile::remove(tmp.Path() + linked);
    ASSERT_TRUE(QFile::link(tmp.Path() + "outside.txt", tmp.Path() + linked));
    app.SetIsModified(true);
    app.ViewsList[0]->SetIsModified(true);
    try {
      app.SaveToFile(app.FilePath);
      ADD_FAILURE() << "saved through the link";
    } catch (const Mavorin::Shared::EFileError &e) {
      EXPECT_EQ(e.What(),
                tmp.Path() + linked + " is a link to a file outside the project: not saved");
    }
    EXPECT_EQ(ReadBytes(tmp.Path() + "outside.txt"), "keep me");
    EXPECT_TRUE(QFileInfo(tmp.Path() + linked).isSymLink());
    EXPECT_TRUE(app.IsModified());
  }
}

// The project file and the folders of the project as links: a project file or views folder
// leading outside does not open; a cache or history folder leading outside is neither written
// nor emptied, with one message each; links that stay inside are followed. A cache folder link
// that leads nowhere is replaced by the folder, as the compile replaces it, wherever it pointed.
TEST(AppStorage, ProjectFileAndFolderLinks) {
  struct Row {
    const char *name;
    const char *link;   // inside the app folder
    const char *target; // "@/" is the temporary folder
    bool opens;
    const char *message; // the error (not opening) or problem (opening), "" for none
    bool replaced = false; // by a folder of its own
  };
  const Row rows[] = {
      {"project file outside", "App.mvr", "@/elsewhere/App.mvr", false,
       "@/App/App.mvr is a link to a file outside the project: not opened"},
      {"project file inside", "App.mvr", "real/App.mvr", true, ""},
      {"views folder outside", "__project/views", "@/elsewhere", false,
       "@/App/__project/views/ is a link to a folder outside the project: not opened"},
      {"project folder outside", "__project", "@/elsewhere", false,
       "@/App/__project/ is a link to a folder outside the project: not opened"},
      {"views folder inside", "__project/views", "../kept", true, ""},
      {"cache outside", "__cache", "@/elsewhere", true,
       "@/App/__cache/ is a link to a folder outside the project: not used"},
      {"cache dangling outside", "__cache", "@/nowhere", true, "", true},
      {"cache dangling outside, relative", "__cache", "../nowhere", true, "", true},
      {"cache dangling inside", "__cache", "nowhere", true, "", true},
      {"history outside", "__history", "@/elsewhere", true,
       "@/App/__history/ is a link to a folder outside the project: not used"},
  };
  BackupOption backup(true);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TempDir tmp;
    auto at = [&](const char *text) { return QString::fromLatin1(text).replace("@/", tmp.Path()); };
    const QString root = tmp.Path() + "App/";
    const QString file = WriteProject(tmp.Path(), "App", {"Main"});
    // What the link stands for is moved to where it points, unless it points nowhere.
    const QString link = root + row.link;
    const QString target =
        QDir::cleanPath(QDir(QFileInfo(link).absolutePath()).absoluteFilePath(at(row.target)));
    if (QFileInfo::exists(link)) {
      QDir().mkpath(QFileInfo(target).absolutePath());
      ASSERT_TRUE(QFile::rename(link, target)) << target.toStdString();
    } else if (!QString(row.target).contains("nowhere")) {
      QDir().mkpath(target);
    }
    WriteBytes(tmp.Path() + "elsewhere/Main_view.js", "outside");
    ASSERT_TRUE(QFile::link(at(row.target), link));
    const QStringList outsideBefore = Entries(tmp.Path() + "elsewhere");
    const QStringList expected = *row.message ? QStringList({at(row.message)}) : QStringList();

    TSilentAppHost host;
    TTestApp app(&host);
    ASSERT_EQ(app.LoadFromFile(file), row.opens);
    if (row.opens) {
      ASSERT_EQ(app.ViewsList.size(), 1u);
      app.ViewsList[0]->SetIsModified(true);
      app.SetIsModified(true);
      ASSERT_TRUE(app.Save());
      ASSERT_TRUE(app.Save());
      EXPECT_TRUE(ReadBytes(file).contains("<View Name=\"Main\" />"));
      EXPECT_EQ(QFileInfo(link).isSymLink(), !row.replaced);
      if (row.replaced) {
        EXPECT_TRUE(QFileInfo(link).isDir());
      }
      EXPECT_TRUE(host.Errors.isEmpty());
      EXPECT_EQ(host.Problems, expected) << "one message, however many saves";
    } else {
      EXPECT_EQ(host.Errors, expected);
      EXPECT_FALSE(QFileInfo::exists(root + "__cache")) << "nothing made before the refusal";
    }
    EXPECT_EQ(Entries(tmp.Path() + "elsewhere"), outsideBefore);
    EXPECT_EQ(ReadBytes(tmp.Path() + "elsewhere/Main_view.js"), "outside");
    EXPECT_FALSE(QFileInfo::exists(tmp.Path() + "nowhere"));
    EXPECT_FALSE(QFileInfo::exists(root + "nowhere"));
  }
}

// Every deletion of a cache file an edit made stale: in the project's cache folder it deletes
// its own files and no other; with the cache folder a link to a folder outside the project it
// deletes nothing there.
TEST(AppStorage, CacheDeletionsStayInTheProjectsCacheFolder) {
  struct Row {
    const char *name;
    std::function<void(TAppData &)> remove;
    QStringList deleted; // of the files below, in a cache folder of the project
  };
  const QStringList files = {"Main_view.js",   "Main_fixed.css",   "Main_Push1_control.js",
                             "Main_other.js",  "tool_function.js", "es_language.js",
                             "fr_language.js", "Second_view.js"};
  const Row rows[] = {
      {"a view",
       [](TAppData &a) { a.RemoveViewCache("Main"); },
       {"Main_view.js", "Main_fixed.css"}},
      {"a control",
       [](TAppData &a) { a.RemoveControlCache("Main", "Push1"); },
       {"Main_view.js", "Main_fixed.css", "Main_Push1_control.js"}},
      {"a function", [](TAppData &a) { a.RemoveFunctionCache("tool"); }, {"tool_function.js"}},
      {"all of a view",
       [](TAppData &a) { a.RemoveAllViewCache("Main"); },
       {"Main_view.js", "Main_fixed.css", "Main_Push1_control.js", "Main_other.js"}},
      {"all of every view",
       [](TAppData &a) { a.RemoveEveryViewCache(); },
       {"Main_view.js", "Main_fixed.css", "Main_Push1_control.js", "Main_other.js"}},
      {"a language", [](TAppData &a) { a.RemoveLanguageCache("es"); }, {"es_language.js"}},
      {"a language code that climbs", [](TAppData &a) { a.RemoveLanguageCache("../es"); }, {}},
  };
  for (const Row &row : rows) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (linked ? ", linked cache" : ""));
      TempDir tmp;
      const QString file = WriteProject(tmp.Path(), "App", {"Main"});
      const QString cache = linked ? tmp.Path() + "elsewhere/" : tmp.Path() + "App/__cache/";
      for (const QString &f : files)
        WriteBytes(cache + f, "cached");
      WriteBytes(tmp.Path() + "App/es_language.js", "beside the cache");
      if (linked) {
        ASSERT_TRUE(QFile::link(tmp.Path() + "elsewhere", tmp.Path() + "App/__cache"));
      }
      TSilentAppHost host;
      TTestApp app(&host);
      ASSERT_TRUE(app.LoadFromFile(file));
      row.remove(app);
      for (const QString &f : files)
        EXPECT_EQ(QFileInfo::exists(cache + f), linked || !row.deleted.contains(f))
            << f.toStdString();
      EXPECT_TRUE(QFileInfo::exists(tmp.Path() + "App/es_language.js"));
      EXPECT_EQ(QFileInfo(tmp.Path() + "App/__cache").isSymLink(), linked);
    }
  }
}

// A view file that is a link to outside is neither read nor copied into a history backup.
TEST(AppStorage, TheHistoryBackupCopiesNothingFromOutside) {
  TempDir tmp;
  BackupOption backup(true);
  const QString file = WriteProject(tmp.Path(), "App", {"Main", "Second"});
  const QString views = tmp.Path() + "App/__project/views/";
  WriteBytes(tmp.Path() + "secret", "secret");
  QFile::remove(views + "Second.xml");
  ASSERT_TRUE(QFile::link(tmp.Path() + "secret", views + "Second.xml"));
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_TRUE(app.Save());
  const QStringList backups = Entries(tmp.Path() + "App/__history");
  ASSERT_EQ(backups.size(), 1);
  const QString copied = tmp.Path() + "App/__history/" + backups[0] + "/__project/views/";
  EXPECT_EQ(Entries(copied), QStringList({"Main.xml"}));
}

// The temporary file of a save that was killed during its rename, left beside the view files,
// is no file of the project: a history backup does not take it.
TEST(AppStorage, TheHistoryBackupTakesNoTemporaryFile) {
  TempDir tmp;
  BackupOption backup(true);
  const QString file = WriteProject(tmp.Path(), "App", {"Main"});
  const QString views = tmp.Path() + "App/__project/views/";
  const QString left = Mavorin::Shared::TemporaryFileName("Main.xml", 999999, 0);
  WriteBytes(views + left, ViewFile("Main"));
  WriteBytes(views + Mavorin::Shared::TemporaryFileName("x", 999999, 0), "");
  TTestApp app;
  ASSERT_TRUE(app.LoadFromFile(file));
  ASSERT_TRUE(app.Save());
  const QStringList backups = Entries(tmp.Path() + "App/__history");
  ASSERT_EQ(backups.size(), 1);
  const QString copied = tmp.Path() + "App/__history/" + backups[0] + "/__project/views/";
  EXPECT_EQ(QDir(copied).entryList(QDir::Files | QDir::Hidden), QStringList({"Main.xml"}));
}
