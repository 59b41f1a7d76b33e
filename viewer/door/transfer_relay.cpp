#include "transfer_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

#include "failure.h"
#include "termination.h"

namespace ruk::viewer {

namespace {

// What is read from the child at a time, and the most the kernel may hold
// on its way to the caller before the child is read again: at 2,400 bytes
// a second both together are gone in under ten seconds.
constexpr std::size_t kChildRead = 8 * 1024;
constexpr long kCallerQueue = 16 * 1024;
// The caller's data is read while less than this waits for the child.
constexpr std::size_t kChildBacklog = 64 * 1024;
// While the kernel's queue toward the caller is long, it is looked at again
// this often (no poll event tells of its going down).
constexpr double kQueueLook = 0.02;
// The longest single wait, so that the limits are looked at anyway.
constexpr double kLongestWait = 1.0;

bool would_block(int err) {
  return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

void set_nonblocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

TransferRelay::TransferRelay(const Caller& caller, const Clock& clock, SignalWake& wake)
    : caller_(caller), clock_(clock), wake_(wake) {}

bool TransferRelay::room_for_child_output() const {
  if (!for_caller_.empty()) return false;
  const long queued = caller_.output.queued();
  return queued < kCallerQueue;  // -1 (not known): as short
}

void TransferRelay::take_from_caller() {
  char buffer[16 * 1024];
  const ssize_t n = caller_.input.read_some(buffer, sizeof buffer);
  if (n > 0) {
    last_move_ = clock_.now();
    const std::string_view data(buffer, static_cast<std::size_t>(n));
    if (caller_.telnet != nullptr) {
      std::string replies;
      caller_.telnet->take(data, for_child_, replies);
      for_caller_ += replies;
    } else {
      for_child_ += data;
    }
  } else if (n == 0 || !would_block(errno)) {
    carrier_ = false;  // end of input, or a hang-up
  }
}

void TransferRelay::give_to_child(int to_child) {
  const ssize_t n = ::write(to_child, for_child_.data(), for_child_.size());
  if (n > 0) {
    for_child_.erase(0, static_cast<std::size_t>(n));
  } else if (n < 0 && !would_block(errno)) {
    for_child_.clear();  // the child stopped reading: its output says the rest
  }
}

bool TransferRelay::take_from_child(int from_child) {
  char buffer[kChildRead];
  const ssize_t n = ::read(from_child, buffer, sizeof buffer);
  if (n > 0) {
    last_move_ = clock_.now();
    const std::string_view data(buffer, static_cast<std::size_t>(n));
    if (caller_.telnet != nullptr) {
      caller_.telnet->encode(data, for_caller_);
    } else {
      for_caller_ += data;
    }
    return true;
  }
  return n < 0 && would_block(errno);
}

void TransferRelay::give_to_caller() {
  const ssize_t n = caller_.output.write_some(for_caller_.data(), for_caller_.size());
  if (n > 0) {
    for_caller_.erase(0, static_cast<std::size_t>(n));
  } else if (n == 0 || !would_block(errno)) {
    carrier_ = false;  // EPIPE, ECONNRESET: the caller has gone
  }
}

void TransferRelay::give_rest_to_caller(const Limits& limits) {
  const double give_up_at = clock_.now() + limits.give_up_seconds;
  while (carrier_ && !for_caller_.empty() && termination::pending() == 0) {
    const double left = give_up_at - clock_.now();
    if (left <= 0) return;
    pollfd fds[2] = {{wake_.fd(), POLLIN, 0}, {caller_.output.fd(), POLLOUT, 0}};
    if (::poll(fds, 2, static_cast<int>(std::ceil(left * 1000.0))) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) wake_.drain();
    if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) give_to_caller();
    if (fds[1].revents & POLLNVAL) carrier_ = false;
  }
}

TransferRelay::End TransferRelay::run(int to_child, int from_child, const Limits& limits) {
  set_nonblocking(to_child);
  set_nonblocking(from_child);
  last_move_ = clock_.now();
  // Since when bytes have waited for the caller without a pause.
  double waiting_since = -1;
  for (;;) {
    if (!carrier_) return End::kCarrierLost;
    if (const int sig = termination::pending(); sig == SIGHUP) {
      return End::kCarrierLost;
    } else if (sig != 0) {
      return End::kSignal;
    }
    const double t = clock_.now();
    const double left = limits.time_up_at - t;
    if (left <= 0) return End::kTimeUp;
    const double quiet = t - last_move_;
    if (quiet >= limits.stall_seconds) return End::kStalled;
    const bool child_may_speak = room_for_child_output();
    if (child_may_speak) {
      waiting_since = -1;
    } else if (waiting_since < 0) {
      waiting_since = t;
    } else if (t - waiting_since >= limits.give_up_seconds) {
      return End::kCarrierLost;  // the caller takes nothing: as gone
    }
    double wait = std::min({left, limits.stall_seconds - quiet, kLongestWait});
    if (waiting_since >= 0) wait = std::min(wait, limits.give_up_seconds - (t - waiting_since));
    if (!child_may_speak && for_caller_.empty()) wait = std::min(wait, kQueueLook);

    pollfd fds[5] = {
        {wake_.fd(), POLLIN, 0},
        {for_child_.size() < kChildBacklog ? caller_.input.fd() : -1, POLLIN, 0},
        {for_child_.empty() ? -1 : to_child, POLLOUT, 0},
        {child_may_speak ? from_child : -1, POLLIN, 0},
        {for_caller_.empty() ? -1 : caller_.output.fd(), POLLOUT, 0},
    };
    if (::poll(fds, 5, static_cast<int>(std::ceil(std::max(wait, 0.0) * 1000.0))) < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "waiting for a transfer");
    }
    if (fds[0].revents & POLLIN) wake_.drain();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) take_from_caller();
    if (fds[1].revents & POLLNVAL) carrier_ = false;
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) give_to_child(to_child);
    if ((fds[3].revents & (POLLIN | POLLHUP | POLLERR)) && !take_from_child(from_child)) {
      // The child's end; what it sent last still goes to the caller.
      give_rest_to_caller(limits);
      return End::kChildDone;
    }
    if (fds[4].revents & (POLLOUT | POLLERR | POLLHUP)) give_to_caller();
    if (fds[4].revents & POLLNVAL) carrier_ = false;
  }
}

}  // namespace ruk::viewer
