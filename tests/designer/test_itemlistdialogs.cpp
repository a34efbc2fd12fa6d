// The five item-list editors driven by keyboard (add, update, move, remove, OK), each result
// compared byte for byte with its golden JSON; the per-dialog rules; loading, bad JSON, help
// topics and window positions.
//
// Regenerate the goldens on purpose only: MAVORIN_UPDATE_GOLDEN=1 ctest -R ItemListDialogs
#include "designer/fakemainhost.h"
#include "designer/itemeditors/iconpicker.h"
#include "designer/services/ideservices.h"
#include "designer/itemeditors/itemlistdialogs.h"
#include "dialogkeys.h"
#include "shared/programconfig.h"
#include "shared/programpaths.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Mavorin::Designtime;
using namespace Mavorin::Test;
using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::TFormPosition;

namespace {

class ItemListDialogs : public ::testing::Test {
protected:
  // SetUp points the program directory at BinDir() before any dialog is built, and the help test
  // looks for topic files under that same directory. It also installs `messages` as the message
  // service, so warnings and errors from the dialogs can be read back through messages.Shown.
  void SetUp() override {
    Mavorin::Shared::TProgramPaths::SetProgramDir(BinDir());
    SetMessageService(&messages);
  }
  // The service is reset to null here because `messages` is a fixture member that is destroyed
  // with the fixture.
  void TearDown() override { SetMessageService(nullptr); }
  TScriptedMessages messages;
  // CaptionsHelpAndWindowPositions reads help.Topics to find the last help topic the dialogs asked
  // for.
  TRecordingHelp help;
};

// Prefixes "itemlists/" and converts through UTF-8 in both directions. Each test compares the
// dialog's output with the text returned here, so the assertion passes only when the stored golden
// matches byte for byte.
QString Golden(const QString &name, const QString &written) {
  return QString::fromUtf8(Mavorin::Test::Golden(QStringLiteral("itemlists/") + name, written.toUtf8()));
}

} // namespace

