#pragma once
// The property inspector: a tree of categories (spanned rows) with a name and a value column,
// filled from an object's TInspectorDescription. Cells are edited by the item class registered
// for the property's type, which also says whether the typed text is stored on every edit or when
// the typing ends (Enter, or the focus leaving the cell). A commit emits, in this order:
// itemSelected (when the row became current), valueChanging (a receiver may veto), the store
// through the object's property setter (a conversion error keeps the old value and is reported once
// through valueError), valueChanged. Refilling never writes back. A cell holding typed text not
// stored yet is a pending edit (TPendingEdits): the commands that save, close, compile or run store
// it first.
#include "controls/inspectors.h"
#include "designer/services/pendingedits.h"

#include <QPointer>
#include <QWidget>

class QStandardItemModel;
class QTreeView;

namespace Mavorin::Designtime {

class TPropertyInspector : public QWidget {
  Q_OBJECT
public:
  explicit TPropertyInspector(QWidget *parent = nullptr);

  // Shows the rows the description lists for `host` (nullptr: empty).
  void SetObject(TPropertyHost *host, const TInspectorDescription &description);
  void Clear();
  TPropertyHost *Object() const { return host_; }
  // Re-reads every value from the object (no write back). An edit typed into a bound editor is
  // shown once the typing pauses (TypingPause); whatever reads the cells before brings them up to
  // date first.
  void RefreshValues();
  // Re-reads the values when an edit typed into a bound editor still waits for the pause.
  void BringUpToDate() const;
  // How many characters the value cells handed to the style to paint, since the program started.
  static qint64 PaintedCharacters();
  bool IsEmpty() const;
  // The property name of the current row; empty on a category or without a row.
  QString CurrentProperty() const;
  // Stores `text` in the named property the way an edit in its cell does; false when it was
  // refused (the refusal reported through valueError, or vetoed by valueChanging).
  bool CommitValue(const QString &name, const QString &text);
  // Stores `text`, still being typed in the named property's cell, when the item may store it
  // now (see TInspectorItemClass::StorableWhileTyping); the same text as stored is no edit.
  void StoreTyping(const QString &name, const QString &text);
  // The text a row's value cell shows (tests, accessibility).
  QString ValueText(const QString &name) const;
  QTreeView *View() const { return view_; }
  // Opens the cell editor of the named property (nullptr when it has none).
  QWidget *EditValue(const QString &name);
  // Whether the open cell editor holds typed text other than its row's value.
  bool HasTyping() const;
  // Stores the typed text of the open cell as leaving the cell does, the editor staying open;
  // false when the value was refused: its message was shown and the editor keeps the text.
  bool CommitTyping();

signals:
  void itemSelected(const QString &name);
  void valueChanging(const QString &name, const QString &newValue, bool *allow);
  void valueChanged(const QString &name);
  void valueError(const QString &message);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void UpdateDivider();
  // Reads every value from the object into the cells.
  void Reload();
  // The open cell editor when it holds typed text, with its index.
  QWidget *TypedEditor(QModelIndex &at) const;
  QTreeView *view_;
  QStandardItemModel *model_;
  TPropertyHost *host_ = nullptr;
  bool updating_ = false;
  bool dividerQueued_ = false;
  // The cells wait for the typing to pause.
  bool stale_ = false;
  TPendingEdits pending_{this, [this] { return HasTyping(); }, [this] { return CommitTyping(); }};
};

} // namespace Mavorin::Designtime
