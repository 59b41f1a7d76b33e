#include "text_output.h"

#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace ruk {

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void FdOutput::write(std::string_view text) {
  if (!write_all(fd_, text)) fail_errno(errno, "write to descriptor " + std::to_string(fd_));
}

}  // namespace ruk