TEST_F(ItemListDialogs, SidebarByKeyboard) {
  TSidebarItemsForm form;
  form.show();
  // With the text field empty, Add starts disabled, and the subitem fields stay off until an item
  // row exists and is selected.
  EXPECT_FALSE(form.AddItemButton->isEnabled());
  EXPECT_FALSE(form.SubitemTextEdit->isEnabled()) << "subitem fields wait for an item";

  // The quote, backslash and non-ASCII letter go into the item text so that the golden JSON
  // records how each one is written out.
  Type(form.ItemTextEdit, QStringLiteral("Home \"q\" \\ \u00e9"));
  Key(form.ItemKindComboBox, Qt::Key_Down);
  EXPECT_EQ(form.ItemKindComboBox->currentText(), "primary");
  Type(form.ItemClassEdit, "nav-main");
  Type(form.ItemIconEdit, "fas fa-home");
  Press(form.ActivedItemCheckBox);
  // The list is still empty and nothing is selected, so there is nothing to update.
  EXPECT_FALSE(form.UpdateItemButton->isEnabled());
  Press(form.AddItemButton);

  // Surrounding spaces are kept in sidebar item text: row 1 reads "  About  ". The dropdown editor
  // behaves differently and trims "  First  " to "First".
  Retype(form.ItemTextEdit, "  About  ");
  Key(form.ItemKindComboBox, Qt::Key_Down);
  Retype(form.ItemClassEdit, "");
  Retype(form.ItemIconEdit, "");
  // Actived is toggled off again for this item, while Disabled is switched on. The row therefore
  // reads "False", "True" in its last two columns.
  Press(form.ActivedItemCheckBox);
  Press(form.DisabledItemCheckBox);
  Press(form.AddItemButton);
  // Text made only of spaces counts as blank, so Add turns off.
  Retype(form.ItemTextEdit, "   ");
  EXPECT_FALSE(form.AddItemButton->isEnabled()) << "blank text";
  Retype(form.ItemTextEdit, "Contact");
  Press(form.AddItemButton);
  ASSERT_EQ(form.ListView->rowCount(), 3);
  // The values show the row's column order: text, kind, class, icon, actived, disabled.
  EXPECT_EQ(form.ListView->Row(1),
            QStringList({"  About  ", "secondary", "", "", "False", "True"}));

  // Subitems of the first item.
  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  // Ctrl+Home selects the first row, and the selection loads that row's values back into the item
  // fields.
  EXPECT_EQ(form.ItemTextEdit->text(), QStringLiteral("Home \"q\" \\ \u00e9"));
  EXPECT_TRUE(form.ActivedItemCheckBox->isChecked());
  EXPECT_FALSE(form.ItemUpButton->isEnabled()) << "first item cannot move up";
  EXPECT_TRUE(form.SubitemTextEdit->isEnabled());
  Type(form.SubitemTextEdit, "Sub A");
  Key(form.SubitemKindComboBox, Qt::Key_End);
  Type(form.SubitemClassEdit, "x");
  Type(form.SubitemIconEdit, "far fa-user");
  Press(form.ActivedSubitemCheckBox);
  Press(form.AddSubitemButton);
  Retype(form.SubitemTextEdit, "Sub B");
  Key(form.SubitemKindComboBox, Qt::Key_Home);
  Press(form.ActivedSubitemCheckBox);
  Press(form.DisabledSubitemCheckBox);
  Press(form.AddSubitemButton);
  Key(form.SubitemsListView, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form.SubitemTextEdit->text(), "Sub A");
  EXPECT_EQ(form.SubitemKindComboBox->currentText(), "link");
  Retype(form.SubitemTextEdit, "Sub A1");
  Press(form.UpdateSubitemButton);
  // After moving the subitem down, the selection follows it to row 1.
  Press(form.SubitemDownButton);
  EXPECT_EQ(form.SubitemsListView->Row(1).value(0), "Sub A1");
  EXPECT_EQ(form.SubitemsListView->SelectedRow(), 1);

  // Update the second item; move the first down (its subitems go with it); remove the last.
  Key(form.ListView, Qt::Key_Down);
  // Subitems belong to each item separately. The second item has none, so selecting it empties the
  // subitem list.
  EXPECT_EQ(form.SubitemsListView->rowCount(), 0);
  EXPECT_EQ(form.ItemKindComboBox->currentText(), "secondary");
  Retype(form.ItemTextEdit, "About us");
  Press(form.UpdateItemButton);
  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  // Home moves to row 1 and takes its two subitems with it, giving About us, Home, Contact.
  // Ctrl+End then selects Contact. Removing it leaves Home as the last row, which is selected, so
  // its 2 subitems show.
  Press(form.ItemDownButton);
  EXPECT_EQ(form.ListView->SelectedRow(), 1);
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  EXPECT_FALSE(form.ItemDownButton->isEnabled()) << "last item cannot move down";
  Press(form.RemoveItemButton);
  EXPECT_EQ(form.ListView->rowCount(), 2);
  EXPECT_EQ(form.ListView->SelectedRow(), 1) << "the last remaining row is selected";
  EXPECT_EQ(form.SubitemsListView->rowCount(), 2) << "and its subitems are shown";

  Press(form.OkButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The JSON text is only compared after OK has accepted the dialog.
  EXPECT_EQ(form.FJsonString, Golden("dialog-sidebar.json", form.FJsonString));

  // The text reads back into the same list.
  TSidebarItemsForm again;
  // A fresh form is filled from the saved text without being shown. Pressing OK on it must
  // reproduce the same text, which proves the JSON round trips.
  again.ParseJson(form.FJsonString);
  EXPECT_EQ(again.ListView->rowCount(), 2);
  EXPECT_EQ(again.SubitemsListView->rowCount(), 0) << "subitems show once an item is clicked";
  Press(again.OkButton);
  EXPECT_EQ(again.FJsonString, form.FJsonString);
}

TEST_F(ItemListDialogs, NavbarByKeyboard) {
  TNavbarItemsForm form;
  // The navbar editor has no kind combo and no Actived box for items; both pointers are null. Its
  // item list has three columns, and its subitem list has five.
  EXPECT_EQ(form.ItemKindComboBox, nullptr);
  EXPECT_EQ(form.ActivedItemCheckBox, nullptr);
  EXPECT_EQ(form.ListView->columnCount(), 3);
  EXPECT_EQ(form.SubitemsListView->columnCount(), 5);
  form.show();
  // The ampersand lets the golden show how "&" is written.
  Type(form.ItemTextEdit, "Brand & co");
  Type(form.ItemClassEdit, "navbar-brand");
  Type(form.ItemIconEdit, "fab fa-github");
  Press(form.AddItemButton);
  Retype(form.ItemTextEdit, "Docs");
  Retype(form.ItemClassEdit, "");
  Retype(form.ItemIconEdit, "");
  Press(form.AddItemButton);
  Retype(form.ItemTextEdit, "Blog");
  Press(form.AddItemButton);

  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  Type(form.SubitemTextEdit, "Guide");
  Type(form.SubitemClassEdit, "dropdown-item");
  Press(form.ActivedSubitemCheckBox);
  Press(form.AddSubitemButton);
  Retype(form.SubitemTextEdit, "API");
  Press(form.AddSubitemButton);
  Key(form.SubitemsListView, Qt::Key_Home, Qt::ControlModifier);
  Retype(form.SubitemTextEdit, "Guides");
  Press(form.UpdateSubitemButton);

  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  // The list starts as Brand & co, Docs, Blog. End selects Blog, and Up moves it above Docs. The
  // next End selects Docs, and removing it leaves Blog at row 1 selected.
  Press(form.ItemUpButton); // Brand, Blog, Docs
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  Press(form.RemoveItemButton);
  EXPECT_EQ(form.ListView->SelectedRow(), 1);
  Press(form.OkButton);
  EXPECT_EQ(form.FJsonString, Golden("dialog-navbar.json", form.FJsonString));
}

TEST_F(ItemListDialogs, DropdownByKeyboard) {
  TDropdownItemsForm form;
  form.show();
  // The class combo starts on "item".
  EXPECT_EQ(form.ClassComboBox->currentText(), "item");
  Type(form.ItemTextEdit, "  First  ");
  Press(form.AddButton);
  // Dropdown text is trimmed. The row columns are class, text, actived, disabled. After Add, the
  // text field is cleared and the new row is selected.
  EXPECT_EQ(form.ListView->Row(0), QStringList({"item", "First", "False", "False"}));
  EXPECT_TRUE(form.ItemTextEdit->text().isEmpty());
  EXPECT_EQ(form.ListView->SelectedRow(), 0);
  Type(form.ItemTextEdit, "Second");
  Press(form.ActivedItemCheckBox);
  Press(form.AddButton);
  // The flags are reset after each Add.
  EXPECT_FALSE(form.ActivedItemCheckBox->isChecked());

  // A header: the flags are off and disabled.
  Key(form.ClassComboBox, Qt::Key_Down);
  EXPECT_FALSE(form.ActivedItemCheckBox->isEnabled());
  Type(form.ItemTextEdit, "Section");
  Press(form.AddButton);
  // A divider: the text is emptied and disabled; Add works without text.
  Type(form.ItemTextEdit, "gone");
  // A second Down moves from header to divider. The text typed just before is cleared, because a
  // divider carries no text.
  Key(form.ClassComboBox, Qt::Key_Down);
  EXPECT_FALSE(form.ItemTextEdit->isEnabled());
  EXPECT_TRUE(form.ItemTextEdit->text().isEmpty());
  EXPECT_TRUE(form.AddButton->isEnabled());
  Press(form.AddButton);
  // The rows at this point are First, Second, Section and the divider, so the divider sits at
  // index 3.
  EXPECT_EQ(form.ListView->Row(3), QStringList({"divider", "", "False", "False"}));

  // Selecting the second row loads it; the text field stays disabled until a class is chosen.
  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  Key(form.ListView, Qt::Key_Down);
  EXPECT_EQ(form.ClassComboBox->currentText(), "item");
  EXPECT_EQ(form.ItemTextEdit->text(), "Second");
  EXPECT_TRUE(form.ActivedItemCheckBox->isChecked());
  EXPECT_FALSE(form.ItemTextEdit->isEnabled());
  // Choosing a class again re-enables the text field. Returning to "item" restores the selected
  // row's flags, so Actived is checked again as in row 1.
  Key(form.ClassComboBox, Qt::Key_Down); // header
  Key(form.ClassComboBox, Qt::Key_Up);   // item again: flags of the selected row
  EXPECT_TRUE(form.ItemTextEdit->isEnabled());
  EXPECT_TRUE(form.ActivedItemCheckBox->isChecked());
  Retype(form.ItemTextEdit, "Second one");
  Press(form.DisabledItemCheckBox);
  Press(form.UpdateButton);
  // Update writes the new text and sets both flags to True.
  EXPECT_EQ(form.ListView->Row(1), QStringList({"item", "Second one", "True", "True"}));

  Key(form.ListView, Qt::Key_Down); // the header
  Retype(form.ItemTextEdit, "Section A");
  Press(form.UpdateButton);
  // End selects the divider at row 3, and Up puts it above Section A at row 2. Removing First from
  // row 0 leaves Second one, divider, Section A.
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier); // the divider moves up
  Press(form.UpButton);
  EXPECT_EQ(form.ListView->SelectedRow(), 2);
  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  Press(form.RemoveButton);
  EXPECT_EQ(form.ListView->SelectedRow(), 0) << "the first remaining row is selected";

  Press(form.OkButton);
  EXPECT_EQ(form.FJsonString, Golden("dialog-dropdown.json", form.FJsonString));
}

