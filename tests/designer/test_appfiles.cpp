// The app files panel: app paths, stored paths, duplicates, ordering and deletion of the app's
// scripts, styles, images, other files and folders, and the file picker's OK rule.
#include "designer/apppanels/appfilesdockform.h"
#include "designer/commands/appcommands.h"
#include "designer/dialogkeys.h"
#include "designer/documents/appdockhost.h"
#include "designer/documents/appmodule.h"
#include "designer/documents/appsmodule.h"
#include "designer/documentsfixture.h"
#include "idecore/commandtable.h"

#include "shared/i18n.h"
#include "shared/textfile.h"
#include "support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace Mavorin::Designtime;
using Mavorin::Shared::TAppFileDefinition;

namespace {

// Each test starts from an app saved as Files.mvr in a temporary folder, with eight small files
// written around it and the files panel already shown, so stored paths can be compared with real
// files on disk.
class AppFiles : public Mavorin::Test::TDocumentsTest {
protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    app = AppsModule().CreateApp(360, 640);
    // Queued before Save, so the save of the new app gets a path inside the temporary folder.
    dialogs.saveAnswers << folder.Path() + "Files.mvr";
    ASSERT_TRUE(app->Save());
    // The files live around the project file.
    root = QFileInfo(app->FilePath).absolutePath() + "/";
    for (const char *file : {"js/extra.js", "js/lib.js", "other/lib.js", "css/site.css",
                             "img/a.png", "img/b.png", "img/c.png", "data/notes.txt"}) {
      // Each file's folder is made first; js, other, css, img and data do not exist yet in the new
      // temporary folder.
      QDir().mkpath(QFileInfo(root + file).absolutePath());
      Mavorin::Shared::WriteTextFile(root + file, "x");
    }
    panel = TAppFilesDockForm::ShowFor(*app);
    ASSERT_NE(panel, nullptr);
    // Cleared last, so IsModified in a test reflects only that test's own edits and not the setup.
    app->SetIsModified(false);
  }
  // Stored paths in the app's own order. This is what AddPicked and the move and delete commands
  // change, as opposed to what the list shows.
  QStringList Scripts() const {
    QStringList paths;
    for (const auto &file : app->ScriptFiles)
      paths << file->Path;
    return paths;
  }
  // One column's text for every top-level row, top to bottom. The tests read column 0 as the full
  // path on disk and column 1 as the app path.
  QStringList Column(int column) const {
    QStringList texts;
    for (int i = 0; i < panel->FilesListView->topLevelItemCount(); ++i)
      texts << panel->FilesListView->topLevelItem(i)->text(column);
    return texts;
  }
  // Texts of every message shown so far, in order, so a refusal can be checked by its exact
  // wording.
  QStringList Warnings() const {
    QStringList texts;
    for (const auto &shown : messages.Shown)
      texts << shown.Text;
    return texts;
  }
  // Clearing first leaves the row as the only selected one. A test that wants more rows adds them
  // afterwards with setSelected.
  void SelectRow(int row) {
    panel->FilesListView->clearSelection();
    panel->FilesListView->setCurrentItem(panel->FilesListView->topLevelItem(row));
  }

  Mavorin::Test::TempDir folder;
  QString root;
  TAppModule *app = nullptr;
  TAppFilesDockForm *panel = nullptr;
};

// Each local path becomes "app/<kind>/" plus its last component, with "\" read as a separator:
// "js\\extra.js" on Scripts gives "app/scripts/extra.js". Script and style addresses are kept in
// any letter case, a path already under APP/FILES is kept, but an image address is still turned
// into app/images/<name>.
TEST(AppFilePaths, AppPathsFollowTheTabAndKeepAddressesAndAppPaths) {
  using T = TAppFilesTab;
  const struct {
    T tab;
    const char *path, *appPath;
  } cases[] = {
      {T::Scripts, "/p/js/extra.js", "app/scripts/extra.js"},
      {T::Scripts, "js\\extra.js", "app/scripts/extra.js"},
      {T::Scripts, "https://cdn.example.com/x.js", "https://cdn.example.com/x.js"},
      {T::Scripts, "APP/FILES/x.js", "APP/FILES/x.js"},
      {T::Styles, "css/site.css", "app/styles/site.css"},
      {T::Styles, "HTTP://example.com/s.css", "HTTP://example.com/s.css"},
      {T::Images, "img/a.png", "app/images/a.png"},
      {T::Images, "https://example.com/a.png", "app/images/a.png"},
      {T::Others, "data/notes.txt", "app/files/notes.txt"},
      {T::Folders, "/p/data", "app/files/data"},
  };
  // Streaming the path names the failing row, because the loop runs every case under one test.
  for (const auto &c : cases)
    EXPECT_EQ(TAppFilesDockForm::AppPathOf(c.tab, c.path), c.appPath) << c.path;
}

