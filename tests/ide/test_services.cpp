// The Qt services of the IDE: message dialogs, list moves, tabbed documents and layouts, the
// panel-entered router, the file association and the layout file.
#include "designer/fakemainhost.h"
#include "designer/shownlabel.h"
#include "designer/services/dockingutils.h"
#include "designer/services/iconfonts.h"
#include "designer/services/ideservices.h"
#include "designer/services/panelrouter.h"
#include "designer/services/qtservices.h"
#include "designer/services/vclutils.h"
#include "idecore/extassociation.h"
#include "idecore/programlayout.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Mavorin::Designtime;
using namespace Mavorin::Ide;
using Mavorin::Shared::TProgramPaths;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::TempHome;
using Mavorin::Test::TRecordingHelp;
using Mavorin::Test::WriteBytes;

namespace {

// Sorting the texts makes the comparison independent of the order Qt lays the buttons out in.
QStringList ButtonTexts(QMessageBox *box) {
  QStringList texts;
  for (QAbstractButton *b : box->buttons())
    texts << b->text();
  texts.sort();
  return texts;
}

// Build returns a box that is not shown, and the unique_ptr deletes it. Each button carries its
// own code in the "mvrButton" property, and the default and escape checks read that property
// rather than the button text.
TEST(MessageDialog, CaptionsButtonsAndDefaults) {
  std::unique_ptr<QMessageBox> box(TQtMessageService::Build(
      "Save changes?", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel | mbNoToAll, mbNo, false, nullptr));
  EXPECT_EQ(box->windowTitle(), "Confirm");
  EXPECT_EQ(box->text(), "Save changes?");
  EXPECT_EQ(ButtonTexts(box.get()), QStringList({"&No", "&Yes", "Cancel", "N&o to All"}));
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->property("mvrButton").toInt(), mbNo);
  // Cancel becomes the escape button, so closing the box answers Cancel.
  EXPECT_EQ(box->escapeButton()->property("mvrButton").toInt(), mbCancel);

  struct TCase {
    TMsgDlgType type;
    const char *caption;
  } cases[] = {{TMsgDlgType::mtWarning, "Warning"}, {TMsgDlgType::mtError, "Error"},
               {TMsgDlgType::mtInformation, "Information"}};
  // Each of these types sets its own caption. With mbOK alone and a default of 0, the box holds a
  // single OK button.
  for (const TCase &c : cases) {
    std::unique_ptr<QMessageBox> b(TQtMessageService::Build("x", c.type, mbOK, 0, false, nullptr));
    EXPECT_EQ(b->windowTitle(), c.caption);
    EXPECT_EQ(ButtonTexts(b.get()), QStringList({"OK"}));
  }
  // Without an explicit default the first button is the default; a help topic adds Help.
  std::unique_ptr<QMessageBox> help(
      TQtMessageService::Build("x", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0, true, nullptr));
  // A default of 0 falls back to the first button of the set, here Yes.
  EXPECT_EQ(help->defaultButton()->property("mvrButton").toInt(), mbYes);
  EXPECT_EQ(ButtonTexts(help.get()), QStringList({"&Help", "&No", "&Yes"}));
}

// A message quotes what the user typed or a project file holds exactly as given, never as markup.
TEST(MessageDialog, QuotedValuesShowAsTheyWereTyped) {
  for (const QString &text : {QString("'<i>ab</i><br>cd' is not a valid integer value"),
                             QString("The view file \"/tmp/<b>x</b>/Main.xml\" cannot be read"),
                             QString("Line one\nline two & <three>")}) {
    std::unique_ptr<QMessageBox> box(
        TQtMessageService::Build(text, TMsgDlgType::mtError, mbOK, 0, false, nullptr));
    // "qt_msgbox_label" is the object name of the text label inside a QMessageBox. ShownText reads
    // what that label displays, so text taken as rich text would no longer equal the input.
    const auto *label = box->findChild<QLabel *>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Mavorin::Test::ShownText(label), text);
  }
}

