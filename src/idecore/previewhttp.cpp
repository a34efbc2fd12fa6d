#include "idecore/previewhttp.h"

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace Mavorin::IdeCore {

namespace {

// Waits are cut into slices this long, so that a stopped server ends its connections at once.
constexpr std::chrono::milliseconds kWaitSlice{100};
// The most a request head (request line and header block) may take; a longer one is refused.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// The longest request line and header line (line end included) the library reads; it answers a
// longer one with 414 or 400. A head within kMaxHeadBytes may hold such lines: see FitHead.
constexpr std::size_t kLibraryRequestLineMax = CPPHTTPLIB_REQUEST_URI_MAX_LENGTH;
constexpr std::size_t kLibraryHeaderLineMax = CPPHTTPLIB_HEADER_MAX_LENGTH;
// How long a refused connection is drained before it is closed: closing it with request bytes
// unread would reset it, and the client could lose the answer.
constexpr std::chrono::milliseconds kDrainTime{1000};
// How long a worker that answered a request waits for the next one on the same connection.
constexpr std::chrono::milliseconds kLinger{10};
// Connections waiting for a request head (or for room to write) at once; beyond this the longest
// waiting one is closed.
constexpr std::size_t kMaxWaiting = 1024;
// The most of a body a worker reads from its reader at once.
constexpr std::size_t kBodyChunk = 64 * 1024;

using TClock = std::chrono::steady_clock;

std::chrono::microseconds Duration(time_t sec, time_t usec) {
  return std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

void AddressOf(int sock, bool peer, std::string &ip, int &port) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  ip.clear();
  port = 0;
  const int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr *>(&address), &length)
                       : ::getsockname(sock, reinterpret_cast<sockaddr *>(&address), &length);
  if (got != 0)
    return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto *in = reinterpret_cast<const sockaddr_in *>(&address);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
    port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto *in = reinterpret_cast<const sockaddr_in6 *>(&address);
    ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof(text));
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

void CloseSocket(int sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

// True when `bytes` holds a whole request head: the request line and headers up to the empty
// line that ends them.
bool HeadComplete(const std::string &bytes) {
  return bytes.find("\n\r\n") != std::string::npos || bytes.find("\n\n") != std::string::npos;
}

// One connection while a worker answers its request. The request head is in the buffer already;
// the body (if any) has to arrive by `deadline`, the time of the request that began with its
// first byte. A client that stops sending is dropped then.
class TConnection final : public httplib::Stream {
public:
  TConnection(int sock, const std::atomic<socket_t> &listener, std::string bytes,
              TClock::time_point deadline, TClock::duration writeTime)
      : sock_(sock), listener_(listener), writeTime_(writeTime), deadline_(deadline),
        buffer_(std::move(bytes)) {}

  // The time of the last request ran out before it arrived whole.
  bool Late() const { return late_; }
  // What arrived after the request just answered (the start of the next one).
  std::string TakeRest() {
    std::string rest = buffer_.substr(pos_);
    buffer_.clear();
    pos_ = 0;
    return rest;
  }

  bool is_readable() const override { return pos_ < buffer_.size() || WaitForRequestBytes(); }
  bool is_writable() const override { return Wait(POLLOUT, TClock::now() + writeTime_); }

  ssize_t read(char *ptr, size_t size) override {
    if (pos_ == buffer_.size()) {
      if (!WaitForRequestBytes())
        return -1;
      buffer_.resize(kChunk);
      ssize_t n;
      do
        n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
      while (n < 0 && errno == EINTR);
      buffer_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      pos_ = 0;
      if (n <= 0)
        return n;
    }
    const std::size_t count = std::min(size, buffer_.size() - pos_);
    std::memcpy(ptr, buffer_.data() + pos_, count);
    pos_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char *ptr, size_t size) override {
    if (!is_writable())
      return -1;
    ssize_t n;
    do
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string &ip, int &port) const override {
    AddressOf(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string &ip, int &port) const override {
    AddressOf(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

private:
  static constexpr std::size_t kChunk = 16 * 1024;

  bool WaitForRequestBytes() const {
    if (Wait(POLLIN, deadline_))
      return true;
    late_ = TClock::now() >= deadline_;
    return false;
  }

  // Polls for `events` until `until`; gives up early when the server stops listening.
  bool Wait(short events, TClock::time_point until) const {
    for (;;) {
      if (listener_.load() == INVALID_SOCKET)
        return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - TClock::now());
      if (left.count() <= 0)
        return false;
      pollfd entry{sock_, events, 0};
      const int got = ::poll(&entry, 1, static_cast<int>(std::min(left, kWaitSlice).count()));
      if (got > 0)
        return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
      if (got < 0 && errno != EINTR)
        return false;
    }
  }

  int sock_;
  const std::atomic<socket_t> &listener_;
  TClock::duration writeTime_;
  TClock::time_point deadline_;
  mutable bool late_ = false;
  std::string buffer_;
  std::size_t pos_ = 0;
};

// The name of a header line's field in lower case, as the library takes it: all before the colon.
// Empty for a line without one.
std::string FieldName(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos)
    return std::string();
  std::string name(line.substr(0, colon));
  for (char &c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Header fields that frame the request or that its answer depends on (lower case).
bool FieldReadHere(const std::string &name) {
  for (const char *read : {"host", "content-length", "transfer-encoding", "connection", "expect",
                           "range"})
    if (name == read)
      return true;
  return false;
}

// The value of a header line: what follows the colon, without the blanks and the line end around
// it.
std::string FieldValue(std::string_view line) {
  std::size_t begin = line.find(':') + 1;
  std::size_t end = line.size();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (begin < end && blank(line[begin]))
    ++begin;
  while (end > begin && blank(line[end - 1]))
    --end;
  return std::string(line.substr(begin, end - begin));
}

// What of a request head goes round the library: it refuses a Range header it cannot parse with
// 416, before any handler is asked (a header it cannot use is to be ignored), and a target whose
// query holds a second '?' with 400. The handlers get both back as they came.
struct TAside {
  std::string Target;              // the request target, when the library sees it without its query
  std::vector<std::string> Ranges; // the values of the Range fields, in their order
};

// Makes the request head at the start of `bytes` (a whole one) a head the library reads. A
// header line longer than the library takes is left out when its field is one that nothing
// here reads (a large Cookie, say: a file is answered by its path alone). The query of the
// target and the Range fields are set aside (see TAside). Returns 0, or the status that refuses
// the request: 414 for a request line longer than the library takes, 431 for such a line of a
// field the request needs.
int FitHead(std::string &bytes, TAside &aside) {
  std::size_t pos = 0;
  for (bool requestLine = true;; requestLine = false) {
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos)
      return 0;
    const std::size_t length = end + 1 - pos;
    const std::string_view line(bytes.data() + pos, length);
    if (requestLine) {
      if (length > kLibraryRequestLineMax)
        return 414;
      // "METHOD target version": the target is the second word.
      const std::size_t method = line.find(' ');
      const std::size_t target = line.find_first_not_of(' ', method);
      const std::size_t targetEnd = line.find_first_of(" \r\n", target);
      const std::size_t query = line.find('?', target);
      if (method != std::string_view::npos && target != std::string_view::npos &&
          targetEnd != std::string_view::npos && query > target && query < targetEnd) {
        aside.Target = std::string(line.substr(target, targetEnd - target));
        bytes.erase(pos + query, targetEnd - query);
        pos = bytes.find('\n', pos) + 1;
        continue;
      }
    } else if (line == "\n" || line == "\r\n") {
      return 0;
    } else {
      const std::string name = FieldName(line);
      if (length > kLibraryHeaderLineMax && FieldReadHere(name))
        return 431;
      if (name == "range")
        aside.Ranges.push_back(FieldValue(line));
      if (length > kLibraryHeaderLineMax || name == "range") {
        bytes.erase(pos, length);
        continue;
      }
    }
    pos = end + 1;
  }
}

// Answers a request that is refused before the library sees it, and stops sending: the
// connection is drained until the client closes it (or kDrainTime), then closed.
void SendRefusal(int sock, int status) {
  static const char tooLarge[] = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                 "Content-Length: 0\r\nConnection: close\r\n\r\n";
  static const char uriTooLong[] = "HTTP/1.1 414 URI Too Long\r\n"
                                   "Content-Length: 0\r\nConnection: close\r\n\r\n";
  const std::string_view answer = status == 414 ? std::string_view(uriTooLong, sizeof(uriTooLong) - 1)
                                                : std::string_view(tooLarge, sizeof(tooLarge) - 1);
  ::send(sock, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(sock, SHUT_WR);
}

// Set by the request handlers of a worker: the connection closes after the answer (the request
// was refused before its body was read).
thread_local bool closeAfterAnswer = false;

// Set by the request handlers of a worker: the body the connection sends after the answer's head.
struct TPendingBody {
  TPreviewHttpServer::TBodyReader Read;
  std::uint64_t Length = 0;
};
thread_local std::optional<TPendingBody> pendingBody;

// True when `sock` has room to write now (or is broken, so that a write fails at once).
bool RoomToWrite(int sock) {
  pollfd entry{sock, POLLOUT, 0};
  return ::poll(&entry, 1, 0) > 0 && entry.revents != 0;
}

} // namespace

// A body being sent: what the connection has taken of it, and what is done once it has all.
struct TPreviewHttpServer::TSending {
  TBodyReader Read;
  std::uint64_t Length = 0;
  std::uint64_t Sent = 0;
  bool CloseWhenSent = false;
};

// A kept or new connection between requests, as the dispatcher holds it.
struct TPreviewHttpServer::TWaiting {
  int Sock = -1;
  std::string Bytes;          // the part of the next request that arrived already
  TClock::time_point Until;   // dropped then: the idle time, or the head's time from its first byte
  bool Started = false;       // a byte of the next request has arrived
  std::size_t RequestsLeft = 0;
  bool Draining = false;      // refused: read and dropped until the client closes, or Until
  // Waits for room to write (until Until, the write time-out): to send on the body, or, without
  // one, to answer the request whose head is in Bytes.
  bool WaitsForRoom = false;
  std::unique_ptr<TSending> Body; // an answer's body still to be sent
};

void TPreviewHttpServer::Refuse(TWaiting &w, int status) {
  SendRefusal(w.Sock, status);
  w.Bytes.clear();
  w.Draining = true;
  w.Until = TClock::now() + kDrainTime;
}

void TPreviewHttpServer::CloseAfterAnswer() { closeAfterAnswer = true; }

void TPreviewHttpServer::SendBody(const httplib::Request &req, httplib::Response &res,
                                  std::uint64_t length, const std::string &type, TBodyReader read) {
  res.set_header("Content-Type", type);
  res.set_header("Content-Length", std::to_string(length));
  if (req.method == "HEAD" || length == 0)
    return;
  pendingBody = TPendingBody{std::move(read), length};
}

std::chrono::microseconds TPreviewHttpServer::WriteTimeOut() const {
  return Duration(write_timeout_sec_, write_timeout_usec_);
}

TPreviewHttpServer::TPreviewHttpServer() {
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
    wake_[0] = wake_[1] = -1;
}

TPreviewHttpServer::~TPreviewHttpServer() {
  Close();
  EndWorkers();
  for (int fd : wake_)
    if (fd >= 0)
      ::close(fd);
}

TPreviewThreads::TPreviewThreads(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    slots_.push_back(std::make_unique<TSlot>());
    TSlot *slot = slots_.back().get();
    threads_.emplace_back([this, slot] { Work(*slot); });
  }
}

TPreviewThreads::~TPreviewThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  for (const auto &slot : slots_)
    slot->Wake.notify_one();
  for (std::thread &thread : threads_)
    thread.join();
}

void TPreviewThreads::Run(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (idle_.empty()) {
    waiting_.push_back(std::move(job));
    return;
  }
  TSlot *slot = idle_.back();
  idle_.pop_back();
  slot->Job = std::move(job);
  slot->Wake.notify_one();
}

std::size_t TPreviewThreads::Resting() {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

void TPreviewThreads::Work(TSlot &slot) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!waiting_.empty()) {
      slot.Job = std::move(waiting_.front());
      waiting_.pop_front();
    } else {
      if (ending_)
        return;
      idle_.push_back(&slot);
      slot.Wake.wait(lock, [&] { return slot.Job || ending_; });
      if (!slot.Job)
        return;
    }
    std::function<void()> job = std::move(slot.Job);
    slot.Job = nullptr;
    lock.unlock();
    job();
    job = nullptr; // what the job holds goes before the thread takes the next
    lock.lock();
  }
}

