// The main window's commands: its menus, tool bar and tabs' menu are the command table's, every
// command carries the table's caption, hint, shortcut and picture, a command is off until it is
// registered (and while a compile runs), and a registration the table does not allow fails. Its
// close asks every question before anything closes.
#include "designer/commands/appcommands.h"
#include "designer/commands/outputfiles.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documents/codeeditorsmodule.h"
#include "designer/editor/codeeditorform.h"
#include "designer/fakemainhost.h"
#include "designer/services/ideservices.h"
#include "ide/compilefixture.h"
#include "ide/mainform.h"
#include "ide/mainformend.h"
#include "ide/programoptionsform.h"
#include "idecore/commandtable.h"
#include "shared/programconfig.h"
#include "support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using namespace Mavorin::IdeCore;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Test::TempHome;

namespace {

class MainWindowCommands : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageService(&messages);
    form = std::make_unique<TMvIdeMainForm>();
    form->BuildImages(false);
  }
  void TearDown() override {
    form.reset();
    SetMessageService(nullptr);
  }

  // A bar's entries as the table names them: command ids, menu ids, "-" for a separator.
  static QStringList Entries(QWidget *bar, TCommandBar which) {
    QStringList entries;
    const QStringList ids = CommandIdsIn(which);
    auto *tools = qobject_cast<QToolBar *>(bar);
    for (QAction *a : bar->actions()) {
      if (a->isSeparator()) {
        entries << "-";
      } else if (tools && qobject_cast<QToolButton *>(tools->widgetForAction(a))) {
        // A button with a drop-down: its command, or the menu it drops.
        auto *button = qobject_cast<QToolButton *>(tools->widgetForAction(a));
        const QString id = button->defaultAction()->objectName();
        entries << (ids.contains(id) ? id : button->menu()->objectName());
      } else if (a->menu() && a->objectName().isEmpty()) {
        entries << a->menu()->objectName();
      } else {
        entries << a->objectName();
      }
    }
    return entries;
  }

  // Walks a menu bar or menu and its submenus against the table.
  void ExpectMenus(QWidget *bar, TCommandBar which) {
    EXPECT_EQ(Entries(bar, which), CommandIdsIn(which)) << bar->objectName().toStdString();
    for (const TCommandInfo *row : CommandsIn(which)) {
      if (!row || row->Kind != TCommandKind::Menu)
        continue;
      QMenu *sub = nullptr;
      for (QAction *a : bar->actions())
        if (a->menu() && a->menu()->objectName() == row->IdText())
          sub = a->menu();
      ASSERT_NE(sub, nullptr) << row->Id;
      EXPECT_EQ(sub->title(), QString::fromLatin1(row->Caption));
      ExpectMenus(sub, row->Opens);
    }
  }

  TempHome home;
  TScriptedMessages messages;
  std::unique_ptr<TMvIdeMainForm> form;
};

} // namespace

TEST_F(MainWindowCommands, MenusToolBarAndTabsMenuAreTheTables) {
  ExpectMenus(form->menuBar(), TCommandBar::MenuBar);
  EXPECT_EQ(Entries(form->MainToolBar(), TCommandBar::MainToolBar),
            CommandIdsIn(TCommandBar::MainToolBar));
  EXPECT_EQ(Entries(form->TabsPopupMenu(), TCommandBar::TabsMenu),
            CommandIdsIn(TCommandBar::TabsMenu));
  // File > New and the tabs' menu share the New submenu; Recents drops the recent files.
  EXPECT_EQ(form->RecentsMenu(), form->Action("RecentFilesAction")->menu());
  EXPECT_EQ(form->RecentsMenu()->objectName(), "RecentsMenu");
}

TEST_F(MainWindowCommands, EveryCommandCarriesItsRow) {
  QStringList ids;
  for (const TCommandInfo &row : CommandTable()) {
    if (row.Context != TCommandContext::MainWindow || row.Kind == TCommandKind::Menu)
      continue;
    ids << row.IdText();
    QAction *action = form->Action(row.IdText());
    ASSERT_NE(action, nullptr) << row.Id;
    EXPECT_EQ(action->text(), QString::fromLatin1(row.Caption));
    const QString hint = *row.Hint ? QString::fromLatin1(row.Hint)
                                   : QString::fromLatin1(row.Caption).remove('&');
    EXPECT_EQ(action->toolTip(), hint) << row.Id;
    // The table's key texts are the portable ones, so two rows never name one key twice.
    QStringList keys;
    for (const QKeySequence &key : action->shortcuts())
      keys << key.toString(QKeySequence::PortableText);
    EXPECT_EQ(keys, row.Shortcuts.Texts()) << row.Id;
    if (!row.Shortcuts.IsEmpty()) {
      EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut) << row.Id;
      EXPECT_TRUE(form->actions().contains(action)) << row.Id << ": works with the menus closed";
    }
    EXPECT_FALSE(action->icon().isNull()) << row.Id;
  }
  EXPECT_EQ(form->ActionNames(), ids);
  EXPECT_EQ(form->Action("OpenFileAction"), nullptr) << "the code editor's command";
}