// Clicks, one per shown box, the buttons standing for `buttons` in order; gives up after a while
// (rejecting whatever box is open) so a broken dialog cannot hang the test; the while only
// guards against a hang.
class TBoxClicker : public QObject {
public:
  // The box's Show runs a nested event loop, which blocks the test's own code. The 20 ms timer
  // therefore polls for the active modal box and acts from inside that loop.
  explicit TBoxClicker(QList<int> buttons) : buttons_(std::move(buttons)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
    clock_.start();
  }
  // Done is true once every queued code has been taken, whether its button was found and clicked
  // or the box was rejected.
  bool Done() const { return buttons_.isEmpty(); }

private:
  void Tick() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // lastBox_ skips a box that was just clicked until the zero-delay reset runs, so the same box,
    // still visible while the click is handled, is not clicked twice.
    if (!box || !box->isVisible() || box == lastBox_)
      return;
    // Once the list is empty or the guard time has passed, any box is rejected. This ends the
    // nested loop, so the test fails instead of hanging.
    if (buttons_.isEmpty() || clock_.elapsed() > Mavorin::Test::kHangGuardMs) {
      box->reject();
      return;
    }
    // With {mbHelp, mbNoToAll}, one tick clicks Help. The box stays on screen, and after the reset
    // a later tick clicks No to All.
    const int wanted = buttons_.takeFirst();
    for (QAbstractButton *b : box->buttons()) {
      if (b->property("mvrButton").toInt() == wanted) {
        lastBox_ = box;
        // The same box shows again after Help: allow the next click once it is back on screen.
        QTimer::singleShot(0, this, [this] { lastBox_ = nullptr; });
        b->click();
        return;
      }
    }
    // When no button carries the wanted code, the box is rejected and the code is still consumed.
    box->reject();
  }
  QList<int> buttons_;
  QTimer timer_;
  QElapsedTimer clock_;
  // This pointer is only compared, never dereferenced.
  QMessageBox *lastBox_ = nullptr;
};

// Qt's own dialog (a native one ignores the labels) with the given OK button and file-name labels.
TEST(FileDialogs, TheOkButtonAndTheFileNameFieldCarryTheGivenLabels) {
  // BuildOpen takes a pair of labels: the first names the accept button and the second the
  // file-name field.
  const std::unique_ptr<QFileDialog> open = TQtFileDialogs::BuildOpen(
      "Open app", QString(), "App files (*.mvr)", {QString("Open app"), QString("Key store location")},
      nullptr);
  EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(open->labelText(QFileDialog::Accept), "Open app");
  EXPECT_EQ(open->labelText(QFileDialog::FileName), "Key store location");
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
  // BuildSave takes a single accept label and the default suffix that is added to a name typed
  // without one.
  const std::unique_ptr<QFileDialog> save = TQtFileDialogs::BuildSave(
      "Save app", "MyApp.mvr", "App files (*.mvr)", "mvr", QString("Save app"), nullptr);
  EXPECT_TRUE(save->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(save->labelText(QFileDialog::Accept), "Save app");
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(save->defaultSuffix(), "mvr");
  // No label: the dialog's own.
  const std::unique_ptr<QFileDialog> plain =
      TQtFileDialogs::BuildSave("Save", QString(), QString(), "txt", QString(), nullptr);
  // An empty label leaves Qt's own accept text in place, which is neither empty nor the custom
  // label.
  EXPECT_NE(plain->labelText(QFileDialog::Accept), "Save app");
  EXPECT_FALSE(plain->labelText(QFileDialog::Accept).isEmpty());
}

TEST(MessageDialog, HelpButtonOpensTheTopicAndKeepsTheBoxOpen) {
  // TRecordingHelp collects the topics that are asked for, and the check at the end reads them.
  TRecordingHelp help;
  TQtMessageService service;
  // Help comes first and No to All second; the second click only lands because the box is still
  // showing after Help.
  TBoxClicker clicker({mbHelp, mbNoToAll});
  const int result = service.Show("Replace?", TMsgDlgType::mtConfirmation, mbYes | mbNoToAll, 0,
                                  "replace.html");
  EXPECT_TRUE(clicker.Done());
  // Show returns the result code that matches the clicked button, mrNoToAll for mbNoToAll.
  EXPECT_EQ(result, mrNoToAll);
  EXPECT_EQ(help.Topics, QStringList({"replace.html"}));
}

TEST(Guarded, ThrowBecomesOneErrorDialog) {
  TScriptedMessages messages;
  SetMessageService(&messages);
  // guarded returns false when its callable throws, and the message of a std::exception becomes
  // the dialog text.
  EXPECT_FALSE(guarded([] { throw std::runtime_error("bad thing"); }));
  // A throw of a value that is not an exception also yields false and one more dialog, whose text
  // is not checked here.
  EXPECT_FALSE(guarded([] { throw 42; }));
  EXPECT_TRUE(guarded([] {}));
  SetMessageService(nullptr);
  // There are exactly two dialogs, one per throw and none for the callable that returned normally.
  ASSERT_EQ(messages.Shown.size(), 2);
  EXPECT_EQ(messages.Shown[0].Text, "bad thing");
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
}

QStringList Items(QListWidget *list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i)
    items << list->item(i)->text();
  return items;
}

