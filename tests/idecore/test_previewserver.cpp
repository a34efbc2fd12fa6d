// The preview server over real loopback connections: which paths it serves, the answers'
// headers, the methods, byte ranges, a port that is taken, slow clients, and stopping.
#include "idecore/previewhttp.h"
#include "idecore/previewpaths.h"
#include "idecore/previewserver.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Mavorin::IdeCore;
using Mavorin::Test::TempDir;

namespace {

struct TAnswer {
  int Status = 0;           // 0: no answer (connection refused or closed)
  QMap<QByteArray, QByteArray> Headers; // lower-case names
  QByteArray Body;
};

// `receiveBuffer`: the most this end takes in before the program reads it (0: as the system
// sees fit, which is many megabytes on loopback).
int Connect(quint16 port, const char *address = "127.0.0.1", int receiveBuffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (receiveBuffer > 0)
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
  // Only a guard against a hang: the server answers, or closes the connection, by itself.
  timeval timeout{Mavorin::Test::kHangGuardMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, address, &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const QByteArray &bytes) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    sent += n;
  }
  return true;
}

// Everything the server sends until it closes the connection (or stays silent as long as a hang
// allows).
QByteArray ReadToEnd(int fd) {
  QByteArray all;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0)
      break;
    all.append(buffer, n);
  }
  return all;
}

// Splits one or more answers off a byte stream; `heads` tells which answers have no body
// (answers to HEAD).
QList<TAnswer> ParseAnswers(QByteArray stream, const QList<bool> &heads) {
  QList<TAnswer> answers;
  for (bool head : heads) {
    const qsizetype end = stream.indexOf("\r\n\r\n");
    if (end < 0)
      break;
    TAnswer answer;
    const QList<QByteArray> lines = stream.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    answer.Status = statusLine.value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const qsizetype colon = lines[i].indexOf(':');
      if (colon > 0)
        answer.Headers.insert(lines[i].left(colon).trimmed().toLower(),
                              lines[i].mid(colon + 1).trimmed());
    }
    stream.remove(0, end + 4);
    const qsizetype length = head ? 0 : answer.Headers.value("content-length").toLongLong();
    answer.Body = stream.left(length);
    stream.remove(0, length);
    answers.append(answer);
  }
  return answers;
}

// Reads exactly one answer from a kept-alive connection.
TAnswer ReadOneAnswer(int fd, bool head) {
  QByteArray stream;
  char byte;
  while (!stream.endsWith("\r\n\r\n") && ::recv(fd, &byte, 1, 0) == 1)
    stream.append(byte);
  TAnswer answer = ParseAnswers(stream, {true}).value(0);
  qsizetype length = head ? 0 : answer.Headers.value("content-length").toLongLong();
  char buffer[4096];
  while (length > 0) {
    const ssize_t n = ::recv(fd, buffer, qMin<qsizetype>(length, sizeof(buffer)), 0);
    if (n <= 0)
      break;
    answer.Body.append(buffer, n);
    length -= n;
  }
  return answer;
}

// The Host header of a request addressed to the server on `port`.
QByteArray HostLine(quint16 port) {
  return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

// One request on its own connection; `target` goes onto the request line exactly as given.
TAnswer Request(quint16 port, const QByteArray &method, const QByteArray &target,
                const QByteArray &extraHeaders = {}, const QByteArray &body = {}) {
  const int fd = Connect(port);
  if (fd < 0)
    return {};
  QByteArray request = method + ' ' + target + " HTTP/1.1\r\n" + HostLine(port) +
                       "Connection: close\r\n" + extraHeaders;
  if (!body.isEmpty() || method == "POST")
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  request += "\r\n" + body;
  SendAll(fd, request);
  const QByteArray stream = ReadToEnd(fd);
  ::close(fd);
  return ParseAnswers(stream, {method == "HEAD"}).value(0);
}

TAnswer Get(quint16 port, const QByteArray &target, const QByteArray &extraHeaders = {}) {
  return Request(port, "GET", target, extraHeaders);
}

bool Refused(quint16 port, const char *address = "127.0.0.1") {
  const int fd = Connect(port, address);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return true;
}

void Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  Mavorin::Test::WriteBytes(path, bytes);
}

// The served folder "www" with a sibling file outside it and links in and out.
class PreviewServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = dir.File("www");
    Write(root + "/index.html", "<html><body>Hello</body></html>");
    Write(root + "/app/scripts/app.js", "var app = 1;\n");
    Write(root + "/img/logo.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'p'));
    Write(root + "/with space.txt", "blank");
    Write(root + QString::fromUtf8("/\xc3\xbcn\xc3\xaf.txt"), "umlaut");
    Write(root + "/data.bin", "0123456789");
    Write(root + "/empty.txt", "");
    Write(dir.File("secret.txt"), "secret");
    Write(dir.File("outside/inner.txt"), "outside");
    QFile::link(dir.File("secret.txt"), root + "/link-out.txt");
    QFile::link(dir.File("outside"), root + "/outdir");
    QFile::link(root + "/app/scripts/app.js", root + "/link-in.js");
    ASSERT_TRUE(server.Start(root, 0));
    port = server.Port();
    ASSERT_NE(port, 0);
  }

  TempDir dir;
  QString root;
  TPreviewServer server;
  quint16 port = 0;
};