TEST_F(MainWindowCommands, CommandsAreOffUntilRegisteredAndWhileACompileRuns) {
  form->UpdateActions();
  // The window's own commands; the Run commands' rules want an app.
  const QStringList own = {"ExitProgramAction", "MessagesDockViewAction"};
  for (const QString &id : form->ActionNames())
    EXPECT_EQ(form->Action(id)->isEnabled(), own.contains(id)) << id.toStdString();

  EXPECT_THROW(form->RegisterCommand("NoSuchAction", [] {}), ECommandError);
  EXPECT_THROW(form->RegisterCommand("OpenFileAction", [] {}), ECommandError);
  EXPECT_THROW(form->RegisterCommand("FileMenu", [] {}), ECommandError);
  EXPECT_THROW(form->RegisterCommand("ExitProgramAction", [] {}), ECommandError)
      << "registered by the window";

  int runs = 0;
  bool allowed = false;
  form->RegisterCommand("KeyStoreFilesAction", [&] { ++runs; }, [&] { return allowed; });
  QAction *keyStore = form->Action("KeyStoreFilesAction");
  EXPECT_FALSE(keyStore->isEnabled());
  allowed = true;
  form->UpdateActions();
  ASSERT_TRUE(keyStore->isEnabled());
  keyStore->trigger();
  EXPECT_EQ(runs, 1);

  // A failing command shows one error; nothing escapes.
  form->RegisterCommand("CheckForUpdatesAction", [] { throw std::runtime_error("offline"); });
  form->Action("CheckForUpdatesAction")->trigger();
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "offline");

  // While a compile runs every command is off but the help commands, which touch no app; the
  // menu bar and the tool bar still answer a click.
  form->RegisterCommand("ProgramLicenseAction", [] {});
  form->SetAppCompiling(true);
  form->UpdateActions();
  EXPECT_FALSE(keyStore->isEnabled());
  EXPECT_FALSE(form->Action("ExitProgramAction")->isEnabled());
  EXPECT_FALSE(form->Action("MessagesDockViewAction")->isEnabled());
  EXPECT_TRUE(form->Action("ProgramLicenseAction")->isEnabled());
  EXPECT_TRUE(form->menuBar()->isEnabled());
  EXPECT_TRUE(form->MainToolBar()->isEnabled());
  form->SetAppCompiling(false);
  form->UpdateActions();
  EXPECT_TRUE(keyStore->isEnabled());
  EXPECT_TRUE(form->Action("ExitProgramAction")->isEnabled());
}

