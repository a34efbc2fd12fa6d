#pragma once
// One running IDE per user. The first process takes a lock file in the user configuration folder
// and, once its window is shown, listens on a per-user local socket (accessible to this user
// only). A later process finds the lock taken, hands its paths (made absolute) to the running IDE
// as one message and ends.
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

namespace Mavorin::Ide {

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  explicit TSingleInstance(QObject *parent = nullptr);
  ~TSingleInstance() override;

  // True when this process is the first IDE of the user (the lock is kept until destruction).
  bool TryBecomeFirst();
  // The first process: accepts hand-overs from now on; each message's paths go to onPaths.
  bool Listen(std::function<void(const QStringList &paths)> onPaths);
  // A later process: sends the paths to the running IDE, waiting up to timeoutMs for it to listen.
  bool HandOver(const QStringList &paths, int timeoutMs = 15000);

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
  std::unique_ptr<QLockFile> lock_;
  QLocalServer *server_ = nullptr;
  bool first_ = false;
};

} // namespace Mavorin::Ide
