// The icon picker (generated name lists, preselection, filter, result forms, preview font) and
// the array editor.
#include "designer/fakemainhost.h"
#include "designer/itemeditors/arrayeditor.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/services/ideservices.h"
#include "dialogkeys.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace Mavorin::Designtime;
using namespace Mavorin::Test;

namespace {

// Test fixture that points the program paths at the test binary's folder, so the Help/ and Fonts/
// files checked below are looked up next to the test program.
class IconPicker : public ::testing::Test {
protected:
  void SetUp() override { Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir()); }
};

// Returns the item texts in the list's current order, so a filtered list can be compared with an
// expected list or counted.
QStringList Names(const QListWidget *list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    names << list->item(i)->text();
  return names;
}

// Joins each selected item's text to its list's object name, so "Solid" plus "ad" gives "Solidad"
// and one string names both the list and the icon; the lists are read in the order Regular, Solid,
// Brands.
QStringList Selected(const TIconPickerForm &form) {
  QStringList s;
  for (const auto *list : {form.RegularListBox, form.SolidListBox, form.BrandsListBox})
    for (const auto *item : list->selectedItems())
      s << list->objectName() + item->text();
  return s;
}

} // namespace

// The lists come from the pinned package: one name per svgs/<style>/ file, alphabetical, each
// with a code point of the fonts' private-use area.
TEST_F(IconPicker, GeneratedListsMatchThePackage) {
  const QString svgs =
      SourceDir() + "resources/vendor/node_modules/@fortawesome/fontawesome-free/svgs/";
  // Gives each icon set the expected size of its generated list and the first and last names in
  // alphabetical order.
  const struct {
    TIconSet set;
    const char *folder;
    int count;
    const char *first;
    const char *last;
  } sets[] = {{TIconSet::Regular, "regular", 152, "address-book", "window-restore"},
              {TIconSet::Solid, "solid", 1002, "ad", "yin-yang"},
              {TIconSet::Brands, "brands", 457, "500px", "zhihu"}};
  // The names must equal the svg file names sorted by QDir::Name, and each code point must lie in
  // U+E000..U+F8FF, the Unicode private-use area.
  for (const auto &s : sets) {
    SCOPED_TRACE(s.folder);
    const QList<TIconEntry> &icons = TIconPickerForm::Icons(s.set);
    ASSERT_EQ(icons.size(), s.count);
    EXPECT_STREQ(icons.first().Name, s.first);
    EXPECT_STREQ(icons.last().Name, s.last);
    QStringList names;
    for (const TIconEntry &icon : icons) {
      names << QString::fromLatin1(icon.Name);
      EXPECT_TRUE(icon.CodePoint >= 0xE000 && icon.CodePoint <= 0xF8FF) << icon.Name;
    }
    // Removing ".svg" turns a file such as address-book.svg into address-book, the form the
    // generated list uses.
    QStringList files = QDir(svgs + s.folder).entryList({"*.svg"}, QDir::Files, QDir::Name);
    files.replaceInStrings(".svg", "");
    EXPECT_EQ(names, files);
  }
  // Spot checks against the style sheet.
  EXPECT_EQ(TIconPickerForm::Icons(TIconSet::Regular).first().CodePoint, 0xf2b9u);
  EXPECT_EQ(TIconPickerForm::Icons(TIconSet::Brands).first().CodePoint, 0xf26eu);
}

// Each case uses a new form and sets FSelectedIcon before show(), because the checks run right
// after showing; OK must be enabled even where the value falls back to the first Regular name.
TEST_F(IconPicker, Preselection) {
  const struct {
    const char *value;
    const char *selected;
  } cases[] = {
      {"fab fa-android", "Brandsandroid"},
      {"fas fa-address-book", "Solidaddress-book"},
      {"far fa-address-book", "Regularaddress-book"},
      {"far fa-ANGRY", "Regularangry"},      // the search ignores case
      {"address-book", "Solidaddress-book"}, // Brands, Solid, Regular: first that has it
      {"github", "Brandsgithub"},
      {"", "Regularaddress-book"},              // nothing: the first Regular name
      {"fas fa-github", "Regularaddress-book"}, // prefix of another set
      {"FAS FA-AD", "Regularaddress-book"},     // prefixes are removed case-sensitively
      {"<i class=\"fas fa-ad\"></i>", "Regularaddress-book"},
  };
  for (const auto &c : cases) {
    TIconPickerForm form;
    form.RegularListBox->setObjectName("Regular");
    form.SolidListBox->setObjectName("Solid");
    form.BrandsListBox->setObjectName("Brands");
    form.FSelectedIcon = QString::fromUtf8(c.value);
    form.show();
    EXPECT_EQ(Selected(form), QStringList{c.selected}) << c.value;
    EXPECT_TRUE(form.OkButton->isEnabled());
  }
}

