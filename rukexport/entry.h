// One file of an area as the exporter writes it: its entry record, the
// continuation records under it and, where the board keeps it, the file's
// full data (full_data.h); and the area it belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar_date.h"
#include "compiled_listing.h"
#include "full_data.h"

namespace ruk::exporter {

/// A file's date as far as it is known: `day` is 0 where only the month and
/// year are (a record's "Mar 93").
struct FileDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const FileDate&) const = default;
};

/// The date of a whole day.
FileDate file_date(const CalendarDate& day);

/// One file of an area: code page 437 text as the records hold it.
struct Entry {
  long record = 0;  // the entry's record number in the compiled listing, from 1
  FileRecord fields;
  // The continuation records' descriptions under it, trailing blanks removed.
  std::vector<std::string> more;
  FullData details;  // empty where the board keeps no full data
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
  std::optional<FileDate> newest;
  auto operator<=>(const AreaSummary&) const = default;
};

/// A file's size in bytes: the full data's, or the record's K x 1024.
struct EntrySize {
  std::uint64_t bytes = 0;
  bool exact = false;  // false: K x 1024 from the record
};
EntrySize entry_size(const Entry& entry);

/// A file's date: the full data's day, else the record's month and year.
std::optional<FileDate> entry_date(const Entry& entry);

/// The day the board got the file, where the full data knows it.
std::optional<FileDate> added_date(const Entry& entry);

/// The whole name where the board knows one, as UTF-8 (a name from the
/// listing is code page 437, one from the disk as the file system has it);
/// "" for none.
std::string full_name_utf8(const Entry& entry);

/// Adds `entry` to `summary`.
void add_to_summary(AreaSummary& summary, const Entry& entry);

}  // namespace ruk::exporter
