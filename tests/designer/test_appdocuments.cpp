// Apps as documents: the open-apps registry, the app document, its views and their tabs.
#include "designer/appoptions/appoptionsform.h"
#include "designer/commands/appcommands.h"
#include "designer/commands/editorcommands.h"
#include "designer/panels/appmaindockform.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/appviewdesigner.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/documents/opendocuments.h"
#include "designer/editor/codeeditorform.h"
#include "designer/panels/appviewslistdockform.h"
#include "designer/documentsfixture.h"
#include "idecore/commandtable.h"

#include "controls/containercontrol.h"
#include "controls/rolefactory.h"
#include "shared/programconfig.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using Mavorin::Shared::EFileError;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TFakeFileDialogs;
using Mavorin::Test::TFakeMainHost;

namespace {

// Fixture for the tests below. They drive its host (tabs in host.site, actions, run and stop
// counters), its dialogs (queued save and open answers, recorded proposals and accept labels) and
// its messages (each shown message recorded in Shown, answers taken in order from Answers).
class AppDocs : public Mavorin::Test::TDocumentsTest {
protected:

  // A copy of the Hello sample; returns its project file.
  QString CopyHello(const QString &into) {
    return Mavorin::Test::CopySample("Hello", into);
  }
  // A saved app with views view1..view<n> (and the given name), closed again; its project file.
  QString MakeSavedApp(const QString &folder, const QString &name, int views) {
    // CreateApp already gives the app view1, so the loop runs views - 1 times: views = 3 adds
    // view2 and view3, and views = 1 adds nothing.
    TAppModule *app = AppsModule().CreateApp(360, 640);
    for (int i = 1; i < views; ++i)
      app->CreateNewView(false, false);
    // The queued answer is the path the save dialog returns. Other tests expect a save under
    // folder + "Shop.mvr" to land in a folder of its own, Shop/Shop.mvr, so callers find the
    // project under folder + name.
    dialogs.saveAnswers << folder + name + ".mvr";
    // EXPECT_TRUE rather than ASSERT_TRUE, because ASSERT cannot be used in a function that
    // returns a value. A failed save is recorded and the path is still returned.
    EXPECT_TRUE(app->Save());
    // Read before the close, since the pointer must not be used once the app has left the
    // registry.
    const QString path = app->FilePath;
    // Closing without the query shows no message and leaves the registry without this app. Callers
    // then open the file on disk, which is what every later comparison is made against.
    app->CloseWithoutQuery();
    return path;
  }
  // Message texts in the order they were shown, so a comparison with a QStringList checks both the
  // wording and the order of the questions.
  QStringList Texts() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  // Follows ViewsList, the app's own order. Views, dialogs and frames come in one list, for
  // example {"view1", "view2", "dialog1", "frame1"}, unlike the per-kind list panels.
  static QStringList ViewNames(const TAppModule *app) {
    QStringList names;
    for (const auto &view : app->ViewsList)
      names << view->Name;
    return names;
  }
  // Only the existence of the file matters to the cache tests, so a single byte is written.
  static void Touch(const QString &path) { Mavorin::Test::WriteBytes(path, "x"); }
};

} // namespace

// ---- names and the current app --------------------------------------------------------------

TEST_F(AppDocs, NewAppNamesCountWhileAppsAreOpenAndSkipOpenedNames) {
  TempDir dir;
  // Two apps created back to back take consecutive numbers, and the later one becomes current and
  // gets the second tab, index 1.
  TAppModule *first = AppsModule().CreateApp(360, 640);
  TAppModule *second = AppsModule().CreateApp(360, 640);
  EXPECT_EQ(first->AppName, "New App 1");
  EXPECT_EQ(second->AppName, "New App 2");
  EXPECT_EQ(second->ShortName, "New App 2");
  EXPECT_EQ(AppsModule().CurrentApp(), second);
  EXPECT_FALSE(second->IsModified()) << "the first view leaves a new app unmodified";
  ASSERT_EQ(ViewNames(second), QStringList{"view1"});
  EXPECT_EQ(second->CurrentView()->Name, "view1");
  EXPECT_EQ(second->Width, 360);
  EXPECT_EQ(second->CurrentView()->FrameHeight, 640);
  EXPECT_EQ(host.site.count(), 2);
  EXPECT_EQ(host.site.tabText(1), "New App 2");

  // CloseAll returns true only when every app has closed. Apps never modified close without a
  // question, so no answers are queued.
  ASSERT_TRUE(AppsModule().CloseAll());
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_EQ(host.site.count(), 0);
  // With no app open, the next new app is numbered 1 again.
  EXPECT_EQ(AppsModule().CreateApp(360, 640)->AppName, "New App 1") << "counter restarts";
  ASSERT_TRUE(AppsModule().CloseAll());

  // An opened project called "New App 1" makes the next new app "New App 2".
  const QString path = MakeSavedApp(dir.Path(), "Named", 1);
  // OpenApp returns null when nothing opens, so ASSERT_NE stops the test before the pointer is
  // used.
  TAppModule *opened = AppsModule().OpenApp(path);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->AppName, "New App 1");
  EXPECT_EQ(AppsModule().CreateApp(360, 640)->AppName, "New App 2");
}

TEST_F(AppDocs, OpenAppShowsTheDocumentAlreadyOpenOnTheSameFile) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->AppName, "Hello");
  EXPECT_EQ(ViewNames(app).first(), "Main");
  EXPECT_EQ(app->CurrentView()->Name, "Main");
  // A successful open adds the resolved FilePath to the recent files kept in ProgramConfig.
  EXPECT_TRUE(ProgramConfig().RecentFiles.RecentOpenedFiles.contains(app->FilePath));

  // The three spellings below name the same file directly, through a symbolic link to its folder,
  // and through a ".." step. OpenApp must recognise each one as the open document instead of
  // loading a second copy.
  ASSERT_TRUE(QFile::link(dir.Path() + "Hello", dir.Path() + "Link"));
  QDir().mkpath(dir.Path() + "other");
  const QStringList samePaths = {path, dir.Path() + "Link/Hello.mvr",
                                 dir.Path() + "other/../Hello/Hello.mvr"};
  for (const QString &same : samePaths) {
    // A new app is made current before each open, so the returned app must be brought back to the
    // front, which the tab check after the loop confirms.
    AppsModule().CreateApp(360, 640);
    EXPECT_EQ(AppsModule().OpenApp(same), app) << same.toStdString();
  }
  // 1 + 3 = 4: Hello plus one new app per spelling. The opens added no document.
  EXPECT_EQ(AppsModule().AppsList().size(), 1u + samePaths.size());
  EXPECT_EQ(host.site.currentWidget(), app->DockPanel());
  // Through the open dialog.
  dialogs.openAnswers = {path};
  // OpenApp with no argument goes through the open dialog. Its single queued answer is Hello's
  // path again, so the count stays at four.
  AppsModule().OpenApp();
  EXPECT_EQ(dialogs.acceptLabels, QStringList{"Open app"});
  EXPECT_EQ(AppsModule().AppsList().size(), 1u + samePaths.size());
}

TEST_F(AppDocs, OpenAppOfAMissingFileRaisesAndCreatesNothing) {
  TempDir dir;
  const QString missing = dir.Path() + "Nope.mvr";
  try {
    // OpenApp reports a missing file by throwing EFileError. FAIL() only runs if the call returns.
    AppsModule().OpenApp(missing);
    FAIL() << "no error";
  } catch (const EFileError &e) {
    EXPECT_EQ(e.What(), "Sorry, the " + missing + " file do not exists.");
  }
  // A failed open leaves no entry in the registry and no tab in the main window.
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_EQ(host.site.count(), 0);
}

TEST_F(AppDocs, ACancelledLoadClosesTheHalfLoadedDocumentWithoutAsking) {
  TempDir dir;
  // Five views give the load several steps, so a cancel partway leaves a document only half
  // loaded.
  const QString path = MakeSavedApp(dir.Path(), "Big", 5);
  TSilentAppHost silent;
  silent.Progress.CancelAtStep = 2;
  // The local silent host replaces the fixture's host for this open only.
  AppsModule().SetAppHost(&silent);
  EXPECT_EQ(AppsModule().OpenApp(path), nullptr);
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
  EXPECT_TRUE(messages.Shown.isEmpty());
  EXPECT_EQ(host.site.count(), 0);
  // Reset before silent goes out of scope, so the registry does not keep a pointer to a destroyed
  // host.
  AppsModule().SetAppHost(nullptr);
}

namespace {

// Scripted answers that also look at the window each time a message is shown.
class TLookingMessages : public TScriptedMessages {
public:
  // Called before each message is passed on, so it sees the window exactly as the user would while
  // the message is up.
  std::function<void()> Look;
  int Show(const QString &text, TMsgDlgType type, int buttons, int defaultButton,
           const QString &helpTopic) override {
    // An empty Look is skipped, and the class then behaves like the scripted messages it derives
    // from.
    if (Look)
      Look();
    return TScriptedMessages::Show(text, type, buttons, defaultButton, helpTopic);
  }
};

} // namespace

// An open that fails (a project file refused or cut short, a file that cannot be read, a recent
// file gone) leaves the app that was current current, and the enabling rules follow from the
// registry's announcement alone; a second open of an open app keeps it current. While its
// message is up, the window shows that app as before: no tab of the failed app, Save as it was.
TEST_F(AppDocs, AFailedOpenLeavesThePreviousAppCurrent) {
  // The Action and Run lookups below need the app commands installed on the host.
  InstallAppCommands();
  TempDir dir;
  TAppModule *showcase = AppsModule().OpenApp(Mavorin::Test::CopySample("Showcase", dir.Path()));
  ASSERT_NE(showcase, nullptr);
  // Marking the app modified turns Save on. A failed open that disturbed the enabling rules would
  // then show up as "Save off".
  showcase->SetIsModified(true);
  host.UpdateActions();
  ASSERT_TRUE(host.Action("SaveAction")->isEnabled());
  // Captions of every main-window tab, compared as a whole so that a tab added for a failed app,
  // even briefly, is caught.
  const auto tabs = [&] {
    QStringList texts;
    for (int i = 0; i < host.site.count(); ++i)
      texts << host.site.tabText(i);
    return texts;
  };
  const QStringList tabsBefore = tabs();
  TLookingMessages looking;
  QStringList seen; // what was wrong while a message was up
  // UpdateActions is run inside Look so the Save check reflects the rules at the moment the
  // message is up, not a value left from before.
  looking.Look = [&] {
    host.UpdateActions();
    if (AppsModule().CurrentApp() != showcase)
      seen << "another app current";
    if (host.site.currentWidget() != showcase->DockPanel())
      seen << "another tab shown";
    if (tabs() != tabsBefore)
      seen << "tabs " + tabs().join(", ");
    if (!host.Action("SaveAction")->isEnabled())
      seen << "Save off";
  };
  // The recording messages stand in for the fixture's messages until the end of the test.
  SetMessageService(&looking);
  // Each broken Hello lives in its own folder under dir, so the two paths differ from each other
  // and from the Showcase already open.
  const auto copyOfHello = [&](const char *folder, std::function<QByteArray(QByteArray)> edit) {
    const QString parent = dir.Path() + folder + "/";
    QDir().mkpath(parent);
    const QString path = CopyHello(parent);
    Mavorin::Test::WriteBytes(path, edit(Mavorin::Test::ReadBytes(path)));
    return path;
  };
  const QString doctype = copyOfHello("doctype", [](QByteArray bytes) {
    // The DOCTYPE goes just before the root element. The open refuses such a project file.
    return bytes.replace("<Mavorin ", "<!DOCTYPE Mavorin>\n<Mavorin ");
  });
  const QString halved =
      copyOfHello("halved", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); });
  const QString unreadable = dir.Path() + "nul.js";
  // The explicit length 7 keeps the trailing NUL byte, which the const char * constructor alone
  // would stop before.
  Mavorin::Test::WriteBytes(unreadable, QByteArray("var a;\0", 7));
  // Never created, so the recent entry points at nothing.
  const QString gone = dir.Path() + "gone/Gone.mvr";

  // One row per road into a failed open. Reported says whether exactly one message is expected;
  // reopening the app already open shows none.
  const struct {
    const char *Case;
    std::function<void()> Open;
    bool Reported;
  } cases[] = {
      {"project file with a DOCTYPE", [&] { OpenAppOrFile({doctype}); }, true},
      {"project file cut in half", [&] { OpenAppOrFile({halved}); }, true},
      {"code file that cannot be read", [&] { OpenAppOrFile({unreadable}); }, true},
      {"recent file gone",
       [&] {
         // The recent list holds only the missing file, so triggering the command opens it.
         ProgramConfig().RecentFiles.RecentOpenedFiles = QStringList{gone};
         host.Action("RecentFilesAction")->trigger();
       },
       true},
      {"app already open", [&] { OpenAppOrFile({showcase->FilePath}); }, false},
  };
  // Commands that need a current app. If the failed open left no app current, these would turn
  // off.
  const char *const appCommands[] = {"NewViewAction", "NewDialogAction", "NewFrameAction",
                                     "AppOptionsDockViewAction", "ShowAppFilesManagerAction"};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Case);
    // Each case starts from rules brought up to date, so any later change must come from the open
    // itself.
    host.UpdateActions();
    looking.Shown.clear();
    seen.clear();
    c.Open();
    // The already-open case shows nothing, since a second open of an open app only brings it
    // forward.
    EXPECT_EQ(looking.Shown.size(), c.Reported ? 1 : 0);
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    // In every case the registry still holds Showcase alone: no failed app stays behind.
    EXPECT_EQ(AppsModule().AppsList().size(), 1u);
    EXPECT_EQ(AppsModule().CurrentApp(), showcase);
    EXPECT_EQ(host.site.currentWidget(), showcase->DockPanel());
    // No update asked for here: the registry's announcement brought the rules up to date.
    for (const char *command : appCommands)
      EXPECT_TRUE(host.Action(command)->isEnabled()) << command;
    EXPECT_EQ(tabs(), tabsBefore);
  }
  // The fixture's messages are restored so cleanup and later tests record into them.
  SetMessageService(&messages);
}

// ---- closing ---------------------------------------------------------------------------------

namespace {

// One row per CloseAll scenario. Apps are created in table order, and the tests expect the last
// created to be asked first.
struct TCloseCase {
  const char *Name;
  std::vector<bool> Modified;    // per app, in creation order
  std::vector<bool> Searching;   // per app
  QList<int> Answers;            // scripted answers, in asking order
  bool Result;
  std::vector<int> Remaining;    // indexes of the apps still open
  QList<int> Buttons;            // buttons of each prompt shown (0: a warning box)
};

} // namespace

