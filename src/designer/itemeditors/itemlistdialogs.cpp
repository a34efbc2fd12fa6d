/*
 * Implements the dialogs that edit a control's item lists held as JSON text: sidebar and navbar
 * items with subitems, dropdown items, and media or carousel sources. Each dialog follows one
 * cycle. ParseJson reads the JSON through TItemListJson into rows. The Add, Update, Remove, Up and
 * Down buttons change those rows from the field editors. OkClicked writes the rows back into
 * FJsonString before accepting. After every button press and list click, UpdateActions recomputes
 * which buttons apply to the current selection and text. The sidebar and navbar dialogs share
 * TTwoLevelItemsForm, whose FItems list is the data they edit; the navbar dialog converts to and
 * from that shape.
 */
#include "designer/itemeditors/itemlistdialogs.h"

#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

// Runs `action` guarded and then recomputes the enabled states.
template <class Form, class F> void Connect(QPushButton *button, Form *form, F action) {
  // The form is the context object, so the connection ends with the form. UpdateActions runs after
  // every click, whatever the handler did.
  QObject::connect(button, &QPushButton::clicked, form, [form, action] {
    guarded([form, action] { (form->*action)(); });
    form->UpdateActions();
  });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Sidebar and navbar

TTwoLevelItemsForm::TTwoLevelItemsForm(bool sidebar, Mavorin::Shared::TFormPosition &position,
                                       const QString &caption, const QString &helpTopic,
                                       const QString &tip, QWidget *parent)
    : TPositionedDialog(position, helpTopic, parent) {
  setWindowTitle(caption);
  // Navbar items have neither a kind nor flags; navbar subitems have flags.
  Items = new TItemListPart({"Items", "Add item", "Update item", "Remove item", "Item up",
                             "Item down", "Actived item", "Disabled item"},
                            sidebar, sidebar, this);
  Subitems =
      new TItemListPart({"Subitems", "Add subitem", "Update subitem", "Remove subitem",
                         "Subitem up", "Subitem down", "Actived subitem", "Disabled subitem"},
                        sidebar, true, this);

  // The parts' widgets are also published under form-level names, so the handlers and callers
  // reach each control without going through Items or Subitems.
  ListView = Items->ListView;
  ItemTextEdit = Items->TextEdit;
  ItemKindComboBox = Items->KindComboBox;
  ItemClassEdit = Items->ClassEdit;
  ItemIconEdit = Items->IconEdit;
  ItemIconButton = Items->IconButton;
  ActivedItemCheckBox = Items->ActivedCheckBox;
  DisabledItemCheckBox = Items->DisabledCheckBox;
  AddItemButton = Items->AddButton;
  UpdateItemButton = Items->UpdateButton;
  RemoveItemButton = Items->RemoveButton;
  ItemUpButton = Items->UpButton;
  ItemDownButton = Items->DownButton;
  SubitemsListView = Subitems->ListView;
  SubitemTextEdit = Subitems->TextEdit;
  SubitemKindComboBox = Subitems->KindComboBox;
  SubitemClassEdit = Subitems->ClassEdit;
  SubitemIconEdit = Subitems->IconEdit;
  SubitemIconButton = Subitems->IconButton;
  ActivedSubitemCheckBox = Subitems->ActivedCheckBox;
  DisabledSubitemCheckBox = Subitems->DisabledCheckBox;
  AddSubitemButton = Subitems->AddButton;
  UpdateSubitemButton = Subitems->UpdateButton;
  RemoveSubitemButton = Subitems->RemoveButton;
  SubitemUpButton = Subitems->UpButton;
  SubitemDownButton = Subitems->DownButton;

  auto *sides = new QHBoxLayout;
  sides->addWidget(Items, 1);
  sides->addWidget(Subitems, 1);
  auto *layout = new QVBoxLayout;
  layout->addLayout(sides, 1);
  layout->addWidget(MakeTip(tip));
  LayOutBody(layout, MakeButtonRow(Tr("OK")));

  // A click on an item row loads its fields and refills the subitem list.
  connect(ListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { ListViewClick(); });
    UpdateActions();
  });
  connect(SubitemsListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { SubitemsListViewClick(); });
    UpdateActions();
  });
  // Typed text affects whether Add and Update apply, so the states are recomputed on each
  // keystroke.
  connect(ItemTextEdit, &QLineEdit::textChanged, this, &TTwoLevelItemsForm::UpdateActions);
  connect(SubitemTextEdit, &QLineEdit::textChanged, this, &TTwoLevelItemsForm::UpdateActions);
  Connect(AddItemButton, this, &TTwoLevelItemsForm::AddItem);
  Connect(UpdateItemButton, this, &TTwoLevelItemsForm::UpdateItem);
  Connect(RemoveItemButton, this, &TTwoLevelItemsForm::RemoveItem);
  connect(ItemUpButton, &QPushButton::clicked, this, [this] {
    guarded([this] { MoveItem(-1); });
    UpdateActions();
  });
  connect(ItemDownButton, &QPushButton::clicked, this, [this] {
    guarded([this] { MoveItem(1); });
    UpdateActions();
  });
  Connect(AddSubitemButton, this, &TTwoLevelItemsForm::AddSubitem);
  Connect(UpdateSubitemButton, this, &TTwoLevelItemsForm::UpdateSubitem);
  Connect(RemoveSubitemButton, this, &TTwoLevelItemsForm::RemoveSubitem);
  connect(SubitemUpButton, &QPushButton::clicked, this, [this] {
    guarded([this] { MoveSubitem(-1); });
    UpdateActions();
  });
  connect(SubitemDownButton, &QPushButton::clicked, this, [this] {
    guarded([this] { MoveSubitem(1); });
    UpdateActions();
  });

  resize(sidebar ? 1040 : 960, 600);
  // Subitems belong to the selected item, so their fields stay disabled until ListViewClick finds
  // an item row selected.
  Subitems->SetFieldsEnabled(false);
  UpdateActions();
}

