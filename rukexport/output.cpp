#include "output.h"

#include <cerrno>

#include "failure.h"
#include "fd_write.h"

namespace ruk::exporter {

namespace {

// Gathered up to this before a write: few system calls, little memory.
constexpr std::size_t kWriteBytes = 64 * 1024;

}  // namespace

Output::Output(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  pending_.reserve(kWriteBytes * 2);
}

void Output::write(std::string_view text) {
  pending_ += text;
  if (pending_.size() >= kWriteBytes) flush();
}

void Output::flush() {
  if (pending_.empty()) return;
  if (!write_all(fd_, pending_)) fail_errno(errno, "write " + name_, name_);
  pending_.clear();
}

}  // namespace ruk::exporter
