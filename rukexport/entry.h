// One file of an area as the exporter writes it: its entry record, the
// continuation records under it and, where the board keeps it, the file's
// full data; and the area it belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiled_listing.h"

namespace ruk::exporter {

/// A calendar date; `day` is 0 where only the month and year are known (a
/// record's "Mar 93").
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

/// What a file's record cannot hold, where the board knows it; every field
/// is empty where it does not.
struct FileDetails {
  std::optional<std::uint64_t> bytes;  // the size in bytes
  std::optional<CalendarDate> date;    // the file's full date
  std::optional<CalendarDate> added;   // the day the board got the file
  std::string full_name;               // the whole name where the record's 12 characters cut it
};

/// One file of an area: code page 437 text as the records hold it.
struct Entry {
  long record = 0;  // the entry's record number in the compiled listing, from 1
  FileRecord fields;
  // The continuation records' descriptions under it, trailing blanks removed.
  std::vector<std::string> more;
  FileDetails details;
};

/// An area as it is exported.
struct AreaInfo {
  long number = 0;
  std::string name;  // code page 437, trailing blanks removed; "" for none
};

/// What an area's files add up to, for the index of the web pages.
struct AreaSummary {
  long files = 0;
  std::uint64_t bytes = 0;  // exact where the board knows the sizes, else K x 1024
  std::optional<CalendarDate> newest;
  auto operator<=>(const AreaSummary&) const = default;
};

/// A file's size in bytes: the full data's, or the record's K x 1024.
struct EntrySize {
  std::uint64_t bytes = 0;
  bool exact = false;  // false: K x 1024 from the record
};
EntrySize entry_size(const Entry& entry);

/// A file's date: the full data's, else the record's month and year.
std::optional<CalendarDate> entry_date(const Entry& entry);

/// Adds `entry` to `summary`.
void add_to_summary(AreaSummary& summary, const Entry& entry);

}  // namespace ruk::exporter
