// The compile runner: a job on a worker thread whose lines reach the window in order, in few
// batches, all of them before the end is reported; cancel; failures of the job itself.
#include "idecore/compilerunner.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Mavorin::IdeCore;

namespace {

struct TRecorder {
  QList<TCompileLine> Lines;
  int Batches = 0;
  QStringList Progress;
  bool Finished = false;
  int LinesAtFinish = -1;
  TCompileOutcome Outcome;

  explicit TRecorder(TCompileRunner &runner) {
    QObject::connect(&runner, &TCompileRunner::LinesReady, [this](const QList<TCompileLine> &l) {
      EXPECT_FALSE(Finished) << "lines after the end";
      Lines += l;
      ++Batches;
    });
    QObject::connect(&runner, &TCompileRunner::ProgressText,
                     [this](const QString &text) { Progress << text; });
    QObject::connect(&runner, &TCompileRunner::Finished, [this](const TCompileOutcome &o) {
      Finished = true;
      LinesAtFinish = static_cast<int>(Lines.size());
      Outcome = o;
    });
  }

  // Runs the event loop until the job ended (as long as a hang allows).
  void Wait(TCompileRunner &runner) {
    QEventLoop loop;
    QObject::connect(&runner, &TCompileRunner::Finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(Mavorin::Test::kHangGuardMs, &loop, &QEventLoop::quit);
    if (!Finished)
      loop.exec();
    ASSERT_TRUE(Finished);
  }
};

} // namespace

TEST(CompileRunner, EveryLineArrivesInOrderInFewBatchesBeforeTheEnd) {
  // Lines are handed to the window on the runner's clock, never one by one: with a clock that
  // does not tick while the job runs, however long it takes, they all come in one batch at its
  // end.
  TCompileRunner runner(nullptr, 60 * 60 * 1000);
  TRecorder recorder(runner);
  const Qt::HANDLE windowThread = QThread::currentThreadId();
  std::atomic<bool> ranElsewhere{false};
  std::atomic<int> ticks{0};
  QTimer ticker; // the window's own timers keep running during the compile
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);

  ASSERT_TRUE(runner.Start([&](TCompileSink &sink) {
    ranElsewhere = QThread::currentThreadId() != windowThread;
    for (int i = 0; i < 400; ++i) {
      sink.Status(QStringLiteral("line %1").arg(i));
      if (i % 50 == 0)
        sink.Error(QStringLiteral("error %1").arg(i));
      sink.StatusEx(QStringLiteral("label %1").arg(i));
      if (i % 4 == 0)
        QThread::msleep(1);
    }
    // The job ends once the window's timer has ticked meanwhile.
    Mavorin::Test::WaitUntil([&] { return ticks > 0; });
    TCompileOutcome outcome;
    outcome.Success = true;
    outcome.ErrorCount = 8;
    return outcome;
  }));
  EXPECT_TRUE(runner.IsRunning());
  EXPECT_FALSE(runner.Start([](TCompileSink &) { return TCompileOutcome{}; }));
  recorder.Wait(runner);

  EXPECT_TRUE(ranElsewhere);
  EXPECT_FALSE(runner.IsRunning());
  ASSERT_EQ(recorder.Lines.size(), 408);
  ASSERT_EQ(recorder.LinesAtFinish, 408);
  int next = 0;
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(recorder.Lines[next].Kind, TCompileLine::Status);
    EXPECT_EQ(recorder.Lines[next++].Text, QStringLiteral("line %1").arg(i));
    if (i % 50 == 0) {
      EXPECT_EQ(recorder.Lines[next].Kind, TCompileLine::Error);
      EXPECT_EQ(recorder.Lines[next++].Text, QStringLiteral("error %1").arg(i));
    }
  }
  EXPECT_EQ(recorder.Batches, 1); // batched, not one hand-over per line
  ASSERT_FALSE(recorder.Progress.isEmpty());
  EXPECT_EQ(recorder.Progress.last(), "label 399");
  EXPECT_TRUE(recorder.Outcome.Success);
  EXPECT_EQ(recorder.Outcome.ErrorCount, 8);
  EXPECT_FALSE(recorder.Outcome.Built()); // errors make a failed build
  EXPECT_GT(ticks, 0);
}

