#include "full_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

#include "failure.h"
#include "fd_read.h"
#include "file_names.h"

namespace ruk {

namespace {

// The write buffer: large enough that a file system takes it at a small
// cost per byte; half the compiled listing's (record_writer.cpp), so that
// the two buffers of an area, freed at its end, stay below the heap's trim
// threshold and a master listing's next area reuses them rather than
// asking the system for memory again.
constexpr std::size_t kBufferBytes = 512 * 1024;
// The read-ahead, as the compiled listing's (record_reader.cpp).
constexpr std::size_t kCacheBytes = 64 * 1024;
// Entries a buffer holds, in bytes, and the buffer with the header's room
// before them.
constexpr std::size_t kBufferSize = kBufferBytes / kFullDataEntrySize * kFullDataEntrySize;
constexpr std::size_t kBufferRoom = kFullDataHeaderSize + kBufferSize;

// Entry fields (full_data.h).
constexpr std::size_t kBytesAt = 0;
constexpr std::size_t kCheckAt = 8;
constexpr std::size_t kListedAt = 12;
constexpr std::size_t kAddedAt = 16;
constexpr std::size_t kExtraAt = 20;
constexpr std::uint64_t kNoBytes = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kNoExtra = std::numeric_limits<std::uint32_t>::max();

// Extra fields.
constexpr std::size_t kExtraMtimeAt = 0;
constexpr std::size_t kExtraNameKindAt = 8;
constexpr std::size_t kExtraNameLengthAt = 9;
constexpr std::size_t kExtraNameAt = 10;
constexpr std::size_t kLongestExtra = kExtraNameAt + kLongestFullName;
constexpr std::int64_t kNoMtime = std::numeric_limits<std::int64_t>::min();
constexpr std::uint8_t kNoName = 0;
constexpr std::uint8_t kListingName = 1;
constexpr std::uint8_t kDiskName = 2;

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

// Numbers low byte first, whatever the machine: one store or load of the
// value's width where the machine is little-endian.
template <typename Unsigned>
void put(std::uint8_t* at, Unsigned value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &value, sizeof value);
  } else {
    for (std::size_t i = 0; i < sizeof value; ++i)
      at[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

template <typename Unsigned>
Unsigned get(const std::uint8_t* at) {
  Unsigned value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, at, sizeof value);
  } else {
    for (std::size_t i = sizeof value; i-- > 0;) value = static_cast<Unsigned>(value << 8 | at[i]);
  }
  return value;
}

// A date's four bytes; zeros for none.
void put_date(std::uint8_t* at, const std::optional<CalendarDate>& date) {
  if (!date) {
    put(at, std::uint32_t{0});
    return;
  }
  put(at, static_cast<std::uint16_t>(date->year));
  at[2] = static_cast<std::uint8_t>(date->month);
  at[3] = static_cast<std::uint8_t>(date->day);
}

std::optional<CalendarDate> get_date(const std::uint8_t* at) {
  return calendar_date(get<std::uint16_t>(at), at[2], at[3]);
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

}  // namespace

FullDataWriter::FullDataWriter(const std::string& path)
    : file_(std::make_unique<ReplacementFile>(path)),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferRoom)) {}

void FullDataWriter::append(const std::uint8_t* record, const FullData& data) {
  if (used_ == kBufferSize) write_out();
  // The fields cover the entry's 24 bytes.
  static_assert(kExtraAt + 4 == kFullDataEntrySize);
  std::uint8_t* const e = buffer_.get() + kFullDataHeaderSize + used_;
  put(e + kBytesAt, data.bytes ? std::uint64_t{*data.bytes} : kNoBytes);
  put(e + kCheckAt, record_check(record));
  put_date(e + kListedAt, data.listed);
  put_date(e + kAddedAt, data.added);
  // Most records have no extra.
  put(e + kExtraAt, data.added_time || !data.name.empty() ? add_extra(data) : kNoExtra);
  used_ += kFullDataEntrySize;
  ++count_;
}

std::uint32_t FullDataWriter::add_extra(const FullData& data) {
  const std::size_t length = std::min(data.name.size(), kLongestFullName);
  if (!data.added_time && length == 0) return kNoExtra;
  // The extras' offsets are 32-bit: past 4 GiB of them (never met: 16
  // million names of the longest) a record's extra is not kept.
  if (extras_.size() + kExtraNameAt + length >= kNoExtra) return kNoExtra;
  const auto at = static_cast<std::uint32_t>(extras_.size());
  std::uint8_t fixed[kExtraNameAt];
  put(fixed + kExtraMtimeAt, static_cast<std::uint64_t>(data.added_time.value_or(kNoMtime)));
  fixed[kExtraNameKindAt] = length == 0                            ? kNoName
                            : data.name_source == NameSource::disk ? kDiskName
                                                                   : kListingName;
  fixed[kExtraNameLengthAt] = static_cast<std::uint8_t>(length);
  extras_.append(reinterpret_cast<const char*>(fixed), sizeof fixed);
  extras_.append(data.name, 0, length);
  return at;
}

