// A file of fixed-size records, numbered from 1.
//
// Record n lives at byte (n - 1) x size. A read at or past the end of the
// file yields zero bytes and no error; a write past the end extends the file;
// the record count is the file length divided by the size (a partial tail is
// not a record). A record number of 0 or less is failure 63.
//
// Reads go through a read-ahead buffer and consecutive writes through a write
// buffer, so reading or writing a file in order costs one system call per
// buffer, not per record. Buffered writes reach the file on flush(), on
// close() and before any later read of the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ruk {

enum class OpenMode {
  kReadOnly,   // an existing file, opened read-only; a missing file reads as empty
  kReadWrite,  // an existing file used unchanged, or a new empty one created
  kReplace,    // any existing file of the name deleted, a new empty one created
};

class RecordFile {
 public:
  // `path` is used as given; case-insensitive lookup is the caller's (see
  // file_names.h). Failures are raised as numbered Failures.
  RecordFile(std::string path, std::size_t record_size, OpenMode mode);
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Fills `out` (record_size bytes) with record n, or zeros past the end.
  void read(long n, std::uint8_t* out);
  // Writes record n from `in` (record_size bytes).
  void write(long n, const std::uint8_t* in);
  // File length in bytes, buffered writes included.
  std::uint64_t length();
  long count() { return static_cast<long>(length() / record_size_); }

  void flush();
  // Flushes and closes; the object is then closed and every call but the
  // destructor is an error.
  void close();
  bool is_open() const { return fd_ >= 0 || missing_; }

  const std::string& path() const { return path_; }
  std::size_t record_size() const { return record_size_; }

 private:
  void check_number(long n) const;
  void drop_read_cache() { cache_count_ = 0; }

  std::string path_;
  std::size_t record_size_ = 0;
  long max_record_ = 0;  // the largest record number whose offset fits a file offset
  int fd_ = -1;
  bool missing_ = false;           // read-only open of a file that does not exist
  std::uint64_t file_length_ = 0;  // length on disk, as far as this object knows

  // Write buffer: records pending_first_ .. pending_first_ + pending count - 1.
  long pending_first_ = 0;
  std::vector<std::uint8_t> pending_;

  // Read-ahead: cache_count_ records starting at cache_first_.
  long cache_first_ = 0;
  long cache_count_ = 0;
  std::vector<std::uint8_t> cache_;
};

}  // namespace ruk