void TTwoLevelItemsForm::UpdateActions() {
  Items->UpdateActions(true);
  // The subitem part is active only while an item row is selected; the item part always is.
  Subitems->UpdateActions(ListView->SelectedRow() >= 0);
}

TSidebarItem *TTwoLevelItemsForm::SelectedItem() {
  const int row = ListView->SelectedRow();
  // A pointer into FItems, valid only until FItems next changes; a selected row beyond the end of
  // FItems gives nullptr.
  return row >= 0 && row < FItems.size() ? &FItems[row] : nullptr;
}

void TTwoLevelItemsForm::LoadItems(const QList<TSidebarItem> &items) {
  // FItems is replaced as a whole and the view is rebuilt from it, one row per item; the subitem
  // list stays empty until an item row is clicked.
  FItems = items;
  ListView->ClearRows();
  SubitemsListView->ClearRows();
  for (const TSidebarItem &item : FItems)
    ListView->AddRow(Items->RowTexts(TItemListPart::FieldsOf(item)));
  Subitems->SetFieldsEnabled(false);
  UpdateActions();
}

void TTwoLevelItemsForm::ListViewClick() {
  // Cleared first, so a click that leaves no row selected also empties the subitem list and
  // disables its fields.
  SubitemsListView->ClearRows();
  Subitems->SetFieldsEnabled(ListView->SelectedRow() >= 0);
  const TSidebarItem *item = SelectedItem();
  if (!item)
    return;
  // The item fields now show the clicked item, so Update changes that one.
  Items->ShowFields(TItemListPart::FieldsOf(*item));
  for (const TSidebarSubitem &sub : item->Items)
    SubitemsListView->AddRow(Subitems->RowTexts(sub));
}

void TTwoLevelItemsForm::SubitemsListViewClick() {
  const TSidebarItem *item = SelectedItem();
  const int row = SubitemsListView->SelectedRow();
  // A subitem row that no longer exists in the selected item is ignored.
  if (!item || row < 0 || row >= item->Items.size())
    return;
  Subitems->ShowFields(item->Items.at(row));
}

void TTwoLevelItemsForm::AddItem() {
  Items->Add(FItems);
}

void TTwoLevelItemsForm::UpdateItem() {
  Items->Update(FItems);
}

