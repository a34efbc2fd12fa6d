#pragma once
// The pieces the item-list editors are built from: the report list every editor shows its rows
// in, and the list-with-fields part the sidebar and navbar editors use once for their items and
// once for the subitems of the item selected.
#include "controls/itemlistjson.h"

#include <QGroupBox>
#include <QTableWidget>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Mavorin::Designtime {

// "True" or "False", as the lists keep their flags.
QString ItemListFlag(bool value);
// A button of an editor's row of buttons (never the dialog's default button).
QPushButton *MakeItemListButton(const QString &caption, QWidget *parent);
// The buttons side by side, the room left after them.
QHBoxLayout *ItemListButtonRow(std::initializer_list<QPushButton *> buttons);

// A read-only report list: grid lines, whole-row selection, one selected row at most.
// Programmatic selection (SelectRow) does not count as a click.
class TItemListView : public QTableWidget {
  Q_OBJECT
public:
  // `stretch`: the column that takes the room left by the others (sized to their headers).
  TItemListView(const QStringList &columns, int stretch, QWidget *parent);
  int SelectedRow() const; // -1 without a selection
  void SelectRow(int row); // -1 clears; emits no Clicked
  void AddRow(const QStringList &texts);
  void SetRow(int row, const QStringList &texts);
  QStringList Row(int row) const;
  void ClearRows();
  // Swaps the selected row with the one before (after) and selects it at its new place.
  void MoveSelected(int delta);

signals:
  // The user changed the selection (mouse or keyboard).
  void Clicked();

private:
  bool selecting_ = false;
};

// One half of the sidebar and navbar editors: a list, the fields of one row (text, kind, class,
// icon, actived and disabled flags; kind and flags only where the format has them) and the
// buttons that edit the list. The editors use it twice: for the items and for the subitems of
// the item selected. The records it edits are the caller's; the part keeps its rows in step.
class TItemListPart : public QGroupBox {
  Q_OBJECT
public:
  // Its own captions (translated when shown).
  struct TCaptions {
    const char *Title, *Add, *Update, *Remove, *Up, *Down, *Actived, *Disabled;
  };
  TItemListPart(const TCaptions &captions, bool hasKind, bool hasFlags, QWidget *parent);

  TItemListView *ListView;
  QLineEdit *TextEdit;
  QComboBox *KindComboBox = nullptr; // with a kind only
  QLineEdit *ClassEdit;
  QLineEdit *IconEdit;
  QToolButton *IconButton;
  QCheckBox *ActivedCheckBox = nullptr;  // with flags only
  QCheckBox *DisabledCheckBox = nullptr; // with flags only
  QPushButton *AddButton, *UpdateButton, *RemoveButton, *UpButton, *DownButton;

  // An item's own fields (its subitems left out).
  static TSidebarSubitem FieldsOf(const TSidebarItem &item);
  // The row the fields hold (a kind or flags without a field keep their defaults).
  TSidebarSubitem Fields() const;
  void ShowFields(const TSidebarSubitem &row);
  // A row's texts in the list's columns.
  QStringList RowTexts(const TSidebarSubitem &row) const;
  void SetFieldsEnabled(bool enabled);
  // Enables the buttons by the selection and the text; `open`: the list can be edited at all.
  void UpdateActions(bool open);

  // The edits of the buttons on `records`, the records the list shows. Add and Update need a
  // text; Update keeps what the fields do not show (an item's subitems). Remove selects the last
  // row left and answers whether it removed one.
  template <class R> void Add(QList<R> &records);
  template <class R> void Update(QList<R> &records);
  template <class R> bool Remove(QList<R> &records);
  template <class R> void Move(QList<R> &records, int delta);

private:
  bool HasText() const;
  void PickIcon();

  bool hasKind_;
  bool hasFlags_;
};

} // namespace Mavorin::Designtime
