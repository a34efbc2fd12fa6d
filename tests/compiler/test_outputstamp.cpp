// The output stamp beside the cache: a compile of an unchanged project keeps app.js,
// applangs.js and the style sheets as they are; any change of what they are made from makes
// them again, and the output then equals a full compile of the same inputs.
#include "test_pipeline_util.h"

#include "compiler/appsplice.h"
#include "shared/appplugins.h"
#include "shared/programpaths.h"

#include <QDateTime>
#include <QDirIterator>
#include <QMap>
#include <QThread>

#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Mavorin::Test;
using Mavorin::Shared::OpenedRecord;
using Mavorin::Shared::SealedRecord;
using Mavorin::Shared::TAppPluginsModule;
using Mavorin::Shared::TProgramPaths;

namespace {

const char *const kKept = "Skipping the unmodified app views";
const char *const kSpliced = "Putting the changed views into the previous app files";
// The plug-in control the fixture adds to the Home view.
const char *const kKnob =
    "<Control Role=\"20000\"><ID>2582560c0eb5018aa8ccdb3d</ID><Name>Knob1</Name>"
    "<Top>100</Top><Left>20</Left><Width>90</Width><Height>90</Height>"
    "<Properties><Caption>Volume</Caption></Properties></Control>";
// A label with text beyond ASCII: its bytes in the files outnumber its characters.
const char *const kNote =
    "<Control Role=\"1010\"><Name>Note</Name><Caption>\xC3\x91" "and\xC3\xBA \xE2\x82\xAC "
    "\xF0\x9F\x8E\xB5</Caption><Top>5</Top><Left>5</Left><Width>100</Width><Height>30</Height>"
    "<NormalStyle>color: red</NormalStyle></Control>";

void SetTime(const QString &path, int secondsAhead) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
  f.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead),
                QFileDevice::FileModificationTime);
}

// Every file below a folder an hour back: inputs written just before a compile are not
// trusted for a stamp (a change within the same clock tick could keep their time).
void AgeTree(const QString &dir) {
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    SetTime(it.next(), -3600);
}

// Every output file with its bytes (the lock and backup of a running compile left out).
QMap<QString, QByteArray> Tree(const QString &out) {
  QMap<QString, QByteArray> files;
  QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = path.mid(out.size());
    if (!rel.startsWith(".mavorin"))
      files.insert(rel, ReadBytes(path));
  }
  return files;
}

// Replaces text in a file and gives it a later time, as an editor's save does.
void Edit(const QString &path, const QByteArray &from, const QByteArray &to) {
  QByteArray bytes = ReadBytes(path);
  ASSERT_TRUE(bytes.contains(from)) << path.toStdString() << ": " << from.toStdString();
  bytes.replace(from, to);
  WriteBytes(path, bytes);
  SetTime(path, 60);
}

void Append(const QString &path, const QByteArray &text) {
  WriteBytes(path, ReadBytes(path) + text);
  SetTime(path, 60);
}

// An older copy put back with its own time, as `cp -p`, tar or unzip do: written in place, then
// given a time before the cache was made.
void PutBackOlder(const QString &path, const QByteArray &from, const QByteArray &to) {
  QByteArray bytes = ReadBytes(path);
  ASSERT_TRUE(bytes.contains(from)) << path.toStdString() << ": " << from.toStdString();
  WriteBytes(path, bytes.replace(from, to));
  SetTime(path, -7200);
}

// Other bytes of the same size with the file's size and modification time kept (to the
// nanosecond): as a new file renamed over it (another inode), or written in place (only its
// change time differs).
void RewriteKeepingTime(const QString &path, const QByteArray &from, const QByteArray &to,
                        bool inPlace) {
  QByteArray bytes = ReadBytes(path);
  ASSERT_TRUE(bytes.contains(from)) << path.toStdString() << ": " << from.toStdString();
  ASSERT_EQ(from.size(), to.size());
  bytes.replace(from, to);
  struct stat was {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
  const QString target = inPlace ? path : path + ".new";
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_EQ(f.write(bytes), bytes.size());
  f.close();
  const struct timespec times[2] = {was.st_atim, was.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);
  if (!inPlace) {
    ASSERT_EQ(::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
  }
}

// The basic project with a plug-in control and a frame control on its first view, the test
// template and the test plug-in, all in one temporary folder.
class TStampProject {
public:
  TStampProject() {
    TProgramPaths::SetProgramDir(BinDir());
    const QString themes = TProgramPaths::GetUserThemesDirPath();
    QDir().mkpath(themes);
    for (const char *theme : {"default", "dark", "light"})
      WriteBytes(themes + theme + ".css", "body { }\n");
    TCompilerModule::RandomSuffixHook() = [](const QString &name) { return name + "-fixed"; };
    pluginsDir = dir.File("plugins/");
    EXPECT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
        FixturePath("compiler-views/plugins"), pluginsDir));
    // The plug-in fixture names a script it lacks (a compile error): here the project is whole.
    WriteBytes(pluginsDir + "Vendor/Widgets/scripts/missing.js", "var present = 1;\n");
    LoadPlugins();
    project = CopyProject(dir, "basic", "Basic.mvr");
    options.templateDir = dir.File("template");
    EXPECT_TRUE(
        Mavorin::Shared::TSysUtils::CopyDirectoryContents(TestTemplate(), options.templateDir));
    Edit(project, "<Views>",
         "<Plugins><![CDATA[" + plugins->Plugins[0]->ID.toUtf8() + "]]></Plugins><Views>");
    Edit(View("Home"), "</Controls>",
         QByteArray(kKnob) + "<Control Role=\"1002\"><Name>Top1</Name><FrameView>Header</FrameView>"
         "<Top>200</Top><Left>0</Left><Width>360</Width><Height>60</Height></Control>"
         "</Controls>");
    Edit(View("Header"), "<Controls>",
         "<Controls><Control Role=\"1010\"><Name>Brand</Name><Text>Acme</Text>"
         "<Top>5</Top><Left>5</Left><Width>100</Width><Height>30</Height></Control>");
    AgeTree(dir.Path());
    out = dir.File("out/");
  }
  ~TStampProject() {
    Mavorin::Shared::AppPluginsModule = nullptr;
    TCompilerModule::RandomSuffixHook() = nullptr;
  }
  TStampProject(const TStampProject &) = delete;
  TStampProject &operator=(const TStampProject &) = delete;

  // Adds a view, dialog or frame entry and its file.
  void AddEntry(const QByteArray &section, const QByteArray &entry, const QString &name,
                const QByteArray &extra) {
    Edit(project, "</" + section + ">",
         "<" + entry + " Name=\"" + name.toUtf8() + "\" /></" + section + ">");
    WriteBytes(View(name), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Mavorin><View><Name>" +
                               name.toUtf8() + "</Name><Width>360</Width><Height>640</Height>" +
                               extra + "<Controls><Control Role=\"1010\"><Name>L1</Name>"
                               "<Caption>Text</Caption></Control></Controls></View></Mavorin>");
  }

  // The plug-ins are read once by the program; a test that changes a definition reads again.
  void LoadPlugins() {
    Mavorin::Shared::AppPluginsModule = nullptr;
    plugins = std::make_unique<TAppPluginsModule>(pluginsDir);
    ASSERT_EQ(plugins->Plugins.size(), 1u);
    Mavorin::Shared::AppPluginsModule = plugins.get();
  }

  QString View(const QString &name) const {
    return dir.File("basic/__project/views/" + name + ".xml");
  }
  QString CacheRecord() const {
    return dir.File("basic/__cache/") + Mavorin::Shared::TCompilerCacheIndex::IndexName();
  }
  // Where the previous compile's parts lie in the app files.
  QString PartsRecord() const { return dir.File("basic/__cache/output.parts"); }

  // A compile of the same inputs into a fresh copy of the project (no cache, no output).
  QMap<QString, QByteArray> FullCompile(const QStringList &errors = {}) {
    static int round = 0;
    const QString copy = dir.File(QStringLiteral("full%1/").arg(++round));
    QDir().mkpath(copy);
    QFile::copy(project, copy + "Basic.mvr");
    QFile::copy(dir.File("basic/icon.png"), copy + "icon.png");
    EXPECT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(dir.File("basic/__project"),
                                                                  copy + "__project"));
    const TCompileRun run = Compile(copy + "Basic.mvr", copy + "out/", options);
    EXPECT_TRUE(run.success);
    EXPECT_EQ(run.errors, errors);
    return Tree(copy + "out/");
  }

  TempDir dir;
  std::unique_ptr<TAppPluginsModule> plugins;
  QString pluginsDir, project, out;
  TCompileOptions options;
};

