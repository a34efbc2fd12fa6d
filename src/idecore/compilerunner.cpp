/*
 * Runs each compile job on one worker thread that lives as long as the runner, and carries the
 * job's reports back to the thread the runner lives on. The sink writes lines, progress text and
 * the outcome into a shared block under its mutex. A timer drains that block in Flush and emits
 * the batches. When the job returns, the worker stores the outcome and queues JobEnded, which
 * stops the timer, flushes what is left and emits Finished.
 */
#include "idecore/compilerunner.h"

#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <exception>

namespace Mavorin::IdeCore {

// Lines, Progress, ProgressChanged and Outcome are touched only under Mutex. CancelRequested is
// atomic, so Cancel and the job's polls take no lock. Both the runner and the job's sink hold the
// block by shared pointer.
struct TCompileRunner::TShared {
  std::mutex Mutex;
  QList<TCompileLine> Lines;
  QString Progress;
  bool ProgressChanged = false;
  std::atomic<bool> CancelRequested{false};
  TCompileOutcome Outcome;
};

class TCompileRunner::TSink : public TCompileSink {
public:
  explicit TSink(std::shared_ptr<TShared> shared) : shared_(std::move(shared)) {}

  // Status queues a line and also becomes the progress text. Several StatusEx calls between two
  // flushes leave only the latest text.
  void Status(const QString &text) override {
    std::lock_guard lock(shared_->Mutex);
    shared_->Lines.append({TCompileLine::Status, text});
    shared_->Progress = text;
    shared_->ProgressChanged = true;
  }
  void StatusEx(const QString &text) override {
    std::lock_guard lock(shared_->Mutex);
    shared_->Progress = text;
    shared_->ProgressChanged = true;
  }
  void Error(const QString &text) override {
    std::lock_guard lock(shared_->Mutex);
    shared_->Lines.append({TCompileLine::Error, text});
  }
  bool CancelRequested() const override { return shared_->CancelRequested.load(); }

private:
  std::shared_ptr<TShared> shared_;
};

// The thread the jobs run on, one after the other. A QThread, so that what a job starts (a
// program it awaits) finds the event dispatcher it needs.
class TCompileRunner::TWorker {
public:
  // Loop runs on the new thread. The thread is started in the body, after every member that Loop
  // uses is built.
  TWorker() : thread_(QThread::create([this] { Loop(); })) {
    thread_->setObjectName(QStringLiteral("Compile"));
    thread_->start();
  }
  // Lets a job handed over already run, then ends the thread.
  ~TWorker() {
    {
      // Setting quit_ under the mutex means Loop's wait predicate cannot miss it between its check
      // and its sleep.
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_->wait();
  }
  // next_ holds one job. Start hands over a job only while none runs, so a waiting job is not
  // overwritten.
  void Run(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      next_ = std::move(job);
    }
    wake_.notify_one();
  }

private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        // When both a job and quit_ are there, the job goes first, so the destructor lets a
        // handed-over job run before Loop returns.
        wake_.wait(lock, [this] { return quit_ || next_; });
        if (!next_)
          return;
        job = std::move(next_);
        next_ = nullptr;
      }
      // The job runs outside the lock, so Run and the destructor are not blocked for the length of
      // a compile.
      job();
    }
  }

  std::unique_ptr<QThread> thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> next_;
  bool quit_ = false;
};

TCompileRunner::TCompileRunner(QObject *parent, int intervalMs)
    : QObject(parent), timer_(new QTimer(this)) {
  qRegisterMetaType<TCompileLine>();
  qRegisterMetaType<TCompileOutcome>();
  timer_->setInterval(intervalMs);
  // Flush runs on each timeout; at the default 50 ms that is at most 20 batches a second.
  connect(timer_, &QTimer::timeout, this, &TCompileRunner::Flush);
}

TCompileRunner::~TCompileRunner() {
  // Cancel comes first so the job stops at its next status check; the reset then waits for the
  // thread.
  Cancel();
  worker_.reset(); // the job ends, then the thread; its report to this object is dropped
}

bool TCompileRunner::Start(TJob job) {
  if (running_)
    return false;
  // A fresh block for each compile, so lines and the cancel flag of the last one do not carry
  // over.
  shared_ = std::make_shared<TShared>();
  std::shared_ptr<TShared> shared = shared_;
  if (!worker_)
    worker_ = std::make_unique<TWorker>();
  running_ = true;
  timer_->start();
  worker_->Run([this, shared, job = std::move(job)]() mutable {
    TCompileOutcome outcome;
    {
      // The sink and the job are destroyed at the end of this scope, before the outcome is stored
      // and JobEnded is queued.
      TSink sink(shared);
      TJob running = std::move(job);
      try {
        outcome = running(sink);
      } catch (const std::exception &e) {
        sink.Error(QString::fromLocal8Bit(e.what()));
        outcome = TCompileOutcome{};
        outcome.ErrorCount = 1;
      } catch (...) {
        sink.Error(QStringLiteral("Unknown error"));
        outcome = TCompileOutcome{};
        outcome.ErrorCount = 1;
      }
    } // the job and what it holds (the compiler) are gone before the end is reported
    {
      std::lock_guard lock(shared->Mutex);
      shared->Outcome = outcome;
    }
    QMetaObject::invokeMethod(this, &TCompileRunner::JobEnded, Qt::QueuedConnection);
  });
  return true;
}

void TCompileRunner::Cancel() {
  if (std::shared_ptr<TShared> shared = shared_)
    shared->CancelRequested.store(true);
}

bool TCompileRunner::IsCancelRequested() const {
  return shared_ && shared_->CancelRequested.load();
}

void TCompileRunner::Flush() {
  if (!shared_)
    return;
  QList<TCompileLine> lines;
  QString progress;
  bool progressChanged = false;
  {
    std::lock_guard lock(shared_->Mutex);
    // The swap takes every queued line and leaves the shared list empty. The signals are emitted
    // after the lock is released.
    lines.swap(shared_->Lines);
    progressChanged = shared_->ProgressChanged;
    progress = shared_->Progress;
    shared_->ProgressChanged = false;
  }
  if (progressChanged)
    emit ProgressText(progress);
  if (!lines.isEmpty())
    emit LinesReady(lines);
}

void TCompileRunner::JobEnded() {
  if (!running_)
    return;
  timer_->stop();
  // With the timer stopped, this last flush hands over lines reported after the last tick, before
  // Finished.
  Flush();
  TCompileOutcome outcome;
  {
    std::lock_guard lock(shared_->Mutex);
    outcome = shared_->Outcome;
  }
  // running_ is cleared before Finished, so a slot on Finished may Start the next compile.
  running_ = false;
  emit Finished(outcome);
}

} // namespace Mavorin::IdeCore
