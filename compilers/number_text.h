// Numbers read from text: the size columns of listing lines and the area
// number of the command line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_masks.h"

namespace ruk {

// The leading decimal number of a text: leading blanks are skipped, then an
// optional sign, digits and an optional fraction ("12", "-3", "1.5", ".5")
// are read up to the first other character. Signs, points, letters or blanks
// after the number end it ("325,224" reads 325, "1 2" reads 1). A text that
// holds no number there reads 0.
double leading_number(std::string_view text);

// The leading number of a fixed-width field of N characters (N at most 7),
// given as a word of byte_masks.h (character i in byte i, the bytes above
// zero), when it is a whole number read the quick way: blanks, then digits
// up to the field's end or to a character that cannot go on a number. False
// for every other field (a sign, a fraction), whose number leading_number()
// reads. Inline, for the size columns of every listing line.
template <std::size_t N>
inline bool leading_whole_number(std::uint64_t w, long long& whole) {
  static_assert(N >= 1 && N < 8, "a byte past the field is needed as a zero");
  // Where the blanks end and where the digits after them end, from masks
  // of the word, whose bytes past the field are neither blanks nor digits.
  // No branch follows the field's text, so sizes of every width in a row
  // cost no mispredicted jump.
  const std::uint64_t not_blank = ~byte_masks::equal(w, ' ') & byte_masks::kHighs;
  const std::uint64_t not_digit = ~byte_masks::digits(w) & byte_masks::kHighs;
  const auto first = static_cast<unsigned>(std::countr_zero(not_blank)) / 8;
  const auto end = first + static_cast<unsigned>(std::countr_zero(not_digit >> (8 * first))) / 8;
  // The digits' values (a digit XOR '0'), the blanks before them cleared,
  // shifted up until the last digit is the top byte: eight digits, with
  // leading zeros where there are fewer. The shift is made in two halves,
  // so that none is by 64.
  std::uint64_t v = (w ^ (byte_masks::kOnes * '0')) & (~std::uint64_t{0} << (8 * first));
  v = (v << (4 * (8 - end))) << (4 * (8 - end));
  // Neighbouring digits joined into pairs, pairs into fours, fours into the
  // whole number (byte 0 holds the first of the eight digits).
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
  whole = static_cast<long long>(v);
  const auto stop = static_cast<unsigned char>(w >> (8 * end));  // 0 at the field's end
  return stop != '.' && stop != '+' && stop != '-';
}

// A download factor: the number rounded down, saturated to the signed 16-bit
// range of the record field (a size too large for it stores 32767).
std::int16_t download_factor(double kilobytes);

// download_factor() of a whole number, without floating point.
inline std::int16_t download_factor_of_whole(long long kilobytes) {
  if (kilobytes >= 32767) return 32767;
  if (kilobytes < -32768) return -32768;
  return static_cast<std::int16_t>(kilobytes);
}

// The area number of command-line word 2, checked before any file is
// touched: a plain whole number (decimal digits only) from 1 to
// kMaxAreaNumber (area_list.h). A word that is no such number ("", "abc",
// "9x", "2.5", "-1", "+3") or is 0 raises failure 63, one larger than
// kMaxAreaNumber failure 6.
long area_number(std::string_view word);

}  // namespace ruk