// Each row joins both columns and column 0's user-role data, so a move that dropped any part of an
// item shows up in the string.
QStringList Rows(QTreeWidget *view) {
  QStringList rows;
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    rows << view->topLevelItem(i)->text(0) + "/" + view->topLevelItem(i)->text(1) + "/" +
                view->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return rows;
}

// A move swaps the selected item with its neighbour and keeps it current and selected. At either
// end, or with no current row (-1), nothing changes and the current row stays as it was.
TEST(VclUtils, ListBoxMoves) {
  struct TCase {
    int selected;
    bool up;
    QStringList expected;
    int expectedRow;
  } cases[] = {{1, true, {"b", "a", "c"}, 0},  {1, false, {"a", "c", "b"}, 2},
               {0, true, {"a", "b", "c"}, 0},  {2, false, {"a", "b", "c"}, 2},
               {-1, true, {"a", "b", "c"}, -1}};
  for (const TCase &c : cases) {
    QListWidget list;
    list.addItems({"a", "b", "c"});
    if (c.selected >= 0) {
      list.setCurrentRow(c.selected);
      // Both the current row and the selection are set, because either one alone may not be what
      // the move reads.
      list.item(c.selected)->setSelected(true);
    }
    c.up ? TVclUtils::ListBoxItemUp(&list) : TVclUtils::ListBoxItemDown(&list);
    EXPECT_EQ(Items(&list), c.expected) << c.selected << c.up;
    EXPECT_EQ(list.currentRow(), c.expectedRow) << c.selected << c.up;
    if (c.expectedRow >= 0) {
      EXPECT_TRUE(list.item(c.expectedRow)->isSelected());
    }
  }
}

// The widget is built with three rows a, b, c, each holding a second column ("a1", ...) and user
// data ("a-data", ...); the tree owns the items.
std::unique_ptr<QTreeWidget> ListView() {
  auto view = std::make_unique<QTreeWidget>();
  view->setColumnCount(2);
  for (const char *name : {"a", "b", "c"}) {
    auto *item = new QTreeWidgetItem(view.get(), {name, QString(name) + "1"});
    item->setData(0, Qt::UserRole, QString(name) + "-data");
  }
  return view;
}

TEST(VclUtils, ListViewMovesCarryEveryColumnAndData) {
  auto view = ListView();
  view->setCurrentItem(view->topLevelItem(2));
  TVclUtils::ListViewItemUp(view.get());
  EXPECT_EQ(Rows(view.get()), QStringList({"a/a1/a-data", "c/c1/c-data", "b/b1/b-data"}));
  EXPECT_EQ(view->currentItem()->text(0), "c");
  EXPECT_TRUE(view->currentItem()->isSelected());
  // After this call c sits first, so the next call has no row above it to swap with.
  TVclUtils::ListViewItemUp(view.get());
  TVclUtils::ListViewItemUp(view.get()); // already first: nothing
  EXPECT_EQ(Rows(view.get()), QStringList({"c/c1/c-data", "a/a1/a-data", "b/b1/b-data"}));
  // Moving c down swaps it with a, and c stays the current item, now at index 1.
  TVclUtils::ListViewItemDown(view.get());
  EXPECT_EQ(Rows(view.get()), QStringList({"a/a1/a-data", "c/c1/c-data", "b/b1/b-data"}));
  EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 1);
}

// The exchange swaps row contents while the selection stays on row numbers. Row 0 was selected
// before the swap of rows 2 and 0, and it stays selected while holding c.
TEST(VclUtils, ExchangeKeepsTheSelectedRowNumbers) {
  auto view = ListView();
  view->setCurrentItem(view->topLevelItem(0));
  TVclUtils::ExchangeListViewItems(view.get(), 2, 0);
  EXPECT_EQ(Rows(view.get()), QStringList({"c/c1/c-data", "b/b1/b-data", "a/a1/a-data"}));
  EXPECT_TRUE(view->topLevelItem(0)->isSelected());
  EXPECT_FALSE(view->topLevelItem(2)->isSelected());
  // With three rows, index 7 is out of range, so the rows are left unchanged.
  TVclUtils::ExchangeListViewItems(view.get(), 0, 7); // out of range: nothing
  EXPECT_EQ(Rows(view.get()), QStringList({"c/c1/c-data", "b/b1/b-data", "a/a1/a-data"}));
}

