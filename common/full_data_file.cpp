#include "full_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "failure.h"
#include "file_names.h"

namespace ruk {

namespace {

// The write buffer, as the compiled listing's (record_writer.cpp).
constexpr std::size_t kBufferBytes = 256 * 1024;
// The read-ahead, as the compiled listing's (record_reader.cpp).
constexpr std::size_t kCacheBytes = 64 * 1024;

// Entry fields (full_data.h).
constexpr std::size_t kBytesAt = 0;
constexpr std::size_t kMtimeAt = 8;
constexpr std::size_t kCheckAt = 16;
constexpr std::size_t kNameOffsetAt = 20;
constexpr std::size_t kNameLengthAt = 24;
constexpr std::size_t kFlagsAt = 26;
constexpr std::size_t kListedAt = 28;
constexpr std::size_t kAddedAt = 32;

constexpr std::uint8_t kHasBytes = 1;
constexpr std::uint8_t kHasMtime = 2;
constexpr std::uint8_t kNameOnDisk = 4;

// Header fields.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kEntrySizeAt = 10;
constexpr std::size_t kHeaderSizeAt = 12;
constexpr std::size_t kRecordsAt = 16;
constexpr std::size_t kDeviceAt = 24;
constexpr std::size_t kInodeAt = 32;
constexpr std::size_t kSizeAt = 40;
constexpr std::size_t kMtimeSecondsAt = 48;
constexpr std::size_t kMtimeNanosecondsAt = 56;

void put(std::uint8_t* at, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t get(const std::uint8_t* at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | at[i];
  return value;
}

void put_date(std::uint8_t* at, const std::optional<CalendarDate>& date) {
  put(at, date ? static_cast<std::uint64_t>(date->year) : 0, 2);
  at[2] = date ? static_cast<std::uint8_t>(date->month) : 0;
  at[3] = date ? static_cast<std::uint8_t>(date->day) : 0;
}

std::optional<CalendarDate> get_date(const std::uint8_t* at) {
  return calendar_date(static_cast<int>(get(at, 2)), at[2], at[3]);
}

void pwrite_all(int fd, const std::uint8_t* bytes, std::size_t size, std::uint64_t offset,
                const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t w = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, "write " + path, path);
    }
    done += static_cast<std::size_t>(w);
  }
}

