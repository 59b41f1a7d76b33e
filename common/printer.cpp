#include "printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "failure.h"
#include "fd_write.h"

namespace ruk {

namespace {

constexpr const char* kDefaultPath = "/dev/lp0";

// A printer speaks of its troubles in its own numbers: a timeout, paper
// out (no space), or else a device fault.
[[noreturn]] void fail_printer(int err, const std::string& what) {
  const int number = err == ETIMEDOUT ? failure::kDeviceTimeout
                     : err == ENOSPC  ? failure::kOutOfPaper
                                      : failure::kDeviceFault;
  fail(number, what + ": " + std::strerror(err));
}

// Closes on every way out of print_line().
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

}  // namespace

Printer::Printer() {
  const char* setting = std::getenv("RUK_PRINTER");
  create_missing_ = setting != nullptr && *setting != '\0';
  // A device path is never created: a missing /dev/lp0 is a printer that is
  // not there, not a file to make.
  path_ = create_missing_ ? setting : kDefaultPath;
}

Printer::Printer(std::string path, bool create_missing)
    : path_(std::move(path)), create_missing_(create_missing) {}

void Printer::print_line(std::string_view text) {
  // O_NONBLOCK for the open only: a FIFO nobody reads fails at once (ENXIO)
  // instead of hanging the program.
  int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (create_missing_) flags |= O_CREAT;
  int raw_fd;
  do {
    raw_fd = ::open(path_.c_str(), flags, 0666);
  } while (raw_fd < 0 && errno == EINTR);
  if (raw_fd < 0) fail_printer(errno, "opening the printer " + path_);
  FileDescriptor fd(raw_fd);
  // The line itself is written blocking: a slow printer is waited for.
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) < 0) {
    fail_printer(errno, "setting up the printer " + path_);
  }

  std::string line(text);
  line += "\r\n";
  if (!write_all(fd.get(), line)) fail_printer(errno, "printing to " + path_);
  if (!fd.close()) fail_printer(errno, "printing to " + path_);
}

}  // namespace ruk