class OutputStampTest : public ::testing::Test {
protected:
  TempHome home;
};

} // namespace

TEST_F(OutputStampTest, AnUnchangedProjectKeepsItsAppFilesUntouched) {
  TStampProject p;
  const QString &project = p.project, &out = p.out;
  const TCompileOptions &options = p.options;
  const TCompileRun first = Compile(project, out, options);
  ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
  EXPECT_FALSE(first.statuses.contains(kKept));
  const auto written = Tree(out);
  const QString appJs = out + "www/app/scripts/app.js";
  SetTime(appJs, -600);
  const QDateTime time = QFileInfo(appJs).lastModified();
  // The stamp still holds the time the compile wrote: a file touched since is made again.
  const TCompileRun touched = Compile(project, out, options);
  EXPECT_FALSE(touched.statuses.contains(kKept));
  EXPECT_NE(QFileInfo(appJs).lastModified(), time);
  const TCompileRun kept = Compile(project, out, options);
  ASSERT_TRUE(kept.success && kept.errors.isEmpty()) << kept.errors.join('\n').toStdString();
  EXPECT_TRUE(kept.statuses.contains(kKept));
  EXPECT_FALSE(kept.statuses.contains("Skipping unmodified \"Home\""));
  EXPECT_EQ(Tree(out), written);
  EXPECT_EQ(Tree(out), p.FullCompile());
}

