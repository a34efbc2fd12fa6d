#include "ide/singleinstance.h"

#include "shared/programpaths.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <utility>

namespace Mavorin::Ide {

using Mavorin::Shared::TProgramPaths;

namespace {
constexpr quint32 kMagic = 0x4D56524F; // "MVRO"
}

TSingleInstance::TSingleInstance(QObject *parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() {
  if (server_)
    server_->close();
}

QString TSingleInstance::LockFilePath() {
  return TProgramPaths::GetUserConfigDir() + QStringLiteral("Mavorin.lock");
}

QString TSingleInstance::ServerName() {
  const QByteArray key = QFileInfo(TProgramPaths::GetUserConfigDir()).absoluteFilePath().toUtf8();
  return QStringLiteral("quenlix-mavorin-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

bool TSingleInstance::TryBecomeFirst() {
  // Something other than a file at the lock's place (a pipe, which the lock would open to read
  // its holder and wait on for ever) is left as it is: no lock can be held there.
  if (const QFileInfo standing(LockFilePath());
      (standing.exists() || standing.isSymLink()) && !standing.isFile()) {
    first_ = true;
    return first_;
  }
  lock_ = std::make_unique<QLockFile>(LockFilePath());
  // A running IDE keeps its lock however old it is; only a dead owner's lock is stale.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    first_ = true;
  } else if (lock_->error() == QLockFile::LockFailedError) {
    first_ = false;
  } else {
    // The folder cannot hold a lock: go on as the only IDE rather than not at all.
    first_ = true;
  }
  return first_;
}

bool TSingleInstance::Listen(std::function<void(const QStringList &, TAnswer)> onPaths) {
  onPaths_ = std::move(onPaths);
  if (server_)
    return true;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ServerName();
  QLocalServer::removeServer(name); // a socket left by a crashed IDE (we hold the lock)
  if (!server_->listen(name))
    return false;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = server_->nextPendingConnection())
      Receive(socket);
  });
  return true;
}

void TSingleInstance::Receive(QLocalSocket *socket) {
  auto buffer = std::make_shared<QByteArray>();
  auto handled = std::make_shared<bool>(false);
  const auto take = [this, socket, buffer, handled] {
    if (*handled)
      return;
    buffer->append(socket->readAll());
    QStringList paths;
    // Not all there yet (or no message of ours: the connection goes as the sender lets it go).
    if (!Decode(*buffer, &paths))
      return;
    *handled = true;
    const QPointer<QLocalSocket> guard(socket);
    const auto reply = [guard](char answer) {
      if (!guard || guard->state() != QLocalSocket::ConnectedState)
        return; // the sender went: it has nothing more to hear
      guard->write(&answer, 1);
      guard->flush();
    };
    reply(kReceived);
    TAnswer answer = [guard, reply, given = std::make_shared<bool>(false)](bool taken) {
      if (std::exchange(*given, true))
        return;
      reply(taken ? kTaken : kRefused);
      if (guard)
        guard->disconnectFromServer();
    };
    if (refusing_ || !onPaths_) {
      answer(false);
      return;
    }
    onPaths_(paths, std::move(answer));
  };
  connect(socket, &QLocalSocket::readyRead, this, take);
  connect(socket, &QLocalSocket::disconnected, this, [socket, take] {
    take(); // a sender that wrote and went without waiting (an older one) is still heard
    socket->deleteLater();
  });
  take(); // what came with the connection
}

void TSingleInstance::RefuseFromNowOn() { refusing_ = true; }

void TSingleInstance::Release() {
  if (server_) {
    server_->close();
    delete server_;
    server_ = nullptr;
  }
  if (lock_ && first_)
    lock_->unlock();
  lock_.reset();
  first_ = false;
}

TSingleInstance::THandOver TSingleInstance::HandOver(const QStringList &paths, int timeoutMs) {
  const QByteArray message = Encode(paths);
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(500)) {
      QThread::msleep(100);
      continue;
    }
    socket.write(message);
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(5000))
      return THandOver::NoAnswer;
    // That it received them comes within the time-out (a few seconds at least once connected);
    // the answer may take as long as the running IDE asks something, while it runs.
    const QDeadlineTimer receipt(std::max<qint64>(deadline.remainingTime(), 5000));
    bool received = false;
    for (;;) {
      if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(1000)) {
        for (const char c : socket.readAll()) {
          if (c == kReceived)
            received = true;
          else if (c == kTaken)
            return THandOver::Taken;
          else if (c == kRefused)
            return THandOver::Refused;
        }
        continue;
      }
      // Gone without an answer: the running IDE ended and took nothing.
      if (socket.state() != QLocalSocket::ConnectedState)
        return THandOver::Refused;
      if (!received && receipt.hasExpired())
        return THandOver::NoAnswer;
    }
  }
  return THandOver::NoAnswer;
}

bool TSingleInstance::WaitToBecomeFirst(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (TryBecomeFirst())
      return true;
    if (deadline.hasExpired())
      return false;
    QThread::msleep(100);
  }
}

QStringList TSingleInstance::AbsolutePaths(const QStringList &paths, const QString &baseDir) {
  QStringList result;
  const QDir base(baseDir);
  for (const QString &p : paths)
    result.append(QDir::cleanPath(base.absoluteFilePath(p)));
  return result;
}

QByteArray TSingleInstance::Encode(const QStringList &paths) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  out << kMagic << paths;
  return bytes;
}

bool TSingleInstance::Decode(const QByteArray &bytes, QStringList *paths) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  in >> magic;
  if (magic != kMagic)
    return false;
  QStringList read;
  in >> read;
  if (in.status() != QDataStream::Ok)
    return false;
  *paths = read;
  return true;
}

} // namespace Mavorin::Ide
