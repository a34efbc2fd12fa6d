#pragma once
// The signals that ask a program to end (TERM from `kill`, INT from Ctrl+C, HUP from a closed
// terminal) while it writes the compiled app. While a TInterruptScope lives, the first of them
// is only noted: a compile then stops as a cancelled one does (TCompilerModule::Cancelled), a
// program that is waited for is ended with its group (TSysUtils::GetDosOutput), and the program
// ends by itself once that is done, saying so. A second one ends the process at once, as the
// signal does by default. The handler does no more than note the signal and write one byte to a
// pipe (both async-signal-safe); all the rest happens on the program's own threads.
namespace Mavorin::Shared {

class TInterruptScope {
public:
  // Takes TERM, INT and HUP for the life of the object (one scope at a time per process). A
  // signal this process ignores (as under nohup) stays ignored.
  TInterruptScope();
  // Gives the three signals back what they did before.
  ~TInterruptScope();
  TInterruptScope(const TInterruptScope &) = delete;
  TInterruptScope &operator=(const TInterruptScope &) = delete;

  // The signal that arrived first in this process, 0 while none did; it stays after the scope.
  static int Received();
  // Readable once a signal arrived (for an event loop's notifier); -1 outside a scope.
  static int WakeFd();
  // "SIGTERM", "SIGINT" or "SIGHUP" (the number for another one).
  static const char *Name(int signal);
};

} // namespace Mavorin::Shared