TEST_F(PreviewServerTest, ServesOnlyFilesInsideTheRoot) {
  struct TCase {
    const char *Target;
    int Status;
    const char *Body;        // expected body for 200
    const char *ContentType; // expected type for 200 (nullptr: not checked)
  };
  const TCase cases[] = {
      {"/", 200, "<html><body>Hello</body></html>", "text/html; charset=UTF-8"},
      {"/index.html", 200, "<html><body>Hello</body></html>", "text/html; charset=UTF-8"},
      {"/app/scripts/app.js?v=2&x=/../../secret.txt", 200, "var app = 1;\n",
       "text/javascript; charset=UTF-8"},
      {"/with%20space.txt", 200, "blank", "text/plain; charset=UTF-8"},
      {"/%C3%BCn%C3%AF.txt", 200, "umlaut", nullptr},
      {"/link-in.js", 200, "var app = 1;\n", nullptr},
      {"/empty.txt", 200, "", nullptr},
      // folders, missing files, malformed paths
      {"/app/", 404, nullptr, nullptr},
      {"/app", 404, nullptr, nullptr},
      {"/missing.html", 404, nullptr, nullptr},
      {"//index.html", 404, nullptr, nullptr},
      {"/./index.html", 404, nullptr, nullptr},
      {"/app/./scripts/app.js", 404, nullptr, nullptr},
      {"/%", 404, nullptr, nullptr},
      {"/%zzindex.html", 404, nullptr, nullptr},
      {"/%FF.txt", 404, nullptr, nullptr},
      {"index.html", 404, nullptr, nullptr},
      {"http://127.0.0.1/index.html", 403, nullptr, nullptr}, // another port: another server
      // climbing out, raw and percent-encoded, and through links
      {"/../secret.txt", 404, nullptr, nullptr},
      {"/app/../../secret.txt", 404, nullptr, nullptr},
      {"/app/../index.html", 404, nullptr, nullptr},
      {"/%2e%2e/secret.txt", 404, nullptr, nullptr},
      {"/%2E%2E%2Fsecret.txt", 404, nullptr, nullptr},
      {"/..%2fsecret.txt", 404, nullptr, nullptr},
      {"/app%2f..%2f..%2fsecret.txt", 404, nullptr, nullptr},
      {"/..%5csecret.txt", 404, nullptr, nullptr},
      {"/app%5cscripts%5capp.js", 404, nullptr, nullptr},
      {"/index.html%00.png", 404, nullptr, nullptr},
      {"/link-out.txt", 404, nullptr, nullptr},
      {"/outdir/inner.txt", 404, nullptr, nullptr},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Target);
    const TAnswer answer = Get(port, c.Target);
    EXPECT_EQ(answer.Status, c.Status);
    if (c.Status == 200) {
      EXPECT_EQ(answer.Body, QByteArray(c.Body));
      if (c.ContentType) {
        EXPECT_EQ(answer.Headers.value("content-type"), QByteArray(c.ContentType));
      }
    } else {
      EXPECT_FALSE(answer.Body.contains("secret"));
    }
  }
}

TEST_F(PreviewServerTest, AnswersCarryTheServerNameDatesAndCharset) {
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
  const TAnswer ok = Get(port, "/img/logo.png");
  ASSERT_EQ(ok.Status, 200);
  EXPECT_EQ(ok.Headers.value("server"), QByteArray("Mavorin Debugger (Indy powered)"));
  EXPECT_EQ(ok.Headers.value("content-type"), QByteArray("image/png; charset=UTF-8"));
  EXPECT_EQ(ok.Headers.value("content-length"), QByteArray("48"));
  for (const char *name : {"expires", "last-modified"}) {
    SCOPED_TRACE(name);
    const QDateTime when = QLocale::c().toDateTime(QString::fromLatin1(ok.Headers.value(name)),
                                                   "ddd, dd MMM yyyy hh:mm:ss 'GMT'");
    ASSERT_TRUE(when.isValid()) << ok.Headers.value(name).constData();
    QDateTime utc = when;
    utc.setTimeSpec(Qt::UTC);
    EXPECT_GE(utc, before); // "now": the browser keeps no fresh copy
  }

  const TAnswer missing = Get(port, "/nothing.js");
  EXPECT_EQ(missing.Status, 404);
  EXPECT_EQ(missing.Headers.value("server"), QByteArray("Mavorin Debugger (Indy powered)"));
  EXPECT_TRUE(missing.Headers.contains("expires"));
  EXPECT_FALSE(missing.Headers.contains("last-modified"));

  // Nothing is compressed, whatever the browser accepts: the files go as they are, and a short
  // answer compressed is longer (the compressor also took a quarter of a megabyte of the
  // connection thread's memory, which the thread kept).
  const struct {
    const char *Target;
    int Status;
    QByteArray Body;
  } plain[] = {{"/index.html", 200, "<html><body>Hello</body></html>"},
               {"/nothing.js", 404, "404 Not Found"},
               {"/app/", 404, "404 Not Found"}};
  for (const auto &c : plain) {
    SCOPED_TRACE(c.Target);
    const TAnswer answer = Get(port, c.Target, "Accept-Encoding: gzip, deflate, br\r\n");
    EXPECT_EQ(answer.Status, c.Status);
    EXPECT_FALSE(answer.Headers.contains("content-encoding"));
    EXPECT_EQ(answer.Body, c.Body);
  }

  EXPECT_EQ(PreviewContentType("a/b/font.woff2"), "font/woff2; charset=UTF-8");
  EXPECT_EQ(PreviewContentType("STYLE.CSS"), "text/css; charset=UTF-8");
  EXPECT_EQ(PreviewContentType("noextension"), "application/octet-stream; charset=UTF-8");
}

TEST_F(PreviewServerTest, HeadAndPostAreAnsweredLikeGet) {
  const TAnswer head = Request(port, "HEAD", "/index.html");
  EXPECT_EQ(head.Status, 200);
  EXPECT_EQ(head.Headers.value("content-length"), QByteArray("31"));
  EXPECT_EQ(head.Headers.value("content-type"), QByteArray("text/html; charset=UTF-8"));
  EXPECT_TRUE(head.Body.isEmpty());
  EXPECT_EQ(Request(port, "HEAD", "/missing").Status, 404);

  const TAnswer post = Request(port, "POST", "/app/scripts/app.js", {}, "field=value");
  EXPECT_EQ(post.Status, 200);
  EXPECT_EQ(post.Body, QByteArray("var app = 1;\n"));
  EXPECT_EQ(Request(port, "POST", "/../secret.txt", {}, "x").Status, 404);

  // A POST body is consumed: the next requests on the same connection are answered normally.
  // They are sent together, as a kept connection waits for its next request only a second.
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  SendAll(fd, "POST /index.html HTTP/1.1\r\n" + HostLine(port) +
                  "Content-Length: 9\r\n\r\nGET /x HT" + "HEAD /data.bin HTTP/1.1\r\n" +
                  HostLine(port) + "\r\n" + "GET /data.bin HTTP/1.1\r\n" + HostLine(port) + "\r\n");
  const TAnswer first = ReadOneAnswer(fd, false);
  EXPECT_EQ(first.Body, QByteArray("<html><body>Hello</body></html>"));
  const TAnswer second = ReadOneAnswer(fd, true);
  EXPECT_EQ(second.Status, 200);
  const TAnswer third = ReadOneAnswer(fd, false);
  EXPECT_EQ(third.Body, QByteArray("0123456789"));
  ::close(fd);
}

