#include "designer/itemeditors/itemlistdialogs.h"

#include "designer/itemeditors/iconpicker.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

QString FlagText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}
bool IsLowerTrue(const QString &flag) {
  return flag.toLower() == QLatin1String("true");
}

const char *const kKinds[] = {"none",    "primary", "secondary", "success", "danger",
                              "warning", "info",    "light",     "dark",    "link"};

QComboBox *MakeKindCombo(QWidget *parent) {
  auto *combo = new QComboBox(parent);
  for (const char *kind : kKinds)
    combo->addItem(QString::fromLatin1(kind));
  combo->setCurrentIndex(0);
  return combo;
}

void SelectKind(QComboBox *combo, const QString &kind) {
  combo->setCurrentIndex(combo->findText(kind, Qt::MatchExactly));
}

QPushButton *MakeButton(const QString &caption, QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

// Runs `action` guarded and then recomputes the enabled states.
template <class Form, class F> void Connect(QPushButton *button, Form *form, F action) {
  QObject::connect(button, &QPushButton::clicked, form, [form, action] {
    guarded([form, action] { (form->*action)(); });
    form->UpdateActions();
  });
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons) {
  auto *row = new QHBoxLayout;
  for (QPushButton *b : buttons)
    row->addWidget(b);
  row->addStretch(1);
  return row;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TItemListView::TItemListView(const QStringList &columns, int stretch, QWidget *parent)
    : QTableWidget(0, static_cast<int>(columns.size()), parent) {
  setHorizontalHeaderLabels(columns);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  // Columns start at the width of their headers; one takes the rest.
  for (int c = 0; c < columns.size(); ++c)
    setColumnWidth(c, qMax(horizontalHeader()->sectionSizeHint(c) + 12, 72));
  horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!selecting_)
      emit Clicked();
  });
}

int TItemListView::SelectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TItemListView::SelectRow(int row) {
  selecting_ = true;
  clearSelection();
  if (row >= 0 && row < rowCount()) {
    setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item(row, 0));
  }
  selecting_ = false;
}

void TItemListView::AddRow(const QStringList &texts) {
  const int row = rowCount();
  insertRow(row);
  SetRow(row, texts);
}

void TItemListView::SetRow(int row, const QStringList &texts) {
  for (int c = 0; c < columnCount(); ++c)
    setItem(row, c, new QTableWidgetItem(c < texts.size() ? texts.at(c) : QString()));
}

QStringList TItemListView::Row(int row) const {
  QStringList texts;
  for (int c = 0; c < columnCount(); ++c)
    texts << (item(row, c) ? item(row, c)->text() : QString());
  return texts;
}

void TItemListView::ClearRows() {
  selecting_ = true;
  setRowCount(0);
  selecting_ = false;
}

void TItemListView::MoveSelected(int delta) {
  const int row = SelectedRow();
  const int other = row + delta;
  if (row < 0 || other < 0 || other >= rowCount())
    return;
  const QStringList a = Row(row);
  SetRow(row, Row(other));
  SetRow(other, a);
  SelectRow(other);
}

// ---------------------------------------------------------------------------------------------
// Sidebar and navbar

