// A compile as a careless or hostile user meets it: failures that keep the previous app, one
// compile per output folder, deep nesting, values that try to escape into markup or code, folder
// entries that would copy the output into itself, repeated names, and a cancel from another
// thread.
#include "test_pipeline_util.h"

#include "compiler/outputfiles.h"
#include "shared/appplugins.h"
#include "shared/textfile.h"

#include <QDirIterator>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <optional>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Mavorin::Test;
using Mavorin::Shared::TCompilerModule;
using Mavorin::Shared::TLeftOverCompile;
using Mavorin::Shared::CompilerFiles::TUnfinishedCompileMark;

namespace {

const char *const kLabel = "<Control Role=\"1010\"><Name>%1</Name><Top>10</Top><Left>10</Left>"
                           "<Width>100</Width><Height>20</Height><Text><![CDATA[%2]]></Text>"
                           "</Control>";

QString Label(const QString &name, const QString &text = QStringLiteral("Hi")) {
  return QString::fromLatin1(kLabel).arg(name, text);
}

struct TSnapshot {
  QMap<QString, QByteArray> files;
};

const char *const kKeptFiles[] = {"www/index.html", "www/app/scripts/app.js",
                                  "www/app/scripts/applangs.js", "www/app/styles/fixed.css",
                                  "www/app/styles/scaled.css", "www/app/styles/shared.css",
                                  "www/app/views/html/Main.html"};

// A small project written at test time: App.mvr with the given App children and one view file
// per entry of `views` (name -> the View element's inner XML).
class IntegrityTest : public ::testing::Test {
public:
  void SetUp() override {
    WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/default.css", "body {}");
  }
  QString Project() const { return dir.File("App/App.mvr"); }
  QString Out() const { return dir.File("App/compiled/"); }
  QString ViewFile(const QString &name) const {
    return dir.File("App/__project/views/" + name + ".xml");
  }

  void WriteProject(const QString &appInner) {
    WriteBytes(Project(), ("<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin><App><Name>T</Name>" +
                           appInner + "</App></Mavorin>")
                              .toUtf8());
  }
  void WriteView(const QString &name, const QString &inner, const QString &viewName = QString()) {
    WriteBytes(ViewFile(name),
               ("<?xml version=\"1.0\" encoding=\"utf-8\"?><Mavorin><View><Name>" +
                (viewName.isEmpty() ? name : viewName) + "</Name><Width>320</Width>" +
                "<Height>480</Height>" + inner + "</View></Mavorin>")
                   .toUtf8());
  }
  // One view Main holding `controls`.
  void WriteMain(const QString &controls, const QString &appExtra = QString()) {
    WriteProject("<Views><View Name=\"Main\"/></Views>" + appExtra);
    WriteView("Main", "<Controls>" + controls + "</Controls>");
  }

  QByteArray Output(const QString &rel) const { return ReadBytes(Out() + rel); }
  // The output files a failed compile must keep, as they are now.
  TSnapshot KeptOutput() const {
    TSnapshot snapshot;
    for (const char *f : kKeptFiles)
      snapshot.files[f] = Output(f);
    return snapshot;
  }
  // A fresh app with Label1 compiled (the previous app, its kept files in `before`); then Main
  // gets Label2, which the next compile that succeeds brings. With an icon of its own, the app
  // has it copied into the output.
  void PreviousAppThenLabel2(TSnapshot &before, bool withIcon = false) {
    QDir(dir.File("App")).removeRecursively();
    if (withIcon)
      WriteBytes(dir.File("App/icon.png"), PngWithHeaderOnly(48, 48));
    WriteMain(Label("Label1"), withIcon ? QStringLiteral("<Icon>icon.png</Icon>") : QString());
    const TCompileRun first = Compile(Project(), Out());
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    before = KeptOutput();
    WriteView("Main", "<Controls>" + Label("Label1") + Label("Label2") + "</Controls>");
  }

  // What can stand at the place of a file the compile keeps for itself, other than that file,
  // with the reason the compile names it by. The links lead to places inside the project (one
  // that leads away is refused before); "App/a file" is the user's.
  struct TNotAFile {
    const char *name;
    std::function<bool()> make;
    const char *reason;
  };
  std::vector<TNotAFile> NotAFileAt(const QString &path) {
    WriteBytes(dir.File("App/a file"), "the user's");
    return {
        {"a pipe", [path] { return MakePipe(path); }, "It is a pipe, not a file."},
        {"a folder", [path] { return QDir().mkpath(path); }, "It is a folder, not a file."},
        {"a socket", [path] { return MakeSocket(path); }, "It is not a regular file."},
        {"a link to a file", [this, path] { return QFile::link(dir.File("App/a file"), path); },
         "It is a link, not a file."},
        {"a link to a folder",
         [this, path] { return QFile::link(dir.File("App/__project"), path); },
         "It is a link, not a file."},
        {"a link that leads nowhere",
         [this, path] { return QFile::link(dir.File("App/nothing"), path); },
         "It is a link, not a file."},
    };
  }
  // Takes away what NotAFileAt made at `path` (`made`: what stood there).
  static void RemoveMade(const QString &path, const QFileInfo &made) {
    made.isDir() && !made.isSymLink() ? void(QDir(path).removeRecursively())
                                      : void(QFile::remove(path));
  }

  TempHome home;
  TempDir dir;
};

} // namespace

// Each cause makes the compile fail (error lines, each failure named once, not a success for a
// front end) and leaves the previous app byte for byte; once the cause is gone the next compile
// brings the new app.
TEST_F(IntegrityTest, AFailedCompileKeepsThePreviousApp) {
  struct Case {
    const char *name;
    std::function<void(IntegrityTest &)> breakIt;
    std::function<void(IntegrityTest &)> mendIt;
    const char *errorHas;
  };
  const auto addGoneView = [](IntegrityTest &t) {
    t.WriteProject("<Views><View Name=\"Main\"/><View Name=\"Gone\"/></Views>");
  };
  const auto dropGoneView = [](IntegrityTest &t) {
    t.WriteProject("<Views><View Name=\"Main\"/></Views>");
  };
  const Case cases[] = {
      {"missing view file", addGoneView, dropGoneView, "Missing app file"},
      {"view file is a folder",
       [&](IntegrityTest &t) {
         addGoneView(t);
         QDir().mkpath(t.ViewFile("Gone"));
       },
       [&](IntegrityTest &t) {
         QDir(t.ViewFile("Gone")).removeRecursively();
         dropGoneView(t);
       },
       "cannot be read. It is a folder, not a file."},
      {"unreadable view file",
       [&](IntegrityTest &t) {
         addGoneView(t);
         WriteBytes(t.ViewFile("Gone"), "<Mavorin><View>");
       },
       [&](IntegrityTest &t) {
         QFile::remove(t.ViewFile("Gone"));
         dropGoneView(t);
       },
       ""},
      {"view pages folder is a file",
       [](IntegrityTest &t) {
         QDir(t.Out() + "www/app/views/html").removeRecursively();
         WriteBytes(t.Out() + "www/app/views/html", "not a folder");
       },
       [](IntegrityTest &t) { QFile::remove(t.Out() + "www/app/views/html"); }, ""},
      {"app.js cannot be written",
       [](IntegrityTest &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel == "www/app/scripts/app.js";
         };
       },
       [](IntegrityTest &) { TCompilerModule::WriteFailureHook() = nullptr; },
       "No space left on device"},
      {"shared.css cannot be written",
       [](IntegrityTest &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel == "www/app/styles/shared.css";
         };
       },
       [](IntegrityTest &) { TCompilerModule::WriteFailureHook() = nullptr; },
       "No space left on device"},
      {"the view page cannot be written",
       [](IntegrityTest &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel.startsWith("www/app/views/html/");
         };
       },
       [](IntegrityTest &) { TCompilerModule::WriteFailureHook() = nullptr; },
       "No space left on device"},
      // Written again by every stage with a marker in it: named once all the same.
      {"index.html cannot be written",
       [](IntegrityTest &) {
         TCompilerModule::WriteFailureHook() = [](const QString &rel) {
           return rel == "www/index.html";
         };
       },
       [](IntegrityTest &) { TCompilerModule::WriteFailureHook() = nullptr; },
       "No space left on device"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TSnapshot before;
    ASSERT_NO_FATAL_FAILURE(PreviousAppThenLabel2(before));
    c.breakIt(*this);
    const TCompileRun failed = Compile(Project(), Out());
    c.mendIt(*this);
    EXPECT_FALSE(failed.errors.isEmpty());
    EXPECT_TRUE(failed.errors.join('\n').contains(c.errorHas))
        << failed.errors.join('\n').toStdString();
    EXPECT_EQ(QStringList(failed.errors).removeDuplicates(), 0)
        << "a failure named twice: " << failed.errors.join('\n').toStdString();
    for (const char *f : {"www/index.html", "www/app/scripts/app.js"})
      EXPECT_EQ(Output(f), before.files[f]) << f;
    if (QString(c.name) != "view pages folder is a file") {
      for (const char *f : kKeptFiles)
        EXPECT_EQ(Output(f), before.files[f]) << f;
    }
    EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-previous"));

    const TCompileRun mended = Compile(Project(), Out());
    EXPECT_TRUE(mended.success && mended.errors.isEmpty())
        << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(ReadOut(Out() + "www/app/scripts/app.js").contains("Label2: {"));
    EXPECT_TRUE(ReadOut(Out() + "www/app/views/html/Main.html").contains("Label2"));
  }
}