TEST_F(PreviewServerTest, OtherMethodsAreNotAllowed) {
  for (const char *method : {"PUT", "DELETE", "OPTIONS", "PATCH", "TRACE"}) {
    SCOPED_TRACE(method);
    const QByteArray body = QByteArray(method) == "PUT" || QByteArray(method) == "PATCH"
                                ? QByteArray("payload")
                                : QByteArray();
    const TAnswer answer = Request(port, method, "/index.html", {}, body);
    EXPECT_EQ(answer.Status, 405);
    EXPECT_EQ(answer.Headers.value("allow"), QByteArray("GET, HEAD, POST"));
  }
  EXPECT_EQ(QFile(root + "/index.html").size(), 31);
}

TEST_F(PreviewServerTest, ByteRanges) {
  struct TCase {
    const char *Range;
    int Status;
    const char *Body;
    const char *ContentRange;
  };
  const TCase cases[] = {
      {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=-30", 206, "0123456789", "bytes 0-9/10"},
      {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},
      {"bytes=-0", 416, "", "bytes */10"},
      {"bytes=0-1,4-5", 200, "0123456789", nullptr}, // several ranges: the whole file
      {"bytes=5-2", 200, "0123456789", nullptr},     // malformed: ignored
      {"pages=1-2", 200, "0123456789", nullptr},     // another unit: ignored
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Range);
    const TAnswer answer = Get(port, "/data.bin", QByteArray("Range: ") + c.Range + "\r\n");
    EXPECT_EQ(answer.Status, c.Status);
    if (c.Status != 416) {
      EXPECT_EQ(answer.Body, QByteArray(c.Body));
    }
    if (c.ContentRange) {
      EXPECT_EQ(answer.Headers.value("content-range"), QByteArray(c.ContentRange));
    } else {
      EXPECT_FALSE(answer.Headers.contains("content-range"));
    }
  }
  EXPECT_EQ(Get(port, "/data.bin").Headers.value("accept-ranges"), QByteArray("bytes"));
}

// Every well-formed request is answered as HTTP has it, whatever the library under the server
// makes of it, and every request refused before is refused still. "PORT" in a target or a
// header stands for the server's port.
TEST_F(PreviewServerTest, WellFormedRequestsAreServedAndRefusalsStay) {
  const QByteArray longQuery(2040, 'q');
  const struct {
    const char *What;
    QByteArray Method;
    QByteArray Target;
    QByteArray Headers; // besides "Connection: close"; a Host line when it has none of its own
    int Status;
    QByteArray Body;          // checked for 200, 206 and 416
    const char *ContentRange; // nullptr: none
  } cases[] = {
      // A Range header that cannot be used is ignored: the whole file.
      {"a last byte before the first", "GET", "/data.bin", "Range: bytes=5-2\r\n", 200,
       "0123456789", nullptr},
      {"no number", "GET", "/data.bin", "Range: bytes=abc\r\n", 200, "0123456789", nullptr},
      {"another unit", "GET", "/data.bin", "Range: items=0-5\r\n", 200, "0123456789", nullptr},
      {"blanks around the numbers", "GET", "/data.bin", "Range: bytes= 3 - 5 \r\n", 200,
       "0123456789", nullptr},
      {"a number too large", "GET", "/data.bin", "Range: bytes=0-99999999999999999999\r\n", 200,
       "0123456789", nullptr},
      {"two Range fields", "GET", "/data.bin", "Range: bytes=2-5\r\nRange: bytes=0-1\r\n", 200,
       "0123456789", nullptr},
      {"a range of a HEAD", "HEAD", "/data.bin", "Range: bytes=abc\r\n", 200, "", nullptr},
      // A valid range is answered, or refused when it lies beyond the end.
      {"a range", "GET", "/data.bin", "Range: bytes=2-5\r\n", 206, "2345", "bytes 2-5/10"},
      {"a range beyond the end", "GET", "/data.bin", "Range: bytes=999999-\r\n", 416, "",
       "bytes */10"},
      // The query names no file and does not count for the length of the path.
      {"a long query", "GET", "/data.bin?" + longQuery, "", 200, "0123456789", nullptr},
      {"a long query of a POST", "POST", "/data.bin?" + longQuery, "", 200, "0123456789", nullptr},
      {"a query with a question mark", "GET", "/data.bin?a=1?b=2", "", 200, "0123456789", nullptr},
      {"a query with a range", "GET", "/data.bin?a?b", "Range: bytes=7-\r\n", 206, "789",
       "bytes 7-9/10"},
      // A target in absolute form that names this server is served as its path.
      {"absolute form", "GET", "http://127.0.0.1:PORT/data.bin", "", 200, "0123456789", nullptr},
      {"absolute form by name", "GET", "http://LocalHost:PORT/app/scripts/app.js?v=2", "", 200,
       "var app = 1;\n", nullptr},
      {"absolute form without a path", "GET", "http://127.0.0.1:PORT", "", 200,
       "<html><body>Hello</body></html>", nullptr},
      {"absolute form of a POST", "POST", "http://127.0.0.1:PORT/data.bin", "", 200, "0123456789",
       nullptr},
      // Its host replaces the Host field's.
      {"absolute form with another Host", "GET", "http://127.0.0.1:PORT/data.bin",
       "Host: evil.example\r\n", 200, "0123456789", nullptr},
      // Refusals that stay.
      {"absolute form of another host", "GET", "http://evil.example:PORT/data.bin", "", 403, "",
       nullptr},
      {"absolute form of another port", "GET", "http://127.0.0.1:1/data.bin", "", 403, "", nullptr},
      {"absolute form of another scheme", "GET", "https://127.0.0.1:PORT/data.bin", "", 403, "",
       nullptr},
      {"absolute form with a user", "GET", "http://user@127.0.0.1:PORT/data.bin", "", 403, "",
       nullptr},
      {"absolute form of another host with this Host", "GET", "http://evil.example/data.bin", "",
       403, "", nullptr},
      {"absolute form climbing out", "GET", "http://127.0.0.1:PORT/../secret.txt", "", 404, "",
       nullptr},
      {"another Host", "GET", "/data.bin", "Host: evil.example\r\n", 403, "", nullptr},
      {"an empty Host", "GET", "/data.bin", "Host:\r\n", 403, "", nullptr},
      {"climbing out", "GET", "/../secret.txt", "", 404, "", nullptr},
      {"climbing out encoded", "GET", "/%2e%2e/secret.txt?x?y", "", 404, "", nullptr},
      {"a path too long", "GET", "/" + QByteArray(2100, 'p'), "", 404, "", nullptr},
      {"PUT", "PUT", "/data.bin", "Content-Length: 1\r\n", 405, "", nullptr},
      {"DELETE", "DELETE", "/data.bin?x?y", "", 405, "", nullptr},
      {"a request line too long", "GET", "/data.bin?" + QByteArray(9000, 'q'), "", 414, "",
       nullptr},
      {"a head too long", "GET", "/data.bin", "Cookie: " + QByteArray(17000, 'c') + "\r\n", 431, "",
       nullptr},
  };
  const QByteArray p = QByteArray::number(port);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    QByteArray headers = QByteArray(c.Headers).replace("PORT", p);
    if (!headers.contains("Host:"))
      headers += HostLine(port);
    QByteArray request = c.Method + ' ' + QByteArray(c.Target).replace("PORT", p) +
                         " HTTP/1.1\r\nConnection: close\r\n" + headers;
    if (c.Method == "POST")
      request += "Content-Length: 3\r\n\r\nx=1";
    else if (c.Method == "PUT")
      request += "\r\nx";
    else
      request += "\r\n";
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, request));
    const TAnswer answer = ParseAnswers(ReadToEnd(fd), {c.Method == "HEAD"}).value(0);
    ::close(fd);
    EXPECT_EQ(answer.Status, c.Status);
    if (c.Status != 414 && c.Status != 431) { // refused before the handlers see the request
      EXPECT_EQ(answer.Headers.value("server"), QByteArray("Mavorin Debugger (Indy powered)"));
    }
    if (c.Status == 200 || c.Status == 206 || c.Status == 416) {
      EXPECT_EQ(answer.Body, c.Body);
    } else {
      EXPECT_FALSE(answer.Body.contains("0123456789") || answer.Body.contains("secret"));
    }
    if (c.Method == "HEAD") {
      EXPECT_EQ(answer.Headers.value("content-length"), QByteArray("10"));
    }
    if (c.ContentRange) {
      EXPECT_EQ(answer.Headers.value("content-range"), QByteArray(c.ContentRange));
    } else {
      EXPECT_FALSE(answer.Headers.contains("content-range"));
    }
  }
}

