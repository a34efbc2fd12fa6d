/* Preloaded into a program a test starts (LD_PRELOAD), it kills that program at a chosen call that
 * removes, renames or links a file or a folder, as a crash or a power cut would: SIGKILL, before
 * the call is made, so nothing of the program runs after it.
 *
 *   MAVORIN_KILL_AT="<call> <n>"  kill at the n-th call of that name (counted from 1): unlink,
 *                                 unlinkat, rename, renameat, renameat2, rmdir, link or linkat
 *   MAVORIN_KILL_SIGNAL=<number>  send that signal instead (TERM, say, as `kill` or a shutdown
 *                                 sends it): the program's handler runs, then the call is made
 *   MAVORIN_KILL_LOG=<file>       write one line per such call: its name and its paths
 *   MAVORIN_CALL_DELAY_MS=<ms>    make every such call wait that long first, as on a slow disk
 *
 * Only the process the shim was loaded into counts: it leaves the variables out of what the
 * programs it starts inherit, and a process forked from it makes no kill and no line. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { Unlink, Unlinkat, Rename, Renameat, Renameat2, Rmdir, Link, Linkat, Calls };
static const char *const names[Calls] = {"unlink",    "unlinkat", "rename", "renameat",
                                         "renameat2", "rmdir",    "link",   "linkat"};

static pid_t owner;
static int killCall = -1;
static long killAt;
static int logFd = -1;
static int killSignal = SIGKILL;
static long delayMs;
static atomic_long counts[Calls];

__attribute__((constructor)) static void Start(void) {
  owner = getpid();
  const char *at = getenv("MAVORIN_KILL_AT");
  if (at) {
    char name[32];
    long n = 0;
    if (sscanf(at, "%31s %ld", name, &n) == 2)
      for (int i = 0; i < Calls; ++i)
        if (strcmp(name, names[i]) == 0) {
          killCall = i;
          killAt = n;
        }
  }
  const char *signal = getenv("MAVORIN_KILL_SIGNAL");
  if (signal && atoi(signal) > 0)
    killSignal = atoi(signal);
  const char *delay = getenv("MAVORIN_CALL_DELAY_MS");
  if (delay)
    delayMs = atol(delay);
  const char *log = getenv("MAVORIN_KILL_LOG");
  if (log)
    logFd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  unsetenv("MAVORIN_KILL_AT");
  unsetenv("MAVORIN_KILL_SIGNAL");
  unsetenv("MAVORIN_KILL_LOG");
  unsetenv("MAVORIN_CALL_DELAY_MS");
  unsetenv("LD_PRELOAD");
}

static void Count(int call, const char *from, const char *to) {
  if (getpid() != owner)
    return;
  const long n = atomic_fetch_add(&counts[call], 1) + 1;
  if (logFd >= 0) {
    char line[8192];
    const int size = snprintf(line, sizeof line, "%s %s%s%s\n", names[call], from, to ? " " : "",
                              to ? to : "");
    if (size > 0)
      (void)!write(logFd, line, (size_t)size < sizeof line ? (size_t)size : sizeof line - 1);
  }
  if (delayMs > 0) {
    const struct timespec wait = {delayMs / 1000, (delayMs % 1000) * 1000000L};
    nanosleep(&wait, NULL);
  }
  if (call == killCall && n == killAt)
    raise(killSignal);
}

#define REAL(type, name, ...)                                                                      \
  static type (*real)(__VA_ARGS__);                                                                \
  if (!real)                                                                                       \
    real = (type(*)(__VA_ARGS__))dlsym(RTLD_NEXT, name);

int unlink(const char *path) {
  REAL(int, "unlink", const char *)
  Count(Unlink, path, NULL);
  return real(path);
}

int unlinkat(int dir, const char *path, int flags) {
  REAL(int, "unlinkat", int, const char *, int)
  Count(Unlinkat, path, NULL);
  return real(dir, path, flags);
}

int rename(const char *from, const char *to) {
  REAL(int, "rename", const char *, const char *)
  Count(Rename, from, to);
  return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to) {
  REAL(int, "renameat", int, const char *, int, const char *)
  Count(Renameat, from, to);
  return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags) {
  REAL(int, "renameat2", int, const char *, int, const char *, unsigned)
  Count(Renameat2, from, to);
  return real(fromDir, from, toDir, to, flags);
}

int rmdir(const char *path) {
  REAL(int, "rmdir", const char *)
  Count(Rmdir, path, NULL);
  return real(path);
}

int link(const char *from, const char *to) {
  REAL(int, "link", const char *, const char *)
  Count(Link, from, to);
  return real(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags) {
  REAL(int, "linkat", int, const char *, int, const char *, int)
  Count(Linkat, from, to);
  return real(fromDir, from, toDir, to, flags);
}