TEST_F(AppFiles, PickedScriptsAreStoredRelativeOrAsTypedAndDuplicatesRefused) {
  // The last two flags land as IsContent and IsBackground, as the checks on ScriptFiles below
  // show; the query is stored beside the path.
  EXPECT_TRUE(panel->AddPicked("js/extra.js", "v=1", false, true));        // typed relative
  // An absolute path under the project folder is stored relative to it: root + "js/lib.js" becomes
  // "js/lib.js".
  EXPECT_TRUE(panel->AddPicked(root + "js/lib.js", "", true, false));        // absolute
  EXPECT_TRUE(panel->AddPicked("https://cdn.example.com/x.js", "", false, false));
  EXPECT_TRUE(panel->AddPicked("app/files/y.js", "", false, false));
  // Refused though the folder differs: other/lib.js and the stored js/lib.js share a file name, so
  // both would be app/scripts/lib.js. The warning quotes the path as it was given.
  EXPECT_FALSE(panel->AddPicked(root + "other/lib.js", "", false, false)); // same file name
  EXPECT_FALSE(panel->AddPicked("https://cdn.example.com/x.js", "", false, false));
  EXPECT_EQ(Scripts(), QStringList({"js/extra.js", "js/lib.js", "https://cdn.example.com/x.js",
                                    "app/files/y.js"}));
  EXPECT_EQ(Warnings(), QStringList({"\"" + root + "other/lib.js\" script already exists.",
                                     "\"https://cdn.example.com/x.js\" script already exists."}));
  EXPECT_EQ(app->ScriptFiles[0]->Query, "v=1");
  EXPECT_TRUE(app->ScriptFiles[0]->IsBackground);
  EXPECT_TRUE(app->ScriptFiles[1]->IsContent);
  // Accepted adds mark the app modified; the setup had cleared the flag.
  EXPECT_TRUE(app->IsModified());
  // Column 1 shows what AppPathOf gives for each stored path; addresses and app/files paths pass
  // through unchanged.
  EXPECT_EQ(Column(1), QStringList({"app/scripts/extra.js", "app/scripts/lib.js",
                                    "https://cdn.example.com/x.js", "app/files/y.js"}));
  // A stored "\" reads as a separator.
  app->ScriptFiles[0]->Path = "js\\extra.js";
  panel->RefreshFilesList();
  EXPECT_EQ(Column(0).value(0), root + "js/extra.js");
  EXPECT_EQ(Column(4).value(0), "True");
}

TEST_F(AppFiles, MovingRebuildsTheListInTheNewOrder) {
  panel->AddPicked("js/extra.js", "", false, false);
  panel->AddPicked("js/lib.js", "", false, false);
  SelectRow(0);
  // The top row has nothing above it, so Move up is off.
  EXPECT_FALSE(panel->MoveUpAction->isEnabled());
  SelectRow(1);
  ASSERT_TRUE(panel->MoveUpAction->isEnabled());
  // The list is rebuilt in the new stored order, and the moved row stays the single selection, now
  // at the top, which turns Move up off again.
  panel->MoveUpAction->trigger();
  EXPECT_EQ(Scripts(), QStringList({"js/lib.js", "js/extra.js"}));
  EXPECT_EQ(panel->FilesListView->selectedItems().size(), 1);
  EXPECT_FALSE(panel->MoveUpAction->isEnabled());
}

