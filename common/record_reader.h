// A file of fixed-size records read by number, from 1 (the viewer, rukarea,
// the compilers' look at the area list).
//
// Record n lives at byte (n - 1) x size. A read at or past the end of the
// file yields zero bytes and no error; the record count is the file length
// divided by the size (a partial tail is not a record). A record number of
// 0 or less is failure 63. Reads go through a read-ahead cache, so reading
// a file in order costs one system call per cache, not per record.
//
// Only regular files are opened (regular_file.h): a named pipe, device or
// socket under the name is failure 75, and no open waits. A file that does
// not exist reads as empty, and nothing is created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_identity.h"

namespace ruk {

class RecordReader {
 public:
  // `path` is used as given; case-insensitive lookup is the caller's (see
  // file_names.h). Failures are raised as numbered Failures.
  RecordReader(std::string path, std::size_t record_size);
  /// The file `path` open as `fd`, described by `st` (fstat of `fd`); -1
  /// for a missing file. The reader owns the descriptor.
  RecordReader(std::string path, std::size_t record_size, int fd, const struct stat& st);

  // Fills `out` (record_size bytes) with record n, or zeros past the end.
  void read(long n, std::uint8_t* out);
  // The file's length in bytes when it was opened.
  std::uint64_t length() const { return length_; }
  /// The identity of the file as opened (file_identity.h); all zeros for a
  /// missing file.
  const FileIdentity& identity() const { return identity_; }
  long count() const { return static_cast<long>(length_ / record_size_); }
  // Closes the file; a read after it reads zeros.
  void close() {
    file_.reset();
    cache_count_ = 0;
  }

  const std::string& path() const { return path_; }

 private:
  // The open descriptor, closed with it.
  struct OpenFile {
    int fd = -1;
    ~OpenFile();
  };

  void adopt(int fd, const struct stat& st);

  std::string path_;
  std::size_t record_size_ = 0;
  std::unique_ptr<OpenFile> file_;  // null for a missing file
  std::uint64_t length_ = 0;
  FileIdentity identity_;
  // The read-ahead: cache_count_ records from record cache_first_.
  long cache_first_ = 0;
  long cache_count_ = 0;
  std::vector<std::uint8_t> cache_;
};

}  // namespace ruk