TEST_F(IntegrityTest, ACancelledCompileKeepsThePreviousApp) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray appJs = Output("www/app/scripts/app.js");
  const QByteArray index = Output("www/index.html");
  WriteView("Main", "<Controls>" + Label("Label1") + Label("Label2") + "</Controls>");
  TCompileOptions options;
  options.cancelOn = [](const QString &s) { return s == "Preparing app plugins objects"; };
  const TCompileRun run = Compile(Project(), Out(), options);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.success);
  EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
  EXPECT_EQ(Output("www/index.html"), index);
}

// A compile that does not end, cancelled while it makes the app or while the step that rewrites
// it runs (the CLI's code minimizer, here one that rewrites app.js in place), leaves the previous
// app byte for byte, and the step's second part never runs. Without a previous app it leaves
// nothing that looks like one: no index.html, and the mark saying so, which the serving side
// reads as no app to serve. The next compile finds no app to keep in it either (cancelled, it
// leaves no index.html again); one that ends makes the app and takes the mark away.
TEST_F(IntegrityTest, ACompileThatDoesNotEndLeavesThePreviousAppOrNone) {
  const QString mark = Out() + TUnfinishedCompileMark::FileName();
  const QString index = Out() + "www/index.html";
  const QString cache = dir.File("App/__cache/");
  const auto compile = [&](bool cancelInStages, bool cancelInStep, bool *stepKept = nullptr) {
    TCompilerModule m;
    m.SetTemplateDir(TestTemplate());
    QStringList statuses;
    m.OnCompilerStatus = [&](TCompilerModule *, const QString &s, bool &cancel) {
      statuses << s;
      cancel = cancel || (cancelInStages && s == "Preparing app plugins objects");
    };
    m.OnCompiled = [&](TCompilerModule *c) {
      WriteBytes(Out() + "www/app/scripts/app.js", "minimized");
      if (cancelInStep)
        c->Cancel();
    };
    m.OnPutInPlace = [&](TCompilerModule *) {
      if (stepKept)
        *stepKept = true;
    };
    m.CompileFromFile(Project(), Out());
    EXPECT_EQ(m.Success(), !cancelInStages && !cancelInStep);
    return statuses;
  };
  for (const bool previous : {true, false}) {
    for (const bool inStep : {false, true}) {
      SCOPED_TRACE(std::string(previous ? "with a previous app" : "first compile") +
                   (inStep ? ", cancelled in the step" : ", cancelled in the stages"));
      QDir(dir.File("App")).removeRecursively();
      WriteMain(Label("Label1"));
      QMap<QString, QByteArray> before;
      if (previous) {
        ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
        before = FilesBelow(Out() + "www");
        WriteView("Main", "<Controls>" + Label("Label1") + Label("Label2") + "</Controls>");
      }
      bool stepKept = false;
      const QStringList said = compile(!inStep, inStep, &stepKept);
      EXPECT_FALSE(stepKept);
      EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-previous"));
      if (previous) {
        EXPECT_EQ(FilesBelow(Out() + "www"), before);
        EXPECT_TRUE(said.contains("The previous app files have been kept"));
        EXPECT_FALSE(QFileInfo::exists(mark));
        EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), cache), TLeftOverCompile::None);
        continue;
      }
      EXPECT_FALSE(QFileInfo::exists(index)) << "a first compile that did not end looks whole";
      EXPECT_TRUE(TUnfinishedCompileMark::HoldsNoWholeApp(Out()));
      EXPECT_TRUE(said.contains(
          "No previous app to put back: the output folder holds no app until a compile ends"))
          << said.join('\n').toStdString();
      EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), cache),
                TLeftOverCompile::NoWholeApp);
      EXPECT_TRUE(QFileInfo::exists(mark));

      compile(true, false);
      EXPECT_FALSE(QFileInfo::exists(index)) << "what the first one left was kept as an app";
      EXPECT_TRUE(TUnfinishedCompileMark::HoldsNoWholeApp(Out()));
      compile(false, false);
      EXPECT_TRUE(QFileInfo::exists(index));
      EXPECT_FALSE(QFileInfo::exists(mark));
      EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), cache), TLeftOverCompile::None);
    }
  }
}

// A first compile makes its page under a name of its own and puts it at www/index.html once
// every other app file is written, before the after-build program (which may read it): a
// compile ended at any moment before (a kill leaves the output as it is at that moment) leaves
// no index.html beside a half-made app, also over what a killed first compile left (its page
// goes at once). The page has the bytes a compile over a previous app gives it. One cancelled
// anywhere leaves neither the page nor the one it was making.
TEST_F(IntegrityTest, AFirstCompileWritesItsPageLast) {
  const QString index = Out() + "www/index.html";
  const QString mark = Out() + TUnfinishedCompileMark::FileName();
  const QString afterBuild = "Launching after build configured executable: true";
  const QString extra = "<AfterBuild>true</AfterBuild><ProWebApp><CreateManifest>1"
                        "</CreateManifest></ProWebApp>";
  // The staged pages and other temporary files of the page's folder.
  const auto temporaries = [&] {
    QStringList found;
    for (const QString &name : QDir(Out() + "www").entryList(QDir::Files | QDir::Hidden))
      if (Mavorin::Shared::IsTemporaryFileName(name))
        found << name;
    return found;
  };
  const pid_t ended = ::fork();
  if (ended == 0)
    ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  struct Case {
    const char *name;
    bool leftByAKill; // the output a killed first compile left: its page and its staged page
  };
  for (const Case &c : {Case{"an empty output folder", false},
                        Case{"what a killed first compile left", true}}) {
    SCOPED_TRACE(c.name);
    QDir(dir.File("App")).removeRecursively();
    WriteMain(Label("Label1"), extra);
    if (c.leftByAKill) {
      ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
      WriteBytes(mark, "no whole app\n");
      WriteBytes(Out() + "www/" +
                     Mavorin::Shared::TemporaryFileName("index.html", ended, 0),
                 "<!-- USER_SCRIPTS -->");
    }
    QStringList withPage;
    TCompileOptions options;
    options.cancelOn = [&](const QString &status) {
      if (QFileInfo::exists(index))
        withPage << status;
      return false;
    };
    const TCompileRun first = Compile(Project(), Out(), options);
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    // (Over what a killed compile left, its page is there until the compile starts to write.)
    const QStringList expected =
        c.leftByAKill ? QStringList{"Compiling \"App\" app", afterBuild} : QStringList{afterBuild};
    EXPECT_EQ(withPage, expected) << "the page stood while the app was made";
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(mark));
    const QByteArray page = Output("www/index.html");
    EXPECT_TRUE(page.contains("manifest.json")) << "not the whole page";
    ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
    EXPECT_EQ(Output("www/index.html"), page) << "not the page a compile over an app makes";
  }
  for (const char *at : {"All required files has been copied", "Preparing app plugins objects",
                         "Preparing the Progressive WebApp manifest"}) {
    SCOPED_TRACE(at);
    QDir(Out()).removeRecursively();
    TCompileOptions options;
    options.cancelOn = [&](const QString &status) { return status == at; };
    const TCompileRun run = Compile(Project(), Out(), options);
    EXPECT_TRUE(run.cancelled);
    EXPECT_FALSE(QFileInfo::exists(index));
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_TRUE(TUnfinishedCompileMark::HoldsNoWholeApp(Out()));
  }
}