// Docking a widget that is already a page makes it current instead of adding another tab, so the
// site keeps two tabs. Each tab's text comes from its widget's window title.
TEST(DockingUtils, DockAsTabbedDocAddsOnceAndMakesCurrent) {
  QTabWidget site;
  auto *first = new QWidget;
  first->setWindowTitle("First");
  auto *second = new QWidget;
  second->setWindowTitle("Second");
  TDockingUtils::DockAsTabbedDoc(&site, first);
  TDockingUtils::DockAsTabbedDoc(&site, second);
  TDockingUtils::DockAsTabbedDoc(&site, first);
  EXPECT_EQ(site.count(), 2);
  EXPECT_EQ(site.tabText(1), "Second");
  EXPECT_EQ(site.currentWidget(), first);

  QWidget loose;
  // With no site, the widget is shown on its own.
  TDockingUtils::DockAsTabbedDoc(nullptr, &loose);
  EXPECT_TRUE(loose.isVisible());
}

// The user layouts are the ".xml" files directly in the layouts folder, the session's left out;
// the folder is made when missing, and one that cannot be made or read lists none.
TEST(DockingUtils, UserLayoutsAreTheLayoutFilesBesideTheSession) {
  const struct {
    const char *Label;
    QStringList Files, Folders; // made in the layouts folder first
    bool FolderIsAFile;         // a file stands where the layouts folder belongs
    QStringList Layouts;
    bool Session;
  } cases[] = {
      {"a missing layouts folder", {}, {}, false, {}, false},
      {"the session and Mine", {"Session.xml", "Mine.xml"}, {}, false, {"Mine"}, true},
      {"Mine without the session", {"Mine.xml"}, {}, false, {"Mine"}, false},
      {"other files and folders",
       {"Session.xml", "Mine.xml", "alpha.xml", "notes.txt", "UPPER.XML", "Mine.xml.bak"},
       {"Folder.xml", "sub"},
       false,
       {"alpha", "Mine"},
       true},
      {"a file in the folder's place", {}, {}, true, {}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Label);
    TempHome home;
    // This is the layouts folder, with its trailing slash, under the user documents folder of the
    // temporary home. chopped(1) below drops the slash so that a file can stand in the folder's
    // place.
    const QString dir = TProgramPaths::GetUserDocumentsFolder() + "Layouts/";
    if (c.FolderIsAFile)
      Mavorin::Test::WriteBytes(dir.chopped(1), "<x/>");
    for (const QString &file : c.Files)
      Mavorin::Test::WriteBytes(dir + file, "<x/>");
    for (const QString &folder : c.Folders)
      ASSERT_TRUE(QDir().mkpath(dir + folder));

    // Only ".xml" files directly in the folder count, listed without their extension and with
    // Session left out. "UPPER.XML", "Mine.xml.bak", "notes.txt" and the folder "Folder.xml" all
    // stay out. The expected order, "alpha" before "Mine", is one a plain byte comparison would
    // reverse.
    EXPECT_EQ(TDockingUtils::GetUserLayouts(), c.Layouts);
    EXPECT_EQ(TDockingUtils::UserLayoutsCount(), c.Layouts.size());
    EXPECT_EQ(TDockingUtils::UserSessionLayoutExists(), c.Session);
    EXPECT_EQ(TProgramPaths::GetAppDataLayoutsDir(), dir);
    // By the time of this check the folder exists, unless a file stands in its place.
    EXPECT_EQ(QFileInfo(dir).isDir(), !c.FolderIsAFile) << "made when missing";
    // The path functions build names whether or not the files exist.
    EXPECT_EQ(TDockingUtils::UserLayoutPath("Mine"), dir + "Mine.xml");
    EXPECT_EQ(TDockingUtils::UserSessionLayoutPath(), dir + "Session.xml");
    EXPECT_EQ(TDockingUtils::UserLayoutExists("Mine"), c.Files.contains("Mine.xml"));
    EXPECT_FALSE(TDockingUtils::UserLayoutExists("Folder")) << "a folder is no layout";
  }
}