// The elements a later version wrote on a file entry stay with it when the panel rebuilds the
// list, and go when the entry goes.
TEST_F(AppFiles, RebuildingKeepsTheElementsAnEntryHoldsBeyondThisVersion) {
  panel->AddPicked("js/extra.js", "", false, false);
  panel->AddPicked("js/lib.js", "", false, false);
  ASSERT_TRUE(app->Save());
  const QString path = app->FilePath;
  QByteArray bytes = Mavorin::Test::ReadBytes(path);
  // The form a file entry with nothing inside takes in the saved project; " />" is appended when
  // searching, so only the self-closing form is matched.
  const QByteArray entry = "<File Path=\"js/extra.js\" Query=\"\" IsContent=\"False\" "
                           "IsBackground=\"False\"";
  const qsizetype at = bytes.indexOf(entry + " />");
  ASSERT_GE(at, 0) << bytes.toStdString();
  // The three replaced bytes are " />"; the entry gains a child element and an explicit closing
  // tag.
  bytes.replace(at, entry.size() + 3, entry + "><Later>kept</Later></File>");
  Mavorin::Test::WriteBytes(path, bytes);
  // Reopening makes the loader read the extra element from disk rather than from memory.
  app->CloseWithoutQuery();
  app = AppsModule().OpenApp(path);
  ASSERT_NE(app, nullptr);
  panel = TAppFilesDockForm::ShowFor(*app);
  ASSERT_NE(panel, nullptr);

  SelectRow(1);
  panel->MoveUpAction->trigger();
  ASSERT_EQ(Scripts(), QStringList({"js/lib.js", "js/extra.js"}));
  ASSERT_TRUE(app->Save());
  QByteArray saved = Mavorin::Test::ReadBytes(path);
  const qsizetype kept = saved.indexOf("<Later>kept</Later>");
  // Together with the next check, this places the kept element after extra.js's opening tag and
  // before that entry's first closing tag, so it travelled with the moved entry.
  EXPECT_GT(kept, saved.indexOf(entry)) << saved.toStdString();
  EXPECT_LT(kept, saved.indexOf("</File>", saved.indexOf(entry))) << saved.toStdString();
  // Exactly one copy, so rebuilding the list after the move did not duplicate it.
  EXPECT_EQ(saved.count("<Later>"), 1) << saved.toStdString();

  // Answers the delete confirmation, so the selected extra.js entry really goes.
  messages.Answers << mrYes;
  SelectRow(1);
  panel->DeleteSelected();
  ASSERT_EQ(Scripts(), QStringList({"js/lib.js"}));
  ASSERT_TRUE(app->Save());
  saved = Mavorin::Test::ReadBytes(path);
  EXPECT_FALSE(saved.contains("Later")) << saved.toStdString();
}

