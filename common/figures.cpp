#include "figures.h"

#include <algorithm>
#include <cmath>

#include "fixed_text.h"
#include "size_text.h"

namespace ruk {

namespace {

constexpr std::uint64_t kKilo = 1024;
// The largest K shown as K: the four digits a record's size text holds.
constexpr std::uint64_t kLargestKilobytes = 9999;
// The largest whole number shown with a larger unit: three digits.
constexpr std::uint64_t kLargestWhole = 999;
// Below ten of a unit, one decimal: "5.1G", "0.9 min".
constexpr std::uint64_t kDecimalTenthsBelow = 100;
// Sizes beyond this (some 88 PB) are shown as it, so that no sum overflows.
constexpr std::uint64_t kLargestBytes = std::uint64_t{1} << 56;
constexpr long kDefaultBps = 19200;
constexpr std::uint64_t kBitsPerByte = 10;  // a start and a stop bit

std::uint64_t divide_up(std::uint64_t n, std::uint64_t d) {
  return n / d + (n % d != 0 ? 1 : 0);
}

std::string tenths_text(std::uint64_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

struct TimeUnit {
  std::string_view word;
  std::uint64_t seconds;
  std::uint64_t below;  // the next unit takes over at this many of this one
};
constexpr TimeUnit kTimeUnits[] = {
    {"min", 60, 60},
    {"hr", 3600, 24},
    {"day", 86400, 365},
    {"yr", 31557600, 0},  // 365.25 days; the last unit, never left
};

std::uint64_t bits_of(std::uint64_t bytes) {
  return std::min(bytes, kLargestBytes) * kBitsPerByte;
}

}  // namespace

std::string Figure::text() const {
  std::string t = number;
  if (unit.size() > 1) t += ' ';  // "879K", but "7.9 min"
  t += unit;
  return t;
}

std::uint64_t file_bytes(const FileRecord& r, const FullData& full) {
  if (full.bytes) return *full.bytes;
  const long kilobytes = size_kilobytes(view(r.size_text), r.dl_factor);
  return kilobytes > 0 ? static_cast<std::uint64_t>(kilobytes) * kKilo : 0;
}

std::uint64_t download_bytes(const FileRecord& r, const FullData& full) {
  if (full.bytes) return *full.bytes;
  return static_cast<std::uint64_t>(download_kilobytes(view(r.size_text), r.dl_factor)) * kKilo;
}

Figure size_figure(std::uint64_t bytes) {
  bytes = std::min(bytes, kLargestBytes);
  const std::uint64_t kilobytes = divide_up(bytes, kKilo);
  if (kilobytes <= kLargestKilobytes) return {std::to_string(kilobytes), "K"};
  const std::uint64_t megabytes = divide_up(bytes, kKilo * kKilo);
  if (megabytes <= kLargestWhole) return {std::to_string(megabytes), "M"};
  static constexpr std::string_view kLarger[] = {"G", "T"};
  std::uint64_t unit = kKilo * kKilo * kKilo;
  for (const std::string_view letter : kLarger) {
    const std::uint64_t tenths = divide_up(bytes * 10, unit);
    if (tenths < kDecimalTenthsBelow) return {tenths_text(tenths), letter};
    const std::uint64_t whole = divide_up(bytes, unit);
    if (whole <= kLargestWhole || letter == kLarger[1]) return {std::to_string(whole), letter};
    unit *= kKilo;
  }
  return {};  // not reached: T takes every size left
}

double send_seconds(std::uint64_t bytes, long bps) {
  return static_cast<double>(bits_of(bytes)) / static_cast<double>(bps > 0 ? bps : kDefaultBps);
}

Figure time_figure(std::uint64_t bytes, long bps) {
  const std::uint64_t speed = static_cast<std::uint64_t>(bps > 0 ? bps : kDefaultBps);
  for (const TimeUnit& u : kTimeUnits) {
    const std::uint64_t tenths = divide_up(bits_of(bytes) * 10, speed * u.seconds);
    if (u.below == 0 || tenths < u.below * 10) return {tenths_text(tenths), u.word};
  }
  return {};  // not reached: the last unit takes every time left
}

Figure time_left_figure(double seconds) {
  seconds = std::max(seconds, 0.0);
  for (const TimeUnit& u : kTimeUnits) {
    const double in_unit = seconds / static_cast<double>(u.seconds);
    if (u.below != 0 && in_unit >= static_cast<double>(u.below)) continue;
    // A hair over, so that a whole tenth computed a hair short stays whole.
    return {tenths_text(static_cast<std::uint64_t>(std::floor(in_unit * 10 + 1e-9))), u.word};
  }
  return {};
}

}  // namespace ruk
