/*
 * Repeats write until a descriptor has taken all the bytes, and reports on standard error when a
 * program's answer cannot be written.
 */
#include "fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace ruk {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      // There is no time limit; a signal during the wait leads back to another write.
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
    } else {
      // A write that returns 0 sets no errno, and write_answer reads it.
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

bool write_answer(std::string_view program, std::string_view text) {
  if (write_all(STDOUT_FILENO, text)) return true;
  std::string line(program);
  line.append(": write error: ").append(std::strerror(errno)).append("\n");
  (void)write_all(STDERR_FILENO, line);  // nowhere else to say it
  return false;
}

}  // namespace ruk