void TTwoLevelItemsForm::RemoveItem() {
  // The fields show the item now selected, so that Update changes that one.
  if (Items->Remove(FItems))
    ListViewClick();
}

void TTwoLevelItemsForm::MoveItem(int delta) {
  // delta is -1 for Up and 1 for Down.
  Items->Move(FItems, delta);
}

void TTwoLevelItemsForm::AddSubitem() {
  // Without a selected item there is no subitem list to add to, and nothing happens.
  if (TSidebarItem *item = SelectedItem())
    Subitems->Add(item->Items);
}

void TTwoLevelItemsForm::UpdateSubitem() {
  if (TSidebarItem *item = SelectedItem())
    Subitems->Update(item->Items);
}

void TTwoLevelItemsForm::RemoveSubitem() {
  // The fields show the subitem now selected, so that Update changes that one.
  if (TSidebarItem *item = SelectedItem(); item && Subitems->Remove(item->Items))
    SubitemsListViewClick();
}

void TTwoLevelItemsForm::MoveSubitem(int delta) {
  if (TSidebarItem *item = SelectedItem())
    Subitems->Move(item->Items, delta);
}

TSidebarItemsForm::TSidebarItemsForm(QWidget *parent)
    : TTwoLevelItemsForm(true, ProgramConfig().SidebarItemsForm.Position, Tr("Sidebar items"),
                         QStringLiteral("dialog-sidebar-items.html"),
                         Tr("You can specify here the default (since you can change it at "
                            "runtime) items for the app sidebar "),
                         parent) {
  setObjectName(QStringLiteral("SidebarItemsForm"));
}

void TSidebarItemsForm::ParseJson(const QString &json) {
  LoadItems(TItemListJson::ReadSidebarItems(json));
}

void TSidebarItemsForm::OkClicked() {
  // FItems is written as it stands, so the order and the edits made in the dialog are what the
  // property receives.
  FJsonString = TItemListJson::WriteSidebarItems(FItems);
  accept();
}

TNavbarItemsForm::TNavbarItemsForm(QWidget *parent)
    : TTwoLevelItemsForm(false, ProgramConfig().NavbarItemsForm.Position, Tr("Navbar items"),
                         QStringLiteral("dialog-navbar-items.html"),
                         Tr("You can specify here the default (since you can change it at "
                            "runtime) items for the Navbar control."),
                         parent) {
  setObjectName(QStringLiteral("NavbarItemsForm"));
}

void TNavbarItemsForm::ParseJson(const QString &json) {
  // Navbar items become sidebar items so the shared form can edit them. The item kind keeps its
  // default, and every subitem gets the kind "none", since navbar subitems carry no kind of their
  // own.
  QList<TSidebarItem> items;
  for (const TNavbarItem &nav : TItemListJson::ReadNavbarItems(json)) {
    TSidebarItem item;
    item.Text = nav.Text;
    item.Classes = nav.Classes;
    item.Icon = nav.Icon;
    for (const TNavbarSubitem &s : nav.Items)
      item.Items.append({s.Text, QStringLiteral("none"), s.Classes, s.Icon, s.Actived, s.Disabled});
    items.append(item);
  }
  LoadItems(items);
}

void TNavbarItemsForm::OkClicked() {
  QList<TNavbarItem> items;
  for (const TSidebarItem &item : FItems) {
    // Only the text, classes and icon are carried over for an item, and subitems lose their kind.
    TNavbarItem nav{item.Text, item.Classes, item.Icon, {}};
    for (const TSidebarSubitem &s : item.Items)
      nav.Items.append({s.Text, s.Classes, s.Icon, s.Actived, s.Disabled});
    items.append(nav);
  }
  FJsonString = TItemListJson::WriteNavbarItems(items);
  accept();
}

// ---------------------------------------------------------------------------------------------
// Dropdown

