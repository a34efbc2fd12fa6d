#include "ide/singleinstance.h"

#include "shared/programpaths.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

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

bool TSingleInstance::Listen(std::function<void(const QStringList &)> onPaths) {
  if (server_)
    return true;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ServerName();
  QLocalServer::removeServer(name); // a socket left by a crashed IDE (we hold the lock)
  if (!server_->listen(name))
    return false;
  connect(server_, &QLocalServer::newConnection, this, [this, onPaths] {
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
      auto *buffer = new QByteArray;
      connect(socket, &QLocalSocket::readyRead, socket,
              [socket, buffer] { buffer->append(socket->readAll()); });
      connect(socket, &QLocalSocket::disconnected, this, [socket, buffer, onPaths] {
        buffer->append(socket->readAll());
        QStringList paths;
        const bool ok = Decode(*buffer, &paths);
        delete buffer;
        socket->deleteLater();
        if (ok && onPaths)
          onPaths(paths);
      });
    }
  });
  return true;
}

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

bool TSingleInstance::HandOver(const QStringList &paths, int timeoutMs) {
  const QByteArray message = Encode(paths);
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (socket.waitForConnected(500)) {
      socket.write(message);
      bool ok = socket.waitForBytesWritten(5000);
      socket.disconnectFromServer();
      if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(5000);
      return ok;
    }
    QThread::msleep(100);
  }
  return false;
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
