#include "number_picture.h"

#include <cmath>
#include <cstdint>

namespace ruk::viewer {

namespace {

struct PictureShape {
  int before = 0;  // digit positions before the point
  int after = 0;   // digit positions after the point
  bool point = false;
  std::string_view literal;  // printed as written behind the number
};

PictureShape shape_of(std::string_view picture) {
  PictureShape s;
  std::size_t i = 0;
  for (; i < picture.size() && picture[i] == '#'; ++i) ++s.before;
  if (i < picture.size() && picture[i] == '.') {
    s.point = true;
    for (++i; i < picture.size() && picture[i] == '#'; ++i) ++s.after;
  }
  s.literal = picture.substr(i);
  return s;
}

// Decimal digits of v, most significant first, at least one.
std::string digits_of(std::uint64_t v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  std::string out(static_cast<std::size_t>(n), '0');
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = buf[n - 1 - i];
  return out;
}

}  // namespace

std::string format_picture(std::string_view picture, double value) {
  const PictureShape s = shape_of(picture);
  double scale = 1.0;
  for (int i = 0; i < s.after; ++i) scale *= 10.0;

  // Values far beyond any field here are clamped so the conversion is defined;
  // they overflow the picture and show their clamped digits behind "%".
  double scaled = std::round(std::fabs(value) * scale);
  if (!(scaled < 1e18)) scaled = 1e18;
  const auto units = static_cast<std::uint64_t>(scaled);
  const bool negative = value < 0 && units != 0;

  const std::uint64_t divisor = static_cast<std::uint64_t>(scale);
  std::string number = negative ? "-" : "";
  number += digits_of(units / divisor);
  if (s.point) {
    number += '.';
    std::string frac = digits_of(units % divisor);
    if (s.after > 0) number.append(static_cast<std::size_t>(s.after) - frac.size(), '0');
    if (s.after > 0) number += frac;
  }

  const std::size_t width = static_cast<std::size_t>(s.before + (s.point ? 1 + s.after : 0));
  std::string out;
  if (number.size() > width) {
    out = "%" + number;
  } else {
    out.assign(width - number.size(), ' ');
    out += number;
  }
  out += s.literal;
  return out;
}

}  // namespace ruk::viewer
