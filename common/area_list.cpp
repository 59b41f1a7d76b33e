#include "area_list.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "atomic_file.h"
#include "failure.h"
#include "fd_read.h"
#include "fd_write.h"
#include "file_names.h"
#include "flock_wait.h"
#include "regular_file.h"
#include "termination.h"

namespace ruk {

namespace {

std::string area_list_path() {
  const std::string name(kAreaListName);
  return find_ignoring_case(name).value_or(name);
}

// The list's first bytes from the open `fd`, at most kAreaListBytesRead.
void read_first_bytes(int fd, const struct stat& st, AreaListBytes& list) {
  list.exists = true;
  list.length = static_cast<std::uint64_t>(st.st_size);
  list.bytes.resize(static_cast<std::size_t>(std::min(list.length, kAreaListBytesRead)));
  list.bytes.resize(read_at(fd, list.bytes.data(), list.bytes.size(), 0, list.path));
}

// Copies the bytes of `fd` from `from` to `length` to the same offsets of
// `out`, the holes of a sparse file left holes: a huge hostile file costs
// neither memory nor disk.
void copy_rest(int fd, std::uint64_t from, std::uint64_t length, const ReplacementFile& out,
               const std::string& path) {
  std::vector<char> chunk(64 * 1024);
  for (std::uint64_t at = from; at < length;) {
    const off_t data = ::lseek(fd, static_cast<off_t>(at), SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole to the end
    if (data >= 0) at = static_cast<std::uint64_t>(data);
    const std::size_t got = read_at(fd, chunk.data(), chunk.size(), at, path);
    if (got == 0) break;  // the old file became shorter
    for (std::size_t done = 0; done < got;) {
      const ssize_t n =
          ::pwrite(out.fd(), chunk.data() + done, got - done, static_cast<off_t>(at + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail_errno(n < 0 ? errno : EIO, "write " + out.temporary(), path);
      done += static_cast<std::size_t>(n);
    }
    at += got;
  }
  if (::ftruncate(out.fd(), static_cast<off_t>(length)) != 0)
    fail_errno(errno, "write " + out.temporary(), path);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) (void)::close(fd_);  // read-only: closing loses nothing
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void encode(const AreaRecord& r, std::uint8_t out[kAreaRecordSize]) {
  std::memcpy(out, r.area_name, 42);
  const auto v = static_cast<std::uint16_t>(r.skip_lines);
  out[42] = static_cast<std::uint8_t>(v & 0xFF);
  out[43] = static_cast<std::uint8_t>(v >> 8);
}

AreaRecord decode_area_record(const std::uint8_t in[kAreaRecordSize]) {
  AreaRecord r;
  std::memcpy(r.area_name, in, 42);
  r.skip_lines = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[42] | (in[43] << 8)));
  return r;
}

AreaListBytes read_area_list_bytes() {
  AreaListBytes list;
  list.path = area_list_path();
  struct stat st;
  const Descriptor fd(open_regular_if_exists(list.path, O_RDONLY, st));
  if (fd.get() >= 0) read_first_bytes(fd.get(), st, list);
  return list;
}

AreaListLock::AreaListLock() {
  do {
    fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) fail_errno(errno, "open the directory of the area list to lock it", ".");
}

AreaListLock::~AreaListLock() {
  // Closing lets the lock go; a directory read-only holds nothing to lose.
  if (fd_ >= 0) (void)::close(fd_);
}

void AreaListLock::lock() {
  if (locked_) return;
  // A termination signal ends the wait.
  const int err = lock_within(fd_, 30'000, 20, [] { termination::throw_if_pending(); });
  if (err == ETIMEDOUT)
    fail(failure::kPathFileAccessError,
         "the area list stays locked by another program (30 seconds)",
         std::string(kAreaListName) + " (locked by another program for 30 seconds)");
  if (err != 0) fail_errno(err, "lock the directory of the area list", ".");
  locked_ = true;
}

void AreaListLock::unlock() {
  if (!locked_) return;
  (void)::flock(fd_, LOCK_UN);  // a close lets it go as well
  locked_ = false;
}

void update_area_list(AreaListLock& lock, const std::function<bool(AreaListBytes&)>& change,
                      const std::function<void()>& before_rename) {
  lock.lock();
  struct Unlock {
    AreaListLock& lock;
    ~Unlock() { lock.unlock(); }
  } unlock_at_end{lock};

  AreaListBytes list;
  list.path = area_list_path();
  struct stat st;
  const Descriptor fd(open_regular_if_exists(list.path, O_RDONLY, st));
  if (fd.get() >= 0) read_first_bytes(fd.get(), st, list);
  if (!change(list)) return;

  const bool copy = list.keep_rest && fd.get() >= 0 && list.length > kAreaListBytesRead;
  if (copy && list.bytes.size() != kAreaListBytesRead)
    fail(failure::kInternalError, "area list changed in length with records past the last area",
         list.path);
  ReplacementFile out(list.path);
  if (!write_all(out.fd(), list.bytes)) fail_errno(errno, "write " + out.temporary(), list.path);
  if (copy) copy_rest(fd.get(), kAreaListBytesRead, list.length, out, list.path);
  // Not flushed to the disk, like the compiled listings written with it: a
  // failure or a kill cannot harm the old list, and a file system that
  // orders a rename after the data it replaces keeps it through a power cut
  // too.
  if (before_rename) before_rename();
  out.commit();
}

AreaList AreaList::open_for_update() {
  AreaList list;
  list.updating_ = true;
  list.path_ = area_list_path();
  // A link out of the directory is refused now, before any compiled
  // listing is touched.
  (void)replacement_target(list.path_);
  struct stat st;
  // Opened for writing although only read: a list the sysop made read-only
  // is refused now too.
  list.old_fd_ = open_regular_if_exists(list.path_, O_RDWR, st);
  if (list.old_fd_ >= 0) list.old_length_ = static_cast<std::uint64_t>(st.st_size);
  return list;
}

AreaList AreaList::open_read_only() {
  AreaList list;
  list.file_.emplace(area_list_path(), kAreaRecordSize);
  return list;
}

AreaList::~AreaList() {
  // Read-only or not written out: closing loses nothing.
  if (old_fd_ >= 0) (void)::close(old_fd_);
}

AreaList::AreaList(AreaList&& other) noexcept
    : updating_(other.updating_),
      file_(std::move(other.file_)),
      path_(std::move(other.path_)),
      old_fd_(std::exchange(other.old_fd_, -1)),
      old_length_(other.old_length_),
      noted_(std::move(other.noted_)) {}

AreaRecord AreaList::read(long n) {
  std::uint8_t buf[kAreaRecordSize] = {};
  if (!updating_) {
    file_->read(n, buf);
    return decode_area_record(buf);
  }
  if (n < 1)
    fail(failure::kBadRecordNumber, "area record " + std::to_string(n),
         "area number " + std::to_string(n));
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * kAreaRecordSize;
  if (old_fd_ >= 0 && offset < old_length_) read_at(old_fd_, buf, kAreaRecordSize, offset, path_);
  AreaRecord r = decode_area_record(buf);
  if (const auto it = noted_.find(n); it != noted_.end()) {
    std::memcpy(r.area_name, it->second.record.area_name, sizeof r.area_name);
    if (!it->second.name_only) r.skip_lines = it->second.record.skip_lines;
  }
  return r;
}

void AreaList::note(long n, const AreaRecord& r, bool name_only) {
  if (!updating_) fail(failure::kBadFileNameOrNumber, "write to read-only " + path_, path_);
  if (n < 1)
    fail(failure::kBadRecordNumber, "area record " + std::to_string(n),
         "area number " + std::to_string(n));
  if (n > kMaxAreaNumber)
    fail(failure::kOverflow, "area record " + std::to_string(n),
         "area number " + std::to_string(n));
  noted_.insert_or_assign(n, Noted{r, name_only});
}

void AreaList::write(long n, const AreaRecord& r) {
  note(n, r, false);
}

void AreaList::set_name(long n, const char (&area_name)[42]) {
  AreaRecord r{};
  std::memcpy(r.area_name, area_name, sizeof r.area_name);
  note(n, r, true);
}

std::uint64_t AreaList::length() {
  if (!updating_) return file_->length();
  const std::uint64_t noted_end =
      noted_.empty() ? 0 : static_cast<std::uint64_t>(noted_.rbegin()->first) * kAreaRecordSize;
  return std::max(noted_end, old_length_);
}

void AreaList::close() {
  if (!updating_) {
    if (file_) file_->close();
    return;
  }
  if (!noted_.empty()) {
    AreaListLock lock;
    update_area_list(lock, [this](AreaListBytes& list) {
      for (const auto& [n, noted] : noted_) {
        const std::size_t end = static_cast<std::size_t>(n) * kAreaRecordSize;
        // Never shorter: a list that ends before n is extended with zero
        // bytes.
        if (list.bytes.size() < end) list.bytes.resize(end, '\0');
        std::uint8_t raw[kAreaRecordSize];
        encode(noted.record, raw);
        std::memcpy(list.bytes.data() + end - kAreaRecordSize, raw,
                    noted.name_only ? sizeof noted.record.area_name : kAreaRecordSize);
      }
      return true;
    });
    noted_.clear();
  }
  if (old_fd_ >= 0) (void)::close(std::exchange(old_fd_, -1));
}

}  // namespace ruk
