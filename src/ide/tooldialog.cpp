/*
 * Implements the busy state shared by the Tools dialogs. SetBusy disables OK and Cancel and pushes
 * a wait cursor; reject and closeEvent refuse to close while busy. The destructor pops a cursor
 * still pushed. MakeTipPanel and MakeToolButtons give the tip label and the buttons fixed object
 * names.
 */
#include "ide/tooldialog.h"

#include "shared/i18n.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Ide {

// A dialog destroyed while busy still holds one override cursor; restoring it here keeps the
// application's cursor stack balanced.
TToolDialog::~TToolDialog() {
  if (busy_)
    QApplication::restoreOverrideCursor();
}

void TToolDialog::reject() {
  if (!busy_)
    TPositionedDialog::reject();
}

void TToolDialog::closeEvent(QCloseEvent *event) {
  if (busy_)
    event->ignore();
  else
    TPositionedDialog::closeEvent(event);
}

QFrame *TToolDialog::MakeTipPanel(const QString &text) {
  auto *panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("TipPanel"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto *layout = new QVBoxLayout(panel);
  FormTipText = MakeTip(text);
  FormTipText->setObjectName(QStringLiteral("FormTipText"));
  layout->addWidget(FormTipText);
  return panel;
}

QLayout *TToolDialog::MakeToolButtons() {
  QLayout *row = MakeButtonRow(Shared::Tr("OK"));
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  return row;
}

void TToolDialog::SetBusy(bool busy) {
  // The early return keeps exactly one setOverrideCursor per busy period, so a single restore
  // undoes it.
  if (busy == busy_)
    return;
  busy_ = busy;
  OkButton->setEnabled(!busy);
  CancelButton->setEnabled(!busy);
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

} // namespace Mavorin::Ide
