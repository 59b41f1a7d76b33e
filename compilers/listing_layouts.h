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
#include <span>
#include <string>
#include <string_view>

#include "compiled_listing.h"
#include "date_conversion.h"

namespace ruk {

enum class LineKind { entry, continuation, other };

// One line as a layout reads it. For an entry: every field; for a
// continuation line: the description; for any other line: nothing.
struct LineFields {
  LineKind kind = LineKind::other;
  std::string name;       // for `filename`
  std::string size_text;  // the characters before the blank of `size_text`
  std::int16_t dl_factor = 0;
  bool has_size = false;       // the layout has a size column
  bool size_is_number = true;  // blanks and digits only, at least one digit
  bool has_date = false;       // the layout has a date column
  std::string date_text;       // as the date conversion takes it ("MM/DD/YY")
  std::string description;
  // The line is an entry laid out exactly as the layout says (the size a
  // number, the date one with a month number, the separators in place):
  // what the layout detection counts.
  bool fits = false;
};

struct Layout {
  std::string_view name;     // as given to --layout
  std::string_view summary;  // where the fields stand, in a line
  LineFields (*read)(std::string_view line);
};

// Every layout, from the most particular to the least: the detection's
// order for a tie (a line that fits "wildcat" fits "wildcat-nodate" too; one
// that fits "pcboard-2dates" mostly fits "pcboard").
std::span<const Layout> listing_layouts();

// The layout named `name` (as typed, without regard to case), or null.
const Layout* find_layout(std::string_view name);

const Layout& wildcat_layout();
const Layout& pcboard_layout();

// What is doubtful about a stored entry: bits of kNoMonth (a date that is
// not blank and names no month number) and kSizeNotNumber.
inline constexpr unsigned kNoMonth = 1;
inline constexpr unsigned kSizeNotNumber = 2;
unsigned entry_doubts(const LineFields& fields);

// Blanks, at least one digit, blanks: a size that is a number.
inline bool whole_number_text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const bool any = i > digits;
  while (i < text.size() && text[i] == ' ') ++i;
  return any && i == text.size();
}

namespace detail {
// A date text that is not blank and names no month (the rare case).
bool date_names_no_month(std::string_view date);
}  // namespace detail

// The doubts of a line's size and date texts as they stand in its columns.
// Inline, as both compilers ask it of every entry: the usual "01" to "12"
// is told by two compares.
inline unsigned column_doubts(std::string_view size, std::string_view date) {
  unsigned doubts = whole_number_text(size) ? 0 : kSizeNotNumber;
  const bool usual = date.size() >= 2 && ((date[0] == '0' && date[1] >= '1' && date[1] <= '9') ||
                                          (date[0] == '1' && date[1] >= '0' && date[1] <= '2'));
  if (!usual && detail::date_names_no_month(date)) doubts |= kNoMonth;
  return doubts;
}

// The record of an entry or continuation line. The date conversion's month
// text carries on as in the compilers' own layouts; a layout without dates
// gives a blank date and leaves the month text alone.
FileRecord layout_record(const LineFields& fields, DateConversion& dates);

}  // namespace ruk
