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

// leading_number() of a text whose number is whole, without floating
// point: blanks, then at most 18 digits up to the end of the text or to a
// character that neither goes on a number (a point) nor begins one (a
// sign). `whole` gets the digits' number (0 without digits). False for any
// other text, which leading_number() reads. Inline, as the compilers read
// a size per line.
inline bool leading_integer(std::string_view text, long long& whole) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t first = i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (i - first == 18) return false;
    value = value * 10 + (text[i] - '0');
  }
  if (i < text.size() && (text[i] == '.' || text[i] == '+' || text[i] == '-')) return false;
  whole = value;
  return true;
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
