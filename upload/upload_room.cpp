#include "upload_room.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "area_list.h"
#include "failure.h"

namespace ruk::upload {

namespace {

constexpr std::string_view kPrefix = ".ruk-upload-";

// The directory `path` lies in: "." for a bare name.
std::string parent_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const auto slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// The names in the open directory `fd`, "." and ".." left out.
std::vector<std::string> names_in(int fd) {
  std::vector<std::string> names;
  const int copy = ::dup(fd);
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Removes everything in the open directory `fd`, no link followed.
void remove_all_in(int fd) {
  for (const std::string& name : names_in(fd)) {
    if (::unlinkat(fd, name.c_str(), 0) == 0 || errno != EISDIR) continue;
    const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) {
      remove_all_in(sub);
      ::close(sub);
    }
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

bool is_room_name(const std::string& name) {
  return name.size() == kPrefix.size() + 6 && name.compare(0, kPrefix.size(), kPrefix) == 0;
}

UploadRoom::UploadRoom(const std::string& area_directory) {
  // Made and held under the area list's lock, which remove_stale_rooms()
  // takes too: a room is never seen between its making and its holding.
  AreaListLock lock;
  lock.lock();
  std::string templ = parent_of(area_directory) + "/" + std::string(kPrefix) + "XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr)
    fail_errno(errno, "make the upload directory " + templ, templ);
  path_ = templ;
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (fd_ >= 0) ::close(fd_);
    ::rmdir(path_.c_str());
    fail_errno(err, "hold the upload directory " + path_, path_);
  }
}

UploadRoom::~UploadRoom() {
  if (fd_ < 0) return;  // left for recovery
  empty();
  // Removed while still held: no other session takes it for stale meanwhile.
  ::rmdir(path_.c_str());
  ::close(fd_);
}

std::vector<std::string> UploadRoom::files() {
  std::vector<std::string> regular;
  for (const std::string& name : names_in(fd_)) {
    struct stat st {};
    if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      regular.push_back(name);
    else
      remove(name);
  }
  return regular;
}

void UploadRoom::remove(const std::string& name) {
  if (::unlinkat(fd_, name.c_str(), 0) == 0 || errno != EISDIR) return;
  const int sub = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (sub >= 0) {
    remove_all_in(sub);
    ::close(sub);
  }
  ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
}

void UploadRoom::empty() {
  remove_all_in(fd_);
}

void UploadRoom::leave_for_recovery() {
  empty();
  ::close(fd_);
  fd_ = -1;
}

namespace {

// The rooms beside `area_directory` that no session holds, emptied, each
// removed too when `remove` is set; their names.
std::vector<std::string> clear_stale_rooms(const std::string& area_directory, bool remove) {
  AreaListLock lock;
  lock.lock();
  const std::string parent = parent_of(area_directory);
  std::vector<std::string> found;
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return found;
  for (const std::string& name : names_in(dir)) {
    if (!is_room_name(name)) continue;
    const int room = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (room < 0) continue;
    // Held: a session of another node is receiving there.
    if (::flock(room, LOCK_EX | LOCK_NB) == 0) {
      // A killed door's receiver may still write its last bytes into it:
      // whatever is left then is removed the next time.
      remove_all_in(room);
      if (remove) ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
      found.push_back(name);
    }
    ::close(room);
  }
  ::close(dir);
  return found;
}

}  // namespace

std::vector<std::string> empty_stale_rooms(const std::string& area_directory) {
  return clear_stale_rooms(area_directory, false);
}

void remove_rooms(const std::string& area_directory, const std::vector<std::string>& names) {
  AreaListLock lock;
  lock.lock();
  const std::string parent = parent_of(area_directory);
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  for (const std::string& name : names) {
    const int room = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (room < 0) continue;
    // Not empty: a late receiver's bytes, removed the next time.
    if (::flock(room, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    ::close(room);
  }
  ::close(dir);
}

int remove_stale_rooms(const std::string& area_directory) {
  return static_cast<int>(clear_stale_rooms(area_directory, true).size());
}

}  // namespace ruk::upload
