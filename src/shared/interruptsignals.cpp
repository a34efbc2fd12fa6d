#include "shared/interruptsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Mavorin::Shared {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> received{0};
// The pipe's ends; -1 outside a scope.
std::atomic<int> wakeRead{-1};
std::atomic<int> wakeWrite{-1};
struct sigaction previous[3];

void OnSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (received.compare_exchange_strong(none, signal)) {
    // From now on each of them ends the process at once (one that was ignored stays so).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int i = 0; i < 3; ++i)
      if (previous[i].sa_handler != SIG_IGN)
        ::sigaction(kSignals[i], &dfl, nullptr);
    const int fd = wakeWrite.load();
    if (fd >= 0) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
  } else {
    // One that came before the dispositions were reset.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
  errno = savedErrno;
}

} // namespace

TInterruptScope::TInterruptScope() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead.store(fds[0]);
    wakeWrite.store(fds[1]);
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : kSignals)
    sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN)
      ::sigaction(kSignals[i], &action, nullptr);
  }
  // One that arrived before (the scope is taken again) is still told.
  if (received.load() != 0 && wakeWrite.load() >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite.load(), &byte, 1);
  }
}

TInterruptScope::~TInterruptScope() {
  for (int i = 0; i < 3; ++i)
    ::sigaction(kSignals[i], &previous[i], nullptr);
  const int w = wakeWrite.exchange(-1);
  const int r = wakeRead.exchange(-1);
  if (w >= 0)
    ::close(w);
  if (r >= 0)
    ::close(r);
}

int TInterruptScope::Received() {
  return received.load();
}

int TInterruptScope::WakeFd() {
  return wakeRead.load();
}

const char *TInterruptScope::Name(int signal) {
  switch (signal) {
  case SIGTERM:
    return "SIGTERM";
  case SIGINT:
    return "SIGINT";
  case SIGHUP:
    return "SIGHUP";
  default:
    return "a signal";
  }
}

} // namespace Mavorin::Shared