TEST(CompileRunner, CancelReachesTheJobAndTheRunnerIsReusable) {
  TCompileRunner runner;
  TRecorder recorder(runner);
  ASSERT_TRUE(runner.Start([](TCompileSink &sink) {
    TCompileOutcome outcome;
    for (int i = 0; i < 100000 && !sink.CancelRequested(); ++i) {
      sink.Status(QStringLiteral("step"));
      QThread::msleep(1);
    }
    outcome.Cancelled = sink.CancelRequested();
    return outcome;
  }));
  QObject::connect(&runner, &TCompileRunner::LinesReady, &runner, [&] { runner.Cancel(); });
  recorder.Wait(runner);
  EXPECT_TRUE(recorder.Outcome.Cancelled);
  EXPECT_FALSE(recorder.Outcome.Built());

  // A new job starts with the flag cleared.
  TRecorder second(runner);
  ASSERT_TRUE(runner.Start([](TCompileSink &sink) {
    TCompileOutcome outcome;
    outcome.Success = !sink.CancelRequested();
    return outcome;
  }));
  EXPECT_FALSE(runner.IsCancelRequested());
  second.Wait(runner);
  EXPECT_TRUE(second.Outcome.Built());
}

TEST(CompileRunner, AnExceptionOfTheJobIsAFailedBuildWithItsText) {
  TCompileRunner runner;
  TRecorder recorder(runner);
  ASSERT_TRUE(runner.Start([](TCompileSink &sink) -> TCompileOutcome {
    sink.Status(QStringLiteral("before"));
    throw std::runtime_error("disk on fire");
  }));
  recorder.Wait(runner);
  ASSERT_EQ(recorder.Lines.size(), 2);
  EXPECT_EQ(recorder.Lines[1].Kind, TCompileLine::Error);
  EXPECT_EQ(recorder.Lines[1].Text, "disk on fire");
  EXPECT_FALSE(recorder.Outcome.Built());
  EXPECT_EQ(recorder.Outcome.ErrorCount, 1);
}

TEST(CompileRunner, DestroyingTheRunnerCancelsAndWaitsForTheJob) {
  std::atomic<bool> jobEnded{false};
  {
    TCompileRunner runner;
    ASSERT_TRUE(runner.Start([&](TCompileSink &sink) {
      while (!sink.CancelRequested())
        QThread::msleep(1);
      QThread::msleep(20);
      jobEnded = true;
      return TCompileOutcome{};
    }));
    QThread::msleep(10);
  }
  EXPECT_TRUE(jobEnded);
}

// Compile after compile runs on one thread: a thread made for each compile takes memory of its
// own, which the next compile's new thread does not find again, so the process grew with every
// compile. The runner's end ends it.
TEST(CompileRunner, EveryJobRunsOnTheThreadOfTheFirstAndTheEndEndsIt) {
  const auto threadIds = [] {
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  };
  QList<long> ran;
  {
    TCompileRunner runner;
    for (int i = 0; i < 3; ++i) {
      TRecorder recorder(runner);
      ASSERT_TRUE(runner.Start([&ran](TCompileSink &) {
        ran << ::syscall(SYS_gettid);
        TCompileOutcome outcome;
        outcome.Success = true;
        return outcome;
      }));
      recorder.Wait(runner);
      EXPECT_TRUE(recorder.Outcome.Built());
    }
    ASSERT_EQ(ran.size(), 3);
    EXPECT_EQ(ran[1], ran[0]);
    EXPECT_EQ(ran[2], ran[0]);
    EXPECT_TRUE(threadIds().contains(QString::number(ran[0]))) << "kept for the next compile";
  }
  // The thread has finished its work; the system lets it go a moment later.
  EXPECT_TRUE(Mavorin::Test::WaitUntil(
      [&] { return !threadIds().contains(QString::number(ran[0])); }))
      << "left by the runner";
}
