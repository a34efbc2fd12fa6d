/*
 * Animates the banner's maximumHeight: Popup grows it from 0 to the size hint and starts a
 * one-shot timer, and the timer's timeout or a mouse entry calls SlideOut to shrink it to 0. The
 * slidingOut_ flag tells the shared finished handler whether to hide, and Dismiss cuts both short.
 */
#include "designer/services/savednotice.h"

#include "shared/i18n.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QTimer>

namespace Mavorin::Designtime {

using Shared::Tr;

TSavedNotice::TSavedNotice(QWidget *parent)
    : QLabel(Tr("Options saved"), parent), timer_(new QTimer(this)),
      animation_(new QPropertyAnimation(this, "maximumHeight", this)) {
  setObjectName(QStringLiteral("OptionsSavedNotice"));
  setAccessibleName(Tr("Options saved"));
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("background: palette(highlight); color: white; padding: 4px 12px;"));
  hide();
  timer_->setInterval(kShownMs);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TSavedNotice::SlideOut);
  // After either animation ends, the height limit is lifted so later text or layout changes are
  // not clipped; only a finished slide-out hides the widget.
  connect(animation_, &QPropertyAnimation::finished, this, [this] {
    if (slidingOut_) {
      slidingOut_ = false;
      hide();
    }
    setMaximumHeight(QWIDGETSIZE_MAX);
  });
}

void TSavedNotice::Popup() {
  animation_->stop();
  slidingOut_ = false;
  setMaximumHeight(0);
  show();
  raise();
  animation_->setDuration(kSlideInMs);
  animation_->setStartValue(0);
  animation_->setEndValue(sizeHint().height());
  animation_->start();
  timer_->start();
}

void TSavedNotice::Dismiss() {
  timer_->stop();
  animation_->stop();
  slidingOut_ = false;
  setMaximumHeight(QWIDGETSIZE_MAX);
  hide();
}

bool TSavedNotice::TimerActive() const { return timer_->isActive(); }

void TSavedNotice::SlideOut() {
  timer_->stop();
  // Ignores repeat calls while hidden or already sliding out, so a timeout after a mouse entry
  // does not restart the animation.
  if (isHidden() || slidingOut_)
    return;
  animation_->stop();
  slidingOut_ = true;
  animation_->setDuration(kSlideOutMs);
  // Starts from the current height, so an interrupted slide-in shrinks from where it stood.
  animation_->setStartValue(height());
  animation_->setEndValue(0);
  animation_->start();
}

void TSavedNotice::enterEvent(QEnterEvent *event) {
  QLabel::enterEvent(event);
  SlideOut();
}

void TSavedNotice::changeEvent(QEvent *event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    setText(Tr("Options saved"));
    setAccessibleName(text());
  }
}

} // namespace Mavorin::Designtime