// Each change, made after a compile that kept the app files, makes the affected output again;
// the whole output then equals a full compile's. The Home view's cached code is used only while
// its file is the one it was made from.
TEST_F(OutputStampTest, EveryChangeMakesWhatItAffectsAgain) {
  enum THome { kAny, kFromCache, kMadeAgain };
  // Whether the changed parts are put into the previous app files or all parts assembled.
  enum TPath { kEither, kSplice, kAssemble };
  struct TCase {
    const char *what;
    std::function<void(TStampProject &)> change;
    const char *changed; // an output whose bytes must differ afterwards (nullptr: none)
    THome home = kAny;
    TPath path = kEither;
    const char *stale = nullptr; // an output left from before, which a full compile lacks
    const char *untouched = nullptr; // an output the compile must leave as it is (not rewritten)
    std::function<void(TStampProject &)> prepare = nullptr; // before the first compile
  };
  // A second language, with a translation of Home's caption.
  const auto addFrench = [](TStampProject &t) {
    Edit(t.project, "</Translations>",
         "<Language><Code>fr</Code><Name>Fran\xC3\xA7" "ais</Name></Language></Translations>");
    Edit(t.View("Home"), "</Languages>",
         "<Language Code=\"fr\"><caption><![CDATA[\"Bienvenue\"]]></caption></Language>"
         "</Languages>");
    AgeTree(t.dir.Path());
  };
  // A label without a translation on About.
  const auto addNote = [](TStampProject &t) {
    Edit(t.View("About"), "<Controls>", QByteArray("<Controls>") + kNote);
    AgeTree(t.dir.Path());
  };
  const TCase cases[] = {
      {"a view", [](TStampProject &t) { Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>"); },
       "www/app/scripts/app.js", kFromCache, kSplice},
      {"a view put back with an older time (cp -p)", [](TStampProject &t) { PutBackOlder(t.View("Home"), "Volume", "Loudness"); },
       "www/app/scripts/app.js", kMadeAgain, kSplice},
      {"a view replaced by a file of its size and time", [](TStampProject &t) { RewriteKeepingTime(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>", false); },
       "www/app/styles/scaled.css", kMadeAgain, kSplice},
      {"a view rewritten in place with its size and time kept", [](TStampProject &t) { RewriteKeepingTime(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>", true); },
       "www/app/styles/scaled.css", kMadeAgain, kSplice},
      // Without the parts record the views are assembled from the cache, which is not trusted.
      {"the cache and parts records removed, another view changed", [](TStampProject &t) {
         QFile::remove(t.CacheRecord());
         QFile::remove(t.PartsRecord());
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kMadeAgain, kAssemble},
      {"the cache record damaged, the parts record removed, another view changed", [](TStampProject &t) {
         WriteBytes(t.CacheRecord(), ReadBytes(t.CacheRecord()).left(100));
         QFile::remove(t.PartsRecord());
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kMadeAgain, kAssemble},
      // The unchanged parts come from the previous app files, not from the cache.
      {"the cache record removed, another view changed", [](TStampProject &t) {
         QFile::remove(t.CacheRecord());
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kAny, kSplice},
      {"the parts record damaged, a view changed", [](TStampProject &t) {
         WriteBytes(t.PartsRecord(), ReadBytes(t.PartsRecord()).replace("P V", "P D"));
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a view's part growing (text beyond ASCII)", [](TStampProject &t) { Edit(t.View("About"), "<Controls>", QByteArray("<Controls>") + kNote); },
       "www/app/styles/fixed.css", kFromCache, kSplice},
      {"a view's part shrinking", [](TStampProject &t) { Edit(t.View("Home"), kKnob, ""); },
       "www/app/scripts/app.js", kMadeAgain, kSplice},
      {"a view's part growing past half of app.js", [](TStampProject &t) {
         QByteArray labels;
         for (int i = 0; i < 300; ++i)
           labels += "<Control Role=\"1010\"><Name>Many" + QByteArray::number(i) +
                     "</Name><Caption>Text</Caption></Control>";
         Edit(t.View("About"), "<Controls>", "<Controls>" + labels);
         SetTime(t.View("About"), -3600); // older than the next compile, which leaves a stamp
         // Then that view changed again: its part is now most of the script.
         const TCompileRun grown = Compile(t.project, t.out, t.options);
         ASSERT_TRUE(grown.errors.isEmpty());
         EXPECT_TRUE(grown.statuses.contains(kSpliced));
         Edit(t.View("About"), "<Name>Many0</Name>", "<Name>Most0</Name>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      // A compile that assembled in full although a splice was planned records its parts.
      {"a view changed after a compile that assembled instead of splicing", [](TStampProject &t) {
         QByteArray labels;
         for (int i = 0; i < 300; ++i)
           labels += "<Control Role=\"1010\"><Name>Many" + QByteArray::number(i) +
                     "</Name><Caption>Text</Caption></Control>";
         Edit(t.View("About"), "<Controls>", "<Controls>" + labels);
         SetTime(t.View("About"), -3600);
         ASSERT_TRUE(Compile(t.project, t.out, t.options).statuses.contains(kSpliced));
         Edit(t.View("About"), "<Name>Many0</Name>", "<Name>Most0</Name>");
         SetTime(t.View("About"), -3600);
         ASSERT_FALSE(Compile(t.project, t.out, t.options).statuses.contains(kSpliced));
         Edit(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>");
       },
       "www/app/styles/scaled.css", kMadeAgain, kSplice},
      {"two views", [](TStampProject &t) {
         Edit(t.View("About"), "<Controls>", QByteArray("<Controls>") + kNote);
         Edit(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>");
       },
       "www/app/styles/scaled.css", kMadeAgain, kSplice},
      {"a view and a dialog", [](TStampProject &t) {
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
         Edit(t.View("Confirm"), "</Name>", "</Name><DialogSize>sm</DialogSize>");
       },
       "www/app/scripts/app.js", kFromCache, kSplice},
      {"a view removed", [](TStampProject &t) {
         Edit(t.project, "<View Name=\"About\" />", "");
         QFile::remove(t.View("About"));
       },
       "www/app/scripts/app.js", kAny, kAssemble,
       "www/app/views/html/About.html"},
      {"a view renamed", [](TStampProject &t) {
         Edit(t.project, "<View Name=\"About\" />", "<View Name=\"Info\" />");
         QFile::rename(t.View("About"), t.View("Info"));
         Edit(t.View("Info"), "<Name>About</Name>", "<Name>Info</Name>");
       },
       "www/app/scripts/app.js", kAny, kAssemble,
       "www/app/views/html/About.html"},
      {"a view moved in the list", [](TStampProject &t) {
         Edit(t.project, "<View Name=\"Home\" />\r\n      <View Name=\"About\" />",
              "<View Name=\"About\" />\r\n      <View Name=\"Home\" />");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a view whose code holds the dialogs' marker", [](TStampProject &t) {
         Edit(t.View("About"), "</Name>", "</Name><ShowEvent><![CDATA[//__APP_DIALOGS__]]></ShowEvent>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a view whose code holds the Cordova objects' marker", [](TStampProject &t) {
         Edit(t.View("About"), "</Name>", "</Name><ShowEvent><![CDATA[//__Cordova_Plugins_Objects__]]></ShowEvent>");
       },
       nullptr, kAny, kAssemble}, // the marker gives way to the (empty) Cordova objects
      // A part a later stage changed after it was placed (the marker replaced inside it) is not
      // where the record would put it: no record, so the next change assembles too.
      {"a view changed after its part took the Cordova objects", [](TStampProject &t) {
         Edit(t.View("About"), "</Name>", "</Name><ShowEvent><![CDATA[//__CORDOVA_PLUGINS_OBJECTS__]]></ShowEvent>");
         SetTime(t.View("About"), -3600);
         const TCompileRun marked = Compile(t.project, t.out, t.options);
         ASSERT_TRUE(marked.errors.isEmpty());
         EXPECT_FALSE(marked.statuses.contains(kSpliced));
         Edit(t.View("About"), "//__CORDOVA_PLUGINS_OBJECTS__", "var shown = 1;");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"app.js edited in the output, a view changed", [](TStampProject &t) {
         WriteBytes(t.out + "www/app/scripts/app.js", "broken");
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"fixed.css replaced by a file of its size and time, a view changed", [](TStampProject &t) {
         RewriteKeepingTime(t.out + "www/app/styles/fixed.css", "absolute", "ABSOLUTE", false);
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a view page removed from the output, a view changed", [](TStampProject &t) {
         QFile::remove(t.out + "www/app/views/html/Home.html");
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a control's place", [](TStampProject &t) { Edit(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>"); },
       "www/app/styles/scaled.css"},
      {"a dialog", [](TStampProject &t) { Edit(t.View("Confirm"), "</Name>", "</Name><DialogSize>sm</DialogSize>"); },
       "www/app/scripts/app.js", kFromCache, kSplice},
      {"a frame", [](TStampProject &t) { Edit(t.View("Header"), "Acme", "Acme Inc"); },
       "www/app/scripts/app.js", kMadeAgain, kAssemble},
      {"a translation in a view", [](TStampProject &t) { Edit(t.View("Home"), "Bienvenido", "Hola"); },
       "www/app/scripts/applangs.js"},
      {"a view's translation, spliced", [](TStampProject &t) { Edit(t.View("Home"), "Bienvenido", "Hola"); },
       "www/app/scripts/applangs.js", kMadeAgain, kSplice},
      {"a view's translated text, its translation as it was", [](TStampProject &t) { Edit(t.View("Home"), "<Caption>Welcome</Caption>", "<Caption>Hello</Caption><Text>Hello</Text>"); },
       "www/app/scripts/app.js", kMadeAgain, kSplice, nullptr, "www/app/scripts/applangs.js"},
      {"a view's text without a translation", [](TStampProject &t) { Edit(t.View("About"), "</Caption>", "</Caption><Text>Note</Text>"); },
       "www/app/scripts/app.js", kFromCache, kSplice, nullptr, "www/app/scripts/applangs.js", addNote},
      {"a view's first translation", [](TStampProject &t) {
         Edit(t.View("About"), "</Caption>", "</Caption><Languages><Language Code=\"es\">"
              "<caption><![CDATA[\"Nota\"]]></caption></Language></Languages>");
       },
       "www/app/scripts/applangs.js", kFromCache, kSplice, nullptr, nullptr, addNote},
      {"a view's translation changed and changed back", [](TStampProject &t) {
         Edit(t.View("Home"), "Bienvenido", "Hola");
         SetTime(t.View("Home"), -3600);
         ASSERT_TRUE(Compile(t.project, t.out, t.options).statuses.contains(kSpliced));
         Edit(t.View("Home"), "Hola", "Bienvenido");
       },
       nullptr, kMadeAgain, kSplice},
      {"a dialog's translation", [](TStampProject &t) {
         Edit(t.View("Confirm"), "<Controls>", "<Controls><Control Role=\"1010\"><Name>Ask</Name>"
              "<Caption>Sure?</Caption><Languages><Language Code=\"es\"><caption><![CDATA["
              "\"\xC2\xBFSeguro?\"]]></caption></Language></Languages></Control>");
       },
       "www/app/scripts/applangs.js", kFromCache, kSplice},
      {"one of two languages' translations in a view", [](TStampProject &t) { Edit(t.View("Home"), "Bienvenue", "Salut"); },
       "www/app/scripts/applangs.js", kMadeAgain, kSplice, nullptr, nullptr, addFrench},
      {"a view's translated text with two languages", [](TStampProject &t) { Edit(t.View("Home"), "<Caption>Welcome</Caption>", "<Caption>Hello</Caption><Text>Hello</Text>"); },
       "www/app/scripts/app.js", kMadeAgain, kSplice, nullptr, "www/app/scripts/applangs.js", addFrench},
      // Without the cache record no block is known as it was: applangs.js is made again.
      {"the cache record removed, a view's translation changed", [](TStampProject &t) {
         QFile::remove(t.CacheRecord());
         Edit(t.View("Home"), "Bienvenido", "Hola");
       },
       "www/app/scripts/applangs.js", kMadeAgain, kSplice},
      {"the app's size", [](TStampProject &t) { Edit(t.project, "<Width>360</Width>", "<Width>400</Width>"); },
       "www/app/styles/scaled.css"},
      {"the app's name", [](TStampProject &t) { Edit(t.project, "<Name>Basic App</Name>", "<Name>Other App</Name>"); },
       "www/app/scripts/app.js"},
      {"a language's name", [](TStampProject &t) { Edit(t.project, "Español", "Castellano"); },
       "www/app/scripts/applangs.js"},
      {"a user function", [](TStampProject &t) { Edit(t.project, "return a + b;", "return a - b;"); },
       "www/app/scripts/app.js"},
      {"a view added", [](TStampProject &t) { t.AddEntry("Views", "View", "Extra", ""); },
       "www/app/scripts/app.js", kAny, kAssemble},
      {"a dialog added", [](TStampProject &t) { t.AddEntry("Dialogs", "Dialog", "Ask", "<IsDialog>1</IsDialog>"); },
       "www/app/scripts/app.js"},
      {"a frame added", [](TStampProject &t) { t.AddEntry("Frames", "Frame", "Footer", "<IsFrame>1</IsFrame>"); },
       "www/app/scripts/app.js"},
      {"the template's app.js", [](TStampProject &t) { Edit(t.options.templateDir + "/www/app/scripts/app.js", "//__APP_DATA__", "//__APP_DATA__\r\n      extra: 1,"); },
       "www/app/scripts/app.js"},
      {"the template's applangs.js", [](TStampProject &t) { Append(t.options.templateDir + "/www/app/scripts/applangs.js", "window.more = 1;\r\n"); },
       "www/app/scripts/applangs.js"},
      {"the plug-in's methods", [](TStampProject &t) { Edit(t.pluginsDir + "Vendor/Widgets/scripts/knob.methods.js", "turn: function", "spin: function"); },
       "www/app/scripts/app.js"},
      {"the plug-in's object", [](TStampProject &t) { Edit(t.pluginsDir + "Vendor/Widgets/scripts/object.js", "version: 1", "version: 2"); },
       "www/app/scripts/app.js"},
      {"the plug-in's definition", [](TStampProject &t) {
         Edit(t.pluginsDir + "Vendor/Widgets/plugin.xml", "<InsertName>caption</InsertName>", "<InsertName>label</InsertName>");
         t.LoadPlugins();
       },
       "www/app/scripts/app.js"},
      {"a debug compile", [](TStampProject &t) { t.options.debug = true; }, "www/app/scripts/app.js"},
      {"app.js edited in the output", [](TStampProject &t) { WriteBytes(t.out + "www/app/scripts/app.js", "broken"); },
       nullptr},
      {"a style sheet removed from the output", [](TStampProject &t) { QFile::remove(t.out + "www/app/styles/scaled.css"); },
       nullptr},
      {"a view page removed from the output", [](TStampProject &t) { QFile::remove(t.out + "www/app/views/html/About.html"); },
       nullptr},
      // A page edited by hand is made again with its view: the view's cached parts go with the
      // page that compile wrote, not with any file of its name.
      {"a view page edited in the output", [](TStampProject &t) { Append(t.out + "www/app/views/html/Home.html", "<!-- hand -->"); },
       nullptr, kMadeAgain},
      {"a dialog page edited in the output", [](TStampProject &t) { Append(t.out + "www/app/views/html/Confirm.html", "<!-- hand -->"); },
       nullptr},
      {"a view page edited in the output, another view changed", [](TStampProject &t) {
         Append(t.out + "www/app/views/html/Home.html", "<!-- hand -->");
         Edit(t.View("About"), "</Name>", "</Name><Classes>wide</Classes>");
       },
       "www/app/scripts/app.js", kMadeAgain, kAssemble},
      {"a view page edited in the output, the stamp removed", [](TStampProject &t) {
         Append(t.out + "www/app/views/html/Home.html", "<!-- hand -->");
         QFile::remove(t.dir.File("basic/__cache/output.stamp"));
       },
       nullptr, kMadeAgain},
      {"a view page replaced by the page of an earlier compile, the stamp removed", [](TStampProject &t) {
         const QString page = t.out + "www/app/views/html/Home.html";
         const QByteArray was = ReadBytes(page);
         Edit(t.View("Home"), kKnob, "");
         SetTime(t.View("Home"), -3600);
         ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
         ASSERT_NE(ReadBytes(page), was);
         WriteBytes(page, was);
         QFile::remove(t.dir.File("basic/__cache/output.stamp"));
       },
       "www/app/scripts/app.js", kMadeAgain},
      // The stamp is sealed: a line of it lost (here a picture the kept views name) is no stamp.
      {"the stamp without its picture line, the picture gone from the output", [](TStampProject &t) {
         const QString stamp = t.dir.File("basic/__cache/output.stamp");
         QByteArray bytes = ReadBytes(stamp);
         const qsizetype at = bytes.indexOf("\nP __project/pic.png\n");
         ASSERT_GE(at, 0);
         WriteBytes(stamp, bytes.remove(at + 1, qsizetype(sizeof "P __project/pic.png")));
         QFile::remove(t.out + "www/app/images/pic.png");
       },
       nullptr, kAny, kEither, nullptr, nullptr, [](TStampProject &t) {
         WriteBytes(t.dir.File("basic/__project/pic.png"), ReadBytes(t.dir.File("basic/icon.png")));
         Edit(t.View("About"), "<Controls>", "<Controls><Control Role=\"1007\"><Name>Pic</Name>"
              "<Url>__project/pic.png</Url><Width>20</Width><Height>20</Height></Control>");
         AgeTree(t.dir.Path());
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.what);
    TStampProject t;
    const QString &project = t.project, &out = t.out;
    TCompileOptions &options = t.options;
    if (c.prepare)
      c.prepare(t);
    ASSERT_TRUE(Compile(project, out, options).errors.isEmpty());
    const TCompileRun kept = Compile(project, out, options);
    ASSERT_TRUE(kept.errors.isEmpty()) << kept.errors.join('\n').toStdString();
    ASSERT_TRUE(kept.statuses.contains(kKept));
    const auto before = Tree(out);
    struct stat was {};
    if (c.untouched) {
      ASSERT_EQ(::stat(QFile::encodeName(out + c.untouched).constData(), &was), 0);
    }

    c.change(t);
    const TCompileRun run = Compile(project, out, options);
    ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_FALSE(run.statuses.contains(kKept));
    if (c.path != kEither) {
      EXPECT_EQ(run.statuses.contains(kSpliced), c.path == kSplice);
    }
    const auto after = Tree(out);
    if (c.changed)
      EXPECT_NE(after.value(c.changed), before.value(c.changed)) << c.changed;
    else
      EXPECT_EQ(after, before);
    if (c.home != kAny) {
      EXPECT_EQ(run.statuses.contains("Skipping unmodified \"Home\""), c.home == kFromCache)
          << run.statuses.join('\n').toStdString();
    }
    if (c.untouched) {
      struct stat now {};
      ASSERT_EQ(::stat(QFile::encodeName(out + c.untouched).constData(), &now), 0);
      EXPECT_EQ(now.st_ino, was.st_ino) << c.untouched;
      EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec) << c.untouched;
      EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec) << c.untouched;
    }
    auto compared = after;
    if (c.stale) {
      EXPECT_EQ(compared.remove(c.stale), 1);
    }
    EXPECT_EQ(compared, t.FullCompile());
  }
}

// An input whose time is not older than the compile's start, and a compile that reports errors,
// leave no stamp: the next compile assembles the app files again (and reports the errors again).
TEST_F(OutputStampTest, NoStampForRecentInputsOrErrors) {
  TStampProject p;
  const QString &project = p.project, &out = p.out;
  const TCompileOptions &options = p.options;
  auto View = [&p](const QString &name) { return p.View(name); };
  SetTime(View("About"), 120);
  ASSERT_TRUE(Compile(project, out, options).errors.isEmpty());
  EXPECT_FALSE(Compile(project, out, options).statuses.contains(kKept));

  // Newer than the cache, older than the next compile's start.
  QThread::msleep(30);
  QByteArray about = ReadBytes(View("About"));
  // A bad name the translation and the view code both hold, and a repeated error of one view.
  about.replace("</Controls>",
                "<Control Role=\"1010\"><Name>9bad</Name><Languages><Language Code=\"es\">"
                "<text><![CDATA[\"x\"]]></text></Language></Languages></Control>"
                "<Control><Name>NoRole1</Name></Control><Control><Name>NoRole2</Name></Control>"
                "</Controls>");
  WriteBytes(View("About"), about);
  QThread::msleep(30);
  const TCompileRun first = Compile(project, out, options);
  ASSERT_EQ(first.errors.filter("9bad").size(), 1) << first.errors.join('\n').toStdString();
  ASSERT_EQ(first.errors.filter("without role").size(), 2) << first.errors.join('\n').toStdString();
  for (int again = 0; again < 2; ++again) {
    const TCompileRun next = Compile(project, out, options);
    EXPECT_FALSE(next.statuses.contains(kKept));
    EXPECT_TRUE(next.statuses.contains("Skipping unmodified \"About\""));
    EXPECT_EQ(next.errors, first.errors);
  }
}

// Compiles that each put changed parts into the files the one before wrote: the places of the
// parts follow what the previous splice changed (parts growing, shrinking, text beyond ASCII).
TEST_F(OutputStampTest, SplicesInARowEqualFullCompiles) {
  TStampProject t;
  ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
  const std::function<void()> changes[] = {
      [&] { Edit(t.View("About"), "<Controls>", QByteArray("<Controls>") + kNote); },
      [&] { Edit(t.View("Home"), kKnob, ""); },
      [&] { Edit(t.View("Confirm"), "</Name>", "</Name><DialogSize>sm</DialogSize>"); },
      [&] {
        Edit(t.View("About"), "<Name>Note</Name>", "<Name>Memo</Name>");
        Edit(t.View("Home"), "</Controls>", QByteArray(kKnob) + "</Controls>");
      },
      [&] { Edit(t.View("About"), "\xE2\x82\xAC", "euro"); },
  };
  int step = 0;
  for (const auto &change : changes) {
    SCOPED_TRACE(++step);
    change();
    // The edited files older than the compile's start, so that it leaves a stamp for the next
    // step (the others keep their times: touching them would change them too).
    QDirIterator it(t.dir.File("basic/__project/views"), QDir::Files);
    while (it.hasNext())
      if (QFileInfo(it.next()).lastModified() > QDateTime::currentDateTime())
        SetTime(it.filePath(), -3600);
    const TCompileRun run = Compile(t.project, t.out, t.options);
    ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_TRUE(run.statuses.contains(kSpliced));
    EXPECT_EQ(Tree(t.out), t.FullCompile());
  }
}

// The parts record damaged, or a part's bytes edited in the previous app files with their size,
// time and inode kept: the compile after a view changed must not put the view's new part where
// the record says. It assembles the app files in full (the output equals a full compile's) and
// records them afresh, so the next change splices again. Each damage of the record is tried
// sealed again, so that the places and fingerprints themselves are what is checked, and under
// its old seal.
TEST_F(OutputStampTest, ADamagedPartsRecordOrAnEditedPartIsNotSpliced) {
  using TLines = QList<QByteArray>;
  // The record's line of a part ("P <kind> ... <name>").
  const auto line = [](TLines &lines, const QByteArray &kind, const QByteArray &name) -> QByteArray & {
    for (QByteArray &l : lines)
      if (l.startsWith("P " + kind + ' ') && l.endsWith(' ' + name))
        return l;
    ADD_FAILURE() << "no part " << name.toStdString();
    return lines.front();
  };
  // Adds `delta` to field `index` of a part's line: 2, 3, 4 are the place, size and fingerprint
  // in app.js, then the same for fixed.css and scaled.css.
  const auto shift = [line](TLines &lines, const QByteArray &name, int index, qint64 delta) {
    QByteArray &l = line(lines, "V", name);
    QList<QByteArray> fields = l.split(' ');
    ASSERT_GT(fields.size(), index);
    fields[index] = QByteArray::number(fields[index].toLongLong() + delta);
    l = fields.join(' ');
  };
  struct TCase {
    const char *what;
    std::function<void(TLines &)> record;              // a damage of the record's lines, or
    std::function<void(TStampProject &)> files = nullptr; // an edit of the app files
  };
  const TCase cases[] = {
      {"the changed view's place in app.js lowered by 15", [&](TLines &l) { shift(l, "About", 2, -15); }},
      {"the changed view's size in app.js grown by 9", [&](TLines &l) { shift(l, "About", 3, 9); }},
      {"the changed view's place in scaled.css raised by 4", [&](TLines &l) { shift(l, "About", 8, 4); }},
      {"another view's place in app.js lowered by 15", [&](TLines &l) { shift(l, "Home", 2, -15); }},
      {"another view's size in fixed.css cut by 3", [&](TLines &l) { shift(l, "Home", 6, -3); }},
      {"a part's line dropped", [&](TLines &l) { l.removeOne(line(l, "V", "Home")); }},
      {"two parts' lines swapped", [&](TLines &l) {
         const qsizetype home = l.indexOf(line(l, "V", "Home")), about = l.indexOf(line(l, "V", "About"));
         l.swapItemsAt(home, about);
       }},
      {"two parts' places swapped, their names where they were", [&](TLines &l) {
         QByteArray &home = line(l, "V", "Home"), &about = line(l, "V", "About");
         const QByteArray homeName = " Home", aboutName = " About";
         const QByteArray homePlaces = home.chopped(homeName.size()), aboutPlaces = about.chopped(aboutName.size());
         home = aboutPlaces + homeName;
         about = homePlaces + aboutName;
       }},
      {"the record cut short after its first part", [&](TLines &l) {
         const qsizetype first = l.indexOf(line(l, "F", "Header"));
         l = l.mid(0, first + 1);
         l << QByteArray();
       }},
      {"another view's code edited in app.js, its size and time kept", nullptr, [](TStampProject &t) {
         RewriteKeepingTime(t.out + "www/app/scripts/app.js", "caption: \"Volume\"", "caption: \"Volumx\"", true);
       }},
      {"another view's rules edited in scaled.css, its size and time kept", nullptr, [](TStampProject &t) {
         ASSERT_EQ(ReadBytes(t.out + "www/app/styles/scaled.css").count("#Knob1"), 1);
         RewriteKeepingTime(t.out + "www/app/styles/scaled.css", "#Knob1", "#Knob2", true);
       }},
  };
  // Edits About and gives it an older time: the compile after it leaves a stamp.
  const auto changeAbout = [](TStampProject &t, const QByteArray &classes) {
    QByteArray bytes = ReadBytes(t.View("About"));
    const qsizetype at = bytes.indexOf("</Name>");
    ASSERT_GE(at, 0);
    WriteBytes(t.View("About"), bytes.insert(at + 7, "<Classes>" + classes + "</Classes>"));
    SetTime(t.View("About"), -1800);
  };
  for (const TCase &c : cases) {
    for (const bool reseal : {true, false}) {
      if (c.files && !reseal)
        continue;
      SCOPED_TRACE(std::string(c.what) + (c.record && !reseal ? ", under the old seal" : ""));
      TStampProject t;
      ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
      changeAbout(t, "wide");
      if (c.record) {
        const QByteArray sealed = ReadBytes(t.PartsRecord());
        const QByteArray body = OpenedRecord(sealed);
        ASSERT_FALSE(body.isEmpty());
        TLines lines = body.split('\n');
        c.record(lines);
        const QByteArray damaged = lines.join('\n');
        ASSERT_NE(damaged, body);
        WriteBytes(t.PartsRecord(), reseal ? SealedRecord(damaged) : damaged + sealed.mid(body.size()));
      } else {
        c.files(t);
      }
      const TCompileRun run = Compile(t.project, t.out, t.options);
      ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
      EXPECT_FALSE(run.statuses.contains(kSpliced));
      EXPECT_EQ(Tree(t.out), t.FullCompile());

      changeAbout(t, "narrow");
      const TCompileRun next = Compile(t.project, t.out, t.options);
      ASSERT_TRUE(next.success && next.errors.isEmpty()) << next.errors.join('\n').toStdString();
      EXPECT_TRUE(next.statuses.contains(kSpliced));
      EXPECT_EQ(Tree(t.out), t.FullCompile());
    }
  }
}

// A changed view that now reports an error is spliced like any other (the output equals a full
// compile with the same error); that compile leaves no stamp, so the next one, with the error
// mended, assembles everything again.
TEST_F(OutputStampTest, AViewChangeWithAnErrorSplicesAndTheNextCompileAssembles) {
  TStampProject t;
  ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
  const QByteArray bad = "<Control Role=\"1010\"><Name>9bad</Name></Control>";
  Edit(t.View("About"), "<Controls>", "<Controls>" + bad);
  const TCompileRun failing = Compile(t.project, t.out, t.options);
  ASSERT_EQ(failing.errors.filter("9bad").size(), 1) << failing.errors.join('\n').toStdString();
  EXPECT_TRUE(failing.statuses.contains(kSpliced));
  EXPECT_EQ(Tree(t.out), t.FullCompile(failing.errors));

  Edit(t.View("About"), bad, "");
  const TCompileRun mended = Compile(t.project, t.out, t.options);
  ASSERT_TRUE(mended.success && mended.errors.isEmpty()) << mended.errors.join('\n').toStdString();
  EXPECT_FALSE(mended.statuses.contains(kSpliced));
  EXPECT_EQ(Tree(t.out), t.FullCompile());
}

// A splicing compile that cannot write an app file, or is cancelled half-way, leaves the previous
// app files; the next compile's output equals a full compile's.
TEST_F(OutputStampTest, AFailedOrCancelledSpliceLeavesThePreviousFiles) {
  struct TCase {
    const char *what;
    std::function<void(TStampProject &)> arm;
  };
  const TCase cases[] = {
      {"app.js cannot be written",
       [](TStampProject &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel == "www/app/scripts/app.js";
         };
       }},
      {"scaled.css cannot be written",
       [](TStampProject &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel == "www/app/styles/scaled.css";
         };
       }},
      {"cancelled after the changed parts were made",
       [](TStampProject &t) { t.options.cancelOn = [](const QString &s) { return s == kSpliced; }; }},
      {"cancelled at the dialogs",
       [](TStampProject &t) {
         t.options.cancelOn = [](const QString &s) {
           return s == "Preparing the app dialogs containers";
         };
       }},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.what);
    TStampProject t;
    ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
    const auto before = Tree(t.out);
    Edit(t.View("About"), "<Controls>", QByteArray("<Controls>") + kNote);
    c.arm(t);
    const TCompileRun broken = Compile(t.project, t.out, t.options);
    TCompilerModule::WriteFailureHook() = nullptr;
    t.options.cancelOn = nullptr;
    EXPECT_TRUE(broken.statuses.contains(kSpliced));
    EXPECT_TRUE(broken.cancelled || !broken.errors.isEmpty());
    const auto kept = Tree(t.out);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      EXPECT_EQ(kept.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(kept.keys(), before.keys());

    Edit(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>");
    const TCompileRun next = Compile(t.project, t.out, t.options);
    ASSERT_TRUE(next.success && next.errors.isEmpty()) << next.errors.join('\n').toStdString();
    EXPECT_FALSE(next.statuses.contains(kSpliced));
    EXPECT_EQ(Tree(t.out), t.FullCompile());
  }
}

namespace {

// One byte of a file changed in place (the same file, the same size) and the file's times put
// back to the nanosecond, as `touch -r` after an edit would: only its change time tells. The
// byte is the first ASCII letter at or after `at` (its case turned), or the byte at `at` of a
// file without one there.
void FlipByteKeepingTime(const TStampProject &t, const QString &path, qsizetype at) {
  QByteArray bytes = ReadBytes(path);
  ASSERT_LT(at, bytes.size()) << path.toStdString();
  qsizetype pos = at;
  while (pos < bytes.size() && !std::isalpha(uchar(bytes[pos])))
    ++pos;
  if (pos == bytes.size())
    pos = at;
  const char flipped =
      std::isalpha(uchar(bytes[pos])) ? char(bytes[pos] ^ 0x20) : char(~bytes[pos]);
  struct stat was {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
  // The file system's clock may tick coarsely: a write now must get a later change time than
  // the compile's last one, as a user's edit after the compile gets.
  const QString probe = t.dir.File("clock-probe");
  for (int tries = 0;; ++tries) {
    ASSERT_LT(tries, 2000) << "the change time never passed the file's";
    WriteBytes(probe, "x");
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(probe).constData(), &now), 0);
    if (now.st_ctim.tv_sec > was.st_ctim.tv_sec ||
        (now.st_ctim.tv_sec == was.st_ctim.tv_sec && now.st_ctim.tv_nsec > was.st_ctim.tv_nsec))
      break;
    QThread::msleep(1);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(pos));
  ASSERT_EQ(f.write(&flipped, 1), 1);
  f.close();
  const struct timespec times[2] = {was.st_atim, was.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  struct stat now {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
  ASSERT_EQ(now.st_ino, was.st_ino);
  ASSERT_EQ(now.st_size, was.st_size);
  ASSERT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  ASSERT_NE(ReadBytes(path), bytes);
}

// Cordova's config with Android and a splash image from the project's own folder.
void AddAndroidSplash(TStampProject &t) {
  WriteBytes(t.dir.File("basic/__project/splash.png"),
             ReadBytes(FixturePath("compiler/projects/cordova/img/splash.png")));
  Edit(t.project, "<Views>",
       "<Cordova><General><CreateConfig>1</CreateConfig></General><Platforms><Android>1</Android>"
       "</Platforms><Splash><Image>__project/splash.png</Image></Splash></Cordova><Views>");
  AgeTree(t.dir.Path());
}

} // namespace

// An output or a cache file edited in place with its size, time and inode kept (a byte changed,
// then `touch -r`) is not the file the compile wrote: the next compile makes it again, whether
// nothing else changed, another view changed (the changed parts put into the previous files) or
// the views were reordered (the full assembly). Its output then equals a compile of a fresh copy.
TEST_F(OutputStampTest, AnOutputEditedInPlaceWithItsTimePutBackIsMadeAgain) {
  struct TTarget {
    const char *what;
    const char *file;                                // below the project folder
    std::function<qsizetype(const QByteArray &)> at; // where in its bytes
    bool splash = false;
  };
  const TTarget targets[] = {
      {"app.js near its end", "out/www/app/scripts/app.js",
       [](const QByteArray &b) { return b.size() - 40; }},
      // The frame's part lies before every view's: a splice of a later view does not move it.
      {"the frame's part of scaled.css", "out/www/app/styles/scaled.css",
       [](const QByteArray &b) { return b.indexOf("Brand"); }},
      {"a view page", "out/www/app/views/html/About.html",
       [](const QByteArray &b) { return b.size() / 2; }},
      {"a dialog page", "out/www/app/views/html/Confirm.html",
       [](const QByteArray &b) { return b.size() / 2; }},
      {"a made splash screen", "out/res/screens/android/drawable-port-hdpi-screen.png",
       [](const QByteArray &b) { return b.size() / 2; }, true},
      {"a view's cached code", "basic/__cache/About_view.js",
       [](const QByteArray &b) { return b.size() / 2; }},
  };
  struct TChange {
    const char *what;
    std::function<void(TStampProject &)> change;
  };
  const TChange changes[] = {
      {"nothing else changed", [](TStampProject &) {}},
      {"another view changed",
       [](TStampProject &t) { Edit(t.View("Home"), "<Top>100</Top>", "<Top>110</Top>"); }},
      {"the views reordered",
       [](TStampProject &t) {
         Edit(t.project, "<View Name=\"Home\" />\r\n      <View Name=\"About\" />",
              "<View Name=\"About\" />\r\n      <View Name=\"Home\" />");
       }},
  };
  for (const TTarget &target : targets) {
    for (const TChange &change : changes) {
      SCOPED_TRACE(std::string(target.what) + ", " + change.what);
      TStampProject t;
      if (target.splash)
        AddAndroidSplash(t);
      // Written by the first compile, kept (and linked by its backup) by the second.
      ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
      const TCompileRun kept = Compile(t.project, t.out, t.options);
      ASSERT_TRUE(kept.errors.isEmpty()) << kept.errors.join('\n').toStdString();
      ASSERT_TRUE(kept.statuses.contains(kKept));
      const QString path = t.dir.File(target.file);
      const QByteArray written = ReadBytes(path);
      ASSERT_FALSE(written.isEmpty()) << target.file;
      const qsizetype at = target.at(written);
      ASSERT_GE(at, 0);
      FlipByteKeepingTime(t, path, at);

      change.change(t);
      const TCompileRun run = Compile(t.project, t.out, t.options);
      ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
      EXPECT_EQ(Tree(t.out), t.FullCompile());
    }
  }
}

// Compiles of an unchanged project in a row keep every output (each one's backup links the
// files and so moves their change times); a full assembly after them (the views reordered) still
// takes every view, dialog and page as they are, and no compile makes the splash screens again.
TEST_F(OutputStampTest, CompilesOfAnUnchangedProjectInARowRemakeNothing) {
  TStampProject t;
  AddAndroidSplash(t);
  ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      Edit(t.project, "<View Name=\"Home\" />\r\n      <View Name=\"About\" />",
           "<View Name=\"About\" />\r\n      <View Name=\"Home\" />");
      SetTime(t.project, -1800);
    }
    const TCompileRun run = Compile(t.project, t.out, t.options);
    ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_EQ(run.statuses.contains(kKept), round < 2);
    if (round == 2) {
      for (const char *view : {"Home", "About", "Confirm"})
        EXPECT_TRUE(run.statuses.contains(QString("Skipping unmodified \"%1\"").arg(view))) << view;
      EXPECT_EQ(Tree(t.out), t.FullCompile());
    }
    EXPECT_TRUE(run.statuses.contains("Skipping unmodified app splash screens"));
  }
}

// A record beside the cache far larger than any record is written (a damaged disk, a hostile
// project; here a sparse file) is not read: it counts as missing, and the compile makes what it
// would have told apart, its output equal to a compile of a fresh copy.
TEST_F(OutputStampTest, ARecordTooLargeToBeOneIsNotRead) {
  const char *const records[] = {"output.stamp",  "output.parts", ".mavorin-index",
                                 "views.context", "output.pages", "webapp_icon.images"};
  for (const char *record : records) {
    SCOPED_TRACE(record);
    TStampProject t;
    Edit(t.project, "<Views>", "<Webapp><CreateManifest>1</CreateManifest></Webapp><Views>");
    AgeTree(t.dir.Path());
    ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
    ASSERT_TRUE(Compile(t.project, t.out, t.options).statuses.contains(kKept));
    QFile file(t.dir.File("basic/__cache/") + record);
    ASSERT_TRUE(file.exists());
    // Read whole, a terabyte would not fit in memory.
    ASSERT_TRUE(file.resize(qint64(1) << 40)) << file.errorString().toStdString();
    // The views reordered: the full assembly looks at every record.
    Edit(t.project, "<View Name=\"Home\" />\r\n      <View Name=\"About\" />",
         "<View Name=\"About\" />\r\n      <View Name=\"Home\" />");
    const TCompileRun run = Compile(t.project, t.out, t.options);
    ASSERT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_EQ(Tree(t.out), t.FullCompile());
  }
}

namespace {

// What may stand where the compile left a cache file or folder.
// The links leading nowhere outside the project point to a "nowhere" beside its folder.
enum class TDamage {
  Huge,
  Folder,
  LinkToNowhere,
  FolderWithFile,
  LinkToNowhereOutside,
  LinkUpToNowhere
};

const char *DamageName(TDamage damage) {
  switch (damage) {
  case TDamage::Huge:
    return "a sparse terabyte";
  case TDamage::Folder:
    return "an empty folder";
  case TDamage::LinkToNowhere:
    return "a link leading nowhere";
  case TDamage::FolderWithFile:
    return "a folder holding a file";
  case TDamage::LinkToNowhereOutside:
    return "a link to nowhere outside the project, by its full path";
  case TDamage::LinkUpToNowhere:
    return "a link to ../nowhere";
  }
  return "";
}

void PutInPlace(const QString &path, TDamage damage) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0) {
    if (S_ISDIR(info.st_mode))
      ASSERT_TRUE(QDir(path).removeRecursively());
    else
      ASSERT_EQ(::unlink(name.constData()), 0);
  }
  switch (damage) {
  case TDamage::Huge: {
    // Read whole, it would not fit in memory.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(1) << 40)) << file.errorString().toStdString();
    break;
  }
  case TDamage::Folder:
    ASSERT_TRUE(QDir().mkpath(path));
    break;
  case TDamage::LinkToNowhere:
    // Unreadable also for root, which reads a file without read permission all the same.
    ASSERT_EQ(::symlink("nowhere/none", name.constData()), 0);
    break;
  case TDamage::FolderWithFile:
    WriteBytes(path + "/kept.txt", "kept");
    break;
  case TDamage::LinkToNowhereOutside:
    ASSERT_EQ(::symlink(QFile::encodeName(QDir::cleanPath(QFileInfo(path).absolutePath() +
                                                          "/../nowhere"))
                            .constData(),
                        name.constData()),
              0);
    break;
  case TDamage::LinkUpToNowhere:
    ASSERT_EQ(::symlink("../nowhere", name.constData()), 0);
    break;
  }
}

} // namespace

// The cache only saves time. A cache file or record that cannot be used as one (far too large to
// be read, a folder or a link leading nowhere in its place) counts as missing: the compile makes
// it again and writes it where it stood (a folder holding files is left as it is, and the compile
// goes on without that file). Its output, and the next compile's, equal a compile of a fresh copy.
TEST_F(OutputStampTest, ADamagedCacheFileOnlyCostsTime) {
  struct TKind {
    const char *what;
    const char *file;
    const char *alsoRemoved = nullptr; // so that the compile gets to read the damaged file
  };
  const TKind kinds[] = {
      {"a view part", "Home_view.js"},
      {"a view's fixed style", "Home_fixed.css"},
      {"a view's scaled style", "Home_scaled.css"},
      {"a view's pictures", "Home_pictures.txt"},
      {"a view's dialogs", "Home_dialogs.txt"},
      {"a view's errors", "Home_errors.txt"},
      {"a frame part", "Header_view.js"},
      {"a control's script", "Home_Title_control.js", "Home_view.js"},
      {"a control's fixed style", "Home_Title_fixed.css", "Home_view.js"},
      {"the default language", "en_language.js"},
      {"the default language's errors", "en_language.errors.txt"},
      {"a language block", "es_language.js"},
      {"a translation part", "Home.es_translation.js"},
      {"a translation part's errors", "Home.es_translation.errors.txt"},
      {"a function", "sum_function.js"},
      {"a function's errors", "sum_function.errors.txt"},
      {"the record of the cache", ".mavorin-index"},
      {"the view context", "views.context"},
      {"the output stamp", "output.stamp"},
      {"the parts record", "output.parts"},
      {"the pages record", "output.pages"},
      {"a made images record", "webapp_icon.images"},
  };
  // Each kind in its own project; a failed assertion ends only its own kind.
  const auto check = [](const TKind &kind) {
    TStampProject t;
    Edit(t.project, "<Views>", "<Webapp><CreateManifest>1</CreateManifest></Webapp><Views>");
    AgeTree(t.dir.Path());
    const auto fresh = t.FullCompile();
    ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
    const QString cache = t.dir.File("basic/__cache/");
    const QString path = cache + kind.file;
    ASSERT_TRUE(QFileInfo(path).isFile());
    for (const TDamage damage :
         {TDamage::Huge, TDamage::Folder, TDamage::LinkToNowhere, TDamage::FolderWithFile}) {
      SCOPED_TRACE(DamageName(damage));
      PutInPlace(path, damage);
      if (kind.alsoRemoved)
        QFile::remove(cache + kind.alsoRemoved);
      // Nothing kept: the app files are assembled from the cache.
      QFile::remove(t.out + "www/app/scripts/app.js");
      for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TCompileRun run = Compile(t.project, t.out, t.options);
        EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
        EXPECT_EQ(Tree(t.out), fresh);
      }
      if (damage == TDamage::FolderWithFile) {
        EXPECT_EQ(ReadBytes(path + "/kept.txt"), QByteArray("kept"));
      } else {
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
      }
    }
  };
  for (const TKind &kind : kinds) {
    SCOPED_TRACE(kind.what);
    check(kind);
  }
}

// The same for the cache folder itself: a file or a link leading nowhere in its place, wherever
// it points, is removed and the folder made again; nothing is made where the link pointed.
TEST_F(OutputStampTest, ACacheFolderThatIsNoFolderIsMadeAgain) {
  TStampProject t;
  const auto fresh = t.FullCompile();
  ASSERT_TRUE(Compile(t.project, t.out, t.options).errors.isEmpty());
  const QString cache = t.dir.File("basic/__cache");
  for (const TDamage damage : {TDamage::Huge, TDamage::LinkToNowhere,
                               TDamage::LinkToNowhereOutside, TDamage::LinkUpToNowhere}) {
    SCOPED_TRACE(DamageName(damage));
    PutInPlace(cache, damage);
    ASSERT_TRUE(QFile::remove(t.out + "www/app/scripts/app.js"));
    const TCompileRun run = Compile(t.project, t.out, t.options);
    EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_EQ(Tree(t.out), fresh);
    EXPECT_TRUE(QFileInfo(cache).isDir() && !QFileInfo(cache).isSymLink());
    EXPECT_TRUE(QFileInfo(cache + "/Home_view.js").isFile());
    EXPECT_FALSE(QFileInfo::exists(t.dir.File("nowhere")));
    EXPECT_FALSE(QFileInfo::exists(t.dir.File("basic/nowhere")));
  }
}