TDropdownItemsForm::TDropdownItemsForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().DropdownItemsForm.Position,
                        QStringLiteral("dialog-dropdown-items.html"), parent) {
  setObjectName(QStringLiteral("DropdownItemsForm"));
  setWindowTitle(Tr("Dropdown items"));
  // The columns are Class, Text, Actived and Disabled, and the two flags are held as text.
  ListView = new TItemListView({Tr("Class"), Tr("Text"), Tr("Actived"), Tr("Disabled")}, 1, this);
  ClassComboBox = new QComboBox(this);
  // Only item rows use the flags, and divider rows need no text; ClassComboBoxChange, Add and
  // Update keep to these rules.
  ClassComboBox->addItems(
      {QStringLiteral("item"), QStringLiteral("header"), QStringLiteral("divider")});
  ClassComboBox->setCurrentIndex(0);
  ItemTextEdit = new QLineEdit(this);
  ActivedItemCheckBox = new QCheckBox(Tr("Actived item"), this);
  DisabledItemCheckBox = new QCheckBox(Tr("Disabled item"), this);
  AddButton = MakeItemListButton(Tr("Add"), this);
  UpdateButton = MakeItemListButton(Tr("Update"), this);
  RemoveButton = MakeItemListButton(Tr("Remove"), this);
  UpButton = MakeItemListButton(Tr("Up"), this);
  DownButton = MakeItemListButton(Tr("Down"), this);

  auto *fields = new QFormLayout;
  fields->addRow(Tr("Class"), ClassComboBox);
  fields->addRow(Tr("Text"), ItemTextEdit);
  auto *checks = new QHBoxLayout;
  checks->addWidget(ActivedItemCheckBox);
  checks->addWidget(DisabledItemCheckBox);
  checks->addStretch(1);
  fields->addRow(QString(), checks);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListView, 1);
  layout->addLayout(fields);
  layout->addLayout(
      ItemListButtonRow({AddButton, UpdateButton, RemoveButton, UpButton, DownButton}));
  layout->addWidget(MakeTip(Tr("You can specify here the default (since you can change it at "
                               "runtime) items for the Dropdown control.")));
  layout->addLayout(MakeButtonRow(Tr("OK")));

  connect(ListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { ListViewClick(); });
    UpdateActions();
  });
  connect(ClassComboBox, &QComboBox::currentIndexChanged, this, [this] {
    // ListViewClick sets the class while it loads a row. loading_ keeps ClassComboBoxChange, which
    // clears a divider's text and resets the checks, from acting on that programmatic change.
    if (loading_)
      return;
    guarded([this] { ClassComboBoxChange(); });
    UpdateActions();
  });
  connect(ItemTextEdit, &QLineEdit::textChanged, this, &TDropdownItemsForm::UpdateActions);
  Connect(AddButton, this, &TDropdownItemsForm::Add);
  Connect(UpdateButton, this, &TDropdownItemsForm::Update);
  Connect(RemoveButton, this, &TDropdownItemsForm::Remove);
  connect(UpButton, &QPushButton::clicked, this, [this] {
    // The rows hold the order that OkClicked writes, so moving a row needs no other handler.
    ListView->MoveSelected(-1);
    UpdateActions();
  });
  connect(DownButton, &QPushButton::clicked, this, [this] {
    ListView->MoveSelected(1);
    UpdateActions();
  });
  resize(640, 480);
  UpdateActions();
}

void TDropdownItemsForm::UpdateActions() {
  const int row = ListView->SelectedRow();
  // A divider needs no text, so Add is allowed with a blank text field only for a divider.
  const bool textOrDivider = !ItemTextEdit->text().trimmed().isEmpty() ||
                             ClassComboBox->currentText() == QLatin1String("divider");
  AddButton->setEnabled(textOrDivider);
  // Update needs a selected row plus the same text rule as Add.
  UpdateButton->setEnabled(row >= 0 && textOrDivider);
  RemoveButton->setEnabled(row >= 0);
  UpButton->setEnabled(row > 0);
  // Down needs a row after the selected one: with three rows, row 1 allows it and row 2 doesn't.
  DownButton->setEnabled(row >= 0 && row < ListView->rowCount() - 1);
}

