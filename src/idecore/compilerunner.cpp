#include "idecore/compilerunner.h"

#include <QTimer>
#include <exception>

namespace Mavorin::IdeCore {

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

TCompileRunner::TCompileRunner(QObject *parent, int intervalMs)
    : QObject(parent), timer_(new QTimer(this)) {
  qRegisterMetaType<TCompileLine>();
  qRegisterMetaType<TCompileOutcome>();
  timer_->setInterval(intervalMs);
  connect(timer_, &QTimer::timeout, this, &TCompileRunner::Flush);
}

TCompileRunner::~TCompileRunner() {
  if (thread_) {
    Cancel();
    thread_->wait();
    delete thread_;
  }
}

bool TCompileRunner::Start(TJob job) {
  if (running_)
    return false;
  shared_ = std::make_shared<TShared>();
  std::shared_ptr<TShared> shared = shared_;
  thread_ = QThread::create([shared, job = std::move(job)] {
    TSink sink(shared);
    TCompileOutcome outcome;
    try {
      outcome = job(sink);
    } catch (const std::exception &e) {
      sink.Error(QString::fromLocal8Bit(e.what()));
      outcome = TCompileOutcome{};
      outcome.ErrorCount = 1;
    } catch (...) {
      sink.Error(QStringLiteral("Unknown error"));
      outcome = TCompileOutcome{};
      outcome.ErrorCount = 1;
    }
    std::lock_guard lock(shared->Mutex);
    shared->Outcome = outcome;
  });
  thread_->setObjectName(QStringLiteral("Compile"));
  connect(thread_, &QThread::finished, this, &TCompileRunner::JobEnded, Qt::QueuedConnection);
  running_ = true;
  timer_->start();
  thread_->start();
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
  if (!thread_)
    return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  timer_->stop();
  Flush();
  TCompileOutcome outcome;
  {
    std::lock_guard lock(shared_->Mutex);
    outcome = shared_->Outcome;
  }
  running_ = false;
  emit Finished(outcome);
}

} // namespace Mavorin::IdeCore
