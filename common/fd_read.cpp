/*
 * Loops over pread until the buffer is full or the file ends, leaving the descriptor's own file
 * position unmoved.
 */
#include "fd_read.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace ruk {

std::size_t read_at(int fd, void* out, std::size_t size, std::uint64_t offset,
                    const std::string& path) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r =
        ::pread(fd, static_cast<char*>(out) + got, size - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "read " + path, path);
    }
    // Zero is end of file; without this break the loop would spin forever.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

}  // namespace ruk
