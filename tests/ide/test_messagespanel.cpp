// The program messages panel: groups, line formats and the saved report; in the main window,
// the group of what an app's open ran into.
#include "designer/documents/appsmodule.h"
#include "designer/services/ideservices.h"
#include "designer/services/qtservices.h"
#include "ide/compilefixture.h"
#include "ide/messagespanel.h"
#include "support/testsupport.h"

#include <QAction>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Mavorin::Ide;
using namespace Mavorin::Designtime;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;

namespace {

// Stands in for the file dialogs. The save dialog answers with `path`, counts how often it was
// asked and records its accept label. The open and folder dialogs answer with nothing.
class TFixedSaveDialog : public IFileDialogs {
public:
  QString path;
  int asked = 0;
  QString acceptLabel;
  QString GetOpenFileName(const QString &, const QString &, const QString &,
                          const TFileDialogLabels &) override {
    return {};
  }
  QStringList GetOpenFileNames(const QString &, const QString &, const QString &) override { return {}; }
  QString GetSaveFileName(const QString &, const QString &, const QString &, const QString &,
                          const TFileDialogLabels &labels) override {
    ++asked;
    acceptLabel = labels.Accept;
    return path;
  }
  QString GetExistingDirectory(const QString &, const QString &) override { return {}; }
};

class MessagesPanelTest : public ::testing::Test {
protected:
  MessagesPanelTest() {
    // A fixed clock makes every compiler and error line carry the same stamp: 9:08:07 and 65 ms
    // shows as "09:08:07:065", so expected rows can be written out in full.
    panel.SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7, 65)); });
  }
  // Each test gets these services and a shell hook that records the target instead of opening it.
  // TearDown clears all three so no later test sees them.
  void SetUp() override {
    SetFileDialogs(&dialogs);
    SetMessageService(&messages);
    TShellUtils::SetHooks({[this](const QString &target) {
                             opened << target;
                             return true;
                           },
                           {}});
  }
  void TearDown() override {
    SetFileDialogs(nullptr);
    SetMessageService(nullptr);
    TShellUtils::SetHooks({});
  }
  // "group: child | child" per top-level item.
  QStringList Tree() const {
    QStringList rows;
    QTreeWidget *tree = panel.Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QStringList children;
      for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
        children << tree->topLevelItem(i)->child(j)->text(0);
      // A group without children still gives a row, ending in ": ".
      rows << tree->topLevelItem(i)->text(0) + ": " + children.join(" | ");
    }
    return rows;
  }

  TProgramMessagesDockForm panel;
  TFixedSaveDialog dialogs;
  TScriptedMessages messages;
  QStringList opened;
};

// Info lines keep their text as given. Compiler and error lines share the Compilation group with a
// stamp and " :: " before the text, and that group is expanded.
TEST_F(MessagesPanelTest, LinesGoToTheirGroupsInTheirFormats) {
  panel.Info("Program starts at 09:00:00.000");
  panel.Compiler("Compiling");
  panel.Error("Missing view");
  EXPECT_EQ(Tree(), QStringList({"Information: Program starts at 09:00:00.000",
                                 "Compilation: 09:08:07:065 :: Compiling | 09:08:07:065 :: Missing view"}));
  EXPECT_TRUE(panel.Tree()->topLevelItem(1)->isExpanded());
}

// An error before any compile creates the Compilation group first. ResetCompilation drops only
// that group, and the next compile adds it again after Information.
TEST_F(MessagesPanelTest, ErrorBeforeAnyCompileCreatesTheGroupAndResetRemovesOnlyIt) {
  panel.Error("Boom");
  panel.Info("Hello");
  EXPECT_EQ(Tree(), QStringList({"Compilation: 09:08:07:065 :: Boom", "Information: Hello"}));
  panel.ResetCompilation();
  EXPECT_EQ(Tree(), QStringList({"Information: Hello"}));
  // Only Information is left at index 0, and it is collapsed.
  EXPECT_FALSE(panel.Tree()->topLevelItem(0)->isExpanded());
  panel.Compiler("Second compile");
  EXPECT_EQ(Tree(), QStringList({"Information: Hello", "Compilation: 09:08:07:065 :: Second compile"}));
}

// Groups are looked up by caption among top-level items only, so an Information line reading
// "Compilation" is not taken as a group. The compiler line still gets a new top-level group.
TEST_F(MessagesPanelTest, GroupsAreFoundAmongTopLevelItemsOnly) {
  panel.Info("Compilation"); // a line whose text is a group caption
  panel.Compiler("Step");
  EXPECT_EQ(Tree(), QStringList({"Information: Compilation", "Compilation: 09:08:07:065 :: Step"}));
}

TEST_F(MessagesPanelTest, CompilerLineExpandsACollapsedGroup) {
  panel.Compiler("One");
  panel.Tree()->topLevelItem(0)->setExpanded(false);
  panel.Compiler("Two");
  EXPECT_TRUE(panel.Tree()->topLevelItem(0)->isExpanded());
}