// The fixture window holds two panels of two line edits each, plus one line edit outside any
// panel. Each registered callback appends its panel's letter.
class PanelRouterTest : public ::testing::Test {
protected:
  PanelRouterTest() {
    auto *layout = new QVBoxLayout(&window);
    for (QWidget **panel : {&a, &b}) {
      *panel = new QWidget;
      auto *inner = new QVBoxLayout(*panel);
      inner->addWidget(new QLineEdit);
      inner->addWidget(new QLineEdit);
      layout->addWidget(*panel);
    }
    outside = new QLineEdit;
    layout->addWidget(outside);
    // The window is shown and made active so that setFocus moves focus and focus changes are
    // reported.
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    router.Register(a, [this] { entered << "a"; });
    router.Register(b, [this] { entered << "b"; });
  }
  static QWidget *Edit(QWidget *panel, int i) { return panel->findChildren<QLineEdit *>()[i]; }
  void Focus(QWidget *w) {
    w->setFocus();
    // processEvents delivers the focus change before the next step reads or changes focus.
    QApplication::processEvents();
  }

  QWidget window;
  QWidget *a = nullptr, *b = nullptr, *outside = nullptr;
  TPanelRouter router;
  QStringList entered;
};

// Focus moves a0 ("a"), a1 (same panel, nothing), b0 ("b"), outside (no panel, nothing), b1 (still
// the last panel, nothing), then a0 ("a").
TEST_F(PanelRouterTest, FiresOncePerPanelChange) {
  Focus(Edit(a, 0));
  Focus(Edit(a, 1));
  Focus(Edit(b, 0));
  Focus(outside);
  Focus(Edit(b, 1)); // back into the panel entered last: nothing
  Focus(Edit(a, 0));
  EXPECT_EQ(entered, QStringList({"a", "b", "a"}));
}

TEST_F(PanelRouterTest, IgnoredWhileAnAppLoads) {
  bool loading = true;
  // While the check returns true, entering a panel fires nothing. Once it returns false, the next
  // focus change into a panel fires as usual.
  router.SetLoadingCheck([&] { return loading; });
  Focus(Edit(a, 0));
  Focus(Edit(b, 0));
  EXPECT_TRUE(entered.isEmpty());
  loading = false;
  Focus(Edit(a, 1));
  EXPECT_EQ(entered, QStringList({"a"}));
}

TEST(PanelRouter, TabChangeEntersThePage) {
  TPanelRouter router;
  QStringList entered;
  QTabWidget tabs;
  auto *p1 = new QLineEdit;
  auto *p2 = new QLineEdit;
  tabs.addTab(p1, "1");
  tabs.addTab(p2, "2");
  tabs.show();
  QApplication::setActiveWindow(&tabs);
  router.Register(p1, [&] { entered << "p1"; });
  router.Register(p2, [&] { entered << "p2"; });
  // Watching the tabs makes switching the current page count as entering that page.
  router.WatchTabs(&tabs);
  p1->setFocus();
  QApplication::processEvents();
  tabs.setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(entered, QStringList({"p1", "p2"}));
}

class AssociationTest : public ::testing::Test {
protected:
  // The program path contains a space, which the desktop entry's Exec line has to quote.
  void SetUp() override { TExtensionAssociation::SetProgramPath("/opt/My Apps/Mavorin"); }
  // The path is cleared after each test so that no later test sees this one.
  void TearDown() override { TExtensionAssociation::SetProgramPath(QString()); }
  TempHome home;
};

