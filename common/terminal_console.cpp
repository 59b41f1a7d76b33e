// The console on a real terminal: raw mode, signals, frames and keys.
#include "terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "clock.h"
#include "failure.h"
#include "fd_write.h"
#include "keys.h"
#include "signal_wake.h"
#include "termination.h"

namespace ruk {

namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

// Busy loops show at most about 30 frames a second: over a slow line every
// frame costs, and nobody reads faster.
constexpr long long kFrameIntervalMs = 33;
// read_key() may be called often by a busy loop: it asks the terminal at
// most this often, so that polling costs no system call per call.
constexpr long long kPollIntervalMs = 5;

// The repaint keys.
constexpr std::uint8_t kCtrlL = 0x0C, kCtrlR = 0x12;

constexpr std::string_view kEnlargeNotice =
    "Please enlarge the terminal to at least 80 x 25 (Esc leaves)";
// Colours reset and the terminal cleared, before the notice.
constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";

bool g_console_active = false;  // guards the single instance

// The terminal has gone away: end as a hang-up does.
void note_hang_up() {
  if (termination::pending() == 0) termination::note(SIGHUP);
}

int set_modes(const termios& modes, int when) {
  int r;
  do {
    r = ::tcsetattr(kInputFd, when, &modes);
  } while (r != 0 && errno == EINTR);
  return r;
}

// Raw mode: every key as its bytes, at once, unechoed; output as sent.
termios raw_modes(termios t, bool job_control) {
  t.c_iflag &= ~(IXON      // Ctrl-S and Ctrl-Q are keys, not flow control
                 | ICRNL   // Enter arrives as CR (the decoder takes CR and LF alike)
                 | INLCR   // no other CR / LF rewriting either
                 | IGNCR   //
                 | ISTRIP  // all 8 bits: UTF-8 input
                 | BRKINT  // a break is no SIGINT
                 | INPCK   // no parity checking on a pseudo-terminal
                 | PARMRK);
  // The presenter places the cursor itself and sends CR LF where it means
  // a new line; no output rewriting (LF to CR LF) in between.
  t.c_oflag &= ~OPOST;
  t.c_cflag |= CS8;
  // No echo, no line editing, no Ctrl-V literal-next (IEXTEN). ISIG stays:
  // Ctrl-C still comes as SIGINT and Ctrl-\ as SIGQUIT, and the program
  // ends through its handler with the terminal restored.
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG;
  // Ctrl-Z (the terminal's suspend character) comes as SIGTSTP, whose
  // handler gives the terminal back before the program stops; without job
  // control it is an ordinary key.
  if (!job_control) t.c_cc[VSUSP] = _POSIX_VDISABLE;
  // read() returns at once with what is there; all waiting is in poll().
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

bool locale_is_utf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr &&
         (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0);
}

// Raw code page 437 only when asked for (a BBS terminal takes it); under a
// locale that is not UTF-8, its own character set, so that no byte 0x80-0x9F
// reaches a terminal that takes 8-bit controls.
GlyphTable glyphs_for(Charset charset, bool utf8) {
  if (charset == Charset::kCp437) return GlyphTable::cp437();
  if (utf8) return GlyphTable::utf8();
  const char* codeset = ::nl_langinfo(CODESET);
  return GlyphTable::in_codeset(codeset != nullptr ? codeset : "ANSI_X3.4-1968");
}

bool read_terminal_size(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(kOutputFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

// The enlarge notice, word-wrapped to the terminal's width and centred.
void append_notice(std::string& out, int rows, int cols) {
  std::vector<std::string> lines(1);
  std::string_view rest = kEnlargeNotice;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > cols) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word.substr(0, static_cast<std::size_t>(cols));
  }
  out += kResetAndClear;
  const int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) <= rows; ++i) {
    const int col = std::max(1, (cols - static_cast<int>(lines[i].size())) / 2 + 1);
    out += "\x1b[" + std::to_string(top + static_cast<int>(i)) + ";" + std::to_string(col) + "H";
    out += lines[i];
  }
}