// The step's two parts of a compile that ends, both while the previous app is still aside (a
// compile killed in either leaves that app whole to put back). What the second puts in place is
// not taken for the compile's own output: the next compile without the step gives the bytes a
// compile gives.
TEST_F(IntegrityTest, TheStepThatRewritesTheAppRunsInTwoParts) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray plain = Output("www/app/scripts/app.js");
  const QString backup = Out() + ".mavorin-previous";
  QStringList steps;
  TCompilerModule m;
  m.SetTemplateDir(TestTemplate());
  m.OnCompiled = [&](TCompilerModule *) {
    steps << (QFileInfo::exists(backup) ? "prepared, previous app aside" : "prepared");
    WriteBytes(Out() + "www/app/scripts/app.js.min", "minimized");
  };
  m.OnPutInPlace = [&](TCompilerModule *) {
    steps << (QFileInfo::exists(backup) ? "put in place, previous app aside" : "put in place");
    ASSERT_TRUE(QFile::remove(Out() + "www/app/scripts/app.js"));
    ASSERT_TRUE(QFile::rename(Out() + "www/app/scripts/app.js.min",
                              Out() + "www/app/scripts/app.js"));
  };
  m.CompileFromFile(Project(), Out());
  EXPECT_TRUE(m.Success());
  EXPECT_EQ(steps,
            QStringList({"prepared, previous app aside", "put in place, previous app aside"}));
  EXPECT_FALSE(QFileInfo::exists(backup));
  EXPECT_EQ(Output("www/app/scripts/app.js"), "minimized");
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  EXPECT_EQ(Output("www/app/scripts/app.js"), plain);
}

// A compile that ended before it could put the files back (a crash) left its backup: the next
// compile starts from that last complete app.
TEST_F(IntegrityTest, ABackupLeftByADeadCompileIsPutBackFirst) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray appJs = Output("www/app/scripts/app.js");
  WriteBytes(Out() + ".mavorin-previous/www/app/scripts/app.js", appJs);
  WriteBytes(Out() + "www/app/scripts/app.js", "half");
  TCompilerModule::WriteFailureHook() = [](const QString &rel) {
    return rel == "www/app/scripts/app.js";
  };
  const TCompileRun failed = Compile(Project(), Out());
  TCompilerModule::WriteFailureHook() = nullptr;
  EXPECT_FALSE(failed.errors.isEmpty());
  EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
}

// The preview serves the output folder without compiling: a backup a dead compile left is put
// back first, unless a compile holds the folder (it puts the files back itself). A backup keeps
// its files side by side, named by their paths; one an earlier program left keeps the folders.
// What else the dead compile left goes too, as with the next compile: the temporary files of its
// writes in the output and cache folders, then its mark (kept when the cache folder is not
// named, for the next compile to sweep it).
TEST_F(IntegrityTest, ABackupLeftByADeadCompileIsPutBackBeforeServing) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray appJs = Output("www/app/scripts/app.js");
  const QByteArray page = Output("www/app/views/html/Main.html");
  for (const bool flat : {true, false}) {
    SCOPED_TRACE(flat ? "side by side" : "in folders");
    const QString previous = Out() + ".mavorin-previous/";
    WriteBytes(previous + (flat ? "www%2Fapp%2Fscripts%2Fapp.js" : "www/app/scripts/app.js"), appJs);
    WriteBytes(previous + (flat ? "www%2Fapp%2Fviews%2Fhtml%2FMain.html"
                                : "www/app/views/html/Main.html"),
               page);
    WriteBytes(Out() + "www/app/scripts/app.js", "template");
    QFile::remove(Out() + "www/app/views/html/Main.html");
    {
      Mavorin::Shared::CompilerFiles::TOutputFolderLock held;
      ASSERT_EQ(held.TryLock(Out()),
                Mavorin::Shared::CompilerFiles::TOutputFolderLock::TResult::Locked);
      EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out()), TLeftOverCompile::FolderInUse);
      EXPECT_EQ(Output("www/app/scripts/app.js"), "template");
    }
    EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out()),
              TLeftOverCompile::PreviousAppPutBack);
    EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
    EXPECT_EQ(Output("www/app/views/html/Main.html"), page);
    EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-previous"));
    EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out()), TLeftOverCompile::None)
        << "nothing left to put back";
  }

  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const QString mark = Out() + TUnfinishedCompileMark::FileName();
  const QString cache = Out() + "../__cache/";
  const QStringList leftOvers = {
      Out() + "www/app/scripts/" + Mavorin::Shared::TemporaryFileName("app.js", child, 0),
      cache + Mavorin::Shared::TemporaryFileName("Main_view.js", child, 0)};
  for (const bool cacheNamed : {false, true}) {
    SCOPED_TRACE(cacheNamed ? "cache folder named" : "cache folder not named");
    WriteBytes(mark, "");
    WriteBytes(Out() + ".mavorin-previous/www%2Fapp%2Fscripts%2Fapp.js", appJs);
    WriteBytes(Out() + "www/app/scripts/app.js", "template");
    for (const QString &file : leftOvers)
      WriteBytes(file, "");
    EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), cacheNamed ? cache : QString()),
              TLeftOverCompile::PreviousAppPutBack);
    EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
    EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-previous"));
    EXPECT_EQ(QFileInfo::exists(mark), !cacheNamed);
    for (const QString &file : leftOvers)
      EXPECT_EQ(QFileInfo::exists(file), !cacheNamed) << file.toStdString();
  }
  // A mark without a backup is finished all the same.
  WriteBytes(mark, "");
  WriteBytes(leftOvers[1], "");
  EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), cache), TLeftOverCompile::None);
  EXPECT_FALSE(QFileInfo::exists(mark));
  EXPECT_FALSE(QFileInfo::exists(leftOvers[1]));
}

// The place the compile moves the previous app's backup to when the new app stands: something
// other than a folder there (before the compile, or put there while it runs) is named and left as
// it is, and the compile fails with the previous app byte for byte: before it writes anything,
// or, when the backup cannot be moved there at the end, with the backup put back whole. Once it is
// gone the next compile brings the new app and leaves nothing there.
TEST_F(IntegrityTest, ABackupThatCannotBeDroppedIsPutBack) {
  const QString dropped = Out() + ".mavorin-dropped";
  for (const bool meanwhile : {false, true}) {
    SCOPED_TRACE(meanwhile ? "put there while the compile runs" : "there before the compile");
    TSnapshot before;
    ASSERT_NO_FATAL_FAILURE(PreviousAppThenLabel2(before));
    const QMap<QString, QByteArray> www = FilesBelow(Out() + "www");
    if (!meanwhile)
      WriteBytes(dropped, "the user's");
    TCompileOptions options;
    options.cancelOn = [&](const QString &status) {
      if (meanwhile && status == "Preparing app plugins objects")
        WriteBytes(dropped, "the user's");
      return false;
    };
    const TCompileRun run = Compile(Project(), Out(), options);
    EXPECT_EQ(run.errors.filter(".mavorin-dropped").size(), 1) << run.errors.join('\n').toStdString();
    EXPECT_EQ(run.errors.size(), 1) << run.errors.join('\n').toStdString();
    EXPECT_EQ(FilesBelow(Out() + "www"), www);
    EXPECT_EQ(ReadBytes(dropped), "the user's");
    EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-previous"));
    EXPECT_FALSE(QFileInfo::exists(Out() + TUnfinishedCompileMark::FileName()));
    ASSERT_TRUE(QFile::remove(dropped));
    const TCompileRun mended = Compile(Project(), Out());
    EXPECT_TRUE(mended.success && mended.errors.isEmpty()) << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(ReadOut(Out() + "www/app/scripts/app.js").contains("Label2: {"));
    EXPECT_FALSE(QFileInfo::exists(dropped));
  }
}

TEST_F(IntegrityTest, OneCompilePerOutputFolder) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray appJs = Output("www/app/scripts/app.js");
  Mavorin::Shared::CompilerFiles::TOutputFolderLock held;
  ASSERT_EQ(held.TryLock(Out()),
            Mavorin::Shared::CompilerFiles::TOutputFolderLock::TResult::Locked);
  WriteView("Main", "<Controls>" + Label("Label2") + "</Controls>");
  const TCompileRun second = Compile(Project(), Out());
  ASSERT_EQ(second.errors.size(), 1);
  EXPECT_TRUE(second.errors[0].contains("in use by another compile")) << second.errors[0].toStdString();
  EXPECT_FALSE(second.success);
  EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
  held.Release();
  const TCompileRun third = Compile(Project(), Out());
  EXPECT_TRUE(third.success && third.errors.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Out() + ".mavorin-compile.lock"));
}

