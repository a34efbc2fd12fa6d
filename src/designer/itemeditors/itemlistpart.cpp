/*
 * Builds the table and field widgets shared by the item-list editors. TItemListView is a read-only
 * table with single whole-row selection, and its Clicked signal fires only for selection changes
 * that SelectRow and ClearRows did not make, because both set selecting_ around their own changes.
 * TItemListPart is a group box holding one such list, a set of field editors and five buttons. Its
 * templated Add, Update, Remove and Move edit a caller-owned QList of records and the table
 * together, so table row i always shows record i. None of them refresh the buttons; UpdateActions
 * does that.
 */
#include "designer/itemeditors/itemlistpart.h"

#include "designer/itemeditors/iconpicker.h"
#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {

// Compares case-insensitively, so "True", "true" and "TRUE" all check a box; any other text, empty
// included, leaves it unchecked.
bool IsLowerTrue(const QString &flag) {
  return flag.toLower() == QLatin1String("true");
}

// The combo lists the kinds in this order, and index 0, "none", is what a new combo starts on.
const char *const kKinds[] = {"none",    "primary", "secondary", "success", "danger",
                              "warning", "info",    "light",     "dark",    "link"};

QComboBox *MakeKindCombo(QWidget *parent) {
  auto *combo = new QComboBox(parent);
  for (const char *kind : kKinds)
    combo->addItem(QString::fromLatin1(kind));
  combo->setCurrentIndex(0);
  return combo;
}

// A kind not in the list makes findText return -1, which leaves the combo with no current item and
// empty currentText, not "none".
void SelectKind(QComboBox *combo, const QString &kind) {
  combo->setCurrentIndex(combo->findText(kind, Qt::MatchExactly));
}

} // namespace

// Flags are written capitalised, and IsLowerTrue reads this form back.
QString ItemListFlag(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

QPushButton *MakeItemListButton(const QString &caption, QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  // With autoDefault off, a focused button never becomes the dialog's default button.
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout *ItemListButtonRow(std::initializer_list<QPushButton *> buttons) {
  auto *row = new QHBoxLayout;
  for (QPushButton *b : buttons)
    row->addWidget(b);
  // The trailing stretch keeps the buttons packed to the left.
  row->addStretch(1);
  return row;
}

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
  // Each row is the font height plus 6 px of padding.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  // Columns start at the width of their headers; one takes the rest.
  for (int c = 0; c < columns.size(); ++c)
    setColumnWidth(c, qMax(horizontalHeader()->sectionSizeHint(c) + 12, 72));
  // The stretch column takes the width that is left; the others keep the width set above. For
  // example, a 40 px header hint gives max(40 + 12, 72) = 72 px.
  horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
  // SelectRow and ClearRows set selecting_, so their own selection changes do not emit Clicked and
  // cannot start a field reload.
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!selecting_)
      emit Clicked();
  });
}

