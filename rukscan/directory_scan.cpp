/*
 * Walks a directory, or a whole tree depth first, and hands what it finds to the caller's visit
 * function. scan_one() sorts the entries of one directory into files to list, notes on what was
 * left out, and subdirectories. scan_tree() visits that result and then opens the subdirectories
 * from the parent's descriptor, which therefore has to stay open until the last of them is done. A
 * top directory that cannot be opened ends the scan with a failure, while a subdirectory that
 * cannot be opened is reported through a visit of its own.
 */
#include "directory_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "description_files.h"
#include "failure.h"
#include "regular_file.h"

namespace ruk::scan {

namespace {

struct DirCloser {
  // closedir() also closes the descriptor that dirfd() returns, so that descriptor must not be
  // closed separately.
  void operator()(DIR* d) const { ::closedir(d); }
};

bool has_control_code(std::string_view name) {
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// Longer than any directory's DESCRIPT.ION or FILES.BBS (80,000 lines of
// 100 characters): a longer one is hostile or broken, and passed over
// rather than held in memory.
constexpr std::size_t kLongestDescriptionFile = 8 * 1024 * 1024;

// The bytes of the file `name` in the directory `dir_fd`; false with a
// reason when it cannot be read or is longer than kLongestDescriptionFile.
bool read_small_file(int dir_fd, const char* name, std::string& bytes, std::string& reason) {
  struct stat st {};
  const int fd = open_regular_in(dir_fd, name, st, reason);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal has delivered nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ok = false;
      break;
    }
    if (n == 0) break;
    // Tested before the append, so `bytes` never grows past the limit: 8388608 bytes in all are
    // accepted, one more is refused. The part already read is dropped, so that no half of a file
    // is taken for its descriptions.
    if (bytes.size() + static_cast<std::size_t>(n) > kLongestDescriptionFile) {
      reason = "longer than " + std::to_string(kLongestDescriptionFile) + " bytes";
      bytes.clear();
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);  // read-only: nothing to lose
  return ok;
}

std::string joined(const std::string& dir, const std::string& name) {
  // Avoids a doubled slash: "/" and "a" give "/a", "/srv" and "a" give "/srv/a".
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Compares device and inode, not names, so the file is recognised by whatever path the scan
// reaches it, a hard link included. An inode number is unique only within its device, so both must
// match.
bool skipped_file(const struct stat& st, const std::vector<FileIdentity>& skipped) {
  for (const FileIdentity& id : skipped)
    if (id.device == st.st_dev && id.inode == st.st_ino) return true;
  return false;
}

// One directory's files, and the names of the directories under it.
FoundDirectory scan_one(const std::string& path, DIR* dir, const std::vector<FileIdentity>& skipped,
                        std::vector<std::string>& subdirectories) {
  FoundDirectory found;
  found.path = path;
  const int dir_fd = ::dirfd(dir);
  // Only borrowed: `dir` still owns the descriptor, and a visitor must not close it.
  found.fd = dir_fd;
  for (;;) {
    // readdir() returns null both at the end and on an error, and leaves errno alone at the end.
    // Without the reset, an errno left by an earlier call would look like a failed read.
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      if (errno != 0) fail_errno(errno, "read the directory " + path, path);
      break;
    }
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // Tested before the entry's type, so hidden directories are not descended into either.
    if (name.front() == '.') {
      found.passed_over.push_back(name + " (hidden)");
      continue;
    }
    struct stat st {};
    // Looks at a link itself, not at its target. A link to a directory thus fails S_ISDIR below
    // and is passed over instead of being entered, which also keeps links from leading the walk in
    // circles.
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      found.unreadable.push_back(joined(path, name) + ": " + std::strerror(errno));
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      subdirectories.push_back(name);
      continue;
    }
    if (!S_ISREG(st.st_mode) || skipped_file(st, skipped)) {
      // A regular file gets here only by being in `skipped`, so S_ISREG is enough to pick that
      // reason.
      found.passed_over.push_back(name + (S_ISLNK(st.st_mode)   ? " (a symbolic link)"
                                          : S_ISREG(st.st_mode) ? " (the listing itself)"
                                                                : " (not a regular file)"));
      continue;
    }
    if (has_control_code(name)) {
      found.unprintable_names.push_back(joined(path, name));
      continue;
    }
    if (is_description_file_name(name)) {
      found.passed_over.push_back(name + " (a description file)");
      const std::string folded = folded_name(name);
      // A FILE_ID.DIZ or DESC.SDI lying loose in the directory gets no target: it is noted as
      // passed over, but not read.
      std::string* into = folded == "descript.ion" ? &found.descript_ion
                          : folded == "files.bbs"  ? &found.files_bbs
                                                   : nullptr;
      std::string reason;
      if (into != nullptr && !read_small_file(dir_fd, name.c_str(), *into, reason))
        found.unreadable.push_back(joined(path, name) + ": " + reason);
      continue;
    }
    found.files.push_back({name, joined(path, name), static_cast<std::uint64_t>(st.st_size),
                           st.st_mtime, st.st_dev, st.st_ino});
  }
  // readdir() gives entries in no particular order. The comparison is by byte, so "Z.ZIP" comes
  // before "a.zip".
  std::sort(found.files.begin(), found.files.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  std::sort(subdirectories.begin(), subdirectories.end());
  std::sort(found.passed_over.begin(), found.passed_over.end());
  return found;
}

// Opened from its parent's descriptor without following a link, so that a
// directory swapped for a link during the scan leads nowhere else.
DIR* open_subdirectory(int parent_fd, const std::string& name) {
  int fd;
  do {
    fd = ::openat(parent_fd, name.c_str(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  // On success the DIR takes over `fd`, and closedir() will close it. On failure `fd` is still
  // ours to close, with errno kept across close() because the caller reports it.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
  }
  return dir;
}

// Owns `dir` until the whole subtree is done, so a recursive scan holds one open directory for
// each level it is down.
void scan_tree(const std::string& path, std::unique_ptr<DIR, DirCloser> dir, bool recursive,
               const std::vector<FileIdentity>& skipped, const DirectoryVisit& visit) {
  std::vector<std::string> subdirectories;
  FoundDirectory found = scan_one(path, dir.get(), skipped, subdirectories);
  // Added after scan_one() has sorted its notes, so these follow the others, in name order among
  // themselves.
  if (!recursive)
    for (const std::string& sub : subdirectories)
      found.passed_over.push_back(sub + " (a directory, listed with --recursive)");
  visit(found);
  if (!recursive) return;
  for (const std::string& sub : subdirectories) {
    const std::string sub_path = joined(path, sub);
    std::unique_ptr<DIR, DirCloser> sub_dir(open_subdirectory(::dirfd(dir.get()), sub));
    if (!sub_dir) {
      // Keeps the default `fd` of -1 and has no files, so a visitor must look at `fd` before
      // opening anything from it. The scan goes on with the next subdirectory.
      FoundDirectory unreadable;
      unreadable.path = sub_path;
      unreadable.unreadable.push_back(sub_path + ": " + std::strerror(errno));
      visit(unreadable);
      continue;
    }
    scan_tree(sub_path, std::move(sub_dir), true, skipped, visit);
  }
}

}  // namespace

bool is_description_file_name(std::string_view name) {
  const std::string folded = folded_name(name);
  return folded == "file_id.diz" || folded == "desc.sdi" || folded == "descript.ion" ||
         folded == "files.bbs";
}

void scan_directories(const std::string& path, bool recursive,
                      const std::vector<FileIdentity>& skipped, const DirectoryVisit& visit) {
  // opendir() follows a symbolic link, so the path asked for may be one. Only the directories
  // below it are opened with O_NOFOLLOW.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) fail_errno(errno, "open the directory " + path, path);
  scan_tree(path, std::move(dir), recursive, skipped, visit);
}

}  // namespace ruk::scan
