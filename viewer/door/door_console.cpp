#include "door_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include "clock.h"
#include "failure.h"
#include "session_end.h"
#include "termination.h"
#include "transfer_relay.h"

namespace ruk::viewer {

namespace {

// Busy loops show at most about 30 frames a second, and poll the caller's
// input at most every 5 ms.
constexpr double kFrameInterval = 0.033;
constexpr double kPollInterval = 0.005;

constexpr int kRow = Screen::kRows;  // the notices' row

// After a transfer the receiver's last bytes (the rest of its closing
// header) can still come: what the caller sends until it has been quiet
// this long (at most kTailLongest) is no key, so that it cannot answer the
// door's next question.
constexpr double kTailQuiet = 0.3;
constexpr double kTailLongest = 2.0;

// The repaint keys.
constexpr std::uint8_t kCtrlL = 0x0C, kCtrlR = 0x12;

bool is_hang_up(int err) {
  return err == EIO || err == EPIPE || err == ECONNRESET || err == ENOTCONN || err == ETIMEDOUT ||
         err == ESHUTDOWN || err == ENXIO;
}

// Raw mode for a caller on a terminal: bytes as they come, no echo, no
// signals from keys (Ctrl-C and Ctrl-Z are keys to a door), output as sent.
termios raw_modes(termios t) {
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// The notice over row 25: yellow on red, centred.
void draw_notice(Screen& s, std::string_view text) {
  s.view_print();
  s.color(colour::kYellow, colour::kRed);
  s.locate(kRow, 1);
  std::string row(Screen::kCols, ' ');
  const std::size_t at = (row.size() - text.size()) / 2;
  row.replace(at, text.size(), text);
  s.print(row);
}

}  // namespace

DoorConsole::DoorConsole(const Options& options)
    : options_(options),
      presenter_(options.utf8 ? GlyphTable::utf8() : GlyphTable::cp437()),
      decoder_(options.utf8, KeyForms::kBbs) {
  presenter_.set_bbs_terminal(true);
  presenter_.set_terminal_size(Screen::kRows, Screen::kCols);
  try {
    set_up();
  } catch (...) {
    put_back();
    throw;
  }
}

DoorConsole::~DoorConsole() {
  restore();
}

double DoorConsole::now() const {
  return clock_.now();
}

void DoorConsole::set_up() {
  // The BBS's descriptors keep their flags, whatever becomes of the door.
  input_.emplace(options_.input_fd, false);
  output_.emplace(options_.output_fd, true);
  // Only a character device can be a terminal: on a pipe or a socket not
  // even the question goes to the terminal layer.
  struct stat st {};
  if (::fstat(options_.input_fd, &st) == 0 && S_ISCHR(st.st_mode) && ::isatty(options_.input_fd)) {
    termios modes{};
    if (::tcgetattr(options_.input_fd, &modes) == 0) saved_modes_ = modes;
  }
  // The signals wake the waits; a crash leaves the caller's terminal reset
  // and its modes as they were.
  SignalWake::CrashRestore crash;
  crash.output_fd = output_->crash_write_fd();
  crash.output_is_socket = output_->is_socket();
  if (saved_modes_) {
    crash.terminal_fd = options_.input_fd;
    crash.modes = *saved_modes_;
  }
  wake_.emplace(SignalWake::Options{}, crash);
  active_ = true;
  if (saved_modes_) {
    const termios raw = raw_modes(*saved_modes_);
    while (::tcsetattr(options_.input_fd, TCSADRAIN, &raw) != 0 && errno == EINTR) {
    }
  }

  const SessionLimits::Settings& l = options_.limits;
  limits_.emplace(l, now());
  if (options_.telnet && !send_raw(telnet_.start_sequence())) carrier_lost();
  out_ = presenter_.enter_sequence();
  show();
}

void DoorConsole::put_back() noexcept {
  output_.reset();
  input_.reset();
  if (saved_modes_) {
    // The rest of an escape sequence or keys typed at the end must not
    // reach whatever the BBS runs next.
    ::tcsetattr(options_.input_fd, TCSAFLUSH, &*saved_modes_);
    saved_modes_.reset();
  }
  wake_.reset();
  active_ = false;
}

void DoorConsole::restore(std::string_view farewell) {
  if (!active_) return;
  if (carrier_) {
    if (!farewell.empty()) {
      // The farewell alone on a cleared screen: the last frame would only
      // be cleared away.
      out_ += "\x1b[0m\x1b[?25h\x1b[2J\x1b[H";
      out_ += farewell;
      out_ += "\r\n";
    } else {
      // A screen the viewer cleared goes as one clear, with the colours
      // reset (leave_sequence); anything else stays for the caller to read.
      if (!Presenter::shows_nothing(screen_)) presenter_.frame(screen_, out_);
      out_ += presenter_.leave_sequence(screen_);
    }
    flush();
  }
  put_back();
}

void DoorConsole::abandon() {
  carrier_ = false;
  out_.clear();
  put_back();
}

[[noreturn]] void DoorConsole::carrier_lost() {
  carrier_ = false;
  out_.clear();
  throw SessionEnd(SessionEnd::Cause::kCarrierLost);
}

void DoorConsole::check_signals() {
  if (!carrier_) carrier_lost();
  const int sig = termination::pending();
  if (sig == SIGHUP) carrier_lost();
  termination::throw_if_pending();
}

void DoorConsole::check_limits(double t) {
  switch (limits_->end_at(t)) {
    case SessionLimits::End::kTimeUp:
      throw SessionEnd(SessionEnd::Cause::kTimeUp);
    case SessionLimits::End::kIdle:
      throw SessionEnd(SessionEnd::Cause::kIdle);
    case SessionLimits::End::kNone:
      break;
  }
}

void DoorConsole::show() {
  const double t = now();
  last_frame_ = t;
  if (too_small()) {
    if (!notice_shown_) {
      out_ += "\x1b[0m\x1b[2J\x1b[H";
      out_ += "Please enlarge the window to at least 80 x 25";
      notice_shown_ = true;
      presenter_.invalidate();  // the screen comes back whole
    }
    if (!flush()) carrier_lost();
    return;
  }
  notice_shown_ = false;
  if (limits_->idle_warning_at(t)) {
    Screen shown = screen_;
    draw_notice(shown, "No key for a while: press a key, or the door closes soon");
    presenter_.frame(shown, out_);
  } else if (limits_->time_notice_at(t)) {
    Screen shown = screen_;
    draw_notice(shown, "Less than two minutes left in this call");
    presenter_.frame(shown, out_);
  } else {
    presenter_.frame(screen_, out_);
  }
  if (!flush()) carrier_lost();
}

bool DoorConsole::send_raw(std::string_view bytes) noexcept {
  if (!output_) return false;
  const int fd = options_.output_fd;
  // The give-up time runs from the first write that found no room, and
  // what the kernel takes meanwhile does not set it back: its buffers can
  // take a few bytes now and then from a caller who reads nothing.
  double give_up_at = -1;
  while (!bytes.empty()) {
    const ssize_t n = output_->write_some(bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    const int err = n < 0 ? errno : EIO;
    if (err == EINTR) {
      if (termination::pending() == SIGHUP) return false;
      continue;
    }
    if (err != EAGAIN && err != EWOULDBLOCK) return false;  // carrier loss, or worse
    // The caller's side is full: wait for room, a signal, or the end.
    if (give_up_at < 0) give_up_at = now() + options_.write_give_up;
    const double left = give_up_at - now();
    if (left <= 0) return false;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {wake_->fd(), POLLIN, 0}};
    const int r = ::poll(fds, 2, static_cast<int>(std::ceil(left * 1000.0)));
    if (r < 0 && errno != EINTR) return false;
    if (fds[1].revents & POLLIN) wake_->drain();
    if (termination::pending() == SIGHUP) return false;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
  }
  return true;
}

bool DoorConsole::flush() noexcept {
  if (out_.empty()) return true;
  bool ok;
  if (options_.telnet) {
    std::string encoded;
    encoded.reserve(out_.size() + 16);
    telnet_.encode(out_, encoded);
    ok = send_raw(encoded);
  } else {
    ok = send_raw(out_);
  }
  out_.clear();
  if (!ok) carrier_ = false;
  return ok;
}

void DoorConsole::take_input() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = input_->read_some(buffer, sizeof buffer);
    if (n > 0) {
      const long long ms = monotonic_ms();
      std::string_view data(buffer, static_cast<std::size_t>(n));
      std::string decoded;
      if (options_.telnet) {
        std::string replies;
        telnet_.take(data, decoded, replies);
        if (!replies.empty() && !send_raw(replies)) carrier_lost();
        data = decoded;
        follow_window_size();
      }
      for (const char c : data) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (!cancel_filter_.drops(byte)) decoder_.feed(byte, ms);
      }
      if (static_cast<std::size_t>(n) < sizeof buffer) break;
    } else if (n == 0) {
      carrier_lost();  // end of input: the caller has gone
    } else if (errno == EINTR) {
      check_signals();
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else if (is_hang_up(errno)) {
      carrier_lost();
    } else {
      fail_errno(errno, "reading the caller's keys");
    }
  }
}

