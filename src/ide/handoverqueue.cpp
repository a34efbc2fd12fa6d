#include "ide/handoverqueue.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QWidget>
#include <utility>

namespace Mavorin::Ide {

THandOverQueue::THandOverQueue(std::function<void(const QStringList &)> open, QObject *parent)
    : QObject(parent), open_(std::move(open)) {}

THandOverQueue::~THandOverQueue() { RefuseWaiting(); }

void THandOverQueue::Add(const QStringList &paths, TAnswer answer) {
  if (closed_) {
    if (answer)
      answer(false);
    return;
  }
  if (paths.isEmpty()) {
    if (answer)
      answer(true); // nothing to open: nothing lost
    return;
  }
  waiting_.append({paths, std::move(answer)});
  OpenWhenFree();
}

QStringList THandOverQueue::Waiting() const {
  QStringList paths;
  for (const THandOver &handOver : waiting_)
    paths += handOver.Paths;
  return paths;
}

void THandOverQueue::Close() {
  closed_ = true;
  RefuseWaiting();
  if (watched_)
    watched_->removeEventFilter(this);
  watched_ = nullptr;
}

void THandOverQueue::Hold() { ++holds_; }

void THandOverQueue::Release() {
  if (holds_ > 0 && --holds_ == 0)
    LookAgainLater();
}

void THandOverQueue::RefuseWaiting() {
  // Taken off first: an answer may run the event loop no more than the code around it does.
  const QList<THandOver> refused = std::exchange(waiting_, {});
  for (const THandOver &handOver : refused)
    if (handOver.Answer)
      handOver.Answer(false);
}

void THandOverQueue::OpenWhenFree() {
  // An open under way (its load keeps the window alive) takes what came meanwhile when it ends.
  if (opening_ || holds_ > 0)
    return;
  while (!waiting_.isEmpty() && !closed_) {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      Watch(modal);
      return;
    }
    const THandOver handOver = waiting_.takeFirst();
    opening_ = true;
    const auto opened = qScopeGuard([this] { opening_ = false; });
    if (open_)
      open_(handOver.Paths);
    // A window that closed while they opened (in a dialog of the open) may have closed them
    // again: the second start opens them itself rather than lose them.
    if (handOver.Answer)
      handOver.Answer(!closed_);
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