TEST_F(ItemListDialogs, MediaSourcesByKeyboard) {
  TMediaSourcesForm form;
  form.show();
  // The media dialog exposes its fields through accessor calls, not public members.
  Type(form.MediaUrlEdit(), "media/intro.mp4");
  Type(form.MediaTypeEdit(), "video/mp4");
  Press(form.AddButton);
  EXPECT_TRUE(form.MediaUrlEdit()->text().isEmpty());
  EXPECT_EQ(form.ListView->SelectedRow(), 0);

  // The same URL: Add is off; with blanks around it Add runs and refuses with the warning.
  Type(form.MediaUrlEdit(), "media/intro.mp4");
  // An exact duplicate URL turns Add off before it can be pressed.
  EXPECT_FALSE(form.AddButton->isEnabled());
  // With blanks around the URL the text no longer matches, so Add is enabled. The duplicate check
  // runs after trimming, which produces one warning and leaves the list at one row.
  Retype(form.MediaUrlEdit(), " media/intro.mp4 ");
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  Press(form.AddButton);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "A media file with that URL already exists");
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtWarning);
  EXPECT_EQ(form.ListView->rowCount(), 1);
  EXPECT_EQ(form.ListView->SelectedRow(), 0);
  // Another letter case is another URL.
  Retype(form.MediaUrlEdit(), "MEDIA/intro.mp4");
  Retype(form.MediaTypeEdit(), "");
  Press(form.AddButton);
  Type(form.MediaUrlEdit(), "media/clip.webm");
  Type(form.MediaTypeEdit(), " video/webm; codecs=\"vp8, vorbis\" ");
  Press(form.AddButton);
  EXPECT_EQ(form.ListView->Row(2),
            QStringList({"media/clip.webm", "video/webm; codecs=\"vp8, vorbis\""}));

  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  Key(form.ListView, Qt::Key_Down);
  EXPECT_EQ(form.MediaUrlEdit()->text(), "MEDIA/intro.mp4");
  // The new URL is trimmed on Update. End then selects clip and Up moves it, giving intro, clip,
  // outro. Removing intro leaves clip, outro with row 0 selected.
  Retype(form.MediaUrlEdit(), " media/outro.mp4 ");
  Press(form.UpdateButton);
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  Press(form.UpButton);
  Key(form.ListView, Qt::Key_Home, Qt::ControlModifier);
  Press(form.RemoveButton);
  EXPECT_EQ(form.ListView->SelectedRow(), 0);
  Press(form.OkButton);
  EXPECT_EQ(form.FJsonString, Golden("dialog-media.json", form.FJsonString));
}

