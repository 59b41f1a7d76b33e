#include "duplicate_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "failure.h"

namespace ruk::upload {

namespace {

// A file system keeps a directory's time in steps (a few milliseconds on
// Linux's, 2 s on FAT): a directory changed within this of being read may
// change again under the same time, so it is read again next time.
constexpr std::int64_t kSettledNs = 3'000'000'000;
// Stored for a directory that has not settled: no directory has this time.
constexpr std::int64_t kUnsettled = std::numeric_limits<std::int64_t>::min();

std::int64_t now_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// An open directory, closed when it goes.
class Directory {
 public:
  explicit Directory(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && (dir_ = ::fdopendir(fd)) == nullptr) ::close(fd);
  }
  ~Directory() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  bool open() const { return dir_ != nullptr; }
  int fd() const { return ::dirfd(dir_); }
  const dirent* next() { return ::readdir(dir_); }

 private:
  DIR* dir_ = nullptr;
};

// The regular files of `dir` (hidden ones, the temporaries among them,
// passed over), as stored.
std::vector<StoredFile> files_of(Directory& dir, const std::string& directory) {
  std::vector<StoredFile> files;
  while (const dirent* entry = dir.next()) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    struct stat st {};
    if (::fstatat(dir.fd(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    files.push_back({directory, entry->d_name, st.st_size, modified_ns(st), std::nullopt});
  }
  return files;
}

// The directory's files stored anew when its time is not the one stored.
void bring_up_to_date(const std::string& directory, CallerDatabase& store,
                      DuplicateSearch& search) {
  Directory dir(directory);
  struct stat st {};
  if (!dir.open() || ::fstat(dir.fd(), &st) != 0) {
    search.unreadable.push_back(directory + ": " + std::strerror(errno));
    return;
  }
  const std::int64_t time = modified_ns(st);
  if (store.directory_time(directory) == time) return;
  ++search.directories_read;
  const std::vector<StoredFile> files = files_of(dir, directory);
  store.replace_directory(directory, now_ns() - time > kSettledNs ? time : kUnsettled, files);
}

// The hash of the candidate `file` as it is now, stored when it had to be
// read; nullopt when it is no longer a regular file of `bytes` bytes.
std::optional<Sha256> hash_now(StoredFile file, std::int64_t bytes, CallerDatabase& store,
                               DuplicateSearch& search) {
  const std::string path = file.directory + "/" + file.name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;  // gone, or a link: the next read of the directory forgets it
  struct stat st {};
  std::optional<Sha256> hash;
  try {
    // The file opened is the one checked and hashed, whatever is swapped
    // in under its name meanwhile.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      if (st.st_size == file.bytes && modified_ns(st) == file.modified_ns && file.sha256) {
        hash = file.sha256;
      } else if (st.st_size == bytes) {
        hash = sha256_of(fd, path);
        ++search.hashed;
      }
      // Written over in place: stored as it is now.
      if (!file.sha256 || st.st_size != file.bytes || modified_ns(st) != file.modified_ns) {
        file.bytes = st.st_size;
        file.modified_ns = modified_ns(st);
        file.sha256 = hash;
        store.store_file(file);
      }
    }
  } catch (const Failure& e) {
    search.unreadable.push_back(path + ": " + e.what());
  }
  ::close(fd);  // read-only: nothing to lose
  return hash;
}

}  // namespace

std::int64_t modified_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

DuplicateSearch find_duplicate(const Sha256& hash, std::int64_t bytes,
                               const std::map<long, std::string>& directories,
                               CallerDatabase& store) {
  DuplicateSearch search;
  std::map<std::string, long> area_of;
  for (const auto& [area, directory] : directories) {
    bring_up_to_date(directory, store, search);
    area_of.emplace(directory, area);
  }
  struct Candidate {
    long area;
    StoredFile file;
  };
  std::vector<Candidate> candidates;
  for (StoredFile& f : store.files_of_size(bytes))
    if (const auto it = area_of.find(f.directory); it != area_of.end())
      candidates.push_back({it->second, std::move(f)});
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.area != b.area ? a.area < b.area : a.file.name < b.file.name;
  });
  for (Candidate& c : candidates)
    if (hash_now(c.file, bytes, store, search) == hash) {
      search.found = Duplicate{c.area, c.file.name};
      break;
    }
  return search;
}

}  // namespace ruk::upload
