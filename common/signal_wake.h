// The signals a console takes, and the pipe that wakes its waits: one for
// the terminal's console and the door's alike.
//
// While a SignalWake lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT are noted
// (termination.h) and, as asked, SIGTSTP (a suspension), SIGCONT (a
// continuation) and SIGWINCH (a resize) are noted as flags; each of them
// also writes a byte into a pipe whose read end (fd()) a poll(2) watches,
// so that a signal between a look at the flags and a wait is never missed.
// The handlers do nothing else. A crash signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) writes one fixed reset string to the caller's or user's
// terminal, puts the terminal's modes back and lets the previous action
// end the program. The destructor puts every previous action back. One
// SignalWake lives at a time (failure 51 for a second).
#pragma once

#include <termios.h>

#include <csignal>

namespace ruk {

class SignalWake {
 public:
  struct Options {
    bool suspend = false;  // note SIGTSTP (job control); off, it keeps its action
    bool resume = false;   // note SIGCONT
    bool resize = false;   // note SIGWINCH
    // A termination signal the program was started to ignore (nohup, a
    // background job) stays ignored.
    bool keep_ignored = false;
  };

  /// What a crash puts back before the program ends.
  struct CrashRestore {
    int output_fd = -1;             // the reset string goes here (-1: nowhere)
    bool output_is_socket = false;  // sent without waiting and without SIGPIPE
    int terminal_fd = -1;           // these modes go back on it (-1: none)
    termios modes{};
  };

  /// Makes the pipe and installs the handlers; a Failure when it cannot.
  SignalWake(const Options& options, const CrashRestore& crash);
  ~SignalWake();
  SignalWake(const SignalWake&) = delete;
  SignalWake& operator=(const SignalWake&) = delete;

  /// The pipe's read end, for poll(2) (POLLIN after a signal).
  int fd() const { return read_fd_; }
  /// Empties the pipe after a wake.
  void drain() noexcept;

  /// Each flag once: true when its signal came since the last take.
  static bool take_resized() noexcept;
  static bool take_suspend() noexcept;
  static bool take_continued() noexcept;
  /// True while a suspension or continuation waits to be taken, or a
  /// termination was noted: the one look a console makes before each call.
  static bool any_noted() noexcept;

 private:
  void install(int sig, void (*handler)(int), int flags);
  void install_crash(int sig);
  void put_back() noexcept;

  int read_fd_ = -1;
  int write_fd_ = -1;
  // The previous action of each signal installed here, put back at the end.
  struct sigaction previous_[NSIG] = {};
  bool installed_[NSIG] = {};
};

}  // namespace ruk
