// Numbers read from text: the size columns of listing lines and the area
// number of the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ruk {

// The leading decimal number of a text: leading blanks are skipped, then an
// optional sign, digits and an optional fraction ("12", "-3", "1.5", ".5")
// are read up to the first other character. Signs, points, letters or blanks
// after the number end it ("325,224" reads 325, "1 2" reads 1). A text that
// holds no number there reads 0.
double leading_number(std::string_view text);

// The leading number of a fixed-width field of N characters (N at most 15)
// when it is a whole number read the quick way: blanks, then digits up to
// the field's end or to a character that cannot go on a number. False for
// every other field (a sign, a fraction), whose number leading_number()
// reads. Inline for the size columns of every listing line: its loops run a
// known number of times.
template <std::size_t N>
inline bool leading_whole_number(const char* field, long long& whole) {
  static_assert(N >= 1 && N <= 15, "at most 15 digits are summed exactly");
  std::size_t i = 0;
  while (i < N && field[i] == ' ') ++i;
  whole = 0;
  for (; i < N && field[i] >= '0' && field[i] <= '9'; ++i) whole = whole * 10 + (field[i] - '0');
  return i == N || (field[i] != '.' && field[i] != '+' && field[i] != '-');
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