TEST_F(PreviewServerTest, LargeFilesAreStreamedAndRebuiltFilesServedAtOnce) {
  QByteArray big;
  for (int i = 0; big.size() < 3 * 1024 * 1024 + 17; ++i)
    big += QByteArray::number(i) + ',';
  Write(root + "/big.js", big);
  const TAnswer first = Get(port, "/big.js");
  ASSERT_EQ(first.Status, 200);
  EXPECT_TRUE(first.Body == big);
  const TAnswer tail = Get(port, "/big.js", "Range: bytes=3000000-\r\n");
  EXPECT_EQ(tail.Status, 206);
  EXPECT_TRUE(tail.Body == big.mid(3000000));

  Write(root + "/app/scripts/app.js", "var app = 2;\n");
  EXPECT_EQ(Get(port, "/app/scripts/app.js").Body, QByteArray("var app = 2;\n"));
}

// Takes away the power to read files regardless of their permissions (root has it) from this
// thread and the threads it starts, and gives it back at the end.
class TWithoutReadOverride {
public:
  TWithoutReadOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &header_, saved_) != 0)
      return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~TWithoutReadOverride() {
    if (changed_)
      ::syscall(SYS_capset, &header_, saved_);
  }

private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

TEST(PreviewServer, UnreadableFileIsAServerErrorWithoutDetail) {
  TempDir dir;
  Write(dir.File("www/locked-secret-name.js"), "hidden");
  Write(dir.File("www/index.html"), "ok");
  QFile::setPermissions(dir.File("www/locked-secret-name.js"), QFileDevice::Permissions());
  TWithoutReadOverride noOverride;
  TPreviewServer server; // its threads start without the override
  ASSERT_TRUE(server.Start(dir.File("www"), 0));
  const TAnswer answer = Get(server.Port(), "/locked-secret-name.js");
  EXPECT_EQ(answer.Status, 500);
  EXPECT_FALSE(answer.Body.contains("locked"));
  EXPECT_FALSE(answer.Body.contains("hidden"));
  EXPECT_FALSE(answer.Body.contains(dir.Path().toUtf8()));
  EXPECT_EQ(Get(server.Port(), "/").Status, 200); // the server goes on
  server.Stop();
  QFile::setPermissions(dir.File("www/locked-secret-name.js"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(PreviewServer, ListensOnLoopbackOnlyAndReportsATakenPort) {
  TempDir dir;
  Write(dir.File("www/index.html"), "first");
  TPreviewServer first;
  ASSERT_TRUE(first.Start(dir.File("www"), 0));
  const quint16 port = first.Port();
  EXPECT_TRUE(Refused(port, "127.0.0.2")); // not on every interface

  TPreviewServer second;
  QString error;
  EXPECT_FALSE(second.Start(dir.File("www"), port, &error));
  EXPECT_FALSE(second.IsListening());
  EXPECT_TRUE(error.contains(QString::number(port))) << error.toStdString();
  EXPECT_EQ(Get(port, "/").Body, QByteArray("first")); // the first one is untouched

  // A port some other program holds.
  const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  ASSERT_EQ(::listen(other, 1), 0);
  socklen_t length = sizeof(addr);
  ::getsockname(other, reinterpret_cast<sockaddr *>(&addr), &length);
  const quint16 taken = ntohs(addr.sin_port);
  error.clear();
  EXPECT_FALSE(second.Start(dir.File("www"), taken, &error));
  EXPECT_TRUE(error.contains(QString::number(taken)));
  ::close(other);
}

TEST(PreviewServer, StopRefusesAtOnceEvenWithAnOpenConnection) {
  TempDir dir;
  Write(dir.File("www/index.html"), "x");
  TPreviewServer server;
  ASSERT_TRUE(server.Start(dir.File("www"), 0));
  const quint16 port = server.Port();
  // A kept-alive connection that stays open while the server stops.
  const int idle = Connect(port);
  ASSERT_GE(idle, 0);
  SendAll(idle, "GET / HTTP/1.1\r\n" + HostLine(port) + "\r\n");
  // Read the whole answer: its head and its one-byte body may arrive in separate pieces.
  QByteArray answer;
  char buffer[512];
  while (!answer.contains("\r\n\r\n") || !answer.endsWith('x')) {
    const ssize_t n = ::recv(idle, buffer, sizeof(buffer), 0);
    ASSERT_GT(n, 0) << answer.constData();
    answer.append(buffer, n);
  }

  server.Stop();
  EXPECT_FALSE(server.IsListening());
  EXPECT_TRUE(Refused(port));
  EXPECT_EQ(::recv(idle, buffer, sizeof(buffer), 0), 0); // the server closed it
  ::close(idle);

  // The same port can be served again right away.
  ASSERT_TRUE(server.Start(dir.File("www"), port));
  EXPECT_EQ(Get(port, "/").Status, 200);
}

// Clients that connect and send half a request: some stop there, some add a byte now and then.
// Neither keeps a normal request from being answered, and the server drops both.
TEST_F(PreviewServerTest, HalfRequestsDoNotStallThePreview) {
  QList<int> silent, trickling;
  for (int i = 0; i < 12; ++i) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "GET / HTTP/1.1\r\n" + HostLine(port) + "X-Slow: "));
    (i % 3 ? trickling : silent).append(fd);
  }
  // One more header byte on each trickling connection every 100 ms, until the server drops it (or
  // as long as a hang allows).
  QList<int> dropped;
  std::thread trickler([&] {
    QList<int> open = trickling;
    Mavorin::Test::WaitUntil([&] {
      for (qsizetype i = open.size() - 1; i >= 0; --i)
        if (::send(open[i], "a", 1, MSG_NOSIGNAL) != 1)
          dropped.append(open.takeAt(i));
      if (!open.isEmpty())
        QThread::msleep(100);
      return open.isEmpty();
    });
  });

  const TAnswer answer = Get(port, "/data.bin");
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, QByteArray("0123456789"));

  // The half requests end: the server closes the silent ones, the trickling ones fail to send.
  char buffer[256];
  for (const int fd : silent) {
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) {
    }
    EXPECT_EQ(n, 0) << "never closed"; // no answer, the end
  }
  trickler.join();
  EXPECT_EQ(dropped.size(), trickling.size());
  for (const int fd : silent + trickling)
    ::close(fd);
}

