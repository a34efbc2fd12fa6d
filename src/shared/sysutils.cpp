#include "shared/sysutils.h"
#include "shared/interruptsignals.h"
#include "shared/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Mavorin::Shared {

bool TSysUtils::FilesHaveSameDateTime(const QString &file1Path, const QString &file2Path) {
  // Compared at full resolution: times less than one millisecond apart are the same time, even
  // when they fall on either side of a millisecond boundary.
  struct stat a {}, b {};
  if (::stat(QFile::encodeName(file1Path).constData(), &a) != 0 || !S_ISREG(a.st_mode) ||
      ::stat(QFile::encodeName(file2Path).constData(), &b) != 0 || !S_ISREG(b.st_mode))
    return false;
  const auto ns = [](const struct stat &st) {
    return qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
  };
  const qint64 diff = ns(a) - ns(b);
  return diff > -1000000 && diff < 1000000;
}

qint64 TSysUtils::GetSizeOfFile(const QString &filePath) {
  QFileInfo info(filePath);
  if (!info.exists())
    return -1;
  return info.isDir() ? 0 : info.size();
}

qint64 TSysUtils::GetSizeOfDir(const QString &dirPath, bool includeSubdirs) {
  qint64 total = 0;
  const QStringList entries = GetDirectoryFiles(dirPath, includeSubdirs);
  for (const QString &e : entries) {
    QFileInfo info(e);
    // A linked folder is not entered (copies do not enter it either, and a link to a parent
    // would never end).
    if (info.isDir())
      total += includeSubdirs && !info.isSymLink() ? GetSizeOfDir(e, true) : 0;
    else
      total += info.size();
  }
  return total;
}

static bool lessNoCase(const QString &a, const QString &b) {
  int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

QStringList TSysUtils::GetDirectoryFiles(const QString &rootDir, bool includeDirs, const QString &fileMask) {
  QStringList result;
  QDir dir(rootDir);
  if (rootDir.isEmpty() || !dir.exists())
    return result;
  QStringList filters;
  if (fileMask != QLatin1String("*.*") && fileMask != QLatin1String("*") && !fileMask.isEmpty())
    filters << fileMask;
  QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  auto list = [&](QDir::Filters kind) {
    QStringList names = dir.entryList(filters, kind | common, QDir::NoSort);
    std::sort(names.begin(), names.end(), lessNoCase);
    for (const QString &n : names)
      result << dir.absoluteFilePath(n);
  };
  dir.setFilter(common);
  if (includeDirs)
    list(QDir::Dirs);
  list(QDir::Files);
  return result;
}

QString TSysUtils::ExpandFileNameRelBaseDir(const QString &fileName, const QString &baseDir) {
  // A full path is a real one (a dialog's, the command line's): a backslash in it is part of a
  // name. Only a relative reference, as project files store them, may use '\' as a separator;
  // the folder it is resolved against is taken as it is.
  if (QDir::isAbsolutePath(fileName))
    return QDir::cleanPath(fileName);
  const QString name = NormalizeSeparators(fileName);
  if (QDir::isAbsolutePath(name) || baseDir.isEmpty())
    return QDir::cleanPath(name);
  const QString base = baseDir.endsWith(QLatin1Char('/')) ? baseDir : baseDir + QLatin1Char('/');
  return QDir::cleanPath(base + name);
}

bool TSysUtils::CopyFile(const QString &fromPath, const QString &toPath, QString *error) {
  // Every failure names its reason (errno's text) for the caller's message.
  const auto fail = [error](int err) {
    if (error)
      *error = QString::fromLocal8Bit(std::strerror(err));
    return false;
  };
  const QByteArray from = QFile::encodeName(fromPath);
  struct stat src {};
  if (::stat(from.constData(), &src) != 0)
    return fail(errno);
  if (!S_ISREG(src.st_mode))
    return fail(S_ISDIR(src.st_mode) ? EISDIR : EINVAL);
  // A pipe, a device or a socket at the destination (links followed) is left as it is, and the
  // reason says what it is: the rename would drop it. (A folder there fails the rename.)
  struct stat standing {};
  if (::stat(QFile::encodeName(toPath).constData(), &standing) == 0 && !S_ISREG(standing.st_mode) &&
      !S_ISDIR(standing.st_mode)) {
    if (error)
      *error = NotAFileReason(toPath).Translated();
    return false;
  }
  const QFileInfo dst(toPath);
  const QString folder = dst.absolutePath();
  QDir().mkpath(folder);
  // A pipe put at the source's place since the look above is not waited on.
  const int in = OpenRegularFile(from, O_RDONLY);
  if (in < 0)
    return fail(errno == ENXIO ? EINVAL : errno);
  // Copy next to the target under a temporary name no user file has (a copy cut short by a
  // killed process is known as a left-over by it), then rename over the target: readers never
  // see a half-copied file.
  static std::atomic<unsigned> serial{0};
  QByteArray tmp;
  int out = -1;
  for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
    tmp = QFile::encodeName(folder + QLatin1Char('/') +
                            TemporaryFileName(dst.fileName(), ::getpid(), serial.fetch_add(1)));
    out = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST)
      break;
  }
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return fail(err);
  }
  int err = 0;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      err = errno;
      break;
    }
    if (n == 0)
      break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0) {
        if (errno == EINTR)
          continue;
        err = errno;
        break;
      }
      done += w;
    }
    if (err)
      break;
  }
  ::close(in);
  if (err == 0 && ::fchmod(out, src.st_mode & 07777) != 0)
    err = errno;
  if (err == 0) {
    // The source's last-write time, to the millisecond; the access time is left alone.
    const qint64 ms = qint64(src.st_mtim.tv_sec) * 1000 + src.st_mtim.tv_nsec / 1000000;
    struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
    if (::futimens(out, times) != 0)
      err = errno;
  }
  if (::close(out) != 0 && err == 0)
    err = errno;
  if (err == 0 && ::rename(tmp.constData(), QFile::encodeName(toPath).constData()) != 0)
    err = errno;
  if (err != 0) {
    ::unlink(tmp.constData());
    return fail(err);
  }
  SweepLeftOverTemporaryFiles(folder);
  return true;
}