TEST_F(AppDocs, CloseAllAsksFromTheLastAppAndStopsWhereTheAnswersSay) {
  // Yes, No and Cancel, as offered to the app asked last, the first created. In "last one open"
  // ({true, false}) the modified first app gets exactly this.
  const int ync = mbYes | mbNo | mbCancel;
  // No to all is added for every app asked before the first created, whether or not the apps still
  // to be asked are modified. In "unmodified close silently" the middle app gets it although only
  // the clean first app follows.
  const int yncAll = ync | mbNoToAll;
  const std::vector<TCloseCase> cases = {
      {"no to each", {true, true}, {false, false}, {mrNo, mrNo}, true, {}, {yncAll, ync}},
      {"no to all", {true, true, true}, {false, false, false}, {mrNoToAll}, true, {}, {yncAll}},
      {"cancel", {true, true}, {false, false}, {mrCancel}, false, {0, 1}, {yncAll}},
      {"no, then cancel: nothing closed", {true, true}, {false, false}, {mrNo, mrCancel}, false,
       {0, 1}, {yncAll, ync}},
      {"unmodified close silently", {false, true, false}, {false, false, false}, {mrNo}, true, {},
       {yncAll}},
      {"last one open", {true, false}, {false, false}, {mrNo}, true, {}, {ync}},
      {"cancelled save dialog", {true}, {false}, {mrYes}, false, {0}, {ync}},
      {"idle searching app", {false, false}, {true, false}, {}, false, {0}, {0}},
      {"modified searching app stops", {true, true}, {false, true}, {}, false, {0, 1}, {0}},
  };
  // Each row builds fresh apps and ends by closing them all, so the counter restarts and the rows
  // do not affect each other.
  for (const TCloseCase &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TAppModule *> apps;
    for (size_t i = 0; i < c.Modified.size(); ++i) {
      apps.push_back(AppsModule().CreateApp(360, 640));
      apps.back()->SetIsModified(c.Modified[i]);
      // Searching is set directly. A searching app refuses to close with a warning that has only
      // OK, and the walk stops there.
      apps.back()->InTextSearch = c.Searching[i];
    }
    messages.Shown.clear();
    // Answers run out in the searching rows. Those rows expect no question before the warning, so
    // the list stays empty.
    messages.Answers = c.Answers;
    EXPECT_EQ(AppsModule().CloseAll(), c.Result);
    std::vector<TAppModule *> remaining;
    for (int index : c.Remaining)
      remaining.push_back(apps[size_t(index)]);
    std::vector<TAppModule *> open;
    for (const auto &app : AppsModule().AppsList())
      open.push_back(app.get());
    EXPECT_EQ(open, remaining);
    for (TAppModule *app : open)
      EXPECT_EQ(app->IsModified(), c.Modified[size_t(std::find(apps.begin(), apps.end(), app) -
                                                      apps.begin())])
          << "an app left open keeps its changes";
    QList<int> buttons;
    for (const auto &shown : messages.Shown)
      buttons << (shown.Type == TMsgDlgType::mtWarning && shown.Buttons == mbOK ? 0 : shown.Buttons);
    EXPECT_EQ(buttons, c.Buttons);
    // Every question, as opposed to the refusal, has Cancel as its default button.
    for (const auto &shown : messages.Shown)
      if (shown.Buttons != mbOK) {
        EXPECT_EQ(shown.DefaultButton, mbCancel);
      }
    // Searching is cleared first, or the cleanup CloseAll would be refused again. No to all
    // followed by No answers whatever the row left open.
    for (const auto &app : AppsModule().AppsList())
      app->InTextSearch = false;
    messages.Answers = {mrNoToAll, mrNo};
    AppsModule().CloseAll();
    ASSERT_TRUE(AppsModule().AppsList().empty());
  }
}

// Close all and Close others ask every question before any document closes: a Cancel, at an
// app or at a file document, leaves every one open with its changes, those answered No too. Each
// question comes with its document's tab in front; once Close others has closed the others, the
// kept app's tab is in front again.
TEST_F(AppDocs, CloseAllAndCloseOthersAskEveryQuestionBeforeClosingAny) {
  // Run and the Close all and Close others commands need the app commands installed.
  InstallAppCommands();
  TempDir dir;
  const struct {
    const char *Name;
    const char *Command;
    QList<int> Answers;
    int AppsLeft, FilesLeft;
  } cases[] = {
      {"close all, Cancel at the second app", "CloseAllAction", {mrNo, mrCancel}, 3, 1},
      {"close all, Cancel at the file", "CloseAllAction", {mrNo, mrNo, mrCancel}, 3, 1},
      {"close all, No to each", "CloseAllAction", {mrNo, mrNo, mrNo}, 0, 0},
      {"close others, Cancel at the second app", "CloseOthersAction", {mrNo, mrCancel}, 3, 1},
      {"close others, No to each", "CloseOthersAction", {mrNo, mrNo}, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // The first app is clean and current (Close others keeps it); the two after it are modified.
    std::vector<QPointer<TAppModule>> apps;
    for (int i = 0; i < 3; ++i) {
      apps.emplace_back(AppsModule().CreateApp(360, 640));
      if (i > 0)
        apps.back()->CreateNewView(false, false);
    }
    const QString path = dir.File("notes.txt");
    Mavorin::Test::WriteBytes(path, "notes\n");
    // The text file is opened and edited so that one file document also holds unsaved changes.
    QPointer<TCodeEditorModule> file = CodeEditorsModule().OpenFile(path);
    file->CodeEditorForm()->Editor()->insert("more ");
    // App 0 is made current because Close others keeps the current app.
    AppsModule().SetCurrentApp(apps[0]);
    // Taken before the command, so OnShow can check that no app closed before any question.
    const size_t openApps = AppsModule().AppsList().size();
    messages.Shown.clear();
    messages.Answers = c.Answers;
    // The tabs in front as the questions show: the last app, the one before, then the file.
    const QList<QWidget *> asked = {apps[2]->DockPanel(), apps[1]->DockPanel(), file->DockPanel()};
    QWidget *const kept = apps[0]->DockPanel();
    QList<QWidget *> fronts;
    // Runs as each question shows. It checks nothing has closed yet and records which tab is in
    // front.
    messages.OnShow = [&] {
      EXPECT_EQ(AppsModule().AppsList().size(), openApps) << "an app closed before a question";
      EXPECT_TRUE(file) << "the file closed before a question";
      fronts << host.site.currentWidget();
    };
    ASSERT_TRUE(host.Run(c.Command));
    messages.OnShow = nullptr;
    EXPECT_EQ(messages.Shown.size(), c.Answers.size());
    // Only as many tabs as questions are compared, because a Cancel ends the asking. "Cancel at
    // the second app" records two tabs, matching apps 2 and 1.
    EXPECT_EQ(fronts, asked.mid(0, fronts.size())) << "a question with another tab in front";
    // Only "close others, No to each" leaves a single app. In the Close others rows just two
    // questions come, and the file stays open whatever the answers.
    if (c.AppsLeft == 1) {
      EXPECT_EQ(host.site.currentWidget(), kept) << "the kept app is not in front";
    }
    EXPECT_EQ(AppsModule().AppsList().size(), size_t(c.AppsLeft));
    EXPECT_EQ(CodeEditorsModule().EditorsList().size(), size_t(c.FilesLeft));
    // Index 0 is skipped because that app was never modified. A null QPointer means the app
    // closed.
    for (size_t i = 1; i < apps.size(); ++i)
      if (apps[i]) {
        EXPECT_TRUE(apps[i]->IsModified()) << i;
      }
    if (file) {
      EXPECT_TRUE(file->IsModified());
    }
    // No answer in the table is Yes, so the file on disk must keep the bytes it was created with.
    EXPECT_EQ(Mavorin::Test::ReadBytes(path), "notes\n") << "nothing was written";
    messages.Answers = {mrNoToAll, mrNo};
    // No to all covers the apps and No the file, leaving nothing open for the next row.
    ASSERT_TRUE(CloseAllDocuments());
  }
}

TEST_F(AppDocs, CloseAllPromptTextsAndSavesOnYes) {
  TempDir dir;
  // MakeSavedApp closes the app it saves, so the counter restarts. The reopened app is "New App 1"
  // and the app created next is "New App 2".
  const QString path = MakeSavedApp(dir.Path(), "Saved", 1);
  TAppModule *saved = AppsModule().OpenApp(path);
  // A new view makes the saved app modified, so CloseAll asks about it too.
  saved->CreateNewView(false, false);
  TAppModule *fresh = AppsModule().CreateApp(360, 640);
  fresh->SetIsModified(true);
  fresh->InTextSearch = false;
  // Used by the Yes to the never-saved app, which has no file yet and so goes through the save
  // dialog.
  dialogs.saveAnswers << dir.Path() + "Fresh.mvr";
  messages.Answers = {mrYes, mrYes};
  EXPECT_TRUE(AppsModule().CloseAll());
  ASSERT_EQ(messages.Shown.size(), 2);
  // The later app is asked first. Its prompt names the app without the "The ... app" wording of an
  // app's own close.
  EXPECT_EQ(messages.Shown[0].Text, "New App 2 is modified. Do you want to save the changes?");
  EXPECT_EQ(messages.Shown[1].Text, "New App 1 is modified. Do you want to save the changes?");
  EXPECT_EQ(dialogs.proposals.last(), "New App 2") << "the save dialog proposes the app name";
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "Fresh/Fresh.mvr"));
  // The Yes to the saved app writes the new view's file into its existing project folder.
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "Saved/__project/views/view2.xml"));
  EXPECT_TRUE(AppsModule().AppsList().empty());
}

TEST_F(AppDocs, AFailingSaveOnYesShowsTheErrorAndKeepsTheAppOpen) {
  TempDir dir;
  const QString path = MakeSavedApp(dir.Path(), "Locked", 1);
  TAppModule *app = AppsModule().OpenApp(path);
  app->CreateNewView(false, false);
  // The project file cannot be replaced: a folder stands in its place.
  QFile::remove(path);
  QDir().mkpath(path);

  messages.Answers = {mrYes};
  EXPECT_FALSE(AppsModule().CloseAll());
  ASSERT_EQ(AppsModule().AppsList().size(), 1u);
  EXPECT_TRUE(app->IsModified());
  // Two messages: the question, then the error from the failed save.
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[1].Type, TMsgDlgType::mtError);

  // The document's own close query: the same outcome.
  messages.Shown.clear();
  messages.Answers = {mrYes};
  // The app's own close goes the same way: Yes, a failed save, and the app stays open.
  EXPECT_FALSE(app->Close());
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[0].Text,
            "The New App 1 app is modified. Do you want to save the changes?");
  EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
  EXPECT_EQ(AppsModule().AppsList().size(), 1u);
  // After a refused close, the inspectors show the current view again.
  EXPECT_EQ(app->InspectedObject(), app->CurrentView())
      << "a refused close shows the inspected object again";

  // No closes without saving, so the locked path no longer matters.
  messages.Answers = {mrNo};
  EXPECT_TRUE(app->Close());
  EXPECT_TRUE(AppsModule().AppsList().empty());
}

TEST_F(AppDocs, ClosingAnAppWhileItSearchesIsRefused) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  // A searching app refuses its own close with a message naming it.
  app->InTextSearch = true;
  EXPECT_FALSE(app->Close());
  EXPECT_EQ(Texts(), QStringList{"New App 1 app is busy searching for some text..."});
  // Once the search flag is cleared, the same unmodified app closes without a question.
  app->InTextSearch = false;
  EXPECT_TRUE(app->Close());
}

// The close button of a tab behind another: the question comes with that app's tab in front.
TEST_F(AppDocs, TheTabCloseButtonRunsTheCloseQuery) {
  // Created first, so the second app's tab is in front and this one sits behind it.
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->SetIsModified(true);
  TAppModule *front = AppsModule().CreateApp(360, 640);
  ASSERT_EQ(host.site.currentWidget(), front->DockPanel());
  QList<QWidget *> fronts;
  // Records the front tab each time a question shows, to confirm the app asked about was brought
  // forward first.
  messages.OnShow = [&] { fronts << host.site.currentWidget(); };
  messages.Answers = {mrCancel};
  // The signal carries the tab index, looked up each time because closing tabs moves the rest.
  emit host.site.tabCloseRequested(host.site.indexOf(app->DockPanel()));
  EXPECT_EQ(AppsModule().AppsList().size(), 2u);
  EXPECT_EQ(fronts, QList<QWidget *>{app->DockPanel()});
  messages.Answers = {mrNo};
  // No lets the close go on without saving. The front app then stays as the only tab.
  emit host.site.tabCloseRequested(host.site.indexOf(app->DockPanel()));
  messages.OnShow = nullptr;
  ASSERT_EQ(AppsModule().AppsList().size(), 1u);
  EXPECT_EQ(AppsModule().AppsList().front().get(), front);
  EXPECT_EQ(host.site.count(), 1);
}

// Two open apps of one name (two copies of Hello): the questions and warnings about each name its
// folder too, in the close of all (Exit, Close all) and in its own close (Close others, its tab's
// close button); an app whose name no other open app has is named as ever.
TEST_F(AppDocs, TwoOpenAppsOfOneNameAreToldApartByTheirFolders) {
  InstallAppCommands();
  TempDir dir;
  // dir.File gives separate folders, so the two Hello copies have the same app name under
  // different paths.
  const QString first = CopyHello(dir.File("one")), second = CopyHello(dir.File("two"));
  // absolutePath is the copy's own Hello folder. Native separators match how the messages are
  // expected to write paths, with backslashes on Windows.
  const auto folder = [](const QString &project) {
    return QDir::toNativeSeparators(QFileInfo(project).absolutePath());
  };
  const QString firstName = "Hello (" + folder(first) + ")";
  const QString secondName = "Hello (" + folder(second) + ")";
  // The three wordings: the question in a close of all, the question in an app's own close, and
  // the warning a searching app gives.
  const QString ask = "%1 is modified. Do you want to save the changes?";
  const QString askOwn = "The %1 app is modified. Do you want to save the changes?";
  const QString busy = "%1 app is busy searching for some text...";
  const struct {
    const char *Name;
    bool BothOpen;
    std::function<void(TAppModule *a, TAppModule *b)> Do;
    QStringList Said;
  } rows[] = {
      {"close all",
       true,
       [](TAppModule *, TAppModule *) { AppsModule().CloseAll(); },
       {ask.arg(secondName), ask.arg(firstName)}},
      {"close others, the first kept",
       true,
       [this](TAppModule *a, TAppModule *) {
         AppsModule().SetCurrentApp(a);
         host.Run("CloseOthersAction");
       },
       {askOwn.arg(secondName)}},
      {"the tab's close button",
       true,
       [this](TAppModule *a, TAppModule *) {
         emit host.site.tabCloseRequested(host.site.indexOf(a->DockPanel()));
       },
       {askOwn.arg(firstName)}},
      {"busy searching, close all",
       true,
       [](TAppModule *, TAppModule *b) {
         b->InTextSearch = true;
         AppsModule().CloseAll();
         b->InTextSearch = false;
       },
       {busy.arg(secondName)}},
      {"one app: its name alone",
       false,
       [](TAppModule *, TAppModule *) { AppsModule().CloseAll(); },
       {ask.arg("Hello")}},
      {"one app, its own close",
       false,
       [](TAppModule *a, TAppModule *) { a->Close(); },
       {askOwn.arg("Hello")}},
  };
  // Each row opens its copies fresh and ends by closing everything, so they are always the only
  // apps open.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    TAppModule *a = AppsModule().OpenApp(first);
    TAppModule *b = row.BothOpen ? AppsModule().OpenApp(second) : nullptr;
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->AppName, "Hello");
    // Both copies are modified so every road has something to ask about.
    a->SetIsModified(true);
    if (b) {
      ASSERT_EQ(b->AppName, "Hello");
      b->SetIsModified(true);
    }
    messages.Shown.clear();
    // No, then Cancel. In "close all" the second copy is answered No and the first Cancel, so both
    // prompts appear. Roads that ask only once use just the No.
    messages.Answers = {mrNo, mrCancel};
    row.Do(a, b);
    EXPECT_EQ(Texts(), row.Said);
    messages.Answers = {mrNoToAll, mrNo};
    ASSERT_TRUE(AppsModule().CloseAll());
  }
}

