#include "signal_wake.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"
#include "termination.h"

namespace ruk {

namespace {

// ---- State shared with the handlers, which can reach nothing else.
volatile std::sig_atomic_t g_wake_write_fd = -1;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_suspend_asked = 0;
volatile std::sig_atomic_t g_continued = 0;
// What a crash puts back; set before the crash handlers are installed.
volatile std::sig_atomic_t g_crash_fd = -1;
volatile std::sig_atomic_t g_crash_to_socket = 0;
volatile std::sig_atomic_t g_crash_terminal_fd = -1;
termios g_crash_modes{};
struct sigaction g_crash_previous[NSIG];
bool g_active = false;  // not for the handlers: one SignalWake at a time

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// All a crash can still do for the terminal in one write: colours reset,
// cursor shown, a fresh line.
constexpr char kCrashReset[] = "\x1b[0m\x1b[?25h\r\n";

void wake_up() {
  const int saved_errno = errno;
  if (const int fd = g_wake_write_fd; fd >= 0) {
    // A full pipe already wakes the waiter.
    [[maybe_unused]] const ssize_t r = ::write(fd, "!", 1);
  }
  errno = saved_errno;
}

void on_termination(int sig) {
  termination::note(sig);
  wake_up();
}

void on_suspend(int) {
  g_suspend_asked = 1;
  wake_up();
}

void on_continue(int) {
  g_continued = 1;
  wake_up();
}

void on_resize(int) {
  g_resized = 1;
  wake_up();
}

void on_crash(int sig, siginfo_t* info, void*) {
  if (const int fd = g_crash_fd; fd >= 0) {
    // Nothing can be done about a failed write here.
    if (g_crash_to_socket) {
      [[maybe_unused]] const ssize_t r =
          ::send(fd, kCrashReset, sizeof kCrashReset - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    } else {
      [[maybe_unused]] const ssize_t r = ::write(fd, kCrashReset, sizeof kCrashReset - 1);
    }
  }
  if (const int fd = g_crash_terminal_fd; fd >= 0) ::tcsetattr(fd, TCSANOW, &g_crash_modes);
  // Whoever had the signal before gets it now: the default action (the
  // end, with a core) or a sanitizer's report. A fault of the program's own
  // (si_code > 0) happens again on return, reaching it with its real
  // details; a signal that was sent (abort(), kill) is sent again.
  ::sigaction(sig, &g_crash_previous[sig], nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

SignalWake::SignalWake(const Options& options, const CrashRestore& crash) {
  if (g_active) fail(failure::kInternalError, "a second console taking signals");
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) fail_errno(errno, "creating a pipe");
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_active = true;
  g_wake_write_fd = write_fd_;
  // Flags left by an earlier console are forgotten.
  termination::forget();
  g_resized = 0;
  g_suspend_asked = 0;
  g_continued = 0;
  g_crash_terminal_fd = -1;
  g_crash_modes = crash.modes;
  g_crash_terminal_fd = crash.terminal_fd;
  g_crash_to_socket = crash.output_is_socket ? 1 : 0;
  g_crash_fd = crash.output_fd;
  try {
    for (const int sig : kTerminationSignals) {
      // SA_RESTART: other code's blocking calls go on; poll() wakes anyway.
      install(sig, &on_termination, SA_RESTART);
      if (options.keep_ignored && previous_[sig].sa_handler == SIG_IGN) {
        ::sigaction(sig, &previous_[sig], nullptr);
        installed_[sig] = false;
      }
    }
    if (options.resize) install(SIGWINCH, &on_resize, SA_RESTART);
    if (options.suspend) {
      install(SIGTSTP, &on_suspend, SA_RESTART);
      // Started without job control (SIGTSTP ignored): nothing to stop for.
      if (previous_[SIGTSTP].sa_handler == SIG_IGN) {
        ::sigaction(SIGTSTP, &previous_[SIGTSTP], nullptr);
        installed_[SIGTSTP] = false;
      }
    }
    if (options.resume) install(SIGCONT, &on_continue, SA_RESTART);
    for (const int sig : kCrashSignals) install_crash(sig);
  } catch (...) {
    put_back();
    throw;
  }
}

void SignalWake::install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (::sigaction(sig, &action, &previous_[sig]) != 0)
    fail_errno(errno, "installing a signal handler");
  installed_[sig] = true;
}

void SignalWake::install_crash(int sig) {
  struct sigaction action {};
  action.sa_sigaction = &on_crash;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: a second crash in the handler ends the program.
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
  if (::sigaction(sig, &action, &previous_[sig]) != 0)
    fail_errno(errno, "installing a signal handler");
  g_crash_previous[sig] = previous_[sig];
  installed_[sig] = true;
}

SignalWake::~SignalWake() {
  put_back();
}

void SignalWake::put_back() noexcept {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (installed_[sig]) ::sigaction(sig, &previous_[sig], nullptr);
    installed_[sig] = false;
  }
  g_crash_fd = -1;
  g_crash_terminal_fd = -1;
  g_wake_write_fd = -1;
  if (write_fd_ >= 0) ::close(write_fd_);
  if (read_fd_ >= 0) ::close(read_fd_);
  read_fd_ = write_fd_ = -1;
  g_active = false;
}

void SignalWake::drain() noexcept {
  char bytes[64];
  while (::read(read_fd_, bytes, sizeof bytes) > 0) {
  }
}

bool SignalWake::take_resized() noexcept {
  return take(g_resized);
}

bool SignalWake::take_suspend() noexcept {
  return take(g_suspend_asked);
}

bool SignalWake::take_continued() noexcept {
  return take(g_continued);
}

bool SignalWake::any_noted() noexcept {
  return g_suspend_asked || g_continued || termination::pending() != 0;
}

}  // namespace ruk