// The preview font tracks the list that was clicked: Brands uses "Font Awesome 5 Brands" at 25
// points, Solid uses "Font Awesome 5 Free" at Black weight, and Regular uses the same family at
// Normal weight.
TEST_F(IconPicker, ClickingOneListClearsTheOthersAndSetsThePreview) {
  TIconPickerForm form;
  form.RegularListBox->setObjectName("Regular");
  form.SolidListBox->setObjectName("Solid");
  form.BrandsListBox->setObjectName("Brands");
  form.FSelectedIcon = "fab fa-android";
  form.show();
  const QFont brands = form.IconPreviewPanel->font();
  EXPECT_EQ(brands.family(), "Font Awesome 5 Brands");
  EXPECT_EQ(brands.pointSize(), 25);
  EXPECT_EQ(form.IconNameLabel->text(), "android");
  // Home in the Solid list selects its first name, "ad", and removes the Brands selection that
  // preselection made.
  Key(form.SolidListBox, Qt::Key_Home);
  EXPECT_EQ(Selected(form), QStringList{"Solidad"});
  const QFont solid = form.IconPreviewPanel->font();
  EXPECT_EQ(solid.family(), "Font Awesome 5 Free");
  EXPECT_EQ(solid.weight(), QFont::Black);
  EXPECT_EQ(form.IconPreviewPanel->text(), QString(QChar(0xf641))); // the ad glyph
  Key(form.RegularListBox, Qt::Key_End); // a list without a current name starts at the first
  EXPECT_EQ(Selected(form), QStringList{"Regularaddress-book"});
  // Once a current name exists, End moves to the list's last name.
  Key(form.RegularListBox, Qt::Key_End);
  EXPECT_EQ(Selected(form), QStringList{"Regularwindow-restore"});
  EXPECT_EQ(form.IconPreviewPanel->font().weight(), QFont::Normal);

  // The fonts of the program folder are registered and really draw the preview.
  ASSERT_TRUE(QFile::exists(BinDir() + "Fonts/fa-solid-900.ttf"))
      << "the test program's build lays out Fonts/ in the program folder";
  // QFontInfo reports the font that was actually resolved, so a matching family shows that the
  // registered font is used and not a substitute.
  for (TIconSet set : {TIconSet::Regular, TIconSet::Solid, TIconSet::Brands}) {
    const QFont font = TIconPickerForm::PreviewFont(set);
    EXPECT_EQ(QFontInfo(font).family(), font.family());
  }
}

