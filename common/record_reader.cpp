#include "record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure.h"
#include "fd_read.h"
#include "regular_file.h"

namespace ruk {

namespace {

// The read-ahead: a viewer reads a page or a pass at a time.
constexpr std::size_t kCacheBytes = 64 * 1024;

}  // namespace

RecordReader::OpenFile::~OpenFile() {
  // Read-only: closing cannot lose data, so its result has nothing to tell.
  if (fd >= 0) ::close(fd);
}

RecordReader::RecordReader(std::string path, std::size_t record_size)
    : path_(std::move(path)), record_size_(record_size) {
  struct stat st;
  adopt(open_regular_if_exists(path_, O_RDONLY, st), st);
}

RecordReader::RecordReader(std::string path, std::size_t record_size, int fd, const struct stat& st)
    : path_(std::move(path)), record_size_(record_size) {
  adopt(fd, st);
}

void RecordReader::adopt(int fd, const struct stat& st) {
  if (fd < 0) return;
  file_ = std::make_unique<OpenFile>();
  file_->fd = fd;
  length_ = static_cast<std::uint64_t>(st.st_size);
  identity_ = identity_of(st);
}

void RecordReader::read(long n, std::uint8_t* out) {
  if (n < 1)
    fail(failure::kBadRecordNumber, "record number " + std::to_string(n),
         path_ + " record " + std::to_string(n));
  if (cache_count_ > 0 && n >= cache_first_ && n < cache_first_ + cache_count_) {
    std::memcpy(out, cache_.data() + (n - cache_first_) * record_size_, record_size_);
    return;
  }
  std::memset(out, 0, record_size_);
  const auto offset = static_cast<std::uint64_t>(n - 1) * record_size_;
  if (!file_ || offset >= length_) return;

  const std::size_t per_cache = std::max<std::size_t>(1, kCacheBytes / record_size_);
  cache_.resize(per_cache * record_size_);
  cache_count_ = 0;
  const std::size_t got = read_at(file_->fd, cache_.data(), cache_.size(), offset, path_);
  cache_first_ = n;
  cache_count_ = static_cast<long>(got / record_size_);
  // A partial record at the end reads as its bytes, the rest zeros.
  std::memcpy(out, cache_.data(), std::min(got, record_size_));
}

}  // namespace ruk