QString TSysUtils::FolderError(const QString &folder) {
  QString existing = QDir::cleanPath(folder);
  QStringList missing;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    missing.prepend(existing);
    const QString parent = QFileInfo(existing).path();
    if (parent == existing)
      break;
    existing = parent;
  }
  for (const QString &path : missing)
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
      return QString::fromLocal8Bit(std::strerror(errno));
  // Every folder on the way is there: one of them, or the folder itself, is a file.
  return QString::fromLocal8Bit(std::strerror(QFileInfo(folder).exists() ? EEXIST : ENOTDIR));
}

bool TSysUtils::CopyDirectoryContents(const QString &fromDirPath, const QString &toDirPath,
                                      const QString &insideDirPath, QString *failedTarget,
                                      QString *error) {
  QDir from(fromDirPath);
  if (!from.exists())
    return false;
  bool ok = true;
  // The first failure is the one named.
  const auto failed = [&](const QString &target, const QString &why) {
    if (ok) {
      if (failedTarget)
        *failedTarget = target;
      if (error)
        *error = why;
    }
    ok = false;
  };
  if (!QDir().mkpath(toDirPath)) {
    failed(toDirPath, FolderError(toDirPath));
    return false;
  }
  QDirIterator it(fromDirPath, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    QFileInfo info = it.fileInfo();
    if (!insideDirPath.isEmpty() && !IsResolvedPathInside(info.absoluteFilePath(), insideDirPath))
      continue;
    // A write in progress, or one whose process was killed: not a file of the folder.
    if (!info.isDir() && IsTemporaryFileName(info.fileName()))
      continue;
    QString target = QDir(toDirPath).filePath(from.relativeFilePath(info.absoluteFilePath()));
    QString why;
    if (info.isDir()) {
      if (!QDir().mkpath(target))
        failed(target, FolderError(target));
    } else if (!CopyFile(info.absoluteFilePath(), target, &why)) {
      failed(target, why);
    }
  }
  return ok;
}