void TDropdownItemsForm::ClassComboBoxChange() {
  const QString cls = ClassComboBox->currentText();
  const bool divider = cls == QLatin1String("divider");
  ItemTextEdit->setEnabled(!divider);
  // A divider shows no text, so the field is emptied and locked.
  if (divider)
    ItemTextEdit->clear();
  const bool item = cls == QLatin1String("item");
  ActivedItemCheckBox->setEnabled(item);
  DisabledItemCheckBox->setEnabled(item);
  // Switching to item restores the checks from the selected row, where a flag cell counts only
  // when its text is exactly "True"; with no selected row both checks end unchecked.
  if (item) {
    const int row = ListView->SelectedRow();
    const QStringList texts = row >= 0 ? ListView->Row(row) : QStringList();
    ActivedItemCheckBox->setChecked(row >= 0 && texts.value(2) == QLatin1String("True"));
    DisabledItemCheckBox->setChecked(row >= 0 && texts.value(3) == QLatin1String("True"));
  }
}

void TDropdownItemsForm::ListViewClick() {
  const int row = ListView->SelectedRow();
  if (row < 0)
    return;
  const QStringList texts = ListView->Row(row);
  loading_ = true;
  // findText must match exactly. A class other than the three gives index -1, which leaves the
  // combo with no current item.
  ClassComboBox->setCurrentIndex(ClassComboBox->findText(texts.value(0), Qt::MatchExactly));
  loading_ = false;
  ItemTextEdit->setText(texts.value(1));
  ActivedItemCheckBox->setChecked(texts.value(2) == QLatin1String("True"));
  DisabledItemCheckBox->setChecked(texts.value(3) == QLatin1String("True"));
  // The checks show the stored flags, but they can be changed only on an item row.
  const bool item = texts.value(0) == QLatin1String("item");
  ActivedItemCheckBox->setEnabled(item);
  DisabledItemCheckBox->setEnabled(item);
}

void TDropdownItemsForm::Add() {
  const QString cls = ClassComboBox->currentText();
  const QString text = ItemTextEdit->text().trimmed();
  // The text is trimmed first, so text made only of blanks counts as none.
  if (text.isEmpty() && cls != QLatin1String("divider"))
    return;
  const bool item = cls == QLatin1String("item");
  // Header and divider rows always store false flags, whatever the checks show.
  ListView->AddRow({cls, text,
                    item ? ItemListFlag(ActivedItemCheckBox->isChecked()) : ItemListFlag(false),
                    item ? ItemListFlag(DisabledItemCheckBox->isChecked()) : ItemListFlag(false)});
  // The fields are emptied for the next entry, and the new last row is selected.
  ItemTextEdit->clear();
  ActivedItemCheckBox->setChecked(false);
  DisabledItemCheckBox->setChecked(false);
  ListView->SelectRow(ListView->rowCount() - 1);
}

void TDropdownItemsForm::Update() {
  const int row = ListView->SelectedRow();
  const QString cls = ClassComboBox->currentText();
  if (row < 0 || (ItemTextEdit->text().trimmed().isEmpty() && cls != QLatin1String("divider")))
    return;
  // Each class stores only what it uses: an item keeps its text and flags, a header its text with
  // false flags, and a divider neither.
  if (cls == QLatin1String("item"))
    ListView->SetRow(row,
                     {cls, ItemTextEdit->text(), ItemListFlag(ActivedItemCheckBox->isChecked()),
                      ItemListFlag(DisabledItemCheckBox->isChecked())});
  else if (cls == QLatin1String("header"))
    ListView->SetRow(row, {cls, ItemTextEdit->text(), ItemListFlag(false), ItemListFlag(false)});
  else
    ListView->SetRow(row, {cls, QString(), ItemListFlag(false), ItemListFlag(false)});
  // Selects the row again, so the fields and buttons keep referring to it.
  ListView->SelectRow(row);
}

void TDropdownItemsForm::Remove() {
  const int row = ListView->SelectedRow();
  if (row < 0)
    return;
  ListView->removeRow(row);
  // After a removal the first row is selected, whichever row was removed. With no rows left
  // nothing is selected, and ListViewClick returns without changing the fields.
  ListView->SelectRow(ListView->rowCount() > 0 ? 0 : -1);
  // The fields show the row now selected, so that Update changes that one.
  ListViewClick();
}

