// The field reader: an area's lines read by the pattern learnt from them
// (entry_pattern.h), each an entry, a continuation line or a line passed
// over.
//
// - An entry is a line that holds the pattern's fields, or (every field
//   optional but the name) a line whose name starts at the area's name
//   column, with whichever of the fields it holds (entry_fields.h,
//   read_optional()); a name without a dot in an area of dotted names is
//   one where the rest holds every field of the pattern. Its record:
//   the name as written (cut at 12, with a warning when longer), the size
//   in K through the size field (size_text.h: bytes / 1024 rounded up,
//   "700M" beyond 9,999 K), the first date as "Mon YY" (blank when the
//   pattern has none), the description from its first character.
// - A continuation line follows an entry (or another continuation line) and
//   starts with "|", "+" or ":" within two columns of where the area's
//   marks stand, or is indented past the entry's name. Its record holds
//   only the description (the mark and one blank after it taken off). The
//   first one under an entry that left no description ("NAME  Size: n
//   Date: d" with the description on the next line) is that entry's
//   description (ReadLine::fills_description).
// - Every other line is passed over and ends the entry: a blank line, a
//   banner, a page header or footer, a heading in column 1. One that looks
//   like an entry (a name and a size or a date) but does not fit the
//   pattern is reported with what was not read.
#pragma once

#include <string>
#include <string_view>

#include "area_reader.h"
#include "compiled_listing.h"
#include "entry_pattern.h"

namespace ruk {

class FieldReader final : public AreaReader {
 public:
  /// Reads an area by `area`, what was learnt of it; `area` must outlive
  /// the reader.
  explicit FieldReader(const fields::AreaPattern& area) : area_(area) {}

  void read(std::string_view line, ReadLine& out) override;
  /// A name and a size or a date, read freely.
  bool entry_like(std::string_view line) const override;

 private:
  void entry(std::string_view line, const fields::FoundFields& f, ReadLine& out);
  bool continues(std::string_view line, std::size_t indent) const;
  // `line` read as an entry of pattern `p` into `out`: by the pattern, by
  // it with a name without a dot, or with every field optional but the
  // name where the name stands at the area's name column. False when it is
  // none, with `why` the field the pattern missed.
  bool read_entry(std::string_view line, std::size_t indent, const fields::EntryPattern& p,
                  ReadLine& out, fields::PatternMiss& why);
  // A line indented no further than the area's names start.
  bool at_name_column(std::size_t indent) const;

  const fields::AreaPattern& area_;
  bool in_entry_ = false;
  std::size_t name_column_ = 0;   // of the entry read last
  bool description_due_ = false;  // the entry read last left no description
  std::string full_name_;         // of the entry read last, where 12 characters cut it
  fields::FoundFields found_;     // the line being read, filled anew in place for each
};

}  // namespace ruk
