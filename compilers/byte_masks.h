// Tests of up to eight characters at once, in one 64-bit word: the checks
// the compilers make of a few fixed columns on every line, each a handful of
// word operations instead of a loop with a branch or a shift per character.
//
// A word holds character i in its bits 8i to 8i + 7, whatever the machine's
// byte order (load() builds it so). A test gives the word of its verdicts:
// bit 8i + 7 set for each character i that passes, exactly (no false hits
// from a carry or a borrow between characters). bits() packs those into bit
// i, for the bit counts of <bit>.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ruk::byte_masks {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = kOnes * 0x80;
inline constexpr std::uint64_t kLows = kOnes * 0x7F;

// The N characters from `p` (N at most 8); the bytes above them zero, which
// no test below passes but equal(w, 0).
template <std::size_t N>
inline std::uint64_t load(const char* p) {
  static_assert(N >= 1 && N <= 8);
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < N; ++i)
    w |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return w;
}

// The characters that are `c`. A byte is zero after the XOR just when its
// low seven bits carry nothing into the top one and its top bit is clear.
inline std::uint64_t equal(std::uint64_t w, unsigned char c) {
  const std::uint64_t t = w ^ (kOnes * c);
  return ~(((t & kLows) + kLows) | t) & kHighs;
}

// The characters '0' to '9': after the XOR just they are 0 to 9, and a byte
// below 0x80 reaches the top bit with 0x76 added just when it is 10 or more.
inline std::uint64_t digits(std::uint64_t w) {
  const std::uint64_t t = w ^ (kOnes * '0');
  return ~(((t & kLows) + kOnes * (0x80 - 10)) | t) & kHighs;
}

// Verdict i in bit i: the multiplication moves each top bit to its place in
// the top byte, and no two products meet, so nothing carries.
inline unsigned bits(std::uint64_t verdicts) {
  return static_cast<unsigned>(((verdicts >> 7) * 0x0102040810204080ULL) >> 56);
}

}  // namespace ruk::byte_masks