// The temporary file of a write whose process was killed (a compile or a copy ended with
// kill -9) goes with the next compile, under the output folder's lock, however young it is: it
// would ship with the app, or stay in the cache folder for good. One of a process still running, a
// user's file that only looks alike and the Cordova tools' folders are left alone; the copies of
// the template and of an app folder take no temporary file.
TEST_F(IntegrityTest, LeftOverTemporaryFilesInTheOutputGoWithTheNextCompile) {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const qint64 ended = child;
  const QString tmp = Mavorin::Shared::TemporaryFileName("x", ended, 0);
  WriteMain(Label("Label1"), "<Files><Folders><File Path=\"assets\"/></Folders></Files>");
  WriteBytes(dir.File("App/assets/a.txt"), "a");
  WriteBytes(dir.File("App/assets/") + tmp, "");
  TCompileOptions options;
  options.templateDir = dir.File("template/");
  ASSERT_TRUE(
      Mavorin::Shared::TSysUtils::CopyDirectoryContents(TestTemplate(), options.templateDir));
  WriteBytes(options.templateDir + "www/app/scripts/" + tmp, "");
  ASSERT_TRUE(Compile(Project(), Out(), options).errors.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(Out() + "www/app/files/assets/a.txt"));
  EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/files/assets/" + tmp)) << "not copied";
  EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/scripts/" + tmp)) << "not copied";
  const QByteArray appJs = Output("www/app/scripts/app.js");
  struct Case {
    QString file;
    bool removed;
  };
  const Case cases[] = {
      {"www/" + Mavorin::Shared::TemporaryFileName("pluginscomps.js", ended, 0), true},
      {"www/" + tmp, true},
      {"www/app/scripts/" + Mavorin::Shared::TemporaryFileName("app.js", ended, 4), true},
      {"www/app/files/assets/" + tmp, true},
      {Mavorin::Shared::TemporaryFileName("config.xml", ended, 0), true},
      {"www/" + Mavorin::Shared::TemporaryFileName("y", 1, 0), false},
      {"www/x.mavorin-tmp-" + QString::number(ended) + "-0", false},
      {"platforms/" + tmp, false},
      // The records beside the cache are written the same way.
      {"../__cache/" + Mavorin::Shared::TemporaryFileName("output.stamp", ended, 0), true},
      {"../__cache/" + Mavorin::Shared::TemporaryFileName("output.parts", ended, 2), true},
      {"../__cache/" + Mavorin::Shared::TemporaryFileName("output.stamp", 1, 0), false},
  };
  for (const Case &c : cases)
    WriteBytes(Out() + c.file, "");
  // The compile that left them was killed: its mark is still in the output folder.
  WriteBytes(Out() + TUnfinishedCompileMark::FileName(), "");
  const TCompileRun run = Compile(Project(), Out(), options);
  EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
  for (const Case &c : cases)
    EXPECT_EQ(QFileInfo::exists(Out() + c.file), !c.removed) << c.file.toStdString();
  EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
  EXPECT_FALSE(QFileInfo::exists(Out() + TUnfinishedCompileMark::FileName()));
}

// A compile marks the output folder before it writes and removes the mark when it ends, whatever
// its result, so that only a compile that did not end leaves it, and a first compile that was
// cancelled or could not make all its app files, whose files are no app. Every compile sweeps the output
// folder for left-over temporary files (a code minimizer that was killed leaves one after a
// compile that ended); the cache folder, which only a compile writes, only when it finds the
// mark: after one that ended there is nothing to sweep there, and the sweep lists the whole
// cache folder.
TEST_F(IntegrityTest, OnlyACompileThatDidNotEndLeavesItsMarkAndAsksForTheSweep) {
  const QString mark = Out() + TUnfinishedCompileMark::FileName();
  struct Case {
    const char *name;
    std::function<void(IntegrityTest &)> prepare;
    bool cancel;
    bool succeeds;
    bool markStays; // a first compile that did not make its whole app: its files are no app
  };
  const auto previousApp = [](IntegrityTest &t) {
    t.WriteMain(Label("Label1"));
    ASSERT_TRUE(Compile(t.Project(), t.Out()).errors.isEmpty());
    t.WriteMain(Label("Label1") + Label("Label2"));
  };
  const Case cases[] = {
      {"first compile is cancelled", [](IntegrityTest &t) { t.WriteMain(Label("Label1")); }, true,
       false, true},
      {"succeeds", [](IntegrityTest &t) { t.WriteMain(Label("Label1")); }, false, true, false},
      {"first compile fails on an app file",
       [](IntegrityTest &t) {
         t.WriteMain(Label("Label1"));
         t.WriteProject("<Views><View Name=\"Main\"/><View Name=\"Gone\"/></Views>");
       },
       false, false, true},
      {"fails on an app file",
       [](IntegrityTest &t) {
         t.WriteMain(Label("Label1"));
         ASSERT_TRUE(Compile(t.Project(), t.Out()).errors.isEmpty());
         t.WriteProject("<Views><View Name=\"Main\"/><View Name=\"Gone\"/></Views>");
       },
       false, false, false},
      {"is cancelled", previousApp, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(dir.File("App")).removeRecursively();
    ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
    bool markedWhileWriting = false;
    TCompileOptions options;
    options.cancelOn = [&](const QString &status) {
      if (status == "All required files has been copied")
        markedWhileWriting = QFileInfo::exists(mark);
      return c.cancel && status == "Preparing app plugins objects";
    };
    const TCompileRun run = Compile(Project(), Out(), options);
    EXPECT_EQ(run.success && run.errors.isEmpty(), c.succeeds)
        << run.errors.join('\n').toStdString();
    EXPECT_EQ(run.cancelled, c.cancel);
    EXPECT_TRUE(markedWhileWriting);
    EXPECT_EQ(QFileInfo::exists(mark), c.markStays);
  }

  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const QString inOutput = "www/app/scripts/" + Mavorin::Shared::TemporaryFileName("app.js", child, 0);
  const QString inCache = "../__cache/" + Mavorin::Shared::TemporaryFileName("Main_view.js", child, 0);
  const QStringList leftOvers = {inOutput, inCache};
  for (const QString &f : leftOvers)
    WriteBytes(Out() + f, "");
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Out() + inOutput)) << "the output folder is swept every time";
  EXPECT_TRUE(QFileInfo::exists(Out() + inCache)) << "not looked for in the cache folder";
  WriteBytes(Out() + inOutput, "");
  WriteBytes(mark, "");
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  for (const QString &f : leftOvers)
    EXPECT_FALSE(QFileInfo::exists(Out() + f)) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(mark));
}

// Something other than a file at the mark's place is no mark, and the compile cannot mark its
// folder: it names what stands there, in the words of any file something stands in the way of,
// and fails before it writes anything, the previous app byte for byte. A pipe there is neither
// opened nor waited on, by the compile or by Run's put-back step, which passes it over. Nothing
// of it is removed; once it is gone the next compile brings the new app.
TEST_F(IntegrityTest, SomethingOtherThanAFileAtTheMarkIsNamedAndLeftAsItIs) {
  const QString mark = Out() + TUnfinishedCompileMark::FileName();
  for (const TNotAFile &c : NotAFileAt(mark)) {
    SCOPED_TRACE(c.name);
    TSnapshot before;
    ASSERT_NO_FATAL_FAILURE(PreviousAppThenLabel2(before));
    WriteBytes(dir.File("App/a file"), "the user's");
    const QMap<QString, QByteArray> www = FilesBelow(Out() + "www");
    ASSERT_TRUE(c.make());
    const QFileInfo made(mark);
    TCompileRun run;
    {
      std::optional<PipeWatchdog> watchdog;
      if (QString(c.name) == "a pipe")
        watchdog.emplace(mark);
      run = Compile(Project(), Out());
      EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), dir.File("App/__cache/")),
                TLeftOverCompile::None);
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
      }
    }
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.errors, QStringList("Cannot write file \"" + mark + "\". " + c.reason));
    EXPECT_EQ(FilesBelow(Out() + "www"), www);
    const QFileInfo after(mark);
    EXPECT_TRUE(after.isSymLink() == made.isSymLink() && after.isDir() == made.isDir() &&
                after.exists() == made.exists())
        << "what stood there was changed";
    EXPECT_EQ(ReadBytes(dir.File("App/a file")), "the user's");
    RemoveMade(mark, made);
    const TCompileRun mended = Compile(Project(), Out());
    EXPECT_TRUE(mended.success && mended.errors.isEmpty())
        << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(Output("www/app/scripts/app.js").contains("Label2"));
  }
}

