// The file entries of an area: an entry is a real record with a file name
// and the continuation records behind it, which carry on its description.
//
// The browser shows every real record on a line of its own, but moves,
// highlights and counts by entry: the lines of an entry are highlighted
// together, Up and Down go from entry to entry, and "File [k] of [n]"
// counts entries. Rows are real-record ordinals (real_records.h), entries
// are numbered 1 to count(). A continuation record in front of the first
// entry starts an entry of its own. While no continuation record has come,
// entry k is row k and the table costs no memory.
#pragma once

#include <cstdint>
#include <vector>

namespace ruk::viewer {

class Entries {
 public:
  /// Called for real rows 1, 2, 3 ... in order; `starts`: the row begins
  /// an entry (starts_entry() of compiled_listing.h), which the first row
  /// always does.
  void add(long row, bool starts);

  /// The number of entries.
  long count() const { return count_; }
  /// The first row of entry `number` (1 to count()).
  long first_row(long number) const;
  /// The last row of entry `number`.
  long last_row(long number) const;
  /// The entry that row `row` belongs to (1 to count()).
  long number_of(long row) const;

 private:
  long count_ = 0;
  long rows_ = 0;
  bool identity_ = true;              // entry k is row k so far
  std::vector<std::int32_t> starts_;  // first rows by entry, once not identity
};

}  // namespace ruk::viewer