TEST_F(ItemListDialogs, CarouselSourcesByKeyboard) {
  TCarouselSourcesForm form;
  form.show();
  Type(form.ImageUrlEdit(), "img/one.png");
  Type(form.ImageCaptionEdit(), "The \"first\" one");
  Press(form.AddButton);
  Type(form.ImageUrlEdit(), "img/two.png");
  Press(form.AddButton);
  // The trailing space is trimmed, so this matches one.png and is refused with the image-worded
  // warning.
  Retype(form.ImageUrlEdit(), "img/one.png ");
  Press(form.AddButton);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Text, "A image with that URL already exists");
  EXPECT_EQ(form.ListView->SelectedRow(), 0);
  // Update and Up both act on the selected two.png row. The caption changes first, then the row
  // moves to the top.
  Key(form.ListView, Qt::Key_End, Qt::ControlModifier);
  Retype(form.ImageCaptionEdit(), "Second");
  Press(form.UpdateButton);
  Press(form.UpButton);
  Press(form.OkButton);
  EXPECT_EQ(form.FJsonString, Golden("dialog-carousel.json", form.FJsonString));
}

namespace {

// Each case pairs a dialog factory with the expected caption and help topic. It also holds a
// pointer into ProgramConfig, so the test can both reset and read the stored window position.
struct TDialogCase {
  const char *caption;
  const char *topic;
  std::function<std::unique_ptr<TPositionedDialog>()> make;
  TFormPosition *position;
};

// `c` is a reference, so each Position pointer addresses the live configuration entry rather than
// a copy.
std::vector<TDialogCase> AllDialogs() {
  auto &c = ProgramConfig();
  return {
      {"Sidebar items", "dialog-sidebar-items.html",
       [] { return std::make_unique<TSidebarItemsForm>(); }, &c.SidebarItemsForm.Position},
      {"Navbar items", "dialog-navbar-items.html",
       [] { return std::make_unique<TNavbarItemsForm>(); }, &c.NavbarItemsForm.Position},
      {"Dropdown items", "dialog-dropdown-items.html",
       [] { return std::make_unique<TDropdownItemsForm>(); }, &c.DropdownItemsForm.Position},
      {"Media sources", "dialog-media-sources.html",
       [] { return std::make_unique<TMediaSourcesForm>(); }, &c.MediaSourcesForm.Position},
      {"Carousel sources", "dialog-carousel-sources.html",
       [] { return std::make_unique<TCarouselSourcesForm>(); }, &c.CarouselSourcesForm.Position},
  };
}

} // namespace