TEST_F(AppDocs, WhileACompileRunsOnlyTheCompilingAppRefusesToCloseAndSaysWhy) {
  // The refusal names the compiling app, which is "New App 1" because each case starts from an
  // empty registry.
  const QString refusal = "New App 1 is being compiled. Wait for the compile to end before closing it.";
  const QString prompt = "The New App 2 app is modified. Do you want to save the changes?";
  const struct {
    const char *Name;
    int Which; // 0: the compiling app, 1: another app
    bool Modified;
    bool ByTab; // its tab's close button, else its close command
    QList<int> Answers;
    bool Closed;
    QStringList Texts;
  } cases[] = {
      {"compiling app, its tab", 0, false, true, {}, false, {refusal}},
      {"compiling app, modified, close command", 0, true, false, {}, false, {refusal}},
      {"other app, its tab", 1, false, true, {}, true, {}},
      {"other app, modified, answered No", 1, true, false, {mrNo}, true, {prompt}},
      {"other app, modified, cancelled", 1, true, true, {mrCancel}, false, {prompt}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TAppModule *apps[] = {AppsModule().CreateApp(360, 640), AppsModule().CreateApp(360, 640)};
    // The host reports as compiling the app whose GUID text matches apps[0].
    host.compilingApp = apps[0]->GUIDText();
    TAppModule *app = apps[c.Which];
    const QString id = app->GUIDText();
    app->SetIsModified(c.Modified);
    messages.Shown.clear();
    messages.Answers = c.Answers;
    if (c.ByTab)
      emit host.site.tabCloseRequested(host.site.indexOf(app->DockPanel()));
    else
      app->Close();
    EXPECT_EQ(Texts(), c.Texts);
    // value(0) gives an empty string on an empty list, so rows without texts skip the check
    // without going out of range.
    if (c.Texts.value(0) == refusal) {
      EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);
    }
    // AppByGUID finds the app by its identity, so a closed app reads as null.
    EXPECT_EQ(AppsModule().AppByGUID(id) == nullptr, c.Closed);
    EXPECT_EQ(AppsModule().AppsList().size(), c.Closed ? 1u : 2u) << "the other app stays";
    // The compile is marked over before cleanup, or the cleanup CloseAll would be refused.
    host.compilingApp.clear();
    messages.Answers = {mrNoToAll, mrNo};
    ASSERT_TRUE(AppsModule().CloseAll());
  }
}

TEST_F(AppDocs, ClosingTheRunningAppStopsItFirstClosingAnotherLeavesTheRunAlone) {
  const struct {
    const char *Name;
    std::function<void(TAppModule *running, TAppModule *other)> Close;
    int Stops;
  } cases[] = {
      {"its tab", [&](TAppModule *running, TAppModule *) {
         emit host.site.tabCloseRequested(host.site.indexOf(running->DockPanel()));
       }, 1},
      {"close all", [](TAppModule *, TAppModule *) { AppsModule().CloseAll(); }, 1},
      {"close others", [](TAppModule *, TAppModule *other) { CloseOtherDocuments(other); }, 1},
      {"the main window's close query", [&](TAppModule *, TAppModule *) { host.CanClose(); }, 1},
      {"the other app's tab", [&](TAppModule *, TAppModule *other) {
         emit host.site.tabCloseRequested(host.site.indexOf(other->DockPanel()));
       }, 0},
  };
  InstallAppCommands();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TAppModule *running = AppsModule().CreateApp(360, 640);
    TAppModule *other = AppsModule().CreateApp(360, 640);
    const QString id = running->GUIDText();
    // The host is told a run is going on for this app. stops counts the stop calls made to it.
    host.running = true;
    host.runningApp = id;
    host.stops = 0;
    bool openWhenStopped = false;
    // Records whether the app was still registered when it was stopped, which shows the stop comes
    // before the app goes.
    host.onStop = [&] { openWhenStopped = AppsModule().AppByGUID(id) != nullptr; };
    c.Close(running, other);
    // Closing the other app leaves the run alone: 0 stops. Each road that closes the running app
    // stops it once.
    EXPECT_EQ(host.stops, c.Stops);
    if (c.Stops > 0) {
      EXPECT_TRUE(openWhenStopped) << "stopped before the app went";
      EXPECT_EQ(AppsModule().AppByGUID(id), nullptr);
    }
    // The run is marked over before cleanup, so the cleanup close makes no further stop.
    host.onStop = nullptr;
    host.running = false;
    host.runningApp.clear();
    messages.Answers = {mrNoToAll, mrNo};
    ASSERT_TRUE(AppsModule().CloseAll());
  }
}

// ---- views ----------------------------------------------------------------------------------

TEST_F(AppDocs, NewViewNamesKeepCountingForTheDocumentsLife) {
  TAppModule *app = AppsModule().CreateApp(400, 700);
  // View names come from a counter. After view2 and view3 and the removal of view2, the next view
  // is view4, not a second view2.
  app->CreateNewView(false, false);
  app->CreateNewView(false, false);
  EXPECT_TRUE(app->IsModified());
  app->RemoveViewByName("view2");
  app->CreateNewView(false, false);
  EXPECT_EQ(ViewNames(app), (QStringList{"view1", "view3", "view4"}));

  // A frame takes the app's width, 400 here, and a height of its own instead of the app's 700.
  auto *frame = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  EXPECT_EQ(frame->Name, "frame1");
  EXPECT_EQ(frame->FrameWidth, 400);
  EXPECT_EQ(frame->FrameHeight, 97);
  // A dialog is sized like the app, and as the last created designer it becomes current with its
  // tab in front.
  auto *dialog = static_cast<TAppViewDesignerModule *>(app->CreateNewView(false, true));
  EXPECT_EQ(dialog->Name, "dialog1");
  EXPECT_EQ(dialog->FrameHeight, 700);
  EXPECT_EQ(app->CurrentView(), dialog);
  EXPECT_EQ(app->DockForm()->AppDockSite()->currentWidget(), dialog->DockPanel());
  // The tab caption joins the app name and the view name, followed by "Designer".
  EXPECT_EQ(app->DockForm()->AppDockSite()->tabText(
                app->DockForm()->AppDockSite()->indexOf(dialog->DockPanel())),
            "New App 1 dialog1 Designer");
  EXPECT_TRUE(dialog->IsModified());

  // A frame the user named view5 is skipped by the view counter.
  frame->SetViewName("view5");
  // view4 is the last view. The counter finds view5 taken by the frame and moves on to view6.
  EXPECT_EQ(app->CreateNewView(false, false)->Name, "view6");
}

TEST_F(AppDocs, ANewViewSkipsANameAFrameAlreadyHas) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  // The frame takes view2 before any second view exists, so the counter must look at frames too.
  auto *frame = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  frame->SetViewName("view2");
  EXPECT_EQ(app->CreateNewView(false, false)->Name, "view3");
  // A name another view already has is refused with EPropertyError, as is "1x".
  EXPECT_THROW(frame->SetViewName("view1"), EPropertyError);
  EXPECT_THROW(frame->SetViewName("1x"), EPropertyError);
  // A refused rename leaves the frame under its previous name.
  EXPECT_EQ(frame->Name, "view2");
}

TEST_F(AppDocs, ARenameRefusesTheNamesReservedForTheKindOfView) {
  using Mavorin::Shared::TStrUtils;
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppViewDesignerModule *pages[] = {
      app->GetViewByName("view1"),
      static_cast<TAppViewDesignerModule *>(app->CreateNewView(false, true)),
      static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false))};
  for (TAppViewDesignerModule *page : pages) {
    ASSERT_TRUE(page);
    const QString before = page->Name;
    // NamePlace is used as a bit that is tested against each reserved row's Places mask.
    const unsigned place = unsigned(page->NamePlace());
    for (const auto &row : TStrUtils::ReservedNames()) {
      QString name = QString::fromLatin1(row.Name);
      // A name ending in '*' stands for a family of names, so "x1" replaces the star. A row "Foo*"
      // is tried as "Foox1".
      if (name.endsWith('*'))
        name = name.chopped(1) + "x1";
      SCOPED_TRACE(before.toStdString() + " to " + name.toStdString());
      if (row.Places & place) {
        try {
          page->SetPropValue("Name", name); // the inspector's road
          ADD_FAILURE() << "taken";
        } catch (const EPropertyError &e) {
          EXPECT_EQ(e.What(), "\"" + name + "\" is a reserved name.");
        }
        EXPECT_EQ(page->Name, before);
      } else {
        // A name not reserved for this kind is accepted, then set back so the next row starts from
        // the same name.
        page->SetViewName(name);
        EXPECT_EQ(page->Name, name);
        page->SetViewName(before);
      }
    }
  }
}

TEST_F(AppDocs, RemovingViewsMovesTheCurrentViewAndKeepsTheListsApart) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, false);
  app->CreateNewView(false, true);
  // The dialog was current as the last created. view1 is made current so the removals below start
  // from a view.
  app->SetCurrentView("view1", true);
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->Names(), (QStringList{"view1", "view2"}));
  EXPECT_EQ(TAppMainDockForm::Of(app)->DialogsListForm()->Names(), QStringList{"dialog1"});
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->SelectedName(), "view1");

  // Removing a view that is not current leaves the current view as it is.
  app->RemoveViewByName("view2");
  EXPECT_EQ(app->CurrentView()->Name, "view1");
  // With the current view gone, the first remaining designer, here a dialog, becomes current and
  // is selected in its own list.
  app->RemoveViewByName("view1");
  EXPECT_EQ(app->CurrentView()->Name, "dialog1") << "the first remaining designer";
  EXPECT_TRUE(TAppMainDockForm::Of(app)->ViewsListForm()->Names().isEmpty());
  EXPECT_EQ(TAppMainDockForm::Of(app)->DialogsListForm()->SelectedName(), "dialog1");
  // An unknown name removes nothing and raises nothing.
  app->RemoveViewByName("nothing");
  app->RemoveViewByName("dialog1");
  EXPECT_EQ(app->CurrentView(), nullptr);
  EXPECT_EQ(app->DockForm()->AppDockSite()->count(), 0);
  app->SetIsModified(true); // no current view: only the flag
  EXPECT_TRUE(app->IsModified());
}

TEST_F(AppDocs, RemoveSelectedViewAsksAndASavedAppForgetsTheViewAtOnce) {
  TempDir dir;
  const QString path = MakeSavedApp(dir.Path(), "Three", 3);
  TAppModule *app = AppsModule().OpenApp(path);
  const QString viewFile = app->ProjectViewsDirPath + "view2.xml";
  ASSERT_TRUE(QFileInfo::exists(viewFile));
  const QByteArray view3 = Mavorin::Test::ReadBytes(app->ProjectViewsDirPath + "view3.xml");

  // RemoveSelectedView acts on the entry selected in the views list.
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view2");
  messages.Answers = {mrNo};
  app->RemoveSelectedView();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "Confirm you want to delete the \"view2\" app view? Be "
                                    "careful! This operation cannot be undo.");
  // The delete question defaults to No, unlike the close questions that default to Cancel.
  EXPECT_EQ(messages.Shown[0].DefaultButton, mbNo);
  EXPECT_TRUE(app->ViewExists("view2"));

  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view2");
  messages.Answers = {mrYes};
  // Yes in a saved app deletes the view file and rewrites the project file at once, leaving the
  // app unmodified.
  app->RemoveSelectedView();
  EXPECT_FALSE(app->ViewExists("view2"));
  EXPECT_FALSE(QFileInfo::exists(viewFile));
  EXPECT_FALSE(app->IsModified()) << "saved at once";
  const QByteArray project = Mavorin::Test::ReadBytes(path);
  EXPECT_FALSE(project.contains("Name=\"view2\""));
  EXPECT_TRUE(project.contains("Name=\"view3\""));
  // view3's file is read back byte for byte: the removal writes only the project file.
  EXPECT_EQ(Mavorin::Test::ReadBytes(app->ProjectViewsDirPath + "view3.xml"), view3);

  // A never-saved app is only marked modified.
  TAppModule *fresh = AppsModule().CreateApp(360, 640);
  fresh->CreateNewView(false, false);
  fresh->SetIsModified(false);
  fresh->RemoveViewByName("view2");
  EXPECT_TRUE(fresh->IsModified());
  // The one proposal comes from MakeSavedApp's own save. The removal in the unsaved app opened no
  // save dialog.
  EXPECT_TRUE(dialogs.proposals.size() == 1) << "no save dialog";
}

// The first view removed beside the unopened second one (its file cannot be read): the project
// file the removal writes lists the unopened view first, where it was before the others.
TEST_F(AppDocs, RemovingAViewLeavesAnUnopenedViewInItsPlace) {
  TempDir dir;
  const QString path = Mavorin::Test::CopySample("Showcase", dir.Path());
  // An unfinished fragment makes Display's file unreadable, so the open skips that view while
  // keeping its entry.
  Mavorin::Test::WriteBytes(dir.Path() + "Showcase/__project/views/Display.xml", "<Mavorin><View>");
  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  ASSERT_EQ(app->GetViewByName("Display"), nullptr) << "not opened";
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("Main");
  messages.Answers = {mrYes};
  app->RemoveSelectedView();
  ASSERT_FALSE(app->ViewExists("Main"));
  const QByteArray project = Mavorin::Test::ReadBytes(path);
  // Written as the project file holds it, with CRLF endings and the same indentation. Main is gone
  // and Display heads the list.
  const QByteArray listed =
      "<Views>\r\n      <View Name=\"Display\" />\r\n      <View Name=\"Media\" />\r\n"
      "      <View Name=\"Buttons\" />\r\n      <View Name=\"Inputs\" />\r\n"
      "      <View Name=\"Choices\" />\r\n    </Views>";
  EXPECT_TRUE(project.contains(listed)) << project.toStdString();
}

TEST_F(AppDocs, MoveViewUpAndDownReorderViewsOnlyAndNotWhileFiltered) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  // dialog1 sits between view1 and the later views in ViewsList, to check that moves skip past
  // other kinds.
  app->CreateNewView(false, true); // dialog1 between the views
  app->CreateNewView(false, false);
  app->CreateNewView(false, false);
  // Cleared so the modified flag afterwards comes from the moves.
  app->SetIsModified(false);
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view3");
  EXPECT_TRUE(app->CanMoveViewUp());
  EXPECT_FALSE(app->CanMoveViewDown());
  // view3 swaps with view2, the previous view: view1, dialog1, view3, view2.
  app->MoveSelectedViewUp();
  EXPECT_EQ(ViewNames(app), (QStringList{"view1", "dialog1", "view3", "view2"}));
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->SelectedName(), "view3");
  // The next move passes dialog1 and swaps with view1, giving view3, dialog1, view1, view2.
  // dialog1 keeps its slot.
  app->MoveSelectedViewUp();
  EXPECT_EQ(ViewNames(app), (QStringList{"view3", "dialog1", "view1", "view2"}));
  EXPECT_FALSE(app->CanMoveViewUp());
  EXPECT_TRUE(app->IsModified());

  // Any filter text turns both moves off, even when the selected entry could move in the full
  // list.
  TAppMainDockForm::Of(app)->ViewsListForm()->SetFilterText("view");
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view1");
  EXPECT_FALSE(app->CanMoveViewUp());
  EXPECT_FALSE(app->CanMoveViewDown());
  // " 2 " matches only view2, so the filter is expected to ignore the surrounding spaces.
  TAppMainDockForm::Of(app)->ViewsListForm()->SetFilterText(" 2 ");
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->Names(), QStringList{"view2"});
}

TEST_F(AppDocs, TheListsFollowClicksAndFramesHaveNoEvents) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, false);
  app->CreateNewView(true, false);
  // A click in the list makes that view current and shows it in the inspectors.
  TAppMainDockForm::Of(app)->ViewsListForm()->ClickName("view1");
  EXPECT_EQ(app->CurrentView()->Name, "view1");
  EXPECT_EQ(app->InspectedObject(), app->CurrentView());
  EXPECT_EQ(TAppMainDockForm::Of(app)->FramesListForm()->SelectedName(), "")
      << "a view made current leaves the frames list without selection";
  // A double click on a frame shows a message instead of opening an event, since frames have none.
  TAppMainDockForm::Of(app)->FramesListForm()->DoubleClickName("frame1");
  EXPECT_EQ(Texts(), QStringList{"App frames do not have events. You can use the Frame control "
                                 "events instead."});
  EXPECT_EQ(TAppMainDockForm::Of(app)->FramesListForm()->PopupBar(),
            Mavorin::IdeCore::TCommandBar::FramesListMenu);
}

