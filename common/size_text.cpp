#include "size_text.h"

#include "fixed_text.h"

namespace ruk {

long size_kilobytes(std::string_view size_text) {
  const std::string_view s = trim(size_text).substr(0, 4);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long whole = 0;
  bool any_digit = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    whole = whole * 10 + (s[i] - '0');
    any_digit = true;
  }
  bool fraction = false;  // a nonzero digit after the point
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      any_digit = true;
      fraction = fraction || s[i] != '0';
    }
  }
  if (!any_digit) return 0;
  // Rounding down: -1.5 gives -2.
  if (negative) return fraction ? -whole - 1 : -whole;
  return whole;
}

}  // namespace ruk