// The backup folder's place holding something other than a folder (a link to a folder of the
// user's, a pipe, a file) is not the compile's: the compile names it as a folder that cannot be
// made and fails before it writes anything, and Run's put-back step takes nothing from it;
// nothing the link leads to is moved, and what stood there is left as it is.
TEST_F(IntegrityTest, SomethingOtherThanAFolderAtTheBackupsPlaceIsNamedAndLeftAsItIs) {
  const QString backup = Out() + ".mavorin-previous";
  const QString mine = dir.File("App/mine/");
  struct Case {
    const char *name;
    std::function<bool()> make;
  };
  const Case cases[] = {
      {"a link to a folder of the user's", [&] { return QFile::link(mine, backup); }},
      {"a pipe", [&] { return MakePipe(backup); }},
      {"a file", [&] { return WriteBytes(backup, "the user's"), true; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TSnapshot before;
    ASSERT_NO_FATAL_FAILURE(PreviousAppThenLabel2(before));
    WriteBytes(mine + "www%2Fapp%2Fscripts%2Fapp.js", "the user's");
    const QMap<QString, QByteArray> www = FilesBelow(Out() + "www");
    ASSERT_TRUE(c.make());
    TCompileRun run;
    {
      std::optional<PipeWatchdog> watchdog;
      if (QString(c.name) == "a pipe")
        watchdog.emplace(backup);
      run = Compile(Project(), Out());
      WriteBytes(Out() + TUnfinishedCompileMark::FileName(), "");
      EXPECT_EQ(TCompilerModule::RestoreLeftOverAppFiles(Out(), dir.File("App/__cache/")),
                TLeftOverCompile::None);
      if (watchdog) {
        EXPECT_FALSE(watchdog->Released()) << "the pipe was opened";
      }
    }
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.errors, QStringList("Cannot write in the output folder " + backup + "/: " +
                                      QString::fromLocal8Bit(std::strerror(EEXIST))));
    EXPECT_EQ(FilesBelow(Out() + "www"), www);
    EXPECT_EQ(ReadBytes(mine + "www%2Fapp%2Fscripts%2Fapp.js"), "the user's") << "moved";
    const QFileInfo left(backup);
    EXPECT_TRUE(left.exists() || left.isSymLink()) << "what stood there is gone";
    ASSERT_TRUE(QFile::remove(backup));
    const TCompileRun mended = Compile(Project(), Out());
    EXPECT_TRUE(mended.success && mended.errors.isEmpty())
        << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(Output("www/app/scripts/app.js").contains("Label2"));
  }
}

// Containers nested far beyond the bound: one error line naming the view, no crash, and a
// script that still parses.
TEST_F(IntegrityTest, DeepNestingIsCutAtTheBoundWithOneErrorLine) {
  const int levels = 100000;
  QString controls;
  controls.reserve(levels * 80);
  for (int i = 0; i < levels; ++i)
    controls += QStringLiteral("<Control Role=\"1001\"><Name>C%1</Name><Controls>").arg(i);
  controls += Label("Deepest");
  for (int i = 0; i < levels; ++i)
    controls += QStringLiteral("</Controls></Control>");
  WriteMain(controls);
  const TCompileRun run = Compile(Project(), Out());
  EXPECT_TRUE(run.success);
  ASSERT_EQ(run.errors.size(), 1) << run.errors.join('\n').toStdString();
  EXPECT_TRUE(run.errors[0].contains("256") && run.errors[0].contains("\"Main\""));
  const QString appJs = ReadOut(Out() + "www/app/scripts/app.js");
  EXPECT_TRUE(appJs.contains("C255: {"));
  EXPECT_FALSE(appJs.contains("C256: {"));
  EXPECT_FALSE(ReadOut(Out() + "www/app/views/html/Main.html").contains("C256"));
  EXPECT_EQ(NodeCheck(Out() + "www/app/scripts/app.js"), QString());
  // The cached view reports the same error again.
  const TCompileRun again = Compile(Project(), Out());
  EXPECT_TRUE(again.statuses.contains("Skipping unmodified \"Main\""));
  EXPECT_EQ(again.errors, run.errors);
}

// Values that would close their string, attribute or rule: the scripts still parse, the page
// holds no element the project did not ask for, and the bad names are reported.
TEST_F(IntegrityTest, HostileValuesStayInsideTheirLiteralsAndAttributes) {
  WriteBytes(home.Path() + "Documents/Quenlix/Mavorin/Themes/x\" onload=\"alert(1).css", "a{}");
  WriteBytes(dir.File("App/style.css"), "b{}");
  const QString app =
      "<Theme>x\" onload=\"alert(1)</Theme>"
      "<Translations><Language><Code>es</Code><Name>Es</Name></Language></Translations>"
      "<Resources><Resource><Name>a:alert(1),b</Name><Value><![CDATA[\"v\"]]></Value>"
      "<Languages><Language Code=\"es\"><Value><![CDATA[\"w\"]]></Value></Language></Languages>"
      "</Resource></Resources>"
      "<Files><Styles><File Path=\"style.css\" Query=\"v=1&quot;&gt;&lt;script&gt;alert(1)&lt;/"
      "script&gt;\"/></Styles>"
      "<Scripts><File Path=\"https://x.org/a.js&quot;&gt;&lt;/script&gt;&lt;script&gt;alert(1)//"
      "\"/></Scripts></Files>"
      "<Frames><Frame Name=\"Panel\"/></Frames>";
  const QString controls =
      "<Control Role=\"1010\"><Name>L1</Name><Input>in\"+alert(1)+\"</Input>"
      "<Languages><Language Code=\"es\"><text><![CDATA[\"t\"]]></text>"
      "<bad-key><![CDATA[1]]></bad-key></Language></Languages></Control>"
      "<Control Role=\"1010\"><Name>X];alert(1);//</Name></Control>"
      "<Control Role=\"4008\"><Name>D1</Name><Value>2020\"+alert(1)+\"</Value></Control>"
      "<Control Role=\"4009\"><Name>T1</Name><Value>10\"+alert(1)+\"</Value></Control>"
      "<Control Role=\"3001\"><Name>B1</Name><Size>sm\"+alert(1)+\"</Size>"
      "<NormalStyle>color: red; } body { display: none } .x { color: blue</NormalStyle>"
      "<HoverStyle>content: \"{ }\"; color: red</HoverStyle></Control>"
      "<Control Role=\"1002\"><Name>F1</Name><FrameView>Panel &amp;&amp; (alert(1))</FrameView>"
      "</Control>";
  WriteProject("<Views><View Name=\"Main\"/></Views>" + app);
  WriteView("Main",
            "<Classes>c\"+alert(1)+\"</Classes><TransitionName>t\"+alert(1)+\"</TransitionName>"
            "<Controls>" +
                controls + "</Controls>");
  WriteView("Panel", "<IsFrame>True</IsFrame><Controls/>");
  const TCompileRun run = Compile(Project(), Out());
  const QString errors = run.errors.join('\n');
  for (const char *reported :
       {"Invalid resource name: \"a:alert(1),b\"", "Invalid control name: \"X];alert(1);//\"",
        "Invalid frame name: \"Panel && (alert(1))\"", "Invalid translated property name",
        "display: none"})
    EXPECT_TRUE(errors.contains(reported)) << reported << "\n" << errors.toStdString();

  EXPECT_EQ(NodeCheck(Out() + "www/app/scripts/app.js"), QString());
  EXPECT_EQ(NodeCheck(Out() + "www/app/scripts/applangs.js"), QString());
  const QString appJs = ReadOut(Out() + "www/app/scripts/app.js");
  EXPECT_FALSE(appJs.contains("\"+alert(1)+\"")) << appJs.toStdString();
  EXPECT_FALSE(appJs.contains("Panel &&"));
  const QString langs = ReadOut(Out() + "www/app/scripts/applangs.js");
  EXPECT_FALSE(langs.contains("alert(1)")) << langs.toStdString();
  const QString index = ReadOut(Out() + "www/index.html");
  EXPECT_FALSE(index.contains("<script>alert")) << index.toStdString();
  EXPECT_FALSE(index.contains("onload=\"alert")) << index.toStdString();
  EXPECT_TRUE(index.contains("x&quot; onload=&quot;alert(1)")) << index.toStdString();
  const QString fixed = ReadOut(Out() + "www/app/styles/fixed.css");
  EXPECT_FALSE(fixed.contains("body { display: none")) << fixed.toStdString();
  EXPECT_TRUE(fixed.contains("color: red; .x { color: blue") == false);
  EXPECT_TRUE(fixed.contains("content: \"{ }\"; color: red")) << fixed.toStdString();
}

// The view name inside a view file becomes a key of the language script.
TEST_F(IntegrityTest, AViewFileNameThatIsCodeIsReported) {
  WriteProject("<Views><View Name=\"Main\"/></Views>"
               "<Translations><Language><Code>es</Code><Name>Es</Name></Language></Translations>");
  WriteView("Main", "<Controls>" + Label("L1") + "</Controls>", "Main:alert(1),x");
  const TCompileRun run = Compile(Project(), Out());
  EXPECT_TRUE(run.errors.join('\n').contains("Invalid view name: \"Main:alert(1),x\""));
  EXPECT_EQ(NodeCheck(Out() + "www/app/scripts/applangs.js"), QString());
  EXPECT_FALSE(ReadOut(Out() + "www/app/scripts/applangs.js").contains("alert(1)"));
}

TEST_F(IntegrityTest, FolderEntriesThatHoldTheOutputAreRefused) {
  for (const char *path : {".", "..", "compiled", "compiled/www"}) {
    SCOPED_TRACE(path);
    WriteMain(Label("L1"), QStringLiteral("<Files><Folders><File Path=\"%1\"/></Folders></Files>")
                               .arg(QString::fromLatin1(path)));
    const TCompileRun run = Compile(Project(), Out());
    EXPECT_TRUE(run.errors.join('\n').contains("is or holds the output folder"))
        << run.errors.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/files/App"));
    EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/files/compiled"));
    EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/files/www"));
  }
  // An ordinary folder beside the project is still copied.
  WriteBytes(dir.File("App/data/a.txt"), "a");
  WriteMain(Label("L1"), "<Files><Folders><File Path=\"data\"/></Folders></Files>");
  EXPECT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  EXPECT_EQ(Output("www/app/files/data/a.txt"), QByteArray("a"));
}

TEST_F(IntegrityTest, RepeatedNamesAreReportedAndTheLaterOneSkipped) {
  WriteProject("<Views><View Name=\"Main\"/><View Name=\"main\"/></Views>"
               "<Dialogs><Dialog Name=\"MAIN\"/></Dialogs>");
  WriteView("Main", "<Controls>" + Label("Label1", "first") + Label("label1", "second") +
                        "<Control Role=\"1001\"><Name>Box</Name><Controls>" +
                        Label("LABEL1", "third") + "</Controls></Control></Controls>");
  const TCompileRun run = Compile(Project(), Out());
  const QString errors = run.errors.join('\n');
  EXPECT_EQ(run.errors.filter("Duplicate control name").size(), 2) << errors.toStdString();
  EXPECT_EQ(run.errors.filter("already used by \"Main\"").size(), 2) << errors.toStdString();
  const QString appJs = ReadOut(Out() + "www/app/scripts/app.js");
  EXPECT_TRUE(appJs.contains("Label1: {"));
  EXPECT_FALSE(appJs.contains("label1: {"));
  EXPECT_FALSE(appJs.contains("LABEL1: {"));
  EXPECT_FALSE(appJs.contains("path: '/main'"));
  const QString page = ReadOut(Out() + "www/app/views/html/Main.html");
  EXPECT_EQ(page.count("v-bind=\"Label1\""), 1) << page.toStdString();
  EXPECT_FALSE(page.contains("label1\"")) << page.toStdString();
  EXPECT_EQ(NodeCheck(Out() + "www/app/scripts/app.js"), QString());
}

TEST_F(IntegrityTest, MissingFrameAndSecondRootAreReported) {
  WriteMain("<Control Role=\"1002\"><Name>F1</Name><FrameView>Nowhere</FrameView></Control>");
  QByteArray bytes = ReadBytes(Project());
  WriteBytes(Project(), bytes + "<Mavorin><App/></Mavorin>");
  const TCompileRun run = Compile(Project(), Out());
  const QString errors = run.errors.join('\n');
  EXPECT_TRUE(errors.contains("more than one root element")) << errors.toStdString();
  EXPECT_TRUE(errors.contains("shows the frame \"Nowhere\", which does not exist"))
      << errors.toStdString();
}

// A view file deleted after a compile is reported, whatever the cache holds.
TEST_F(IntegrityTest, ADeletedViewFileIsNeverTakenFromTheCache) {
  WriteMain(Label("L1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  QFile::remove(ViewFile("Main"));
  const TCompileRun run = Compile(Project(), Out());
  EXPECT_FALSE(run.statuses.contains("Skipping unmodified \"Main\""));
  EXPECT_TRUE(run.errors.join('\n').contains("Missing app file: " + ViewFile("Main")));
  EXPECT_TRUE(ReadOut(Out() + "www/app/scripts/app.js").contains("L1: {"));
}

// Cancel() from another thread while a stage runs: the compile stops before the next stage.
TEST_F(IntegrityTest, CancelFromAnotherThreadStopsAtTheNextStage) {
  WriteMain(Label("L1"));
  TCompilerModule m(Mavorin::Shared::TCompilerSettings{});
  m.SetTemplateDir(TestTemplate());
  std::promise<void> reached, cancelled;
  std::future<void> cancelledFuture = cancelled.get_future();
  QStringList statuses;
  m.OnCompilerStatus = [&](TCompilerModule *, const QString &s, bool &) {
    statuses << s;
    if (s == "Preparing app languages") {
      reached.set_value();
      cancelledFuture.wait();
    }
  };
  std::thread worker([&] { m.CompileFromFile(Project(), Out()); });
  reached.get_future().wait();
  m.Cancel();
  cancelled.set_value();
  worker.join();
  EXPECT_TRUE(m.Cancelled());
  EXPECT_FALSE(m.Success());
  EXPECT_EQ(m.ErrorCount(), 0);
  EXPECT_TRUE(statuses.contains("Preparing app languages"));
  EXPECT_FALSE(statuses.contains("Preparing app plugins objects"));
  EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/views/html/Main.html"));
}

// A plug-in's folder entry must stay inside the plug-in's folder: ".." and a path that climbs
// out are refused when the plug-in is read, a link that points outside is refused by the compile
// with an error line; nothing from outside reaches the output, the plug-in's own folder does.
TEST_F(IntegrityTest, PluginFolderEntriesThatLeaveThePluginAreRefused) {
  const QString root = dir.File("plugins/");
  ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
      FixturePath("compiler-views/plugins"), root));
  const QString pluginXml = root + "Vendor/Widgets/plugin.xml";
  QByteArray xml = ReadBytes(pluginXml);
  xml.replace("<File Path=\"assets/sub\" />",
              "<File Path=\"assets/sub\" /><File Path=\"..\" /><File Path=\"assets/../../..\" />"
              "<File Path=\"outside\" />");
  WriteBytes(pluginXml, xml);
  WriteBytes(dir.File("secret/key.txt"), "secret");
  ASSERT_TRUE(QFile::link(dir.File("secret"), root + "Vendor/Widgets/outside"));
  Mavorin::Shared::TAppPluginsModule plugins(root);
  ASSERT_EQ(plugins.Plugins.size(), 1u);
  Mavorin::Shared::AppPluginsModule = &plugins;
  WriteMain(Label("L1"), "<Plugins><![CDATA[" + plugins.Plugins[0]->ID + "]]></Plugins>");
  const TCompileRun run = Compile(Project(), Out());
  Mavorin::Shared::AppPluginsModule = nullptr;
  EXPECT_EQ(run.errors.filter("The folder \"outside\" of the \"Widgets\" app plugin is not inside").size(), 1)
      << run.errors.join('\n').toStdString();
  QDirIterator it(Out(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    EXPECT_NE(ReadBytes(it.next()), QByteArray("secret")) << it.filePath().toStdString();
  EXPECT_FALSE(QFileInfo::exists(Out() + "www/app/plugins/Vendor/Widgets/files/plugins"));
  EXPECT_TRUE(QFileInfo(Out() + "www/app/plugins/Vendor/Widgets/files/assets/sub").isDir());
}

// Something other than a file at an app plug-in's object, component script or component style
// sheet is read and refused by name: the compile fails and the previous app files are put back
// byte for byte, instead of an app without that code.
TEST_F(IntegrityTest, ANonFileAtAnAppPluginFileFailsTheCompileAndKeepsThePreviousApp) {
  const QString root = dir.File("plugins/");
  ASSERT_TRUE(Mavorin::Shared::TSysUtils::CopyDirectoryContents(
      FixturePath("compiler-views/plugins"), root));
  const QString plugin = root + "Vendor/Widgets/";
  // The fixture names a script it lacks, which alone fails a compile.
  QByteArray xml = ReadBytes(plugin + "plugin.xml");
  ASSERT_TRUE(xml.contains("<File Path=\"scripts/missing.js\" />"));
  WriteBytes(plugin + "plugin.xml", xml.replace("<File Path=\"scripts/missing.js\" />", ""));
  const struct {
    const char *File, *Kind, *Reason;
  } rows[] = {
      {"scripts/object.js", "folder", "It is a folder, not a file."},
      {"scripts/object.js", "pipe", "It is a pipe, not a file."},
      {"scripts/object.js", "socket", "It is not a regular file."},
      {"scripts/object.js", "link to a folder", "It is a folder, not a file."},
      {"scripts/knob.control.js", "folder", "It is a folder, not a file."},
      {"styles/knob.control.css", "pipe", "It is a pipe, not a file."},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.File) + " " + row.Kind);
    QDir(dir.File("App")).removeRecursively();
    Mavorin::Shared::TAppPluginsModule plugins(root);
    ASSERT_EQ(plugins.Plugins.size(), 1u);
    Mavorin::Shared::AppPluginsModule = &plugins;
    WriteMain(Label("L1"), "<Plugins><![CDATA[" + plugins.Plugins[0]->ID + "]]></Plugins>");
    const TCompileRun first = Compile(Project(), Out());
    ASSERT_TRUE(first.success && first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    const TSnapshot before = KeptOutput();
    const QByteArray pluginsJs = Output("www/app/scripts/pluginscomps.js");
    const QByteArray pluginsCss = Output("www/app/styles/pluginscomps.css");

    const QString path = plugin + row.File;
    const QByteArray text = ReadBytes(path);
    ASSERT_TRUE(QFile::remove(path));
    const QString kind = row.Kind;
    if (kind == "folder")
      ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    else if (kind == "pipe")
      ASSERT_TRUE(MakePipe(path));
    else if (kind == "socket")
      ASSERT_TRUE(MakeSocket(path));
    else
      ASSERT_TRUE(QDir().mkpath(dir.File("elsewhere")) && QFile::link(dir.File("elsewhere"), path));
    const TCompileRun failed = Compile(Project(), Out());
    Mavorin::Shared::AppPluginsModule = nullptr;
    QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? void(QDir(path).removeRecursively())
                                                            : void(QFile::remove(path));
    WriteBytes(path, text);

    EXPECT_FALSE(failed.success && failed.errors.isEmpty());
    EXPECT_EQ(failed.errors, QStringList{"Cannot open file \"" + path + "\". " + row.Reason});
    EXPECT_TRUE(failed.statuses.contains("The previous app files have been kept"))
        << failed.statuses.join('\n').toStdString();
    for (const char *f : kKeptFiles)
      EXPECT_EQ(Output(f), before.files[f]) << f;
    EXPECT_EQ(Output("www/app/scripts/pluginscomps.js"), pluginsJs);
    EXPECT_EQ(Output("www/app/styles/pluginscomps.css"), pluginsCss);
  }
}

// A view file, or the cache folder, that is a link leading outside the project: the view file is
// refused with one error line (also when its cache is fresh) and nothing is read from it; the
// cache folder is never written; a link that stays inside is followed.
TEST_F(IntegrityTest, LinksLeadingOutsideTheProjectAreRefused) {
  WriteProject("<Views><View Name=\"Main\"/><View Name=\"Second\"/></Views>");
  WriteView("Main", "<Controls>" + Label("L1") + "</Controls>");
  WriteView("Second", "<Controls>" + Label("L2", "Inside") + "</Controls>");
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());

  // The same view file, moved inside the project and linked: followed, the cache still serves.
  ASSERT_TRUE(QFile::rename(ViewFile("Second"), dir.File("App/kept.xml")));
  ASSERT_TRUE(QFile::link("../../kept.xml", ViewFile("Second")));
  TCompileRun run = Compile(Project(), Out());
  EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();

  // Copied outside with its time (so the cache looks fresh) and linked there: refused.
  ASSERT_TRUE(QFile::copy(dir.File("App/kept.xml"), dir.File("outside.xml")));
  {
    QFile copy(dir.File("outside.xml"));
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.setFileTime(QFileInfo(dir.File("App/kept.xml")).lastModified(),
                                 QFileDevice::FileModificationTime));
  }
  QFile::remove(dir.File("App/kept.xml"));
  QFile::remove(ViewFile("Second"));
  ASSERT_TRUE(QFile::link(dir.File("outside.xml"), ViewFile("Second")));
  run = Compile(Project(), Out());
  EXPECT_EQ(run.errors.filter("outside").join('\n'),
            ViewFile("Second") + " is a link to a file outside the project: not opened");

  // The cache folder linked outside: one error, nothing written there.
  QFile::remove(ViewFile("Second"));
  WriteProject("<Views><View Name=\"Main\"/></Views>");
  QDir(dir.File("App/__cache")).removeRecursively();
  QDir().mkpath(dir.File("elsewhere"));
  ASSERT_TRUE(QFile::link(dir.File("elsewhere"), dir.File("App/__cache")));
  run = Compile(Project(), Out());
  EXPECT_FALSE(run.success);
  EXPECT_EQ(run.errors, QStringList({dir.File("App/__cache/") +
                                     " is a link to a folder outside the project: not used"}));
  EXPECT_TRUE(QDir(dir.File("elsewhere")).isEmpty());
}

