// Files handed over by a second start wait while a dialog of the IDE is open, and while earlier
// ones are being opened: they open, in the order they came, once the last dialog has closed and
// the code that showed it has gone on (it may ask again), never inside a dialog's own event loop.
#include "ide/handoverqueue.h"
#include "ide/singleinstance.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLocalSocket>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <functional>
#include <gtest/gtest.h>

using Mavorin::Ide::THandOverQueue;
using Mavorin::Ide::TSingleInstance;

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
      {"held while the window's close asks: once released, with or without a dialog between",
       [&] {
         queue->Hold();
         queue->Add({"a"});
         Ask(log, "Save", [&] { queue->Add({"b"}); });
         Settle();
         log << "still held";
         queue->Release();
       },
       {"Save closed", "still held", "open a", "opened a", "open b", "opened b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    log.clear();
    c.Gesture();
    Settle();
    EXPECT_EQ(log, c.Log);
    EXPECT_TRUE(queue->Waiting().isEmpty());
  }

  // A window closed while they wait opens nothing into it: each is refused, and so is every
  // later hand-over, at once; one opened before the close was taken.
  log.clear();
  QStringList answers;
  const auto answer = [&](const QString &name) {
    return [&answers, name](bool taken) { answers << name + (taken ? " taken" : " refused"); };
  };
  queue->Add({"a"}, answer("a"));
  Ask(log, "Exit", [&] {
    queue->Add({"b"}, answer("b"));
    queue->Add({"c"}, answer("c"));
    EXPECT_EQ(queue->Waiting(), QStringList({"b", "c"}));
    EXPECT_EQ(answers, QStringList{"a taken"}) << "answered before the close";
    queue->Close();
  });
  queue->Add({"d"}, answer("d"));
  Settle();
  EXPECT_EQ(log, QStringList({"open a", "opened a", "Exit closed"}));
  EXPECT_EQ(answers, QStringList({"a taken", "b refused", "c refused", "d refused"}));
  EXPECT_TRUE(queue->Waiting().isEmpty());

  // Held by a close that closes the window: refused, not opened as the hold ends.
  answers.clear();
  THandOverQueue held([&](const QStringList &paths) { log << "open " + paths.join(','); });
  held.Hold();
  held.Add({"f"}, answer("f"));
  Settle();
  held.Close();
  held.Release();
  Settle();
  EXPECT_EQ(answers, QStringList{"f refused"});
  EXPECT_FALSE(log.contains("open f"));

  // A queue that goes with what it holds (the window freed without its close) refuses it.
  answers.clear();
  {
    THandOverQueue going([](const QStringList &) {});
    Ask(log, "Question", [&] { going.Add({"e"}, answer("e")); });
    EXPECT_TRUE(answers.isEmpty()) << "it waits for the code that asked";
  }
  EXPECT_EQ(answers, QStringList{"e refused"});
}

// The two ends of a hand-over: the later start hears that the running IDE took its paths, or
// refused them, whenever it answers (while it asks something, the paths wait); one that ends
// without answering refused them; one that refuses from now on does so without looking. A later
// start that does not wait for the answer is heard all the same.
TEST(HandOverExchange, TheLaterStartHearsTakenOrRefused) {
  using THandOver = TSingleInstance::THandOver;
  Mavorin::Test::TempHome home;
  QList<QStringList> received;
  TSingleInstance::TAnswer pending;
  const auto onPaths = [&](const QStringList &paths, TSingleInstance::TAnswer answer) {
    received << paths;
    pending = std::move(answer);
  };
  TSingleInstance first;
  ASSERT_TRUE(first.TryBecomeFirst());
  ASSERT_TRUE(first.Listen(onPaths));
  // The later start, in a thread of its own as in a process of its own.
  const auto handOver = [](const QStringList &paths) {
    return std::async(std::launch::async, [paths] {
      TSingleInstance later;
      const bool wasFirst = later.TryBecomeFirst();
      const THandOver heard = later.HandOver(paths, Mavorin::Test::kHangGuardMs);
      return wasFirst ? THandOver::NoAnswer : heard;
    });
  };
  const auto spinUntil = [](const std::function<bool()> &done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < Mavorin::Test::kHangGuardMs) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  };
  const auto ready = [](std::future<THandOver> &f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  const struct {
    const char *What;
    std::function<void()> Answer; // once the running IDE has the paths
    THandOver Heard;
  } cases[] = {
      {"taken", [&] { pending(true); }, THandOver::Taken},
      {"refused", [&] { pending(false); }, THandOver::Refused},
      {"the running IDE ends without answering", [&] { first.Release(); }, THandOver::Refused},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    received.clear();
    pending = nullptr;
    auto heard = handOver({"/x/K3/Hello.mvr"});
    ASSERT_TRUE(spinUntil([&] { return bool(pending); }));
    EXPECT_EQ(received, QList<QStringList>{{"/x/K3/Hello.mvr"}});
    // The answer is awaited however long the running IDE asks something.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    EXPECT_FALSE(ready(heard)) << "heard before the running IDE answered";
    c.Answer();
    ASSERT_TRUE(spinUntil([&] { return ready(heard); }));
    EXPECT_EQ(heard.get(), c.Heard);
  }

  // A later start that writes and goes without waiting for an answer (an older program) still
  // has its paths taken.
  ASSERT_TRUE(first.TryBecomeFirst());
  ASSERT_TRUE(first.Listen(onPaths));
  received.clear();
  auto written = std::async(std::launch::async, [] {
    QLocalSocket socket;
    socket.connectToServer(TSingleInstance::ServerName());
    if (!socket.waitForConnected(Mavorin::Test::kHangGuardMs))
      return false;
    socket.write(TSingleInstance::Encode({"/x/K5/Hello.mvr"}));
    const bool sent = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(Mavorin::Test::kHangGuardMs);
    socket.disconnectFromServer();
    return sent;
  });
  ASSERT_TRUE(spinUntil([&] { return !received.isEmpty(); }));
  EXPECT_TRUE(written.get());
  EXPECT_EQ(received, QList<QStringList>{{"/x/K5/Hello.mvr"}});
  pending(true); // its answer reaches nobody, harmlessly

  // Refusing from now on (the window closed): answered at once, the paths reaching nobody.
  received.clear();
  first.RefuseFromNowOn();
  auto heard = handOver({"/x/K4/Hello.mvr"});
  ASSERT_TRUE(spinUntil([&] { return ready(heard); }));
  EXPECT_EQ(heard.get(), THandOver::Refused);
  EXPECT_TRUE(received.isEmpty());
}
