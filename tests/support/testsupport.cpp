/*
 * Helpers shared by the test programs: paths into the build's fixture, binary, source and output
 * folders, folder copying, byte reads and writes, and golden-file comparison. Several scoped types
 * change process-wide state in their constructor and restore it in their destructor: HOME and the
 * XDG variables, locale variables, the file-size limit, the sub-reaper flag and the standard error
 * descriptor. Other helpers build special files (a PNG with only a usable header, named pipes,
 * sockets). PipeWatchdog runs a thread that keeps opening the other end of a pipe to find out
 * whether a program held it, and WaitUntil polls a condition every 10 ms.
 */
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Mavorin::Test {

QString FixturePath(const QString &relative) {
  // The result always ends in a slash; an empty relative path gives the fixture folder itself.
  QString base = QStringLiteral(MAVORIN_TEST_FIXTURES) + QLatin1Char('/');
  return relative.isEmpty() ? base : base + relative;
}

QString BinDir() { return QStringLiteral(MAVORIN_BIN_DIR) + QLatin1Char('/'); }
QString SourceDir() { return QStringLiteral(MAVORIN_SOURCE_DIR) + QLatin1Char('/'); }

QString OutputDir() {
  // The environment variable overrides the compiled default. The folder is created on each call,
  // and a slash is appended only when missing.
  QString dir = qEnvironmentVariable("MAVORIN_TEST_OUTPUT");
  if (dir.isEmpty())
    dir = QStringLiteral(MAVORIN_TEST_OUTPUT_DIR);
  QDir().mkpath(dir);
  return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

bool CopyAppFolder(const QString &from, const QString &intoParent) {
  const QDir source(from);
  if (!source.exists())
    return false;
  // The copy lands under the source folder's own name: copying ".../samples/Demo" into "/tmp/x"
  // gives "/tmp/x/Demo/".
  const QString target = QDir(intoParent).filePath(source.dirName()) + QLatin1Char('/');
  bool ok = QDir().mkpath(target);
  // Only the first path component is compared, so a top-level "compiled" folder and everything
  // below it is skipped, while a nested "a/compiled" is copied.
  static const QStringList left = {QStringLiteral("compiled"), QStringLiteral("__cache"),
                                   QStringLiteral("__history")};
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = source.relativeFilePath(path);
    if (left.contains(relative.section(QLatin1Char('/'), 0, 0)))
      continue;
    if (it.fileInfo().isDir())
      ok = QDir().mkpath(target + relative) && ok;
    else {
      // A copy over an earlier one replaces its files.
      QFile::remove(target + relative);
      // QFile::copy does not overwrite, hence the remove above. With ok placed last, every entry
      // is still copied after an earlier failure.
      ok = QDir().mkpath(QFileInfo(target + relative).absolutePath()) &&
           QFile::copy(path, target + relative) && ok;
    }
  }
  return ok;
}

bool UpdatingGolden() {
  // Only exactly 1 enables updating; an unset or non-numeric value reads as 0.
  return qEnvironmentVariableIntValue("MAVORIN_UPDATE_GOLDEN") == 1;
}

QByteArray Golden(const QString &relative, const QByteArray &actual) {
  const QString path = FixturePath(relative);
  // In update mode the actual bytes are written first, so the returned fixture equals them and the
  // comparison passes. Otherwise the stored bytes come back, or empty ones when the file is
  // missing.
  if (UpdatingGolden())
    WriteBytes(path, actual);
  return ReadBytes(path);
}

bool UnderCi() {
  return qEnvironmentVariableIntValue("MAVORIN_CI") == 1;
}

std::string MissingMinimizerTools() {
  QStringList missing;
  if (QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())
    missing << QStringLiteral("no Java runtime (java)");
  // The class path is split on spaces and each entry must be an existing file; an empty result
  // means nothing is missing.
  for (const QString &archive :
       QStringLiteral(MAVORIN_MINIMIZER_CLASS_PATH).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!QFileInfo(archive).isFile())
      missing << QStringLiteral("no minimizer archive %1").arg(archive);
  return missing.join(QStringLiteral(", ")).toStdString();
}

QString CopySample(const QString &name, const QString &intoParent) {
  EXPECT_TRUE(CopyAppFolder(SourceDir() + QStringLiteral("samples/") + name, intoParent))
      << name.toStdString();
  // The .mvr path is returned even when the copy failed; the failure shows only as a non-fatal
  // expectation.
  return QDir(intoParent).filePath(name + QLatin1Char('/') + name + QStringLiteral(".mvr"));
}

QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  // A missing or unreadable file gives the same empty array as an empty file.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
  // Parent folders are created first; if the open fails, nothing is written and no error is
  // reported.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    f.write(bytes);
}