TEST_F(AssociationTest, WritesMimeAndDesktopEntriesAndBecomesDefault) {
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  // With false (no force), this writes the MIME package, the desktop file and the
  // default-applications entry.
  ASSERT_TRUE(TExtensionAssociation::AssociateFileExt(false));
  EXPECT_TRUE(TExtensionAssociation::IsAssociated());
  EXPECT_TRUE(ReadBytes(TExtensionAssociation::MimePackagePath()).contains("<glob pattern=\"*.mvr\"/>"));
  const QByteArray desktop = ReadBytes(TExtensionAssociation::DesktopFilePath());
  // The Exec line holds the quoted program path followed by %f, the desktop-entry field code for a
  // single file.
  EXPECT_TRUE(desktop.contains("\nExec=\"/opt/My Apps/Mavorin\" %f\n")) << desktop.toStdString();
  EXPECT_TRUE(desktop.contains("MimeType=application/x-quenlix-mavorin;"));
  EXPECT_EQ(ReadBytes(TExtensionAssociation::MimeAppsListPath()),
            "[Default Applications]\napplication/x-quenlix-mavorin=quenlix-mavorin.desktop;\n");

  // Already associated: nothing is rewritten without force.
  WriteBytes(TExtensionAssociation::DesktopFilePath(), "edited");
  ASSERT_TRUE(TExtensionAssociation::AssociateFileExt(false));
  EXPECT_EQ(ReadBytes(TExtensionAssociation::DesktopFilePath()), "edited");

  // Deassociating removes only our entry and leaves the group header in place.
  ASSERT_TRUE(TExtensionAssociation::DeassociateFileExt());
  EXPECT_FALSE(TExtensionAssociation::IsAssociated());
  EXPECT_EQ(ReadBytes(TExtensionAssociation::MimeAppsListPath()), "[Default Applications]\n");
}

TEST_F(AssociationTest, NeverReplacesADefaultHandlerTheUserChose) {
  // A default that already names another handler for this MIME type stays as it is, even with
  // force. Deassociating also leaves it alone, since our entry never took its place.
  const QByteArray chosen = "[Added Associations]\ntext/plain=gedit.desktop;\n"
                            "[Default Applications]\napplication/x-quenlix-mavorin=other.desktop;\n";
  WriteBytes(TExtensionAssociation::MimeAppsListPath(), chosen);
  ASSERT_TRUE(TExtensionAssociation::AssociateFileExt(true));
  EXPECT_EQ(ReadBytes(TExtensionAssociation::MimeAppsListPath()), chosen);
  ASSERT_TRUE(TExtensionAssociation::DeassociateFileExt());
  EXPECT_EQ(ReadBytes(TExtensionAssociation::MimeAppsListPath()), chosen);

  // Another group's entries stay; ours joins the existing defaults group.
  WriteBytes(TExtensionAssociation::MimeAppsListPath(),
             "[Default Applications]\ntext/html=firefox.desktop;\n[Added Associations]\nx=y;\n");
  ASSERT_TRUE(TExtensionAssociation::AssociateFileExt(true));
  // Our entry is appended to the existing defaults group, after its other entries and before the
  // next group.
  EXPECT_EQ(ReadBytes(TExtensionAssociation::MimeAppsListPath()),
            "[Default Applications]\ntext/html=firefox.desktop;\n"
            "application/x-quenlix-mavorin=quenlix-mavorin.desktop;\n[Added Associations]\nx=y;\n");
}

// Showing a file in its folder: the file manager selects it when one owns its bus name and the
// call succeeds; otherwise the folder opens. A folder opens itself, a missing path nothing.
TEST(ShellUtils, ExploreSelectsTheFileWhenAFileManagerOffersIt) {
  TempDir dir;
  WriteBytes(dir.File("my notes.txt"), "x");
  QDir().mkpath(dir.File("sub"));
  const QString folder = QDir::cleanPath(dir.Path());
  // The URI handed to the file manager is percent-encoded, so the space in the file name becomes
  // %20.
  const QString uri = QUrl::fromLocalFile(dir.File("my notes.txt")).toString(QUrl::FullyEncoded);
  ASSERT_TRUE(uri.startsWith("file:///") && uri.endsWith("/my%20notes.txt")) << uri.toStdString();
  const struct {
    const char *Name;
    QString Path;
    bool Owner, CallWorks, Result;
    QStringList Calls;
  } cases[] = {
      {"file manager present", dir.File("my notes.txt"), true, true, true,
       {"owner org.freedesktop.FileManager1", "show " + uri}},
      {"its call fails", dir.File("my notes.txt"), true, false, true,
       {"owner org.freedesktop.FileManager1", "show " + uri, "open " + folder}},
      {"no file manager", dir.File("my notes.txt"), false, true, true,
       {"owner org.freedesktop.FileManager1", "open " + folder}},
      {"a folder", dir.File("sub"), true, true, true, {"open " + QDir::cleanPath(dir.File("sub"))}},
      {"missing", dir.File("missing.txt"), true, true, false, {}},
  };
  // Each case installs hooks that record every call in order, so the expected list checks which
  // calls were made and in what order.
  for (const auto &c : cases) {
    QStringList calls;
    TShellUtils::THooks hooks;
    hooks.open = [&](const QString &t) {
      calls << "open " + t;
      return true;
    };
    TShellUtils::SetHooks(hooks);
    TShellUtils::TSessionBus bus;
    bus.hasOwner = [&](const QString &name) {
      calls << "owner " + name;
      return c.Owner;
    };
    bus.showItems = [&](const QStringList &uris) {
      calls << "show " + uris.join('|');
      return c.CallWorks;
    };
    TShellUtils::SetSessionBus(bus);
    // In "its call fails", a file manager owns the name but its call returns false, so the folder
    // is opened instead and the result is still true. A folder path opens directly without asking
    // the bus, and a missing path returns false with no calls at all.
    EXPECT_EQ(TShellUtils::ShellExplore(c.Path), c.Result) << c.Name;
    EXPECT_EQ(calls, c.Calls) << c.Name;
  }
  // The hooks are reset because these lambdas capture locals of this test and must not outlive it.
  TShellUtils::SetSessionBus({});
  TShellUtils::SetHooks({});
}