void TDropdownItemsForm::ParseJson(const QString &json) {
  const QList<TDropdownItem> items = TItemListJson::ReadDropdownItems(json);
  ListView->ClearRows();
  for (const TDropdownItem &item : items)
    ListView->AddRow({item.Classes, item.Text, item.Actived, item.Disabled});
  UpdateActions();
}

void TDropdownItemsForm::OkClicked() {
  QList<TDropdownItem> items;
  for (int row = 0; row < ListView->rowCount(); ++row) {
    const QStringList t = ListView->Row(row);
    // Rows are read in view order; value() gives empty text for a missing cell.
    items.append({t.value(0), t.value(1), t.value(2), t.value(3)});
  }
  FJsonString = TItemListJson::WriteDropdownItems(items);
  accept();
}

// ---------------------------------------------------------------------------------------------
// Media and carousel sources

TSourcesForm::TSourcesForm(Mavorin::Shared::TFormPosition &position, const QString &caption,
                           const QString &helpTopic, const QString &tip, const QString &urlLabel,
                           const QString &secondLabel, const QString &secondColumn,
                           const QString &duplicateWarning, QWidget *parent)
    : TPositionedDialog(position, helpTopic, parent), duplicateWarning_(duplicateWarning) {
  setWindowTitle(caption);
  // Two columns: the URL and a second value whose meaning the subclass names (type and codecs, or
  // a caption).
  ListView = new TItemListView({Tr("URL"), secondColumn}, 1, this);
  ListView->setColumnWidth(0, 300);
  UrlEdit = new QLineEdit(this);
  SecondEdit = new QLineEdit(this);
  AddButton = MakeItemListButton(Tr("Add"), this);
  UpdateButton = MakeItemListButton(Tr("Update"), this);
  RemoveButton = MakeItemListButton(Tr("Remove"), this);
  UpButton = MakeItemListButton(Tr("Up"), this);
  DownButton = MakeItemListButton(Tr("Down"), this);
  auto *fields = new QFormLayout;
  fields->addRow(urlLabel, UrlEdit);
  fields->addRow(secondLabel, SecondEdit);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListView, 1);
  layout->addLayout(fields);
  layout->addLayout(
      ItemListButtonRow({AddButton, UpdateButton, RemoveButton, UpButton, DownButton}));
  layout->addWidget(MakeTip(tip));
  layout->addLayout(MakeButtonRow(Tr("OK")));

  connect(ListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { ListViewClick(); });
    UpdateActions();
  });
  connect(UrlEdit, &QLineEdit::textChanged, this, &TSourcesForm::UpdateActions);
  Connect(AddButton, this, &TSourcesForm::Add);
  Connect(UpdateButton, this, &TSourcesForm::Update);
  Connect(RemoveButton, this, &TSourcesForm::Remove);
  connect(UpButton, &QPushButton::clicked, this, [this] {
    ListView->MoveSelected(-1);
    UpdateActions();
  });
  connect(DownButton, &QPushButton::clicked, this, [this] {
    ListView->MoveSelected(1);
    UpdateActions();
  });
  resize(640, 480);
  // Run once, so the buttons start in line with the empty fields.
  UpdateActions();
}

int TSourcesForm::FindUrl(const QString &url) const {
  for (int row = 0; row < ListView->rowCount(); ++row)
    if (ListView->Row(row).value(0) == url)
      return row;
  return -1;
}

void TSourcesForm::UpdateActions() {
  const int row = ListView->SelectedRow();
  const bool url = !UrlEdit->text().trimmed().isEmpty();
  // Add is disabled while the typed URL is already listed.
  AddButton->setEnabled(url && FindUrl(UrlEdit->text()) < 0);
  UpdateButton->setEnabled(row >= 0 && url);
  RemoveButton->setEnabled(row >= 0);
  UpButton->setEnabled(row > 0);
  DownButton->setEnabled(row >= 0 && row < ListView->rowCount() - 1);
}

void TSourcesForm::ListViewClick() {
  const int row = ListView->SelectedRow();
  if (row < 0)
    return;
  const QStringList texts = ListView->Row(row);
  // The fields mirror the clicked row, so Update then edits that row.
  UrlEdit->setText(texts.value(0));
  SecondEdit->setText(texts.value(1));
}