TEST_F(AppDocs, TheSelectedEntryIsTheCurrentViewWhateverMovedIt) {
  InstallAppCommands();
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, false);
  app->CreateNewView(false, false);
  app->CreateNewView(false, true);
  app->CreateNewView(true, false);
  TAppMainDockForm::Of(app)->ViewsListForm()->ClickName("view1");
  QListWidget *list = TAppMainDockForm::Of(app)->ViewsListForm()->ListBox();
  // The list's window is shown and waited on so the key and mouse events below reach it.
  // kHangGuardMs bounds the wait.
  list->window()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window(), Mavorin::Test::kHangGuardMs));
  auto current = [app] { return app->CurrentView()->Name; };

  // Keyboard moves.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->SelectedName(), "view2");
  EXPECT_EQ(current(), "view2");
  EXPECT_EQ(app->InspectedObject(), app->CurrentView());
  // End reaches view3, the last entry, because this list holds views only. The dialog and the
  // frame are in lists of their own.
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(current(), "view3");
  // A right click (the press selects; the pop-up menu is asked for separately).
  const QPoint first = list->visualItemRect(list->item(0)).center();
  // A press and release at the first item's centre. The press alone is expected to select and make
  // current.
  QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, first);
  QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, first);
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->SelectedName(), "view1");
  EXPECT_EQ(current(), "view1");
  // Move down acts on the current view, which stays current and selected.
  EXPECT_FALSE(host.Enabled("MoveViewUpAction"));
  // Move down swaps view1 with view2, and the moved view stays current and selected.
  ASSERT_TRUE(host.Run("MoveViewDownAction"));
  EXPECT_EQ(ViewNames(app).mid(0, 3), (QStringList{"view2", "view1", "view3"}));
  EXPECT_EQ(current(), "view1");
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->SelectedName(), "view1");
}

// Each list highlights the current view, dialog or frame when it is of its kind and its designer
// is open, and nothing otherwise, however the object became current; each Remove command asks
// about that object only.
TEST_F(AppDocs, TheListsHighlightOnlyTheCurrentObjectAndRemoveActsOnIt) {
  InstallAppCommands();
  TAppModule *app = nullptr;
  // Each list panel is reached through the app of the case running, which changes on every pass.
  const auto list = [&](TViewKind kind) { return TAppMainDockForm::Of(app)->ListForm(kind); };
  const auto view = [&](const char *name) { return app->GetViewByName(QString::fromLatin1(name)); };
  const auto enterTab = [&](const char *name) {
    app->DockForm()->AppDockSite()->setCurrentWidget(view(name)->DockPanel());
  };
  // ASSERT inside the lambda ends only the lambda. The index check keeps a missing tab from
  // raising a close for -1.
  const auto closeTab = [&](const char *name) {
    QTabWidget *site = app->DockForm()->AppDockSite();
    const int index = site->indexOf(view(name)->DockPanel());
    ASSERT_GE(index, 0) << name;
    emit site->tabCloseRequested(index);
  };
  // Every designer tab but the one named closes.
  const auto keepOnlyTab = [&](const char *name) {
    for (const char *other : {"view1", "view2", "dialog1", "frame1"})
      if (qstrcmp(other, name) != 0)
        closeTab(other);
  };
  const auto click = [&](TViewKind kind, const char *name) { list(kind)->ClickName(name); };
  using K = TViewKind;
  const struct {
    const char *Case;
    std::function<void()> Do;
    // Highlighted in the views, dialogs and frames lists; named by the question of Remove view,
    // Remove dialog and Remove frame ("" when the command is disabled); shown in the inspectors.
    QStringList Highlighted, Removed;
    QString Inspected;
  } cases[] = {
      {"view by list click", [&] { click(K::Views, "view2"); },
       {"view2", "", ""}, {"view2", "", ""}, "view2"},
      {"dialog by list click", [&] { click(K::Dialogs, "dialog1"); },
       {"", "dialog1", ""}, {"", "dialog1", ""}, "dialog1"},
      {"frame by list click", [&] { click(K::Frames, "frame1"); },
       {"", "", "frame1"}, {"", "", "frame1"}, "frame1"},
      {"view by designer tab", [&] { click(K::Frames, "frame1"); enterTab("view2"); },
       {"view2", "", ""}, {"view2", "", ""}, "view2"},
      {"dialog by designer tab", [&] { click(K::Views, "view2"); enterTab("dialog1"); },
       {"", "dialog1", ""}, {"", "dialog1", ""}, "dialog1"},
      {"frame by designer tab", [&] { click(K::Dialogs, "dialog1"); enterTab("frame1"); },
       {"", "", "frame1"}, {"", "", "frame1"}, "frame1"},
      // The closed designer was the last one open: nothing is current for the lists.
      {"view designer closed",
       [&] { click(K::Views, "view2"); keepOnlyTab("view2"); closeTab("view2"); },
       {"", "", ""}, {"", "", ""}, "App"},
      {"dialog designer closed",
       [&] { click(K::Dialogs, "dialog1"); keepOnlyTab("dialog1"); closeTab("dialog1"); },
       {"", "", ""}, {"", "", ""}, "App"},
      {"frame designer closed",
       [&] { click(K::Frames, "frame1"); keepOnlyTab("frame1"); closeTab("frame1"); },
       {"", "", ""}, {"", "", ""}, "App"},
      // The designer tab left open takes over, with the inspectors.
      {"closed designer followed by another",
       [&] {
         click(K::Frames, "frame1");
         closeTab("view2");
         closeTab("dialog1");
         closeTab("frame1");
       },
       {"view1", "", ""}, {"view1", "", ""}, "view1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Case);
    app = AppsModule().CreateApp(360, 640);
    // The app is named "App" so the rows where the app itself is inspected can expect that name.
    app->SetAppName("App");
    app->CreateNewView(false, false);
    app->CreateNewView(false, true);
    app->CreateNewView(true, false);
    c.Do();
    QStringList highlighted, removed;
    for (K kind : {K::Views, K::Dialogs, K::Frames})
      highlighted << list(kind)->SelectedName();
    for (const char *command : {"RemoveViewAction", "RemoveDialogAction", "RemoveFrameAction"}) {
      messages.Shown.clear();
      // No declines every removal, so all four designers are still there afterwards.
      messages.Answers = {mrNo};
      const bool ran = host.Run(command);
      // The name is taken from the first quoted part of the question: "Confirm you want to delete
      // the \"view2\" app view? ..." gives view2. A disabled command or no question gives "".
      removed << (ran && !messages.Shown.isEmpty() ? messages.Shown[0].Text.section('"', 1, 1)
                                                   : QString());
    }
    EXPECT_EQ(highlighted, c.Highlighted);
    EXPECT_EQ(removed, c.Removed);
    // The inspected object is a designer, the app itself (read as its name), or anything else,
    // shown as "?".
    const auto *inspected = dynamic_cast<TAppViewDesignerModule *>(app->InspectedObject());
    EXPECT_EQ(inspected ? inspected->Name
                        : (app->InspectedObject() == app ? app->AppName : QString("?")),
              c.Inspected);
    EXPECT_EQ(ViewNames(app), (QStringList{"view1", "view2", "dialog1", "frame1"}));
    // Closed without a question so each case starts from a new app with the same view names.
    app->CloseWithoutQuery();
  }
}

TEST_F(AppDocs, DesignSurfacesAreCreatedWhenTheirTabIsFirstShown) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  // The site is shown at a fixed size so tabs really become visible, and designer surfaces are
  // made only when shown.
  host.site.resize(1200, 800);
  host.site.show();
  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  // Lets the shown events arrive before the designer forms are checked.
  QCoreApplication::processEvents();
  auto *main = app->GetViewByName("Main");
  auto *about = app->GetViewByName("About");
  ASSERT_TRUE(main && about);
  EXPECT_NE(main->DesignerForm(), nullptr);
  EXPECT_EQ(about->DesignerForm(), nullptr);
  EXPECT_FALSE(app->DockForm()->IsDocked(about->DockPanel())) << "docked when made current";
  // Making About current docks its panel and builds its surface on the first show.
  app->SetCurrentView("About", true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(app->DockForm()->IsDocked(about->DockPanel()));
  EXPECT_NE(about->DesignerForm(), nullptr);

  // Closing a designer tab keeps the view; the designer tab that takes its place is current and
  // shown in the inspectors.
  QTabWidget *site = app->DockForm()->AppDockSite();
  // A designer tab's close button hides the designer. The view stays in the app.
  emit site->tabCloseRequested(site->indexOf(about->DockPanel()));
  EXPECT_TRUE(app->ViewExists("About"));
  EXPECT_FALSE(app->DockForm()->IsDocked(about->DockPanel()));
  EXPECT_EQ(app->CurrentView(), main);
  EXPECT_TRUE(app->InDesignView);
  EXPECT_EQ(app->InspectedObject(), main);
  // Closing the last one shows the app in the inspectors.
  emit site->tabCloseRequested(site->indexOf(main->DockPanel()));
  EXPECT_FALSE(app->InDesignView);
  EXPECT_EQ(app->InspectedObject(), app);
  // Entering a designer tab makes its view current and the app in design view; the app becomes
  // the current one only with its tab shown: an app behind another one stays behind.
  TAppModule *other = AppsModule().CreateApp(360, 640);
  // Entering a designer panel of an app whose tab is behind makes the view current inside that app
  // but does not bring the app forward.
  main->DockPanelEnter();
  EXPECT_TRUE(app->InDesignView);
  EXPECT_EQ(app->CurrentView(), main);
  EXPECT_EQ(AppsModule().CurrentApp(), other);
  EXPECT_EQ(host.site.currentWidget(), other->DockPanel());
  // Only after the app's main-window tab is shown does entering its designer make it the current
  // app.
  host.site.setCurrentWidget(app->DockPanel());
  main->DockPanelEnter();
  EXPECT_EQ(AppsModule().CurrentApp(), app);
  EXPECT_EQ(app->CurrentView(), main);
  host.site.hide();
}

// ---- modified state, size and cache ---------------------------------------------------------

TEST_F(AppDocs, SizeSettersResizeViewsAndDialogsAndDropEveryCache) {
  TempDir dir;
  const QString path = MakeSavedApp(dir.Path(), "Sized", 1);
  TAppModule *app = AppsModule().OpenApp(path);
  auto *dialog = static_cast<TAppViewDesignerModule *>(app->CreateNewView(false, true));
  auto *frame = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  const QString cache = app->CacheDirPath;
  // Cache files are named after the view or frame they belong to. greet_function.js has no view
  // name in front, so a resize must leave it.
  const QStringList files = {"view1_view.js", "view1_Label1_scaled.css", "dialog1_fixed.css",
                             "frame1_view.js", "greet_function.js"};
  for (const QString &f : files)
    Touch(cache + f);

  // Setting the width it already has is no change and drops nothing.
  app->SetWidth(app->Width);
  for (const QString &f : files)
    EXPECT_TRUE(QFileInfo::exists(cache + f)) << "no change, nothing dropped";

  // Views take the new width and dialogs the new height. Frames keep their own size, yet their
  // cache files are dropped with the rest.
  app->SetWidth(500);
  app->SetHeight(900);
  EXPECT_EQ(app->GetViewByName("view1")->FrameWidth, 500);
  EXPECT_EQ(dialog->FrameHeight, 900);
  EXPECT_EQ(frame->FrameWidth, 360) << "frames keep their own size";
  EXPECT_EQ(frame->FrameHeight, 97);
  for (const char *f : {"view1_view.js", "view1_Label1_scaled.css", "dialog1_fixed.css",
                        "frame1_view.js"})
    EXPECT_FALSE(QFileInfo::exists(cache + f)) << f;
  EXPECT_TRUE(QFileInfo::exists(cache + "greet_function.js"));

  // A frame's own size change drops only that frame's files.
  Touch(cache + "frame1_view.js");
  Touch(cache + "view1_view.js");
  // A frame's own height drops only the files that begin with the frame's name.
  frame->SetPropText("FrameHeight", "120");
  EXPECT_FALSE(QFileInfo::exists(cache + "frame1_view.js"));
  EXPECT_TRUE(QFileInfo::exists(cache + "view1_view.js"));
}

TEST_F(AppDocs, CacheDeletesFollowTheNamesAndStayInTheProject) {
  TempDir dir;
  const QString path = MakeSavedApp(dir.Path(), "Cached", 1);
  TAppModule *app = AppsModule().OpenApp(path);
  app->CreateNewView(false, false);
  app->SetCurrentView("view1", true);
  const QString cache = app->CacheDirPath;
  // view10_view.js also begins with "view1", to check which removals match by plain prefix.
  for (const char *f : {"view1_view.js", "view1_scaled.css", "view1_fixed.css",
                        "view1_Button1_control.js", "view10_view.js", "view2_view.js"})
    Touch(cache + f);
  // A file next to the cache folder with a view-like name, which no deletion may reach.
  Touch(dir.Path() + "Cached/view1_outside.js");

  // An app property edit drops the current view's own files but leaves its control files.
  app->SetPropText("Description", "cached"); // an app edit drops the current view's three files
  EXPECT_FALSE(QFileInfo::exists(cache + "view1_view.js"));
  EXPECT_FALSE(QFileInfo::exists(cache + "view1_fixed.css"));
  EXPECT_TRUE(QFileInfo::exists(cache + "view1_Button1_control.js"));

  // Arguments that step out of the cache folder, or are empty, delete nothing outside the cache
  // and nothing of other views.
  app->RemoveControlCache("view1", "../view1");
  app->RemoveAllViewCache("..");
  app->RemoveAllViewCache("");
  EXPECT_TRUE(QFileInfo::exists(cache + "view2_view.js"));
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "Cached/view1_outside.js"));

  // Removing a view deletes every cache file whose name begins with the view name, so view10's
  // file goes too while view2's stays.
  app->RemoveViewByName("view1"); // every file beginning with the name, view10's too
  EXPECT_FALSE(QFileInfo::exists(cache + "view1_Button1_control.js"));
  EXPECT_FALSE(QFileInfo::exists(cache + "view10_view.js"));
  EXPECT_TRUE(QFileInfo::exists(cache + "view2_view.js"));
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "Cached/view1_outside.js"));

  // An app without a folder deletes nothing and does not fail.
  TAppModule *fresh = AppsModule().CreateApp(360, 640);
  fresh->SetPropText("Description", "fresh");
  fresh->RemoveAllViewCache("view1");
  fresh->RemoveViewByName("view1");
}

// ---- code by identity -----------------------------------------------------------------------

TEST_F(AppDocs, EventCodeIsFoundByExactNamesAlsoInsideContainers) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppViewDesignerModule *view = app->CurrentView();
  // The container and the label come from the role factory and are named so they can be looked up.
  // The label is added inside the box.
  auto container = TRoleFactory::Create(1001, view, QRect(0, 0, 360, 640));
  container->SetName("Box");
  auto *box = static_cast<TContainerControl *>(view->AddControl(std::move(container)));
  auto label = TRoleFactory::Create(1010, view, QRect(0, 0, 360, 640));
  label->SetName("Title");
  TDesignControl *title = box->AddChild(std::move(label));
  // Both flags are cleared so the failed look-ups below show they mark nothing.
  view->SetIsModified(false);
  app->SetIsModified(false);
  const QString id = app->GUIDText();
  TAppsModule &apps = AppsModule();

  // Four near misses: the control name in other case, the event name in other case, an unknown
  // view, and an unknown app GUID. The test expects each to be ignored.
  apps.SetControlEventCode(id, "view1", "title", "EventOnClick", "no();");
  apps.SetControlEventCode(id, "view1", "Title", "eventonclick", "no();");
  apps.SetControlEventCode(id, "view9", "Title", "EventOnClick", "no();");
  apps.SetControlEventCode("{nope}", "view1", "Title", "EventOnClick", "no();");
  EXPECT_FALSE(app->IsModified());
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(apps.GetControlEventCode(id, "view1", "Title", "EventOnClick"), "");

  // With exact names the code lands on the nested control's property, and both the view and the
  // app become modified.
  apps.SetControlEventCode(id, "view1", "Title", "EventOnClick", "alert(1);");
  EXPECT_EQ(title->GetPropValue("EventOnClick").toString(), "alert(1);");
  EXPECT_EQ(apps.GetControlEventCode(id, "view1", "Title", "EventOnClick"), "alert(1);");
  EXPECT_TRUE(app->IsModified());
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(app->GetControlByName("view1", "Title"), title);
  EXPECT_EQ(app->GetControlByName("view1", "TITLE"), nullptr);
  QStringList names;
  // Controls nested in a container are listed after it: Box, then Title.
  app->GetAppViewControlsNames("view1", names);
  EXPECT_EQ(names, (QStringList{"Box", "Title"}));

  // View events and app events are set the same way, by GUID and exact names. An unknown event
  // name reads as "".
  apps.SetAppViewEventCode(id, "view1", "EventOnShow", "shown();");
  EXPECT_EQ(view->EventOnShow, "shown();");
  apps.SetAppEventCode(id, "EventOnResize", "resized();");
  EXPECT_EQ(app->EventOnResize, "resized();");
  EXPECT_EQ(apps.GetAppEventCode(id, "EventOnResize"), "resized();");
  EXPECT_EQ(apps.GetAppEventCode(id, "EventOnNothing"), "");
}

