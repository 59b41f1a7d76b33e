#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "failure.h"
#include "regular_file.h"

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
  struct stat st;
  const int fd = open_regular_if_exists(path, O_RDONLY, st);
  if (fd < 0) return std::nullopt;
  Descriptor file(fd);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "read " + path, path);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string read_existing_file(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) fail(failure::kFileNotFound, path + ": no such file", path);
  return *bytes;
}

}  // namespace ruk::area