// Sleeping without a terminal: no handlers, so only the time counts.
void plain_sleep(double seconds) {
  if (!(seconds > 0)) return;
  timespec left{};
  left.tv_sec = static_cast<time_t>(seconds);
  left.tv_nsec = static_cast<long>((seconds - static_cast<double>(left.tv_sec)) * 1e9);
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool TerminalConsole::takes_true_colour() {
  const char* setting = std::getenv("COLORTERM");
  if (setting == nullptr) return false;
  const std::string_view s = setting;
  return s == "truecolor" || s == "24bit";
}

TerminalConsole::TerminalConsole() : TerminalConsole(Options{}) {}

TerminalConsole::TerminalConsole(Options options) : options_(options) {
  set_up();
}

TerminalConsole::~TerminalConsole() {
  restore();
}

void TerminalConsole::set_up() {
  if (!options_.use_terminal || !::isatty(kInputFd) || !::isatty(kOutputFd)) return;
  if (g_console_active) fail(failure::kInternalError, "a second terminal console");
  g_console_active = true;
  undo_.push([] { g_console_active = false; });

  // The character set the user's terminal is set up for, from the locale.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous_locale = current != nullptr ? current : "C";
  std::setlocale(LC_CTYPE, "");
  undo_.push([previous_locale] { std::setlocale(LC_CTYPE, previous_locale.c_str()); });
  const bool utf8 = options_.charset == Charset::kUtf8 ||
                    (options_.charset == Charset::kLocale && locale_is_utf8());
  const GlyphTable glyphs = glyphs_for(options_.charset, utf8);
  glyphs_ = glyphs;
  presenter_ = Presenter(glyphs);
  presenter_.set_true_colour(takes_true_colour());
  // Typed in the locale's own set, a character is taken back to its code
  // page 437 code by the same table.
  if (!utf8 && options_.charset == Charset::kLocale) input_glyphs_ = glyphs;
  decoder_ = KeyDecoder(utf8);

  // The modes to go back to, also for the crash handler.
  termios saved{};
  if (::tcgetattr(kInputFd, &saved) != 0) fail_errno(errno, "reading the terminal modes");
  saved_modes_ = saved;

  // The signals, each noted and waking a wait; a crash puts the modes
  // back.
  SignalWake::CrashRestore crash;
  crash.output_fd = kOutputFd;
  crash.terminal_fd = kInputFd;
  crash.modes = saved;
  wake_.emplace(
      SignalWake::Options{
          .suspend = options_.job_control, .resume = true, .resize = true, .keep_ignored = true},
      crash);
  undo_.push([this] { wake_.reset(); });

  if (set_modes(raw_modes(saved, options_.job_control), TCSADRAIN) != 0) {
    fail_errno(errno, "setting raw mode");
  }
  // TCSAFLUSH on the way back: what is left of the input (the rest of an
  // escape sequence, keys typed at the end) must not reach the shell. A
  // failure is not reported: restoring must not fail.
  undo_.push([saved] { set_modes(saved, TCSAFLUSH); });

  read_terminal_size(term_rows_, term_cols_);
  presenter_.set_terminal_size(term_rows_, term_cols_);
  out_ = presenter_.enter_sequence();
  // The last frame and the leave sequence go out in one write; a failure is
  // not reported: restoring must not fail, and the terminal may be gone.
  undo_.push([this] {
    out_ += presenter_.leave_sequence(screen_);
    [[maybe_unused]] const bool written = write_all(kOutputFd, out_);
    out_.clear();
  });
  active_ = true;
  show();
}

void TerminalConsole::restore() {
  if (!active_) return;
  active_ = false;
  // What the program showed last stays visible, as far as it fits, even in
  // place of the enlarge notice.
  follow_resize();
  if (notice_shown_) {
    presenter_.invalidate();  // the next frame clears the notice away
    notice_shown_ = false;
  }
  // A screen cleared to black is left cleared in the terminal's own
  // colours by the leave sequence alone.
  if (!Presenter::shows_nothing(screen_)) presenter_.frame(screen_, out_);
  undo_.run();
}

bool TerminalConsole::signalled() {
  return SignalWake::any_noted();
}

void TerminalConsole::take_signals() {
  if (SignalWake::take_suspend()) suspend();
  if (SignalWake::take_continued()) take_terminal_back();
  // A termination stays noted: every later call ends too.
  termination::throw_if_pending();
}

void TerminalConsole::suspend() {
  // The terminal as the shell had it: the last frame, the cursor below it,
  // the modes from before raw mode. Failures are not reported: the program
  // stops either way, and takes the terminal back afterwards.
  follow_resize();
  if (notice_shown_) {
    presenter_.invalidate();
    notice_shown_ = false;
  }
  if (!Presenter::shows_nothing(screen_)) presenter_.frame(screen_, out_);
  out_ += presenter_.leave_sequence(screen_);
  [[maybe_unused]] const bool written = write_all(kOutputFd, out_);
  out_.clear();
  set_modes(saved_modes_, TCSADRAIN);
  // Stopped by SIGTSTP's own default action, with the handler out of its
  // way for that moment; the program goes on here after SIGCONT.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  take_terminal_back();
}

void TerminalConsole::take_terminal_back() {
  (void)SignalWake::take_continued();
  // The shell put its own modes back meanwhile (or, after SIGSTOP, left
  // the raw ones): raw mode again, and a whole new frame, as the terminal
  // may show anything now.
  set_modes(raw_modes(saved_modes_, options_.job_control), TCSADRAIN);
  follow_resize(true);  // the size may have changed while stopped
  out_ += presenter_.enter_sequence();
  notice_shown_ = false;
  show();
}

void TerminalConsole::follow_resize(bool anyway) {
  if (!SignalWake::take_resized() && !anyway) return;
  read_terminal_size(term_rows_, term_cols_);
  presenter_.set_terminal_size(term_rows_, term_cols_);
  presenter_.invalidate();
  shown_generation_ = ~std::uint64_t{0};
  notice_stale_ = true;
}

bool TerminalConsole::too_small() const {
  return term_rows_ < Screen::kRows || term_cols_ < Screen::kCols;
}

void TerminalConsole::compose_frame() {
  follow_resize();
  if (options_.require_full_size && too_small()) {
    if (!notice_shown_ || notice_stale_) {
      append_notice(out_, term_rows_, term_cols_);
      notice_shown_ = true;
      notice_stale_ = false;
    }
    return;
  }
  if (notice_shown_) {
    presenter_.invalidate();  // the next frame clears the notice away
    notice_shown_ = false;
    shown_generation_ = ~std::uint64_t{0};
  }
  if (screen_.generation() == shown_generation_) return;
  presenter_.frame(screen_, out_);
  shown_generation_ = screen_.generation();
}

void TerminalConsole::show() {
  compose_frame();
  last_frame_ms_ = monotonic_ms();
  if (out_.empty()) return;
  const bool written = write_all(kOutputFd, out_);
  const int err = errno;
  out_.clear();
  if (!written) {
    fail(failure::kDeviceIoError, std::string("writing to the terminal: ") + std::strerror(err));
  }
}

std::size_t TerminalConsole::take_input(long long now_ms) {
  std::size_t total = 0;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder_.feed(static_cast<std::uint8_t>(buffer[i]), now_ms);
      total += static_cast<std::size_t>(n);
      if (static_cast<std::size_t>(n) < sizeof buffer) break;
    } else if (n == 0) {
      break;  // nothing there (VMIN 0), or the terminal has gone: the caller knows which
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN) {
      break;
    } else if (errno == EIO) {
      note_hang_up();
      break;
    } else {
      fail_errno(errno, "reading the keyboard");
    }
  }
  if (decoder_.pending() && now_ms >= decoder_.deadline_ms()) decoder_.tick(now_ms);
  return total;
}