TempDir::TempDir() { dir_.setAutoRemove(true); }
QString TempDir::Path() const { return dir_.path() + QLatin1Char('/'); }
QString TempDir::File(const QString &relative) const { return Path() + relative; }

// qgetenv returns a null array for an unset variable, which lets the destructor tell "unset" from
// "set to empty".
TempHome::TempHome()
    : oldHome_(qgetenv("HOME")), oldXdgConfig_(qgetenv("XDG_CONFIG_HOME")),
      oldXdgData_(qgetenv("XDG_DATA_HOME")), oldXdgDocuments_(qgetenv("XDG_DOCUMENTS_DIR")) {
  qputenv("HOME", dir_.Path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (dir_.Path() + ".config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (dir_.Path() + ".local/share").toLocal8Bit());
  // XDG_DOCUMENTS_DIR is removed rather than pointed into the temporary home.
  qunsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome() {
  auto restore = [](const char *name, const QByteArray &value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  };
  restore("HOME", oldHome_);
  restore("XDG_CONFIG_HOME", oldXdgConfig_);
  restore("XDG_DATA_HOME", oldXdgData_);
  restore("XDG_DOCUMENTS_DIR", oldXdgDocuments_);
}

QString TempHome::Path() const { return dir_.Path(); }

namespace {
// The names of the locale variables set in this process's environment.
QList<QByteArray> LocaleVariables() {
  QList<QByteArray> names;
  // The environment is read afresh on each call, so the destructor also sees variables a test
  // added.
  for (const QString &entry : QProcessEnvironment::systemEnvironment().toStringList()) {
    const QString name = entry.section(QLatin1Char('='), 0, 0);
    if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") ||
        name.startsWith(QLatin1String("LC_")))
      names << name.toLocal8Bit();
  }
  return names;
}
} // namespace

ScopedLocale::ScopedLocale(const QString &assignment) {
  // Every locale variable is saved and cleared, then only the one assignment is set: "LC_ALL=C"
  // sets LC_ALL to "C", and an empty assignment leaves no locale variable at all.
  for (const QByteArray &name : LocaleVariables()) {
    saved_.append({name, qgetenv(name.constData())});
    qunsetenv(name.constData());
  }
  if (!assignment.isEmpty())
    qputenv(assignment.section(QLatin1Char('='), 0, 0).toLocal8Bit().constData(),
            assignment.section(QLatin1Char('='), 1).toLocal8Bit());
}

ScopedLocale::~ScopedLocale() {
  // Clears the locale variables present now, including any a test set, before putting back the
  // saved ones.
  for (const QByteArray &name : LocaleVariables())
    qunsetenv(name.constData());
  for (const auto &variable : saved_)
    qputenv(variable.first.constData(), variable.second);
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
  // process.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  oldSoft_ = limit.rlim_cur;
  // Only the soft limit changes and the hard limit stays, so the destructor can raise it back
  // without privilege.
  limit.rlim_cur = rlim_t(bytes);
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = rlim_t(oldSoft_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}

QMap<QString, QByteArray> FilesBelow(const QString &dir) {
  QMap<QString, QByteArray> files;
  // Keys are paths relative to dir, such as "sub/a.txt"; hidden files are included.
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(dir).relativeFilePath(path), ReadBytes(path));
  }
  return files;
}

QStringList HiddenFilesBelow(const QString &dir) {
  QStringList found;
  // QDir::System also lists pipes and sockets on Unix.
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    if (QFileInfo(file).fileName().startsWith(QLatin1Char('.')))
      found.append(file);
  }
  return found;
}