TEST(ShellUtils, OpenDocumentsAndStartProgramsWithArgumentLists) {
  TempDir dir;
  WriteBytes(dir.File("notes.txt"), "x");
  WriteBytes(dir.File("tool.sh"), "#!/bin/sh\n");
  QFile::setPermissions(dir.File("tool.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QStringList calls;
  // The first hook handles opening and the second handles executing.
  TShellUtils::SetHooks({[&](const QString &t) {
                           calls << "open " + t;
                           return true;
                         },
                         [&](const QString &p, const QStringList &a) {
                           calls << "exec " + p + " [" + a.join("|") + "]";
                           return true;
                         }});
  EXPECT_TRUE(TShellUtils::ShellOpen("https://www.quenlix.com/support/"));
  // A document without execute permission goes through the open hook, while tool.sh, made
  // executable above, reaches the exec hook.
  EXPECT_TRUE(TShellUtils::ShellExec(dir.File("notes.txt")));       // a document: its handler
  // Each argument reaches the exec hook as its own list item, with the space and shell characters
  // left untouched.
  EXPECT_TRUE(TShellUtils::ShellExec(dir.File("tool.sh"), {"a b", "$HOME;x"}));
  EXPECT_TRUE(TShellUtils::ShellExplore(dir.File("notes.txt")));    // its folder
  EXPECT_FALSE(TShellUtils::ShellExplore(dir.File("missing.txt")));
  // An empty target returns false and records no call, as the final list shows.
  EXPECT_FALSE(TShellUtils::ShellOpen(QString()));
  TShellUtils::SetHooks({});
  EXPECT_EQ(calls, QStringList({"open https://www.quenlix.com/support/", "open " + dir.File("notes.txt"),
                                "exec " + dir.File("tool.sh") + " [a b|$HOME;x]",
                                "open " + QDir::cleanPath(dir.Path())}));
}

TEST(IconFonts, ThreeSetsRegisterUnderTheirFamilies) {
  // Install looks for its fonts through the program folder, which is pointed at the test binaries
  // and then reset.
  TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
  const int installed = TIconFonts::Install();
  TProgramPaths::SetProgramDir(QString());
  // Install returns a count of the registered fonts, 3 for the three sets.
  ASSERT_EQ(installed, 3) << "the test program's build lays out Fonts/ in the program folder";
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains("Font Awesome 5 Free"));
  EXPECT_TRUE(families.contains("Font Awesome 5 Brands"));
  for (TIconSet set : {TIconSet::Regular, TIconSet::Solid, TIconSet::Brands}) {
    EXPECT_TRUE(TIconFonts::Available(set));
    EXPECT_TRUE(QFontInfo(TIconFonts::Font(set, 16)).family().startsWith("Font Awesome 5"));
  }
  // Solid and Regular are one family told apart by weight: the same glyph draws differently.
  const QImage solid = TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black).pixmap(32).toImage();
  const QImage regular = TIconFonts::Icon(TIconSet::Regular, 0xf0c7, Qt::black).pixmap(32).toImage();
  // The same code point drawn in Solid and in Regular must produce different images.
  EXPECT_NE(solid, regular);
  TIconFonts::Uninstall();
  // After Uninstall, the sets report that they are unavailable.
  EXPECT_FALSE(TIconFonts::Available(TIconSet::Solid));
}