void TSourcesForm::Add() {
  const QString url = UrlEdit->text().trimmed();
  if (url.isEmpty())
    return;
  const int existing = FindUrl(url);
  // Checked again on the trimmed URL, because text with surrounding blanks gets past the button's
  // test, which compares the untrimmed text. The existing row is selected so the user sees it.
  if (existing >= 0) {
    // This warning is shown as it is, in every language.
    ShowWarning(duplicateWarning_);
    ListView->SelectRow(existing);
    return;
  }
  // The second value is optional and is stored trimmed, possibly empty.
  ListView->AddRow({url, SecondEdit->text().trimmed()});
  UrlEdit->clear();
  SecondEdit->clear();
  ListView->SelectRow(ListView->rowCount() - 1);
}

void TSourcesForm::Update() {
  const int row = ListView->SelectedRow();
  const QString url = UrlEdit->text().trimmed();
  if (row < 0 || url.isEmpty())
    return;
  ListView->SetRow(row, {url, SecondEdit->text().trimmed()});
  ListView->SelectRow(row);
}

void TSourcesForm::Remove() {
  const int row = ListView->SelectedRow();
  if (row < 0)
    return;
  ListView->removeRow(row);
  // The first row is selected after a removal; with no rows left, ListViewClick returns and the
  // fields keep their text.
  ListView->SelectRow(ListView->rowCount() > 0 ? 0 : -1);
  // The fields show the row now selected, so that Update changes that one.
  ListViewClick();
}

void TSourcesForm::LoadRows(const QList<TSourceItem> &rows) {
  ListView->ClearRows();
  // Existing rows are dropped first, then one row is added per source in list order.
  for (const TSourceItem &row : rows)
    ListView->AddRow({row.Url, row.Second});
  UpdateActions();
}

QList<TSourceItem> TSourcesForm::Rows() const {
  QList<TSourceItem> rows;
  for (int row = 0; row < ListView->rowCount(); ++row) {
    const QStringList t = ListView->Row(row);
    // Rows come back in view order, so moves made with Up and Down reach the JSON.
    rows.append({t.value(0), t.value(1)});
  }
  return rows;
}

TMediaSourcesForm::TMediaSourcesForm(QWidget *parent)
    : TSourcesForm(ProgramConfig().MediaSourcesForm.Position, Tr("Media sources"),
                   QStringLiteral("dialog-media-sources.html"),
                   Tr("Here you can set the default (since you can change it at runtime) sources "
                      "of the Video player and Audio player controls. You must specify an URL per "
                      "every media file that you want to provide, and, optionally, you can "
                      "specify the type and codecs for every media file."),
                   Tr("Media file URL"), Tr("Media type / codec"), Tr("Type / Codecs"),
                   QStringLiteral("A media file with that URL already exists"), parent) {
  setObjectName(QStringLiteral("MediaSourcesForm"));
}

void TMediaSourcesForm::ParseJson(const QString &json) {
  LoadRows(TItemListJson::ReadMediaSources(json));
}

void TMediaSourcesForm::OkClicked() {
  FJsonString = TItemListJson::WriteMediaSources(Rows());
  accept();
}

TCarouselSourcesForm::TCarouselSourcesForm(QWidget *parent)
    : TSourcesForm(ProgramConfig().CarouselSourcesForm.Position, Tr("Carousel sources"),
                   QStringLiteral("dialog-carousel-sources.html"),
                   Tr("Here you can set the default (since you can change it at runtime) sources "
                      "of a Carousel control. You must specify an URL per every image in the "
                      "carousel, and, optionally, you can specify a caption to be show over the "
                      "associated image."),
                   Tr("Image URL"), Tr("Image caption"), Tr("Caption"),
                   QStringLiteral("A image with that URL already exists"), parent) {
  setObjectName(QStringLiteral("CarouselSourcesForm"));
}

void TCarouselSourcesForm::ParseJson(const QString &json) {
  LoadRows(TItemListJson::ReadCarouselSources(json));
}

void TCarouselSourcesForm::OkClicked() {
  FJsonString = TItemListJson::WriteCarouselSources(Rows());
  accept();
}

} // namespace Mavorin::Designtime
