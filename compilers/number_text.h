// Numbers read from text: the size columns of listing lines and the area
// number of the command line.
#pragma once

#include <cstdint>
#include <string_view>

namespace ruk {

// The leading decimal number of a text: leading blanks are skipped, then an
// optional sign, digits and an optional fraction ("12", "-3", "1.5", ".5")
// are read up to the first other character. Signs, points, letters or blanks
// after the number end it ("325,224" reads 325, "1 2" reads 1). A text that
// holds no number there reads 0.
inline double leading_number(std::string_view text);

// A download factor: the number rounded down, saturated to the signed 16-bit
// range of the record field (a size too large for it stores 32767).
std::int16_t download_factor(double kilobytes);

// The area number of command-line word 2: its leading number rounded to the
// nearest whole number (halves away from zero), so "2.5" names area 3 both in
// the compiled listing's name and in the area list. A value outside the range
// of a 32-bit signed number raises failure 6 (overflow) before anything is
// created. 0 or less is returned as it is: the area-list read rejects it with
// failure 63 after the compiled listing of that number has been created.
long area_number(std::string_view word);

// Largest area number; the next area after it is failure 6 as well.
inline constexpr long kMaxAreaNumber = 2147483647L;

namespace detail {
// leading_number() for every text: signs, fractions, long digit runs.
double leading_number_in_full(std::string_view text);
}  // namespace detail

// Inline for the size column of every listing line: blanks and up to 15
// digits followed by the text's end or a character that cannot go on a
// number (the usual case) are read here; anything else is read in full.
inline double leading_number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  const std::size_t digits_from = i;
  long long whole = 0;
  for (; i < n && i - digits_from < 15 && text[i] >= '0' && text[i] <= '9'; ++i)
    whole = whole * 10 + (text[i] - '0');
  if (i < n) {
    const char c = text[i];
    if (c == '.' || c == '+' || c == '-' || (c >= '0' && c <= '9'))
      return detail::leading_number_in_full(text);
  }
  return static_cast<double>(whole);
}

}  // namespace ruk