bool TSysUtils::CopyDirectory(const QString &fromDirPath, const QString &toParentDirPath,
                              QString *failedTarget, QString *error) {
  QString clean = QDir::cleanPath(fromDirPath);
  return CopyDirectoryContents(clean, QDir(toParentDirPath).filePath(QFileInfo(clean).fileName()),
                               QString(), failedTarget, error);
}

namespace {

// The watcher of the program groups: a copy of this process made by fork(), which keeps only one
// end of a socket pair and reads from it which groups to end (a group number) and which to let go
// (its negative). The other end is held by this process alone, and by a child of ours between
// its fork and its exec (it is closed on exec, so no program inherits it): when this process
// dies, however it dies, the watcher reads the end of the socket and kills the groups it still
// holds. A socket rather than a pipe: a message to a watcher that is gone fails (MSG_NOSIGNAL)
// instead of killing its sender. The watcher leaves the terminal's signals (Ctrl+C, a closed
// terminal) to this process, which ends the groups itself then.
constexpr int kWatchedGroups = 256;
std::mutex watcherMutex;
int watcherFd = -1;
pid_t watcherOwner = 0; // the process whose watcher watcherFd reaches

// Runs in the forked copy, with every signal blocked: async-signal-safe calls only.
[[noreturn]] void WatchGroups(int readFd) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGPIPE})
    ::sigaction(signal, &ignore, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::setpgid(0, 0);
  // The socket moves to 3 first: started with a standard stream closed, this process may have
  // got it as 0, 1 or 2. Nothing else of this process is held open: not its output (a reader
  // waits for its end), not the output folder's lock.
  if (readFd != 3 && ::dup2(readFd, 3) < 0)
    ::_exit(1);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0)
    for (int fd = 0; fd < 3; ++fd)
      ::dup2(null, fd);
  if (::syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
    for (int fd = 4; fd < 4096; ++fd)
      ::close(fd);
  pid_t groups[kWatchedGroups] = {};
  for (;;) {
    std::int32_t value = 0;
    const ssize_t n = ::read(3, &value, sizeof value);
    if (n < 0 && errno == EINTR)
      continue;
    if (n != ssize_t(sizeof value))
      break;
    if (value > 0) {
      // A group is held once, whoever names it.
      pid_t *free = nullptr;
      bool held = false;
      for (pid_t &g : groups) {
        held = held || g == value;
        if (g == 0 && !free)
          free = &g;
      }
      if (!held && free)
        *free = value;
    } else {
      for (pid_t &g : groups)
        if (g == -value)
          g = 0;
    }
  }
  for (const pid_t g : groups)
    if (g > 0)
      ::kill(-g, SIGKILL);
  ::_exit(0);
}

// The end of the watcher's socket that this process writes; -1 when no watcher could be started.
int WatcherFd() {
  std::lock_guard<std::mutex> guard(watcherMutex);
  const pid_t self = ::getpid();
  if (watcherOwner == self)
    return watcherFd;
  // A copy of this process made by fork() has a watcher of its own: the end it inherited is the
  // original's, whose watcher must see the original's death, not wait for the copy's.
  if (watcherFd >= 0)
    ::close(watcherFd);
  watcherFd = -1;
  watcherOwner = self;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
    return -1;
  // No signal is handled in the copy before it has set its own way with them: a handler of this
  // process run there would act as this process (note an interrupt in its place, say).
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = ::fork();
  if (pid == 0)
    WatchGroups(fds[0]);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return -1;
  }
  watcherFd = fds[1];
  return watcherFd;
}