// The documents do not update the window: they announce, and the window evaluates its rules at
// once on each announcement of the two document registries.
TEST_F(MainWindowCommands, TheRulesFollowWhatTheDocumentRegistriesAnnounce) {
  SetMainHost(form.get());
  int asked = 0;
  form->RegisterCommand("KeyStoreFilesAction", [] {}, [&] {
    ++asked;
    return true;
  });
  struct TStep {
    const char *What;
    std::function<void()> Do;
  };
  TCodeEditorModule *document = nullptr;
  const TStep steps[] = {
      {"a code document opened", [&] { document = CodeEditorsModule().CreateNewTxtEditor(); }},
      {"typed into: marked", [&] { document->CodeEditorForm()->Editor()->setText("x"); }},
      {"closed", [&] { document->CloseDocument(); }},
      {"an app's registry announces", [&] { emit AppsModule().documentsChanged(); }},
  };
  for (const TStep &step : steps) {
    asked = 0;
    step.Do();
    EXPECT_GE(asked, 1) << step.What << ": the rules ran at once";
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FreeCodeEditorsModule();
  FreeAppsModule();
  SetMainHost(nullptr);
}

TEST_F(MainWindowCommands, RequestedUpdatesComeOnceTheEventsAreHandled) {
  int asked = 0;
  bool allowed = false;
  form->RegisterCommand("KeyStoreFilesAction", [] {}, [&] {
    ++asked;
    return allowed;
  });
  asked = 0;
  allowed = true;
  form->RequestUpdateActions();
  form->RequestUpdateActions();
  QWidget page;
  form->DockSite()->addTab(&page, "page"); // the current tab moves
  EXPECT_EQ(asked, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1) << "one update for every request and the tab";
  EXPECT_TRUE(form->Action("KeyStoreFilesAction")->isEnabled());
}

// The embedded browser's surface is made before the first show only where OpenGL works and the
// window reaches a screen: never on the offscreen platform of the window tests, whose OpenGL
// (taken from whatever X display is set) cannot flush a window holding such a surface.
TEST_F(MainWindowCommands, TheBrowserSurfaceIsMadeOnlyWhereTheWindowReachesAScreen) {
  const struct {
    const char *Platform;
    bool OpenGlWorks;
    bool Wanted;
  } cases[] = {
      {"xcb", true, true},         {"wayland", true, true},   {"xcb", false, false},
      {"offscreen", true, false}, {"minimal", true, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TMvIdeMainForm::WantsBrowserSurface(c.Platform, c.OpenGlWorks), c.Wanted)
        << c.Platform << " " << c.OpenGlWorks;
  // This window, on the tests' platform, with or without a display set.
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  EXPECT_EQ(form->findChild<QOpenGLWidget *>(), nullptr);
}

// ---- why Run is off --------------------------------------------------------------------------

namespace {

class RunWhyOff : public Mavorin::Test::TCompileTest {};

// The reason in the Run menu's tip over the entry, as a pause of the mouse there shows it.
QString MenuTipOver(QMenu *menu, QAction *action) {
  menu->popup(QPoint(0, 0));
  QApplication::processEvents();
  const QPoint at = menu->actionGeometry(action).center();
  QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
  QApplication::sendEvent(menu, &hover);
  const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
  QToolTip::hideText();
  menu->hide();
  return tip;
}

} // namespace

// Run is off while the current app has no app to serve, and says why where the user looks: the
// command's tool tip and status tip (the tool bar button's tip, the menu entry's tip), and a line
// in the messages panel when its key is pressed. The reasons are Run's own: no compile yet, or a
// first compile that did not end (its mark says there is no whole app). Once there is an app to
// serve, the hint is the command's own again and the key runs it.
TEST_F(RunWhyOff, RunSaysWhyItIsOffInItsHintAndWhenItsKeyIsPressed) {
  using Mavorin::Designtime::TAppOutputFiles;
  const QString notCompiled = "There is no compiled app to run: compile the app first";
  const QString noWholeApp =
      "The last compile did not end and there is no previous app to run: compile the app first";
  const QString hint = "Run the existing app compilation";
  Mavorin::Designtime::TAppModule *app = OpenHello();
  ASSERT_NE(app, nullptr);
  const QString out = QDir(app->GetOutputDir()).absolutePath() + "/";
  QAction *runAction = form->Action("RunAppAction");
  QMenu *runMenu = form->findChild<QMenu *>("RunMenu");
  ASSERT_NE(runMenu, nullptr);
  QApplication::setActiveWindow(form.get());
  const struct {
    const char *Name;
    std::function<void()> Make; // the output folder as the row finds it
    QString Why;                // empty: Run is on
  } rows[] = {
      {"never compiled", [] {}, notCompiled},
      {"a first compile killed: its mark says there is no whole app",
       [&] {
         Mavorin::Test::WriteBytes(out + "www/app/scripts/app.js", "var a;");
         Mavorin::Test::WriteBytes(out + ".mavorin-compile.unfinished", "no whole app\n");
       },
       noWholeApp},
      {"a compile that ended",
       [&] {
         QFile::remove(out + ".mavorin-compile.unfinished");
         Mavorin::Test::WriteBytes(out + "www/index.html", "<html></html>");
       },
       QString()},
      {"the app's page gone again", [&] { QFile::remove(out + "www/index.html"); }, notCompiled},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    row.Make();
    TAppOutputFiles::Refresh(); // as the window's activation does
    form->UpdateActions();
    EXPECT_EQ(runAction->isEnabled(), row.Why.isEmpty());
    EXPECT_EQ(runAction->toolTip(), row.Why.isEmpty() ? hint : row.Why);
    EXPECT_EQ(runAction->statusTip(), row.Why.isEmpty() ? hint : row.Why);
    EXPECT_EQ(MenuTipOver(runMenu, runAction), row.Why);
    if (row.Why.isEmpty())
      continue;
    const int before = CompilationLines().size();
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(CompilationLines().mid(before), QStringList{row.Why});
    EXPECT_TRUE(run->RunningAppID().isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
  }
  // Nothing to tell without an app.
  app->CloseWithoutQuery();
  form->UpdateActions();
  EXPECT_FALSE(runAction->isEnabled());
  EXPECT_EQ(runAction->toolTip(), hint);
  const int before = CompilationLines().size();
  QTest::keyClick(form.get(), Qt::Key_F8);
  EXPECT_EQ(CompilationLines().size(), before);
}

// ---- the close's questions --------------------------------------------------------------------

namespace {

// A main window as the program builds it for the close: the documents' question first, then the
// program options'; with scripted answers and save dialogs.
class TClosingWindow {
public:
  TClosingWindow() {
    SetMessageService(&messages);
    SetFileDialogs(&dialogs);
    ProgramConfig().ResetToDefaults();
    ProgramConfig().History.SaveAppBackup = false;
    ProgramConfig().SaveConfig();
    form = std::make_unique<TMvIdeMainForm>();
    SetMainHost(form.get());
    form->BuildImages(false);
    form->resize(1280, 800);
    form->show();
    InstallAppCommands();
    options = form->InstallProgramOptions();
  }
  ~TClosingWindow() { Mavorin::Test::EndMainForm(form); }
  TClosingWindow(const TClosingWindow &) = delete;
  TClosingWindow &operator=(const TClosingWindow &) = delete;

  TScriptedMessages messages;
  Mavorin::Test::TFakeFileDialogs dialogs;
  std::unique_ptr<TMvIdeMainForm> form;
  TProgramOptionsDockForm *options = nullptr;
};

QByteArray Bytes(const QString &path) {
  return Mavorin::Test::ReadBytes(path);
}

bool OnDiskShowsHints() {
  Mavorin::Shared::TProgramConfig config;
  config.LoadFromFile(Mavorin::Shared::TProgramConfig::ConfigFilePath());
  return config.GUI.ShowHints;
}

} // namespace

// Every question of the close is asked before anything closes: each question finds every
// document open, a Cancel (at any question, the program options' last one included) leaves every
// app and file open with its changes (those answered No too) and nothing written, and once the
// last question is answered the documents close as the answers said. Exit and the window's close
// button are the same close.
TEST(MainWindowClose, EveryQuestionIsAskedBeforeAnythingCloses) {
  TempHome home;
  Mavorin::Test::TempDir dir;
  // The documents a row opens: apps with a project file each (New App 1, 2 ...), marked by an
  // edit or not; a text file typed into or not opened; the program options changed or not.
  struct TRow {
    const char *Name;
    std::vector<bool> AppsModified;
    bool FileModified;
    bool OptionsChanged;
    QList<int> Answers;
    // The questions as they come: an app's name, "notes.txt", "options".
    QStringList Asked;
    bool Closes;
    bool ByExit;
  };
  const QString app1 = "New App 1", app2 = "New App 2", app3 = "New App 3", file = "notes.txt",
                opts = "options";
  const std::vector<TRow> rows = {
      {"No to the app, Cancel at the options", {false, true}, false, true,
       {mrNo, mrCancel}, {app2, opts}, false, true},
      {"No to the app, No to the options", {false, true}, false, true,
       {mrNo, mrNo}, {app2, opts}, true, true},
      {"Yes to the app, Cancel at the options", {false, true}, false, true,
       {mrYes, mrCancel}, {app2, opts}, false, false},
      {"Yes to each", {false, true}, false, true,
       {mrYes, mrYes}, {app2, opts}, true, false},
      {"Cancel at the first question", {true, true}, true, true,
       {mrCancel}, {app2}, false, true},
      {"No to both apps, Cancel at the file", {true, true}, true, true,
       {mrNo, mrNo, mrCancel}, {app2, app1, file}, false, false},
      {"No to the last app, Cancel at the first", {true, true}, true, false,
       {mrNo, mrCancel}, {app2, app1}, false, true},
      {"Yes to the last app, Cancel at the first", {true, true}, false, false,
       {mrYes, mrCancel}, {app2, app1}, false, false},
      {"No to all, No to the file, Cancel at the options", {true, true, true}, true, true,
       {mrNoToAll, mrNo, mrCancel}, {app3, file, opts}, false, true},
      {"No to all, Yes to the file and the options", {true, true, true}, true, true,
       {mrNoToAll, mrYes, mrYes}, {app3, file, opts}, true, false},
      {"No to the file, Cancel at the options", {false}, true, true,
       {mrNo, mrCancel}, {file, opts}, false, true},
      {"nothing changed: no question", {false, false}, false, false, {}, {}, true, true},
  };
  for (const TRow &row : rows) {
    SCOPED_TRACE(row.Name);
    TClosingWindow window;
    // What the row opens, each document with its file as the close found it.
    struct TDoc {
      QString Label, Path;
      bool Modified;
      QByteArray Before;
    };
    std::vector<TDoc> docs;
    std::vector<QPointer<TAppModule>> apps;
    Mavorin::Test::TempDir files;
    for (size_t i = 0; i < row.AppsModified.size(); ++i) {
      TAppModule *app = AppsModule().CreateApp(360, 640);
      window.dialogs.saveAnswers << files.File(QStringLiteral("App%1.mvr").arg(i + 1));
      ASSERT_TRUE(app->Save());
      if (row.AppsModified[i])
        app->CreateNewView(false, false);
      apps.emplace_back(app);
      docs.push_back({app->AppName, app->FilePath, row.AppsModified[i], Bytes(app->FilePath)});
    }
    QPointer<TCodeEditorModule> editor;
    if (row.FileModified) {
      const QString path = files.File(file);
      Mavorin::Test::WriteBytes(path, "notes\n");
      editor = CodeEditorsModule().OpenFile(path);
      editor->CodeEditorForm()->Editor()->insert("more ");
      ASSERT_TRUE(editor->IsModified());
      docs.push_back({file, path, true, Bytes(path)});
    }
    if (row.OptionsChanged) {
      window.form->Action("ProgramOptionsAction")->trigger();
      window.options->Control<QCheckBox>("ShowHintsCheckBox")->setChecked(false);
    }
    const size_t openApps = AppsModule().AppsList().size();
    const size_t openFiles = CodeEditorsModule().EditorsList().size();
    int asked = 0;
    window.messages.OnShow = [&] {
      ++asked;
      EXPECT_EQ(AppsModule().AppsList().size(), openApps) << "an app closed before question " << asked;
      EXPECT_EQ(CodeEditorsModule().EditorsList().size(), openFiles)
          << "a file closed before question " << asked;
    };
    window.messages.Answers = row.Answers;

    if (row.ByExit)
      window.form->Action("ExitProgramAction")->trigger();
    else
      window.form->close();
    window.messages.OnShow = nullptr;

    QStringList questions;
    for (const auto &shown : window.messages.Shown)
      questions << shown.Text;
    QStringList expected;
    for (const QString &label : row.Asked)
      expected << (label == opts ? QStringLiteral("The program options are modified.")
                                 : label + QStringLiteral(" is modified."))
                      + QStringLiteral(" Do you want to save the changes?");
    EXPECT_EQ(questions, expected);
    EXPECT_EQ(!window.form->isVisible(), row.Closes);
    const auto answer = [&](const QString &label) {
      const qsizetype at = row.Asked.indexOf(label);
      return at >= 0 && at < row.Answers.size() ? row.Answers[at] : mrCancel;
    };
    // A Yes saved at once; nothing else was written.
    for (const TDoc &doc : docs)
      EXPECT_EQ(Bytes(doc.Path) != doc.Before, doc.Modified && answer(doc.Label) == mrYes)
          << doc.Label.toStdString();
    EXPECT_EQ(OnDiskShowsHints(), !(row.OptionsChanged && answer(opts) == mrYes));
    if (row.Closes) {
      EXPECT_TRUE(AppsModule().AppsList().empty());
      EXPECT_TRUE(CodeEditorsModule().EditorsList().empty());
      continue;
    }
    // Refused: every document open, and what was not saved still holds its changes.
    ASSERT_EQ(AppsModule().AppsList().size(), openApps);
    ASSERT_EQ(CodeEditorsModule().EditorsList().size(), openFiles);
    for (size_t i = 0; i < apps.size(); ++i) {
      ASSERT_TRUE(apps[i]);
      EXPECT_EQ(apps[i]->IsModified(), docs[i].Modified && answer(docs[i].Label) != mrYes)
          << docs[i].Label.toStdString();
      EXPECT_EQ(apps[i]->ViewsList.size(), row.AppsModified[i] ? 2u : 1u);
    }
    if (row.FileModified) {
      ASSERT_TRUE(editor);
      EXPECT_EQ(editor->IsModified(), answer(file) != mrYes);
      EXPECT_TRUE(editor->CodeEditorForm()->Editor()->text().startsWith("more "));
    }
    EXPECT_EQ(window.options->HasUnsavedChanges(), row.OptionsChanged && answer(opts) != mrYes);
  }
}
