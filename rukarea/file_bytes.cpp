#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"

namespace ruk::area {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> read_file_bytes(const std::string& path) {
  // O_NONBLOCK: a named pipe of that name must not hang the open; the file
  // type is checked before anything is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail_errno(errno, "open " + path);
  }
  Descriptor file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) fail_errno(errno, "read " + path);
  if (S_ISDIR(st.st_mode)) fail(failure::kPathFileAccessError, path + " is a directory");
  if (!S_ISREG(st.st_mode)) fail(failure::kPathFileAccessError, path + " is not a regular file");

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "read " + path);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string read_existing_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) fail(failure::kFileNotFound, path + ": no such file");
  return *bytes;
}

}  // namespace ruk::area