// Every window that shows a picture (each code editor's tool bar, each events document's tabs)
// gets the one icon drawn for it: Qt's pixmap cache keeps what it paints under the pixmap's own
// key, so pictures drawn anew for each window would stay there after the window closed.
TEST(IconFonts, APictureAskedAgainIsTheOneDrawnBefore) {
  TProgramPaths::SetProgramDir(Mavorin::Test::BinDir());
  ASSERT_EQ(TIconFonts::Install(), 3);
  const QIcon first = TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black, Qt::gray);
  // Equal cache keys show that the same QIcon came back, not a new icon drawn alike.
  EXPECT_EQ(TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black, Qt::gray).cacheKey(),
            first.cacheKey());
  const struct {
    const char *What;
    QIcon Icon;
  } others[] = {{"another glyph", TIconFonts::Icon(TIconSet::Solid, 0xf0c5, Qt::black, Qt::gray)},
                {"another set", TIconFonts::Icon(TIconSet::Regular, 0xf0c7, Qt::black, Qt::gray)},
                {"another colour", TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::red, Qt::gray)},
                {"no disabled colour", TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black)},
                {"another disabled colour",
                 TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black, Qt::white)}};
  for (const auto &other : others)
    EXPECT_NE(other.Icon.cacheKey(), first.cacheKey()) << other.What;
  // The fonts registered again draw the pictures again.
  TIconFonts::Uninstall();
  // After Uninstall an icon request returns a null icon, not the one kept from before.
  EXPECT_TRUE(TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black, Qt::gray).isNull());
  ASSERT_EQ(TIconFonts::Install(), 3);
  TProgramPaths::SetProgramDir(QString());
  const QIcon again = TIconFonts::Icon(TIconSet::Solid, 0xf0c7, Qt::black, Qt::gray);
  EXPECT_FALSE(again.isNull());
  // A new key with identical pixels shows the stored icon was dropped on Uninstall and drawn
  // again.
  EXPECT_NE(again.cacheKey(), first.cacheKey());
  EXPECT_EQ(again.pixmap(16).toImage(), first.pixmap(16).toImage());
  TIconFonts::Uninstall();
}

TEST(ExtensionAssociation, ExecLineQuotesReservedCharacters) {
  EXPECT_EQ(TExtensionAssociation::ExecLine("/a b/Mavorin"), "\"/a b/Mavorin\" %f");
  EXPECT_EQ(TExtensionAssociation::ExecLine("/x\"$`\\/100%/M"), "\"/x\\\"\\$\\`\\\\/100%%/M\" %f");
}

TEST(ProgramLayoutFile, RoundTripAndDamage) {
  TempDir dir;
  TProgramLayout layout;
  // State holds raw bytes, including a zero and an 0xFF, and the explicit length of 8 keeps the
  // embedded zero. The round trip then checks that these bytes come back exactly.
  layout.State = QByteArray("\x00\x01\xFFstate", 8);
  layout.Documents = {"ProgramWelcomeDockPanel", "ProgramHelpDockPanel"};
  layout.Active = "ProgramHelpDockPanel";
  ASSERT_TRUE(layout.Save(dir.File("ProgramLayout.xml")));
  TProgramLayout read;
  ASSERT_TRUE(read.Load(dir.File("ProgramLayout.xml")));
  EXPECT_EQ(read.State, layout.State);
  EXPECT_EQ(read.Documents, layout.Documents);
  EXPECT_EQ(read.Active, layout.Active);

  const QByteArray valid = ReadBytes(dir.File("ProgramLayout.xml"));
  // The three damaged inputs are a file cut in half, a root with no children, and a State whose
  // text cannot be decoded.
  for (const QByteArray &bad : {valid.left(valid.size() / 2), QByteArray("<ProgramLayout/>"),
                                QByteArray("<ProgramLayout><State>@@@</State></ProgramLayout>")}) {
    WriteBytes(dir.File("bad.xml"), bad);
    TProgramLayout damaged;
    // A failed load clears the fields, so the stale Active value must come back empty.
    damaged.Active = "stale";
    EXPECT_FALSE(damaged.Load(dir.File("bad.xml"))) << bad.toStdString();
    EXPECT_TRUE(damaged.Active.isEmpty());
  }
  // A missing file also makes Load return false.
  EXPECT_FALSE(TProgramLayout().Load(dir.File("missing.xml")));
}

} // namespace