TTwoLevelItemsForm::TTwoLevelItemsForm(bool sidebar, Mavorin::Shared::TFormPosition &position,
                                       const QString &caption, const QString &helpTopic,
                                       const QString &tip, QWidget *parent)
    : TPositionedDialog(position, helpTopic, parent), sidebar_(sidebar) {
  setWindowTitle(caption);
  const QString text = Tr("Text"), kind = Tr("Kind"), cls = Tr("Class"), icon = Tr("Icon"),
                actived = Tr("Actived"), disabled = Tr("Disabled");
  const QStringList subColumns = sidebar ? QStringList{text, kind, cls, icon, actived, disabled}
                                         : QStringList{text, cls, icon, actived, disabled};
  ListView = new TItemListView(sidebar ? subColumns : QStringList{text, cls, icon}, 0, this);
  SubitemsListView = new TItemListView(subColumns, 0, this);

  auto iconRow = [this](QLineEdit *&edit, QToolButton *&button) {
    edit = new QLineEdit(this);
    button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    button->setToolTip(Tr("Icon picker"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
  };

  // Items side.
  ItemTextEdit = new QLineEdit(this);
  ItemClassEdit = new QLineEdit(this);
  auto *itemFields = new QFormLayout;
  itemFields->addRow(text, ItemTextEdit);
  if (sidebar) {
    ItemKindComboBox = MakeKindCombo(this);
    itemFields->addRow(kind, ItemKindComboBox);
  }
  itemFields->addRow(cls, ItemClassEdit);
  itemFields->addRow(icon, iconRow(ItemIconEdit, ItemIconButton));
  if (sidebar) {
    ActivedItemCheckBox = new QCheckBox(Tr("Actived item"), this);
    DisabledItemCheckBox = new QCheckBox(Tr("Disabled item"), this);
    auto *checks = new QHBoxLayout;
    checks->addWidget(ActivedItemCheckBox);
    checks->addWidget(DisabledItemCheckBox);
    checks->addStretch(1);
    itemFields->addRow(QString(), checks);
  }
  AddItemButton = MakeButton(Tr("Add item"), this);
  UpdateItemButton = MakeButton(Tr("Update item"), this);
  RemoveItemButton = MakeButton(Tr("Remove item"), this);
  ItemUpButton = MakeButton(Tr("Item up"), this);
  ItemDownButton = MakeButton(Tr("Item down"), this);
  auto *itemsBox = new QGroupBox(Tr("Items"), this);
  auto *itemsLayout = new QVBoxLayout(itemsBox);
  itemsLayout->addWidget(ListView, 1);
  itemsLayout->addLayout(itemFields);
  itemsLayout->addLayout(ButtonRow({AddItemButton, UpdateItemButton, RemoveItemButton}));
  itemsLayout->addLayout(ButtonRow({ItemUpButton, ItemDownButton}));

  // Subitems side.
  SubitemTextEdit = new QLineEdit(this);
  SubitemClassEdit = new QLineEdit(this);
  auto *subFields = new QFormLayout;
  subFields->addRow(text, SubitemTextEdit);
  if (sidebar) {
    SubitemKindComboBox = MakeKindCombo(this);
    subFields->addRow(kind, SubitemKindComboBox);
  }
  subFields->addRow(cls, SubitemClassEdit);
  subFields->addRow(icon, iconRow(SubitemIconEdit, SubitemIconButton));
  ActivedSubitemCheckBox = new QCheckBox(Tr("Actived subitem"), this);
  DisabledSubitemCheckBox = new QCheckBox(Tr("Disabled subitem"), this);
  auto *subChecks = new QHBoxLayout;
  subChecks->addWidget(ActivedSubitemCheckBox);
  subChecks->addWidget(DisabledSubitemCheckBox);
  subChecks->addStretch(1);
  subFields->addRow(QString(), subChecks);
  AddSubitemButton = MakeButton(Tr("Add subitem"), this);
  UpdateSubitemButton = MakeButton(Tr("Update subitem"), this);
  RemoveSubitemButton = MakeButton(Tr("Remove subitem"), this);
  SubitemUpButton = MakeButton(Tr("Subitem up"), this);
  SubitemDownButton = MakeButton(Tr("Subitem down"), this);
  auto *subBox = new QGroupBox(Tr("Subitems"), this);
  auto *subLayout = new QVBoxLayout(subBox);
  subLayout->addWidget(SubitemsListView, 1);
  subLayout->addLayout(subFields);
  subLayout->addLayout(ButtonRow({AddSubitemButton, UpdateSubitemButton, RemoveSubitemButton}));
  subLayout->addLayout(ButtonRow({SubitemUpButton, SubitemDownButton}));

  auto *sides = new QHBoxLayout;
  sides->addWidget(itemsBox, 1);
  sides->addWidget(subBox, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(sides, 1);
  layout->addWidget(MakeTip(tip));
  layout->addLayout(MakeButtonRow(Tr("OK")));

  connect(ListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { ListViewClick(); });
    UpdateActions();
  });
  connect(SubitemsListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { SubitemsListViewClick(); });
    UpdateActions();
  });
  connect(ItemIconButton, &QToolButton::clicked, this,
          [this] { guarded([this] { PickIcon(ItemIconEdit); }); });
  connect(SubitemIconButton, &QToolButton::clicked, this,
          [this] { guarded([this] { PickIcon(SubitemIconEdit); }); });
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
  SetSubitemFieldsEnabled(false);
  UpdateActions();
}

