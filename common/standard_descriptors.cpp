#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ruk {

bool make_standard_descriptors_valid() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() takes the lowest free number, which is this one: the ones below
    // it are valid by now.
    int got;
    do {
      got = ::open("/dev/null", O_RDWR | O_NOCTTY);
    } while (got < 0 && errno == EINTR);
    if (got != fd) {
      if (got >= 0) (void)::close(got);  // never used: nothing to lose
      return false;
    }
  }
  return true;
}

}  // namespace ruk
