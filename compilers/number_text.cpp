/*
 * Turns text into numbers digit by digit, in two manners: leading_number() takes what it can from
 * a size column, while area_number() calls fail() for a word it cannot accept. download_factor()
 * fits a kilobyte count into 16 bits. They share no state.
 */
#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "area_list.h"
#include "failure.h"

namespace ruk {

double leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Whole digits are summed exactly as an integer while they fit; the
  // double takes over only for longer runs of digits.
  long long whole = 0;
  double value = 0.0;
  bool big = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Below 10^14 one more digit keeps `whole` under 10^15, which a double still holds exactly.
    if (!big && whole < 100000000000000LL) {
      whole = whole * 10 + (text[i] - '0');
    } else {
      if (!big) value = static_cast<double>(whole), big = true;
      value = value * 10 + (text[i] - '0');
    }
  }
  if (!big) value = static_cast<double>(whole);
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
      value += (text[i] - '0') * scale;
  }
  return negative ? -value : value;
}

std::int16_t download_factor(double kilobytes) {
  // Both limits come before the cast, which is undefined for a double outside the range of int.
  if (kilobytes >= 32767.0) return 32767;
  if (kilobytes < -32768.0) return -32768;
  // Within the range the cast truncates toward zero; a negative fraction
  // still has to go down.
  auto whole = static_cast<int>(kilobytes);
  // -1.5 is cut to -1, which is greater, so it becomes -2; -3.0 stays -3.
  if (whole > kilobytes) --whole;
  return static_cast<std::int16_t>(whole);
}

long area_number(std::string_view word) {
  // all_of() is true for an empty range, hence the separate test for an empty word.
  const bool digits = !word.empty() && std::all_of(word.begin(), word.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  if (!digits)
    fail(failure::kBadRecordNumber, "area number " + std::string(word) + " is no number",
         "area number " + std::string(word));
  long value = 0;
  for (const char c : word) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so a long word stops here before `value` grows far past the limit.
    if (value > kMaxAreaNumber)
      fail(failure::kOverflow, "area number " + std::string(word) + " is too large",
           "area number " + std::string(word));
  }
  if (value == 0)
    fail(failure::kBadRecordNumber, "area number 0", "area number " + std::string(word));
  return value;
}

}  // namespace ruk
