// The area list held in memory as its bytes: record n at byte (n - 1) x 44.
//
// Every change touches the bytes of the one record it changes and nothing
// else, so records a command does not touch stay byte for byte. A trailing
// part of a record (a length that is no multiple of 44) is kept as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "area_list.h"

namespace ruk::area {

inline constexpr long kMaxAreaNumber = 32767;

class AreaTable {
 public:
  explicit AreaTable(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  // Whole records; the areas the viewer's picker offers.
  long count() const { return static_cast<long>(bytes_.size() / kAreaRecordSize); }
  // Record n (1 or more); past the end all zero bytes.
  AreaRecord record(long n) const;
  // All 44 bytes zero: what extending the list or clearing a record leaves.
  bool is_empty(long n) const;

  // Area n's name field set to `cp437_name` (at most 42 bytes) padded with
  // blanks. A record past the end makes the list reach it, with empty
  // records in between.
  void set_name(long n, std::string_view cp437_name);
  // Area n's skip_lines; extends the list like set_name.
  void set_skip(long n, std::int16_t skip_lines);
  // Area n (which the list holds) made an empty record.
  void clear(long n);
  // The last area removed: the list ends after area count() - 1.
  void remove_last();

 private:
  // The 44 bytes of record n, the list extended to hold it.
  char* record_bytes(long n);

  std::string bytes_;
};

}  // namespace ruk::area