// 200 clients hold connections: half send nothing, half a request head a byte now and then.
// A normal request still gets its answer. That it comes at once, not after their times run out,
// is measured by bench/previewserver/held.py: a test cannot tell "at once" from "late" on a
// machine of any speed.
TEST_F(PreviewServerTest, ManyIdleClientsDoNotDelayANormalRequest) {
  QList<int> held;
  for (int i = 0; i < 200; ++i) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0) << i;
    if (i % 2) {
      ASSERT_TRUE(SendAll(fd, "GET / HTTP/1.1\r\n" + HostLine(port) + "X-Slow: "));
    }
    held.append(fd);
  }
  std::atomic<bool> done{false};
  std::thread trickler([&] {
    while (!done.load()) {
      for (qsizetype i = 1; i < held.size(); i += 2)
        ::send(held[i], "a", 1, MSG_NOSIGNAL);
      QThread::msleep(200);
    }
  });

  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /data.bin HTTP/1.1\r\n" + HostLine(port) +
                              "Connection: close\r\n\r\n"));
  const TAnswer answer = ParseAnswers(ReadToEnd(fd), {false}).value(0);
  ::close(fd);
  done.store(true);
  trickler.join();
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, QByteArray("0123456789"));
  for (const int held_fd : held)
    ::close(held_fd);
}

// Only requests addressed to the server by its own name are answered: another name (a page of
// another site whose name points here) gets 403 and nothing of the app.
TEST_F(PreviewServerTest, AnswersOnlyItsOwnHostNames) {
  const QByteArray p = QByteArray::number(port);
  const struct {
    QByteArray Headers; // the Host lines of the request
    int Status;
  } cases[] = {
      {"Host: 127.0.0.1:" + p + "\r\n", 200},
      {"Host: localhost:" + p + "\r\n", 200},
      {"Host: LocalHost:" + p + "\r\n", 200},
      {"Host: evil.example\r\n", 403},
      {"Host: evil.example:" + p + "\r\n", 403},
      {"Host: 127.0.0.1\r\n", 403}, // the port is not 80: a browser always names it
      {"Host: 127.0.0.1:1" + p + "\r\n", 403},
      {"Host: localhost.evil.example:" + p + "\r\n", 403},
      {"Host: 127.0.0.1:" + p + "\r\nHost: evil.example\r\n", 403},
      {"", 403},
  };
  for (const auto &c : cases) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    SendAll(fd, "GET /index.html HTTP/1.1\r\n" + c.Headers + "Connection: close\r\n\r\n");
    const TAnswer answer = ParseAnswers(ReadToEnd(fd), {false}).value(0);
    ::close(fd);
    EXPECT_EQ(answer.Status, c.Status) << c.Headers.constData();
    EXPECT_EQ(answer.Body.contains("Hello"), c.Status == 200) << c.Headers.constData();
  }

  // A refused POST closes its connection: its unread body is never taken for a request.
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  const QByteArray inner = "GET /index.html HTTP/1.1\r\n" + HostLine(port) + "\r\n";
  SendAll(fd, "POST /index.html HTTP/1.1\r\nHost: evil.example\r\nContent-Length: " +
                  QByteArray::number(inner.size()) + "\r\n\r\n" + inner);
  const QList<TAnswer> answers = ParseAnswers(ReadToEnd(fd), {false, false});
  ::close(fd);
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].Status, 403);

  EXPECT_TRUE(PreviewHostAllowed("localhost", 80));
  EXPECT_TRUE(PreviewHostAllowed("127.0.0.1:80", 80));
  EXPECT_FALSE(PreviewHostAllowed("localhost", 8888));
}

