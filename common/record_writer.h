// A new file of fixed-size records written in order, from record 1, that
// replaces the old file of its name as a whole (the compilers' compiled
// listings).
//
// The file is written under a temporary name beside `path` (atomic_file.h)
// and renamed over `path` at close(). Destroyed without close() (a failure
// on its way out), the new file is removed and `path` keeps the old file
// exactly as it was. Records go through a write buffer, written out when it
// is full and at close(): a write the disk refuses is raised by the call
// that wrote (the append that found the buffer full, or close()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "file_identity.h"

namespace ruk {

class RecordWriter {
 public:
  // Failures (the temporary cannot be made) are raised as numbered Failures.
  RecordWriter(std::string path, std::size_t record_size);

  // Room for the next record: the caller puts its record_size bytes at the
  // address returned, before any other call on this file. Inline for a
  // buffer with room left.
  std::uint8_t* next_space() {
    if (used_ == capacity_) write_out();
    std::uint8_t* const space = buffer_.get() + used_;
    used_ += record_size_;
    ++count_;
    return space;
  }
  // Records written so far.
  long count() const { return count_; }
  // Writes what is buffered and puts the new file in place; the object is
  // then closed, and a further next_space() is failure 52.
  void close();
  /// After close(): the identity of the new file, taken by fstat once its
  /// last record was written and before the rename, which keeps it.
  const FileIdentity& identity() const { return identity_; }

  const std::string& path() const { return path_; }

 private:
  // The buffer's records to the file.
  void write_out();

  std::string path_;
  std::size_t record_size_ = 0;
  std::unique_ptr<ReplacementFile> file_;  // until close()
  // A whole number of records, written over before it is read: never
  // cleared, so that an area of a few records costs no clearing of the
  // whole buffer.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;  // the buffer's bytes; 0 once closed
  std::size_t used_ = 0;
  std::uint64_t written_ = 0;  // bytes in the file
  long count_ = 0;
  FileIdentity identity_;
};

}  // namespace ruk