void TTwoLevelItemsForm::UpdateActions() {
  const int item = ListView->SelectedRow();
  const int sub = SubitemsListView->SelectedRow();
  const bool itemText = !ItemTextEdit->text().trimmed().isEmpty();
  const bool subText = !SubitemTextEdit->text().trimmed().isEmpty();
  AddItemButton->setEnabled(itemText);
  UpdateItemButton->setEnabled(item >= 0 && itemText);
  RemoveItemButton->setEnabled(item >= 0);
  ItemUpButton->setEnabled(item > 0);
  ItemDownButton->setEnabled(item >= 0 && item < ListView->rowCount() - 1);
  AddSubitemButton->setEnabled(item >= 0 && subText);
  UpdateSubitemButton->setEnabled(item >= 0 && sub >= 0 && subText);
  RemoveSubitemButton->setEnabled(item >= 0 && sub >= 0);
  SubitemUpButton->setEnabled(item >= 0 && sub > 0);
  SubitemDownButton->setEnabled(item >= 0 && sub >= 0 && sub < SubitemsListView->rowCount() - 1);
}

QStringList TTwoLevelItemsForm::ItemRow(const TSidebarItem &item) const {
  if (sidebar_)
    return {item.Text, item.Kind, item.Classes, item.Icon, item.Actived, item.Disabled};
  return {item.Text, item.Classes, item.Icon};
}

QStringList TTwoLevelItemsForm::SubitemRow(const TSidebarSubitem &sub) const {
  if (sidebar_)
    return {sub.Text, sub.Kind, sub.Classes, sub.Icon, sub.Actived, sub.Disabled};
  return {sub.Text, sub.Classes, sub.Icon, sub.Actived, sub.Disabled};
}

TSidebarItem TTwoLevelItemsForm::ItemFromFields() const {
  TSidebarItem item;
  item.Text = ItemTextEdit->text();
  item.Classes = ItemClassEdit->text();
  item.Icon = ItemIconEdit->text();
  if (sidebar_) {
    item.Kind = ItemKindComboBox->currentText();
    item.Actived = FlagText(ActivedItemCheckBox->isChecked());
    item.Disabled = FlagText(DisabledItemCheckBox->isChecked());
  }
  return item;
}

TSidebarSubitem TTwoLevelItemsForm::SubitemFromFields() const {
  TSidebarSubitem sub;
  sub.Text = SubitemTextEdit->text();
  if (sidebar_)
    sub.Kind = SubitemKindComboBox->currentText();
  sub.Classes = SubitemClassEdit->text();
  sub.Icon = SubitemIconEdit->text();
  sub.Actived = FlagText(ActivedSubitemCheckBox->isChecked());
  sub.Disabled = FlagText(DisabledSubitemCheckBox->isChecked());
  return sub;
}

void TTwoLevelItemsForm::SetSubitemFieldsEnabled(bool enabled) {
  for (QWidget *w : std::initializer_list<QWidget *>{
           SubitemTextEdit, SubitemClassEdit, SubitemIconEdit, SubitemIconButton,
           ActivedSubitemCheckBox, DisabledSubitemCheckBox})
    w->setEnabled(enabled);
  if (SubitemKindComboBox)
    SubitemKindComboBox->setEnabled(enabled);
}