// A request head longer than any a browser sends is refused without reaching a worker.
TEST_F(PreviewServerTest, OverlongRequestHeadIsRefused) {
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  // Exactly as much as the server reads before it gives up, so that it closes a drained socket.
  const QByteArray head = "GET / HTTP/1.1\r\n" + HostLine(port) + "X-Long: ";
  SendAll(fd, head + QByteArray(16 * 1024 - head.size(), 'a'));
  const TAnswer answer = ParseAnswers(ReadToEnd(fd), {false}).value(0);
  ::close(fd);
  EXPECT_EQ(answer.Status, 431);
  EXPECT_EQ(Get(port, "/data.bin").Body, QByteArray("0123456789"));
}

// Heads up to 16 KiB are answered whatever the length of their lines (the library reads lines of
// 8 KiB at most: a longer line of a field nothing reads is left out); a longer head gets 431.
// A request line, or a line of a field the answer depends on, longer than the library reads is
// refused with its own status. The client reads each answer whole, however much it sent.
TEST_F(PreviewServerTest, HeadsUpTo16KiBAreAnsweredWhateverTheLengthOfTheirLines) {
  const struct {
    const char *What;
    QByteArray Method;
    QByteArray Field; // filled with 'a' up to the head's size; empty: the target is
    qsizetype HeadSize;
    int Status;
  } cases[] = {
      {"a cookie of 8 KiB", "GET", "Cookie", 8300, 200},
      {"a head of exactly 16 KiB", "GET", "Cookie", 16384, 200},
      {"a head one byte too long", "GET", "Cookie", 16385, 431},
      {"a head of 17 KiB", "GET", "X-Long", 17408, 431},
      {"a long line between two fields", "GET", "Cookie", -16000, 200},
      {"a long field before a body", "POST", "User-Agent", 12000, 200},
      {"a long range", "GET", "Range", 9000, 431},
      {"a long length", "POST", "Content-Length", 9000, 431},
      {"a long request line", "GET", "", 9000, 414},
  };
  for (const auto &c : cases) {
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    const QByteArray fixed = HostLine(port) + "Connection: close\r\n";
    const QByteArray body = c.Method == "POST" ? QByteArray("x=1") : QByteArray();
    QByteArray head;
    const qsizetype size = qAbs(c.HeadSize);
    if (c.Field.isEmpty()) {
      const QByteArray rest = " HTTP/1.1\r\n" + fixed + "\r\n";
      head = c.Method + " /data.bin?" + QByteArray(size - rest.size() - c.Method.size() - 11, 'a') +
             rest;
    } else {
      const QByteArray start = c.Method + " /data.bin HTTP/1.1\r\n" + fixed +
                               (body.isEmpty() || c.Field == "Content-Length"
                                    ? QByteArray()
                                    : "Content-Length: 3\r\n");
      if (c.HeadSize < 0) { // a second long line of another field in the middle
        const QByteArray other = "X-Other: " + QByteArray(8500, 'b') + "\r\n";
        head = start + other + c.Field + ": ";
      } else {
        head = start + c.Field + ": ";
      }
      head += QByteArray(size - head.size() - 4, 'a') + "\r\n\r\n";
    }
    ASSERT_EQ(head.size(), size) << c.What;
    SendAll(fd, head + body);
    const TAnswer answer = ParseAnswers(ReadToEnd(fd), {false}).value(0);
    ::close(fd);
    EXPECT_EQ(answer.Status, c.Status) << c.What;
    EXPECT_EQ(answer.Body == "0123456789", c.Status == 200) << c.What;
  }
  // A long line left out keeps the requests of a kept connection apart.
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /data.bin HTTP/1.1\r\n" + HostLine(port) + "Cookie: " +
                              QByteArray(9000, 'c') + "\r\n\r\n" + "GET /app/scripts/app.js HTTP/1.1\r\n" +
                              HostLine(port) + "\r\n"));
  EXPECT_EQ(ReadOneAnswer(fd, false).Body, QByteArray("0123456789"));
  EXPECT_EQ(ReadOneAnswer(fd, false).Body, QByteArray("var app = 1;\n"));
  ::close(fd);
}

// The socket of this process that the server accepted for the client socket `client`.
int AcceptedSocketOf(int client) {
  sockaddr_in mine{}, peer{};
  socklen_t length = sizeof(mine);
  ::getsockname(client, reinterpret_cast<sockaddr *>(&mine), &length);
  for (const QString &entry : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
    const int fd = entry.toInt();
    length = sizeof(peer);
    if (fd != client && ::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) == 0 &&
        peer.sin_family == AF_INET && peer.sin_port == mine.sin_port &&
        peer.sin_addr.s_addr == mine.sin_addr.s_addr)
      return fd;
  }
  return -1;
}

TEST_F(PreviewServerTest, KeptConnectionsAnswerRequestsSentTogetherAndAreClosedOnExec) {
  const int fd = Connect(port);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /data.bin HTTP/1.1\r\n" + HostLine(port) + "\r\n" +
                              "GET /app/scripts/app.js HTTP/1.1\r\n" + HostLine(port) + "\r\n"));
  EXPECT_EQ(ReadOneAnswer(fd, false).Body, QByteArray("0123456789"));

  // A program started now would not inherit the server's end of the connection.
  const int accepted = AcceptedSocketOf(fd);
  EXPECT_GE(accepted, 0);
  EXPECT_TRUE(accepted >= 0 && (::fcntl(accepted, F_GETFD) & FD_CLOEXEC));

  EXPECT_EQ(ReadOneAnswer(fd, false).Body, QByteArray("var app = 1;\n"));
  ::close(fd);
}

