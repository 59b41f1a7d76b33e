// The listing layouts both compilers can read, in one table.
//
// A layout says where a line's name, size, date and description stand and
// which lines continue the description of the entry above them. Reading a
// line with a layout gives its fields and its kind: an entry, a continuation
// line, or a line that holds neither (a heading, a ruler, a prompt, an empty
// line), which the compilers pass over. The record of an entry or a
// continuation line follows the field rules of the compiled listing: the
// name cut or blank padded to 12 characters, the size in K as four
// characters and a blank, the date through the date conversion (blank when
// the layout has none), 53 characters of description, the size in whole K
// as the download factor.
//
// "wildcat" and "pcboard" are the compilers' own layouts; their entries give
// the same records as the compilers read them without a layout chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "area_reader.h"
#include "compiled_listing.h"
#include "date_conversion.h"

namespace ruk {

// One line as a layout reads it. For an entry: every field; for a
// continuation line: the description; for any other line: nothing (but
// "pcboard", whose columns are read from every line, since rukdor's own
// reading stores every line). The texts are views into the line, or into
// the room below for the few a layout writes itself; so a LayoutFields is
// read into where it is made and never copied.
struct LayoutFields {
  LayoutFields() = default;
  LayoutFields(const LayoutFields&) = delete;
  LayoutFields& operator=(const LayoutFields&) = delete;

  LineRole kind = LineRole::passed_over;
  std::string_view name;       // for `filename`
  std::string_view size_text;  // the characters before the blank of `size_text`
  std::int16_t dl_factor = 0;
  bool has_size = false;       // the layout has a size column
  bool size_is_number = true;  // blanks and digits only, at least one digit
  bool has_date = false;       // the layout has a date column
  std::string_view date_text;  // as the date conversion takes it ("MM/DD/YY")
  // The date text names a month number (DateConversion::has_month_number),
  // checked once as the line is read: for every line of a layout that reads
  // its columns from every line, else for an entry.
  bool date_has_month = false;
  std::string_view description;
  std::optional<std::uint64_t> bytes;  // the size in bytes, where the layout writes bytes
  // The line is an entry laid out exactly as the layout says (the size a
  // number, the date one with a month number, the separators in place):
  // what the layout detection counts.
  bool fits = false;

  // Room for a name, size or date text the layout writes itself.
  char name_room[12];
  char size_room[4];
  char date_room[8];
};

struct Layout {
  std::string_view name;     // as given to --layout
  std::string_view summary;  // where the fields stand, in a line
  // Reads `line` into `fields`, as made by LayoutFields().
  void (*read)(std::string_view line, LayoutFields& fields);
};

// Every layout, from the most particular to the least: the detection's
// order for a tie (a line that fits "wildcat" fits "wildcat-nodate" too; one
// that fits "pcboard-2dates" mostly fits "pcboard").
std::span<const Layout> listing_layouts();

// The layout named `name` (as typed, without regard to case), or null.
const Layout* find_layout(std::string_view name);

// The compilers' own layouts, found by their names: the table's order
// decides ties in detection and may change without changing what a
// compiler reads by default.
const Layout& wildcat_layout();
const Layout& pcboard_layout();

// What is doubtful about an entry (nothing for any other line): a size
// that is no number where the layout has sizes, a date that is not blank
// and names no month number where it has dates.
EntryDoubts entry_doubts(const LayoutFields& fields);

// The record of an entry or continuation line. The date conversion's month
// text carries on as in the compilers' own layouts; a layout without dates
// gives a blank date and leaves the month text alone.
void layout_record(const LayoutFields& fields, DateConversion& dates, FileRecord& record);
// The same but the date field, left as it was: for a reader that converts
// the date itself (layout_reader.h).
void layout_record_but_date(const LayoutFields& fields, FileRecord& record);

}  // namespace ruk
