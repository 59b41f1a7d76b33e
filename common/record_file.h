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
// close() and before any later read of the same file. The write buffer is
// large (a file written record by record in order goes out in large blocks,
// which a file system takes much faster than small ones); it is allocated on
// the first write, and its memory is touched only as far as records fill it.
// A file that fills it gets a second one and a background writer
// (background_task.h): each full buffer is written while the next one
// fills. An error of such a write is raised by the next call that writes,
// flushes, reads or closes, and drops the records buffered since.
//
// Only regular files are opened (regular_file.h): a named pipe, device or
// socket under the name is failure 75, and no open waits.
//
// A file opened with kReplace is new and empty, written under a temporary
// name beside `path`; close() renames it over `path`. Destroyed without
// close() (a failure on its way out), it is removed and `path` keeps the
// old file exactly as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "background_task.h"

namespace ruk {

enum class OpenMode {
  kReadOnly,   // an existing file, opened read-only; a missing file reads as empty
  kReadWrite,  // an existing file used unchanged, or a new empty one created
  kReplace,    // a new file written under a temporary name, renamed over the
               // old one at close(); see atomic_file.h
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
  // Writes record n in place: the caller puts its record_size bytes at the
  // address returned, before any other call on this file. The same as
  // write() in every other way (the record counts as written at once), but
  // the record is built straight into the write buffer.
  std::uint8_t* write_space(long n) {
    // Inline for the next record of a run of writes that has room left.
    if (n == pending_next_ && pending_bytes_ != 0 && pending_bytes_ < write_capacity_ &&
        n <= max_record_) {
      std::uint8_t* const space = pending_.get() + pending_bytes_;
      pending_bytes_ += record_size_;
      pending_next_ = n + 1;
      return space;
    }
    return write_space_in_full(n);
  }
  // File length in bytes, buffered writes included.
  std::uint64_t length();
  long count() { return static_cast<long>(length() / record_size_); }

  void flush();
  // Flushes and closes (for kReplace: puts the new file in place); the
  // object is then closed and every call but the destructor is an error.
  void close();

  const std::string& path() const { return path_; }
  std::size_t record_size() const { return record_size_; }

 private:
  void check_number(long n) const;
  // The full write buffer handed to the background writer, and the spare
  // one taken to fill next.
  void hand_over();
  // Waits for the block in the background writer's hand; raises its error.
  void settle();
  // A write error `err`: what reached the file stays, the records still
  // buffered are dropped (so that the failure is reported once), and the
  // failure is raised.
  [[noreturn]] void fail_write(int err);
  // write_space() for every case: the first write, a full buffer, a write
  // elsewhere in the file, the errors.
  std::uint8_t* write_space_in_full(long n);
  void drop_read_cache() { cache_count_ = 0; }

  std::string path_;
  std::size_t record_size_ = 0;
  long max_record_ = 0;  // the largest record number whose offset fits a file offset
  int fd_ = -1;
  bool missing_ = false;                          // read-only open of a file that does not exist
  std::unique_ptr<ReplacementFile> replacement_;  // kReplace until close(); owns fd_
  std::uint64_t file_length_ = 0;                 // length on disk, as far as this object knows

  // Write buffer: pending_bytes_ bytes of records pending_first_ ..
  // pending_next_ - 1, in a buffer of write_capacity_ bytes (a whole number
  // of records).
  long pending_first_ = 0;
  long pending_next_ = 0;
  std::size_t pending_bytes_ = 0;
  std::size_t write_capacity_ = 0;
  std::unique_ptr<std::uint8_t[]> pending_;
  // Once a buffer has filled: the buffer the background writer may hold,
  // and the writer (destroyed first, so that no write outlives the file).
  std::unique_ptr<std::uint8_t[]> spare_;
  // The writer lives apart from the object, which may move while it writes.
  struct Writer {
    int error = 0;        // the last write's error number, once it is done
    BackgroundTask task;  // last: destroyed first, done with `error`
  };
  bool in_flight_ = false;  // the writer holds `spare_`
  std::unique_ptr<Writer> writer_;

  // Read-ahead: cache_count_ records starting at cache_first_.
  long cache_first_ = 0;
  long cache_count_ = 0;
  std::vector<std::uint8_t> cache_;
};

}  // namespace ruk
