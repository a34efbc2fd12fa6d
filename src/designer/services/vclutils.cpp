/*
 * Moves rows within a QListWidget, or among the top-level items of a QTreeWidget. The Up and Down
 * entry points find the current, selected row and pass it with a delta of one to MoveListBoxItem
 * or ExchangeListViewItems. Those two check their own bounds, so a target out of range leaves
 * everything as it was. A list box moves one item by taking it out and putting it back in; a list
 * view swaps two whole items.
 */
#include "designer/services/vclutils.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace Mavorin::Designtime {

namespace {

void MoveSelectedListBoxItem(QListWidget *listBox, int delta) {
  if (!listBox)
    return;
  const int row = listBox->currentRow();
  QListWidgetItem *current = listBox->currentItem();
  // The current item must also be selected: a current row without a selection moves nothing. At
  // the first row, ListBoxItemUp asks for row -1, which MoveListBoxItem refuses.
  if (row < 0 || !current || !current->isSelected())
    return;
  TVclUtils::MoveListBoxItem(listBox, row, row + delta);
}

int SelectedRow(QTreeWidget *listView) {
  QTreeWidgetItem *item = listView->currentItem();
  if (!item || !item->isSelected())
    return -1;
  // A current item that is a child rather than a top-level item gives -1, so nested rows never
  // move.
  return listView->indexOfTopLevelItem(item);
}

void MoveListViewItem(QTreeWidget *listView, int delta) {
  if (!listView)
    return;
  const int row = SelectedRow(listView);
  if (row < 0)
    return;
  const int target = row + delta;
  if (target < 0 || target >= listView->topLevelItemCount())
    return;
  TVclUtils::ExchangeListViewItems(listView, row, target);
  listView->clearSelection();
  QTreeWidgetItem *moved = listView->topLevelItem(target);
  listView->setCurrentItem(moved);
  moved->setSelected(true);
}

} // namespace

void TVclUtils::ListBoxItemUp(QListWidget *listBox) { MoveSelectedListBoxItem(listBox, -1); }
void TVclUtils::ListBoxItemDown(QListWidget *listBox) { MoveSelectedListBoxItem(listBox, +1); }

void TVclUtils::MoveListBoxItem(QListWidget *listBox, int from, int to) {
  if (!listBox || from < 0 || to < 0 || from >= listBox->count() || to >= listBox->count())
    return;
  // After the take the list is one shorter, so `to` counts among the remaining rows: moving row 1
  // to 3 in four rows inserts at 3, the end.
  QListWidgetItem *item = listBox->takeItem(from);
  listBox->insertItem(to, item);
  listBox->setCurrentItem(item);
  item->setSelected(true);
}
void TVclUtils::ListViewItemUp(QTreeWidget *listView) { MoveListViewItem(listView, -1); }
void TVclUtils::ListViewItemDown(QTreeWidget *listView) { MoveListViewItem(listView, +1); }

void TVclUtils::ExchangeListViewItems(QTreeWidget *listView, int i, int j) {
  if (!listView || i == j)
    return;
  const int count = listView->topLevelItemCount();
  if (i < 0 || j < 0 || i >= count || j >= count)
    return;
  if (i > j)
    std::swap(i, j);
  // The selection is kept by row number, not by item.
  QList<int> selectedRows;
  for (int r = 0; r < count; ++r)
    if (listView->topLevelItem(r)->isSelected())
      selectedRows.append(r);
  const int currentRow = listView->indexOfTopLevelItem(listView->currentItem());
  {
    const QSignalBlocker blocker(listView);
    listView->setUpdatesEnabled(false);
    // j is taken first so that i still names the same item; then b goes in at i and a at j. With
    // i=1 and j=3, both inserts land in range while the list is two shorter.
    QTreeWidgetItem *b = listView->takeTopLevelItem(j);
    QTreeWidgetItem *a = listView->takeTopLevelItem(i);
    listView->insertTopLevelItem(i, b);
    listView->insertTopLevelItem(j, a);
    listView->clearSelection();
    if (currentRow >= 0)
      listView->setCurrentItem(listView->topLevelItem(currentRow), 0, QItemSelectionModel::NoUpdate);
    for (int r : selectedRows)
      listView->topLevelItem(r)->setSelected(true);
    listView->setUpdatesEnabled(true);
  }
}

} // namespace Mavorin::Designtime