void FullDataWriter::write_out() {
  if (!file_) fail(failure::kBadFileNameOrNumber, "write to closed full data", "");
  pwrite_all(file_->fd(), buffer_.get() + kFullDataHeaderSize, used_,
             kFullDataHeaderSize + written_, file_->target());
  written_ += used_;
  used_ = 0;
}

void FullDataWriter::close(const FileIdentity& listing) {
  if (!file_) fail(failure::kBadFileNameOrNumber, "close of closed full data", "");
  std::uint8_t* const header = buffer_.get();
  std::memset(header, 0, kFullDataHeaderSize);
  std::memcpy(header, kFullDataMagic, sizeof kFullDataMagic);
  put(header + kVersionAt, kFullDataVersion);
  put(header + kEntrySizeAt, static_cast<std::uint16_t>(kFullDataEntrySize));
  put(header + kHeaderSizeAt, static_cast<std::uint32_t>(kFullDataHeaderSize));
  put(header + kRecordsAt, static_cast<std::uint64_t>(count_));
  put(header + kDeviceAt, listing.device);
  put(header + kInodeAt, listing.inode);
  put(header + kSizeAt, listing.size);
  put(header + kMtimeSecondsAt, static_cast<std::uint64_t>(listing.mtime_seconds));
  put(header + kMtimeNanosecondsAt, listing.mtime_nanoseconds);
  const auto* extras = reinterpret_cast<const std::uint8_t*>(extras_.data());
  const int fd = file_->fd();
  if (written_ == 0 && kFullDataHeaderSize + used_ + extras_.size() <= kBufferRoom) {
    // A whole file that fits the buffer goes out in one write: a master
    // listing's many small areas cost one call each.
    std::memcpy(header + kFullDataHeaderSize + used_, extras, extras_.size());
    pwrite_all(fd, header, kFullDataHeaderSize + used_ + extras_.size(), 0, file_->target());
  } else {
    write_out();
    pwrite_all(fd, extras, extras_.size(), kFullDataHeaderSize + written_, file_->target());
    pwrite_all(fd, header, kFullDataHeaderSize, 0, file_->target());
  }
  file_->commit();
  file_.reset();
  buffer_.reset();
  extras_ = {};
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
  if (get<std::uint16_t>(header + kVersionAt) != kFullDataVersion ||
      get<std::uint16_t>(header + kEntrySizeAt) != kFullDataEntrySize ||
      get<std::uint32_t>(header + kHeaderSizeAt) != kFullDataHeaderSize)
    return false;
  FileIdentity named;
  named.device = get<std::uint64_t>(header + kDeviceAt);
  named.inode = get<std::uint64_t>(header + kInodeAt);
  named.size = get<std::uint64_t>(header + kSizeAt);
  named.mtime_seconds = static_cast<std::int64_t>(get<std::uint64_t>(header + kMtimeSecondsAt));
  named.mtime_nanoseconds = get<std::uint32_t>(header + kMtimeNanosecondsAt);
  if (named != listing ||
      get<std::uint64_t>(header + kRecordsAt) != static_cast<std::uint64_t>(records))
    return false;
  return length >= kFullDataHeaderSize + static_cast<std::uint64_t>(records) * kFullDataEntrySize;
}

}  // namespace

FullDataReader FullDataReader::open_beside(const CompiledListing& listing) {
  if (listing.identity().inode == 0) return {};  // no listing, no full data
  const auto found = find_ignoring_case(full_data_name(listing.path()));
  if (!found) return {};
  return open_file(*found, listing.identity(), listing.count());
}

FullDataReader FullDataReader::open_file(const std::string& path, const FileIdentity& listing,
                                         long records) {
  FullDataReader reader;
  struct stat st;
  const int fd = open_full_data(path, st);
  if (fd < 0) return reader;
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  std::uint8_t header[kFullDataHeaderSize];
  const auto length = static_cast<std::uint64_t>(st.st_size);
  if (read_at(fd, header, sizeof header, 0, path) != sizeof header ||
      !header_fits(header, listing, records, length))
    return reader;
  reader.file_ = std::move(file);
  reader.path_ = path;
  reader.count_ = records;
  reader.extras_at_ =
      kFullDataHeaderSize + static_cast<std::uint64_t>(reader.count_) * kFullDataEntrySize;
  reader.extras_bytes_ = length - reader.extras_at_;
  return reader;
}