// The filter ignores case: typing "ARROW" keeps only names that contain "arrow", and the expected
// total is counted from Icons() rather than fixed.
TEST_F(IconPicker, FilterByKeyboard) {
  TIconPickerForm form;
  form.show();
  EXPECT_FALSE(form.FilterClearAction->isVisible());
  Type(form.FilterEdit, "ARROW");
  EXPECT_TRUE(form.FilterClearAction->isVisible());
  EXPECT_FALSE(form.OkButton->isEnabled()) << "filtering drops the selection";
  int total = 0;
  for (const auto *list : {form.RegularListBox, form.SolidListBox, form.BrandsListBox}) {
    for (const QString &name : Names(list))
      EXPECT_TRUE(name.contains("arrow")) << name.toStdString();
    total += list->count();
  }
  int expected = 0;
  for (TIconSet set : {TIconSet::Regular, TIconSet::Solid, TIconSet::Brands})
    for (const TIconEntry &icon : TIconPickerForm::Icons(set))
      expected += QString::fromLatin1(icon.Name).contains("arrow") ? 1 : 0;
  EXPECT_EQ(total, expected);
  EXPECT_GT(total, 20);

  // Escape empties the filter (the dialog stays open) and every name is back once.
  Key(form.FilterEdit, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.FilterEdit->text().isEmpty());
  EXPECT_FALSE(form.FilterClearAction->isVisible());
  // 1002 is the size of the Solid set, and the QSet check shows that clearing the filter adds no
  // name twice.
  EXPECT_EQ(form.SolidListBox->count(), 1002);
  const QStringList solid = Names(form.SolidListBox);
  EXPECT_EQ(QSet<QString>(solid.begin(), solid.end()).size(), 1002);

  // The right button does the same; blanks alone are no filter.
  Type(form.FilterEdit, " Zhi ");
  EXPECT_EQ(Names(form.BrandsListBox), QStringList{"zhihu"});
  EXPECT_TRUE(Names(form.RegularListBox).isEmpty());
  form.FilterClearAction->trigger();
  EXPECT_EQ(form.BrandsListBox->count(), 457);
  // A filter of blanks alone counts as empty: the clear action stays hidden and all 152 Regular
  // names are shown.
  Type(form.FilterEdit, "  ");
  EXPECT_FALSE(form.FilterClearAction->isVisible());
  EXPECT_EQ(form.RegularListBox->count(), 152);

  // Escape in an empty filter closes the dialog as Cancel.
  Retype(form.FilterEdit, "");
  Key(form.FilterEdit, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

// For each set prefix (fas, fab, far), ritText gives "prefix fa-name" and ritHtml wraps the same
// text in an <i class> tag; Home picks the first name the filter leaves, which here is the
// expected icon.
TEST_F(IconPicker, ResultForms) {
  const struct {
    TResultIconType type;
    // Captureless lambdas convert to this function pointer, which picks the list to press Home in.
    QWidget *(*list)(TIconPickerForm &);
    const char *filter;
    const char *result;
  } cases[] = {
      {ritText, [](TIconPickerForm &f) -> QWidget * { return f.SolidListBox; }, "ad", "fas fa-ad"},
      {ritHtml, [](TIconPickerForm &f) -> QWidget * { return f.SolidListBox; }, "ad",
       "<i class=\"fas fa-ad\"></i>"},
      {ritText, [](TIconPickerForm &f) -> QWidget * { return f.BrandsListBox; }, "android",
       "fab fa-android"},
      {ritHtml, [](TIconPickerForm &f) -> QWidget * { return f.BrandsListBox; }, "android",
       "<i class=\"fab fa-android\"></i>"},
      {ritText, [](TIconPickerForm &f) -> QWidget * { return f.RegularListBox; }, "angry",
       "far fa-angry"},
      {ritHtml, [](TIconPickerForm &f) -> QWidget * { return f.RegularListBox; }, "angry",
       "<i class=\"far fa-angry\"></i>"},
  };
  for (const auto &c : cases) {
    TIconPickerForm form;
    form.FResultIconType = c.type;
    form.show();
    Type(form.FilterEdit, c.filter);
    EXPECT_FALSE(form.OkButton->isEnabled());
    Key(c.list(form), Qt::Key_Home);
    ASSERT_TRUE(form.OkButton->isEnabled());
    Press(form.OkButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FSelectedIcon, c.result);
  }
}

// TRecordingHelp records the help topics that are requested; Width is first set to 0, so reading
// 800 afterwards shows that the closed form stored its size.
TEST_F(IconPicker, HelpAndPosition) {
  TRecordingHelp help;
  auto &position = Mavorin::Shared::ProgramConfig().IconPickerForm.Position;
  position.Width = 0;
  {
    TIconPickerForm form;
    form.show();
    Press(form.HelpButton);
    form.resize(800, 600);
    form.reject();
  }
  EXPECT_EQ(help.Topics, QStringList{"dialog-icon-picker.html"});
  EXPECT_TRUE(QFile::exists(BinDir() + "Help/en-US/dialog-icon-picker.html"));
  EXPECT_EQ(position.Width, 800);
  // With State at 2, the next form opens maximized, as the check that follows requires.
  position.State = 2;
  TIconPickerForm maximized;
  maximized.show();
  EXPECT_TRUE(maximized.isMaximized());
  maximized.reject();
}

// The array editor returns the memo text as typed: empty lines and blanks around " c " are kept,
// and Return adds a line instead of accepting the dialog.
TEST_F(IconPicker, ArrayEditorReturnsTheTextAsEdited) {
  TRecordingHelp help;
  TArrayPropertyForm form;
  EXPECT_EQ(form.windowTitle(), "Array editor");
  form.ArrayItemsMemo->setPlainText("a\n\nb");
  form.show();
  EXPECT_EQ(form.focusWidget(), form.ArrayItemsMemo);
  // Ctrl+End puts the caret after "b", so the new line is appended at the end.
  Key(form.ArrayItemsMemo, Qt::Key_End, Qt::ControlModifier);
  // The Return key event carries "\r"; the memo turns it into a new paragraph, which toPlainText()
  // reads as "\n".
  Key(form.ArrayItemsMemo, Qt::Key_Return, Qt::NoModifier, "\r");
  Type(form.ArrayItemsMemo, " c ");
  EXPECT_TRUE(form.isVisible()) << "Return is a new line, not OK";
  Press(form.HelpButton);
  Press(form.OkButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.ArrayItemsMemo->toPlainText(), "a\n\nb\n c ");
  EXPECT_EQ(help.Topics, QStringList{"dialog-array-editor.html"});
  EXPECT_TRUE(QFile::exists(BinDir() + "Help/en-US/dialog-array-editor.html"));
  // Width is not reset before this test, so this check only shows that some width is stored for
  // the array editor.
  EXPECT_NE(Mavorin::Shared::ProgramConfig().ArrayPropertyForm.Position.Width, 0);
}