// Reads from `fd` until `until` bytes of the body of `expected` have come (or the connection ends),
// checking each against it; `got` counts what came so far. False at the first byte that differs.
bool ReadBodyOn(int fd, const QByteArray &expected, qint64 until, qint64 &got) {
  char buffer[65536];
  while (got < until) {
    const ssize_t n = ::recv(fd, buffer, qMin<qint64>(sizeof(buffer), until - got), 0);
    if (n <= 0)
      return true;
    if (std::memcmp(buffer, expected.constData() + got, static_cast<std::size_t>(n)) != 0)
      return false;
    got += n;
  }
  return true;
}

// Clients that stop reading an answer for a while (a media element stops once its buffer is full)
// and then read on get all of it: a pause longer than any time a reader had to take the next
// bytes before. Meanwhile they hold none of the server's workers: with more of them than workers,
// another request is answered during the pause. Stopping the server ends their connections.
TEST_F(PreviewServerTest, ReadersThatPauseGetEveryByteAndHoldNoWorker) {
  // More than the connections' buffers hold, so that the server waits for each reader.
  QByteArray big(32 * 1024 * 1024, '\0');
  for (qsizetype i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>((i * 7) ^ (i >> 16));
  Write(root + "/media.bin", big);

  struct TReader {
    int Fd = -1;
    qint64 Got = 0;
  };
  std::vector<TReader> readers(TPreviewHttpServer::kWorkers + 2);
  for (TReader &reader : readers) {
    reader.Fd = Connect(port, "127.0.0.1", 64 * 1024);
    ASSERT_GE(reader.Fd, 0);
    ASSERT_TRUE(SendAll(reader.Fd, "GET /media.bin HTTP/1.1\r\n" + HostLine(port) +
                                       "Connection: close\r\n\r\n"));
    QByteArray head;
    char byte;
    while (!head.endsWith("\r\n\r\n") && ::recv(reader.Fd, &byte, 1, 0) == 1)
      head.append(byte);
    const TAnswer answer = ParseAnswers(head, {true}).value(0);
    ASSERT_EQ(answer.Status, 200);
    ASSERT_EQ(answer.Headers.value("content-length"), QByteArray::number(big.size()));
    ASSERT_TRUE(ReadBodyOn(reader.Fd, big, 1024 * 1024, reader.Got));
    ASSERT_EQ(reader.Got, 1024 * 1024);
  }

  // The pause: longer than the two seconds a reader had before. Another request is answered
  // meanwhile, before any of the readers reads on.
  auto other = std::async(std::launch::async, [&] { return Get(port, "/data.bin"); });
  QThread::sleep(5);
  const TAnswer answer = other.get();
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, QByteArray("0123456789"));

  for (std::size_t i = 0; i + 1 < readers.size(); ++i) {
    SCOPED_TRACE(i);
    TReader &reader = readers[i];
    EXPECT_TRUE(ReadBodyOn(reader.Fd, big, big.size(), reader.Got)) << "bytes that differ";
    EXPECT_EQ(reader.Got, big.size());
    char byte;
    EXPECT_EQ(::recv(reader.Fd, &byte, 1, 0), 0); // and then the end
    ::close(reader.Fd);
  }

  // One still pausing as the server stops: its connection is closed by then.
  const int last = readers.back().Fd;
  EXPECT_GE(AcceptedSocketOf(last), 0);
  server.Stop();
  EXPECT_LT(AcceptedSocketOf(last), 0);
  ::close(last);
}

