#pragma once
// Runs one compile of the IDE on a worker thread while the window stays responsive. The compile
// itself is a job (a function) that reports through a sink; its lines are queued and handed to
// the window in batches, at most about 20 times a second, in order and without dropping one. A
// cancel is an atomic flag the job reads at each status report. The worker thread is made with
// the first job and kept until the runner goes: every later compile runs on it (a thread made for
// each compile would leave memory behind in the process with each one).
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;

namespace Mavorin::IdeCore {

struct TCompileLine {
  enum TKind { Status, Error };
  TKind Kind = Status;
  QString Text;
};

struct TCompileOutcome {
  bool Success = false;   // every stage ran
  bool Cancelled = false; // the job stopped on a cancel
  int ErrorCount = 0;     // error lines the job reported
  // A compile the window reports as built: it ran to its end without an error or a cancel.
  bool Built() const { return Success && !Cancelled && ErrorCount == 0; }
};

// What a running job reports through; called on the worker thread.
class TCompileSink {
public:
  virtual ~TCompileSink() = default;
  // A status line (shown in the progress window and written to the messages).
  virtual void Status(const QString &text) = 0;
  // A status text for the progress window only.
  virtual void StatusEx(const QString &text) = 0;
  virtual void Error(const QString &text) = 0;
  // True once a cancel was asked for.
  virtual bool CancelRequested() const = 0;
};

class TCompileRunner : public QObject {
  Q_OBJECT
public:
  using TJob = std::function<TCompileOutcome(TCompileSink &sink)>;

  // `intervalMs`: the least time between two batches handed to the window.
  explicit TCompileRunner(QObject *parent = nullptr, int intervalMs = 50);
  // Waits for a running job (asking it to cancel first) and ends the worker thread: neither
  // outlives the runner.
  ~TCompileRunner() override;

  // Starts `job` on the worker thread; false (and nothing started) while a job runs. Finished
  // comes once the job and everything it holds are gone.
  bool Start(TJob job);
  // Asks the running job to stop at its next status report. Safe from any thread.
  void Cancel();
  bool IsRunning() const { return running_; }
  bool IsCancelRequested() const;

signals:
  // Queued lines, in the order the job reported them.
  void LinesReady(const QList<Mavorin::IdeCore::TCompileLine> &lines);
  // The latest status text (of Status or StatusEx) since the last batch.
  void ProgressText(const QString &text);
  // The job ended; every line it reported has been handed over before. An exception that left
  // the job counts as a failed compile (its text is the last error line).
  void Finished(const Mavorin::IdeCore::TCompileOutcome &outcome);

private:
  struct TShared;
  class TSink;
  class TWorker;
  void Flush();
  void JobEnded();

  std::shared_ptr<TShared> shared_;
  std::unique_ptr<TWorker> worker_;
  QTimer *timer_;
  bool running_ = false;
};

} // namespace Mavorin::IdeCore

Q_DECLARE_METATYPE(Mavorin::IdeCore::TCompileLine)
Q_DECLARE_METATYPE(Mavorin::IdeCore::TCompileOutcome)
