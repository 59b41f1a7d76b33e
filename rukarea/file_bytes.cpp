/*
 * Reads regular files, either whole up to a size limit or piece by piece into a callback. For a
 * missing file read_file_bytes returns nullopt, while the other two functions fail. A read error
 * raises a failure in all three.
 */
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "failure.h"
#include "regular_file.h"

namespace ruk::area {
namespace {

// Closes the file on each way out of a function, a thrown failure included. Copying is deleted
// because two copies would close the same descriptor twice.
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

namespace {

// Reads into `buf` from `fd`; 0 at the end.
std::size_t read_some(int fd, char* buf, std::size_t size, const std::string& path) {
  for (;;) {
    const ssize_t n = ::read(fd, buf, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    // A read interrupted by a signal is tried again; other errors end in a failure.
    if (errno != EINTR) fail_errno(errno, "read " + path, path);
  }
}

[[noreturn]] void refuse_longer(const std::string& path, std::size_t most) {
  fail(failure::kPathFileAccessError,
       path + " is longer than " + std::to_string(most) + " bytes, more than such a file holds",
       path + " (longer than " + std::to_string(most) + " bytes)");
}

}  // namespace

std::optional<std::string> read_file_bytes(const std::string& path, std::size_t most) {
  struct stat st;
  const int fd = open_regular_if_exists(path, O_RDONLY, st);
  if (fd < 0) return std::nullopt;
  Descriptor file(fd);
  // Refuses by the size found at opening, before memory is reserved for it.
  if (static_cast<std::uint64_t>(st.st_size) > most) refuse_longer(path, most);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (const std::size_t n = read_some(fd, buf, sizeof buf, path)) {
    if (bytes.size() + n > most) refuse_longer(path, most);  // grown meanwhile
    bytes.append(buf, n);
  }
  return bytes;
}

std::string read_existing_file(const std::string& path, std::size_t most) {
  auto bytes = read_file_bytes(path, most);
  if (!bytes) fail(failure::kFileNotFound, path + ": no such file", path);
  return *bytes;
}

// Stops as soon as take returns true. A piece can end in the middle of a line and its view points
// into buf, so take must copy what it needs later.
void read_in_pieces(const std::string& path, const std::function<bool(std::string_view)>& take) {
  struct stat st;
  const int fd = open_regular_if_exists(path, O_RDONLY, st);
  if (fd < 0) fail(failure::kFileNotFound, path + ": no such file", path);
  Descriptor file(fd);
  char buf[65536];
  while (const std::size_t n = read_some(fd, buf, sizeof buf, path))
    if (take(std::string_view(buf, n))) return;
}

}  // namespace ruk::area
