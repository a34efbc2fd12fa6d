#include "idecore/previewserver.h"

#include "idecore/previewhttp.h"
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

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <sys/socket.h>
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

// Paths longer than this name no file of an app; refusing them early also keeps the library's
// pattern matching of a path short. The query does not count: it names no file.
constexpr std::size_t kMaxPathLength = 2048;
// How long a client may take nothing of an answer before it counts as gone. A media element stops
// reading once its buffer is full and reads on when the playback needs more, after however long a
// pause; one that comes back later than this asks again for the rest.
constexpr std::chrono::minutes kIdleReaderTime{10};

std::string Std(const QString &text) {
  return text.toStdString();
}

// A byte position of a range: one or more decimal digits and nothing else. False for anything
// else, a number too large to hold included.
bool BytePosition(const std::string &text, qint64 &value) {
  if (text.empty())
    return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return false;
    const int digit = c - '0';
    if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
      return false;
    value = value * 10 + digit;
  }
  return true;
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" for a file of `size` bytes, exactly so (digits only, no
// blanks). Returns 1 with the first and last byte for a satisfiable single range, 0 for one that
// cannot be satisfied, -1 when the header is to be ignored (another unit, malformed, a last byte
// before the first, a number too large, or several ranges: the whole file is then sent).
int ParseSingleRange(const std::string &header, qint64 size, qint64 &first, qint64 &last) {
  static const std::string prefix = "bytes=";
  if (header.compare(0, prefix.size(), prefix) != 0)
    return -1;
  const std::string spec = header.substr(prefix.size());
  const std::size_t dash = spec.find('-');
  if (dash == std::string::npos)
    return -1;
  const std::string from = spec.substr(0, dash);
  const std::string to = spec.substr(dash + 1);
  qint64 a = -1, b = -1;
  if ((!from.empty() && !BytePosition(from, a)) || (!to.empty() && !BytePosition(to, b)))
    return -1; // several ranges too: the comma is no digit
  if (from.empty() && to.empty())
    return -1;
  if (from.empty()) { // the last b bytes
    if (b == 0 || size == 0)
      return 0;
    first = qMax<qint64>(0, size - b);
    last = size - 1;
    return 1;
  }
  if (!to.empty() && b < a)
    return -1;
  if (a >= size)
    return 0;
  first = a;
  last = to.empty() ? size - 1 : qMin(b, size - 1);
  return 1;
}

// The request target `target` in origin form ("/path?query"). A target in absolute form
// ("http://127.0.0.1:<port>/path?query") names this server when its host is one PreviewHostAllowed
// takes (as a Host header) and then stands for its path and query ("/" when it has no path).
// False for one that names another server: another scheme or host, another port, or with user
// information. Any other target is given as it is (it names no file).
bool OriginForm(const std::string &target, quint16 port, std::string &origin) {
  origin = target;
  // scheme "://" authority ...; a scheme is a letter followed by letters, digits, '+', '-' or '.'.
  const std::size_t colon = target.find("://");
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(target[0])))
    return true;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(target[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
      return true;
  }
  if (QByteArray::fromStdString(target.substr(0, colon)).toLower() != "http")
    return false;
  const std::size_t authorityStart = colon + 3;
  const std::size_t authorityEnd =
      std::min(target.find_first_of("/?#", authorityStart), target.size());
  const std::string authority = target.substr(authorityStart, authorityEnd - authorityStart);
  if (authority.find('@') != std::string::npos ||
      !PreviewHostAllowed(QByteArray::fromStdString(authority), port))
    return false;
  origin = target.substr(authorityEnd);
  if (origin.empty() || origin[0] != '/')
    origin.insert(0, "/");
  return true;
}

// The length of the path of an origin-form target: all before the query.
std::size_t PathLength(const std::string &origin) {
  return std::min(origin.find('?'), origin.size());
}

void SetPlainBody(httplib::Response &res, int status, const char *text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=UTF-8");
}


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

// One run: a server on its port and its folder. Everything the connection threads read is fixed
// before the run starts; they only write the atomics.
struct TPreviewServer::TRun {
  TPreviewHttpServer Server;
  QString Root;
  quint16 Port = 0;
  quint64 Serial = 0;
  TPreviewServer *Owner = nullptr; // outlives the run: its destructor stops the run first
  std::atomic<bool> Answered{false};

