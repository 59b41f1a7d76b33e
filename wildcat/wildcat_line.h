// The Wildcat! listing line: fixed columns, no separators looked for.
//
//   columns 1-12   file name and extension        -> filename
//   column  13     separator, ignored
//   columns 14-17  size in kilobytes              -> size_text, dl_factor
//   columns 18-19  "k" and a blank, ignored
//   columns 20-27  date "MM/DD/YY"                -> date, converted
//   column  28     separator, ignored
//   columns 29-    description                    -> description (53 kept)
//
// A line ends at its line end, in whatever column that comes; the columns it
// did not reach are empty (so a line that ends right after its date has an
// empty description). A line is a file entry only when its name columns hold
// a full stop; any other line is rejected, and only that line.
//
// With /L, a line is an area marker when "**** " begins in one of columns 1
// to 7 (one that begins in column 8 or later is not found); the text after it
// to the end of the line is the area's title.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "compiled_listing.h"
#include "date_conversion.h"
#include "record_fields.h"

namespace ruk {

// With /L: the title of an area marker line (`line` without its line end),
// or nothing for any other line.
std::optional<std::string_view> wildcat_marker_title(std::string_view line);

// True when the line's name columns hold a full stop: the line is a file
// entry.
inline bool is_wildcat_entry(const LineColumns& line) {
  // Twelve columns as two words: a word holds a full stop when the word
  // XOR stops has a zero byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  constexpr std::uint64_t kStops = kOnes * '.';
  const std::uint64_t first = line.word<0, 8>();
  const std::uint64_t last = line.word<4, 8>();  // columns 5-12; 5-8 looked at twice
  const std::uint64_t a = first ^ kStops, b = last ^ kStops;
  return (((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kHighs;
}

// The record of an entry line: the columns cut or blank padded to their
// fields, size_text the four size characters and a blank, dl_factor the
// size's leading number rounded down, the date converted (the conversion's
// month text carries on to the next line).
FileRecord wildcat_record(const LineColumns& line, DateConversion& dates);

}  // namespace ruk