// A client that takes nothing of an answer for the write time-out has gone away: its connection
// is closed, and what it had not taken is not sent.
TEST(PreviewHttpServer, AReaderThatTakesNothingForTheWriteTimeOutIsLetGo) {
  constexpr std::uint64_t length = 64 * 1024 * 1024;
  TPreviewThreads threads(TPreviewHttpServer::kThreads);
  TPreviewHttpServer server;
  server.set_write_timeout(1, 0);
  server.Get("/.*", [](const httplib::Request &req, httplib::Response &res) {
    res.status = 200;
    TPreviewHttpServer::SendBody(req, res, length, "application/octet-stream",
                                 [](std::uint64_t, char *buffer, std::size_t size) {
                                   std::memset(buffer, 'x', size);
                                   return size;
                                 });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  server.Start(threads);

  const int fd = Connect(static_cast<quint16>(port), "127.0.0.1", 64 * 1024);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /file HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  char buffer[16];
  ASSERT_EQ(::recv(fd, buffer, sizeof(buffer), MSG_PEEK), static_cast<ssize_t>(sizeof(buffer)));
  EXPECT_TRUE(Mavorin::Test::WaitUntil([&] { return AcceptedSocketOf(fd) < 0; }))
      << "the connection is kept";
  EXPECT_LT(static_cast<std::uint64_t>(ReadToEnd(fd).size()), length);
  ::close(fd);
  server.Close();
  server.EndWorkers();
}

// The server posts its report to this thread before it answers: once an answer is in, what was
// posted is delivered here, without waiting for anything.
void DeliverPosted() {
  QCoreApplication::sendPostedEvents();
}

TEST(PreviewServer, FirstRequestIsReportedOncePerRunAndNeverForAStoppedRun) {
  TempDir dir;
  Write(dir.File("www/index.html"), "x");
  TPreviewServer server;
  int reported = 0;
  QObject::connect(&server, &TPreviewServer::FirstRequestServed, [&] { ++reported; });

  ASSERT_TRUE(server.Start(dir.File("www"), 0));
  DeliverPosted();
  EXPECT_EQ(reported, 0); // listening alone is not running
  // A request for another host is refused, not answered: the app does not count as running.
  const int fd = Connect(server.Port());
  ASSERT_GE(fd, 0);
  SendAll(fd, "GET / HTTP/1.1\r\nHost: evil.example\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(ParseAnswers(ReadToEnd(fd), {false}).value(0).Status, 403);
  ::close(fd);
  DeliverPosted();
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(Get(server.Port(), "/missing").Status, 404); // any answer counts
  EXPECT_EQ(Get(server.Port(), "/").Status, 200);
  DeliverPosted();
  EXPECT_EQ(reported, 1);

  // A request of a run that is stopped before its report is delivered reports nothing, not even
  // into the next run.
  ASSERT_TRUE(server.Start(dir.File("www"), 0));
  EXPECT_EQ(Get(server.Port(), "/").Status, 200);
  ASSERT_TRUE(server.Start(dir.File("www"), 0));
  DeliverPosted();
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(Get(server.Port(), "/").Status, 200);
  DeliverPosted();
  EXPECT_EQ(reported, 2);
}

// The threads of this process, by id.
QSet<QString> Threads() {
  const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  return QSet<QString>(ids.begin(), ids.end());
}

// A preview started and stopped again and again answers on the threads of its first run: a
// thread made for a run takes memory of its own, which a later run's new threads do not find
// again, so the process grew with every run. The server's end ends them.
TEST(PreviewServer, LaterRunsAnswerOnTheThreadsOfTheFirstAndTheEndEndsThem) {
  TempDir dir;
  Write(dir.File("www/index.html"), "x");
  const QSet<QString> before = Threads();
  {
    TPreviewServer server;
    QSet<QString> firstRun;
    for (int run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      ASSERT_TRUE(server.Start(dir.File("www"), 0));
      const quint16 port = server.Port();
      // Several clients at once, so that several workers answer.
      std::vector<std::thread> clients;
      std::atomic<int> answered{0};
      for (int i = 0; i < 6; ++i)
        clients.emplace_back([&] {
          if (Get(port, "/").Status == 200)
            ++answered;
        });
      for (std::thread &client : clients)
        client.join();
      EXPECT_EQ(answered.load(), 6);
      const QSet<QString> now = Threads();
      if (run == 1)
        firstRun = now;
      else
        EXPECT_EQ((now - firstRun).size(), 0) << "threads made for this run";
      server.Stop();
      EXPECT_TRUE(Refused(port));
    }
  }
  // Its threads have ended; the system lets them go a moment later.
  EXPECT_TRUE(Mavorin::Test::WaitUntil([&] { return (Threads() - before).isEmpty(); }))
      << "threads left by the server";
}

// The id of the thread that runs this.
long ThreadId() {
  return ::syscall(SYS_gettid);
}

// A job goes to the thread that became free last, so that a light load keeps to one thread; one
// given while every thread is busy waits for the first to become free; the end lets the waiting
// jobs run and ends the threads.
TEST(PreviewThreads, AJobGoesToTheThreadFreeLastOrWaitsForOne) {
  const QSet<QString> before = Threads();
  std::vector<long> ran;
  std::atomic<int> late{0};
  {
    TPreviewThreads threads(3);
    ASSERT_TRUE(Mavorin::Test::WaitUntil([&] { return threads.Resting() == 3; }));
    // One job after the other: the same thread every time.
    for (int i = 0; i < 5; ++i) {
      std::promise<long> done;
      threads.Run([&] { done.set_value(ThreadId()); });
      ran.push_back(done.get_future().get());
      ASSERT_TRUE(Mavorin::Test::WaitUntil([&] { return threads.Resting() == 3; }));
    }
    EXPECT_EQ(std::count(ran.begin(), ran.end(), ran[0]), 5);

    // Three jobs that hold their threads: each on a thread of its own; a fourth and a fifth wait,
    // and run in the order given once a thread is free. One holder is let go: its thread takes
    // the fourth and then the fifth, while the other two still hold theirs.
    std::mutex mutex;
    std::vector<long> holders(3, 0);
    std::vector<std::promise<void>> releases(3);
    QStringList order;
    std::vector<long> after;
    for (int i = 0; i < 3; ++i) {
      std::shared_future<void> released = releases[i].get_future().share();
      threads.Run([&, i, released] {
        {
          std::lock_guard<std::mutex> lock(mutex);
          holders[i] = ThreadId();
        }
        released.wait();
      });
    }
    ASSERT_TRUE(Mavorin::Test::WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return std::count(holders.begin(), holders.end(), 0L) == 0;
    }));
    EXPECT_EQ(QSet<long>(holders.begin(), holders.end()).size(), 3);
    for (const char *name : {"fourth", "fifth"})
      threads.Run([&, name] {
        std::lock_guard<std::mutex> lock(mutex);
        order << name;
        after.push_back(ThreadId());
      });
    EXPECT_EQ(threads.Resting(), 0u);
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_TRUE(order.isEmpty()) << "ran while every thread was busy";
    }
    long freed = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      freed = holders[1];
    }
    releases[1].set_value();
    ASSERT_TRUE(Mavorin::Test::WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return order.size() == 2;
    }));
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(order, QStringList({"fourth", "fifth"}));
      EXPECT_EQ(after, std::vector<long>({freed, freed})) << "the waiting jobs went to the thread let go";
    }
    releases[0].set_value();
    releases[2].set_value();
    ASSERT_TRUE(Mavorin::Test::WaitUntil([&] { return threads.Resting() == 3; }));

    // Jobs still waiting as the threads end run first.
    for (int i = 0; i < 6; ++i)
      threads.Run([&] { ++late; });
  }
  EXPECT_EQ(late.load(), 6);
  // The threads have ended; the system lets them go a moment later.
  EXPECT_TRUE(Mavorin::Test::WaitUntil([&] { return (Threads() - before).isEmpty(); }));
}

TEST(PreviewPaths, PercentDecoding) {
  QByteArray out;
  EXPECT_TRUE(PercentDecodePath("/a%20b%2F%c3%bc", out));
  EXPECT_EQ(out, QByteArray("/a b/\xc3\xbc"));
  for (const char *bad : {"%", "%4", "%4g", "a%%"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PercentDecodePath(bad, out));
  }
}

} // namespace