// The saved report is traced byte by byte. FF FE comes first, then UTF-16 text whose first line is
// empty, so the bytes right after the mark are CR, 0, LF, 0.
TEST_F(MessagesPanelTest, SavedReportIsUtf16LittleEndianWithBomAndCrLf) {
  panel.Info("Héllo");
  panel.Compiler("Done");
  TempDir dir;
  dialogs.path = dir.File("Messages.txt");
  ASSERT_TRUE(panel.SaveMessages());
  EXPECT_EQ(dialogs.acceptLabel, "Save messages");
  const QByteArray bytes = ReadBytes(dialogs.path);
  ASSERT_GE(bytes.size(), 4);
  EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
  EXPECT_EQ(bytes.mid(2, 4), QByteArray("\r\0\n\0", 4)); // starts with an empty line
  // Skips the two-byte mark. The remaining bytes divided by two give the number of UTF-16 code
  // units.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2);
  const QString rule(80, '-');
  const QStringList lines = text.split("\r\n");
  // The layout is an 80-dash rule framing a header, then each group caption with its lines
  // indented by a tab, then a footer holding the year and the site line, closed by a final rule.
  ASSERT_GE(lines.size(), 20);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], rule);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "Quenlix Mavorin compilation messages");
  EXPECT_TRUE(lines[4].startsWith("Generated: "));
  EXPECT_EQ(lines.mid(5, 4), QStringList({"", rule, "", ""}));
  EXPECT_EQ(lines.mid(9, 4), QStringList({"Information", "\tHéllo", "Compilation", "\t09:08:07:065 :: Done"}));
  EXPECT_EQ(lines.mid(13, 3), QStringList({"", rule, ""}));
  EXPECT_TRUE(lines[16].contains("2026"));
  EXPECT_EQ(lines[18], "More information at https://www.quenlix.com");
  EXPECT_EQ(lines.mid(19), QStringList({"", rule, ""}));
  // No LF appears without a CR before it, so every line ends in CRLF.
  EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));
  // A successful save opens the file once through the shell hook and shows no message.
  EXPECT_EQ(opened, QStringList({dialogs.path}));
  EXPECT_TRUE(messages.Shown.isEmpty());
}

// An empty answer from the dialog counts as cancelled: the dialog is asked once, nothing is
// written and nothing is opened.
TEST_F(MessagesPanelTest, CancelledSaveWritesNothingAndOpensNothing) {
  panel.Info("x");
  dialogs.path.clear();
  EXPECT_FALSE(panel.SaveMessages());
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MessagesPanelTest, UnwritableFileIsReportedOnce) {
  panel.Info("x");
  // A path below a plain file cannot be written, not even by root.
  TempDir tmp;
  // Because "blocker" is a plain file, no file can be created beneath it.
  Mavorin::Test::WriteBytes(tmp.File("blocker"), "file");
  dialogs.path = tmp.File("blocker/Messages.txt");
  EXPECT_FALSE(panel.SaveMessages());
  // The failure gives exactly one message, and it is an error.
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MessagesPanelTest, ContextMenuCommandsCarryAccelerators) {
  EXPECT_EQ(panel.CopyMessagesAction()->text(), "&Copy messages");
  EXPECT_EQ(panel.SaveMessagesAction()->text(), "&Save to file");
}

} // namespace

namespace {

// Uses the compile fixture's main window, sample folder and runner.
class OpenProblems : public Mavorin::Test::TCompileTest {
protected:
  // The lines of a group of the main window's messages panel.
  QStringList GroupLines(const QString &caption) const {
    QStringList lines;
    // Gathers the children of every top-level item with this caption. The list is empty when no
    // such group exists.
    QTreeWidget *tree = form->Messages()->Tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == caption)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
          lines << tree->topLevelItem(i)->child(j)->text(0);
    return lines;
  }
};

} // namespace

// A view file that cannot be read as an app opens: the messages panel says so among the notices
// ("Information"), in two sentences, and not among the lines of a compile, which the next compile
// starts anew: the line stays through it.
TEST_F(OpenProblems, AnUnreadableViewIsANoticeOfTheOpenThatACompileLeaves) {
  const QString folder = dir.Path() + "Hello/";
  projectFile = Mavorin::Test::CopySample("Hello", dir.Path());
  const QString view = folder + "__project/views/Second.xml";
  QByteArray bytes = ReadBytes(view);
  // Cutting the view before its last "</" drops the closing tag, so the XML cannot be parsed.
  bytes.truncate(bytes.lastIndexOf("</"));
  Mavorin::Test::WriteBytes(view, bytes);

  // The app still opens despite the broken view.
  ASSERT_NE(AppsModule().OpenApp(projectFile), nullptr);
  const QString notice =
      QString("The view file \"%1\" cannot be read: Invalid XML in \"%1\": Start-end "
              "tags mismatch (at offset N). \"Second\" is not opened, and saving "
              "the app leaves its file as it is.")
          .arg(QDir::toNativeSeparators(view));
  // The parser's byte offset depends on the file's length, so it is replaced by "N" before
  // comparing against the notice.
  const auto offsets = [](QStringList lines) {
    return lines.replaceInStrings(QRegularExpression("offset \\d+\\)"), "offset N)");
  };
  // Only lines naming Second.xml are compared, so other notices from the open do not matter.
  EXPECT_EQ(offsets(GroupLines("Information")).filter("Second.xml"), QStringList{notice});
  EXPECT_TRUE(GroupLines("Compilation").isEmpty())
      << GroupLines("Compilation").join('\n').toStdString();

  form->Action("CompileAppAction")->trigger();
  // Compiling runs asynchronously, so the test waits until it ends. The check guards against a
  // hang.
  ASSERT_TRUE(Mavorin::Test::SpinUntil([&] { return !run->IsAppCompiling(); }));
  EXPECT_FALSE(CompilationLines().isEmpty());
  // The compile fills its own group but leaves the notice in Information.
  EXPECT_EQ(offsets(GroupLines("Information")).filter("Second.xml"), QStringList{notice});
}