TEST_F(ItemListDialogs, CaptionsHelpAndWindowPositions) {
  for (const TDialogCase &d : AllDialogs()) {
    SCOPED_TRACE(d.caption);
    *d.position = TFormPosition();
    d.position->Width = 0;
    {
      // The inner block ends the first form's lifetime before the stored position is checked.
      auto form = d.make();
      EXPECT_EQ(form->windowTitle(), d.caption);
      form->show();
      Press(form->HelpButton);
      // value() returns an empty string when no topic was recorded, so an empty Topics list fails
      // the comparison instead of indexing out of range.
      EXPECT_EQ(help.Topics.value(help.Topics.size() - 1), d.topic);
      EXPECT_TRUE(QFile::exists(BinDir() + "Help/en-US/" + d.topic));
      form->move(30, 40);
      form->resize(700, 520);
      Press(form->CancelButton); // stored whatever the result
      EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    EXPECT_EQ(d.position->Width, 700);
    EXPECT_EQ(d.position->Height, 520);
    // After a plain move and resize the stored State is 0.
    EXPECT_EQ(d.position->State, 0);
    // Only Width is changed before reopening, so the 710×520 size proves the dialog reads the
    // stored position back.
    d.position->Width = 710;
    auto form = d.make();
    form->show();
    EXPECT_EQ(form->size(), QSize(710, 520)) << "the saved size comes back";
    form->reject();
  }
}

TEST_F(ItemListDialogs, CancelLeavesTheResultEmpty) {
  TMediaSourcesForm form;
  // One row is loaded, yet Cancel leaves FJsonString empty, because the output text is filled only
  // on OK.
  form.ParseJson(R"([{"url":"a.mp4","type":""}])");
  EXPECT_EQ(form.ListView->rowCount(), 1);
  form.show();
  Press(form.CancelButton);
  EXPECT_TRUE(form.FJsonString.isEmpty());
}

TEST_F(ItemListDialogs, BadJsonIsReportedOnceAndTheDialogDoesNotOpen) {
  bool opened = false;
  // guarded returns false when the body does not finish normally. `opened` staying false shows
  // that ParseJson did not return after reading the truncated object.
  const bool ok = guarded([&] {
    TSidebarItemsForm form;
    form.ParseJson("[{\"text\": }]");
    opened = true;
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(opened);
  ASSERT_EQ(messages.Shown.size(), 1);
  EXPECT_EQ(messages.Shown[0].Type, TMsgDlgType::mtError);
  // The error names where parsing failed, and here that is the first line.
  EXPECT_TRUE(messages.Shown[0].Text.contains("line 1")) << messages.Shown[0].Text.toStdString();
}

TEST_F(ItemListDialogs, ParseJsonReplacesTheList) {
  TDropdownItemsForm form;
  form.ParseJson(R"([{"class":"item","text":"a","actived":false,"disabled":false}])");
  // The second parse replaces the rows rather than adding to them, so there are 2 rows, not 3.
  form.ParseJson(R"([{"class":"header","text":"H","actived":true,"disabled":false},)"
                 R"({"class":"divider","text":"","actived":false,"disabled":false}])");
  ASSERT_EQ(form.ListView->rowCount(), 2);
  // A header loaded with a true flag keeps it.
  EXPECT_EQ(form.ListView->Row(0), QStringList({"header", "H", "True", "False"}));
  Press(form.OkButton);
  // The output uses CRLF line ends and a four-space indent, with the keys in the order class,
  // text, actived.
  EXPECT_TRUE(form.FJsonString.contains("\"class\": \"header\",\r\n    \"text\": \"H\",\r\n"
                                        "    \"actived\": true"));
}

// The icon button opens the picker with the field's value and puts the picked class text back.
TEST_F(ItemListDialogs, IconButtonUsesThePicker) {
  TNavbarItemsForm form;
  form.show();
  Type(form.ItemIconEdit, "fab fa-android");
  bool seen = false;
  // The zero-delay timer lambda can only run from an event loop while Press on the icon button is
  // in progress. `seen` being true after Press returns shows that the picker was open when the
  // lambda ran.
  QTimer::singleShot(0, [&] {
    auto *picker = qobject_cast<TIconPickerForm *>(QApplication::activeModalWidget());
    // If the active modal widget is not the picker, the visible top-level widgets are searched for
    // it instead.
    if (!picker) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TIconPickerForm *>(w); p && p->isVisible())
          picker = p;
    }
    ASSERT_NE(picker, nullptr);
    seen = true;
    // The field's "fab fa-android" preselects "android" in the brands list, and the result type is
    // text.
    EXPECT_EQ(picker->FResultIconType, ritText);
    EXPECT_EQ(picker->BrandsListBox->selectedItems().value(0)->text(), "android");
    // Home picks the first solid icon, which is written back into the field as "fas fa-ad".
    Key(picker->SolidListBox, Qt::Key_Home);
    Press(picker->OkButton);
  });
  Press(form.ItemIconButton);
  EXPECT_TRUE(seen);
  EXPECT_EQ(form.ItemIconEdit->text(), "fas fa-ad");
}

namespace {

// The dialog TForm holding the rows of `json`.
template <class TForm> std::unique_ptr<TForm> Parsed(const char *json) {
  // The returned form has been filled but not shown.
  auto form = std::make_unique<TForm>();
  form->ParseJson(json);
  return form;
}

} // namespace

// A removal selects another row; the fields show that row, so an Update right after it changes
// that row and no other.
TEST_F(ItemListDialogs, AfterARemovalTheFieldsShowTheRowSelected) {
  // Each case gives the list under test, its text field, its Remove and Update buttons, the row to
  // remove and the row expected to be selected afterwards. `column` defaults to 0.
  struct TCase {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<TItemListView *(QDialog *)> list;
    std::function<QLineEdit *(QDialog *)> field; // the text field of the list's rows
    std::function<QPushButton *(QDialog *)> remove, update;
    int removed, selected; // the row removed, the row selected after it
    int column = 0;        // the column the field shows
  };
  // The media and carousel forms are both cast to TSourcesForm and reach their list, URL field and
  // buttons through it.
  const auto dropdown = [](QDialog *d) { return static_cast<TDropdownItemsForm *>(d); };
  const auto sources = [](QDialog *d) { return static_cast<TSourcesForm *>(d); };
  const auto sidebar = [](QDialog *d) { return static_cast<TSidebarItemsForm *>(d); };
  // Expected selections after each removal: dropdown removes Green (row 1) and selects Red (row
  // 0). Media removes the last row, c.mp4, and selects row 0. Carousel removes row 1 and selects
  // row 0. Sidebar removes subitem One and selects row 1, Three. The dropdown field shows column
  // 1, the text after the class.
  const TCase cases[] = {
      {"dropdown",
       [] {
         return Parsed<TDropdownItemsForm>(
             R"([{"class": "item", "text": "Red", "actived": false, "disabled": false},
                             {"class": "item", "text": "Green", "actived": false, "disabled": false},
                             {"class": "item", "text": "Blue", "actived": false, "disabled": false}])");
       },
       [=](QDialog *d) { return dropdown(d)->ListView; },
       [=](QDialog *d) { return dropdown(d)->ItemTextEdit; },
       [=](QDialog *d) { return dropdown(d)->RemoveButton; },
       [=](QDialog *d) { return dropdown(d)->UpdateButton; }, 1, 0, 1},
      {"media",
       [] {
         return Parsed<TMediaSourcesForm>(
             R"([{"url": "a.mp4", "type": "x"}, {"url": "b.mp4", "type": "y"},
                             {"url": "c.mp4", "type": "z"}])");
       },
       [=](QDialog *d) { return sources(d)->ListView; },
       [=](QDialog *d) { return sources(d)->UrlEdit; },
       [=](QDialog *d) { return sources(d)->RemoveButton; },
       [=](QDialog *d) { return sources(d)->UpdateButton; }, 2, 0},
      {"carousel",
       [] {
         return Parsed<TCarouselSourcesForm>(
             R"([{"url": "a.png", "caption": "x"}, {"url": "b.png", "caption": "y"}])");
       },
       [=](QDialog *d) { return sources(d)->ListView; },
       [=](QDialog *d) { return sources(d)->UrlEdit; },
       [=](QDialog *d) { return sources(d)->RemoveButton; },
       [=](QDialog *d) { return sources(d)->UpdateButton; }, 1, 0},
      {"sidebar subitems",
       [] {
         auto form =
             Parsed<TSidebarItemsForm>(R"([{"text": "Home", "kind": "none", "class": "", "icon": "",
                              "actived": false, "disabled": false, "items": [
           {"text": "One", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false},
           {"text": "Two", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false},
           {"text": "Three", "kind": "none", "class": "", "icon": "", "actived": false, "disabled": false}]}])");
         // Selecting the Home item fills SubitemsListView with its three subitems before the case
         // runs.
         form->ListView->selectRow(0);
         return form;
       },
       [=](QDialog *d) { return sidebar(d)->SubitemsListView; },
       [=](QDialog *d) { return sidebar(d)->SubitemTextEdit; },
       [=](QDialog *d) { return sidebar(d)->RemoveSubitemButton; },
       [=](QDialog *d) { return sidebar(d)->UpdateSubitemButton; }, 0, 1},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QDialog> dialog = c.make();
    TItemListView *list = c.list(dialog.get());
    list->selectRow(c.removed);
    // The row count is taken before removal, so the check below can require exactly one fewer row.
    const int rows = list->rowCount();
    Press(c.remove(dialog.get()));
    ASSERT_EQ(list->rowCount(), rows - 1);
    ASSERT_EQ(list->SelectedRow(), c.selected);
    // The texts are captured after removal, so their indices match the shortened list and the
    // expected selected row.
    const QStringList before = [&] {
      QStringList texts;
      for (int row = 0; row < list->rowCount(); ++row)
        texts << list->Row(row).value(c.column);
      return texts;
    }();
    QLineEdit *field = c.field(dialog.get());
    // Right after removal, the field must already show the newly selected row.
    EXPECT_EQ(field->text(), before.value(c.selected));
    Retype(field, "edited");
    Press(c.update(dialog.get()));
    // Update must change only the selected row; every other row keeps the text it had before.
    for (int row = 0; row < list->rowCount(); ++row)
      EXPECT_EQ(list->Row(row).value(c.column), row == c.selected ? "edited" : before.value(row)) << row;
  }
}