// The look-ups the designer, the frame picker and the search make by name: exact names only,
// frames in the order of the list, and the defaults for a name nobody has.
TEST_F(AppDocs, LookUpsByNameTakeExactNamesAndKnowTheirDefaults) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  auto *first = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  app->CreateNewView(false, true);
  // frame2 is given an explicit size so it can be told apart from the default size the lookups
  // return.
  auto *second = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  second->SetPropText("FrameWidth", "120");
  second->SetPropText("FrameHeight", "80");
  first->SetViewName("zframe");

  QStringList frames{"stale"};
  // The call replaces whatever the list held, so "stale" must be gone. The order follows
  // ViewsList, with zframe first because it was created first.
  app->GetFramesNames(frames);
  EXPECT_EQ(frames, (QStringList{"zframe", "frame2"})) << "the list's order, not sorted";

  struct Size {
    const char *Frame;
    int Width, Height;
  } sizes[] = {{"frame2", 120, 80},
               {"zframe", 360, 97},
               {"FRAME2", 200, 200}, // names are exact
               {"view1", 200, 200},  // a view is no frame
               {"", 200, 200}};
  for (const Size &s : sizes) {
    SCOPED_TRACE(s.Frame);
    // Both are set to -1 first so the checks show the call wrote them even when returning the
    // defaults.
    int width = -1, height = -1;
    app->GetFrameSize(s.Frame, width, height);
    EXPECT_EQ(width, s.Width);
    EXPECT_EQ(height, s.Height);
  }

  // View lookups are exact too: "Dialog1" finds nothing, and frame1 is gone once renamed zframe.
  EXPECT_NE(app->GetViewByName("dialog1"), nullptr);
  EXPECT_EQ(app->GetViewByName("Dialog1"), nullptr);
  EXPECT_EQ(app->GetViewByName("frame1"), nullptr) << "renamed";
  EXPECT_EQ(app->GetControlByName("nothing", "Label1"), nullptr);
  QStringList names{"stale"};
  // An unknown view leaves the names list empty, clearing what it held.
  app->GetAppViewControlsNames("nothing", names);
  EXPECT_TRUE(names.isEmpty());
}

// ---- property tables ------------------------------------------------------------------------

namespace {

// A text for every property that its type accepts and that differs from the current value.
QString OtherText(TPropertyHost &host, const TPropertyInfo &info) {
  switch (info.Type) {
  case TPropType::Integer:
    // Adding 7 always gives a different number, for example 360 becomes 367.
    return QString::number(host.GetPropValue(info.Name).toInt() + 7);
  case TPropType::Boolean:
    // The opposite of the current value, written as the property text "True" or "False".
    return host.GetPropValue(info.Name).toBool() ? "False" : "True";
  case TPropType::ValueList: {
    TStringsProperty *list = host.GetPropList(info.Name);
    // The first listed value other than the current one. A list whose only line is the current
    // value gets an "x" added, which differs.
    for (const QString &line : list->Lines())
      if (line != list->Value())
        return line;
    return list->Value() + "x";
  }
  default:
    // Any other type gets the property name plus "Value", for example "AppNameValue", which later
    // checks rely on.
    return info.Name + "Value";
  }
}

void RoundTripEveryProperty(TPropertyHost &host) {
  // Properties are set in table order and each one is read back at once, since a later setter
  // might change an earlier one.
  for (const TPropertyInfo *info : host.PropertyTable().All()) {
    SCOPED_TRACE(info->Name.toStdString());
    const QString text = OtherText(host, *info);
    host.SetPropText(info->Name, text);
    EXPECT_EQ(host.GetPropText(info->Name), text);
  }
}

} // namespace

TEST_F(AppDocs, AppPropertiesRoundTripAndRunTheirSetters) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(true, false);
  RoundTripEveryProperty(*app);
  // The round trip renamed the app to "AppNameValue", and the main-window tab caption follows it.
  EXPECT_EQ(host.site.tabText(0), "AppNameValue") << "AppName re-captions";
  // The width setter resized view1 to the new width but left the frame at 360.
  EXPECT_EQ(app->GetViewByName("view1")->FrameWidth, app->Width) << "Width resizes the views";
  EXPECT_EQ(app->GetViewByName("frame1")->FrameWidth, 360);
  EXPECT_EQ(app->PropertyTable().Names().mid(0, 3), (QStringList{"ID", "AppName", "ShortName"}));
  EXPECT_EQ(app->EventPropNames().size(), 34);

  TInspectorDescription inspector;
  // The app's properties go to the inspectors in two categories: General with 15 entries, and the
  // sidebar group.
  app->FillPropsInspectors(inspector);
  ASSERT_EQ(inspector.Categories.size(), 2u);
  EXPECT_EQ(inspector.Categories[0].Caption, "General");
  EXPECT_EQ(inspector.Categories[0].Properties.size(), 15);
  EXPECT_EQ(inspector.Categories[1].Properties,
            (QStringList{"SidebarDirection", "SidebarImageUrl", "SidebarHeader",
                         "SidebarHeaderKind", "SidebarHeaderAlign", "SidebarItems"}));
  TStyleInspectorDescription styles;
  app->FillStyleInspectors(styles);
  ASSERT_EQ(styles.Groups.size(), 5u);
  EXPECT_EQ(styles.Groups[4].Properties.last(), "BorderWidth");
  EXPECT_FALSE(styles.Groups[4].Properties.contains("BoxShadow"));
  EXPECT_EQ(styles.NormalStyle, &app->NormalStyle);
}

TEST_F(AppDocs, ViewPropertiesRoundTripInTheirPublishedOrder) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppViewDesignerModule *view = app->CurrentView();
  // The table gives the published order, which the inspector follows.
  EXPECT_EQ(view->PropertyTable().Names(),
            (QStringList{"Name", "Classes", "FrameWidth", "FrameHeight", "Size", "InAnimation",
                         "OutAnimation", "TransitionName", "TransitionMode", "EventOnShow",
                         "EventOnHide", "EventOnClick", "EventOnDblClick", "EventOnSwipeRight",
                         "EventOnSwipeLeft", "EventOnMouseUp", "EventOnMouseMove",
                         "EventOnMouseDown", "EventOnMouseEnter", "EventOnMouseLeave",
                         "EventOnContextMenu"}));
  RoundTripEveryProperty(*view);
  // The round trip renamed the view, and the app finds it under the new name.
  EXPECT_EQ(view->Name, "NameValue");
  EXPECT_TRUE(app->ViewExists("NameValue"));

  TStyleInspectorDescription styles;
  view->FillStyleInspectors(styles);
  QStringList captions;
  for (const auto &group : styles.Groups)
    captions << group.Caption;
  EXPECT_EQ(captions, (QStringList{"Color", "Interface", "Font", "Text", "Background", "Border",
                                   "Box", "Layout"}));
  EXPECT_EQ(styles.Groups[5].Properties.mid(styles.Groups[5].Properties.size() - 3),
            (QStringList{"Border", "BoxShadow", "BoxDecorationBreak"}));
  EXPECT_FALSE(styles.Groups[6].Properties.contains("ZIndex"));

  // A frame has no style groups and only three properties in one category.
  auto *frame = static_cast<TAppViewDesignerModule *>(app->CreateNewView(true, false));
  TStyleInspectorDescription none;
  frame->FillStyleInspectors(none);
  EXPECT_TRUE(none.IsEmpty());
  TInspectorDescription inspector;
  frame->FillPropsInspectors(inspector);
  ASSERT_EQ(inspector.Categories.size(), 1u);
  EXPECT_EQ(inspector.Categories[0].Properties,
            (QStringList{"Name", "FrameWidth", "FrameHeight"}));
}

// ---- dock host layout -----------------------------------------------------------------------

TEST_F(AppDocs, TheDockHostStartsBuiltInAndRemembersItsArrangement) {
  const QString layoutFile = TAppMainDockForm::LayoutFilePath();
  // A layout file that is not well-formed is put in place before the app is created.
  Mavorin::Test::WriteBytes(layoutFile, "<AppLayout Version=\"1\"><State>@@@</State>");
  TAppModule *app = AppsModule().CreateApp(360, 640);
  TAppMainDockForm *form = TAppMainDockForm::Of(app);
  // The damaged layout is ignored without a message, and the built-in arrangement is used: Tools
  // on the left, the other tool panels on the right.
  EXPECT_TRUE(messages.Shown.isEmpty());
  EXPECT_EQ(form->dockWidgetArea(form->ToolPanel("AppToolsDockPanel")), Qt::LeftDockWidgetArea);
  for (const QString &name : TAppMainDockForm::ToolPanelNames()) {
    QDockWidget *dock = form->ToolPanel(name);
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetClosable) << name.toStdString();
    EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetFloatable);
    if (name != "AppToolsDockPanel") {
      EXPECT_EQ(form->dockWidgetArea(dock), Qt::RightDockWidgetArea) << name.toStdString();
    }
  }
  for (const QString &name : TAppMainDockForm::DocumentPanelNames())
    EXPECT_FALSE(form->IsDocumentPanelShowing(name));
  EXPECT_EQ(form->DocumentPanelCaption("AppFilesDockPanel"), "New App 1 Files");

  // Moved Tools to the right and an open Files panel: the next app has Tools on the right and
  // the Files panel hidden.
  form->ShowDocumentPanel("AppFilesDockPanel");
  EXPECT_TRUE(form->IsDocumentPanelShowing("AppFilesDockPanel"));
  form->addDockWidget(Qt::RightDockWidgetArea, form->ToolPanel("AppToolsDockPanel"));
  ASSERT_TRUE(app->Close());
  // The layout file written on close now holds a state the next app reads.
  EXPECT_FALSE(TAppMainDockForm::StateOfLayoutFile(Mavorin::Test::ReadBytes(layoutFile)).isEmpty());
  TAppModule *next = AppsModule().CreateApp(360, 640);
  EXPECT_EQ(next->DockForm()->dockWidgetArea(next->DockForm()->ToolPanel("AppToolsDockPanel")),
            Qt::RightDockWidgetArea);
  // The arrangement of tool panels carries over, but document panels start hidden again.
  EXPECT_FALSE(next->DockForm()->IsDocumentPanelShowing("AppFilesDockPanel"));
}

TEST_F(AppDocs, EnteringDocumentPanelsLeavesTheDesignView) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  EXPECT_TRUE(app->InDesignView);
  // Showing a document panel such as the options leaves design view. Returning to a designer tab
  // enters it again.
  app->DockForm()->ShowDocumentPanel("AppOptionsDockPanel");
  EXPECT_FALSE(app->InDesignView);
  app->DockForm()->AppDockSite()->setCurrentWidget(app->CurrentView()->DockPanel());
  EXPECT_TRUE(app->InDesignView);

  app->DockForm()->ShowDocumentPanel("AppDebuggerDockPanel");
  QTabWidget *site = app->DockForm()->AppDockSite();
  // The app is marked as running so closing its debugger panel has a run to stop.
  host.running = true;
  host.runningApp = app->GUIDText();
  emit site->tabCloseRequested(site->indexOf(app->DockForm()->DocumentPanel("AppDebuggerDockPanel")));
  EXPECT_EQ(host.stops, 1);
  EXPECT_FALSE(app->DockForm()->IsDocumentPanelShowing("AppDebuggerDockPanel"));
}

// ---- commands and the start document ----------------------------------------------------------

TEST_F(AppDocs, CommandsFollowTheirEnablingRules) {
  InstallAppCommands();
  // With no app open, only New app among these commands is on.
  for (const char *name : {"SaveAction", "SaveAsAction", "CloseAction", "NewViewAction",
                           "RemoveViewAction", "CloseAllAction"})
    EXPECT_FALSE(host.Enabled(name)) << name;
  EXPECT_TRUE(host.Enabled("NewAppAction"));

  // New app takes its width from the configured default, 320 here.
  ProgramConfig().Behaviour.DefaultAppWidth = 320;
  ASSERT_TRUE(host.Run("NewAppAction"));
  TAppModule *app = AppsModule().CurrentApp();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->Width, 320);
  EXPECT_TRUE(host.Enabled("SaveAction")) << "never saved";
  // An app with one view cannot remove it, and Close others needs a second app.
  EXPECT_FALSE(host.Enabled("RemoveViewAction")) << "a single view";
  EXPECT_FALSE(host.Enabled("CloseOthersAction"));

  ASSERT_TRUE(host.Run("NewViewAction"));
  ASSERT_TRUE(host.Run("NewDialogAction"));
  ASSERT_TRUE(host.Run("NewFrameAction"));
  EXPECT_EQ(ViewNames(app), (QStringList{"view1", "view2", "dialog1", "frame1"}));
  // view2 is the last of the views, since dialog1 and frame1 are not in this list, so it can move
  // up but not down.
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view2");
  EXPECT_TRUE(host.Enabled("RemoveViewAction"));
  EXPECT_TRUE(host.Enabled("MoveViewUpAction"));
  EXPECT_FALSE(host.Enabled("MoveViewDownAction"));
  ASSERT_TRUE(host.Run("MoveViewUpAction"));
  EXPECT_EQ(ViewNames(app).first(), "view2");
  // Remove frame acts on the current object, which is a view, so it stays off until the frame is
  // selected.
  EXPECT_FALSE(host.Enabled("RemoveFrameAction")) << "a view is current";
  TAppMainDockForm::Of(app)->FramesListForm()->SelectName("frame1");
  EXPECT_TRUE(host.Enabled("RemoveFrameAction"));

  messages.Answers = {mrYes};
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view1");
  // With view1 removed only view2 is left, so Remove view turns off again.
  ASSERT_TRUE(host.Run("RemoveViewAction"));
  EXPECT_FALSE(app->ViewExists("view1"));
  EXPECT_FALSE(host.Enabled("RemoveViewAction"));

  TempDir dir;
  // The folder "apps" is created because the save dialog's answer lies inside it. The app lands in
  // apps/Two/Two.mvr.
  dialogs.saveAnswers << dir.Path() + "apps/Two.mvr";
  QDir().mkpath(dir.Path() + "apps");
  ASSERT_TRUE(host.Run("SaveAction"));
  EXPECT_EQ(dialogs.acceptLabels, QStringList{"Save app"});
  EXPECT_TRUE(QFileInfo::exists(dir.Path() + "apps/Two/Two.mvr"));
  EXPECT_FALSE(host.Enabled("SaveAction"));

  ASSERT_TRUE(host.Run("NewAppAction"));
  AppsModule().CurrentApp()->SetIsModified(true);
  // Cancel to the modified new app makes the main window's close query fail, with both apps still
  // open.
  messages.Answers = {mrCancel};
  EXPECT_FALSE(host.CanClose()) << "the main window asks the open apps";
  EXPECT_EQ(AppsModule().AppsList().size(), 2u);
  // Marked clean so Close others closes it without asking. The saved app is also unmodified.
  AppsModule().CurrentApp()->SetIsModified(false);
  EXPECT_TRUE(host.Enabled("CloseOthersAction"));
  ASSERT_TRUE(host.Run("CloseOthersAction"));
  EXPECT_EQ(AppsModule().AppsList().size(), 1u);
  ASSERT_TRUE(host.Run("CloseAction"));
  EXPECT_TRUE(AppsModule().AppsList().empty());
  EXPECT_FALSE(host.Enabled("CloseAllAction"));
}