int TItemListView::SelectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  // Single selection leaves at most one range, so the first range's top row is the row; -1 means
  // nothing is selected.
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TItemListView::SelectRow(int row) {
  // clearSelection and setCurrentCell both raise itemSelectionChanged, and the flag silences both.
  // A row out of range, such as -1, just leaves nothing selected.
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

// Missing texts give empty cells and extra texts are dropped; each cell gets a new item in place
// of the old one.
void TItemListView::SetRow(int row, const QStringList &texts) {
  for (int c = 0; c < columnCount(); ++c)
    setItem(row, c, new QTableWidgetItem(c < texts.size() ? texts.at(c) : QString()));
}

// A cell with no item reads as an empty string.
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

// Swaps the two rows' texts and selects the moved one. Row 2 with delta -1 swaps rows 2 and 1 and
// selects 1; row 0 with delta -1 does nothing.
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
// One half of the sidebar and navbar editors

TSidebarSubitem TItemListPart::FieldsOf(const TSidebarItem &item) {
  // Copies only the item's own fields and leaves out its subitems.
  return {item.Text, item.Kind, item.Classes, item.Icon, item.Actived, item.Disabled};
}

namespace {

// The fields of a record, and back (an item keeps its subitems).
TSidebarSubitem RowFields(const TSidebarSubitem &sub) {
  return sub;
}
TSidebarSubitem RowFields(const TSidebarItem &item) {
  return TItemListPart::FieldsOf(item);
}
void SetFields(TSidebarSubitem &sub, const TSidebarSubitem &fields) {
  sub = fields;
}
// Assigns field by field so an update keeps the item's subitem list.
void SetFields(TSidebarItem &item, const TSidebarSubitem &fields) {
  item.Text = fields.Text;
  item.Kind = fields.Kind;
  item.Classes = fields.Classes;
  item.Icon = fields.Icon;
  item.Actived = fields.Actived;
  item.Disabled = fields.Disabled;
}

} // namespace

TItemListPart::TItemListPart(const TCaptions &captions, bool hasKind, bool hasFlags,
                             QWidget *parent)
    : QGroupBox(Tr(captions.Title), parent), hasKind_(hasKind), hasFlags_(hasFlags) {
  const QString text = Tr("Text"), kind = Tr("Kind"), cls = Tr("Class"), icon = Tr("Icon");
  // The column order, Text, [Kind], Class, Icon, [Actived, Disabled], must match RowTexts, because
  // rows are filled by position.
  QStringList columns{text};
  if (hasKind)
    columns << kind;
  columns << cls << icon;
  if (hasFlags)
    columns << Tr("Actived") << Tr("Disabled");
  // Column 0, Text, is the stretch column.
  ListView = new TItemListView(columns, 0, this);

  TextEdit = new QLineEdit(this);
  auto *fields = new QFormLayout;
  fields->addRow(text, TextEdit);
  if (hasKind) {
    KindComboBox = MakeKindCombo(this);
    fields->addRow(kind, KindComboBox);
  }
  ClassEdit = new QLineEdit(this);
  fields->addRow(cls, ClassEdit);
  IconEdit = new QLineEdit(this);
  IconButton = new QToolButton(this);
  IconButton->setText(QStringLiteral("..."));
  IconButton->setToolTip(Tr("Icon picker"));
  auto *iconRow = new QHBoxLayout;
  iconRow->setContentsMargins(0, 0, 0, 0);
  iconRow->addWidget(IconEdit, 1);
  iconRow->addWidget(IconButton);
  fields->addRow(icon, iconRow);
  if (hasFlags) {
    ActivedCheckBox = new QCheckBox(Tr(captions.Actived), this);
    DisabledCheckBox = new QCheckBox(Tr(captions.Disabled), this);
    auto *checks = new QHBoxLayout;
    checks->addWidget(ActivedCheckBox);
    checks->addWidget(DisabledCheckBox);
    checks->addStretch(1);
    fields->addRow(QString(), checks);
  }
  AddButton = MakeItemListButton(Tr(captions.Add), this);
  UpdateButton = MakeItemListButton(Tr(captions.Update), this);
  RemoveButton = MakeItemListButton(Tr(captions.Remove), this);
  UpButton = MakeItemListButton(Tr(captions.Up), this);
  DownButton = MakeItemListButton(Tr(captions.Down), this);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListView, 1);
  layout->addLayout(fields);
  layout->addLayout(ItemListButtonRow({AddButton, UpdateButton, RemoveButton}));
  layout->addLayout(ItemListButtonRow({UpButton, DownButton}));

  connect(IconButton, &QToolButton::clicked, this, [this] { guarded([this] { PickIcon(); }); });
}

// Text of only spaces counts as empty, so Add and Update ignore it and the buttons stay off.
bool TItemListPart::HasText() const {
  return !TextEdit->text().trimmed().isEmpty();
}

// Without a kind or flags, those fields keep the record's default values.
TSidebarSubitem TItemListPart::Fields() const {
  TSidebarSubitem row;
  row.Text = TextEdit->text();
  if (hasKind_)
    row.Kind = KindComboBox->currentText();
  row.Classes = ClassEdit->text();
  row.Icon = IconEdit->text();
  if (hasFlags_) {
    row.Actived = ItemListFlag(ActivedCheckBox->isChecked());
    row.Disabled = ItemListFlag(DisabledCheckBox->isChecked());
  }
  return row;
}

