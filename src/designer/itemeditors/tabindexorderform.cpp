/*
 * Shows the controls of one view in their tab order and lets the user rearrange them before
 * closing. The constructor builds the list, a column of move buttons beside it, a tip, and the
 * Help/Reset/OK/Cancel row; SetControls fills the list, and ControlNames reads the order back
 * after the dialog closes. Every change of selection or current row re-enables the move buttons
 * through UpdateButtons. The buttons move rows through the TVclUtils list helpers. Dragging is
 * handled by an event filter on the list's viewport: a left press records a point, a far enough
 * move starts a drag, and the release drops the row onto the row under the pointer.
 */
#include "designer/itemeditors/tabindexorderform.h"

#include "controls/controlnames.h"
#include "designer/services/controlsutils.h"
#include "designer/services/ideservices.h"
#include "designer/services/vclutils.h"
#include "shared/i18n.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

namespace {

// The kind images are drawn at this size; a row is 6 pixels taller than its image.
constexpr int kImageSize = 16;
// Each row keeps its control's tab index and role under these data roles; ControlNames reads only
// the row texts.
constexpr int kTabIndexRole = Qt::UserRole;
constexpr int kControlRoleRole = Qt::UserRole + 1;

// Rows at least as tall as the image plus 6 (taller when the font needs it).
class TRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Takes the style's height and raises it to 22 (16 + 6) when that is less: a row the font makes
  // 17 pixels tall becomes 22.
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), kImageSize + 6));
    return size;
  }
};

// Not auto-default, so Enter still reaches OK while a move button has the focus; the hint serves
// as both tooltip and accessible description.
QPushButton *MakeMoveButton(const QString &caption, const QString &hint, const char *name,
                            QWidget *parent) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setAccessibleName(caption);
  button->setAccessibleDescription(hint);
  button->setAutoDefault(false);
  return button;
}

} // namespace

