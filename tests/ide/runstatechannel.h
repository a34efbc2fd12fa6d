#pragma once
// Whether the IDE has handled every message sent to its run-state channel so far: a test waits
// for that, not for a while, before it looks at what the messages did (or did not do).
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <poll.h>

namespace Mavorin::Test {

// No connection to a channel below `owner` waits in the system to be taken, and none taken is
// left open or unread. A peer that keeps its connection open keeps it false.
inline bool RunStateMessagesHandled(const QObject &owner) {
  const QList<QLocalServer *> servers = owner.findChildren<QLocalServer *>();
  for (QLocalServer *server : servers) {
    pollfd waiting{int(server->socketDescriptor()), POLLIN, 0};
    if (::poll(&waiting, 1, 0) != 0 || server->hasPendingConnections() ||
        !server->findChildren<QLocalSocket *>().isEmpty())
      return false;
  }
  return !servers.isEmpty();
}

} // namespace Mavorin::Test
