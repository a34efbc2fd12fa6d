#pragma once
// The run-state channel: another program of the same user (a launcher of the running app) tells
// the IDE that the app was launched or asks it to stop the app. It connects to a per-user local
// socket, writes "launched" or "close" (UTF-8) and disconnects. Anything else is ignored, and so
// is any peer that is not the same user.
#include <QObject>
#include <QString>

class QLocalServer;

namespace Mavorin::Ide {

// The tag that names the channel.
inline constexpr const char *kRunStateIdentifier = "774D6554-2B9E-4FFC-819E-7388139D7FD5";

class TRunStateListener : public QObject {
  Q_OBJECT
public:
  explicit TRunStateListener(QObject *parent = nullptr);
  ~TRunStateListener() override;

  // Starts listening on `name` (default: this user's name of the channel); false when the
  // socket cannot be made.
  bool Listen(const QString &name = QString());
  QString Name() const;
  // The socket name of this user.
  static QString DefaultName();
  // Sends one message (a launcher's side; used by tests and tools). True when it was written.
  static bool Send(const QString &name, const QByteArray &message, int timeoutMs = 3000);

signals:
  void Launched();
  void CloseRequested();

private:
  void Handle(const QByteArray &message);
  QLocalServer *server_ = nullptr;
};

} // namespace Mavorin::Ide
