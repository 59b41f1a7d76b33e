// An area of a listing read line by line. Two readers stand behind this
// one interface: a layout of the table (layout_reader.h: the compilers' own
// layouts and those named with --layout) and the field reader
// (field_reader.h, --layout auto), which learns the area first and then
// reads it by the pattern it learnt.
//
// Each line read is one of:
// - an entry: a file's record;
// - a continuation line: a record with a blank name that continues the
//   description of the entry above it;
// - a line passed over, with the reason (a heading, a ruler, a blank line,
//   a line like an entry that the reader could not read).
//
// An entry carries, beside its record, what the 80-byte record cannot
// hold, where the line gives it: the size in bytes, the whole date and the
// whole name where the record's 12 characters cut it. They are parsed once,
// as the line is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calendar_date.h"
#include "compiled_listing.h"

namespace ruk {

enum class LineRole : char { entry, continuation, passed_over };

// Why a line is passed over.
enum class PassReason : char {
  none,               // not passed over: an entry or a continuation line
  not_an_entry,       // a heading, ruler, prompt or empty line of the layout
  continues_nothing,  // a continuation line before the area's first entry
  blank,              // a line of blanks only (the field reader)
  banner,             // a banner or ruler line (the field reader)
  page_line,          // a page header or footer repeated in the area (the field reader)
  date_not_read,      // like an entry, but the pattern's date is not there
  size_not_read,      // like an entry, but the pattern's size is not there
  fits_no_pattern,    // like an entry, but it fits no pattern of the area
};

// True for the reasons that mean a file's data may be lost: the report
// warns of those lines.
constexpr bool lost_entry(PassReason reason) {
  return reason == PassReason::date_not_read || reason == PassReason::size_not_read ||
         reason == PassReason::fits_no_pattern;
}

// What is doubtful about an entry's record; it is stored and reported.
struct EntryDoubts {
  bool no_month = false;         // a date that is not blank and names no month number
  bool size_not_number = false;  // a size column that is no number
  bool name_cut = false;         // a name longer than the record's 12 characters
  bool field_blank = false;      // a size, date or counter broken or a placeholder: left blank
};

// One line as an area reader read it. Every member is set anew by each
// read; the texts it points into stay valid until the reader's next read.
struct ReadLine {
  LineRole role = LineRole::passed_over;
  PassReason reason = PassReason::none;
  FileRecord record{};  // an entry's or continuation line's record
  // An entry whose record would be lost with its area (the lines before a
  // master listing's first marker): one with a size where the layout has
  // sizes.
  bool entry_like = false;
  EntryDoubts doubts;
  // What the record cannot hold, for an entry, where the line gives it:
  std::optional<std::uint64_t> bytes;         // the size in bytes (a size in K gives none)
  std::optional<CalendarDate> full_date;      // the entry's (first) date
  std::optional<std::string_view> full_name;  // the name, where 12 characters cut it
  // A continuation line that is the description of the entry above, which
  // left none: the entry's record takes it, and the line is no record of
  // its own.
  bool fills_description = false;
};

class AreaReader {
 public:
  virtual ~AreaReader() = default;

  /// Reads the area's next line (`line` without its line end) into `out`.
  virtual void read(std::string_view line, ReadLine& out) = 0;

  /// Whether `line`, which the area passes over unread (the line after a
  /// marker with /A), looks like an entry: its record is then reported as
  /// lost.
  virtual bool entry_like(std::string_view line) const = 0;
};

}  // namespace ruk