void TTwoLevelItemsForm::LoadItems(const QList<TSidebarItem> &items) {
  FItems = items;
  ListView->ClearRows();
  SubitemsListView->ClearRows();
  for (const TSidebarItem &item : FItems)
    ListView->AddRow(ItemRow(item));
  SetSubitemFieldsEnabled(false);
  UpdateActions();
}

void TTwoLevelItemsForm::ListViewClick() {
  SubitemsListView->ClearRows();
  const int row = ListView->SelectedRow();
  SetSubitemFieldsEnabled(row >= 0);
  if (row < 0 || row >= FItems.size())
    return;
  const TSidebarItem &item = FItems.at(row);
  ItemTextEdit->setText(item.Text);
  ItemClassEdit->setText(item.Classes);
  ItemIconEdit->setText(item.Icon);
  if (sidebar_) {
    SelectKind(ItemKindComboBox, item.Kind);
    ActivedItemCheckBox->setChecked(IsLowerTrue(item.Actived));
    DisabledItemCheckBox->setChecked(IsLowerTrue(item.Disabled));
  }
  for (const TSidebarSubitem &sub : item.Items)
    SubitemsListView->AddRow(SubitemRow(sub));
}

void TTwoLevelItemsForm::SubitemsListViewClick() {
  const int item = ListView->SelectedRow();
  const int row = SubitemsListView->SelectedRow();
  if (item < 0 || item >= FItems.size() || row < 0 || row >= FItems.at(item).Items.size())
    return;
  const TSidebarSubitem &sub = FItems.at(item).Items.at(row);
  SubitemTextEdit->setText(sub.Text);
  if (sidebar_)
    SelectKind(SubitemKindComboBox, sub.Kind);
  SubitemClassEdit->setText(sub.Classes);
  SubitemIconEdit->setText(sub.Icon);
  ActivedSubitemCheckBox->setChecked(IsLowerTrue(sub.Actived));
  DisabledSubitemCheckBox->setChecked(IsLowerTrue(sub.Disabled));
}

void TTwoLevelItemsForm::PickIcon(QLineEdit *edit) {
  TIconPickerForm picker(this);
  picker.FResultIconType = ritText;
  picker.FSelectedIcon = edit->text();
  if (picker.exec() == QDialog::Accepted)
    edit->setText(picker.FSelectedIcon);
}

void TTwoLevelItemsForm::AddItem() {
  if (ItemTextEdit->text().trimmed().isEmpty())
    return;
  const TSidebarItem item = ItemFromFields();
  FItems.append(item);
  ListView->AddRow(ItemRow(item));
}

void TTwoLevelItemsForm::UpdateItem() {
  const int row = ListView->SelectedRow();
  if (row < 0 || row >= FItems.size() || ItemTextEdit->text().trimmed().isEmpty())
    return;
  TSidebarItem item = ItemFromFields();
  item.Items = FItems.at(row).Items;
  FItems[row] = item;
  ListView->SetRow(row, ItemRow(item));
}

void TTwoLevelItemsForm::RemoveItem() {
  const int row = ListView->SelectedRow();
  if (row < 0 || row >= FItems.size())
    return;
  FItems.removeAt(row);
  ListView->removeRow(row);
  ListView->SelectRow(ListView->rowCount() - 1);
  ListViewClick();
}

void TTwoLevelItemsForm::MoveItem(int delta) {
  const int row = ListView->SelectedRow();
  const int other = row + delta;
  if (row < 0 || other < 0 || other >= FItems.size())
    return;
  FItems.swapItemsAt(row, other);
  ListView->MoveSelected(delta);
}