void TPreviewHttpServer::Start(TPreviewThreads &threads) {
  threads_ = &threads;
  Run([this] { Serve(); });
}

void TPreviewHttpServer::Run(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(jobsMutex_);
    ++jobs_;
  }
  threads_->Run([this, job = std::move(job)] {
    job();
    // The last thing done with this server: once the count is zero it may be gone.
    std::lock_guard<std::mutex> lock(jobsMutex_);
    if (--jobs_ == 0)
      jobsEnded_.notify_all();
  });
}

void TPreviewHttpServer::Serve() {
  const socket_t listener = svr_sock_.load();
  ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
  std::deque<TWaiting> waiting;
  std::vector<pollfd> polled;
  while (svr_sock_.load() != INVALID_SOCKET) {
    {
      std::lock_guard<std::mutex> lock(returnedMutex_);
      for (TWaiting &back : returned_)
        waiting.push_back(std::move(back));
      returned_.clear();
    }
    auto now = TClock::now();
    auto next = now + kWaitSlice;
    for (std::size_t i = 0; i < waiting.size();) {
      // A head that came with the previous request, or as much of one as a head may take.
      const bool readsHead = !waiting[i].Draining && !waiting[i].WaitsForRoom;
      if (readsHead && HeadComplete(waiting[i].Bytes)) {
        Dispatch(std::move(waiting[i]));
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (readsHead && waiting[i].Bytes.size() >= kMaxHeadBytes)
        Refuse(waiting[i], 431);
      if (waiting[i].Until <= now) {
        CloseSocket(waiting[i].Sock);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        next = std::min(next, waiting[i].Until);
        ++i;
      }
    }

    polled.clear();
    polled.push_back({wake_[0], POLLIN, 0});
    polled.push_back({listener, POLLIN, 0});
    for (const TWaiting &w : waiting)
      polled.push_back({w.Sock, static_cast<short>(w.WaitsForRoom ? POLLOUT : POLLIN), 0});
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    const int got = ::poll(polled.data(), polled.size(),
                           static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
    if (got < 0 && errno != EINTR)
      break;
    if (got <= 0)
      continue;
    if (polled[0].revents) {
      char drain[64];
      while (::read(wake_[0], drain, sizeof(drain)) > 0) {
      }
    }
    if (svr_sock_.load() == INVALID_SOCKET)
      break;

    // Read what arrived; walk backwards so that erasing keeps the indexes of the rest.
    now = TClock::now();
    for (std::size_t i = waiting.size(); i-- > 0;) {
      if (!polled[i + 2].revents)
        continue;
      TWaiting &w = waiting[i];
      if (w.WaitsForRoom) { // room to write, or the connection broke: a worker goes on
        w.WaitsForRoom = false;
        if (!w.Body) { // the head is whole; a body of the request has its time from now
          w.Started = true;
          w.Until = now + Duration(read_timeout_sec_, read_timeout_usec_);
        }
        Dispatch(std::move(w));
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      char buffer[4096];
      const std::size_t room =
          w.Draining ? sizeof(buffer) : std::min(sizeof(buffer), kMaxHeadBytes - w.Bytes.size());
      const ssize_t n = ::recv(w.Sock, buffer, room, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        continue;
      if (n <= 0) { // the client closed the connection, or it broke
        CloseSocket(w.Sock);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (w.Draining)
        continue;
      if (!w.Started) {
        w.Started = true;
        w.Until = now + Duration(read_timeout_sec_, read_timeout_usec_);
      }
      w.Bytes.append(buffer, static_cast<std::size_t>(n));
      if (HeadComplete(w.Bytes)) {
        Dispatch(std::move(w));
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (w.Bytes.size() >= kMaxHeadBytes) {
        Refuse(w, 431);
      }
    }

    if (polled[1].revents) {
      for (;;) {
        const int sock = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (sock < 0)
          break;
        int yes = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        if (waiting.size() >= kMaxWaiting) {
          CloseSocket(waiting.front().Sock);
          waiting.pop_front();
        }
        TWaiting w;
        w.Sock = sock;
        w.Until = now + std::chrono::seconds(keep_alive_timeout_sec_);
        w.RequestsLeft = keep_alive_max_count_;
        waiting.push_back(std::move(w));
      }
    }
  }
  for (const TWaiting &w : waiting)
    CloseSocket(w.Sock);
}

void TPreviewHttpServer::Close() {
  const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock != INVALID_SOCKET)
    CloseSocket(sock);
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
}

void TPreviewHttpServer::EndWorkers() {
  {
    std::unique_lock<std::mutex> lock(jobsMutex_);
    jobsEnded_.wait(lock, [this] { return jobs_ == 0; });
  }
  std::lock_guard<std::mutex> lock(returnedMutex_);
  for (const TWaiting &w : returned_)
    CloseSocket(w.Sock);
  returned_.clear();
}

void TPreviewHttpServer::Dispatch(TWaiting w) {
  auto task = std::make_shared<TWaiting>(std::move(w));
  Run([this, task] { Answer(std::move(*task)); });
}

namespace {

enum class TProgress { Sent, Blocked, Failed };

// On a worker: sends what the connection takes of `body` now, without waiting for room.
TProgress SendBodyPart(int sock, TPreviewHttpServer::TBodyReader &read, std::uint64_t length,
                       std::uint64_t &sent, const std::atomic<socket_t> &listener) {
  std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kBodyChunk, length - sent)),
                     '\0');
  while (sent < length) {
    if (listener.load() == INVALID_SOCKET)
      return TProgress::Failed;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - sent));
    const std::size_t got = read(sent, buffer.data(), want);
    if (got == 0 || got > want) // the body shrank or broke while it was sent
      return TProgress::Failed;
    for (std::size_t pos = 0; pos < got;) {
      const ssize_t n = ::send(sock, buffer.data() + pos, got - pos, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0) {
        pos += static_cast<std::size_t>(n);
        sent += static_cast<std::uint64_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return TProgress::Blocked; // what was read and not sent is read again then
      } else {
        return TProgress::Failed;
      }
    }
  }
  return TProgress::Sent;
}

} // namespace

