#pragma once
// The local web server that shows a compiled app in the preview panel and in external browsers.
// It serves the plain files of one folder (the app's www output) on the loopback interface only,
// and only to requests addressed to it by that name (Host 127.0.0.1:<port> or localhost:<port>,
// or the same in a target of absolute form, which then stands for the Host field; any other gets
// 403, so a page of another site cannot read the app through a name of its own that points at
// this machine). GET, HEAD and POST are answered alike, every other method gets 405. Bodies are streamed from disk per request (a
// rebuilt app is served at once), a single byte range is honoured and a Range header that cannot
// be used is ignored. A client that pauses while it reads a body (a media element with its buffer
// full) gets the rest when it reads on, without holding a thread meanwhile. A request head has to
// arrive whole within two seconds of its first byte and a kept connection waits a second for the
// next one; connections wait for their heads in one poll loop and reach a worker only with a whole
// head, so clients that connect and send nothing or half a request cannot stall the preview. No
// program the IDE starts inherits its sockets.
//
// The server runs on threads of its own, made with the first run and kept until the object goes:
// every later run answers on the same threads (a thread made for each run would leave memory
// behind in the process with each one). The object lives on the thread that created it and
// reports the first answered request of each run through a queued signal.
#include <QObject>
#include <QString>
#include <memory>

namespace Mavorin::IdeCore {

class TPreviewThreads;

// The Server header of every answer.
inline constexpr const char *kPreviewServerSoftware = "Mavorin Debugger (Indy powered)";

// The content type of a file for the preview server: its type by extension, followed by
// "; charset=UTF-8" (every type carries it, images and fonts too).
QString PreviewContentType(const QString &fileName);

// True when `host` (a Host header's value) names the preview server on `port`: 127.0.0.1:<port>
// or localhost:<port>, the name in any case; without the port only when it is 80.
bool PreviewHostAllowed(const QByteArray &host, quint16 port);

// An HTTP date ("Mon, 14 Dec 2026 10:49:18 GMT") of `utc`.
QByteArray HttpDate(const class QDateTime &utc);

class TPreviewServer : public QObject {
  Q_OBJECT
public:
  explicit TPreviewServer(QObject *parent = nullptr);
  ~TPreviewServer() override; // stops a running server and ends its threads

  // Serves `rootDir` on 127.0.0.1:`port` (0: any free port; Port() tells which). A running
  // server is stopped first. False when the port cannot be bound; *error then holds the
  // translated message naming the port.
  bool Start(const QString &rootDir, quint16 port, QString *error = nullptr);
  // Closes the listening socket (new connections are refused at once), ends the open ones and
  // waits for the server threads. Nothing of the stopped run is reported afterwards.
  void Stop();

  bool IsListening() const;
  quint16 Port() const;

signals:
  // The first request of a run was answered (whatever its status). Emitted on this object's
  // thread, at most once per Start, never for a run that was stopped meanwhile.
  void FirstRequestServed();

private:
  struct TRun;
  void Delivered(quint64 serial);
  // The threads every run answers on, made with the first. Declared before the run, which uses
  // them.
  std::unique_ptr<TPreviewThreads> threads_;
  std::unique_ptr<TRun> run_;
  quint64 serial_ = 0;
};

} // namespace Mavorin::IdeCore