// Close others started on an app's options panel keeps that app through its questions: another
// app coming to the front while one is asked about does not end the walk nor close the kept app.
TEST_F(AppDocs, CloseOthersKeepsTheAppItStartedOnThroughItsQuestions) {
  InstallAppCommands();
  TempDir dir;
  std::vector<TAppModule *> apps;
  for (const char *name : {"Kept", "B", "C", "Asked"}) {
    TAppModule *app = AppsModule().CreateApp(360, 640);
    dialogs.saveAnswers << dir.Path() + name + ".mvr";
    ASSERT_TRUE(app->Save());
    apps.push_back(app);
  }
  TAppModule *kept = apps[0];
  AppsModule().SetCurrentApp(kept);
  // The options panel becomes the current document, so Close others starts from a panel that
  // belongs to the kept app.
  TAppOptionsDockForm::ShowAppOptions(kept);
  ASSERT_NE(CurrentDocument(), kept) << "the options panel is the current document";
  apps[3]->SetIsModified(true);
  const QString asked = apps[3]->AppName;
  // The last one is asked about first; meanwhile another app comes to the front.
  messages.Answers = {mrNo};
  // Each question brings another app forward. The walk must still keep the app it started from.
  messages.OnShow = [&] { AppsModule().SetCurrentApp(apps[1]); };
  ASSERT_TRUE(host.Run("CloseOthersAction"));
  messages.OnShow = nullptr;
  EXPECT_EQ(Texts(),
            QStringList{"The " + asked + " app is modified. Do you want to save the changes?"});
  ASSERT_EQ(AppsModule().AppsList().size(), 1u) << "every other app closed";
  EXPECT_EQ(AppsModule().AppsList().front().get(), kept);
}

TEST_F(AppDocs, TheRulesFollowChangesWithoutBeingAsked) {
  InstallAppCommands();
  TempDir dir;
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, false);
  dialogs.saveAnswers << dir.Path() + "One.mvr";
  ASSERT_TRUE(host.Run("SaveAction"));
  QAction *save = host.Action("SaveAction");
  QAction *remove = host.Action("RemoveViewAction");
  QAction *up = host.Action("MoveViewUpAction");
  ASSERT_FALSE(save->isEnabled());

  // Only the state changes: no command runs and nobody calls UpdateActions.
  app->GetViewByName("view2")->SetPropText("Classes", "wide");
  EXPECT_TRUE(save->isEnabled()) << "an edit marked the app";
  TAppMainDockForm::Of(app)->ViewsListForm()->SelectName("view2", false);
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_TRUE(up->isEnabled());
  // A filter turns the moves off at once, with no update called.
  TAppMainDockForm::Of(app)->ViewsListForm()->SetFilterText("view");
  EXPECT_FALSE(up->isEnabled()) << "no moves in a filtered list";
}

TEST_F(AppDocs, TheStartDocumentRule) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  InstallAppCommands();
  // InstallAppCommands provides the start and open-paths handlers used below.
  ASSERT_TRUE(host.startHandler && host.openPathsHandler);
  auto &behaviour = ProgramConfig().Behaviour;
  auto &recents = ProgramConfig().RecentFiles;

  // Every project file given opens, each one named when it cannot, as when handed over.
  const QString second = Mavorin::Test::CopySample("Showcase", dir.Path() + "second/");
  // Three paths, one missing. Nothing opens until the window shows, and the missing file is
  // reported by name while the other two open.
  host.startHandler({path, dir.Path() + "missing.mvr", second});
  EXPECT_TRUE(AppsModule().AppsList().empty()) << "opens once the window shows";
  // Waits, bounded by kHangGuardMs, for the deferred opens to take place.
  ASSERT_TRUE(QTest::qWaitFor([] { return AppsModule().AppsList().size() >= 2; },
                              Mavorin::Test::kHangGuardMs));
  ASSERT_EQ(AppsModule().AppsList().size(), 2u);
  EXPECT_EQ(AppsModule().AppsList()[0]->AppName, "Hello");
  EXPECT_EQ(AppsModule().AppsList()[1]->AppName, "Showcase");
  EXPECT_EQ(Texts(), QStringList{"Sorry, the " + dir.Path() + "missing.mvr file do not exists."});
  messages.Shown.clear();
  ASSERT_TRUE(AppsModule().CloseAll());

  behaviour.StartWithLastApp = true;
  behaviour.StartWithNewApp = true;
  recents.RecentOpenedFiles = QStringList{path};
  // A path that is no project file does not count, so the last recent app opens. Start with last
  // app takes precedence over a new app.
  host.startHandler({"notes.txt"});
  ASSERT_EQ(AppsModule().AppsList().size(), 1u);
  EXPECT_EQ(AppsModule().CurrentApp()->AppName, "Hello");
  ASSERT_TRUE(AppsModule().CloseAll());

  behaviour.StartWithLastApp = false;
  // No last app wanted, so a new app starts.
  host.startHandler({});
  ASSERT_EQ(AppsModule().AppsList().size(), 1u);
  EXPECT_EQ(AppsModule().CurrentApp()->AppName, "New App 1");
  ASSERT_TRUE(AppsModule().CloseAll());

  behaviour.StartWithNewApp = false;
  // With both options off, the start opens nothing.
  host.startHandler({});
  EXPECT_TRUE(AppsModule().AppsList().empty());

  // A non-project path handed over is skipped, and the project next to it opens.
  host.openPathsHandler({dir.Path() + "readme.txt", path});
  ASSERT_EQ(AppsModule().AppsList().size(), 1u);
  host.openPathsHandler({dir.Path() + "missing.mvr"});
  EXPECT_EQ(Texts().last(), "Sorry, the " + dir.Path() + "missing.mvr file do not exists.");
}

// A folder or a pipe standing where a project file is named is never opened, whatever road names
// it (the open itself, a path handed to the running program, the program's start, the recents): the message
// says what stands there, in the CLI's words; nothing is left open. A pipe is not waited on.
TEST_F(AppDocs, AProjectPathThatIsAFolderOrAPipeIsNamedAndNotOpened) {
  TempDir dir;
  InstallAppCommands();
  ProgramConfig().Behaviour.StartWithLastApp = false;
  // Both start options are off, so only the path under check can open at the start.
  ProgramConfig().Behaviour.StartWithNewApp = false;
  enum class TRoad { Open, HandedOver, Start, Recent };
  // Each row names a kind of non-file: a folder, or a pipe that could block a read. MakeNonFile
  // creates it at the path.
  for (const auto &k : Mavorin::Test::kFolderAndPipe) {
    const QString path = dir.Path() + (k.Pipe ? "pipe.mvr" : "folder.mvr");
    ASSERT_TRUE(Mavorin::Test::MakeNonFile(k, path));
    for (const TRoad road : {TRoad::Open, TRoad::HandedOver, TRoad::Start, TRoad::Recent}) {
      SCOPED_TRACE(std::string(k.Kind) + (road == TRoad::Open         ? ", opened"
                                          : road == TRoad::HandedOver ? ", handed over"
                                          : road == TRoad::Start      ? ", at the start"
                                                                      : ", as a recent file"));
      messages.Shown.clear();
      // The same sentence is expected on every road, ending with the row's reason for that kind.
      const QString said = "The project file \"" + path + "\" cannot be read. " + k.Reason;
      switch (road) {
      case TRoad::Open:
        try {
          AppsModule().OpenApp(path);
          ADD_FAILURE() << "no error";
        } catch (const EFileError &e) {
          EXPECT_EQ(e.What(), said);
        }
        break;
      case TRoad::HandedOver:
        host.openPathsHandler({path});
        EXPECT_EQ(Texts(), QStringList{said});
        break;
      case TRoad::Start:
        host.startHandler({path});
        // The start opens once the window shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.Shown.isEmpty(); },
                                    Mavorin::Test::kHangGuardMs));
        EXPECT_EQ(Texts(), QStringList{said});
        break;
      case TRoad::Recent: // the Recents command opens the first favourite
        // The recents command opens the first favourite, so the non-file is made the only
        // favourite and removed again afterwards.
        ProgramConfig().RecentFiles.FavoriteOpenedFiles = {path};
        ASSERT_TRUE(host.Run("RecentFilesAction"));
        EXPECT_EQ(Texts(), QStringList{said});
        ProgramConfig().RecentFiles.FavoriteOpenedFiles.clear();
        break;
      }
      // Whatever the road, nothing is left open and no tab remains.
      EXPECT_TRUE(AppsModule().AppsList().empty());
      EXPECT_EQ(host.site.count(), 0);
    }
  }
}

TEST_F(AppDocs, AppsOutliveTheirWidgetsWhenTheMainWindowGoesFirst) {
  TAppModule *app = AppsModule().CreateApp(360, 640);
  app->CreateNewView(false, true);
  // The main window frees its document area (and the app tabs in it) before the registry.
  while (host.site.count() > 0)
    delete host.site.widget(0);
  // The app sees its dock form gone rather than keeping a pointer to a deleted widget.
  EXPECT_EQ(app->DockForm(), nullptr);
  // Updating the lists with no widgets left must not touch them.
  app->UpdateViewLists();
  FreeAppsModule();
}

TEST_F(AppDocs, EnteringTabsOfTheMainWindowSwitchesTheCurrentApp) {
  TAppModule *first = AppsModule().CreateApp(360, 640);
  TAppModule *second = AppsModule().CreateApp(360, 640);
  QWidget welcome;
  // A tab that belongs to no app, to check that entering it leaves no app current.
  host.site.addTab(&welcome, "Welcome Page");
  host.site.setCurrentWidget(first->DockPanel());
  EXPECT_EQ(AppsModule().CurrentApp(), first);
  EXPECT_EQ(first->InspectedObject(), first) << "the app fills the inspectors";
  host.site.setCurrentWidget(&welcome);
  // Entering a non-app tab leaves no current app.
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
  host.site.setCurrentWidget(second->DockPanel());
  EXPECT_EQ(AppsModule().CurrentApp(), second);
  ASSERT_TRUE(second->Close());
  // Closing the current app, with no other app tab in front, leaves none current.
  EXPECT_EQ(AppsModule().CurrentApp(), nullptr);
  host.site.removeTab(host.site.indexOf(&welcome));
}

TEST_F(AppDocs, LoadProblemsGoToTheMessagesPanelAndTheAppStillOpens) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  QByteArray project = Mavorin::Test::ReadBytes(path);
  ASSERT_TRUE(project.contains("<Views>"));
  // Two entries are added at the top of the view list: one whose name steps out of the views
  // folder, and one with no file.
  project.replace("<Views>", "<Views>\r\n      <View Name=\"../escape\" />\r\n      <View Name=\"Gone\" />");
  Mavorin::Test::WriteBytes(path, project);

  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  // The stepping name is not taken in at all.
  EXPECT_FALSE(app->ViewExists("../escape"));
  EXPECT_TRUE(app->ViewExists("Gone")) << "kept empty, so the next save still lists it";
  // Each problem is one line in the messages panel: the bad name first, then the missing file.
  ASSERT_EQ(host.infos.size(), 2);
  EXPECT_TRUE(host.infos[0].contains("../escape"));
  EXPECT_TRUE(host.infos[1].contains("Gone.xml"));
  EXPECT_TRUE(messages.Shown.isEmpty()) << "problems are no dialogs";
}

// Under es-ES the reason why a project or view file cannot be read is Spanish from the first word
// to the last, the XML reader's own reason included.
TEST_F(AppDocs, UnderSpanishAnUnreadableProjectOrViewFileSaysWhyInSpanish) {
  const Mavorin::Test::TSpanishTexts spanish;
  // The XML reader's reason for a DOCTYPE, in Spanish, shared by the two DOCTYPE rows.
  const QString doctype = "aquí no se admite una declaración de tipo de documento (DOCTYPE)";
  enum TBreak { Doctype, Cut, NoView };
  const struct {
    const char *Label, *File;
    TBreak Break;     // a DOCTYPE declared, cut before its last end tag, or another element
    QString Expected; // %1 the project file, %2 the broken file; N the offset
  } cases[] = {
      {"a DOCTYPE in the project file", "Hello.mvr", Doctype,
       "No se puede abrir la app \"%1\": Se rechaza el archivo \"%2\": " + doctype},
      {"the project file cut short", "Hello.mvr", Cut,
       "No se puede abrir la app \"%1\": XML no válido en \"%2\": Las etiquetas de inicio y de "
       "cierre no coinciden (en la posición N)"},
      // The reason of a view file ends with a full stop before the sentence that follows.
      {"a DOCTYPE in a view file", "__project/views/Main.xml", Doctype,
       "No se puede leer el archivo de vista \"%2\": Se rechaza el archivo \"%2\": " + doctype +
           ". \"Main\" no se abre, y guardar la app deja su archivo tal como está."},
      {"a view file cut short", "__project/views/Main.xml", Cut,
       "No se puede leer el archivo de vista \"%2\": XML no válido en \"%2\": Las etiquetas de "
       "inicio y de cierre no coinciden (en la posición N). \"Main\" no se abre, y guardar la app "
       "deja su archivo tal como está."},
      {"a view file holding no view", "__project/views/Main.xml", NoView,
       "El archivo de vista \"%2\" no contiene ninguna vista. \"Main\" no se abre, y guardar la "
       "app deja su archivo tal como está."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Label);
    TempDir dir;
    const QString path = CopyHello(dir.Path());
    const QString broken = dir.Path() + "Hello/" + c.File;
    QByteArray bytes = Mavorin::Test::ReadBytes(broken);
    if (c.Break == Cut)
      bytes.truncate(bytes.lastIndexOf("</"));
    else if (c.Break == Doctype)
      bytes.insert(bytes.indexOf("?>\r\n") + 4, "<!DOCTYPE Mavorin [<!ENTITY j \"x\">]>\r\n");
    else
      bytes = "<Mavorin><Other /></Mavorin>";
    Mavorin::Test::WriteBytes(broken, bytes);
    messages.Shown.clear();
    host.infos.clear();
    AppsModule().OpenApp(path);
    // Project errors come as messages and view problems as panel lines. Joined, each case yields
    // exactly one text.
    QStringList said = Texts() + host.infos;
    // The offset depends on the file's length, so the digits are replaced with N before the
    // comparison.
    said.replaceInStrings(QRegularExpression("posición \\d+\\)"), "posición N)");
    EXPECT_EQ(said, QStringList{QString(c.Expected)
                                    .replace("%1", QDir::toNativeSeparators(path))
                                    .replace("%2", QDir::toNativeSeparators(broken))});
    // The registry is freed so each case opens its own copy from nothing.
    FreeAppsModule();
  }
}

TEST_F(AppDocs, SavingANewViewWritesOnlyItsFileAndTheProject) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  const QString views = dir.Path() + "Hello/__project/views/";
  // The bytes of the existing view files are read first, to prove the save leaves them untouched.
  const QStringList others = {"Main.xml", "Second.xml", "About.xml"};
  QList<QByteArray> before;
  for (const QString &f : others)
    before << Mavorin::Test::ReadBytes(views + f);

  InstallAppCommands();
  TAppModule *app = AppsModule().OpenApp(path);
  // Hello has no view1, so the first new view takes that name.
  ASSERT_TRUE(host.Run("NewViewAction"));
  EXPECT_EQ(app->CurrentView()->Name, "view1");
  ASSERT_TRUE(host.Run("SaveAction"));
  EXPECT_TRUE(QFileInfo::exists(views + "view1.xml"));
  EXPECT_TRUE(Mavorin::Test::ReadBytes(path).contains("<View Name=\"view1\""));
  for (int i = 0; i < others.size(); ++i)
    EXPECT_EQ(Mavorin::Test::ReadBytes(views + others[i]), before[i]) << others[i].toStdString();
  // After the save nothing is pending, so Save turns off.
  EXPECT_FALSE(host.Enabled("SaveAction"));
}

