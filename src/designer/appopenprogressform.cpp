/*
 * A fixed-size dialog that reports the progress of opening an app through the IAppOpenProgress
 * calls: a caption, a text and a position label, a bar and a Cancel button. Cancel only sets the
 * flag that Cancelled returns and freezes every text at "Cancelling...". Escape and the window's
 * close request are both ignored.
 */
#include "designer/appopenprogressform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

TAppOpenProgressForm::TAppOpenProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(tr("Open app"));
  setFixedSize(386, 111);

  ProgressLabel = new QLabel(tr("Loading app..."), this);
  PositionLabel = new QLabel(QStringLiteral("0/0"), this);
  PositionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ProgressBar = new QProgressBar(this);
  // A 0..0 range shows a busy bar until SetMaximum gives a real count.
  ProgressBar->setRange(0, 0);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  connect(CancelButton, &QPushButton::clicked, this, &TAppOpenProgressForm::CancelButtonClick);

  auto *texts = new QHBoxLayout;
  texts->addWidget(ProgressLabel, 1);
  texts->addWidget(PositionLabel);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(texts);
  layout->addWidget(ProgressBar);
  layout->addLayout(buttons);
  cancelled_ = false;
}

void TAppOpenProgressForm::SetCaption(const QString &caption) {
  // After Cancel the text setters do nothing, so the "Cancelling..." texts stay.
  if (!cancelled_)
    setWindowTitle(caption);
}

void TAppOpenProgressForm::SetMaximum(int maximum) {
  ProgressBar->setRange(0, maximum);
  ProgressBar->setValue(0);
}

void TAppOpenProgressForm::Show() {
  if (QWidget *owner = parentWidget()) {
    const QRect area = owner->frameGeometry();
    // Centres the dialog on its owner's frame; without a parent it opens where Qt places it.
    move(area.center() - rect().center());
  }
  show();
}

void TAppOpenProgressForm::Step() {
  // Stops at the maximum, so extra Step calls leave the bar full.
  if (ProgressBar->value() < ProgressBar->maximum())
    ProgressBar->setValue(ProgressBar->value() + 1);
}

void TAppOpenProgressForm::SetProgressText(const QString &text) {
  if (!cancelled_)
    ProgressLabel->setText(text);
}

void TAppOpenProgressForm::SetPositionText(const QString &text) {
  if (!cancelled_)
    PositionLabel->setText(text);
}

void TAppOpenProgressForm::CancelButtonClick() {
  // Disabled first so the button cannot be clicked again while the load winds down.
  CancelButton->setEnabled(false);
  cancelled_ = true;
  const QString cancelling = tr("Cancelling...");
  setWindowTitle(cancelling);
  CancelButton->setText(cancelling);
  ProgressLabel->setText(cancelling);
  PositionLabel->setText(cancelling);
}

void TAppOpenProgressForm::reject() {}

void TAppOpenProgressForm::closeEvent(QCloseEvent *event) {
  event->ignore();
}

} // namespace Mavorin::Designtime
