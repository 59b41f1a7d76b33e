#include "directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "failure.h"

namespace ruk::exporter {

DirectoryLock::DirectoryLock(const std::string& dir) {
  do {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fail_errno(errno, "open " + dir + " to lock it", dir);
  // Tried without blocking, so that a holder that never lets go is
  // reported instead of waited for forever.
  long waited_ms = 0;
  long pause_ms = 1;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const int err = errno;
      (void)::close(fd_);
      fail_errno(err, "lock " + dir, dir);
    }
    if (waited_ms >= kLockWaitSeconds * 1000) {
      (void)::close(fd_);
      fail(failure::kPathFileAccessError, dir + " stays locked by another export",
           dir + " (locked by another rukexport for " + std::to_string(kLockWaitSeconds) +
               " seconds)");
    }
    const timespec pause{0, pause_ms * 1'000'000};
    (void)::nanosleep(&pause, nullptr);
    waited_ms += pause_ms;
    pause_ms = std::min(pause_ms * 2, 50L);
  }
}

DirectoryLock::~DirectoryLock() {
  // Closing lets the lock go; a directory opened read-only holds nothing to lose.
  if (fd_ >= 0) (void)::close(fd_);
}

}  // namespace ruk::exporter
