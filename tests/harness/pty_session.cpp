// The program's side of the harness: starting it in a pseudo-terminal,
// feeding its output to the emulator, sending input and signals, waiting.
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "cp437.h"

namespace ruk::pty {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

int poll_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Writes a message from the child between fork and exec, where only
// async-signal-safe calls are allowed.
void child_say(const char* a, const char* b) {
  [[maybe_unused]] ssize_t r = ::write(STDERR_FILENO, a, std::strlen(a));
  r = ::write(STDERR_FILENO, b, std::strlen(b));
  r = ::write(STDERR_FILENO, "\r\n", 2);
}

}  // namespace

std::map<std::string, std::string> default_environment() {
  std::map<std::string, std::string> env{{"LANG", "C.UTF-8"}, {"TERM", "xterm"}};
  for (const char* name : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env[name] = v;
  }
  return env;
}

std::string describe(const ExitStatus& status) {
  if (status.exited) return "exit status " + std::to_string(status.code);
  return std::string("signal ") + std::to_string(status.signal) + " (" +
         ::strsignal(status.signal) + ")";
}

// libvterm calls back into the session through these.
struct PtySession::Callbacks {
  static int bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<PtySession*>(user)->cursor_visible_ = value->boolean != 0;
    }
    return 1;
  }
  // Answers of the emulator to the program's queries (cursor position,
  // device attributes) go back to the program, as from a real terminal.
  static void output(const char* bytes, size_t len, void* user) {
    static_cast<PtySession*>(user)->write_raw(std::string_view(bytes, len));
  }
  static const VTermScreenCallbacks screen;
};

const VTermScreenCallbacks PtySession::Callbacks::screen = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &PtySession::Callbacks::settermprop,
    .bell = &PtySession::Callbacks::bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

PtySession::PtySession(Options options)
    : options_(std::move(options)), rows_(options_.rows), cols_(options_.cols) {
  if (options_.argv.empty()) throw std::invalid_argument("PtySession: argv is empty");

  // Everything the child needs is built before fork: between fork and exec
  // only async-signal-safe calls are allowed.
  std::vector<char*> argv;
  for (auto& a : options_.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : options_.env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* dir =
      options_.working_directory.empty() ? nullptr : options_.working_directory.c_str();

  vt_ = vterm_new(rows_, cols_);
  if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);  // bytes of a code page 437 stream are translated in feed()
  vterm_output_set_callback(vt_, &Callbacks::output, this);
  vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &Callbacks::screen, this);
  vterm_screen_reset(screen_, 1);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) {
    vterm_free(vt_);
    throw_errno("forkpty");
  }
  if (pid_ == 0) {
    // The child: default signal handling, no core files, then the program.
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) {
      if (s != SIGKILL && s != SIGSTOP) sigaction(s, &dfl, nullptr);
    }
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (dir != nullptr && ::chdir(dir) != 0) {
      child_say("harness: cannot change to ", dir);
      _exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    child_say("harness: cannot run ", argv[0]);
    _exit(127);
  }
  // Non-blocking, so that pump() reads exactly what is there; close-on-exec,
  // so that programs of other sessions do not hold this terminal open.
  if (::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) < 0 ||
      ::fcntl(master_, F_SETFD, FD_CLOEXEC) < 0) {
    throw_errno("fcntl on the pseudo-terminal");
  }
}

PtySession::~PtySession() {
  if (!status_) {
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
}

void PtySession::feed(const char* bytes, std::size_t n) {
  transcript_.append(bytes, n);
  if (options_.utf8) {
    vterm_input_write(vt_, bytes, n);
    return;
  }
  // A code page 437 terminal shows every byte from 0x80 on as its glyph; the
  // emulator gets those glyphs as UTF-8. Escape sequences are all ASCII.
  std::string translated;
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      translated += static_cast<char>(b);
    } else {
      append_utf8(translated, cp437_to_unicode(b));
    }
  }
  vterm_input_write(vt_, translated.data(), translated.size());
}