// The panel's commands are the table's rows: its tool bar and its list's pop-up menu list them in
// the table's places, and New names what the current tab adds on the table's own action.
TEST_F(AppFiles, TheBarAndMenuFollowTheTableAndNewNamesTheTab) {
  // Separators become "-", named actions their object names, and unnamed actions are skipped,
  // giving the same form CommandIdsIn returns.
  const auto ids = [](const QList<QAction *> &actions) {
    QStringList listed;
    for (const QAction *action : actions)
      if (action->isSeparator())
        listed << "-";
      else if (!action->objectName().isEmpty())
        listed << action->objectName();
    return listed;
  };
  auto *bar = panel->findChild<QToolBar *>("ToolBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ids(bar->actions()),
            Mavorin::IdeCore::CommandIdsIn(Mavorin::IdeCore::TCommandBar::FilesToolBar));
  EXPECT_EQ(ids(panel->FilesListView->actions()),
            Mavorin::IdeCore::CommandIdsIn(Mavorin::IdeCore::TCommandBar::FilesListMenu));
  // Beyond the order, the first slot on each surface must be the panel's own add action, not a
  // copy of it.
  EXPECT_EQ(bar->actions().first(), panel->AddFileAction);
  EXPECT_EQ(panel->FilesListView->actions().first(), panel->AddFileMenuAction);

  // The bar names what the tab adds; the menu says "Add new folder" or "Add new file".
  const struct {
    TAppFilesTab Tab;
    const char *Caption;
    const char *MenuCaption;
    const char *Hint;
  } tabs[] = {
      {TAppFilesTab::Scripts, "New script", "Add new file",
       "Add a new script by their path or URL to be available in the app"},
      {TAppFilesTab::Images, "New image", "Add new file",
       "Add a new image by their path to be available in the app"},
      {TAppFilesTab::Others, "New file", "Add new file",
       "Add a new arbitrary file by their path to be available in the app"},
      {TAppFilesTab::Folders, "New folder", "Add new folder",
       "Add a new folder by their path to be available in the app"},
  };
  // SCOPED_TRACE labels each failure with the tab's caption, since one loop checks every tab.
  for (const auto &t : tabs) {
    SCOPED_TRACE(t.Caption);
    panel->SetTab(t.Tab);
    EXPECT_EQ(panel->AddFileAction->text(), t.Caption);
    EXPECT_EQ(panel->AddFileMenuAction->text(), t.MenuCaption);
    // The bar button and the menu item share the tab's hint, and both stay enabled on every tab
    // listed here.
    for (QAction *add : {panel->AddFileAction, panel->AddFileMenuAction}) {
      EXPECT_EQ(add->toolTip(), t.Hint);
      EXPECT_TRUE(add->isEnabled());
    }
  }
  // The menu item adds what the tab lists, as the bar's button does.
  dialogs.directoryAnswers << root + "data";
  panel->AddFileMenuAction->trigger();
  EXPECT_EQ(app->FoldersPaths, QStringList({"data"}));
  // The move commands keep the hint that names their direction.
  EXPECT_TRUE(panel->MoveUpAction->toolTip().startsWith("Move to up the selected file."));
  EXPECT_TRUE(panel->MoveDownAction->toolTip().startsWith("Move to down the selected file."));
  // Without a selection the commands on a row are off, and a trigger does nothing.
  panel->SetTab(TAppFilesTab::Scripts);
  panel->FilesListView->clearSelection();
  for (QAction *action : {panel->EditFilePropsAction, panel->DeleteAction, panel->MoveDownAction})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(AppFiles, ImagesSkipDuplicatesAndDeleteLeavesFilesOnDisk) {
  panel->SetTab(TAppFilesTab::Images);
  // Answers one multi-file open dialog; each AddFile call takes the next list.
  dialogs.openManyAnswers << QStringList{root + "img/a.png"};
  panel->AddFile();
  // a.png sits in the middle of this pick: it is skipped with a warning naming its app path, while
  // b and c are still added in pick order.
  dialogs.openManyAnswers << QStringList{root + "img/b.png", root + "img/a.png", root + "img/c.png"};
  panel->AddFile();
  EXPECT_EQ(app->ImagesFiles, QStringList({"img/a.png", "img/b.png", "img/c.png"}));
  EXPECT_EQ(Warnings(), QStringList({"\"app/images/a.png\" image already exists."}));

  // Declining the confirmation keeps all three images.
  messages.Answers << mrNo;
  SelectRow(1);
  panel->DeleteSelected();
  EXPECT_EQ(app->ImagesFiles.size(), 3);
  messages.Answers << mrYes;
  SelectRow(0);
  // Row 0 is current and row 2 is added, so a single delete removes a.png and c.png and leaves
  // b.png.
  panel->FilesListView->topLevelItem(2)->setSelected(true);
  panel->DeleteSelected();
  EXPECT_EQ(app->ImagesFiles, QStringList({"img/b.png"}));
  EXPECT_EQ(Column(1), QStringList({"app/images/b.png"}));
  // Deleting drops the stored reference only; the image file stays in the folder.
  EXPECT_TRUE(QFile::exists(root + "img/a.png"));
}

TEST_F(AppFiles, DeletingAScriptRemovesItsReferenceOnly) {
  panel->AddPicked("js/extra.js", "", false, false);
  panel->AddPicked("https://cdn.example.com/x.js", "", false, false);
  messages.Answers << mrYes;
  SelectRow(0);
  panel->DeleteSelected();
  EXPECT_EQ(Scripts(), QStringList({"https://cdn.example.com/x.js"}));
  // As with images, the script file stays on disk after its entry goes.
  EXPECT_TRUE(QFile::exists(root + "js/extra.js"));
}

TEST_F(AppFiles, TheCommandNeedsASavedAppAndAnUnsavedAppShowsNothing) {
  // Registers the app commands with the host, so their enabled state can be asked by name.
  InstallAppCommands();
  EXPECT_TRUE(host.Enabled("ShowAppFilesManagerAction"));
  TAppModule *unsaved = AppsModule().CreateApp(360, 640);
  AppsModule().SetCurrentApp(unsaved);
  EXPECT_FALSE(host.Enabled("ShowAppFilesManagerAction"));
  // Built directly on the stack for the unsaved app. Refreshing yields no rows and not even
  // columns, and adding is off.
  TAppFilesDockForm form(*unsaved);
  form.RefreshFilesList();
  EXPECT_EQ(form.FilesListView->topLevelItemCount(), 0);
  EXPECT_EQ(form.FilesListView->columnCount(), 0);
  EXPECT_FALSE(form.AddFileAction->isEnabled());
}

TEST_F(AppFiles, ThePickerAcceptsExistingFilesAppPathsAndAddresses) {
  // The first argument makes it a script picker, the one showing the background checkbox; root is
  // the folder relative paths are checked against.
  TAppFilePickerForm picker(true, root);
  const struct {
    const char *path;
    bool ok;
  } cases[] = {{"js/extra.js", true},   {"js/missing.js", false}, {"app/files/z.js", true},
               {"https://x.org/a.js", true}, {"js", false},        {"", false}};
  for (const auto &c : cases) {
    picker.FilePathEdit->setText(c.path);
    EXPECT_EQ(picker.OkButton->isEnabled(), c.ok) << c.path;
  }
  EXPECT_FALSE(picker.BackgroundScriptCheckBox->isHidden());
  TAppFilePickerForm styles(false, root);
  EXPECT_TRUE(styles.BackgroundScriptCheckBox->isHidden());
}

} // namespace