// ---- links leading outside the project ---------------------------------------------------------

// A view file linked to a file outside: named in the messages panel, not listed, and after an
// edit and a save the file outside and the link are as they were and the project still lists the
// view in its place. A cache folder linked outside loses nothing to the cache deletions.
TEST_F(AppDocs, LinksLeadingOutsideTheProjectAreNeitherShownNorWritten) {
  TempDir dir;
  const QString path = CopyHello(dir.Path());
  const QString root = dir.Path() + "Hello/";
  const QString views = root + "__project/views/";
  const QByteArray outsideView = Mavorin::Test::ReadBytes(views + "Second.xml");
  Mavorin::Test::WriteBytes(dir.Path() + "outside/Second.xml", outsideView);
  ASSERT_TRUE(QFile::remove(views + "Second.xml"));
  // Second's file is moved outside the project and replaced by a link to it.
  ASSERT_TRUE(QFile::link(dir.Path() + "outside/Second.xml", views + "Second.xml"));
  // The cache folder itself becomes a link to the same outside folder, which holds files named
  // like cache files.
  ASSERT_TRUE(QFile::link(dir.Path() + "outside", root + "__cache"));
  const QStringList outsideFiles = {"Main_view.js", "Main_fixed.css", "Main_Push1_control.js",
                                    "Second_view.js"};
  for (const QString &f : outsideFiles)
    Touch(dir.Path() + "outside/" + f);
  const QByteArray project = Mavorin::Test::ReadBytes(path);

  InstallAppCommands();
  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  // Both links are named in the panel: the cache link is not used and the view link is not opened.
  EXPECT_EQ(
      host.infos,
      QStringList({root + "__cache/ is a link to a folder outside the project: not used",
                   views + "Second.xml is a link to a file outside the project: not opened"}));
  EXPECT_EQ(TAppMainDockForm::Of(app)->ViewsListForm()->Names(), QStringList{"Main"});
  EXPECT_EQ(app->FindView("Second"), nullptr);
  // The linked view is neither listed nor found, yet its name stays taken.
  EXPECT_TRUE(app->ViewExists("Second"));

  TAppMainDockForm::Of(app)->ViewsListForm()->ClickName("Main");
  TAppViewDesignerModule *main = app->CurrentView();
  ASSERT_EQ(main->Name, "Main");
  auto push = TRoleFactory::Create(3001, main, QRect(0, 0, 360, 640));
  push->SetName("Push1");
  main->AddControl(std::move(push));
  app->SetIsModified(true);
  // Each cache deletion is called on a linked cache folder. None may delete the outside files that
  // match the names.
  app->RemoveViewCache("Main");
  app->RemoveControlCache("Main", "Push1");
  app->RemoveAllViewCache("Main");
  app->RemoveEveryViewCache();
  ASSERT_TRUE(host.Run("SaveAction"));

  EXPECT_TRUE(Mavorin::Test::ReadBytes(views + "Main.xml").contains("<Name>Push1</Name>"));
  EXPECT_EQ(Mavorin::Test::ReadBytes(dir.Path() + "outside/Second.xml"), outsideView);
  // The save leaves the link as a link pointing outside, and the outside file's bytes as they
  // were.
  EXPECT_TRUE(QFileInfo(views + "Second.xml").isSymLink());
  for (const QString &f : outsideFiles)
    EXPECT_TRUE(QFileInfo::exists(dir.Path() + "outside/" + f)) << f.toStdString();
  // The project file is written again byte for byte, with Second kept in its place.
  EXPECT_EQ(Mavorin::Test::ReadBytes(path).toStdString(), project.toStdString())
      << "written again as it was: Second in its place";
  EXPECT_FALSE(host.Enabled("SaveAction"));
}

// ---- view files that cannot be read -----------------------------------------------------------

namespace {

// What stands at `path`: a file's bytes, or a folder's entries with their bytes.
QByteArray Snapshot(const QString &path) {
  const QFileInfo info(path);
  // A missing path is marked "(missing)" so its absence is compared too.
  if (!info.isDir())
    return info.exists() ? Mavorin::Test::ReadBytes(path) : QByteArray("(missing)");
  QByteArray all("(folder)");
  // Entries sorted by name, each with its bytes, so the folder break compares contents and order.
  for (const QString &entry : QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    all += "\n" + entry.toUtf8() + ": " + Mavorin::Test::ReadBytes(path + "/" + entry);
  return all;
}

} // namespace

// A view, dialog or frame whose file is there but cannot be read is not opened: the messages
// panel says why, its name stays taken and nothing the user does reaches its file. Saving (the
// command, then the close question's Yes) writes the edits of another view, leaves the file as it
// was, keeps its entry in its place and says so once; the history copy holds the file as it was.
// Mended by hand, it opens as usual the next time.
TEST_F(AppDocs, AViewFileThatCannotBeReadIsNeverWrittenOver) {
  struct TBreak {
    const char *Name;
    void (*Apply)(const QString &file);
  };
  const TBreak breaks[] = {
      {"not well-formed",
       [](const QString &file) {
         QByteArray bytes = Mavorin::Test::ReadBytes(file);
         const qsizetype at = bytes.lastIndexOf("</Controls>");
         ASSERT_GE(at, 0);
         // 11 is the length of "</Controls>", so only that end tag is removed and the file is no
         // longer well-formed.
         Mavorin::Test::WriteBytes(file, bytes.remove(at, 11));
       }},
      {"DOCTYPE",
       [](const QString &file) {
         QByteArray bytes = Mavorin::Test::ReadBytes(file);
         const qsizetype at = bytes.indexOf("?>\r\n");
         ASSERT_GE(at, 0);
         // The DOCTYPE goes right after the XML declaration and its CRLF.
         Mavorin::Test::WriteBytes(file, bytes.insert(at + 4, "<!DOCTYPE Mavorin>\r\n"));
       }},
      {"unreadable: a folder in its place",
       [](const QString &file) {
         ASSERT_TRUE(QFile::remove(file));
         // Writing a file inside the path leaves a folder where the view file was.
         Mavorin::Test::WriteBytes(file + "/notes.txt", "the user's notes");
       }},
  };
  const struct {
    const char *Name;
    TViewKind Kind;
  } broken[] = {{"Main", TViewKind::Views},
                {"AboutDialog", TViewKind::Dialogs},
                {"Banner", TViewKind::Frames}};
  // Saving with backups on writes a history copy, which is checked below. It is turned off again
  // at the end.
  ProgramConfig().History.SaveAppBackup = true;
  InstallAppCommands();
  for (const auto &target : broken) {
    for (const TBreak &how : breaks) {
      SCOPED_TRACE(std::string(target.Name) + ", " + how.Name);
      TempDir dir;
      const QString path = Mavorin::Test::CopySample("Showcase", dir.Path());
      const QString root = dir.Path() + "Showcase/";
      const QString file = root + "__project/views/" + target.Name + ".xml";
      // The sound bytes are kept for mending the file by hand at the end.
      const QByteArray sound = Mavorin::Test::ReadBytes(file);
      how.Apply(file);
      const QByteArray before = Snapshot(file);
      // The project file as the save below writes it: Media moved up before Display, every other
      // entry in its place.
      QByteArray project = Mavorin::Test::ReadBytes(path);
      // The save below moves Media above Display. The expected project file is the one read with
      // only those two entries swapped.
      const QByteArray displayMedia = "<View Name=\"Display\" />\r\n      <View Name=\"Media\" />";
      ASSERT_TRUE(project.contains(displayMedia));
      project.replace(displayMedia, "<View Name=\"Media\" />\r\n      <View Name=\"Display\" />");
      host.infos.clear();

      TAppModule *app = AppsModule().OpenApp(path);
      ASSERT_NE(app, nullptr);
      // Exactly one panel line names the broken file.
      ASSERT_EQ(host.infos.filter(file).size(), 1) << host.infos.join('\n').toStdString();
      EXPECT_TRUE(host.infos.filter(file)[0].contains(
          QString("\"%1\" is not opened, and saving the app leaves its file as it is.")
              .arg(target.Name)));
      EXPECT_FALSE(TAppMainDockForm::Of(app)->ListForm(target.Kind)->Names().contains(target.Name));
      EXPECT_TRUE(app->ViewExists(target.Name)) << "the name stays taken";

      // Editing the broken one: there is nothing to edit, and its name cannot be taken.
      if (TAppViewDesignerModule *view = app->GetViewByName(target.Name)) {
        ADD_FAILURE() << "opened";
        auto push = TRoleFactory::Create(3001, view, QRect(0, 0, 100, 30));
        push->SetName("Lost1");
        view->AddControl(std::move(push));
      }
      TAppViewDesignerModule *display = app->GetViewByName("Display");
      ASSERT_NE(display, nullptr);
      // Renaming another view to the broken one's name is refused, since the name stays taken.
      EXPECT_THROW(display->SetViewName(target.Name), EPropertyError);
      // Another view is edited, and the views reordered.
      auto push = TRoleFactory::Create(3001, display, QRect(0, 0, 100, 30));
      push->SetName("Kept1");
      display->AddControl(std::move(push));
      // Media is selected and moved up, which reorders the project entries the save writes.
      TAppMainDockForm::Of(app)->ViewsListForm()->ClickName("Media");
      app->MoveSelectedViewUp();
      ASSERT_TRUE(host.Run("SaveAction"));

      // The broken file, or folder, is exactly as before, while Display's edit was written.
      EXPECT_EQ(Snapshot(file), before);
      EXPECT_TRUE(Mavorin::Test::ReadBytes(root + "__project/views/Display.xml")
                      .contains("<Name>Kept1</Name>"));
      EXPECT_EQ(Mavorin::Test::ReadBytes(path).toStdString(), project.toStdString())
          << "its entry keeps its place";
      // The panel line the save adds about the file left alone, expected once.
      const QString left = QString("The view file \"%1\" was left as it is").arg(file);
      EXPECT_EQ(host.infos.filter(left).size(), 1) << host.infos.join('\n').toStdString();
      // One history folder holds the copy the save made, and its copy of the broken file matches
      // what the user had.
      const QStringList backups =
          QDir(root + "__history").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
      ASSERT_EQ(backups.size(), 1);
      EXPECT_EQ(
          Snapshot(root + "__history/" + backups[0] + "/__project/views/" + target.Name + ".xml"),
          before)
          << "the history copy holds the user's file";

      // Another edit, saved by the close question's Yes.
      push = TRoleFactory::Create(3001, display, QRect(0, 40, 100, 30));
      push->SetName("Kept2");
      display->AddControl(std::move(push));
      messages.Answers = {mrYes};
      // Yes to the close query saves again. The file is still left alone, and the panel line is
      // not repeated.
      ASSERT_TRUE(app->Close());
      EXPECT_EQ(Snapshot(file), before);
      EXPECT_TRUE(Mavorin::Test::ReadBytes(root + "__project/views/Display.xml")
                      .contains("<Name>Kept2</Name>"));
      EXPECT_EQ(host.infos.filter(left).size(), 1) << "said once";

      // Mended by hand: opened as usual.
      QDir(file).removeRecursively();
      Mavorin::Test::WriteBytes(file, sound);
      host.infos.clear();
      app = AppsModule().OpenApp(path);
      ASSERT_NE(app, nullptr);
      EXPECT_TRUE(host.infos.filter(file).isEmpty()) << host.infos.join('\n').toStdString();
      TAppViewDesignerModule *mended = app->GetViewByName(target.Name);
      ASSERT_NE(mended, nullptr);
      // Mended, the view opens with its controls.
      EXPECT_FALSE(mended->Controls().empty());
      app->CloseWithoutQuery();
    }
  }
  ProgramConfig().History.SaveAppBackup = false;
}

// ---- files changed outside ---------------------------------------------------------------------

namespace {

// Every file of a folder tree with its bytes: what a save that writes nothing leaves alone.
QMap<QString, QByteArray> FilesBelow(const QString &folder) {
  QMap<QString, QByteArray> files;
  // Hidden files and subfolders are included. The map is keyed by full path and sorted, so two
  // snapshots compare whole trees.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    files.insert(file, Mavorin::Test::ReadBytes(file));
  }
  return files;
}

void AppendOutside(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // ASSERT works here because the function returns void. The file closes when it goes out of
  // scope.
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write(bytes);
}

// The same bytes under a new inode and times, as an editor that saves through a copy leaves them.
void RewriteSameBytes(const QString &path) {
  // Removed and written anew: same bytes, new inode and times. The row using it expects no
  // question, so those alone must not count as a change.
  const QByteArray bytes = Mavorin::Test::ReadBytes(path);
  ASSERT_TRUE(QFile::remove(path));
  Mavorin::Test::WriteBytes(path, bytes);
}

// Names the Shop app because each case renames its app "Shop" before saving.
const char *const kChangedOutside = "These files of the Shop app have been changed outside the "
                                    "program since the app last read or wrote them:\n";

} // namespace

