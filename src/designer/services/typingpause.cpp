#include "designer/services/typingpause.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>
#include <vector>

namespace Mavorin::Designtime {

namespace {

struct TWaiting {
  QPointer<QObject> Receiver;
  std::function<void()> Run;
};

int typedDepth = 0;
std::vector<TWaiting> waiting;

// The pause's timer, made with the first typed edit; restarted by every one.
QTimer &Timer() {
  static QTimer *timer = [] {
    auto *t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(TypingPause::kPauseMs);
    QObject::connect(t, &QTimer::timeout, t, [] { TypingPause::RunNow(); });
    return t;
  }();
  return *timer;
}

} // namespace

TTypedEdit::TTypedEdit() { ++typedDepth; }

TTypedEdit::~TTypedEdit() {
  --typedDepth;
  if (typedDepth == 0 && !waiting.empty())
    Timer().start();
}

namespace TypingPause {

bool InTypedEdit() { return typedDepth > 0; }

void AtPause(QObject *receiver, std::function<void()> run) {
  for (TWaiting &w : waiting)
    if (w.Receiver == receiver) {
      w.Run = std::move(run);
      return;
    }
  waiting.push_back({receiver, std::move(run)});
}

bool Waiting() {
  for (const TWaiting &w : waiting)
    if (w.Receiver)
      return true;
  return false;
}

void RunNow() {
  Timer().stop();
  // What runs may ask again (another typed edit inside it): it waits for the next pause.
  std::vector<TWaiting> now;
  now.swap(waiting);
  for (TWaiting &w : now)
    if (w.Receiver)
      w.Run();
}

} // namespace TypingPause

} // namespace Mavorin::Designtime