// The output folder, or a folder or file below it, linked to a place outside the project: one
// error line before anything is written, and the place outside keeps what it held. Links that
// stay inside the project, and links in the Cordova tools' own folders, are left alone.
TEST_F(IntegrityTest, OutputLinksLeadingOutsideTheProjectAreRefused) {
  struct Case {
    const char *name;
    const char *link; // below App/, made a link to the folder (or file) outside
    bool linksAFile;  // the link names outside/index.html instead of the folder
  };
  const Case cases[] = {
      {"the output folder", "compiled", false},
      {"its www folder", "compiled/www", false},
      {"the scripts folder", "compiled/www/app/scripts", false},
      {"the icons folder", "compiled/res", false},
      {"a page", "compiled/www/index.html", true},
  };
  WriteMain(Label("Label1"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(Out()).removeRecursively();
    QDir(dir.File("outside")).removeRecursively();
    WriteBytes(dir.File("outside/index.html"), "not yours");
    const QString link = dir.File(QStringLiteral("App/") + c.link);
    if (QString::fromLatin1(c.link) != "compiled") {
      ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
    }
    QFile::remove(link);
    QDir(link).removeRecursively();
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(
        QFile::link(c.linksAFile ? dir.File("outside/index.html") : dir.File("outside"), link));
    const TCompileRun run = Compile(Project(), Out());
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.errors, QStringList({QDir::cleanPath(link) +
                                       " is a link to a place outside the project: nothing is "
                                       "written there"}));
    EXPECT_EQ(
        QDir(dir.File("outside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"index.html"}));
    EXPECT_EQ(ReadBytes(dir.File("outside/index.html")), "not yours");
    QFile::remove(link);
  }

  QDir(Out()).removeRecursively();
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  QDir().mkpath(dir.File("App/assets"));
  ASSERT_TRUE(QFile::link(dir.File("App/assets"), Out() + "www/app/files"));
  QDir().mkpath(Out() + "platforms/android");
  ASSERT_TRUE(QFile::link(dir.File("outside"), Out() + "platforms/android/outside"));
  ASSERT_TRUE(QFile::link(dir.File("outside"), Out() + "node_modules"));
  const TCompileRun run = Compile(Project(), Out());
  EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();
}

// Only a lock that another compile holds is "in use"; any other failure to take it names the
// real reason and writes nothing.
TEST_F(IntegrityTest, AnOutputFolderThatCannotBeLockedSaysWhy) {
  using Mavorin::Shared::CompilerFiles::TOutputFolderLock;
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  const QByteArray appJs = Output("www/app/scripts/app.js");
  WriteView("Main", "<Controls>" + Label("Label2") + "</Controls>");

  // Something other than a file at the lock file's place is named with the lock file, in the
  // words of any other file something stands in the way of, and is left as it is.
  const QString lockFile = Out() + TOutputFolderLock::FileName();
  for (const TNotAFile &c : NotAFileAt(lockFile)) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.make());
    const QFileInfo made(lockFile);
    const TCompileRun run = Compile(Project(), Out());
    EXPECT_FALSE(run.success);
    EXPECT_EQ(run.errors, QStringList("Cannot write file \"" + lockFile + "\". " + c.reason));
    EXPECT_EQ(Output("www/app/scripts/app.js"), appJs);
    const QFileInfo after(lockFile);
    EXPECT_TRUE(after.isSymLink() == made.isSymLink() && after.isDir() == made.isDir() &&
                after.exists() == made.exists() && after.size() == made.size());
    RemoveMade(lockFile, made);
  }
  EXPECT_EQ(ReadBytes(dir.File("App/a file")), "the user's");
  TCompileRun run = Compile(Project(), Out());
  EXPECT_TRUE(run.success && run.errors.isEmpty()) << run.errors.join('\n').toStdString();

  // Held by this process through another open file: in use; released, the file is gone and
  // the lock can be taken again.
  TOutputFolderLock held, lock;
  ASSERT_EQ(held.TryLock(Out()), TOutputFolderLock::TResult::Locked);
  EXPECT_EQ(lock.TryLock(Out()), TOutputFolderLock::TResult::InUse);
  held.Release();
  EXPECT_FALSE(QFileInfo::exists(Out() + TOutputFolderLock::FileName()));
  EXPECT_EQ(lock.TryLock(Out()), TOutputFolderLock::TResult::Locked);

  // A read-only folder. Root, whose override of file modes would write there anyway, tries it
  // as another user: a file-system user id other than 0 drops that override for this thread.
  lock.Release();
  const QString readOnly = dir.File("readonly/");
  ASSERT_TRUE(QDir().mkpath(readOnly));
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
  const uid_t fsuid = ::setfsuid(::geteuid() == 0 ? 65534 : ::geteuid());
  const TOutputFolderLock::TResult result = lock.TryLock(readOnly);
  const int error = lock.Error();
  ::setfsuid(fsuid);
  EXPECT_EQ(result, TOutputFolderLock::TResult::Failed);
  EXPECT_EQ(error, EACCES) << std::strerror(error);
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The template's files that cannot be copied into the output (a full disk, a read-only folder,
// something in the way) fail the compile with the real reason, like the lock, instead of a
// folder that "can't be created"; once the cause is gone the next compile succeeds.
TEST_F(IntegrityTest, AnOutputThatCannotBeFilledFromTheTemplateSaysWhy) {
  WriteMain(Label("Label1"));
  ASSERT_TRUE(Compile(Project(), Out()).errors.isEmpty());
  struct Case {
    const char *name;
    QString blocked; // a template file or folder of the output, replaced by something in the way
    bool byFolder;   // a folder with a file in it (else a file)
    int errnum;
  };
  const Case cases[] = {
      {"the page", "www/index.html", true, EISDIR},
      {"a file of the app folder", "www/app/scripts/content.js", true, EISDIR},
      {"a folder of the app folder", "www/app/styles", false, EEXIST},
  };
  for (const Case &c : cases) {
    const QString path = Out() + c.blocked;
    QFileInfo(path).isDir() ? void(QDir(path).removeRecursively()) : void(QFile::remove(path));
    if (c.byFolder)
      WriteBytes(path + "/in the way", "x");
    else
      WriteBytes(path, "x");
    const TCompileRun run = Compile(Project(), Out());
    EXPECT_FALSE(run.success) << c.name;
    // A folder at a file's place is named with the file; a folder that cannot be made is named
    // with the system's reason.
    EXPECT_EQ(run.errors,
              QStringList(c.byFolder
                              ? "Cannot write file \"" + path + "\". It is a folder, not a file."
                              : "Cannot write in the output folder " + path + "/: " +
                                    QString::fromLocal8Bit(std::strerror(c.errnum))))
        << c.name;
    c.byFolder ? void(QDir(path).removeRecursively()) : void(QFile::remove(path));
    const TCompileRun again = Compile(Project(), Out());
    EXPECT_TRUE(again.success && again.errors.isEmpty())
        << c.name << ": " << again.errors.join('\n').toStdString();
  }
}

// A folder standing where the compile writes one of the app's files, copied from the template or
// generated, is named with that file; the compile fails, the previous app files are put back
// byte for byte and the folder is left as it is; once it is gone the next compile succeeds. A
// pipe at package.json, which a compile writes only when it is missing, is no such file either.
TEST_F(IntegrityTest, AFolderAtAnOutputFileIsNamedAndThePreviousAppKept) {
  struct Case {
    const char *file;
    TNonFile kind;
  };
  const TNonFile &folder = kFolderAndPipe[0];
  const Case cases[] = {{"www/index.html", folder},
                        {"www/app/scripts/app.js", folder},
                        {"www/app/styles/fixed.css", folder},
                        {"www/app/scripts/applangs.js", folder},
                        {"www/app/styles/shared.css", folder},
                        {"www/app/views/html/Main.html", folder},
                        {"www/app/images/icon.png", folder},
                        {"www/app/styles/default.css", folder},
                        {"package.json", folder},
                        {"package.json", kFolderAndPipe[1]}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.kind.Kind);
    TSnapshot before;
    ASSERT_NO_FATAL_FAILURE(PreviousAppThenLabel2(before, true));
    const QString path = Out() + c.file;
    ASSERT_TRUE(!QFileInfo::exists(path) || QFile::remove(path));
    ASSERT_TRUE(MakeNonFile(c.kind, path));
    if (!c.kind.Pipe)
      WriteBytes(path + "/mine.txt", "the user's");
    const TCompileRun failed = Compile(Project(), Out());
    EXPECT_EQ(failed.errors,
              QStringList("Cannot write file \"" + path + "\". " + c.kind.Reason));
    EXPECT_TRUE(failed.statuses.contains("The previous app files have been kept"))
        << failed.statuses.join('\n').toStdString();
    for (const char *f : kKeptFiles) {
      if (QString(f) != c.file) {
        EXPECT_EQ(Output(f), before.files[f]) << f;
      }
    }
    if (c.kind.Pipe)
      EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile() &&
                  !QFileInfo(path).isDir());
    else
      EXPECT_EQ(ReadBytes(path + "/mine.txt"), "the user's");

    ASSERT_TRUE(c.kind.Pipe ? QFile::remove(path) : QDir(path).removeRecursively());
    const TCompileRun mended = Compile(Project(), Out());
    EXPECT_TRUE(mended.success && mended.errors.isEmpty())
        << mended.errors.join('\n').toStdString();
    EXPECT_TRUE(ReadOut(Out() + "www/app/scripts/app.js").contains("Label2: {"));
  }
}

