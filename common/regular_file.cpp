#include "regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace ruk {

void require_regular(const struct stat& st, const std::string& path) {
  if (S_ISREG(st.st_mode)) return;
  const char* kind = S_ISDIR(st.st_mode)    ? "a directory"
                     : S_ISFIFO(st.st_mode) ? "a named pipe"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "a device";
  fail(failure::kPathFileAccessError, path + " is " + kind + ", not a regular file", path);
}

namespace {

int open_checked(const std::string& path, int flags, struct stat& st, mode_t mode,
                 bool missing_is_ok) {
  // A look before the open: opening a device can act on it (a tape rewinds,
  // a modem line hangs up) even when nothing is read.
  if (::stat(path.c_str(), &st) == 0) {
    require_regular(st, path);
  } else if (errno != ENOENT) {
    fail_errno(errno, "open " + path, path);
  } else if (missing_is_ok && (flags & O_CREAT) == 0) {
    return -1;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT && missing_is_ok && (flags & O_CREAT) == 0) return -1;
    fail_errno(errno, "open " + path, path);
  }
  // The name may have been replaced between the look and the open.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    fail_errno(err, "stat " + path, path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    require_regular(st, path);
  }
  // Back to blocking: a regular file never makes a read or write wait, and
  // the rest of the code counts on whole reads and writes.
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    fail_errno(err, "open " + path, path);
  }
  return fd;
}

}  // namespace

int open_regular(const std::string& path, int flags, struct stat& st, mode_t mode) {
  return open_checked(path, flags, st, mode, false);
}

int open_regular_if_exists(const std::string& path, int flags, struct stat& st) {
  return open_checked(path, flags, st, 0, true);
}

}  // namespace ruk
