// The full data file of a compiled listing (full_data.h), written by a
// compile beside the listing and read by record number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "compiled_listing.h"
#include "full_data.h"

namespace ruk {

/// A new full data file, its entries written in record order like the
/// listing's records, under a temporary name beside `path`, renamed over
/// `path` at close(). Destroyed without close(), it leaves `path` as it
/// was. Entries go through a write buffer; the extras are kept in memory
/// until close() (at most 265 bytes per record, and only for the records
/// whose file was found on disk or whose name was cut or stands for a
/// longer one). A write the
/// disk refuses is a numbered Failure raised by the call that wrote.
class FullDataWriter {
 public:
  explicit FullDataWriter(const std::string& path);

  /// The entry of the next record, whose 80 bytes as written are `record`.
  void append(const std::uint8_t* record, const FullData& data);
  /// Entries written so far.
  long count() const { return count_; }
  /// Writes what is left and puts the file in place, naming the compiled
  /// listing whose identity, finished, is `listing`. The listing must hold
  /// count() records.
  void close(const FileIdentity& listing);

 private:
  void write_out();
  // The record's extra (full_data.h) added to the extras; its offset, or
  // all ones for none.
  std::uint32_t add_extra(const FullData& data);

  std::unique_ptr<ReplacementFile> file_;  // until close()
  // The header's room, then whole entries; until close().
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;       // bytes of entries in the buffer
  std::uint64_t written_ = 0;  // entry bytes in the file
  std::string extras_;
  long count_ = 0;
};

/// The full data of a compiled listing as a reader has it open.
class FullDataReader {
 public:
  /// The full data beside `listing` (opened, not closed): its file found
  /// whatever its case, used only when it is a regular file that does not
  /// lead out of its directory by a link, is well formed, and names
  /// `listing` by its identity and record count. Otherwise, and for a file
  /// of another version, there is none: every read() is empty. A read the
  /// disk refuses is a numbered Failure.
  static FullDataReader open_beside(const CompiledListing& listing);

  /// The same for the full data file at `path` (found already) of the
  /// listing whose identity and record count are `listing` and `records`:
  /// for a pass over many areas, which has read the directory once.
  static FullDataReader open_file(const std::string& path, const FileIdentity& listing,
                                  long records);

  /// True when the file is there and belongs to the listing.
  bool present() const { return file_ != nullptr; }
  /// The full data of record k (from 1), whose bytes as read from the
  /// listing give `record`: empty when there is none, k is out of range or
  /// the entry was written for another record.
  FullData read(long k, const FileRecord& record);

  /// When the board got the files of records `first` to `first` + `count`
  /// - 1, whose bytes as read from the listing are `records` (`count` x 80
  /// bytes, in order): the new-files scan's part of read(), without the
  /// rest (names, sizes), for a whole chunk of records in one call. `out`
  /// gets `count` entries, each empty where read() would be.
  struct Added {
    std::optional<std::int64_t> time;  // the file's mtime
    std::optional<CalendarDate> day;   // where there is no time
  };
  void added_in_order(long first, long count, const std::uint8_t* records, std::vector<Added>& out);

 private:
  struct OpenFile {
    int fd = -1;
    ~OpenFile();
  };
  FullDataReader() = default;
  bool load_entry(long k, std::uint8_t* out);
  // The extra at `offset` in the extras, whole in the cache; null when the
  // file does not hold it.
  const std::uint8_t* load_extra(std::uint32_t offset);

  std::unique_ptr<OpenFile> file_;  // null when there is none
  std::string path_;
  long count_ = 0;
  std::uint64_t extras_at_ = 0;     // the extras' first byte
  std::uint64_t extras_bytes_ = 0;  // their length
  // The read-ahead: cache_count_ entries from entry cache_first_.
  long cache_first_ = 0;
  long cache_count_ = 0;
  std::vector<std::uint8_t> cache_;
  // The extras' read-ahead: its bytes, from extras_cache_first_ on.
  std::uint64_t extras_cache_first_ = 0;
  std::vector<std::uint8_t> extras_cache_;
};

}  // namespace ruk
