#include "size_text.h"

#include <algorithm>
#include <cstring>

#include "fixed_text.h"

namespace ruk {

namespace {

constexpr long long kLargestPlain = 9999;  // K, in four digits
constexpr long long kLargestUnitNumber = 999;
constexpr long long kMega = 1024;         // K in an M
constexpr long long kGiga = 1024 * 1024;  // K in a G
constexpr long kUnitFactorFloor = 10000;  // the least factor of the unit form
constexpr std::int16_t kSaturatedFactor = 32767;

// For values of 0 and more.
long long rounded_up(long long value, long long unit) {
  return value / unit + (value % unit != 0 ? 1 : 0);
}

// `number` right-aligned in four characters, the last `unit` when it is not 0.
void put_right_aligned(char (&text)[4], long long number, char unit) {
  std::memset(text, ' ', sizeof text);
  int at = 4;
  if (unit != 0) text[--at] = unit;
  do {
    text[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && at > 0);
}

// The K of a text in the unit form (one to three digits and M or G, blanks
// around them), or -1 for any other text.
long long unit_form_kilobytes(std::string_view size_text) {
  const std::string_view t = trim(size_text);
  if (t.size() < 2 || t.size() > 4) return -1;
  const char unit = t.back();
  if (unit != 'M' && unit != 'G') return -1;
  long long number = 0;
  for (char c : t.substr(0, t.size() - 1)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number * (unit == 'M' ? kMega : kGiga);
}

long unsigned_factor(std::int16_t dl_factor) {
  return static_cast<std::uint16_t>(dl_factor);
}

}  // namespace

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

char size_unit(std::string_view size_text, std::int16_t dl_factor) {
  if (unsigned_factor(dl_factor) < kUnitFactorFloor || unit_form_kilobytes(size_text) < 0) return 0;
  return trim(size_text).back();
}

long size_kilobytes(std::string_view size_text, std::int16_t dl_factor) {
  if (size_unit(size_text, dl_factor) != 0)
    return static_cast<long>(unit_form_kilobytes(size_text));
  return size_kilobytes(size_text);
}

long download_kilobytes(std::string_view size_text, std::int16_t dl_factor) {
  if (dl_factor == kSaturatedFactor && size_unit(size_text, dl_factor) != 0)
    return static_cast<long>(unit_form_kilobytes(size_text));
  return unsigned_factor(dl_factor);
}

SizeField size_field_of_kilobytes(long long kilobytes) {
  kilobytes = std::clamp(kilobytes, 0LL, kLargestUnitNumber * kGiga);
  SizeField f{};
  f.dl_factor = static_cast<std::int16_t>(std::min<long long>(kilobytes, kSaturatedFactor));
  if (kilobytes <= kLargestPlain) {
    put_right_aligned(f.text, kilobytes, 0);
  } else if (rounded_up(kilobytes, kMega) <= kLargestUnitNumber) {
    put_right_aligned(f.text, rounded_up(kilobytes, kMega), 'M');
  } else {
    put_right_aligned(f.text, std::min(rounded_up(kilobytes, kGiga), kLargestUnitNumber), 'G');
  }
  return f;
}

long long kilobytes_of_bytes(long long bytes) {
  return bytes <= 0 ? 0 : rounded_up(bytes, 1024);
}

SizeField size_field_of_bytes(long long bytes) {
  return size_field_of_kilobytes(kilobytes_of_bytes(bytes));
}

}  // namespace ruk
