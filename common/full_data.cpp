#include "full_data.h"

#include <bit>
#include <cstring>

namespace ruk {

std::string full_data_name(const std::string& listing) {
  return listing + kFullDataSuffix;
}

namespace {

// The record's bytes the check covers: the name, size and date fields
// (offsets 0 to 24) and the download factor (78, 79). A description edited
// between two compiles changes nothing the full data says.
constexpr std::size_t kCheckedFront = 25;
constexpr std::size_t kFactorAt = 78;

// FNV-1a over 64-bit words rather than bytes (four steps for a record, so
// that a compile hardly feels it), folded to 32 bits at the end: two
// records that differ share a check once in four billion.
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Eight bytes as a number, the first the lowest, whatever the machine: one
// load where the machine is little-endian.
std::uint64_t word_at(const std::uint8_t* p) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, sizeof w);
  } else {
    for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
  }
  return w;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  return (h ^ word) * kFnvPrime;
}

}  // namespace

std::uint32_t record_check(const std::uint8_t* record) {
  static_assert(kCheckedFront == 3 * 8 + 1, "three words and one byte");
  std::uint64_t h = kFnvBasis;
  h = mix(h, word_at(record));
  h = mix(h, word_at(record + 8));
  h = mix(h, word_at(record + 16));
  h = mix(h, std::uint64_t{record[24]} | std::uint64_t{record[kFactorAt]} << 8 |
                 std::uint64_t{record[kFactorAt + 1]} << 16);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace ruk
