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
// A body given with SendBody goes the same way: a worker sends what the connection takes, and
// when the client stops reading (a media element whose buffer is full), the connection waits in
// the poll list for room and a worker sends on once there is. A client may pause as long as it
// likes, the write time-out excepted: a connection that takes no byte for that long is closed (its
// reader has gone away).
//
// A head is taken up to 16 KiB, its lines whatever their length: a line longer than the library
// reads is left out before the library sees the head when nothing here reads its field, and
// refused otherwise (see FitHead). A longer head is answered 431 at once; a refused connection
// is drained before it is closed, so the client reads its answer. The library would refuse some
// well-formed heads on its own (416 for a Range header it cannot parse, 400 for a target whose
// query holds a '?'): it sees them without the Range fields and the target without its query,
// and the handlers get both as they came.
//
// What it answers is the owner's: it registers the request handlers as with any server of the
// library. The threads are the owner's too (see Start): a server that stops leaves them to the
// next one.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Mavorin::IdeCore {

// The threads preview servers run on: made once and kept while their owner lives, so that a
// server started again runs on the threads of the one before it. A job goes to the thread that
// became free last: under the light load of a preview the same few threads answer run after run.
// (A thread keeps memory of its own once it has answered, for the next request it answers;
// requests handed round all of them would have every one keep some.)
class TPreviewThreads {
public:
  explicit TPreviewThreads(std::size_t count);
  // Lets the jobs given run, then ends the threads.
  ~TPreviewThreads();
  // Runs `job` on the thread that became free last; while every one is busy, on the first that
  // becomes free, in the order given.
  void Run(std::function<void()> job);
  // The threads waiting for a job now.
  std::size_t Resting();

private:
  struct TSlot {
    std::condition_variable Wake;
    std::function<void()> Job;
  };
  void Work(TSlot &slot);

  std::mutex mutex_;
  std::vector<std::unique_ptr<TSlot>> slots_;
  std::vector<TSlot *> idle_; // the last one became free last
  std::deque<std::function<void()>> waiting_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

class TPreviewHttpServer final : public httplib::Server {
public:
  // Workers that answer requests. A connection reaches one only with its request head read whole,
  // so idle and slow clients hold none; a browser opens about six at once.
  static constexpr std::size_t kWorkers = 16;
  // The threads a server keeps busy at most: the dispatcher and the workers.
  static constexpr std::size_t kThreads = kWorkers + 1;

  TPreviewHttpServer();
  ~TPreviewHttpServer() override; // closes, and waits for what it gave the threads

  // The library listens with a queue of five: clients that connect in a burst would wait a
  // second for each connection the kernel turned away. Called on a bound server.
  void LengthenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }
  // Runs the dispatcher on one of `threads` (at least kThreads of them, none busy with another
  // server) until Close(); the requests are answered on the others. Call on a bound server.
  void Start(TPreviewThreads &threads);
  // Stops listening (new connections are refused at once) and wakes the dispatcher, which
  // closes the connections it holds; connections of the workers end within a wait slice.
  void Close();
  // After Close(): waits until the dispatcher and every answer it handed out have ended, and
  // closes what the workers handed back. The threads are then free for another server.
  void EndWorkers();

  // Called by a request handler that refused the request before its body was read: the
  // connection closes after the answer.
  static void CloseAfterAnswer();

  // Reads up to `size` bytes of a body, from `offset` on, into `buffer`; returns how many, 0 when
  // the body cannot be read on (the connection is then closed). Called on the server's threads,
  // one call at a time.
  using TBodyReader =
      std::function<std::size_t(std::uint64_t offset, char *buffer, std::size_t size)>;
  // Called by a request handler: the answer's body is `length` bytes (at least one) of `type`,
  // given by `read`. Sets the answer's Content-Type and Content-Length; the connection sends the
  // body after the head (nothing for HEAD), however long the client pauses while it reads, as
  // long as no pause reaches the write time-out.
  static void SendBody(const httplib::Request &req, httplib::Response &res, std::uint64_t length,
                       const std::string &type, TBodyReader read);

private:
  struct TWaiting;
  struct TSending;
  void Serve();
  // Runs `job` on the threads, counted until it ends (EndWorkers waits for the count).
  void Run(std::function<void()> job);
  void Dispatch(TWaiting w);
  void Answer(TWaiting w);
  bool ReadNextHead(TWaiting &w);
  void HandBack(TWaiting w);
  // Hands back a connection that waits for room to write: its body, or the answer to its next
  // request.
  void WaitForRoom(TWaiting w);
  static void Refuse(TWaiting &w, int status);
  std::chrono::microseconds WriteTimeOut() const;

  int wake_[2] = {-1, -1};
  TPreviewThreads *threads_ = nullptr;
  std::mutex jobsMutex_;
  std::condition_variable jobsEnded_;
  std::size_t jobs_ = 0;
  std::mutex returnedMutex_;
  std::vector<TWaiting> returned_;
};

} // namespace Mavorin::IdeCore
