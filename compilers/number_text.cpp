#include "number_text.h"

#include <cmath>
#include <string>

#include "failure.h"

namespace ruk {

double leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  double sign = 1.0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1.0;
    ++i;
  }
  double value = 0.0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    value = value * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
      value += (text[i] - '0') * scale;
  }
  return sign * value;
}

std::int16_t download_factor(double kilobytes) {
  const double whole = std::floor(kilobytes);
  if (whole >= 32767.0) return 32767;
  if (whole <= -32768.0) return -32768;
  return static_cast<std::int16_t>(whole);
}

long area_number(std::string_view word) {
  const double rounded = std::round(leading_number(word));
  if (rounded > static_cast<double>(kMaxAreaNumber) ||
      rounded < -static_cast<double>(kMaxAreaNumber) - 1)
    fail(failure::kOverflow, "area number " + std::string(word));
  return static_cast<long>(rounded);
}

}  // namespace ruk
