/*
 * Listens on a per-user local socket for one-word messages from other programs and turns them into
 * the Launched and CloseRequested signals. Listen sets the server up once, and each accepted
 * connection from the same uid gathers its bytes in a buffer. Only when the peer disconnects is
 * that buffer passed to Handle. Send is the matching client side: connect, write, disconnect.
 */
#include "ide/runstate.h"

#include "shared/programpaths.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace Mavorin::Ide {

namespace {

// A message is one short word; a peer that sends more is not one of ours.
constexpr qsizetype kMaxMessage = 64;

// Asks the kernel for the peer's uid through SO_PEERCRED; a negative descriptor or a failed query
// counts as another user.
bool SameUser(QLocalSocket *socket) {
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  const int fd = static_cast<int>(socket->socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return false;
  return credentials.uid == ::getuid();
}

} // namespace

TRunStateListener::TRunStateListener(QObject *parent) : QObject(parent) {}

TRunStateListener::~TRunStateListener() {
  if (server_)
    server_->close();
}

// The absolute config folder path is hashed with SHA-1, and the first 16 of its 40 hex digits
// follow the tag, so each config folder gets its own socket.
QString TRunStateListener::DefaultName() {
  const QByteArray key =
      QFileInfo(Shared::TProgramPaths::GetUserConfigDir()).absoluteFilePath().toUtf8();
  return QString::fromLatin1(kRunStateIdentifier) + QLatin1Char('-') +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

QString TRunStateListener::Name() const {
  return server_ ? server_->serverName() : QString();
}

bool TRunStateListener::Listen(const QString &name) {
  // A second call keeps the first socket, even when it names another one.
  if (server_)
    return true;
  const QString socketName = name.isEmpty() ? DefaultName() : name;
  auto *server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(socketName); // left by an IDE that crashed
  if (!server->listen(socketName)) {
    delete server;
    return false;
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
      if (!SameUser(socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      // Shared by both handlers, so the disconnect handler sees everything read so far.
      auto buffer = std::make_shared<QByteArray>();
      connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        if (buffer->size() > kMaxMessage)
          socket->abort();
      });
      // A peer that disconnects without writing gives an empty message, which matches neither
      // word.
      connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        socket->deleteLater();
        Handle(*buffer);
      });
    }
  });
  return true;
}

void TRunStateListener::Handle(const QByteArray &message) {
  // A buffer that grew past the limit before the abort is dropped here.
  if (message.size() > kMaxMessage)
    return;
  const QString text = QString::fromUtf8(message);
  if (text == QLatin1String("launched"))
    emit Launched();
  else if (text == QLatin1String("close"))
    emit CloseRequested();
}

bool TRunStateListener::Send(const QString &name, const QByteArray &message, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs))
    return false;
  socket.write(message);
  const bool ok = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  // Waits only when the disconnect did not finish at once; the result reflects the write alone.
  if (socket.state() != QLocalSocket::UnconnectedState)
    socket.waitForDisconnected(timeoutMs);
  return ok;
}

} // namespace Mavorin::Ide