short DoorConsole::wait_for(bool watch_input, double timeout) {
  pollfd fds[2] = {{wake_->fd(), POLLIN, 0}, {watch_input ? options_.input_fd : -1, POLLIN, 0}};
  const int ms = timeout < 0                  ? -1
                 : timeout >= 24 * 3600 * 1.0 ? 24 * 3600 * 1000
                                              : static_cast<int>(std::ceil(timeout * 1000.0));
  if (::poll(fds, 2, ms) < 0) {
    if (errno == EINTR) return 0;
    fail_errno(errno, "waiting for the caller");
  }
  if (fds[0].revents & POLLIN) wake_->drain();
  return fds[1].revents;
}

void DoorConsole::follow_window_size() {
  const std::optional<TelnetCodec::WindowSize> size = telnet_.take_window_size();
  if (!size || (size->rows == rows_ && size->cols == cols_)) return;
  rows_ = size->rows;
  cols_ = size->cols;
  // A new size repaints all (the presenter forgets what it sent).
  presenter_.set_terminal_size(std::max(rows_, 1), std::max(cols_, 1));
  presenter_.invalidate();
  last_frame_ = -1;  // shown at the next chance
}

std::optional<Key> DoorConsole::next_passed_key() {
  while (const std::optional<Key> key = decoder_.next_key()) {
    if (*key == Key::character(kCtrlL) || *key == Key::character(kCtrlR)) {
      presenter_.invalidate();
      notice_shown_ = false;
      show();
      continue;
    }
    if (too_small() && *key != key::kEsc) continue;
    return key;
  }
  return std::nullopt;
}

