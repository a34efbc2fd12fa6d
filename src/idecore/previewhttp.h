#pragma once
// The preview server's connection loop: the library's HTTP server with a loop of its own. One
// dispatcher thread accepts the connections and reads every request head, with a time limit and a
// bounded buffer, by polling all waiting connections at once; only a connection whose head has
// arrived whole goes to a worker, which answers that request and hands the connection back (or
// answers the next one too when its head follows at once, see Answer). So clients that connect and
// send nothing, or a head a byte at a time, cost a slot in the poll list and never keep a worker
// from a normal request. Accepted sockets are closed on exec like the listening one (a program the
// IDE starts, a browser say, must not keep a connection of the preview open).
//
// A head is taken up to 16 KiB, its lines whatever their length: a line longer than the library
// reads is left out before the library sees the head when nothing here reads its field, and
// refused otherwise (see FitHead). A longer head is answered 431 at once; a refused connection
// is drained before it is closed, so the client reads its answer.
//
// What it answers is the owner's: it registers the request handlers as with any server of the
// library.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Mavorin::IdeCore {

class TPreviewHttpServer final : public httplib::Server {
public:
  TPreviewHttpServer();
  ~TPreviewHttpServer() override;

  // The library listens with a queue of five: clients that connect in a burst would wait a
  // second for each connection the kernel turned away. Called on a bound server.
  void LengthenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }
  // Runs the dispatcher until Close(); call on a bound server, on a thread of its own.
  void Serve();
  // Stops listening (new connections are refused at once) and wakes the dispatcher, which
  // closes the connections it holds; connections of the workers end within a wait slice.
  void Close();
  // After the dispatcher ended: waits for the workers and closes what they handed back.
  void EndWorkers();

  // Called by a request handler that refused the request before its body was read: the
  // connection closes after the answer.
  static void CloseAfterAnswer();

private:
  struct TWaiting;
  void Dispatch(TWaiting w);
  void Answer(TWaiting w);
  bool ReadNextHead(TWaiting &w);
  void HandBack(TWaiting w);
  static void Refuse(TWaiting &w, int status);

  int wake_[2] = {-1, -1};
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::mutex returnedMutex_;
  std::vector<TWaiting> returned_;
};

} // namespace Mavorin::IdeCore
