/*
 * Implements the app-open progress window's side of IAppOpenProgress on top of TProgressFormBase:
 * a fixed-size window with a counted bar, a text and a position label. The loader sets the
 * maximum, steps and changes the texts. Once Cancel is pressed, the caption and text setters are
 * ignored, so the "Cancelling..." texts stay.
 */
#include "designer/progress/appopenprogressform.h"

#include "shared/i18n.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

TAppOpenProgressForm::TAppOpenProgressForm(QWidget *parent)
    : TProgressFormBase(parent, Tr("Open app"), Tr("Loading app...")) {
  setFixedSize(386, 111);
  CancelButton->setText(Tr("Cancel"));
  PositionLabel = AddPositionLabel();
}

void TAppOpenProgressForm::SetCaption(const QString &caption) {
  if (!IsCancelled())
    setWindowTitle(caption);
}

void TAppOpenProgressForm::SetMaximum(int maximum) {
  ProgressBar->setRange(0, maximum);
  ProgressBar->setValue(0);
}

void TAppOpenProgressForm::Show() {
  ShowCentred();
}

void TAppOpenProgressForm::Step() {
  // Steps past the maximum are dropped, so a loader that counts more steps than it announced
  // leaves the bar full.
  if (ProgressBar->value() < ProgressBar->maximum())
    ProgressBar->setValue(ProgressBar->value() + 1);
}

void TAppOpenProgressForm::SetProgressText(const QString &text) {
  if (!IsCancelled())
    ProgressLabel->setText(text);
}

void TAppOpenProgressForm::SetPositionText(const QString &text) {
  if (!IsCancelled())
    PositionLabel->setText(text);
}

void TAppOpenProgressForm::ShowCancelling(const QString &text) {
  PositionLabel->setText(text);
}

} // namespace Mavorin::Designtime