// Style declarations that leave a quote, a parenthesis, a bracket or a comment open, end in a
// backslash or break a quoted string across lines would swallow the rule's closing brace and
// the rules after it: each is reported and left out, while quoted braces, a closed comment and
// a data address with its ';' are kept, and so are the rules of the next control.
TEST_F(IntegrityTest, StyleDeclarationsThatLeaveSomethingOpenAreLeftOut) {
  struct Case {
    const char *declaration;
    bool kept;
  };
  const Case cases[] = {
      {"background-image: url(\"x.png\"+(window.PWN=1)+\")", false},
      {"font-family: 'Open", false},
      {"background-image: url(x.png", false},
      {"background-image: url(x.png)", true},
      {"background-image: url(\"a)b.png\")", true},
      {"background-image: url(data:image/png;base64,AAAA)", true},
      {"content: \"{ } </style>\u2028\"", true},
      {"color: red /* open", false},
      {"color: red /* closed */", true},
      {"width: calc(100% - [x", false},
      {"color: red\\", true}, // the backslash escapes the ";" after it, not the brace
      {"content: \"a\nb } body { display: none\"", false},
      {"background-image: url(x) </style><script>window.PWN=1</script>", false},
  };
  QString controls;
  for (size_t i = 0; i < std::size(cases); ++i)
    controls += QStringLiteral("<Control Role=\"3001\"><Name>B%1</Name><NormalStyle>%2; "
                               "</NormalStyle></Control>"
                               "<Control Role=\"3001\"><Name>N%1</Name><NormalStyle>color: "
                               "green</NormalStyle></Control>")
                    .arg(i)
                    .arg(QString::fromUtf8(cases[i].declaration).toHtmlEscaped());
  WriteMain(controls);
  const TCompileRun run = Compile(Project(), Out());
  const QString fixed = ReadOut(Out() + "www/app/styles/fixed.css");
  int dropped = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString d = QString::fromUtf8(cases[i].declaration);
    SCOPED_TRACE(cases[i].declaration);
    if (cases[i].kept) {
      EXPECT_TRUE(fixed.contains(QStringLiteral("#Main #B%1 {%2;}").arg(i).arg(d)))
          << fixed.toStdString();
    } else {
      ++dropped;
      EXPECT_FALSE(fixed.contains(QStringLiteral("#Main #B%1 {%2").arg(i).arg(d.left(5))))
          << fixed.toStdString();
      EXPECT_EQ(run.errors.filter(QStringLiteral("of \"Main.B%1\"").arg(i)).size(), 1)
          << run.errors.join('\n').toStdString();
    }
    EXPECT_TRUE(fixed.contains(QStringLiteral("#Main #N%1 {color: green}").arg(i)));
  }
  EXPECT_EQ(run.errors.size(), dropped) << run.errors.join('\n').toStdString();
  EXPECT_FALSE(fixed.contains("PWN")) << fixed.toStdString();
}
