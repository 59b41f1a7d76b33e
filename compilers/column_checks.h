// Quick checks of a line's fixed columns, for the doubts both compilers
// report of every entry: a size column that is no number, a date column
// that names no month. Inline and mostly without branches, as they run once
// per stored line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "byte_masks.h"
#include "listing_layouts.h"
#include "record_fields.h"

namespace ruk {

// True when the `width` columns from `offset` (0-based) hold blanks, at
// least one digit, blanks: a size that is a number, as
// whole_number_text() says.
template <std::size_t offset, std::size_t width>
inline bool number_columns(const LineColumns& line) {
  // Masks of the digits and blanks, from one word of the columns.
  const std::uint64_t w = line.word<offset, width>();
  const unsigned digits = byte_masks::bits(byte_masks::digits(w));
  const unsigned blanks = byte_masks::bits(byte_masks::equal(w, ' '));
  constexpr unsigned kInside = (1u << width) - 1;
  if (digits == 0 || (digits | blanks) != kInside) return false;
  // The digits in one run: shifted down to bit 0, one more is a power of two.
  const unsigned run = digits >> std::countr_zero(digits);
  return (run & (run + 1)) == 0;
}

// The doubts (kNoMonth, kSizeNotNumber) of an entry whose size stands in
// `size_width` columns from `size_at` and whose date in the 8 columns from
// `date_at` (0-based). The usual month "01" to "12" is told by two
// compares; anything else is looked at in full.
template <std::size_t size_at, std::size_t size_width, std::size_t date_at>
inline unsigned fixed_column_doubts(const LineColumns& line) {
  unsigned doubts = number_columns<size_at, size_width>(line) ? 0 : kSizeNotNumber;
  // Three tests that each hold for every usual month, so that a branch the
  // compiler makes on any of them goes the same way line after line (one
  // on the tens alone would follow the months of the listing, which come in
  // no order).
  const unsigned tens = static_cast<unsigned char>(line.at(date_at)) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(line.at(date_at + 1)) - unsigned{'0'};
  const bool usual = (tens < 2) & (ones < 10) & (tens * 10 + ones - 1 < 12);
  if (!usual && detail::date_names_no_month(line.columns(date_at + 1, 8))) doubts |= kNoMonth;
  return doubts;
}

}  // namespace ruk