// Before the app writes its project file or a view file it compares the file with what it last
// read or wrote there: a file changed outside is written over only on Yes; Cancel writes nothing
// at all, the app stays modified and the save says it failed. A file deleted outside is written
// again, one only touched or copied onto itself, or one the save does not write, asks nothing.
TEST_F(AppDocs, SavingOverAppFilesChangedOutsideAsksFirst) {
  const struct {
    const char *what;
    std::function<void(const QString &project, const QString &views)> change;
    QStringList asked; // the files the question names, under the app folder
  } changes[] = {
      {"project file changed outside",
       [](const QString &project, const QString &) {
         AppendOutside(project, "<!-- a note -->\r\n");
       },
       {"Shop.mvr"}},
      {"view file of the edited view changed outside",
       [](const QString &, const QString &views) {
         QByteArray bytes = Mavorin::Test::ReadBytes(views + "view1.xml");
         bytes.replace("<Controls", "<!-- a note --><Controls");
         Mavorin::Test::WriteBytes(views + "view1.xml", bytes);
       },
       {"__project/views/view1.xml"}},
      {"both changed outside",
       [](const QString &project, const QString &views) {
         AppendOutside(project, "<!-- a note -->\r\n");
         AppendOutside(views + "view1.xml", "<!-- a note -->\r\n");
       },
       {"Shop.mvr", "__project/views/view1.xml"}},
      // view2 is not edited: the save does not write its file.
      {"view file of an unedited view changed outside",
       [](const QString &, const QString &views) {
         AppendOutside(views + "view2.xml", "<!-- a note -->\r\n");
       },
       {}},
      {"view file deleted outside",
       [](const QString &, const QString &views) { QFile::remove(views + "view1.xml"); },
       {}},
      {"touched and copied onto themselves",
       [](const QString &project, const QString &views) {
         // The modification time is pushed a minute ahead with the bytes unchanged, which must ask
         // nothing either.
         QFile file(project);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                          QFileDevice::FileModificationTime);
         RewriteSameBytes(views + "view1.xml");
       },
       {}},
      {"unchanged", [](const QString &, const QString &) {}, {}},
  };
  for (const auto &change : changes) {
    // Each change is tried with both answers, so writing on Yes and writing nothing on Cancel are
    // both checked.
    for (const int answer : {mrYes, mrCancel}) {
      SCOPED_TRACE(std::string(change.what) + ", answer " + std::to_string(answer));
      TempDir dir;
      const QString path = MakeSavedApp(dir.Path(), "Shop", 2);
      const QString root = dir.Path() + "Shop/";
      const QString views = root + "__project/views/";
      TAppModule *app = AppsModule().OpenApp(path);
      ASSERT_NE(app, nullptr);
      // Renaming the app both marks it modified and changes what the project file holds,
      // <Name>Shop</Name>.
      app->SetAppName("Shop");
      // view1 is edited so the save writes its file. view2 stays unedited and is not written.
      app->GetViewByName("view1")->SetPropValue("Classes", "edited");
      ASSERT_TRUE(app->IsModified());
      change.change(path, views);
      // Taken after the outside change, so a refused save must leave exactly this tree.
      const QMap<QString, QByteArray> outside = FilesBelow(root);
      messages.Shown.clear();
      messages.Answers = {answer};

      // The app's own Save, which runs the changed-outside check.
      const bool saved = app->Save();
      const bool asks = !change.asked.isEmpty();
      if (!asks) {
        EXPECT_TRUE(messages.Shown.isEmpty()) << ShownTexts().join('\n').toStdString();
      } else {
        ASSERT_EQ(messages.Shown.size(), 1);
        QStringList named;
        for (const QString &file : change.asked)
          named << root + file;
        // The question lists the changed files one per line, full paths under the app folder, then
        // explains both answers.
        EXPECT_EQ(messages.Shown[0].Text,
                  kChangedOutside + named.join('\n') +
                      "\n\nYes: write the app over them (the changes made outside are lost).\n"
                      "Cancel: write nothing; the files stay as they are and the app keeps its "
                      "changes unsaved.");
        EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);
        EXPECT_EQ(messages.Shown[0].Buttons, mbYes | mbCancel);
        EXPECT_EQ(messages.Shown[0].DefaultButton, mbCancel);
      }
      // Written when nothing was asked or Yes was given. "both changed outside" with Cancel gives
      // false: Save fails, both flags stay set and the tree is unchanged.
      const bool written = !asks || answer == mrYes;
      EXPECT_EQ(saved, written);
      EXPECT_EQ(app->IsModified(), !written);
      EXPECT_EQ(app->GetViewByName("view1")->IsModified(), !written);
      if (!written) {
        EXPECT_EQ(FilesBelow(root), outside) << "nothing is written";
      } else {
        EXPECT_TRUE(Mavorin::Test::ReadBytes(views + "view1.xml").contains("edited"));
        EXPECT_TRUE(Mavorin::Test::ReadBytes(path).contains("<Name>Shop</Name>"));
        EXPECT_FALSE(Mavorin::Test::ReadBytes(path).contains("a note"));
        // view2.xml was not written either way, so an outside change to it survives.
        EXPECT_EQ(Mavorin::Test::ReadBytes(views + "view2.xml"), outside[views + "view2.xml"])
            << "a file the save does not write stays as it is";
      }

      // What the save wrote is what the next one compares with; what it did not write still
      // asks.
      messages.Shown.clear();
      messages.Answers = {mrCancel};
      // A fresh edit forces another save. After a write, the new bytes are the comparison point
      // and nothing is asked. After a Cancel the outside change still asks, and Cancel fails
      // again.
      app->GetViewByName("view1")->SetPropValue("Classes", "again");
      EXPECT_EQ(app->Save(), written);
      EXPECT_EQ(messages.Shown.size(), written ? 0 : 1);
      // No closes without saving so the next case starts clean.
      messages.Answers = {mrNo};
      ASSERT_TRUE(app->Close());
    }
  }
}

// Every road that writes an app's files goes through the same question, here about a project file
// changed outside: Yes writes (a closing app then closes), Cancel writes nothing and keeps the app
// open and modified. A view renamed or removed changes its file only when the save goes on.
TEST_F(AppDocs, EveryWriteOfAnAppAsksAboutFilesChangedOutside) {
  InstallAppCommands();
  const struct {
    const char *what;
    bool closes; // the road closes the app after writing
    std::function<void(TAppModule *)> run;
  } roads[] = {
      {"Save command", false, [this](TAppModule *) { ASSERT_TRUE(host.Run("SaveAction")); }},
      {"Save all command", false,
       [this](TAppModule *) { ASSERT_TRUE(host.Run("SaveAllAction")); }},
      {"closing its tab", true,
       [this](TAppModule *app) {
         // Closing the tab asks about the modified app first, so Yes is put ahead of the answer to
         // the changed-outside question.
         messages.Answers.prepend(mrYes);
         emit host.site.tabCloseRequested(host.site.indexOf(app->DockPanel()));
       }},
      {"Close all (what Exit runs)", true,
       [this](TAppModule *) {
         messages.Answers.prepend(mrYes);
         ASSERT_TRUE(host.Run("CloseAllAction"));
       }},
      {"renaming a view", false,
       [](TAppModule *app) { app->GetViewByName("view2")->SetPropValue("Name", "renamed"); }},
      {"removing a view", false, [](TAppModule *app) { app->RemoveViewByName("view2"); }},
  };
  for (const auto &road : roads) {
    for (const int answer : {mrYes, mrCancel}) {
      SCOPED_TRACE(std::string(road.what) + ", answer " + std::to_string(answer));
      TempDir dir;
      const QString path = MakeSavedApp(dir.Path(), "Shop", 2);
      const QString views = dir.Path() + "Shop/__project/views/";
      TAppModule *app = AppsModule().OpenApp(path);
      ASSERT_NE(app, nullptr);
      app->SetAppName("Shop");
      // The outside change is appended after the open, so the app's last read differs from the
      // file.
      AppendOutside(path, "<!-- a note -->\r\n");
      const QByteArray outside = Mavorin::Test::ReadBytes(path);
      const QByteArray view2 = Mavorin::Test::ReadBytes(views + "view2.xml");
      messages.Shown.clear();
      messages.Answers = {answer};

      road.run(app);
      // The last message is the changed-outside question, naming the project file first.
      ASSERT_FALSE(messages.Shown.isEmpty());
      EXPECT_TRUE(messages.Shown.last().Text.startsWith(kChangedOutside + path + "\n"))
          << messages.Shown.last().Text.toStdString();
      const bool written = answer == mrYes;
      // The project bytes still equal the outside version exactly when nothing was written.
      EXPECT_EQ(Mavorin::Test::ReadBytes(path) == outside, !written);
      if (written) {
        EXPECT_TRUE(Mavorin::Test::ReadBytes(path).contains("<Name>Shop</Name>"));
      }
      // A rename moves the view's file only on Yes. On Cancel the old file stays, still holding
      // the old name.
      if (road.what == std::string("renaming a view")) {
        EXPECT_EQ(QFileInfo::exists(views + "view2.xml"), !written);
        EXPECT_EQ(QFileInfo::exists(views + "renamed.xml"), written);
        EXPECT_EQ(Mavorin::Test::ReadBytes(views + (written ? "renamed.xml" : "view2.xml"))
                      .contains("view2"),
                  !written);
      }
      if (road.what == std::string("removing a view")) {
        // Cancelled, the file the project file still lists is back as it was.
        EXPECT_EQ(QFileInfo::exists(views + "view2.xml"), !written);
        if (!written) {
          EXPECT_EQ(Mavorin::Test::ReadBytes(views + "view2.xml"), view2);
        }
      }
      // Only a closing road answered Yes removes the app. Every other case leaves it open, and
      // modified when nothing was written.
      const bool open = !(road.closes && written);
      ASSERT_EQ(AppsModule().AppsList().size(), open ? 1u : 0u);
      if (!open)
        continue;
      EXPECT_EQ(app->IsModified(), !written);
      messages.Answers = {mrNo};
      ASSERT_TRUE(app->Close());
    }
  }
}

// A view, dialog or frame renamed or removed in a saved app: the save that comes with it asks
// about files changed outside; whatever the answer, and whatever road came before the save that
// went through, the views folder holds exactly one file for each view the project file lists,
// under its name. A refused save writes and removes nothing; no save removes a file before the
// project file that stops listing it is written, nor one whose replacement could not be written.
TEST_F(AppDocs, ARenameOrARemovalLeavesOneFileForEachListedView) {
  enum class TOutside { ProjectFile, ItsOwnFile, AnotherEditedView };
  // ASSERT inside the lambda ends only the lambda when the view is missing.
  const auto rename = [](TAppModule *app, const QString &from, const QString &to) {
    TAppViewDesignerModule *view = app->GetViewByName(from);
    ASSERT_NE(view, nullptr) << from.toStdString();
    view->SetPropValue("Name", to);
  };
  const struct {
    const char *What;
    QString Own; // the file of the view the road renames or removes first
    std::function<void(TAppModule *)> Road;
    QStringList Listed; // the views, dialogs and frames afterwards
  } roads[] = {
      {"a view renamed", "view2", [&](TAppModule *app) { rename(app, "view2", "second"); },
       {"view1", "second", "About", "frame1"}},
      {"a dialog renamed", "About", [&](TAppModule *app) { rename(app, "About", "About2"); },
       {"view1", "view2", "About2", "frame1"}},
      {"a frame renamed", "frame1", [&](TAppModule *app) { rename(app, "frame1", "header"); },
       {"view1", "view2", "About", "header"}},
      {"renamed twice", "view2",
       [&](TAppModule *app) {
         rename(app, "view2", "middle");
         rename(app, "middle", "last");
       },
       {"view1", "last", "About", "frame1"}},
      {"renamed back", "view2",
       [&](TAppModule *app) {
         rename(app, "view2", "middle");
         rename(app, "middle", "view2");
       },
       {"view1", "view2", "About", "frame1"}},
      {"two names swapped", "view2",
       [&](TAppModule *app) {
         rename(app, "view2", "spare");
         rename(app, "view1", "view2");
         rename(app, "spare", "view1");
       },
       {"view2", "view1", "About", "frame1"}},
      {"a view removed", "view2", [](TAppModule *app) { app->RemoveViewByName("view2"); },
       {"view1", "About", "frame1"}},
      {"renamed, then removed", "view2",
       [&](TAppModule *app) {
         rename(app, "view2", "middle");
         app->RemoveViewByName("middle");
       },
       {"view1", "About", "frame1"}},
      {"a removed view's name taken by a rename", "view2",
       [&](TAppModule *app) {
         app->RemoveViewByName("view2");
         rename(app, "frame1", "view2");
       },
       {"view1", "About", "view2"}},
  };
  const struct {
    const char *What;
    TOutside Outside;
  } outsides[] = {
      {"the project file changed outside", TOutside::ProjectFile},
      {"its own file changed outside", TOutside::ItsOwnFile},
      {"another edited view's file changed outside", TOutside::AnotherEditedView},
  };
  for (const auto &road : roads) {
    for (const auto &outside : outsides) {
      for (const int answer : {mrYes, mrCancel}) {
        SCOPED_TRACE(std::string(road.What) + ", " + outside.What + ", answer " +
                     (answer == mrYes ? "Yes" : "Cancel"));
        TempDir dir;
        // The app is built with view1, view2, a dialog named About and frame1, saved as Shop, then
        // reopened so the files on disk are what it compares with.
        TAppModule *made = AppsModule().CreateApp(360, 640);
        made->CreateNewView(false, false);
        made->CreateNewView(false, true);
        made->CreateNewView(true, false);
        made->GetViewByName("dialog1")->SetPropValue("Name", "About");
        made->SetAppName("Shop");
        dialogs.saveAnswers << dir.Path() + "Shop.mvr";
        ASSERT_TRUE(made->Save());
        const QString path = made->FilePath;
        made->CloseWithoutQuery();
        TAppModule *app = AppsModule().OpenApp(path);
        ASSERT_NE(app, nullptr);
        const QString root = dir.Path();
        const QString views = app->ProjectViewsDirPath;
        // An edit of view1 waits to be saved in every case; the file changed outside is one the
        // save writes or removes.
        const QString other = road.Own == "view1" ? "view2" : "view1";
        TAppViewDesignerModule *edited = app->GetViewByName(other);
        edited->SetPropValue("Classes", "edited");
        switch (outside.Outside) {
        case TOutside::ProjectFile:
          AppendOutside(path, "<!-- a note -->\r\n");
          break;
        case TOutside::ItsOwnFile:
          AppendOutside(views + road.Own + ".xml", "<!-- a note -->\r\n");
          break;
        case TOutside::AnotherEditedView:
          AppendOutside(views + other + ".xml", "<!-- a note -->\r\n");
          break;
        }
        // Taken after the outside change, so a Cancel must leave this exact tree.
        const QMap<QString, QByteArray> before = FilesBelow(root);
        messages.Shown.clear();
        messages.Answers = {answer}; // later questions take the default: Cancel

        road.Road(app);
        ASSERT_FALSE(messages.Shown.isEmpty()) << "the save asked";
        EXPECT_TRUE(messages.Shown.first().Text.startsWith(kChangedOutside))
            << messages.Shown.first().Text.toStdString();
        // On Cancel nothing is written or removed and the app stays modified. A second save
        // answered Yes then carries out all the pending changes.
        if (answer == mrCancel) {
          EXPECT_EQ(FilesBelow(root), before) << "nothing written, nothing removed";
          EXPECT_TRUE(app->IsModified());
          // The next save, answered Yes, does it all.
          messages.Answers = {mrYes};
          EXPECT_TRUE(app->Save());
        }
        EXPECT_FALSE(app->IsModified());

        QStringList files;
        // Names without their 4-character ".xml" ending, sorted like the expected list, so only
        // the set of files is compared.
        for (const QString &file : QDir(views).entryList({"*.xml"}, QDir::Files))
          files << file.chopped(4);
        QStringList expected = road.Listed;
        files.sort();
        expected.sort();
        EXPECT_EQ(files, expected) << "one file for each listed view";
        const QByteArray project = Mavorin::Test::ReadBytes(path);
        for (const QString &name : road.Listed) {
          EXPECT_TRUE(project.contains("Name=\"" + name.toUtf8() + "\"")) << name.toStdString();
          EXPECT_TRUE(Mavorin::Test::ReadBytes(views + name + ".xml")
                          .contains("<Name>" + name.toUtf8() + "</Name>"))
              << name.toStdString();
        }
        // One entry per listed view. For a removal that is 3, so no stale entry was left in the
        // project file.
        EXPECT_EQ(project.count("Name=\""), road.Listed.size());
        EXPECT_TRUE(Mavorin::Test::ReadBytes(views + edited->Name + ".xml").contains("edited"))
            << "the edit waiting beside the road is saved with it";
        messages.Answers = {mrNo};
        ASSERT_TRUE(app->Close());
      }
    }
  }

  // The file under the new name cannot be written (a folder stands there): the save fails and
  // names it, and the file under the old name, which the project file still lists, stays.
  TempDir dir;
  const QString path = MakeSavedApp(dir.Path(), "Shop", 2);
  TAppModule *app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  const QString views = app->ProjectViewsDirPath;
  // A folder under the new name stops the rename's file from being written.
  ASSERT_TRUE(QDir().mkpath(views + "second.xml"));
  const QMap<QString, QByteArray> before = FilesBelow(dir.Path());
  messages.Shown.clear();
  app->GetViewByName("view2")->SetPropValue("Name", "second");
  // The failed write leaves the old file and the project file untouched. The message names the
  // path that could not be written.
  EXPECT_EQ(FilesBelow(dir.Path()), before) << "the old file and the project file as they were";
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_TRUE(messages.Shown[0].Text.contains(views + "second.xml"))
      << messages.Shown[0].Text.toStdString();
  EXPECT_TRUE(app->IsModified());

  // Saved as another app in a folder of its own: the copy holds the view under its new name,
  // the app it was saved from keeps its files as they were.
  ASSERT_TRUE(QDir(views).rmdir("second.xml"));
  const QMap<QString, QByteArray> original = FilesBelow(dir.Path());
  TempDir copy;
  dialogs.saveAnswers << copy.Path() + "Copy.mvr";
  app->SaveAs();
  EXPECT_FALSE(app->IsModified());
  EXPECT_EQ(FilesBelow(dir.Path()), original);
  // The copy holds view1 and the renamed view, each under its current name.
  EXPECT_EQ(QDir(copy.Path() + "Copy/__project/views").entryList(QDir::Files),
            (QStringList{"second.xml", "view1.xml"}));
  messages.Answers = {mrNo};
  ASSERT_TRUE(app->Close());
}