TTabIndexOrderForm::TTabIndexOrderForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().TabIndexOrderForm.Position,
                        QStringLiteral("dialog-tabindex-order.html"), parent) {
  setObjectName(QStringLiteral("TabIndexOrderForm"));
  setWindowTitle(Tr("Set the tab index order"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // The size of a first opening; a place stored by an earlier close replaces it when the dialog is
  // shown.
  setMinimumSize(400, 330);
  resize(455, 447);

  auto *layout = new QVBoxLayout(this);
  TabIndexInfoLabel = new QLabel(Tr("Controls"), this);
  TabIndexInfoLabel->setObjectName(QStringLiteral("TabIndexInfoLabel"));
  QFont bold = TabIndexInfoLabel->font();
  bold.setBold(true);
  TabIndexInfoLabel->setFont(bold);
  layout->addWidget(TabIndexInfoLabel);

  ControlsListBox = new QListWidget(this);
  ControlsListBox->setObjectName(QStringLiteral("ControlsListBox"));
  ControlsListBox->setAccessibleName(Tr("Controls"));
  ControlsListBox->setIconSize(QSize(kImageSize, kImageSize));
  ControlsListBox->setItemDelegate(new TRowDelegate(ControlsListBox));
  ControlsListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  TabIndexInfoLabel->setBuddy(ControlsListBox);

  FirstButton = MakeMoveButton(Tr("First"), Tr("Move the selection to the begin"), "FirstButton",
                               this);
  UpButton = MakeMoveButton(Tr("Up"), Tr("Move the selection up"), "UpButton", this);
  DownButton = MakeMoveButton(Tr("Down"), Tr("Move the selection down"), "DownButton", this);
  LastButton = MakeMoveButton(Tr("Last"), Tr("Move the selection to the end"), "LastButton", this);
  auto *moves = new QVBoxLayout;
  for (QPushButton *button : {FirstButton, UpButton, DownButton, LastButton})
    moves->addWidget(button);
  moves->addStretch(1);
  auto *middle = new QHBoxLayout;
  middle->addWidget(ControlsListBox, 1);
  middle->addLayout(moves);
  // Stretch 1: the list with its buttons takes the height the dialog gains when enlarged.
  layout->addLayout(middle, 1);

  QLabel *tip = MakeTip(Tr("From here you can view and edit the tab index order of the current "
                           "app view. The tab index order determine the user focus and how the "
                           "app react when the user press the tab key, for example."));
  tip->setObjectName(QStringLiteral("FormTipText"));
  layout->addWidget(tip);

  // The cast holds because MakeButtonRow builds its row as a QHBoxLayout.
  auto *buttons = static_cast<QHBoxLayout *>(MakeButtonRow(Tr("OK")));
  ResetButton = new QPushButton(Tr("Reset"), this);
  ResetButton->setObjectName(QStringLiteral("ResetButton"));
  ResetButton->setToolTip(Tr("Reset the control tab index order"));
  ResetButton->setAutoDefault(false);
  // Help, the stretch, then Reset before OK and Cancel.
  buttons->insertWidget(2, ResetButton);
  layout->addLayout(buttons);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  for (QPushButton *button : {HelpButton, ResetButton, OkButton, CancelButton})
    button->setAccessibleName(button->text());

  connect(FirstButton, &QPushButton::clicked, this, [this] { MoveFirst(); });
  connect(UpButton, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(DownButton, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(LastButton, &QPushButton::clicked, this, [this] { MoveLast(); });
  // Reset closes with the Accepted result, so the caller tells it from OK by ResetTabIndexOrder.
  connect(ResetButton, &QPushButton::clicked, this, [this] {
    reset_ = true;
    accept();
  });
  // Both signals are needed: a Ctrl+click can deselect the current row without moving it, and the
  // current row can move without a selection change.
  connect(ControlsListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(ControlsListBox, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  // The viewport, not the list, receives the mouse events the drag is built from.
  ControlsListBox->viewport()->installEventFilter(this);
  ControlsListBox->setFocus();
  // With the list still empty, all four move buttons start disabled.
  UpdateButtons();
}

// Clearing the list resets the selection; a role with no image (index below 0) gets a row without
// an icon.
void TTabIndexOrderForm::SetControls(const TTabIndexedControls &controls) {
  ControlsListBox->clear();
  for (int i = 0; i < controls.Count(); ++i) {
    const TTabIndexedItemData &data = controls.Data(i);
    auto *item = new QListWidgetItem(controls.Name(i), ControlsListBox);
    item->setData(kTabIndexRole, data.TabIndex);
    item->setData(kControlRoleRole, data.ControlRole);
    const int image = TControlsUtils::ImageIndexByControlRole(data.ControlRole);
    if (image >= 0)
      item->setIcon(MainHost().ToolImage(image));
  }
  // The first row is selected so the move buttons work at once; an empty list leaves them
  // disabled.
  if (ControlsListBox->count() > 0)
    ControlsListBox->setCurrentRow(0);
  UpdateButtons();
}

QStringList TTabIndexOrderForm::ControlNames() const {
  QStringList names;
  for (int i = 0; i < ControlsListBox->count(); ++i)
    names << ControlsListBox->item(i)->text();
  return names;
}

// A current item that is not selected (deselected with Ctrl+click) counts as no selection.
int TTabIndexOrderForm::SelectedRow() const {
  const QListWidgetItem *current = ControlsListBox->currentItem();
  return current && current->isSelected() ? ControlsListBox->currentRow() : -1;
}

// With 5 rows and row 0 selected, First and Up are disabled and Down and Last are enabled; with
// row 4 it is the reverse; a single row disables all four.
void TTabIndexOrderForm::UpdateButtons() {
  const int row = SelectedRow();
  const int last = ControlsListBox->count() - 1;
  FirstButton->setEnabled(row > 0);
  UpButton->setEnabled(row > 0);
  DownButton->setEnabled(row >= 0 && row < last);
  LastButton->setEnabled(row >= 0 && row < last);
}

// The enabled check makes a call from outside do nothing when no row is selected or the row
// already stands at that end.
void TTabIndexOrderForm::MoveFirst() {
  if (FirstButton->isEnabled())
    TVclUtils::MoveListBoxItem(ControlsListBox, SelectedRow(), 0);
}

void TTabIndexOrderForm::MoveUp() {
  if (UpButton->isEnabled())
    TVclUtils::ListBoxItemUp(ControlsListBox);
}

void TTabIndexOrderForm::MoveDown() {
  if (DownButton->isEnabled())
    TVclUtils::ListBoxItemDown(ControlsListBox);
}

void TTabIndexOrderForm::MoveLast() {
  if (LastButton->isEnabled())
    TVclUtils::MoveListBoxItem(ControlsListBox, SelectedRow(), ControlsListBox->count() - 1);
}

// Both rows are taken from the points; the target row's index is the place the dragged row moves
// to.
void TTabIndexOrderForm::DropRow(const QPoint &from, const QPoint &to) {
  const QListWidgetItem *dragged = ControlsListBox->itemAt(from);
  const QListWidgetItem *target = ControlsListBox->itemAt(to);
  if (!dragged || !target)
    return;
  TVclUtils::MoveListBoxItem(ControlsListBox, ControlsListBox->row(dragged),
                             ControlsListBox->row(target));
}

bool TTabIndexOrderForm::eventFilter(QObject *watched, QEvent *event) {
  QWidget *viewport = ControlsListBox->viewport();
  if (watched != viewport)
    return TPositionedDialog::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return TPositionedDialog::eventFilter(watched, event);
  // Only the three mouse event types get this far, so the cast holds.
  const auto *mouse = static_cast<QMouseEvent *>(event);
  const QPoint point = mouse->position().toPoint();
  const QPoint none(-1, -1);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::LeftButton) {
      // Only the left button starts a drag; a press between rows is still recorded, but no drag
      // can start from it.
      pressPoint_ = point;
      dragging_ = false;
    }
  } else if (type == QEvent::MouseMove) {
    if ((mouse->buttons() & Qt::LeftButton) && pressPoint_ != none) {
      // Pressing at (10,10) and moving to (13,12) gives a distance of 3 + 2 = 5; the drag starts
      // only once this reaches the platform's start distance, and only if the press was on a row.
      if (!dragging_ && ControlsListBox->itemAt(pressPoint_) &&
          (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ = true;
      if (dragging_) {
        // The dragged row stays selected; the pointer tells whether a drop here moves it.
        viewport->setCursor(ControlsListBox->itemAt(point) ? Qt::DragMoveCursor
                                                           : Qt::ForbiddenCursor);
        // Consumes the move so the list does not drag its selection to other rows while a row is
        // being dragged.
        return true;
      }
    }
  } else if (mouse->button() == Qt::LeftButton) {
    // The state is cleared before the drop, so a failure inside DropRow never leaves a drag
    // running.
    const QPoint from = pressPoint_;
    const bool dropped = dragging_;
    pressPoint_ = none;
    dragging_ = false;
    if (dropped) {
      viewport->unsetCursor();
      guarded([&] { DropRow(from, point); });
    }
  }
  // Presses, releases and moves that are not a drag still reach the list, so a plain click selects
  // the row as usual.
  return TPositionedDialog::eventFilter(watched, event);
}

} // namespace Mavorin::Designtime