std::optional<Key> TerminalConsole::next_passed_key() {
  follow_resize();
  while (std::optional<Key> key = decoder_.next_key()) {
    if (input_glyphs_ && key->is_character() && key->code() >= 0x80) {
      // A byte of the locale's set; one that stands for no glyph is dropped.
      const std::optional<std::uint8_t> code = input_glyphs_->code_of_byte(key->code());
      if (!code) continue;
      key = Key::character(*code);
    }
    // Ctrl-L and Ctrl-R repaint the whole screen (or the notice) and
    // reach no program.
    if (*key == Key::character(kCtrlL) || *key == Key::character(kCtrlR)) {
      presenter_.invalidate();
      shown_generation_ = ~std::uint64_t{0};
      notice_stale_ = true;
      continue;
    }
    // While the notice is up, Esc leaves, as it says, and nothing else
    // passes.
    if (options_.require_full_size && too_small()) {
      if (*key == key::kEsc) throw LeaveRequested();
      continue;
    }
    return key;
  }
  return std::nullopt;
}

short TerminalConsole::wait_for_wake(bool watch_input, long long deadline_ms) {
  pollfd fds[2] = {{wake_->fd(), POLLIN, 0}, {watch_input ? kInputFd : -1, POLLIN, 0}};
  const int timeout =
      deadline_ms < 0 ? -1 : static_cast<int>(std::max(0LL, deadline_ms - monotonic_ms()));
  if (::poll(fds, 2, timeout) < 0) {
    if (errno == EINTR) return 0;
    fail_errno(errno, "waiting for the terminal");
  }
  if (fds[0].revents & POLLIN) wake_->drain();
  return fds[1].revents;
}

