#include "send_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

#include "failure.h"
#include "unique_fd.h"

namespace ruk::viewer {

namespace {

// The door's temporary directory: TMPDIR when it names an absolute one (a
// relative one would be taken from the data directory), else /tmp.
std::string temporary_directory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] == '/') return tmp;
  return "/tmp";
}

constexpr std::string_view kPrefix = "ruk-send-";
// A directory younger than this is never taken for a leftover: it may be
// one another door has just made and not yet locked.
constexpr std::time_t kYoungest = 60;

// The names of a directory's entries but "." and "..".
std::vector<std::string> entries_of(int dir_fd) {
  std::vector<std::string> names;
  const int listing = ::dup(dir_fd);
  if (listing < 0) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(listing), ::closedir);
  if (!d) {
    (void)::close(listing);
    return names;
  }
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

// A directory entry opened as a directory, never through a link.
UniqueFd open_directory_at(int dir_fd, const std::string& name) {
  return UniqueFd(::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Removes a leftover's numbered folders and the links in them; anything
// else in it stays (and so does the leftover then).
void remove_leftover(int tmp_fd, const std::string& name, int dir_fd) {
  for (const std::string& folder : entries_of(dir_fd)) {
    const UniqueFd f = open_directory_at(dir_fd, folder);
    if (!f) continue;
    for (const std::string& link : entries_of(f.get())) {
      struct stat st {};
      if (::fstatat(f.get(), link.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        (void)::unlinkat(f.get(), link.c_str(), 0);
    }
    (void)::unlinkat(dir_fd, folder.c_str(), AT_REMOVEDIR);
  }
  (void)::unlinkat(tmp_fd, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void remove_leftover_send_names() {
  const std::string tmp = temporary_directory();
  const UniqueFd tmp_fd(::open(tmp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!tmp_fd) return;
  const std::time_t now = std::time(nullptr);
  for (const std::string& name : entries_of(tmp_fd.get())) {
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const UniqueFd dir = open_directory_at(tmp_fd.get(), name);
    struct stat st {};
    // Only the door's own user's, old, and held by no door.
    if (!dir || ::fstat(dir.get(), &st) != 0 || st.st_uid != ::geteuid() ||
        now - st.st_mtime < kYoungest || ::flock(dir.get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    remove_leftover(tmp_fd.get(), name, dir.get());
  }
}

SendNames::SendNames(const std::vector<std::string>& names) {
  remove_leftover_send_names();
  std::string pattern = temporary_directory() + "/" + std::string(kPrefix) + "XXXXXX";
  // mkdtemp makes it with mode 0700, under a name nobody else has.
  if (::mkdtemp(pattern.data()) == nullptr)
    fail_errno(errno, "make a directory in " + temporary_directory(), temporary_directory());
  directory_ = pattern;
  try {
    // Held while the directory lives: a door killed with it leaves it
    // unheld, and the next batch on the board removes it.
    lock_ = UniqueFd(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!lock_ || ::flock(lock_.get(), LOCK_EX) != 0)
      fail_errno(errno, "lock " + directory_, directory_);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string folder = directory_ + "/" + std::to_string(i);
      if (::mkdir(folder.c_str(), 0700) != 0) fail_errno(errno, "make " + folder, folder);
      const std::string path = folder + "/" + names[i];
      const std::string target = "/proc/self/fd/" + std::to_string(kFirstFd + i);
      if (::symlink(target.c_str(), path.c_str()) != 0) fail_errno(errno, "make " + path, path);
      paths_.push_back(path);
    }
  } catch (...) {
    remove();
    throw;
  }
}

SendNames::~SendNames() {
  remove();
}

void SendNames::remove() noexcept {
  // Only what was made here: each link, its folder, the directory.
  for (std::size_t i = 0; i < paths_.size(); ++i) (void)::unlink(paths_[i].c_str());
  for (std::size_t i = 0;; ++i) {
    const std::string folder = directory_ + "/" + std::to_string(i);
    if (::rmdir(folder.c_str()) != 0) break;
  }
  if (!directory_.empty()) (void)::rmdir(directory_.c_str());
  lock_.reset();
  paths_.clear();
  directory_.clear();
}

}  // namespace ruk::viewer
