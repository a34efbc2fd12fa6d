#include "ide/handoverqueue.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

namespace Mavorin::Ide {

THandOverQueue::THandOverQueue(std::function<void(const QStringList &)> open, QObject *parent)
    : QObject(parent), open_(std::move(open)) {}

void THandOverQueue::Add(const QStringList &paths) {
  if (paths.isEmpty())
    return;
  waiting_.append(paths);
  OpenWhenFree();
}

QStringList THandOverQueue::Waiting() const {
  QStringList paths;
  for (const QStringList &handOver : waiting_)
    paths += handOver;
  return paths;
}

void THandOverQueue::Clear() {
  waiting_.clear();
  if (watched_)
    watched_->removeEventFilter(this);
  watched_ = nullptr;
}

void THandOverQueue::OpenWhenFree() {
  // An open under way (its load keeps the window alive) takes what came meanwhile when it ends.
  if (opening_)
    return;
  while (!waiting_.isEmpty()) {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      Watch(modal);
      return;
    }
    const QStringList paths = waiting_.takeFirst();
    opening_ = true;
    const auto opened = qScopeGuard([this] { opening_ = false; });
    if (open_)
      open_(paths);
  }
}

void THandOverQueue::LookAgainLater() {
  // The dialog's own loop is ending: the code that showed it goes on first (it may ask again).
  QMetaObject::invokeMethod(
      this, [this] { OpenWhenFree(); }, Qt::QueuedConnection);
}

void THandOverQueue::Watch(QWidget *modal) {
  if (watched_ == modal)
    return;
  if (watched_)
    watched_->removeEventFilter(this);
  watched_ = modal;
  modal->installEventFilter(this);
  connect(modal, &QObject::destroyed, this, &THandOverQueue::LookAgainLater, Qt::UniqueConnection);
}

bool THandOverQueue::eventFilter(QObject *watched, QEvent *event) {
  if (watched == watched_ && event->type() == QEvent::Hide) {
    watched_->removeEventFilter(this);
    watched_ = nullptr;
    LookAgainLater();
  }
  return QObject::eventFilter(watched, event);
}

} // namespace Mavorin::Ide
