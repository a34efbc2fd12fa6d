#pragma once
// Helpers shared by every test program: fixture paths, temporary folders and a temporary
// HOME, byte-level file access and golden files, and skipping a test for a missing tool.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace Mavorin::Test {

// tests/fixtures/<relative>
QString FixturePath(const QString &relative = QString());
// The build's program folder (build/bin), where the programs and their resources live.
QString BinDir();
QString SourceDir();
// The folder where tests leave pictures and reports for a person to look at (created on
// demand; MAVORIN_TEST_OUTPUT overrides it); ends with '/'.
QString OutputDir();

// Copies the app folder `from` into `intoParent` (as <intoParent>/<folder name>) without the
// folders that compiling and editing add beside its project: "compiled", "__cache" and
// "__history". False when something could not be copied.
bool CopyAppFolder(const QString &from, const QString &intoParent);
// samples/<name> copied so; returns the copy's project file, <intoParent>/<name>/<name>.mvr.
QString CopySample(const QString &name, const QString &intoParent);

QByteArray ReadBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

// Golden files are rewritten on purpose with MAVORIN_UPDATE_GOLDEN=1 in the environment: every
// golden comparison then writes what it got into its fixture before comparing (review the diff).
bool UpdatingGolden();
// The bytes of the golden fixture tests/fixtures/<relative>, written from `actual` first while
// UpdatingGolden().
QByteArray Golden(const QString &relative, const QByteArray &actual);

// Under CI (MAVORIN_CI=1) every tool the tests use is installed: a missing one is a failure.
bool UnderCi();

// What the real minimizer needs of the machine and does not find, for a skip message: java on
// PATH, and the system's archives the launcher in the program folder puts on its class path
// (packages yui-compressor, libjargs-java and librhino-java). Empty when nothing is missing.
std::string MissingMinimizerTools();

} // namespace Mavorin::Test

// Skips the current test because a tool it needs is missing from the machine (`what` names it);
// under CI fails it instead. Only a missing tool skips a test: a missing part of the build (a
// program, the program folder) fails it.
#define MAVORIN_SKIP_WITHOUT_TOOL(what)                                                            \
  do {                                                                                             \
    if (::Mavorin::Test::UnderCi())                                                                \
      GTEST_FAIL() << (what) << " (under CI, MAVORIN_CI=1, every tool must be installed)";         \
    else                                                                                           \
      GTEST_SKIP() << (what);                                                                      \
  } while (false)

namespace Mavorin::Test {

// How long a test waits for what it expects to come by itself (a program's end, a file, an
// answer, a window) before it fails as hung. Only a guard against a hang, never a measure of
// speed: long enough for a sanitizer build on one shared core beside busy programs.
inline constexpr int kHangGuardMs = 5 * 60 * 1000;

// Looks at `done` every few milliseconds (handling no events) until it holds; false when it still
// does not after `limitMs`.
bool WaitUntil(const std::function<bool()> &done, int limitMs = kHangGuardMs);

// A temporary folder that is removed at the end of the test; Path() ends with '/'.
class TempDir {
public:
  TempDir();
  QString Path() const;
  QString File(const QString &relative) const;

private:
  QTemporaryDir dir_;
};

// Points HOME (and the XDG folders) at a fresh temporary folder for the lifetime of the object,
// so user folders and the configuration file are created there.
class TempHome {
public:
  TempHome();
  ~TempHome();
  QString Path() const;

private:
  TempDir dir_;
  QByteArray oldHome_, oldXdgConfig_, oldXdgData_, oldXdgDocuments_;
};

// While it lives, the locale variables of this process's environment (LANG, LANGUAGE and every
// LC_ one) are unset but for `assignment` ("NAME=VALUE"; empty: none), as a service or `env -i`
// starts a program. Only the programs it starts see it: the process keeps the locale it has.
class ScopedLocale {
public:
  explicit ScopedLocale(const QString &assignment);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale &) = delete;
  ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
  QList<std::pair<QByteArray, QByteArray>> saved_;
};