Key TerminalConsole::read_key() {
  if (!active_) return key::kNone;
  check_signals();
  if (auto key = next_passed_key()) return *key;
  const long long now = monotonic_ms();
  if (now - last_poll_ms_ >= kPollIntervalMs) {
    last_poll_ms_ = now;
    take_input(now);
    if (auto key = next_passed_key()) return *key;
  }
  // A loop that only polls keys still shows what it draws.
  if (now - last_frame_ms_ >= kFrameIntervalMs) show();
  return key::kNone;
}

Key TerminalConsole::wait_key() {
  if (!active_) fail(failure::kDeviceUnavailable, "no terminal to read a key from");
  for (;;) {
    check_signals();
    if (auto key = next_passed_key()) return *key;
    show();
    // A partial escape sequence waits only until it can be decided.
    const short events = wait_for_wake(true, decoder_.pending() ? decoder_.deadline_ms() : -1);
    const long long now = monotonic_ms();
    last_poll_ms_ = now;
    const std::size_t taken = take_input(now);
    // Readiness without a byte is the end of the terminal; going on would
    // spin.
    if (events != 0 && taken == 0) note_hang_up();
  }
}

void TerminalConsole::refresh() {
  if (!active_) return;
  check_signals();
  if (monotonic_ms() - last_frame_ms_ >= kFrameIntervalMs) show();
}

void TerminalConsole::present() {
  if (!active_) return;
  check_signals();
  show();
}

double TerminalConsole::time_of_day() {
  return seconds_since_midnight();
}

void TerminalConsole::sleep(double seconds) {
  if (!active_) {
    plain_sleep(seconds);
    return;
  }
  check_signals();
  show();
  if (!(seconds > 0)) return;
  const long long deadline = monotonic_ms() + std::llround(seconds * 1000.0);
  for (;;) {
    check_signals();
    if (SignalWake::take_resized()) {
      follow_resize(true);
      show();
    }
    if (monotonic_ms() >= deadline) return;
    wait_for_wake(false, deadline);
  }
}

void TerminalConsole::tone(double, double) {
  // The bell has one pitch and length; it goes out with the next frame.
  if (active_) out_ += '\a';
}

}  // namespace ruk