bool PtySession::pump(milliseconds wait) {
  if (master_closed_) return false;
  pollfd p{master_, POLLIN, 0};
  const int r = ::poll(&p, 1, static_cast<int>(wait.count()));
  if (r < 0 && errno != EINTR) throw_errno("poll on the pseudo-terminal");
  bool any = false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      feed(buffer, static_cast<std::size_t>(n));
      any = true;
    } else if (n == 0 || errno == EIO) {
      // Linux reports EIO once every descriptor of the program's side is
      // closed and all its output has been read.
      master_closed_ = true;
      break;
    } else if (errno == EAGAIN) {
      break;
    } else if (errno != EINTR) {
      throw_errno("read from the pseudo-terminal");
    }
  }
  return any;
}

void PtySession::write_raw(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The program does not read; keep reading its output meanwhile so
      // that neither side blocks the other.
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 10);
      pump();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      throw_errno("write to the pseudo-terminal (has the program ended?)");
    }
  }
}

void PtySession::send(std::string_view bytes) {
  if (master_closed_) throw std::runtime_error("send: the program has closed its terminal");
  write_raw(bytes);
}

void PtySession::signal(int signal_number) {
  if (status_) throw std::runtime_error("signal: the program has ended");
  if (::kill(pid_, signal_number) != 0) throw_errno("kill");
}

void PtySession::resize(int rows, int cols) {
  // What the program wrote for the old size goes to the old size.
  pump();
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  if (::ioctl(master_, TIOCSWINSZ, &ws) != 0) throw_errno("TIOCSWINSZ");
}

bool PtySession::reap(bool block) {
  if (status_) return true;
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r == pid_) {
      if (WIFEXITED(st)) {
        status_ = ExitStatus::Code(WEXITSTATUS(st));
      } else if (WIFSIGNALED(st)) {
        status_ = ExitStatus::Signal(WTERMSIG(st));
      } else {
        continue;  // stopped or continued: not an end
      }
      return true;
    }
    if (r == 0) return false;
    if (errno == EINTR) continue;
    throw_errno("waitpid");
  }
}

void PtySession::drain_after_exit(milliseconds timeout) {
  // Normally the terminal reports its end (EIO) at once; something else
  // holding it open (a left-over grandchild) must not hold up the test.
  const auto deadline = Clock::now() + timeout;
  while (!master_closed_ && Clock::now() < deadline && pump(milliseconds{200})) {
  }
}

bool PtySession::wait_until(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    pump();
    if (done()) return true;
    const int left = poll_ms(deadline);
    if (left == 0) return false;
    if (master_closed_) {
      // No output can come any more; only the end of the program can.
      reap(false);
      std::this_thread::sleep_for(milliseconds{std::min(left, 5)});
    } else {
      pump(milliseconds{std::min(left, 50)});
    }
  }
}

bool PtySession::wait_for_text(int row, std::string_view text, milliseconds timeout) {
  return wait_until(
      [&] { return row >= 1 && row <= rows_ && row_text(row).find(text) != std::string::npos; },
      timeout);
}

bool PtySession::wait_for_quiet(milliseconds quiet, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    if (now - last >= quiet) return true;
    if (now >= deadline) return false;
    const auto until_quiet = std::chrono::duration_cast<milliseconds>(quiet - (now - last));
    const auto wait = std::min(until_quiet, milliseconds{poll_ms(deadline)});
    if (master_closed_) {
      std::this_thread::sleep_for(wait);
    } else if (pump(wait)) {
      last = Clock::now();
    }
  }
}

std::optional<ExitStatus> PtySession::wait_for_exit(milliseconds timeout) {
  if (status_) return status_;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (master_closed_) {
      if (reap(false)) break;
      std::this_thread::sleep_for(milliseconds{2});
    } else {
      pump(milliseconds{std::min(poll_ms(deadline), 20)});
      if (reap(false)) break;
    }
    if (Clock::now() >= deadline) return std::nullopt;
  }
  drain_after_exit(milliseconds{std::max(poll_ms(deadline), 1000)});
  return status_;
}

termios PtySession::terminal_modes() const {
  termios t{};
  // On Linux the master reports the modes of the program's side.
  if (::tcgetattr(master_, &t) != 0) throw_errno("tcgetattr on the pseudo-terminal");
  return t;
}

double PtySession::cpu_seconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name (field 2) may hold blanks; the fields after it start
  // behind its closing parenthesis. utime and stime are fields 14 and 15.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stoll(field);
    if (n == 15) stime = std::stoll(field);
  }
  if (utime < 0 || stime < 0) return -1;
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long PtySession::wakeups() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  const std::string key = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  return -1;
}

}  // namespace ruk::pty