void TTwoLevelItemsForm::AddSubitem() {
  const int item = ListView->SelectedRow();
  if (item < 0 || item >= FItems.size() || SubitemTextEdit->text().trimmed().isEmpty())
    return;
  const TSidebarSubitem sub = SubitemFromFields();
  FItems[item].Items.append(sub);
  SubitemsListView->AddRow(SubitemRow(sub));
}

void TTwoLevelItemsForm::UpdateSubitem() {
  const int item = ListView->SelectedRow();
  const int row = SubitemsListView->SelectedRow();
  if (item < 0 || item >= FItems.size() || row < 0 || row >= FItems.at(item).Items.size() ||
      SubitemTextEdit->text().trimmed().isEmpty())
    return;
  const TSidebarSubitem sub = SubitemFromFields();
  FItems[item].Items[row] = sub;
  SubitemsListView->SetRow(row, SubitemRow(sub));
}

void TTwoLevelItemsForm::RemoveSubitem() {
  const int item = ListView->SelectedRow();
  const int row = SubitemsListView->SelectedRow();
  if (item < 0 || item >= FItems.size() || row < 0 || row >= FItems.at(item).Items.size())
    return;
  FItems[item].Items.removeAt(row);
  SubitemsListView->removeRow(row);
  SubitemsListView->SelectRow(SubitemsListView->rowCount() - 1);
  // The fields show the subitem now selected, so that Update changes that one.
  SubitemsListViewClick();
}