bool FullDataReader::load_entry(long k, std::uint8_t* out) {
  if (cache_count_ == 0 || k < cache_first_ || k >= cache_first_ + cache_count_) {
    constexpr std::size_t kPerCache = kCacheBytes / kFullDataEntrySize;
    const auto wanted = std::min<std::size_t>(kPerCache, static_cast<std::size_t>(count_ - k + 1));
    cache_.resize(wanted * kFullDataEntrySize);
    const std::uint64_t offset =
        kFullDataHeaderSize + static_cast<std::uint64_t>(k - 1) * kFullDataEntrySize;
    const std::size_t got = read_at(file_->fd, cache_.data(), cache_.size(), offset, path_);
    cache_first_ = k;
    cache_count_ = static_cast<long>(got / kFullDataEntrySize);
    // Shorter than at the open: someone cut the file, its entries are gone.
    if (cache_count_ == 0) return false;
  }
  std::memcpy(out, cache_.data() + (k - cache_first_) * kFullDataEntrySize, kFullDataEntrySize);
  return true;
}

const std::uint8_t* FullDataReader::load_extra(std::uint32_t offset) {
  if (offset >= extras_bytes_) return nullptr;
  const std::uint64_t cache_end = extras_cache_first_ + extras_cache_.size();
  const bool cached = !extras_cache_.empty() && offset >= extras_cache_first_ &&
                      (offset + kLongestExtra <= cache_end || cache_end == extras_bytes_);
  if (!cached) {
    // The extras of records read in order lie in order: one read fills
    // the cache for many of them.
    const std::uint64_t left = extras_bytes_ - offset;
    extras_cache_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kCacheBytes, left)));
    const std::size_t got =
        read_at(file_->fd, extras_cache_.data(), extras_cache_.size(), extras_at_ + offset, path_);
    extras_cache_.resize(got);
    extras_cache_first_ = offset;
  }
  const std::size_t at = offset - extras_cache_first_;
  if (at + kExtraNameAt > extras_cache_.size()) return nullptr;
  const std::size_t length = extras_cache_[at + kExtraNameLengthAt];
  if (at + kExtraNameAt + length > extras_cache_.size()) return nullptr;
  return extras_cache_.data() + at;
}

FullData FullDataReader::read(long k, const FileRecord& record) {
  FullData data;
  if (!file_ || k < 1 || k > count_) return data;
  std::uint8_t e[kFullDataEntrySize];
  if (!load_entry(k, e)) return data;
  std::uint8_t bytes[kFileRecordSize];
  encode(record, bytes);
  if (get<std::uint32_t>(e + kCheckAt) != record_check(bytes)) return data;
  if (const auto size = get<std::uint64_t>(e + kBytesAt); size != kNoBytes) data.bytes = size;
  data.listed = get_date(e + kListedAt);
  data.added = get_date(e + kAddedAt);
  const auto extra_at = get<std::uint32_t>(e + kExtraAt);
  const std::uint8_t* extra = extra_at == kNoExtra ? nullptr : load_extra(extra_at);
  if (!extra) return data;
  if (const auto mtime = static_cast<std::int64_t>(get<std::uint64_t>(extra + kExtraMtimeAt));
      mtime != kNoMtime)
    data.added_time = mtime;
  const std::uint8_t kind = extra[kExtraNameKindAt];
  if ((kind == kListingName || kind == kDiskName) && extra[kExtraNameLengthAt] > 0) {
    data.name.assign(reinterpret_cast<const char*>(extra + kExtraNameAt),
                     extra[kExtraNameLengthAt]);
    data.name_source = kind == kDiskName ? NameSource::disk : NameSource::listing;
  }
  return data;
}

void FullDataReader::added_in_order(long first, long count, const std::uint8_t* records,
                                    std::vector<Added>& out) {
  // Each entry written once below: a vector kept from chunk to chunk is
  // not cleared first.
  out.resize(static_cast<std::size_t>(std::max(count, 0L)));
  std::uint8_t e[kFullDataEntrySize];
  for (long i = 0; i < count; ++i) {
    const long k = first + i;
    const std::uint8_t* record = records + static_cast<std::size_t>(i) * kFileRecordSize;
    Added& a = out[static_cast<std::size_t>(i)];
    a = Added{};
    if (!file_ || k < 1 || k > count_ || !load_entry(k, e) ||
        get<std::uint32_t>(e + kCheckAt) != record_check(record))
      continue;
    // The time, where there is one, tells all: the day is not read then.
    const auto extra_at = get<std::uint32_t>(e + kExtraAt);
    if (const std::uint8_t* extra = extra_at == kNoExtra ? nullptr : load_extra(extra_at)) {
      const auto mtime = static_cast<std::int64_t>(get<std::uint64_t>(extra + kExtraMtimeAt));
      if (mtime != kNoMtime) {
        a.time = mtime;
        continue;
      }
    }
    a.day = get_date(e + kAddedAt);
  }
}

}  // namespace ruk
