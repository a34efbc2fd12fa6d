#include "designer/progress/progressformbase.h"

#include "shared/i18n.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {
// Shown while a cancel takes effect.
const char *const kCancelling = "Cancelling...";
} // namespace

TProgressFormBase::TProgressFormBase(QWidget *parent, const QString &caption, const QString &text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(caption);
  ProgressLabel = new QLabel(text, this);
  ProgressLabel->setTextFormat(Qt::PlainText);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 0);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  CancelButton = new QPushButton(this);
  connect(CancelButton, &QPushButton::clicked, this, &TProgressFormBase::CancelButtonClick);

  auto *texts = new QHBoxLayout;
  texts->addWidget(ProgressLabel, 1);
  textRow_ = texts;
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(texts);
  layout->addWidget(ProgressBar);
  layout->addLayout(buttons);
}

QLabel *TProgressFormBase::AddPositionLabel() {
  auto *label = new QLabel(QStringLiteral("0/0"), this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  textRow_->addWidget(label);
  return label;
}

void TProgressFormBase::ShowCentred() {
  QRect area;
  if (QWidget *owner = parentWidget())
    area = owner->window()->frameGeometry();
  else if (QScreen *screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid())
    move(area.center() - rect().center());
  show();
  raise();
}

void TProgressFormBase::CancelButtonClick() {
  if (cancelled_)
    return;
  CancelButton->setEnabled(false);
  cancelled_ = true;
  const QString cancelling = Tr(kCancelling);
  setWindowTitle(cancelling);
  CancelButton->setText(cancelling);
  ProgressLabel->setText(cancelling);
  ShowCancelling(cancelling);
  emit CancelRequested();
}

void TProgressFormBase::reject() {}

void TProgressFormBase::closeEvent(QCloseEvent *event) {
  event->ignore();
}

} // namespace Mavorin::Designtime
