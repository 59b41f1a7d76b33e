#include "listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "atomic_file.h"
#include "failure.h"
#include "regular_file.h"

namespace ruk::scan {

std::string read_listing_file(const std::string& path, std::vector<FileIdentity>& skipped) {
  struct stat st {};
  // The listing may lie in a directory of downloads, which others write:
  // it is read as the file it is replaced as (a link only within its
  // directory), opened without following a link a swap put there meanwhile.
  const int fd = open_regular(replacement_target(path), O_RDONLY | O_NOFOLLOW, st);
  skipped.push_back({st.st_dev, st.st_ino});
  if (static_cast<std::uint64_t>(st.st_size) > kLongestListing) {
    ::close(fd);  // read-only: nothing to lose
    fail(failure::kPathFileAccessError,
         path + " is longer than " + std::to_string(kLongestListing) +
             " bytes, more than a listing to update holds",
         path + " (longer than " + std::to_string(kLongestListing) + " bytes)");
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      fail_errno(err, "read " + path, path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace ruk::scan
