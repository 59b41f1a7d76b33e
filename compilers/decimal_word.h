// A number's decimal digits as one word of byte_masks.h (character i in
// bits 8i to 8i + 7), worked out in registers with no branch on the number:
// the progress screen shows a DL Factor for every entry compiled, and text
// built byte by byte in memory and then read back as a word makes the
// processor wait until the bytes reach the cache.
#pragma once

#include <bit>
#include <cstdint>

#include "byte_masks.h"

namespace ruk {

struct DecimalWord {
  std::uint64_t text;  // the digits from byte 0, the first the most significant
  unsigned count;      // how many, 1 to 8; the bytes above them zero
};

// The digits of `n`, below 100000000, without leading zeros ("0" for 0).
inline DecimalWord decimal_word(std::uint32_t n) {
  // Eight digits, leading zeros included, by splitting every lane in two at
  // once: two four-digit halves in 32-bit lanes, then four two-digit
  // quarters in 16-bit lanes, then eight digits in bytes, the most
  // significant part always in the lower lane. Each lane's quotient comes
  // from a multiplication and a shift that are exact for the lane's range
  // (x * 10486 >> 20 is x / 100 for x below 43699, x * 103 >> 10 is x / 10
  // for x below 179), and no lane's product reaches the next lane.
  std::uint64_t v = n / 10000 | std::uint64_t{n % 10000} << 32;
  const std::uint64_t hundreds = (v * 10486 >> 20) & 0x0000007F0000007FULL;
  v = hundreds | (v - hundreds * 100) << 16;
  const std::uint64_t tens = (v * 103 >> 10) & 0x000F000F000F000FULL;
  v = tens | (v - tens * 10) << 8;
  // The leading zero digits are the zero bytes below the first other one;
  // the last digit is shown even when it is zero.
  const auto zeros = static_cast<unsigned>(std::countr_zero(v | std::uint64_t{1} << 56)) / 8;
  return {(v + byte_masks::kOnes * '0') >> (8 * zeros), 8 - zeros};
}

}  // namespace ruk
