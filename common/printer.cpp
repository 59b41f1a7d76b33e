#include "printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clock.h"
#include "failure.h"
#include "termination.h"

namespace ruk {

namespace {

constexpr const char* kDefaultPath = "/dev/lp0";
// How often a named pipe without a reader is tried again.
constexpr int kReopenIntervalMs = 20;

// A printer speaks of its troubles in its own numbers: a timeout, paper
// out (no space), or else a device fault.
[[noreturn]] void fail_printer(int err, const std::string& what, const std::string& path) {
  const int number = err == ETIMEDOUT ? failure::kDeviceTimeout
                     : err == ENOSPC  ? failure::kOutOfPaper
                                      : failure::kDeviceFault;
  fail(number, what + ": " + std::strerror(err), path);
}

[[noreturn]] void fail_not_ready(const std::string& what, const std::string& path) {
  fail(failure::kDeviceFault, what, path);
}

// Closes on every way out of send_line().
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);  // only after a failure already being raised
  }
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// Milliseconds left until `deadline_ms`, 0 when it has passed.
int left_until(long long deadline_ms) {
  return static_cast<int>(std::max(0LL, deadline_ms - monotonic_ms()));
}

// Sleeps up to `ms` (poll without descriptors); a signal cuts it short, and
// a termination signal ends the wait.
void pause_ms(int ms) {
  if (::poll(nullptr, 0, ms) < 0 && errno != EINTR)
    fail_printer(errno, "waiting for the printer", "");
  termination::throw_if_pending();
}

// The text with its control bytes as blanks, then CR LF.
std::string printable_line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) c = ' ';
  }
  line += "\r\n";
  return line;
}

}  // namespace

bool is_printer_failure(int number) {
  return number == failure::kDeviceTimeout || number == failure::kDeviceFault ||
         number == failure::kOutOfPaper;
}

Printer::Printer() {
  const char* setting = std::getenv("RUK_PRINTER");
  create_missing_ = setting != nullptr && *setting != '\0';
  // A device path is never created: a missing /dev/lp0 is a printer that is
  // not there, not a file to make.
  path_ = create_missing_ ? setting : kDefaultPath;
}

Printer Printer::named_by_setting() {
  Printer printer;
  if (!printer.create_missing_) printer.path_.clear();
  printer.for_door_ = true;
  return printer;
}

bool Printer::print_line(std::string_view text) {
  if (!for_door_) {
    send_line(text);
    return true;
  }
  // The failure becomes the answer: the caller hears the tone instead of
  // losing the session (a termination signal still ends the wait).
  try {
    send_line(text);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

Printer::Printer(std::string path, bool create_missing, int ready_wait_ms)
    : path_(std::move(path)), create_missing_(create_missing), ready_wait_ms_(ready_wait_ms) {}

void Printer::send_line(std::string_view text) {
  if (!attached()) fail(failure::kDeviceFault, "no printer");
  const long long deadline = monotonic_ms() + ready_wait_ms_;
  // Non-blocking throughout: a named pipe without a reader fails the open
  // at once (ENXIO) instead of hanging, and a full one fails the write
  // (EAGAIN); both are waited for here, up to the deadline.
  int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (create_missing_) flags |= O_CREAT;
  int raw_fd;
  for (;;) {
    raw_fd = ::open(path_.c_str(), flags, 0666);
    if (raw_fd >= 0) break;
    if (errno == EINTR) {
      termination::throw_if_pending();
      continue;
    }
    if (errno != ENXIO || left_until(deadline) == 0) {
      fail_printer(errno, "opening the printer " + path_, path_);
    }
    pause_ms(std::min(kReopenIntervalMs, left_until(deadline)));
  }
  FileDescriptor fd(raw_fd);

  const std::string line = printable_line(text);
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd.get(), rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      termination::throw_if_pending();
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      termination::throw_if_pending();
      const int left = left_until(deadline);
      if (left == 0) fail_not_ready("the printer " + path_ + " took nothing for a while", path_);
      pollfd p{fd.get(), POLLOUT, 0};
      if (::poll(&p, 1, left) < 0 && errno != EINTR) {
        fail_printer(errno, "waiting for the printer " + path_, path_);
      }
      termination::throw_if_pending();
      continue;
    }
    // EPIPE (the reader went away) and every other refusal.
    fail_printer(n == 0 ? EIO : errno, "printing to " + path_, path_);
  }
  if (!fd.close()) fail_printer(errno, "printing to " + path_, path_);
}

}  // namespace ruk
