/*
 * Builds the shared layout of the progress windows in one of two placements. One is an ordinary
 * dialog centred on its owner's window or on the screen. The other, for InsideOwner with a parent,
 * is a child widget that draws its own frame, shows a caption label and recentres when the owner
 * is resized. Inside() rests on captionLabel_ being created only in that second case. Cancelling
 * goes through CancelButtonClick once, while reject and closeEvent swallow Escape and close
 * requests.
 */
#include "designer/progress/progressformbase.h"

#include "shared/i18n.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace Mavorin::Designtime {

using Mavorin::Shared::Tr;

namespace {
// Shown while a cancel takes effect.
const char *const kCancelling = "Cancelling...";
} // namespace

TProgressFormBase::TProgressFormBase(QWidget *parent, const QString &caption, const QString &text,
                                     TProgressPlace place)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  // Without a parent the InsideOwner request falls back to a window of its own.
  if (place == TProgressPlace::InsideOwner && parent) {
    // Replacing the dialog flags with Qt::Widget makes this a child of parent rather than a
    // top-level window.
    setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint); // a panel: no window buttons
    setAutoFillBackground(true);
    captionLabel_ = new QLabel(this);
    captionLabel_->setObjectName(QStringLiteral("ProgressCaption"));
    captionLabel_->setTextFormat(Qt::PlainText);
    QFont bold = captionLabel_->font();
    bold.setBold(true);
    captionLabel_->setFont(bold);
    // The parent's resize events reach eventFilter, which recentres the panel.
    parent->installEventFilter(this);
  }
  setWindowTitle(caption);
  ProgressLabel = new QLabel(text, this);
  ProgressLabel->setTextFormat(Qt::PlainText);
  ProgressBar = new QProgressBar(this);
  // Range 0..0 shows a busy bar until a subclass sets a maximum.
  ProgressBar->setRange(0, 0);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  CancelButton = new QPushButton(this);
  connect(CancelButton, &QPushButton::clicked, this, &TProgressFormBase::CancelButtonClick);

  auto *texts = new QHBoxLayout;
  texts->addWidget(ProgressLabel, 1);
  // Kept so AddPositionLabel can add to the same row after construction.
  textRow_ = texts;
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  auto *layout = new QVBoxLayout(this);
  if (captionLabel_) {
    layout->addWidget(captionLabel_);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
  }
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
  // A panel is placed in parent coordinates; a window is placed in global ones, below.
  if (Inside()) {
    Centre();
    show();
    raise();
    return;
  }
  QRect area;
  if (QWidget *owner = parentWidget())
    area = owner->window()->frameGeometry();
  else if (QScreen *screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  // With neither an owner nor a screen the area stays invalid, and the window keeps its position.
  if (area.isValid())
    move(area.center() - rect().center());
  show();
  raise();
}

void TProgressFormBase::Centre() {
  const QWidget *owner = parentWidget();
  if (!owner)
    return;
  // Clamped at 0: for an owner 300 wide and a panel 420 wide, x is -60 and becomes 0, so the left
  // edge stays visible.
  QPoint corner = owner->rect().center() - rect().center();
  move(std::max(corner.x(), 0), std::max(corner.y(), 0));
}

void TProgressFormBase::setVisible(bool visible) {
  // A dialog's own show would treat the owner window's focus as its own.
  if (Inside())
    QWidget::setVisible(visible);
  else
    QDialog::setVisible(visible);
}

void TProgressFormBase::changeEvent(QEvent *event) {
  // Keeps the panel's caption label equal to the title, the cancelling text included.
  if (event->type() == QEvent::WindowTitleChange && captionLabel_)
    captionLabel_->setText(windowTitle());
  QDialog::changeEvent(event);
}

bool TProgressFormBase::eventFilter(QObject *watched, QEvent *event) {
  // Recentres only while visible; ShowCentred does the centring when the panel is shown.
  if (Inside() && watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
    Centre();
    raise();
  }
  return QDialog::eventFilter(watched, event);
}

void TProgressFormBase::paintEvent(QPaintEvent *event) {
  QDialog::paintEvent(event);
  if (!Inside())
    return;
  // The window system draws no frame around a panel: its own edge.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Dark));
  // The -1 adjustment keeps the right and bottom lines inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TProgressFormBase::CancelButtonClick() {
  // A second click is ignored, so CancelRequested is emitted at most once.
  if (cancelled_)
    return;
  CancelButton->setEnabled(false);
  cancelled_ = true;
  const QString cancelling = Tr(kCancelling);
  setWindowTitle(cancelling);
  CancelButton->setText(cancelling);
  ProgressLabel->setText(cancelling);
  // Runs before the signal, so receivers already see every label showing the cancelling text.
  ShowCancelling(cancelling);
  emit CancelRequested();
}

void TProgressFormBase::reject() {}

void TProgressFormBase::closeEvent(QCloseEvent *event) {
  event->ignore();
}

} // namespace Mavorin::Designtime