void TellWatcher(std::int32_t value) {
  const int fd = WatcherFd();
  if (fd < 0)
    return;
  // Four bytes are one message, whichever thread sends them.
  while (::send(fd, &value, sizeof value, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

} // namespace

TProgramGroup::TProgramGroup(QProcess &process) {
  // The watcher exists before the child does, which names its group to it before the program
  // runs: from then on this process's death ends the group, whatever this process has done
  // since the start. Only then does the child tell this process which group it made, so that
  // the group is let go at the watcher after every start, a failed one included.
  const int watcher = WatcherFd();
  int named[2] = {-1, -1};
  if (::pipe2(named, O_CLOEXEC) == 0) {
    namedRead_ = named[0];
    namedWrite_ = named[1];
  }
  const int toStarter = namedWrite_;
  // A child whose starter died before it could ask to go with it (it has another parent by then)
  // ends at once, and so does one that could not name its group to this process: a group nobody
  // holds would never end.
  const pid_t parent = ::getpid();
  process.setChildProcessModifier([parent, watcher, toStarter] {
    if (toStarter < 0 || ::setpgid(0, 0) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 ||
        ::getppid() != parent)
      ::_exit(127);
    const std::int32_t group = std::int32_t(::getpid());
    if (watcher >= 0)
      while (::send(watcher, &group, sizeof group, MSG_NOSIGNAL) < 0 && errno == EINTR) {
      }
    ssize_t n;
    while ((n = ::write(toStarter, &group, sizeof group)) < 0 && errno == EINTR) {
    }
    if (n != ssize_t(sizeof group))
      ::_exit(127);
  });
}

TProgramGroup::~TProgramGroup() { End(); }

void TProgramGroup::End() {
  if (namedRead_ < 0)
    return;
  // The start is over: the child has named its group by now, unless it never got that far (it
  // failed, or no child was made), when the pipe ends with it instead (a child another thread is
  // starting may hold this end too, until its program runs).
  if (namedWrite_ >= 0)
    ::close(namedWrite_);
  namedWrite_ = -1;
  std::int32_t group = 0;
  ssize_t n;
  while ((n = ::read(namedRead_, &group, sizeof group)) < 0 && errno == EINTR) {
  }
  ::close(namedRead_);
  namedRead_ = -1;
  if (n != ssize_t(sizeof group) || group <= 0)
    return;
  ::kill(-pid_t(group), SIGKILL);
  TellWatcher(-group);
}

TProcessResult TSysUtils::GetDosOutput(const QString &program, const QStringList &arguments,
                                       const QString &workDir, int timeoutMs,
                                       const QProcessEnvironment &environment) {
  TProcessResult r;
  QProcess p;
  p.setProcessEnvironment(environment);
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!workDir.isEmpty())
    p.setWorkingDirectory(workDir);
  // A program awaited here writes nothing after the wait ended. Ended before the QProcess, whose
  // own end waits for the program.
  TProgramGroup group(p);
  p.start(program, arguments);
  if (!p.waitForStarted()) {
    r.output = QStringLiteral("Cannot start \"%1\": %2").arg(program, p.errorString());
    return r;
  }
  r.started = true;
  QElapsedTimer clock;
  clock.start();
  // Short waits, so that a process told to end does not wait for the program first.
  while (!p.waitForFinished(100) && p.state() != QProcess::NotRunning) {
    r.interrupted = TInterruptScope::Received() != 0;
    r.timedOut = !r.interrupted && timeoutMs >= 0 && clock.elapsed() >= timeoutMs;
    if (r.interrupted || r.timedOut) {
      group.End();
      p.waitForFinished(5000);
      break;
    }
  }
  // Whatever the program left running ends with it.
  group.End();
  r.output = QString::fromLocal8Bit(p.readAll());
  // A program that did not exit by itself was ended by a signal, whose number QProcess gives as
  // its exit code.
  const bool exited = p.exitStatus() == QProcess::NormalExit;
  r.exitCode = exited ? p.exitCode() : -1;
  if (!exited && !r.timedOut && !r.interrupted)
    r.signal = p.exitCode();
  return r;
}

static QString standardDir(QStandardPaths::StandardLocation loc) {
  QString d = QStandardPaths::writableLocation(loc);
  if (d.isEmpty() || d == QLatin1String("/"))
    d = QDir::homePath();
  return d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
}

QString TSysUtils::GetUserDocumentsDirPath() {
  // Without a documents folder the home folder stands in (never the file-system root).
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty() || docs == QLatin1String("/"))
    docs = QDir::homePath();
  return docs.endsWith(QLatin1Char('/')) ? docs : docs + QLatin1Char('/');
}

QString TSysUtils::GetUserDesktopDirPath() { return standardDir(QStandardPaths::DesktopLocation); }
QString TSysUtils::GetLocalAppDataDirPath() { return standardDir(QStandardPaths::GenericDataLocation); }

