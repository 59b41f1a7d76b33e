#include "number_picture.h"

#include <algorithm>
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

}  // namespace

std::string format_picture(std::string_view picture, double value) {
  const PictureShape s = shape_of(picture);
  // Whole numbers in pictures without decimals (the counters of the busy
  // loops) skip the floating-point steps; the result is the same.
  if (s.after == 0 && !s.point && value >= 0 && value < 1e15 &&
      value == static_cast<double>(static_cast<std::uint64_t>(value))) {
    char buf[24];
    char* const end = buf + sizeof buf;
    char* p = end;
    auto units = static_cast<std::uint64_t>(value);
    do {
      *--p = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units != 0);
    const auto length = static_cast<std::size_t>(end - p);
    const auto width = static_cast<std::size_t>(s.before);
    std::string out(length > width ? 1 : width - length, length > width ? '%' : ' ');
    out.append(p, length);
    out += s.literal;
    return out;
  }
  std::uint64_t scale = 1;
  for (int i = 0; i < s.after; ++i) scale *= 10;

  // Values far beyond any field here are clamped so the conversion is defined;
  // they overflow the picture and show their clamped digits behind "%".
  double scaled = std::round(std::fabs(value) * static_cast<double>(scale));
  if (!(scaled < 1e18)) scaled = 1e18;
  std::uint64_t units = static_cast<std::uint64_t>(scaled);
  const bool negative = value < 0 && units != 0;

  // The number is built from its last digit backwards.
  char buf[48];
  char* const end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < s.after; ++i, units /= 10) *--p = static_cast<char>('0' + units % 10);
  if (s.point) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (negative) *--p = '-';

  const std::size_t length = static_cast<std::size_t>(end - p);
  const std::size_t width = static_cast<std::size_t>(s.before + (s.point ? 1 + s.after : 0));
  std::string out;
  out.reserve(std::max(length + 1, width) + s.literal.size());
  if (length > width)
    out += '%';
  else
    out.append(width - length, ' ');
  out.append(p, length);
  out += s.literal;
  return out;
}

std::string format_fitted(std::span<const FieldUnit> units, double value) {
  for (const FieldUnit& u : units) {
    std::string out = format_picture(u.picture, value / u.divisor);
    if (out.size() == u.picture.size()) return out += u.word;
  }
  if (units.empty()) return {};
  return std::string(units.back().picture.size(), '*') += units.back().word;
}

}  // namespace ruk::viewer
