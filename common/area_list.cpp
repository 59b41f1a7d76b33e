#include "area_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "atomic_file.h"
#include "failure.h"
#include "fd_write.h"
#include "file_names.h"
#include "regular_file.h"

namespace ruk {

namespace {

constexpr std::uint64_t kEditableBytes = kMaxAreaNumber * kAreaRecordSize;

// Reads `size` bytes at `offset` in full; a shorter file gives fewer.
std::size_t read_at(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset,
                    const std::string& path) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r = ::pread(fd, out + got, size - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "read " + path, path);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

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

AreaList AreaList::open_for_update() {
  AreaList list;
  list.updating_ = true;
  list.path_ = find_ignoring_case(std::string(kAreaListName)).value_or(std::string(kAreaListName));
  struct stat st;
  // Opened for writing although only read: a list the sysop made read-only
  // is refused now, before any compiled listing is touched.
  list.old_fd_ = open_regular_if_exists(list.path_, O_RDWR, st);
  if (list.old_fd_ >= 0) {
    list.old_length_ = static_cast<std::uint64_t>(st.st_size);
    list.bytes_.resize(static_cast<std::size_t>(std::min(list.old_length_, kEditableBytes)));
    list.bytes_.resize(
        read_at(list.old_fd_, list.bytes_.data(), list.bytes_.size(), 0, list.path_));
  }
  return list;
}

AreaList AreaList::open_read_only() {
  AreaList list;
  const std::string name(kAreaListName);
  const auto found = find_ignoring_case(name);
  list.file_.emplace(found.value_or(name), kAreaRecordSize, OpenMode::kReadOnly);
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
      bytes_(std::move(other.bytes_)),
      changed_(std::exchange(other.changed_, false)) {}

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
  if (offset < bytes_.size()) {
    std::memcpy(buf, bytes_.data() + offset,
                std::min<std::size_t>(kAreaRecordSize, bytes_.size() - offset));
  } else if (offset >= kEditableBytes && old_fd_ >= 0 && offset < old_length_) {
    read_at(old_fd_, buf, kAreaRecordSize, offset, path_);
  }
  return decode_area_record(buf);
}

void AreaList::write(long n, const AreaRecord& r) {
  if (!updating_) fail(failure::kBadFileNameOrNumber, "write to read-only " + path_, path_);
  if (n < 1)
    fail(failure::kBadRecordNumber, "area record " + std::to_string(n),
         "area number " + std::to_string(n));
  if (n > kMaxAreaNumber)
    fail(failure::kOverflow, "area record " + std::to_string(n),
         "area number " + std::to_string(n));
  const std::size_t end = static_cast<std::size_t>(n) * kAreaRecordSize;
  if (bytes_.size() < end) bytes_.resize(end, 0);
  encode(r, bytes_.data() + end - kAreaRecordSize);
  changed_ = true;
}

std::uint64_t AreaList::length() {
  if (!updating_) return file_->length();
  return std::max<std::uint64_t>(bytes_.size(), old_length_);
}

void AreaList::close() {
  if (!updating_) {
    if (file_) file_->close();
    return;
  }
  if (changed_) {
    ReplacementFile out(path_);
    const std::string_view editable(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    if (!write_all(out.fd(), editable)) fail_errno(errno, "write " + out.temporary(), path_);
    // What lies past the areas a compiler can write is copied unchanged.
    std::vector<std::uint8_t> chunk;
    for (std::uint64_t at = bytes_.size(); at < old_length_;) {
      chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(64 * 1024, old_length_ - at)));
      const std::size_t got = read_at(old_fd_, chunk.data(), chunk.size(), at, path_);
      if (got == 0) break;  // the old file became shorter
      const std::string_view part(reinterpret_cast<const char*>(chunk.data()), got);
      if (!write_all(out.fd(), part)) fail_errno(errno, "write " + out.temporary(), path_);
      at += got;
    }
    // Not flushed to the disk, like the compiled listings written with it:
    // a failure or a kill cannot harm the old list, and a file system that
    // orders a rename after the data it replaces keeps it through a power
    // cut too.
    out.commit();
    changed_ = false;
  }
  if (old_fd_ >= 0) (void)::close(std::exchange(old_fd_, -1));
}

}  // namespace ruk
