#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "failure.h"
#include "regular_file.h"

namespace ruk {

namespace {

// The read-ahead: a viewer reads a page or a pass at a time.
constexpr std::size_t kBufferBytes = 64 * 1024;
// The write buffer: a compiler writes a million records in a row, and a file
// system takes them in blocks of this size at much less cost per byte than
// in blocks of 64 KB.
constexpr std::size_t kWriteBufferBytes = 1024 * 1024;

std::uint64_t length_of(int fd, const std::string& path) {
  struct stat st;
  if (::fstat(fd, &st) != 0) fail_errno(errno, "stat " + path, path);
  return static_cast<std::uint64_t>(st.st_size);
}

// Writes every byte (through short writes and EINTR); 0, or the error
// number of the write that failed.
int write_all(int fd, const std::uint8_t* data, std::size_t bytes, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < bytes) {
    const ssize_t w = ::pwrite(fd, data + done, bytes - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

}  // namespace

RecordFile::RecordFile(std::string path, std::size_t record_size, OpenMode mode)
    : path_(std::move(path)),
      record_size_(record_size),
      max_record_(static_cast<long>(std::numeric_limits<off_t>::max() / 2 /
                                    static_cast<off_t>(record_size))) {
  struct stat st;
  switch (mode) {
    case OpenMode::kReadOnly:
      fd_ = open_regular_if_exists(path_, O_RDONLY, st);
      if (fd_ < 0) {
        missing_ = true;
        return;
      }
      break;
    case OpenMode::kReadWrite:
      fd_ = open_regular(path_, O_RDWR | O_CREAT, st);
      break;
    case OpenMode::kReplace:
      replacement_ = std::make_unique<ReplacementFile>(path_);
      fd_ = replacement_->fd();
      return;
  }
  file_length_ = static_cast<std::uint64_t>(st.st_size);
}

RecordFile::~RecordFile() {
  if (replacement_) {
    // Not closed: a failure is on its way out, and the old file stays as
    // it was (the replacement's destructor removes the new one, once a
    // block still being written is done).
    writer_.reset();
    fd_ = -1;
    return;
  }
  if (fd_ < 0) return;
  // close() is the reporting path. Reaching here with records still buffered
  // means a failure is already on its way out; what was written so far stays
  // written, so the buffered records are still put into the file, and a
  // second error here has nowhere to be reported.
  try {
    flush();
  } catch (const Failure&) {
  }
  writer_.reset();
  ::close(fd_);
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : path_(std::move(other.path_)),
      record_size_(other.record_size_),
      max_record_(other.max_record_),
      fd_(std::exchange(other.fd_, -1)),
      missing_(std::exchange(other.missing_, false)),
      replacement_(std::move(other.replacement_)),
      file_length_(other.file_length_),
      pending_first_(other.pending_first_),
      pending_next_(other.pending_next_),
      pending_bytes_(std::exchange(other.pending_bytes_, 0)),
      write_capacity_(std::exchange(other.write_capacity_, 0)),
      pending_(std::move(other.pending_)),
      spare_(std::move(other.spare_)),
      in_flight_(std::exchange(other.in_flight_, false)),
      writer_(std::move(other.writer_)),
      cache_first_(other.cache_first_),
      cache_count_(std::exchange(other.cache_count_, 0)),
      cache_(std::move(other.cache_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // The old file is closed by the temporary's destructor.
  RecordFile old(std::move(other));
  std::swap(path_, old.path_);
  std::swap(record_size_, old.record_size_);
  std::swap(max_record_, old.max_record_);
  std::swap(fd_, old.fd_);
  std::swap(missing_, old.missing_);
  std::swap(replacement_, old.replacement_);
  std::swap(file_length_, old.file_length_);
  std::swap(pending_first_, old.pending_first_);
  std::swap(pending_next_, old.pending_next_);
  std::swap(pending_bytes_, old.pending_bytes_);
  std::swap(write_capacity_, old.write_capacity_);
  std::swap(pending_, old.pending_);
  std::swap(spare_, old.spare_);
  std::swap(in_flight_, old.in_flight_);
  std::swap(writer_, old.writer_);
  std::swap(cache_first_, old.cache_first_);
  std::swap(cache_count_, old.cache_count_);
  std::swap(cache_, old.cache_);
  return *this;
}

void RecordFile::check_number(long n) const {
  if (n < 1)
    fail(failure::kBadRecordNumber, "record number " + std::to_string(n),
         path_ + " record " + std::to_string(n));
  if (n > max_record_)
    fail(failure::kOverflow, "record number " + std::to_string(n),
         path_ + " record " + std::to_string(n));
}

void RecordFile::read(long n, std::uint8_t* out) {
  check_number(n);
  if (pending_bytes_ != 0 || in_flight_) flush();
  if (cache_count_ > 0 && n >= cache_first_ && n < cache_first_ + cache_count_) {
    std::memcpy(out, cache_.data() + (n - cache_first_) * record_size_, record_size_);
    return;
  }
  std::memset(out, 0, record_size_);
  if (fd_ < 0) return;
  const std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * record_size_;
  if (offset >= file_length_) return;

  const std::size_t per_buffer = std::max<std::size_t>(1, kBufferBytes / record_size_);
  cache_.resize(per_buffer * record_size_);
  std::size_t got = 0;
  while (got < cache_.size()) {
    const ssize_t r =
        ::pread(fd_, cache_.data() + got, cache_.size() - got, static_cast<off_t>(offset + got));
    if (r < 0) {
      if (errno == EINTR) continue;
      drop_read_cache();
      fail_errno(errno, "read " + path_, path_);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  cache_first_ = n;
  cache_count_ = static_cast<long>(got / record_size_);
  if (cache_count_ > 0) {
    std::memcpy(out, cache_.data(), record_size_);
  } else {
    // A partial record at the end: its bytes, the rest zeros.
    std::memcpy(out, cache_.data(), got);
  }
}

void RecordFile::write(long n, const std::uint8_t* in) {
  std::memcpy(write_space(n), in, record_size_);
}

std::uint8_t* RecordFile::write_space_in_full(long n) {
  check_number(n);
  if (fd_ < 0) fail(failure::kBadFileNameOrNumber, "write to read-only " + path_, path_);
  drop_read_cache();
  // A full buffer goes out when the next record comes, not when it fills: a
  // record is only ever handed out into a buffer with room for it. One
  // followed by the next record in order is written in the background.
  if (pending_bytes_ != 0 && n == pending_next_ && pending_bytes_ == write_capacity_)
    hand_over();
  else if (pending_bytes_ != 0 && n != pending_next_)
    flush();
  if (pending_bytes_ == 0) {
    if (!pending_) {
      write_capacity_ = std::max<std::size_t>(1, kWriteBufferBytes / record_size_) * record_size_;
      // Not value-initialised: only the part records fill is ever touched.
      pending_.reset(new std::uint8_t[write_capacity_]);
    }
    pending_first_ = n;
  }
  std::uint8_t* const space = pending_.get() + pending_bytes_;
  pending_bytes_ += record_size_;
  pending_next_ = n + 1;
  return space;
}

void RecordFile::hand_over() {
  settle();
  if (!writer_) {
    spare_.reset(new std::uint8_t[write_capacity_]);
    writer_ = std::make_unique<Writer>();
  }
  const std::uint64_t offset = static_cast<std::uint64_t>(pending_first_ - 1) * record_size_;
  in_flight_ = true;
  writer_->task.start([w = writer_.get(), fd = fd_, data = pending_.get(), bytes = pending_bytes_,
                       offset] { w->error = write_all(fd, data, bytes, offset); });
  file_length_ = std::max(file_length_, offset + pending_bytes_);
  std::swap(pending_, spare_);
  pending_first_ = pending_next_;
  pending_bytes_ = 0;
}

void RecordFile::settle() {
  if (!in_flight_) return;
  in_flight_ = false;
  writer_->task.finish();
  if (const int err = std::exchange(writer_->error, 0); err != 0) fail_write(err);
}

void RecordFile::fail_write(int err) {
  pending_bytes_ = 0;
  file_length_ = length_of(fd_, path_);
  fail_errno(err, "write " + path_, path_);
}

std::uint64_t RecordFile::length() {
  if (pending_bytes_ == 0) return file_length_;
  const std::uint64_t end =
      static_cast<std::uint64_t>(pending_first_ - 1) * record_size_ + pending_bytes_;
  return std::max(file_length_, end);
}

void RecordFile::flush() {
  settle();
  if (pending_bytes_ == 0 || fd_ < 0) return;
  const std::uint64_t offset = static_cast<std::uint64_t>(pending_first_ - 1) * record_size_;
  if (const int err = write_all(fd_, pending_.get(), pending_bytes_, offset); err != 0)
    fail_write(err);
  file_length_ = std::max(file_length_, offset + pending_bytes_);
  pending_bytes_ = 0;
}

void RecordFile::close() {
  if (replacement_) {
    flush();
    replacement_->commit();
    replacement_.reset();
    fd_ = -1;
  } else if (fd_ >= 0) {
    flush();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) fail_errno(errno, "close " + path_, path_);
  }
  missing_ = false;
  drop_read_cache();
}

}  // namespace ruk
