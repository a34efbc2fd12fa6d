#pragma once
// Moving rows of list boxes (QListWidget) and list views (QTreeWidget used as a flat list).
#include <QString>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mavorin::Designtime {

class TVclUtils {
public:
  // Moves the selected item one place up (down) and keeps it selected; nothing at the first (last)
  // place or without a selection.
  static void ListBoxItemUp(QListWidget *listBox);
  static void ListBoxItemDown(QListWidget *listBox);
  // Moves the item at `from` to the place `to` (both existing rows) and selects it there.
  static void MoveListBoxItem(QListWidget *listBox, int from, int to);
  // Exchanges the selected row with the previous (next) one, every column and its data, and
  // selects it at its new place; nothing at the first (last) place or without a selection.
  static void ListViewItemUp(QTreeWidget *listView);
  static void ListViewItemDown(QTreeWidget *listView);
  // Exchanges the rows at i and j (every column and its data); the selected row numbers stay.
  static void ExchangeListViewItems(QTreeWidget *listView, int i, int j);
};

} // namespace Mavorin::Designtime