void TTwoLevelItemsForm::MoveSubitem(int delta) {
  const int item = ListView->SelectedRow();
  const int row = SubitemsListView->SelectedRow();
  const int other = row + delta;
  if (item < 0 || item >= FItems.size() || row < 0 || other < 0 ||
      other >= FItems.at(item).Items.size())
    return;
  FItems[item].Items.swapItemsAt(row, other);
  SubitemsListView->MoveSelected(delta);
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
  ListView = new TItemListView({Tr("Class"), Tr("Text"), Tr("Actived"), Tr("Disabled")}, 1, this);
  ClassComboBox = new QComboBox(this);
  ClassComboBox->addItems(
      {QStringLiteral("item"), QStringLiteral("header"), QStringLiteral("divider")});
  ClassComboBox->setCurrentIndex(0);
  ItemTextEdit = new QLineEdit(this);
  ActivedItemCheckBox = new QCheckBox(Tr("Actived item"), this);
  DisabledItemCheckBox = new QCheckBox(Tr("Disabled item"), this);
  AddButton = MakeButton(Tr("Add"), this);
  UpdateButton = MakeButton(Tr("Update"), this);
  RemoveButton = MakeButton(Tr("Remove"), this);
  UpButton = MakeButton(Tr("Up"), this);
  DownButton = MakeButton(Tr("Down"), this);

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
  layout->addLayout(ButtonRow({AddButton, UpdateButton, RemoveButton, UpButton, DownButton}));
  layout->addWidget(MakeTip(Tr("You can specify here the default (since you can change it at "
                               "runtime) items for the Dropdown control.")));
  layout->addLayout(MakeButtonRow(Tr("OK")));

  connect(ListView, &TItemListView::Clicked, this, [this] {
    guarded([this] { ListViewClick(); });
    UpdateActions();
  });
  connect(ClassComboBox, &QComboBox::currentIndexChanged, this, [this] {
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
  const bool textOrDivider = !ItemTextEdit->text().trimmed().isEmpty() ||
                             ClassComboBox->currentText() == QLatin1String("divider");
  AddButton->setEnabled(textOrDivider);
  UpdateButton->setEnabled(row >= 0 && textOrDivider);
  RemoveButton->setEnabled(row >= 0);
  UpButton->setEnabled(row > 0);
  DownButton->setEnabled(row >= 0 && row < ListView->rowCount() - 1);
}

void TDropdownItemsForm::ClassComboBoxChange() {
  const QString cls = ClassComboBox->currentText();
  const bool divider = cls == QLatin1String("divider");
  ItemTextEdit->setEnabled(!divider);
  if (divider)
    ItemTextEdit->clear();
  const bool item = cls == QLatin1String("item");
  ActivedItemCheckBox->setEnabled(item);
  DisabledItemCheckBox->setEnabled(item);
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
  ClassComboBox->setCurrentIndex(ClassComboBox->findText(texts.value(0), Qt::MatchExactly));
  loading_ = false;
  ItemTextEdit->setText(texts.value(1));
  ActivedItemCheckBox->setChecked(texts.value(2) == QLatin1String("True"));
  DisabledItemCheckBox->setChecked(texts.value(3) == QLatin1String("True"));
  const bool item = texts.value(0) == QLatin1String("item");
  ActivedItemCheckBox->setEnabled(item);
  DisabledItemCheckBox->setEnabled(item);
}

void TDropdownItemsForm::Add() {
  const QString cls = ClassComboBox->currentText();
  const QString text = ItemTextEdit->text().trimmed();
  if (text.isEmpty() && cls != QLatin1String("divider"))
    return;
  const bool item = cls == QLatin1String("item");
  ListView->AddRow({cls, text, item ? FlagText(ActivedItemCheckBox->isChecked()) : FlagText(false),
                    item ? FlagText(DisabledItemCheckBox->isChecked()) : FlagText(false)});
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
  if (cls == QLatin1String("item"))
    ListView->SetRow(row, {cls, ItemTextEdit->text(), FlagText(ActivedItemCheckBox->isChecked()),
                           FlagText(DisabledItemCheckBox->isChecked())});
  else if (cls == QLatin1String("header"))
    ListView->SetRow(row, {cls, ItemTextEdit->text(), FlagText(false), FlagText(false)});
  else
    ListView->SetRow(row, {cls, QString(), FlagText(false), FlagText(false)});
  ListView->SelectRow(row);
}

void TDropdownItemsForm::Remove() {
  const int row = ListView->SelectedRow();
  if (row < 0)
    return;
  ListView->removeRow(row);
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
  ListView = new TItemListView({Tr("URL"), secondColumn}, 1, this);
  ListView->setColumnWidth(0, 300);
  UrlEdit = new QLineEdit(this);
  SecondEdit = new QLineEdit(this);
  AddButton = MakeButton(Tr("Add"), this);
  UpdateButton = MakeButton(Tr("Update"), this);
  RemoveButton = MakeButton(Tr("Remove"), this);
  UpButton = MakeButton(Tr("Up"), this);
  DownButton = MakeButton(Tr("Down"), this);
  auto *fields = new QFormLayout;
  fields->addRow(urlLabel, UrlEdit);
  fields->addRow(secondLabel, SecondEdit);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListView, 1);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow({AddButton, UpdateButton, RemoveButton, UpButton, DownButton}));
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
  UrlEdit->setText(texts.value(0));
  SecondEdit->setText(texts.value(1));
}

void TSourcesForm::Add() {
  const QString url = UrlEdit->text().trimmed();
  if (url.isEmpty())
    return;
  const int existing = FindUrl(url);
  if (existing >= 0) {
    // This warning is shown as it is, in every language.
    ShowWarning(duplicateWarning_);
    ListView->SelectRow(existing);
    return;
  }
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
  ListView->SelectRow(ListView->rowCount() > 0 ? 0 : -1);
  // The fields show the row now selected, so that Update changes that one.
  ListViewClick();
}

void TSourcesForm::LoadRows(const QList<TSourceItem> &rows) {
  ListView->ClearRows();
  for (const TSourceItem &row : rows)
    ListView->AddRow({row.Url, row.Second});
  UpdateActions();
}

QList<TSourceItem> TSourcesForm::Rows() const {
  QList<TSourceItem> rows;
  for (int row = 0; row < ListView->rowCount(); ++row) {
    const QStringList t = ListView->Row(row);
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