QString TSysUtils::NormalizeSeparators(const QString &path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

namespace {
// A relative reference may come from a project file made on Windows, with '\' between its
// parts; an absolute path is a name on this machine, where '\' is an ordinary character.
QString AsLocalPath(const QString &path) {
  return QDir::isAbsolutePath(path) ? path : TSysUtils::NormalizeSeparators(path);
}
} // namespace

bool TSysUtils::IsPathInside(const QString &path, const QString &folder) {
  QString f = QDir::cleanPath(QDir(AsLocalPath(folder)).absolutePath());
  QString p = QDir::cleanPath(QDir(f).absoluteFilePath(AsLocalPath(path)));
  return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QString TSysUtils::ResolvedPath(const QString &path) {
  const QString normal = AsLocalPath(path);
  if (normal.isEmpty())
    return QString();
  QStringList pending = (QDir::isAbsolutePath(normal) ? normal : QDir::currentPath() + '/' + normal)
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString resolved; // empty: the root
  int links = 0;
  while (!pending.isEmpty()) {
    const QString part = pending.takeFirst();
    if (part == QLatin1String("."))
      continue;
    if (part == QLatin1String("..")) {
      resolved.truncate(std::max<qsizetype>(0, resolved.lastIndexOf(QLatin1Char('/'))));
      continue;
    }
    const QString next = resolved + QLatin1Char('/') + part;
    const QByteArray encoded = QFile::encodeName(next);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      resolved = next; // a folder, a file, or a part that does not exist
      continue;
    }
    // The kernel's own limit on links followed in one path.
    if (++links > 40)
      return QString();
    char target[PATH_MAX];
    const ssize_t length = ::readlink(encoded.constData(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target)
      return QString();
    const QString text = QFile::decodeName(QByteArray(target, int(length)));
    if (text.startsWith(QLatin1Char('/')))
      resolved.clear();
    pending = text.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
  }
  return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

bool TSysUtils::IsResolvedPathInside(const QString &path, const QString &folder) {
  if (folder.isEmpty() || path.isEmpty())
    return false;
  const QString dir = AsLocalPath(folder);
  const QString file = AsLocalPath(path);
  const QString resolvedDir = ResolvedPath(dir);
  const QString resolvedPath =
      ResolvedPath(QDir::isAbsolutePath(file) ? file : dir + QLatin1Char('/') + file);
  return !resolvedDir.isEmpty() && !resolvedPath.isEmpty() &&
         IsPathInside(resolvedPath, resolvedDir);
}

QString TSysUtils::FindLinkLeavingFolder(const QString &dirPath, const QString &folder,
                                         const QStringList &skippedFolders) {
  const QString resolvedFolder = ResolvedPath(AsLocalPath(folder));
  if (resolvedFolder.isEmpty())
    return AsLocalPath(dirPath);
  QStringList pending{QDir::cleanPath(AsLocalPath(dirPath))};
  bool top = true;
  while (!pending.isEmpty()) {
    const QString dir = pending.takeLast();
    const QByteArray encodedDir = QFile::encodeName(dir);
    DIR *d = ::opendir(encodedDir.constData());
    if (!d)
      continue;
    while (const dirent *entry = ::readdir(d)) {
      const char *name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        continue;
      if (top && skippedFolders.contains(QFile::decodeName(name)))
        continue;
      const QString path = dir + QLatin1Char('/') + QFile::decodeName(name);
      struct stat info {};
      if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        continue;
      if (S_ISLNK(info.st_mode)) {
        const QString target = ResolvedPath(path);
        if (target.isEmpty() || !IsPathInside(target, resolvedFolder)) {
          ::closedir(d);
          return path;
        }
      } else if (S_ISDIR(info.st_mode)) {
        pending << path;
      }
    }
    ::closedir(d);
    top = false;
  }
  return QString();
}

bool TSysUtils::IsSafePathSegment(const QString &name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  if (name.contains(QLatin1String("..")))
    return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
      return false;
  return true;
}

} // namespace Mavorin::Shared
