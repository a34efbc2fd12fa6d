#include "idecore/previewserver.h"

#include "idecore/previewpaths.h"
#include "shared/format.h"
#include "shared/i18n.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMetaObject>
#include <QMimeDatabase>

#include <httplib.h>

#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <netinet/tcp.h>
#include <vector>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Mavorin::IdeCore {

namespace {

// Types of the files a compiled app is made of, by extension (lower case). Anything else is
// looked up in the system's type database.
const QHash<QString, QString> &WebTypes() {
  static const QHash<QString, QString> types = {
      {QStringLiteral("html"), QStringLiteral("text/html")},
      {QStringLiteral("htm"), QStringLiteral("text/html")},
      {QStringLiteral("js"), QStringLiteral("text/javascript")},
      {QStringLiteral("mjs"), QStringLiteral("text/javascript")},
      {QStringLiteral("css"), QStringLiteral("text/css")},
      {QStringLiteral("json"), QStringLiteral("application/json")},
      {QStringLiteral("map"), QStringLiteral("application/json")},
      {QStringLiteral("webmanifest"), QStringLiteral("application/manifest+json")},
      {QStringLiteral("xml"), QStringLiteral("text/xml")},
      {QStringLiteral("txt"), QStringLiteral("text/plain")},
      {QStringLiteral("csv"), QStringLiteral("text/csv")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")},
      {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
      {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
      {QStringLiteral("woff"), QStringLiteral("font/woff")},
      {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
      {QStringLiteral("ttf"), QStringLiteral("font/ttf")},
      {QStringLiteral("otf"), QStringLiteral("font/otf")},
      {QStringLiteral("eot"), QStringLiteral("application/vnd.ms-fontobject")},
      {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
      {QStringLiteral("wav"), QStringLiteral("audio/wav")},
      {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
      {QStringLiteral("webm"), QStringLiteral("video/webm")},
      {QStringLiteral("wasm"), QStringLiteral("application/wasm")},
      {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
      {QStringLiteral("zip"), QStringLiteral("application/zip")},
  };
  return types;
}

constexpr std::size_t kChunkSize = 64 * 1024;
// Paths longer than this name no file of an app; refusing them early also keeps the library's
// pattern matching of a path short.
constexpr std::size_t kMaxPathLength = 2048;

std::string Std(const QString &text) {
  return text.toStdString();
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" for a file of `size` bytes. Returns 1 with the first
// and last byte for a satisfiable single range, 0 for one that cannot be satisfied, -1 when the
// header is to be ignored (malformed, or several ranges: the whole file is then sent).
int ParseSingleRange(const std::string &header, qint64 size, qint64 &first, qint64 &last) {
  static const std::string prefix = "bytes=";
  if (header.compare(0, prefix.size(), prefix) != 0)
    return -1;
  const std::string spec = header.substr(prefix.size());
  if (spec.find(',') != std::string::npos)
    return -1;
  const std::size_t dash = spec.find('-');
  if (dash == std::string::npos)
    return -1;
  const QByteArray from = QByteArray::fromStdString(spec.substr(0, dash)).trimmed();
  const QByteArray to = QByteArray::fromStdString(spec.substr(dash + 1)).trimmed();
  bool okFrom = false, okTo = false;
  const qint64 a = from.isEmpty() ? -1 : from.toLongLong(&okFrom);
  const qint64 b = to.isEmpty() ? -1 : to.toLongLong(&okTo);
  if ((!from.isEmpty() && (!okFrom || a < 0)) || (!to.isEmpty() && (!okTo || b < 0)))
    return -1;
  if (from.isEmpty() && to.isEmpty())
    return -1;
  if (from.isEmpty()) { // the last b bytes
    if (b == 0 || size == 0)
      return 0;
    first = qMax<qint64>(0, size - b);
    last = size - 1;
    return 1;
  }
  if (!to.isEmpty() && b < a)
    return -1;
  if (a >= size)
    return 0;
  first = a;
  last = to.isEmpty() ? size - 1 : qMin(b, size - 1);
  return 1;
}

void SetPlainBody(httplib::Response &res, int status, const char *text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=UTF-8");
}

// Workers that answer requests. A connection reaches one only with its request head read whole
// (see TPreviewHttpServer), so idle and slow clients hold none; a browser opens about six at once.
constexpr std::size_t kWorkers = 16;
// Waits are cut into slices this long, so that a stopped server ends its connections at once.
constexpr std::chrono::milliseconds kWaitSlice{100};
// The most a request head (request line and header block) may take; a longer one is refused.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// How long a worker that answered a request waits for the next one on the same connection.
constexpr std::chrono::milliseconds kLinger{10};
// Connections waiting for a request head at once; beyond this the longest waiting one is closed.
constexpr std::size_t kMaxWaiting = 1024;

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

// A kept or new connection between requests, as the dispatcher holds it.
struct TWaiting {
  int Sock = -1;
  std::string Bytes;          // the part of the next request that arrived already
  TClock::time_point Until;   // dropped then: the idle time, or the head's time from its first byte
  bool Started = false;       // a byte of the next request has arrived
  std::size_t RequestsLeft = 0;
};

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

// A request head longer than kMaxHeadBytes: refused, the connection closed.
void RefuseOverlongHead(int sock) {
  static const char tooLarge[] = "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                 "Content-Length: 0\r\nConnection: close\r\n\r\n";
  ::send(sock, tooLarge, sizeof(tooLarge) - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  CloseSocket(sock);
}

// Set by the request handlers of a worker: the connection closes after the answer (the request
// was refused before its body was read).
thread_local bool closeAfterAnswer = false;

// The library's server with a connection loop of its own. One dispatcher thread accepts the
// connections and reads every request head, with a time limit and a bounded buffer, by polling
// all waiting connections at once; only a connection whose head has arrived whole goes to a
// worker, which answers that request and hands the connection back (or answers the next one
// too when its head follows at once, see Answer). So clients that connect and
// send nothing, or a head a byte at a time, cost a slot in the poll list and never keep a worker
// from a normal request. Accepted sockets are closed on exec like the listening one (a program
// the IDE starts, a browser say, must not keep a connection of the preview open).
class TPreviewHttpServer final : public httplib::Server {
public:
  TPreviewHttpServer() {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
      wake_[0] = wake_[1] = -1;
  }
  ~TPreviewHttpServer() override {
    Close();
    for (int fd : wake_)
      if (fd >= 0)
        ::close(fd);
  }

  // The library listens with a queue of five: clients that connect in a burst would wait a
  // second for each connection the kernel turned away. Called on a bound server.
  void LengthenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }

  // Runs the dispatcher until Close(); call on a bound server, on a thread of its own.
  void Serve() {
    workers_ = std::make_unique<httplib::ThreadPool>(kWorkers);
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
        if (HeadComplete(waiting[i].Bytes)) { // a head that came with the previous request
          Dispatch(std::move(waiting[i]));
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (waiting[i].Bytes.size() >= kMaxHeadBytes) {
          RefuseOverlongHead(waiting[i].Sock);
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (waiting[i].Until <= now) {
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
        polled.push_back({w.Sock, POLLIN, 0});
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
        char buffer[4096];
        const std::size_t room = std::min(sizeof(buffer), kMaxHeadBytes - w.Bytes.size());
        const ssize_t n = ::recv(w.Sock, buffer, room, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
          continue;
        if (n <= 0) { // the client closed the connection, or it broke
          CloseSocket(w.Sock);
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        if (!w.Started) {
          w.Started = true;
          w.Until = now + Duration(read_timeout_sec_, read_timeout_usec_);
        }
        w.Bytes.append(buffer, static_cast<std::size_t>(n));
        if (HeadComplete(w.Bytes)) {
          Dispatch(std::move(w));
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (w.Bytes.size() >= kMaxHeadBytes) {
          RefuseOverlongHead(w.Sock);
          waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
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

  // Stops listening (new connections are refused at once) and wakes the dispatcher, which
  // closes the connections it holds; connections of the workers end within a wait slice.
  void Close() {
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET)
      CloseSocket(sock);
    if (wake_[1] >= 0) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
  }

  // After the dispatcher ended: waits for the workers and closes what they handed back.
  void EndWorkers() {
    if (workers_)
      workers_->shutdown();
    workers_.reset();
    std::lock_guard<std::mutex> lock(returnedMutex_);
    for (const TWaiting &w : returned_)
      CloseSocket(w.Sock);
    returned_.clear();
  }

private:
  void Dispatch(TWaiting w) {
    auto task = std::make_shared<TWaiting>(std::move(w));
    workers_->enqueue([this, task] { Answer(std::move(*task)); });
  }

  // On a worker: answers the request whose head has arrived, then gives the connection back to
  // the dispatcher to wait for the next one (or closes it). A client that keeps its connection
  // busy sends its next request right after reading an answer: a head that arrives whole within
  // a moment is answered here without the round trip through the dispatcher, and a client that
  // sends nothing holds the worker no longer than that moment.
  void Answer(TWaiting w) {
    for (;;) {
      TConnection connection(w.Sock, svr_sock_, std::move(w.Bytes),
                             w.Started ? w.Until
                                       : TClock::now() + Duration(read_timeout_sec_,
                                                                  read_timeout_usec_),
                             Duration(write_timeout_sec_, write_timeout_usec_));
      bool closed = false;
      closeAfterAnswer = false;
      const bool served = process_request(connection, w.RequestsLeft <= 1, closed, nullptr);
      const bool close = !served || closed || closeAfterAnswer || connection.Late() ||
                         --w.RequestsLeft == 0 || svr_sock_.load() == INVALID_SOCKET;
      closeAfterAnswer = false;
      if (close) {
        CloseSocket(w.Sock);
        return;
      }
      w.Bytes = connection.TakeRest();
      if (!ReadNextHead(w)) {
        CloseSocket(w.Sock);
        return;
      }
      w.Started = !w.Bytes.empty();
      w.Until = TClock::now() + (w.Started ? Duration(read_timeout_sec_, read_timeout_usec_)
                                           : std::chrono::seconds(keep_alive_timeout_sec_));
      if (HeadComplete(w.Bytes))
        continue;
      {
        std::lock_guard<std::mutex> lock(returnedMutex_);
        returned_.push_back(std::move(w));
      }
      if (wake_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
      }
      return;
    }
  }

  // Reads what arrives of the next request head within kLinger, up to a whole head. False when
  // the client closed the connection or it broke.
  bool ReadNextHead(TWaiting &w) {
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

  int wake_[2] = {-1, -1};
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::mutex returnedMutex_;
  std::vector<TWaiting> returned_;
};

} // namespace

QString PreviewContentType(const QString &fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  QString type = WebTypes().value(suffix);
  if (type.isEmpty() && !suffix.isEmpty()) {
    static const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (mime.isValid() && !mime.isDefault())
      type = mime.name();
  }
  if (type.isEmpty())
    type = QStringLiteral("application/octet-stream");
  return type + QStringLiteral("; charset=UTF-8");
}

bool PreviewHostAllowed(const QByteArray &host, quint16 port) {
  const QByteArray name = host.trimmed().toLower();
  const QByteArray suffix = ':' + QByteArray::number(port);
  for (const char *allowed : {"127.0.0.1", "localhost"}) {
    if (name == QByteArray(allowed) + suffix)
      return true;
    if (port == 80 && name == allowed) // the default port is left out of Host
      return true;
  }
  return false;
}

QByteArray HttpDate(const QDateTime &utc) {
  return QLocale::c()
      .toString(utc.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
      .toLatin1();
}

// One run: a server on its port, its folder and its threads. Everything the connection threads
// read is fixed before they start; they only write the atomics.
struct TPreviewServer::TRun {
  TPreviewHttpServer Server;
  std::thread Thread;
  QString Root;
  quint16 Port = 0;
  quint64 Serial = 0;
  TPreviewServer *Owner = nullptr; // outlives the run: its destructor stops the run first
  std::atomic<bool> Answered{false};
  std::atomic<bool> Stopping{false};
  std::atomic<bool> Ended{false};

  void Notify() {
    if (Answered.exchange(true))
      return;
    const quint64 serial = Serial;
    TPreviewServer *owner = Owner;
    QMetaObject::invokeMethod(owner, [owner, serial] { owner->Delivered(serial); },
                              Qt::QueuedConnection);
  }

  void ServeFile(const httplib::Request &req, httplib::Response &res) {
    Notify();
    res.set_header("Expires", HttpDate(QDateTime::currentDateTimeUtc()).toStdString());
    if (req.target.size() > kMaxPathLength) {
      SetPlainBody(res, 404, "404 Not Found");
      return;
    }
    const TPreviewTarget target =
        ResolvePreviewTarget(Root, QByteArray::fromStdString(req.target));
    if (target.Status == 404) {
      SetPlainBody(res, 404, "404 Not Found");
      return;
    }
    if (target.Status != 200) {
      SetPlainBody(res, 500, "500 Internal Server Error");
      return;
    }

    const std::string type = Std(PreviewContentType(target.FilePath));
    res.set_header("Last-Modified", HttpDate(QDateTime::currentDateTimeUtc()).toStdString());
    res.set_header("Accept-Ranges", "bytes");

    qint64 first = 0;
    qint64 last = target.Size - 1;
    int range = -1;
    if (req.has_header("Range"))
      range = ParseSingleRange(req.get_header_value("Range"), target.Size, first, last);
    // The ranges are answered here; the library must not cut the body a second time. The
    // request object belongs to this connection's thread and is not const itself.
    const_cast<httplib::Request &>(req).ranges.clear();
    if (range == 0) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(target.Size));
      return;
    }
    if (range == 1) {
      res.status = 206;
      res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                          std::to_string(last) + "/" +
                                          std::to_string(target.Size));
    } else {
      res.status = 200;
      first = 0;
      last = target.Size - 1;
    }
    const qint64 length = last - first + 1;
    if (length <= 0) { // an empty file
      res.set_content(std::string(), type);
      return;
    }
    std::shared_ptr<QFile> file = target.File;
    const qint64 start = first;
    res.set_content_provider(
        static_cast<std::size_t>(length), type,
        [this, file, start](std::size_t offset, std::size_t remaining, httplib::DataSink &sink) {
          if (Stopping.load())
            return false;
          if (!file->seek(start + static_cast<qint64>(offset)))
            return false;
          std::string buffer(std::min(remaining, kChunkSize), '\0');
          const qint64 got = file->read(buffer.data(), static_cast<qint64>(buffer.size()));
          if (got <= 0) // the file shrank or broke while it was sent
            return false;
          return sink.write(buffer.data(), static_cast<std::size_t>(got));
        });
  }

  static void NotAllowed(httplib::Response &res) {
    res.set_header("Allow", "GET, HEAD, POST");
    SetPlainBody(res, 405, "405 Method Not Allowed");
  }
};

TPreviewServer::TPreviewServer(QObject *parent) : QObject(parent) {}

TPreviewServer::~TPreviewServer() {
  Stop();
}

bool TPreviewServer::Start(const QString &rootDir, quint16 port, QString *error) {
  Stop();
  auto run = std::make_unique<TRun>();
  run->Root = rootDir;
  run->Serial = ++serial_;
  run->Owner = this;
  TRun *self = run.get();

  TPreviewHttpServer &server = run->Server;
  server.set_default_headers({{"Server", kPreviewServerSoftware}});
  // One listener per port: no SO_REUSEPORT (a second program on the same port would share its
  // connections); not inherited by the programs the IDE starts (a browser would keep the port).
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    ::fcntl(sock, F_SETFD, FD_CLOEXEC);
  });
  // A kept connection waits a second for its next request, a request has to arrive whole within
  // two seconds of its first byte. Small answers go out at once (no delay on the connections).
  server.set_keep_alive_timeout(1);
  server.set_keep_alive_max_count(100);
  server.set_read_timeout(2, 0);
  server.set_write_timeout(2, 0);
  server.set_payload_max_length(8 * 1024 * 1024);

  server.set_pre_routing_handler(
      [self](const httplib::Request &req, httplib::Response &res) {
        // Only pages of this server may talk to it: a page of another site that got its name
        // pointed at 127.0.0.1 still sends its own name as Host. Refused before any body is read,
        // so the connection closes after the answer.
        if (req.get_header_value_count("Host") != 1 ||
            !PreviewHostAllowed(QByteArray::fromStdString(req.get_header_value("Host")),
                                self->Port)) {
          closeAfterAnswer = true;
          SetPlainBody(res, 403, "403 Forbidden");
          return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method == "GET" || req.method == "HEAD") {
          self->ServeFile(req, res);
          return httplib::Server::HandlerResponse::Handled;
        }
        if (req.target.size() > kMaxPathLength) {
          self->Notify();
          SetPlainBody(res, 404, "404 Not Found");
          return httplib::Server::HandlerResponse::Handled;
        }
        const bool hasBody = req.method == "POST" || req.method == "PUT" ||
                             req.method == "PATCH" || req.method == "PRI" ||
                             (req.method == "DELETE" && req.has_header("Content-Length"));
        if (hasBody) // the library reads the body first, then calls the handlers below
          return httplib::Server::HandlerResponse::Unhandled;
        self->Notify();
        TRun::NotAllowed(res);
        return httplib::Server::HandlerResponse::Handled;
      });
  const std::string anyPath = "[\\s\\S]*";
  server.Post(anyPath, [self](const httplib::Request &req, httplib::Response &res) {
    self->ServeFile(req, res);
  });
  const auto notAllowed = [self](const httplib::Request &, httplib::Response &res) {
    self->Notify();
    TRun::NotAllowed(res);
  };
  server.Put(anyPath, notAllowed);
  server.Patch(anyPath, notAllowed);
  server.Delete(anyPath, notAllowed);
  server.Options(anyPath, notAllowed);
  server.set_exception_handler(
      [](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        SetPlainBody(res, 500, "500 Internal Server Error");
      });

  bool bound = false;
  int boundPort = port;
  errno = 0;
  if (port == 0) {
    boundPort = server.bind_to_any_port("127.0.0.1");
    bound = boundPort > 0;
  } else {
    bound = server.bind_to_port("127.0.0.1", port);
  }
  if (!bound) {
    if (error)
      *error = mvr::format(Shared::Tr("The preview server cannot listen on port %d: the port is "
                                      "already in use or not available."),
                           static_cast<int>(port));
    return false;
  }
  server.LengthenListenQueue();
  run->Port = static_cast<quint16>(boundPort);
  run->Thread = std::thread([self] {
    self->Server.Serve();
    self->Ended.store(true);
  });
  run_ = std::move(run);
  return true;
}

void TPreviewServer::Stop() {
  if (!run_)
    return;
  std::unique_ptr<TRun> run = std::move(run_);
  run->Stopping.store(true);
  run->Server.Close();
  if (run->Thread.joinable())
    run->Thread.join();
  run->Server.EndWorkers();
  ++serial_; // a notification of the stopped run still queued is dropped
}

bool TPreviewServer::IsListening() const {
  return run_ != nullptr;
}

quint16 TPreviewServer::Port() const {
  return run_ ? run_->Port : 0;
}

QString TPreviewServer::RootDir() const {
  return run_ ? run_->Root : QString();
}

void TPreviewServer::Delivered(quint64 serial) {
  if (run_ && serial == run_->Serial)
    emit FirstRequestServed();
}

} // namespace Mavorin::IdeCore
