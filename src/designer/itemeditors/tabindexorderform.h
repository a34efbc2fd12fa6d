#pragma once
// The modal dialog in which the user sees and rearranges the tab order of the controls of one
// view: one row per control that has a tab index (its kind's image and its name), moved with
// First, Up, Down, Last or by dragging a row onto another. OK keeps the order the user left;
// Reset closes at once asking for every listed control to lose its tab index.
#include "designer/itemeditors/positioneddialog.h"

#include <QPoint>
#include <QStringList>

class QLabel;
class QListWidget;

namespace Mavorin::Designtime {

class TTabIndexedControls;

class TTabIndexOrderForm : public TPositionedDialog {
  Q_OBJECT
public:
  explicit TTabIndexOrderForm(QWidget *parent = nullptr);

  QLabel *TabIndexInfoLabel = nullptr;
  QListWidget *ControlsListBox = nullptr;
  QPushButton *FirstButton = nullptr;
  QPushButton *UpButton = nullptr;
  QPushButton *DownButton = nullptr;
  QPushButton *LastButton = nullptr;
  QPushButton *ResetButton = nullptr;

  // Fills the list with the lines in their order (each row keeps its tab index and role) and
  // selects the first row.
  void SetControls(const TTabIndexedControls &controls);
  // The control names in the order the rows stand now.
  QStringList ControlNames() const;
  // The user chose Reset (stays set once chosen).
  bool ResetTabIndexOrder() const { return reset_; }

  // The row moves of the four buttons; each does nothing while its button is disabled.
  void MoveFirst();
  void MoveUp();
  void MoveDown();
  void MoveLast();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The selected row, -1 when none.
  int SelectedRow() const;
  void UpdateButtons();
  // Moves the row under `from` to the place of the row under `to` (list viewport points);
  // nothing when either point lies on no row.
  void DropRow(const QPoint &from, const QPoint &to);

  bool reset_ = false;
  // Where the left button went down in the list (start of a drag); (-1, -1) while it is up.
  QPoint pressPoint_{-1, -1};
  bool dragging_ = false;
};

} // namespace Mavorin::Designtime