namespace {

// This is the reflected CRC-32 used by PNG chunks, with all-ones initial and final XOR.
quint32 Crc32(const QByteArray &bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= quint8(c);
    // (0u - (crc & 1u)) is all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void AppendBe32(QByteArray &out, quint32 v) {
  out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The length field counts only the data, while the CRC covers the type and the data but not the
// length.
void AppendChunk(QByteArray &out, const char *type, const QByteArray &data) {
  AppendBe32(out, quint32(data.size()));
  const QByteArray typed = QByteArray(type) + data;
  out.append(typed);
  AppendBe32(out, Crc32(typed));
}

} // namespace

QByteArray PngWithHeaderOnly(quint32 width, quint32 height, int idatBytes) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr;
  AppendBe32(ihdr, width);
  AppendBe32(ihdr, height);
  // The fields are bit depth 8, colour type 6 (RGBA), and compression, filter and interlace
  // methods 0.
  ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
  AppendChunk(png, "IHDR", ihdr);
  // The filler bytes do not form a valid compressed stream, so only the header can be read.
  AppendChunk(png, "IDAT", QByteArray(idatBytes, char(0x5A)));
  AppendChunk(png, "IEND", QByteArray());
  return png;
}

bool WaitUntil(const std::function<bool()> &done, int limitMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit)
      return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool MakePipe(const QString &path) {
  // Fails when anything already stands at the path.
  return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool MakeNonFile(const TNonFile &kind, const QString &path) {
  return kind.Pipe ? MakePipe(path) : QDir().mkpath(path);
}

bool MakeSocket(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  // The path must fit in sun_path together with its terminating zero.
  if (name.size() >= qsizetype(sizeof(address.sun_path)))
    return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  // bind creates the socket file. Closing the descriptor leaves that file behind with nobody
  // listening on it.
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

namespace {

// The pipe at `name` opened without waiting, with `flags` (O_RDONLY or O_WRONLY); -1 when no pipe
// stands there (nothing, a file, a folder: such a thing is never opened), and when a pipe to write
// has no reader.
int OpenPipeWithoutWaiting(const char *name, int flags) {
  struct stat standing {};
  if (::stat(name, &standing) != 0 || !S_ISFIFO(standing.st_mode))
    return -1;
  const int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -1;
  // Something else put there since is no pipe either.
  if (::fstat(fd, &standing) != 0 || !S_ISFIFO(standing.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

} // namespace

PipeWatchdog::PipeWatchdog(const QString &path, int seconds) {
  thread_ = std::thread([this, name = QFile::encodeName(path), seconds] {
    // A program that only looks at the pipe (opens it without waiting and closes it at once) is
    // no held one: a reader or a writer counts when it still holds the pipe this long after the
    // watchdog took the other end, or when it wrote into it.
    constexpr auto kHeld = std::chrono::seconds(1);
    std::unique_lock<std::mutex> lock(mutex_);
    const auto stopped = [this] { return stop_; };
    // The first probe waits for the given number of seconds and returns early if the destructor
    // stops it first. The lock is held except inside wait_for, so stop_, released_ and rounds_
    // change only under the mutex.
    if (wake_.wait_for(lock, std::chrono::seconds(seconds), stopped))
      return;
    while (!stop_) {
      // A reader held in open() (it counts as the pipe's reader already) goes on once a writer
      // opens the pipe, and then waits in read(): if it is still there a while later, it was
      // held. Closing the writing end gives it the end of the file.
      if (const int out = OpenPipeWithoutWaiting(name.constData(), O_WRONLY); out >= 0) {
        if (!wake_.wait_for(lock, kHeld, stopped)) {
          // The recheck runs only after the full kHeld has passed; a second write open succeeding
          // means a reader still holds the pipe.
          if (const int again = OpenPipeWithoutWaiting(name.constData(), O_WRONLY); again >= 0) {
            released_ = true;
            ::close(again);
          }
        }
        ::close(out);
      }
      // A writer held in open() (it counts as the pipe's writer already) goes on once a reader
      // opens the pipe. What it writes is read away until it closes its end, so that it never
      // writes into a pipe nobody reads: what was written, or a writer still there a while
      // later, was held.
      if (const int in = OpenPipeWithoutWaiting(name.constData(), O_RDONLY); in >= 0) {
        const auto since = std::chrono::steady_clock::now();
        while (!stop_) {
          char buffer[65536];
          const ssize_t got = ::read(in, buffer, sizeof buffer);
          if (got > 0) {
            released_ = true;
            continue;
          }
          // read returns 0 once every writer has closed; EAGAIN means a writer is present but has
          // sent nothing.
          if (got == 0 || (errno != EAGAIN && errno != EINTR))
            break; // no writer
          if (errno == EAGAIN && std::chrono::steady_clock::now() - since >= kHeld)
            released_ = true;
          wake_.wait_for(lock, std::chrono::milliseconds(20), stopped);
        }
        ::close(in);
      }
      // Counts completed probe rounds, one reader pass and one writer pass each.
      ++rounds_;
      wake_.wait_for(lock, std::chrono::milliseconds(50), stopped);
    }
  });
}

PipeWatchdog::~PipeWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting stop_ under the mutex ensures the thread's predicate cannot miss it between its
    // check and its wait.
    stop_ = true;
  }
  wake_.notify_all();
  // The thread notices stop_ at its next wait, which lasts at most 20 or 50 ms once notified.
  thread_.join();
}

// As a child sub-reaper, this process adopts orphaned descendants instead of init, so Named can
// find them among its children.
AdoptedPrograms::AdoptedPrograms() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

AdoptedPrograms::~AdoptedPrograms() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

QList<qint64> AdoptedPrograms::Named(const QString &name) const {
  QList<qint64> named;
  // Each thread of this process has its own children.
  for (const QString &task : QDir(QStringLiteral("/proc/self/task"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QByteArray children =
        ReadBytes(QStringLiteral("/proc/self/task/%1/children").arg(task)).trimmed();
    for (const QByteArray &child : children.split(' ')) {
      const qint64 pid = child.toLongLong();
      // The kernel's comm holds the name cut to 15 bytes, so a longer name never matches.
      if (pid > 0 &&
          ReadBytes(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() == name.toLocal8Bit())
        named << pid;
    }
  }
  return named;
}

bool AdoptedPrograms::AwaitEnd(const QList<qint64> &children) {
  for (const qint64 child : children) {
    // waitpid with WNOHANG returns 0 while the child runs, and nonzero once it is reaped or on
    // error, which also ends the wait. The loop stops at the first child that does not end in
    // time.
    if (!WaitUntil([child] { return ::waitpid(pid_t(child), nullptr, WNOHANG) != 0; }))
      return false;
  }
  return true;
}

StderrCapture::StderrCapture() {
  // Flushing first sends already-buffered text to the real standard error.
  std::fflush(stderr);
  const int file = ::open(QFile::encodeName(dir_.File(QStringLiteral("stderr.txt"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // If the file cannot be opened, nothing is redirected.
  if (file < 0)
    return;
  saved_ = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
}

StderrCapture::~StderrCapture() {
  if (saved_ < 0)
    return;
  // Flushing lets captured stdio text reach the file before the original descriptor returns.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

QString StderrCapture::Text() const {
  // Flushing makes buffered text visible in the file; each call rereads the whole capture.
  std::fflush(stderr);
  if (saved_ < 0)
    return QStringLiteral("(the standard error could not be captured)");
  return QString::fromLocal8Bit(ReadBytes(dir_.File(QStringLiteral("stderr.txt"))));
}

} // namespace Mavorin::Test