// The panel in Spanish, from the catalogue the program ships.
class AppFilesInSpanish : public AppFiles {
protected:
  // The Spanish texts are set up before the base SetUp, so the panel it shows is built with them.
  // TearDown releases them only after the base has torn down.
  void SetUp() override {
    spanish = std::make_unique<Mavorin::Test::TSpanishTexts>();
    AppFiles::SetUp();
  }
  void TearDown() override {
    AppFiles::TearDown();
    spanish.reset();
  }
  std::unique_ptr<Mavorin::Test::TSpanishTexts> spanish;
};

TEST_F(AppFilesInSpanish, TheMoveHintsAreWholeSentencesOfTheCatalogue) {
  // Each direction is a text of its own: no English word is put into a translated sentence.
  const struct {
    QAction *Action;
    const char *Hint;
  } moves[] = {
      {panel->MoveUpAction, "Move to up the selected file. The order is important, because the "
                            "first file is li linked first too in the app HTML"},
      {panel->MoveDownAction, "Move to down the selected file. The order is important, because "
                              "the first file is li linked first too in the app HTML"},
  };
  for (const auto &move : moves) {
    // The English hint is the lookup key. A non-empty result shows the catalogue has a sentence
    // for that direction, so the comparison is with a real translation.
    const QString expected = spanish->Catalog.Lookup(QString::fromUtf8(move.Hint), "es-ES");
    EXPECT_FALSE(expected.isEmpty()) << move.Hint;
    EXPECT_EQ(move.Action->toolTip(), expected);
  }
  EXPECT_EQ(panel->AddFileAction->text(), QString::fromUtf8("Nuevo script"));
  EXPECT_EQ(panel->AddFileMenuAction->text(), QString::fromUtf8("Añadir archivo nuevo"));
  // Only the menu caption changes with the tab: folder instead of file.
  panel->SetTab(TAppFilesTab::Folders);
  EXPECT_EQ(panel->AddFileMenuAction->text(), QString::fromUtf8("Añadir carpeta nueva"));
}
