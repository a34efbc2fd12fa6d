#pragma once
// One running IDE per user. The first process takes a lock file in the user configuration folder
// and, once its window is shown, listens on a per-user local socket (accessible to this user
// only). A later process finds the lock taken, hands its paths (made absolute) to the running IDE
// as one message and waits for its answer: taken (the running IDE opened them; the later process
// ends) or refused (the running IDE's window is closing: the later process waits until the
// running one has ended, takes the lock and opens its own window).
//
// The exchange: the later process writes the message; the running IDE answers kReceived as soon
// as it has read it (the files may wait while it asks something), then kTaken or kRefused and
// lets the connection go. A connection that ends without a final answer (the running IDE ended
// meanwhile) is a refusal.
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace Mavorin::Ide {

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  explicit TSingleInstance(QObject *parent = nullptr);
  ~TSingleInstance() override;

  // The answer to one hand-over (call it once): true when the paths were taken.
  using TAnswer = std::function<void(bool taken)>;
  enum class THandOver { Taken, Refused, NoAnswer };
  static constexpr char kReceived = 'W';
  static constexpr char kTaken = 'A';
  static constexpr char kRefused = 'R';

  // True when this process is the first IDE of the user (the lock is kept until destruction).
  bool TryBecomeFirst();
  // After a refusal: waits up to timeoutMs for the running IDE to end and becomes the first.
  bool WaitToBecomeFirst(int timeoutMs);
  // The first process: accepts hand-overs from now on; each message's paths go to onPaths, with
  // the answer to give once it is known.
  bool Listen(std::function<void(const QStringList &paths, TAnswer answer)> onPaths);
  // Every later hand-over is refused at once, without reaching onPaths (the window closes).
  void RefuseFromNowOn();
  // A later process: sends the paths to the running IDE, waiting up to timeoutMs for it to
  // listen and to say it received them, then for its answer as long as it runs.
  THandOver HandOver(const QStringList &paths, int timeoutMs = 15000);

  // Gives the place up before the process ends (a restart): stops listening and unlocks, so a
  // process started afterwards becomes the first.
  void Release();

  // The socket name of this user (derived from the user configuration folder).
  static QString ServerName();
  static QString LockFilePath();
  // Relative paths resolved against baseDir; absolute ones cleaned.
  static QStringList AbsolutePaths(const QStringList &paths, const QString &baseDir);
  // The message format: a QDataStream of the path list.
  static QByteArray Encode(const QStringList &paths);
  static bool Decode(const QByteArray &bytes, QStringList *paths);

private:
  void Receive(QLocalSocket *socket);

  std::unique_ptr<QLockFile> lock_;
  QLocalServer *server_ = nullptr;
  std::function<void(const QStringList &, TAnswer)> onPaths_;
  bool refusing_ = false;
  bool first_ = false;
};

} // namespace Mavorin::Ide
