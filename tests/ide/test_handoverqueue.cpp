// Files handed over by a second start wait while a dialog of the IDE is open, and while earlier
// ones are being opened: they open, in the order they came, once the last dialog has closed and
// the code that showed it has gone on (it may ask again), never inside a dialog's own event loop.
#include "ide/handoverqueue.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using Mavorin::Ide::THandOverQueue;

namespace {

// Shows a modal dialog named `name` and runs `whileOpen` in its own event loop, then closes it;
// the log gets "<name> closed" when the code that showed it goes on.
void Ask(QStringList &log, const QString &name, const std::function<void()> &whileOpen) {
  QDialog dialog;
  dialog.setObjectName(name);
  QTimer::singleShot(0, &dialog, [&] {
    whileOpen();
    dialog.accept();
  });
  dialog.exec();
  log << name + " closed";
}

// Runs the event loop until nothing is posted any more.
void Settle() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

} // namespace

TEST(HandOverQueue, HandOversWaitForTheLastDialogAndOpenInOrder) {
  QStringList log;
  THandOverQueue *queue = nullptr;
  // Opening a file may itself ask (an error, a load that keeps the window alive).
  std::function<void(const QStringList &)> whileOpening;
  THandOverQueue owned([&](const QStringList &paths) {
    log << "open " + paths.join(',');
    if (whileOpening) {
      const auto ask = std::move(whileOpening);
      whileOpening = nullptr;
      ask(paths);
    }
    log << "opened " + paths.join(',');
  });
  queue = &owned;

  const struct {
    const char *Name;
    std::function<void()> Gesture;
    QStringList Log;
  } cases[] = {
      {"no dialog: at once", [&] { queue->Add({"a"}); }, {"open a", "opened a"}},
      {"a dialog: once it closed and its code went on",
       [&] { Ask(log, "Save", [&] { queue->Add({"a"}); }); },
       {"Save closed", "open a", "opened a"}},
      {"the command asks again at once: after its next dialog",
       [&] {
         Ask(log, "Save", [&] { queue->Add({"a"}); });
         Ask(log, "Question", [] {});
       },
       {"Save closed", "Question closed", "open a", "opened a"}},
      {"a dialog over another: after the one below",
       [&] {
         Ask(log, "Close", [&] {
           Ask(log, "Save", [&] { queue->Add({"a"}); });
           Settle();
           log << "still asking";
         });
       },
       {"Save closed", "still asking", "Close closed", "open a", "opened a"}},
      {"two while asked: in the order they came, one by one",
       [&] {
         Ask(log, "Save", [&] {
           queue->Add({"a", "b"});
           queue->Add({"c"});
         });
       },
       {"Save closed", "open a,b", "opened a,b", "open c", "opened c"}},
      {"one while another opens and asks: after that open",
       [&] {
         whileOpening = [&](const QStringList &) {
           Ask(log, "Error", [&] { queue->Add({"b"}); });
           Settle();
         };
         queue->Add({"a"});
       },
       {"open a", "Error closed", "opened a", "open b", "opened b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    log.clear();
    c.Gesture();
    Settle();
    EXPECT_EQ(log, c.Log);
    EXPECT_TRUE(queue->Waiting().isEmpty());
  }

  // A window closed while they wait drops them: nothing opens into it.
  log.clear();
  Ask(log, "Exit", [&] {
    queue->Add({"a"});
    EXPECT_EQ(queue->Waiting(), QStringList{"a"});
    queue->Clear();
  });
  Settle();
  EXPECT_EQ(log, QStringList{"Exit closed"});
}