  void Notify() {
    if (Answered.exchange(true))
      return;
    const quint64 serial = Serial;
    TPreviewServer *owner = Owner;
    QMetaObject::invokeMethod(owner, [owner, serial] { owner->Delivered(serial); },
                              Qt::QueuedConnection);
  }

  // The request's target in origin form when it names this server (see OriginForm).
  bool OwnTarget(const httplib::Request &req, std::string &origin) const {
    return OriginForm(req.target, Port, origin);
  }

  void ServeFile(const httplib::Request &req, httplib::Response &res) {
    Notify();
    res.set_header("Expires", HttpDate(QDateTime::currentDateTimeUtc()).toStdString());
    std::string origin;
    if (!OwnTarget(req, origin) || PathLength(origin) > kMaxPathLength) {
      SetPlainBody(res, 404, "404 Not Found");
      return;
    }
    const TPreviewTarget target = ResolvePreviewTarget(Root, QByteArray::fromStdString(origin));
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
    int range = -1; // several Range fields are ignored like a malformed one
    if (req.get_header_value_count("Range") == 1)
      range = ParseSingleRange(req.get_header_value("Range"), target.Size, first, last);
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
    TPreviewHttpServer::SendBody(
        req, res, static_cast<std::uint64_t>(length), type,
        [file, start](std::uint64_t offset, char *buffer, std::size_t size) -> std::size_t {
          if (!file->seek(start + static_cast<qint64>(offset)))
            return 0;
          const qint64 got = file->read(buffer, static_cast<qint64>(size));
          return got > 0 ? static_cast<std::size_t>(got) : 0; // 0: the file shrank or broke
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
  // A client that pauses while it reads an answer gets the rest when it reads on, unless it took
  // nothing for kIdleReaderTime.
  server.set_keep_alive_timeout(1);
  server.set_keep_alive_max_count(100);
  server.set_read_timeout(2, 0);
  server.set_write_timeout(kIdleReaderTime);
  server.set_payload_max_length(8 * 1024 * 1024);

  server.set_pre_routing_handler(
      [self](const httplib::Request &req, httplib::Response &res) {
        // No answer is compressed: the files go as they are, and the short texts below would
        // only grow; a compressor takes a quarter of a megabyte of the connection thread's
        // memory, which the thread keeps. (The request belongs to this connection's thread and
        // is not const itself.)
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        // Only pages of this server may talk to it: a page of another site that got its name
        // pointed at 127.0.0.1 still sends its own name as Host. A target in absolute form has
        // to name this server instead, and then the Host field's value counts for nothing (HTTP
        // has the target's host replace it; a browser sends that form only to a proxy). Refused
        // before any body is read, so the connection closes after the answer.
        std::string origin;
        const bool ownTarget = self->OwnTarget(req, origin);
        const bool absoluteForm = ownTarget && origin != req.target;
        if (req.get_header_value_count("Host") != 1 || !ownTarget ||
            (!absoluteForm &&
             !PreviewHostAllowed(QByteArray::fromStdString(req.get_header_value("Host")),
                                 self->Port))) {
          TPreviewHttpServer::CloseAfterAnswer();
          SetPlainBody(res, 403, "403 Forbidden");
          return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method == "GET" || req.method == "HEAD") {
          self->ServeFile(req, res);
          return httplib::Server::HandlerResponse::Handled;
        }
        if (PathLength(origin) > kMaxPathLength) {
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
  if (!threads_)
    threads_ = std::make_unique<TPreviewThreads>(TPreviewHttpServer::kThreads);
  run->Server.Start(*threads_);
  run_ = std::move(run);
  return true;
}

void TPreviewServer::Stop() {
  if (!run_)
    return;
  std::unique_ptr<TRun> run = std::move(run_);
  run->Server.Close();
  run->Server.EndWorkers();
  ++serial_; // a notification of the stopped run still queued is dropped
}

bool TPreviewServer::IsListening() const {
  return run_ != nullptr;
}

quint16 TPreviewServer::Port() const {
  return run_ ? run_->Port : 0;
}

void TPreviewServer::Delivered(quint64 serial) {
  if (run_ && serial == run_->Serial)
    emit FirstRequestServed();
}

} // namespace Mavorin::IdeCore
