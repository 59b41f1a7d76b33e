// DoorConsole::relay(): the bytes of a file transfer between the caller and
// a child process (the ZMODEM sender), with the session's limits kept.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

#include "clock.h"
#include "door_console.h"
#include "failure.h"
#include "termination.h"

namespace ruk::viewer {

namespace {

// What waits for the child is held up to this much; beyond it the caller's
// input is not read until the child has taken some.
constexpr std::size_t kChildBacklog = 1 << 20;
constexpr std::size_t kChunk = 1 << 16;

bool would_block(int err) {
  return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

void set_nonblocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

const std::string_view DoorConsole::kZmodemCancel =
    "\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b";

double DoorConsole::time_left() const {
  return limits_->time_left_at(now());
}

DoorConsole::RelayEnd DoorConsole::relay(int to_child, int from_child, double stall_seconds) {
  set_nonblocking(to_child);
  set_nonblocking(from_child);
  std::string for_child;  // the caller's data the child has not taken yet
  double last_move = now();
  const auto finish = [&](RelayEnd end) {
    // A transfer the door ends leaves the caller's terminal receiving: the
    // ZMODEM cancel (ten CAN, ten backspaces, as sz sends it) ends that
    // there, so that the door's next words are shown. None goes out after
    // the child's own end, nor to a caller who is gone.
    if (end != RelayEnd::kChildDone && end != RelayEnd::kCarrierLost && !send_raw(kZmodemCancel))
      carrier_ = false;
    limits_->key_pressed(now());  // the idle limit starts again
    presenter_.invalidate();      // the caller's screen is unknown now
    return end;
  };
  char buffer[kChunk];
  for (;;) {
    if (!carrier_) return finish(RelayEnd::kCarrierLost);
    if (const int sig = termination::pending(); sig == SIGHUP) {
      return finish(RelayEnd::kCarrierLost);
    } else if (sig != 0) {
      return finish(RelayEnd::kSignal);
    }
    const double t = now();
    const double left = limits_->time_left_at(t);
    if (left <= 0) return finish(RelayEnd::kTimeUp);
    const double quiet = t - last_move;
    if (quiet >= stall_seconds) return finish(RelayEnd::kStalled);
    const double wait = std::min({left, stall_seconds - quiet, 1.0});

    const bool take_caller = for_child.size() < kChildBacklog;
    pollfd fds[4] = {{wake_fd_, POLLIN, 0},
                     {take_caller ? options_.input_fd : -1, POLLIN, 0},
                     {from_child, POLLIN, 0},
                     {for_child.empty() ? -1 : to_child, POLLOUT, 0}};
    if (::poll(fds, 4, static_cast<int>(std::ceil(wait * 1000.0))) < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "waiting for a transfer");
    }
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (::read(wake_fd_, drain, sizeof drain) > 0) {
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      // Through the channel: never waiting, the caller's descriptor as it was.
      const ssize_t n = input_->read_some(buffer, sizeof buffer);
      if (n > 0) {
        last_move = now();
        const std::string_view data(buffer, static_cast<std::size_t>(n));
        if (options_.telnet) {
          std::string replies;
          telnet_.take(data, for_child, replies);
          if (!replies.empty() && !send_raw(replies)) carrier_ = false;
        } else {
          for_child += data;
        }
      } else if (n == 0 || !would_block(errno)) {
        carrier_ = false;  // end of input, or a hang-up
        continue;
      }
    }
    if (fds[1].revents & POLLNVAL) carrier_ = false;
    if (fds[3].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = ::write(to_child, for_child.data(), for_child.size());
      if (n > 0) {
        for_child.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && !would_block(errno)) {
        for_child.clear();  // the child stopped reading: its output says the rest
      }
    }
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(from_child, buffer, sizeof buffer);
      if (n > 0) {
        last_move = now();
        const std::string_view data(buffer, static_cast<std::size_t>(n));
        bool sent;
        if (options_.telnet) {
          std::string encoded;
          encoded.reserve(data.size() + data.size() / 64 + 16);
          telnet_.encode(data, encoded);
          sent = send_raw(encoded);
        } else {
          sent = send_raw(data);
        }
        if (!sent) carrier_ = false;
      } else if (n == 0 || !would_block(errno)) {
        return finish(RelayEnd::kChildDone);
      }
    }
  }
}

}  // namespace ruk::viewer