// Reads up to `size` bytes at `offset`; the count read (short at the end).
std::size_t pread_some(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset,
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

FullDataWriter::FullDataWriter(const std::string& path)
    : file_(std::make_unique<ReplacementFile>(path)),
      buffer_(kBufferBytes / kFullDataEntrySize * kFullDataEntrySize) {}

void FullDataWriter::append(const std::uint8_t* record, const FullData& data) {
  if (used_ == buffer_.size()) write_out();
  std::uint8_t* const e = buffer_.data() + used_;
  std::memset(e, 0, kFullDataEntrySize);
  std::uint8_t flags = 0;
  if (data.bytes) {
    put(e + kBytesAt, *data.bytes, 8);
    flags |= kHasBytes;
  }
  if (data.added_time) {
    put(e + kMtimeAt, static_cast<std::uint64_t>(*data.added_time), 8);
    flags |= kHasMtime;
  }
  put(e + kCheckAt, record_check(record), 4);
  const std::size_t length = std::min(data.name.size(), kLongestFullName);
  // The names' offsets are 32-bit: past 4 GiB of names (never met: that is
  // 16 million names of the longest) a name is not kept.
  if (length > 0 && names_.size() + length <= std::numeric_limits<std::uint32_t>::max()) {
    put(e + kNameOffsetAt, names_.size(), 4);
    put(e + kNameLengthAt, length, 2);
    names_.append(data.name, 0, length);
    if (data.name_source == NameSource::disk) flags |= kNameOnDisk;
  }
  e[kFlagsAt] = flags;
  put_date(e + kListedAt, data.listed);
  put_date(e + kAddedAt, data.added);
  used_ += kFullDataEntrySize;
  ++count_;
}

void FullDataWriter::write_out() {
  if (!file_) fail(failure::kBadFileNameOrNumber, "write to closed full data", "");
  pwrite_all(file_->fd(), buffer_.data(), used_, kFullDataHeaderSize + written_, file_->target());
  written_ += used_;
  used_ = 0;
}

void FullDataWriter::close(const FileIdentity& listing) {
  write_out();
  const auto* names = reinterpret_cast<const std::uint8_t*>(names_.data());
  pwrite_all(file_->fd(), names, names_.size(), kFullDataHeaderSize + written_, file_->target());
  std::uint8_t header[kFullDataHeaderSize] = {};
  std::memcpy(header, kFullDataMagic, sizeof kFullDataMagic);
  put(header + kVersionAt, kFullDataVersion, 2);
  put(header + kEntrySizeAt, kFullDataEntrySize, 2);
  put(header + kHeaderSizeAt, kFullDataHeaderSize, 4);
  put(header + kRecordsAt, static_cast<std::uint64_t>(count_), 8);
  put(header + kDeviceAt, listing.device, 8);
  put(header + kInodeAt, listing.inode, 8);
  put(header + kSizeAt, listing.size, 8);
  put(header + kMtimeSecondsAt, static_cast<std::uint64_t>(listing.mtime_seconds), 8);
  put(header + kMtimeNanosecondsAt, listing.mtime_nanoseconds, 4);
  pwrite_all(file_->fd(), header, sizeof header, 0, file_->target());
  file_->commit();
  file_.reset();
  buffer_ = {};
  names_ = {};
}

FullDataReader::OpenFile::~OpenFile() {
  // Read-only: closing cannot lose data.
  if (fd >= 0) ::close(fd);
}

namespace {

// The descriptor of the regular file `path`, or -1 when it is no regular
// file or cannot be opened: full data that cannot be had is none, and the
// listing reads as it always did. Looked at before the open, so that a
// device under the name is never opened.
int open_full_data(const std::string& path, struct stat& st) {
  if (link_leads_out(path)) return -1;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when `header` is one of this version naming `listing` of `records`
// records, in a file of `length` bytes that holds all its entries.
bool header_fits(const std::uint8_t* header, const FileIdentity& listing, long records,
                 std::uint64_t length) {
  if (std::memcmp(header, kFullDataMagic, sizeof kFullDataMagic) != 0) return false;
  if (get(header + kVersionAt, 2) != kFullDataVersion ||
      get(header + kEntrySizeAt, 2) != kFullDataEntrySize ||
      get(header + kHeaderSizeAt, 4) != kFullDataHeaderSize)
    return false;
  FileIdentity named;
  named.device = get(header + kDeviceAt, 8);
  named.inode = get(header + kInodeAt, 8);
  named.size = get(header + kSizeAt, 8);
  named.mtime_seconds = static_cast<std::int64_t>(get(header + kMtimeSecondsAt, 8));
  named.mtime_nanoseconds = static_cast<std::uint32_t>(get(header + kMtimeNanosecondsAt, 4));
  if (named != listing || get(header + kRecordsAt, 8) != static_cast<std::uint64_t>(records))
    return false;
  return length >= kFullDataHeaderSize + static_cast<std::uint64_t>(records) * kFullDataEntrySize;
}

}  // namespace

FullDataReader FullDataReader::open_beside(const CompiledListing& listing) {
  FullDataReader reader;
  if (listing.identity().inode == 0) return reader;  // no listing, no full data
  const std::string wanted = full_data_name(listing.path());
  const auto found = find_ignoring_case(wanted);
  struct stat st;
  const int fd = found ? open_full_data(*found, st) : -1;
  if (fd < 0) return reader;
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  std::uint8_t header[kFullDataHeaderSize];
  const auto length = static_cast<std::uint64_t>(st.st_size);
  if (pread_some(fd, header, sizeof header, 0, *found) != sizeof header ||
      !header_fits(header, listing.identity(), listing.count(), length))
    return reader;
  reader.file_ = std::move(file);
  reader.path_ = *found;
  reader.count_ = listing.count();
  reader.names_at_ =
      kFullDataHeaderSize + static_cast<std::uint64_t>(reader.count_) * kFullDataEntrySize;
  reader.names_bytes_ = length - reader.names_at_;
  return reader;
}

bool FullDataReader::load_entry(long k, std::uint8_t* out) {
  if (cache_count_ == 0 || k < cache_first_ || k >= cache_first_ + cache_count_) {
    constexpr std::size_t kPerCache = kCacheBytes / kFullDataEntrySize;
    const auto wanted = std::min<std::size_t>(kPerCache, static_cast<std::size_t>(count_ - k + 1));
    cache_.resize(wanted * kFullDataEntrySize);
    const std::uint64_t offset =
        kFullDataHeaderSize + static_cast<std::uint64_t>(k - 1) * kFullDataEntrySize;
    const std::size_t got = pread_some(file_->fd, cache_.data(), cache_.size(), offset, path_);
    cache_first_ = k;
    cache_count_ = static_cast<long>(got / kFullDataEntrySize);
    // Shorter than at the open: someone cut the file, its entries are gone.
    if (cache_count_ == 0) return false;
  }
  std::memcpy(out, cache_.data() + (k - cache_first_) * kFullDataEntrySize, kFullDataEntrySize);
  return true;
}

std::string FullDataReader::read_name(std::uint32_t offset, std::uint16_t length) {
  if (offset + std::uint64_t{length} > names_bytes_) return {};
  std::string name(length, '\0');
  auto* into = reinterpret_cast<std::uint8_t*>(name.data());
  if (pread_some(file_->fd, into, length, names_at_ + offset, path_) != length) return {};
  return name;
}

FullData FullDataReader::read(long k, const FileRecord& record) {
  FullData data;
  if (!file_ || k < 1 || k > count_) return data;
  std::uint8_t e[kFullDataEntrySize];
  if (!load_entry(k, e)) return data;
  std::uint8_t bytes[kFileRecordSize];
  encode(record, bytes);
  if (get(e + kCheckAt, 4) != record_check(bytes)) return data;
  const std::uint8_t flags = e[kFlagsAt];
  if (flags & kHasBytes) data.bytes = get(e + kBytesAt, 8);
  if (flags & kHasMtime) data.added_time = static_cast<std::int64_t>(get(e + kMtimeAt, 8));
  data.listed = get_date(e + kListedAt);
  data.added = get_date(e + kAddedAt);
  if (const auto length = static_cast<std::uint16_t>(get(e + kNameLengthAt, 2)); length > 0) {
    data.name = read_name(static_cast<std::uint32_t>(get(e + kNameOffsetAt, 4)), length);
    if (!data.name.empty() && (flags & kNameOnDisk)) data.name_source = NameSource::disk;
  }
  return data;
}

}  // namespace ruk
