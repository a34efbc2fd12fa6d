/*
 * Lists the app's frame names in a modal dialog and returns the one picked. Pick builds the form
 * on the stack and fills it through SetFrames. It moves the selection to the current frame when
 * that name is listed, runs the dialog and reads SelectedFrame only after Accepted. UpdateOk makes
 * the OK button follow the selection, so OK is enabled only while a name is selected. A
 * double-click on a selected name accepts at once, and a press on empty list space clears the
 * selection.
 */
#include "designer/itemeditors/frameviewform.h"

#include "designer/services/ideservices.h"
#include "shared/i18n.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::ProgramConfig;
using Mavorin::Shared::Tr;

TFrameViewForm::TFrameViewForm(QWidget *parent)
    : TPositionedDialog(ProgramConfig().FrameViewForm.Position, QStringLiteral("app-frame.html"),
                        parent) {
  setObjectName(QStringLiteral("FrameViewForm"));
  setWindowTitle(Tr("Frame picker"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setMinimumSize(400, 330);
  resize(462, 432);

  auto *layout = new QVBoxLayout(this);
  auto *caption = new QLabel(Tr("Frames"), this);
  caption->setObjectName(QStringLiteral("PropertyLabel"));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  layout->addWidget(caption);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("FramesNamesListBox"));
  layout->addWidget(list_, 1);

  auto *tipPanel = new QFrame(this);
  tipPanel->setObjectName(QStringLiteral("TipPanel"));
  tipPanel->setFrameShape(QFrame::StyledPanel);
  auto *tipLayout = new QVBoxLayout(tipPanel);
  tipLayout->setContentsMargins(10, 10, 10, 10);
  QLabel *tip = MakeTip(Tr("Select one of the available app frames to be associated or shown in "
                           "the Frame control that you are inserting or editing."));
  tip->setObjectName(QStringLiteral("FormTipText"));
  tipLayout->addWidget(tip);
  layout->addWidget(tipPanel);
  layout->addLayout(MakeButtonRow(Tr("OK")));

  // Mouse presses arrive at the list's viewport, not at the list itself, so the filter is
  // installed there.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    if (item && item->isSelected())
      accept();
  });
}

bool TFrameViewForm::eventFilter(QObject *watched, QEvent *event) {
  // A click on an empty part of the list selects nothing, so OK waits for a name.
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress &&
      !list_->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
    list_->clearSelection();
  return TPositionedDialog::eventFilter(watched, event);
}

void TFrameViewForm::SetFrames(const QStringList &names) {
  list_->clear();
  list_->addItems(names);
  // With the list's default single selection, making row 0 current also selects it, so OK is
  // enabled at once; an empty list leaves OK disabled.
  if (list_->count() > 0)
    list_->setCurrentRow(0);
  UpdateOk();
}

QString TFrameViewForm::SelectedFrame() const {
  const QList<QListWidgetItem *> selected = list_->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text();
}

void TFrameViewForm::UpdateOk() {
  if (OkButton)
    OkButton->setEnabled(!list_->selectedItems().isEmpty());
}

QString TFrameViewForm::Pick(const QStringList &names, const QString &current, QWidget *parent) {
  TFrameViewForm form(parent);
  form.SetFrames(names);
  // indexOf matches exactly and case-sensitively. With duplicate names the first one is chosen,
  // and a name that is not listed leaves row 0 selected.
  const int index = names.indexOf(current);
  if (index >= 0)
    form.list_->setCurrentRow(index);
  if (form.exec() != QDialog::Accepted)
    return QString();
  return form.SelectedFrame();
}

} // namespace Mavorin::Designtime
