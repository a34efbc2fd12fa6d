// The pipe watchdog of the test support: other tests count on it to tell a pipe the program waited
// on from one it left alone, whatever the speed of the machine they run on.
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using Mavorin::Test::MakePipe;
using Mavorin::Test::PipeWatchdog;
using Mavorin::Test::ReadBytes;
using Mavorin::Test::TempDir;
using Mavorin::Test::WaitUntil;
using Mavorin::Test::WriteBytes;

// Whatever is no pipe at the watched path (a file, a folder, nothing) is never counted as a pipe
// let go, however many times the watchdog looks, and a file keeps its bytes; neither is a pipe
// nobody opens.
TEST(PipeWatchdog, NothingButAHeldPipeIsLetGo) {
  TempDir d;
  WriteBytes(d.File("file"), "the user's");
  ASSERT_TRUE(QDir().mkpath(d.File("folder")));
  ASSERT_TRUE(MakePipe(d.File("pipe")));
  for (const char *name : {"file", "folder", "pipe", "nothing"}) {
    SCOPED_TRACE(name);
    PipeWatchdog watchdog(d.File(name), 1);
    ASSERT_TRUE(WaitUntil([&] { return watchdog.Rounds() >= 3; })) << "the watchdog never looked";
    EXPECT_FALSE(watchdog.Released());
  }
  EXPECT_EQ(ReadBytes(d.File("file")), "the user's");
}

// A reader held in open() by a pipe nobody writes gets the end of the file, and a writer held in
// open() by a pipe nobody reads writes its bytes: both were let go, and the watchdog says so.
TEST(PipeWatchdog, AReaderOrAWriterHeldByThePipeIsLetGoAndCounted) {
  TempDir d;
  const QString path = d.File("pipe");
  const QByteArray name = QFile::encodeName(path);
  // A write the pipe refuses fails here instead of ending the test program.
  std::signal(SIGPIPE, SIG_IGN);
  for (const bool reader : {true, false}) {
    SCOPED_TRACE(reader ? "a reader" : "a writer");
    ASSERT_TRUE(MakePipe(path));
    std::atomic<bool> done{false};
    std::atomic<long> moved{-1};
    PipeWatchdog watchdog(path, 1);
    std::thread held([&] {
      const int fd = ::open(name.constData(), (reader ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
      if (fd >= 0) {
        char buffer[16] = "written";
        moved = reader ? ::read(fd, buffer, sizeof buffer) : ::write(fd, buffer, 7);
        ::close(fd);
      }
      done = true;
    });
    const bool letGo = WaitUntil([&] { return done.load(); });
    if (!letGo) {
      // Let the thread go so that the test ends.
      const int both = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      held.join();
      ::close(both);
    } else {
      held.join();
    }
    EXPECT_TRUE(letGo) << "the pipe held its " << (reader ? "reader" : "writer");
    EXPECT_EQ(moved, reader ? 0 : 7);
    // What a writer wrote is read away after it closed its end.
    EXPECT_TRUE(WaitUntil([&] { return watchdog.Released(); }));
    ASSERT_TRUE(QFile::remove(path));
  }
}