// On a worker: answers the request whose head has arrived, then gives the connection back to
// the dispatcher to wait for the next one (or closes it). A client that keeps its connection
// busy sends its next request right after reading an answer: a head that arrives whole within
// a moment is answered here without the round trip through the dispatcher, and a client that
// sends nothing holds the worker no longer than that moment. A body is sent as far as the
// connection takes it; when it takes no more, the connection waits for room with the dispatcher,
// which gives it to a worker again once there is.
void TPreviewHttpServer::Answer(TWaiting w) {
  for (;;) {
    if (w.Body) {
      const TProgress progress =
          SendBodyPart(w.Sock, w.Body->Read, w.Body->Length, w.Body->Sent, svr_sock_);
      if (progress == TProgress::Blocked) {
        WaitForRoom(std::move(w));
        return;
      }
      const bool close = progress == TProgress::Failed || w.Body->CloseWhenSent ||
                         svr_sock_.load() == INVALID_SOCKET;
      w.Body.reset();
      if (close) {
        CloseSocket(w.Sock);
        return;
      }
    } else {
      TAside aside;
      if (const int refused = FitHead(w.Bytes, aside)) {
        Refuse(w, refused);
        HandBack(std::move(w));
        return;
      }
      TConnection connection(
          w.Sock, svr_sock_, std::move(w.Bytes),
          w.Started ? w.Until : TClock::now() + Duration(read_timeout_sec_, read_timeout_usec_),
          WriteTimeOut());
      const auto giveBack = [&aside](httplib::Request &req) {
        if (!aside.Target.empty())
          req.target = std::move(aside.Target);
        for (std::string &range : aside.Ranges)
          req.headers.emplace("Range", std::move(range));
      };
      bool closed = false;
      closeAfterAnswer = false;
      pendingBody.reset();
      const bool served = process_request(connection, w.RequestsLeft <= 1, closed, giveBack);
      const bool close = !served || closed || closeAfterAnswer || connection.Late() ||
                         --w.RequestsLeft == 0 || svr_sock_.load() == INVALID_SOCKET;
      closeAfterAnswer = false;
      std::optional<TPendingBody> body = std::move(pendingBody);
      pendingBody.reset();
      if (served && body) {
        w.Body = std::make_unique<TSending>();
        w.Body->Read = std::move(body->Read);
        w.Body->Length = body->Length;
        w.Body->CloseWhenSent = close;
        w.Bytes = connection.TakeRest();
        continue;
      }
      if (close) {
        CloseSocket(w.Sock);
        return;
      }
      w.Bytes = connection.TakeRest();
    }
    if (!ReadNextHead(w)) {
      CloseSocket(w.Sock);
      return;
    }
    w.Started = !w.Bytes.empty();
    w.Until = TClock::now() + (w.Started ? Duration(read_timeout_sec_, read_timeout_usec_)
                                         : std::chrono::seconds(keep_alive_timeout_sec_));
    if (!HeadComplete(w.Bytes)) {
      HandBack(std::move(w));
      return;
    }
    // The client sent its next request without reading all of the last answer yet: the next
    // answer waits for room as a body does.
    if (!RoomToWrite(w.Sock)) {
      WaitForRoom(std::move(w));
      return;
    }
  }
}

void TPreviewHttpServer::WaitForRoom(TWaiting w) {
  w.WaitsForRoom = true;
  w.Until = TClock::now() + WriteTimeOut();
  HandBack(std::move(w));
}

// On a worker: gives a connection back to the dispatcher and wakes it.
void TPreviewHttpServer::HandBack(TWaiting w) {
  {
    std::lock_guard<std::mutex> lock(returnedMutex_);
    returned_.push_back(std::move(w));
  }
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
}

// Reads what arrives of the next request head within kLinger, up to a whole head. False when
// the client closed the connection or it broke.
bool TPreviewHttpServer::ReadNextHead(TWaiting &w) {
  const auto until = TClock::now() + kLinger;
  while (!HeadComplete(w.Bytes) && w.Bytes.size() < kMaxHeadBytes) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - TClock::now());
    pollfd entry{w.Sock, POLLIN, 0};
    const int got = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (got <= 0)
      return got == 0 || errno == EINTR;
    char buffer[4096];
    const std::size_t room = std::min(sizeof(buffer), kMaxHeadBytes - w.Bytes.size());
    const ssize_t n = ::recv(w.Sock, buffer, room, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
      continue;
    if (n <= 0)
      return false;
    w.Bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

} // namespace Mavorin::IdeCore
