#include "regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace ruk {

namespace {

constexpr const char* kLinkRefusal = "a symbolic link, which is never followed";

const char* kind_of(const struct stat& st) {
  return S_ISDIR(st.st_mode)    ? "a directory"
         : S_ISFIFO(st.st_mode) ? "a named pipe"
         : S_ISSOCK(st.st_mode) ? "a socket"
                                : "a device";
}

// The refusal of what `st` describes in place of a regular file.
std::string not_regular(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return kLinkRefusal;
  return std::string(kind_of(st)) + ", not a regular file";
}

}  // namespace

void require_regular(const struct stat& st, const std::string& path) {
  if (S_ISREG(st.st_mode)) return;
  fail(failure::kPathFileAccessError, path + " is " + kind_of(st) + ", not a regular file", path);
}

int open_readable_or_refuse(const std::string& path, struct stat& st, std::string& refusal) {
  refusal.clear();
  // A look first, as open_regular() does: a device is never opened.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) refusal = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    refusal = not_regular(st);
    return -1;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno != ENOENT) refusal = std::strerror(errno);
    return -1;
  }
  // The name may have been replaced between the look and the open.
  if (::fstat(fd, &st) != 0) {
    refusal = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refusal = not_regular(st);
  } else {
    // Back to blocking reads, which a regular file never makes wait.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0) return fd;
    refusal = std::strerror(errno);
  }
  (void)::close(fd);  // read-only: nothing to lose
  return -1;
}

int open_regular_in(int dir_fd, const std::string& name, struct stat& st, std::string& refusal) {
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    refusal = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    refusal = not_regular(st);
    return -1;
  }
  int fd;
  do {
    fd = ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    refusal = errno == ELOOP ? kLinkRefusal : std::strerror(errno);
    return -1;
  }
  // The name may have been swapped between the look and the open.
  if (::fstat(fd, &st) != 0) {
    refusal = std::strerror(errno);
    (void)::close(fd);  // read-only: nothing to lose
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    refusal = not_regular(st);
    (void)::close(fd);
    return -1;
  }
  return fd;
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