// While it lives, no file of this process can grow past `bytes` (RLIMIT_FSIZE with SIGXFSZ
// ignored): a write past it is cut short and then fails, as on a full disk, for root too.
class FileSizeLimit {
public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  unsigned long long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// While it lives, `place` holds `value`; it gets back what it held however the test ends (a
// failed ASSERT returns at once), so a setting a test switches never leaks into the next tests.
template <class T> class ScopedValue {
public:
  ScopedValue(T &place, T value) : place_(place), was_(place) { place_ = std::move(value); }
  ~ScopedValue() { place_ = std::move(was_); }
  ScopedValue(const ScopedValue &) = delete;
  ScopedValue &operator=(const ScopedValue &) = delete;

private:
  T &place_;
  T was_;
};

// Every file below `dir` (hidden ones too) with its bytes, by its path below `dir`.
QMap<QString, QByteArray> FilesBelow(const QString &dir);

// Files a failed save may have left beside its targets: every entry below `dir` whose name
// starts with a dot.
QStringList HiddenFilesBelow(const QString &dir);

// A PNG file that is all header: a valid IHDR claiming width x height (8-bit RGBA), one IDAT chunk
// of `idatBytes` bytes that are not image data, and IEND, every CRC right. With the defaults it is
// 69 bytes long.
QByteArray PngWithHeaderOnly(quint32 width, quint32 height, int idatBytes = 12);

// Makes a pipe (a FIFO) at `path`; false when it could not be made.
bool MakePipe(const QString &path);

// What can stand where a file is read, with the reason the readers give for it.
struct TNonFile {
  const char *Kind;
  bool Pipe; // else a folder
  const char *Reason;
};
inline constexpr TNonFile kFolderAndPipe[] = {
    {"a folder", false, "It is a folder, not a file."},
    {"a pipe", true, "It is a pipe, not a file."},
};
// Makes `kind` at `path`; false when it could not be made.
bool MakeNonFile(const TNonFile &kind, const QString &path);
// Binds a Unix socket at `path` (the socket file stays after the socket is closed); false when it
// cannot.
bool MakeSocket(const QString &path);

// While it lives, a program held by the pipe (a FIFO) at `path` is let go once `seconds` have
// passed, and the watchdog notes that it had to (Released()): a reader waiting for a writer gets
// the end of the file, and a writer waiting for a reader (or on a full pipe) has what it writes
// read away. A test that expects nothing to wait on the pipe, nor to write into it, checks
// Released(), so a hang fails the test instead of holding the test run. Only a pipe is acted on:
// whatever else stands at `path` (a file, a folder) is never opened, and a program that only
// looks at the pipe without waiting is no held one, however long the test takes. Rounds() counts
// the times it has looked at the path once `seconds` had passed.
class PipeWatchdog {
public:
  explicit PipeWatchdog(const QString &path, int seconds = 10);
  ~PipeWatchdog();
  PipeWatchdog(const PipeWatchdog &) = delete;
  PipeWatchdog &operator=(const PipeWatchdog &) = delete;
  bool Released() const { return released_; }
  int Rounds() const { return rounds_; }

private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> released_{false};
  std::atomic<int> rounds_{0};
  std::thread thread_;
};

// While it lives, a program that a child of this process leaves behind (one started detached,
// whose starter ends at once) becomes a child of this process instead of the system's: a test can
// tell whether such a program was started at all, without waiting for what it would do.
class AdoptedPrograms {
public:
  AdoptedPrograms();
  ~AdoptedPrograms();
  AdoptedPrograms(const AdoptedPrograms &) = delete;
  AdoptedPrograms &operator=(const AdoptedPrograms &) = delete;
  // The process numbers of this process's children, running or ended, whose command is `name`
  // (as ps shows it).
  QList<qint64> Named(const QString &name) const;
  // Waits for these children to end and reaps them; false when one has not ended as long as a
  // hang allows.
  static bool AwaitEnd(const QList<qint64> &children);
};

// While it lives, what this process writes to its standard error (file descriptor 2: Qt's
// messages, a library's own lines) goes to a file instead of the terminal; Text() is what was
// written so far.
class StderrCapture {
public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture &) = delete;
  StderrCapture &operator=(const StderrCapture &) = delete;
  QString Text() const;

private:
  TempDir dir_;
  int saved_ = -1;
};

} // namespace Mavorin::Test
