/* Loaded into the IDE by the memory benches (LD_PRELOAD; idesession.py builds it): a thread that
 * asks the C library to give back the memory it holds free, malloc_trim(0), each time the bench
 * writes a byte into the pipe named by MAVORIN_BENCH_TRIM, and answers with a byte into the pipe
 * named by MAVORIN_BENCH_TRIMMED once it is done. The program itself is not changed; a debugger
 * that calls malloc_trim in the process does the same where it can write the process's registers.
 * The programs the IDE starts (the browser engine's helpers) get neither the library nor the
 * names. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char request_path[4096];
static char reply_path[4096];

static void *serve(void *unused) {
  (void)unused;
  for (;;) {
    int in = open(request_path, O_RDONLY); /* waits for the bench */
    if (in < 0)
      return NULL;
    char byte;
    while (read(in, &byte, 1) == 1) {
      malloc_trim(0);
      int out = open(reply_path, O_WRONLY);
      if (out >= 0) {
        (void)!write(out, "1", 1);
        close(out);
      }
    }
    close(in);
  }
}

__attribute__((constructor)) static void start(void) {
  const char *request = getenv("MAVORIN_BENCH_TRIM");
  const char *reply = getenv("MAVORIN_BENCH_TRIMMED");
  if (!request || !reply || strlen(request) >= sizeof request_path ||
      strlen(reply) >= sizeof reply_path)
    return;
  strcpy(request_path, request);
  strcpy(reply_path, reply);
  unsetenv("MAVORIN_BENCH_TRIM");
  unsetenv("MAVORIN_BENCH_TRIMMED");
  unsetenv("LD_PRELOAD");
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  pthread_create(&thread, &attributes, serve, NULL);
  pthread_attr_destroy(&attributes);
}
