#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "failure.h"
#include "fd_write.h"
#include "file_names.h"
#include "regular_file.h"

namespace ruk {

namespace {

constexpr std::string_view kSuffix = ".ruk-tmp";

std::string directory_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The text of the link `path` (where it points, as written).
std::string link_text(const std::string& path) {
  std::string to(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
  if (n < 0) fail_errno(errno, "read link " + path, path);
  to.resize(static_cast<std::size_t>(n));
  return to;
}

// The absolute path with every link resolved, or nullopt with errno set.
std::optional<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, void (*)(void*)> p(::realpath(path.c_str(), nullptr), std::free);
  if (!p) return std::nullopt;
  return std::string(p.get());
}

[[noreturn]] void refuse_link(const std::string& path, const std::string& target,
                              const std::string& why) {
  fail(failure::kPathFileAccessError,
       path + " is a symbolic link to " + target + ", " + why + ": not replaced",
       path + " (a symbolic link to " + target + ", " + why + ")");
}

}  // namespace

namespace {

// Where the link `path` leads: the file it names, in its own directory (as
// `path`'s directory part and the file's name), or why it is refused.
struct LinkEnd {
  std::string target;  // empty when refused
  const char* refusal = nullptr;
};

LinkEnd follow_link(const std::string& path) {
  const auto target = real_path(path);
  if (!target) {
    if (errno == ENOENT) return {{}, "which does not exist"};
    if (errno == ELOOP) return {{}, "a loop of links"};
    fail_errno(errno, "follow the link " + path, path);
  }
  const std::string dir = directory_part(path);
  const auto real_dir = real_path(dir.empty() ? "." : dir);
  if (!real_dir) fail_errno(errno, "open the directory of " + path, path);
  const std::size_t slash = target->rfind('/');
  const std::string target_dir = slash == 0 ? "/" : target->substr(0, slash);
  if (target_dir != *real_dir) return {{}, "outside its directory"};
  return {dir + target->substr(slash + 1), nullptr};
}

bool is_link(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return S_ISLNK(st.st_mode);
  if (errno == ENOENT) return false;
  fail_errno(errno, "open " + path, path);
}

}  // namespace

std::string replacement_target(const std::string& path) {
  if (!is_link(path)) return path;
  const LinkEnd end = follow_link(path);
  if (end.refusal) refuse_link(path, link_text(path), end.refusal);
  return end.target;
}

bool link_leads_out(const std::string& path) {
  return is_link(path) && follow_link(path).refusal != nullptr;
}

ReplacementFile::ReplacementFile(const std::string& target) : target_(replacement_target(target)) {
  struct stat old;
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) fail_errno(errno, "open " + target_, target_);
  if (exists) require_regular(old, target_);

  const std::string stem =
      directory_part(target_) + "." + name_part(target_) + "." + std::to_string(::getpid()) + "-";
  static unsigned long counter = 0;
  for (;;) {
    temporary_ = stem + std::to_string(++counter) + std::string(kSuffix);
    fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      fail_errno(errno, "create a temporary file beside " + target_, target_);
    }
    // Held from here on. A run cleaning up might have found the new file
    // before the lock: it holds the lock for a moment while it removes the
    // file, so the lock is waited for (never merely tried, which would leave
    // the file unheld), and then the name is no longer this file and
    // another is made.
    int locked;
    do {
      locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int err = errno;
      (void)::unlink(temporary_.c_str());
      (void)::close(std::exchange(fd_, -1));
      fail_errno(err, "lock " + temporary_, target_);
    }
    struct stat mine, named;
    if (::fstat(fd_, &mine) == 0 && ::lstat(temporary_.c_str(), &named) == 0 &&
        same_file(mine, named))
      break;
    ::close(fd_);
    fd_ = -1;
  }
  // Root replacing a board user's file hands the new one to the old owner,
  // so that the board's own programs can still write it. Anyone else cannot
  // give a file away: their new file is their own, as after any editor that
  // saves by rename.
  if (exists && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != ::getegid()) &&
      ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
    const int err = errno;
    (void)::unlink(temporary_.c_str());
    (void)::close(std::exchange(fd_, -1));
    fail_errno(err, "give " + temporary_ + " the owner of " + target_, target_);
  }
  if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) {
    const int err = errno;
    (void)::unlink(temporary_.c_str());
    (void)::close(std::exchange(fd_, -1));
    fail_errno(err, "set the permissions of " + temporary_, target_);
  }
}

ReplacementFile::~ReplacementFile() {
  if (fd_ < 0) return;
  // Removed while still held, so no cleanup can take the name meanwhile.
  // Neither call can lose data: this content was never to be kept.
  (void)::unlink(temporary_.c_str());
  (void)::close(fd_);
  fd_ = -1;
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)) {}

void ReplacementFile::flush_to_disk() {
  if (::fsync(fd_) != 0) fail_errno(errno, "flush " + temporary_ + " to the disk", target_);
}

void ReplacementFile::commit() {
  if (fd_ < 0) fail(failure::kBadFileNameOrNumber, "commit of " + target_ + " twice", target_);
  // Renamed while the lock is held, so that no cleanup takes the temporary
  // between the close and the rename.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    fail_errno(errno, "rename " + temporary_ + " over " + target_, target_);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) fail_errno(errno, "close " + target_, target_);
}

void replace_file_atomically(const std::string& path, std::string_view bytes) {
  ReplacementFile file(path);
  if (!write_all(file.fd(), bytes)) fail_errno(errno, "write " + file.temporary(), file.target());
  file.flush_to_disk();
  file.commit();
}

bool is_temporary_name(std::string_view name) {
  return name.size() > kSuffix.size() + 1 && name.front() == '.' && name.ends_with(kSuffix);
}

bool remove_if_stale(const std::string& path) {
  if (!is_temporary_name(name_part(path))) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held, named;
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && same_file(held, named))
    removed = ::unlink(path.c_str()) == 0;
  (void)::close(fd);  // read-only: nothing to lose
  return removed;
}

}  // namespace ruk

namespace ruk {

namespace {

// True for a temporary of the target named `target_name`: "." + that name
// (in any case) + "." + its writer's numbers + the suffix.
bool is_temporary_of(std::string_view name, std::string_view target_name) {
  if (!is_temporary_name(name) || name.size() < target_name.size() + 2) return false;
  return same_name_ignoring_case(name.substr(1, target_name.size()), target_name) &&
         name[target_name.size() + 1] == '.';
}

}  // namespace

void remove_stale_temporaries_of(const std::string& target) {
  // The temporaries are named after the file a link leads to.
  const std::string replaced = replacement_target(target);
  const std::string dir = directory_part(replaced);
  const std::string target_name = name_part(replaced);
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return;
  while (const dirent* e = ::readdir(d.get()))
    if (is_temporary_of(e->d_name, target_name)) (void)remove_if_stale(dir + e->d_name);
}

}  // namespace ruk