void TItemListPart::ShowFields(const TSidebarSubitem &row) {
  TextEdit->setText(row.Text);
  if (hasKind_)
    SelectKind(KindComboBox, row.Kind);
  ClassEdit->setText(row.Classes);
  IconEdit->setText(row.Icon);
  if (hasFlags_) {
    ActivedCheckBox->setChecked(IsLowerTrue(row.Actived));
    DisabledCheckBox->setChecked(IsLowerTrue(row.Disabled));
  }
}

QStringList TItemListPart::RowTexts(const TSidebarSubitem &row) const {
  QStringList texts{row.Text};
  if (hasKind_)
    texts << row.Kind;
  texts << row.Classes << row.Icon;
  if (hasFlags_)
    texts << row.Actived << row.Disabled;
  return texts;
}

void TItemListPart::SetFieldsEnabled(bool enabled) {
  for (QWidget *w : std::initializer_list<QWidget *>{TextEdit, KindComboBox, ClassEdit, IconEdit,
                                                     IconButton, ActivedCheckBox, DisabledCheckBox})
    if (w)
      w->setEnabled(enabled);
}

// When open is false, every button is disabled. With 3 rows and row 2 selected, Up is on and Down
// is off, since 2 < 2 fails; with nothing selected, only Add can be on, and only when there is
// text.
void TItemListPart::UpdateActions(bool open) {
  const int row = ListView->SelectedRow();
  const bool text = HasText();
  AddButton->setEnabled(open && text);
  UpdateButton->setEnabled(open && row >= 0 && text);
  RemoveButton->setEnabled(open && row >= 0);
  UpButton->setEnabled(open && row > 0);
  DownButton->setEnabled(open && row >= 0 && row < ListView->rowCount() - 1);
}

// The record goes at the end, as the view's new last row does, so indexes stay aligned; the new
// row is not selected.
template <class R> void TItemListPart::Add(QList<R> &records) {
  if (!HasText())
    return;
  R record;
  SetFields(record, Fields());
  records.append(record);
  ListView->AddRow(RowTexts(RowFields(record)));
}

// The row is also checked against records.size(), so a view row with no matching record is
// ignored.
template <class R> void TItemListPart::Update(QList<R> &records) {
  const int row = ListView->SelectedRow();
  if (row < 0 || row >= records.size() || !HasText())
    return;
  SetFields(records[row], Fields());
  ListView->SetRow(row, RowTexts(RowFields(records.at(row))));
}

// After a removal the last row is selected, not the neighbour, and nothing is selected once the
// list is empty. The return value says whether a record was removed.
template <class R> bool TItemListPart::Remove(QList<R> &records) {
  const int row = ListView->SelectedRow();
  if (row < 0 || row >= records.size())
    return false;
  records.removeAt(row);
  ListView->removeRow(row);
  ListView->SelectRow(ListView->rowCount() - 1);
  return true;
}

// The record is swapped first, then the view rows through MoveSelected, so list and table move
// together; the bounds come from records.size().
template <class R> void TItemListPart::Move(QList<R> &records, int delta) {
  const int row = ListView->SelectedRow();
  const int other = row + delta;
  if (row < 0 || other < 0 || other >= records.size())
    return;
  records.swapItemsAt(row, other);
  ListView->MoveSelected(delta);
}

// The picker opens modally over the top-level window, starts with the current icon text and
// changes the field only when accepted.
void TItemListPart::PickIcon() {
  TIconPickerForm picker(window());
  picker.FResultIconType = ritText;
  picker.FSelectedIcon = IconEdit->text();
  if (picker.exec() == QDialog::Accepted)
    IconEdit->setText(picker.FSelectedIcon);
}

// The records the editors keep: items and subitems.
template void TItemListPart::Add(QList<TSidebarItem> &);
// The template bodies live in this file, so only these two record types link for callers
// elsewhere.
template void TItemListPart::Update(QList<TSidebarItem> &);
template bool TItemListPart::Remove(QList<TSidebarItem> &);
template void TItemListPart::Move(QList<TSidebarItem> &, int);
template void TItemListPart::Add(QList<TSidebarSubitem> &);
template void TItemListPart::Update(QList<TSidebarSubitem> &);
template bool TItemListPart::Remove(QList<TSidebarSubitem> &);
template void TItemListPart::Move(QList<TSidebarSubitem> &, int);

} // namespace Mavorin::Designtime