Key DoorConsole::wait_key() {
  for (;;) {
    check_signals();
    const double t = now();
    if (const std::optional<Key> key = next_passed_key()) {
      const bool notice = limits_->idle_warning_at(t) || limits_->time_notice_at(t);
      limits_->key_pressed(t);
      if (notice) show();  // the notice goes away with the key
      return *key;
    }
    check_limits(t);
    show();
    // Until a key, the next change of the limits, or the moment a partial
    // escape sequence can be decided.
    double timeout = limits_->next_change(t) - t;
    if (decoder_.pending()) {
      timeout = std::min(timeout, static_cast<double>(decoder_.deadline_ms()) / 1000.0 - t);
    }
    const short events = wait_for(true, std::isinf(timeout) ? -1 : std::max(timeout, 0.0));
    if (events & POLLNVAL) carrier_lost();
    if (events != 0) take_input();
    const long long ms = monotonic_ms();
    if (decoder_.pending() && ms >= decoder_.deadline_ms()) decoder_.tick(ms);
  }
}

Key DoorConsole::read_key() {
  check_signals();
  if (const std::optional<Key> key = next_passed_key()) {
    limits_->key_pressed(now());
    return *key;
  }
  const double t = now();
  check_limits(t);
  if (t - last_poll_ >= kPollInterval) {
    last_poll_ = t;
    pollfd p{options_.input_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {
      if (p.revents & POLLNVAL) carrier_lost();
      take_input();
    }
    const long long ms = monotonic_ms();
    if (decoder_.pending() && ms >= decoder_.deadline_ms()) decoder_.tick(ms);
    if (const std::optional<Key> key = next_passed_key()) {
      limits_->key_pressed(t);
      return *key;
    }
  }
  if (t - last_frame_ >= kFrameInterval) show();
  return key::kNone;
}

void DoorConsole::refresh() {
  check_signals();
  if (now() - last_frame_ >= kFrameInterval) show();
}

void DoorConsole::present() {
  check_signals();
  show();
}

double DoorConsole::time_of_day() {
  return seconds_since_midnight();
}

void DoorConsole::sleep(double seconds) {
  check_signals();
  show();
  if (!(seconds > 0)) return;
  const double until = now() + seconds;
  for (double left = seconds; left > 0; left = until - now()) {
    wait_for(false, left);
    check_signals();
  }
}

const std::string_view DoorConsole::kZmodemCancel =
    "\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b";

double DoorConsole::time_left() const {
  return limits_->time_left_at(now());
}

TransferRelay::End DoorConsole::relay(int to_child, int from_child, double stall_seconds) {
  using End = TransferRelay::End;
  End end = End::kCarrierLost;
  if (carrier_) {
    TransferRelay relay({*input_, *output_, options_.telnet ? &telnet_ : nullptr}, clock_, *wake_);
    const double t = now();
    end = relay.run(to_child, from_child,
                    {t + limits_->time_left_at(t), stall_seconds, options_.write_give_up});
  }
  // A transfer the door ends leaves the caller's terminal receiving: the
  // ZMODEM cancel (ten CAN, ten backspaces, as sz sends it) ends that
  // there, so that the door's next words are shown. None goes out after
  // the child's own end, nor to a caller who is gone.
  if (end == End::kCarrierLost) {
    carrier_ = false;
  } else if (end != End::kChildDone && !send_raw(kZmodemCancel)) {
    carrier_ = false;
  }
  if (end == End::kChildDone && carrier_) discard_transfer_tail();
  follow_window_size();
  limits_->key_pressed(now());  // the idle limit starts again
  presenter_.invalidate();      // the caller's screen is unknown now
  return end;
}

void DoorConsole::discard_transfer_tail() {
  const double t0 = now();
  const double until = t0 + kTailLongest;
  double quiet_until = t0 + kTailQuiet;
  char buffer[4096];
  for (double t = t0; t < quiet_until && t < until; t = now()) {
    const short events = wait_for(true, std::min(quiet_until, until) - t);
    if (termination::pending() != 0) return;
    if (events == 0) continue;
    const ssize_t n = input_->read_some(buffer, sizeof buffer);
    if (n > 0) {
      quiet_until = now() + kTailQuiet;
      if (options_.telnet) {
        std::string data, replies;
        telnet_.take(std::string_view(buffer, static_cast<std::size_t>(n)), data, replies);
        if (!replies.empty() && !send_raw(replies)) carrier_ = false;
      }
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      carrier_ = false;  // the next call reports it
    }
    if (!carrier_) return;
  }
}

void DoorConsole::tone(double, double) {
  // A caller's terminal has the bell only; it goes out with the next frame.
  out_ += '\a';
}

}  // namespace ruk::viewer
