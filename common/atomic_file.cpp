#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "failure.h"
#include "fd_write.h"

namespace ruk {
namespace {

// The file a rename must replace: a symbolic link is followed, so that the
// link itself stays in place.
std::string replacement_target(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The permission bits of a newly created file: 0666 less the umask. The
// umask can only be read by setting it, so it is set back at once.
mode_t new_file_mode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

// Removes the temporary file on every way out but success.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // A leading full stop keeps it out of directory listings and out of the
    // case-insensitive name lookups of the other programs.
    name_ = dir + "." + base + ".new-XXXXXX";
    fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    if (fd_ < 0) fail_errno(errno, "create a temporary file beside " + target);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail_errno(errno, "write " + name_);
  }
  void renamed() { renamed_ = true; }

 private:
  std::string name_;
  int fd_ = -1;
  bool renamed_ = false;
};

}  // namespace

void replace_file_atomically(const std::string& path, std::string_view bytes) {
  const std::string target = replacement_target(path);
  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  const mode_t mode = replacing ? (old.st_mode & 07777) : new_file_mode();

  TemporaryFile temp(target);
  // Root replacing a board user's file hands the new one to the old owner,
  // so that the board's own programs can still write it. Anyone else cannot
  // give a file away: their new file is their own, as after any editor that
  // saves by rename.
  if (replacing && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != ::getegid()) &&
      ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0)
    fail_errno(errno, "give " + temp.name() + " the owner of " + target);
  if (::fchmod(temp.fd(), mode) != 0) fail_errno(errno, "set the permissions of " + temp.name());
  if (!write_all(temp.fd(), bytes)) fail_errno(errno, "write " + temp.name());
  if (::fsync(temp.fd()) != 0) fail_errno(errno, "flush " + temp.name() + " to the disk");
  temp.close();
  if (::rename(temp.name().c_str(), target.c_str()) != 0)
    fail_errno(errno, "rename " + temp.name() + " over " + target);
  temp.renamed();
}

}  // namespace ruk
