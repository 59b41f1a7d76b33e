/*
 * Opens the directory itself and locks that descriptor, so no separate lock file is left behind.
 */
#include "directory_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"
#include "flock_wait.h"

namespace ruk::exporter {

DirectoryLock::DirectoryLock(const std::string& dir) {
  do {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fail_errno(errno, "open " + dir + " to lock it", dir);
  const int err = lock_within(fd_, kLockWaitSeconds * 1000, 50);
  // From here fd_ stays open for the destructor. On failure it is closed by hand, because a
  // constructor that throws never gets its destructor run.
  if (err == 0) return;
  (void)::close(fd_);
  if (err != ETIMEDOUT) fail_errno(err, "lock " + dir, dir);
  fail(failure::kPathFileAccessError, dir + " stays locked by another export",
       dir + " (locked by another rukexport for " + std::to_string(kLockWaitSeconds) + " seconds)");
}

DirectoryLock::~DirectoryLock() {
  // Closing lets the lock go; a directory opened read-only holds nothing to lose.
  if (fd_ >= 0) (void)::close(fd_);
}

}  // namespace ruk::exporter
