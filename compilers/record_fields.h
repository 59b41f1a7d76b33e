// Filling a file record field by field, for the line parsers.
//
// The same result as assign() (fixed_text.h), written for the per-line
// loop: each field is blanked and then given its text with fixed-width
// copies only. A memset or a memcpy of a few dozen bytes may be compiled into
// a string instruction (rep stos, rep movs) whose start-up costs more than
// the rest of a line's parse; copies of 16, 8, 4, 2 or 1 bytes are single
// moves.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ruk {

// Every character of a field of width W a blank.
template <std::size_t W>
inline void blank(char (&field)[W]) {
  static constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if constexpr (W >= 16) {
    for (std::size_t at = 0; at + 16 <= W; at += 16) std::memcpy(field + at, kBlanks, 16);
    if constexpr (W % 16 != 0) std::memcpy(field + W - 16, kBlanks, 16);
  } else if constexpr (W >= 8) {
    std::memcpy(field, kBlanks, 8);
    std::memcpy(field + W - 8, kBlanks, 8);
  } else if constexpr (W >= 4) {
    std::memcpy(field, kBlanks, 4);
    std::memcpy(field + W - 4, kBlanks, 4);
  } else {
    std::memcpy(field, kBlanks, W);
  }
}

// Copies n bytes, n at most 64, by overlapping fixed-width copies.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, 16);
    if (n > 32) std::memcpy(to + 16, from + 16, 16);
    if (n > 48) std::memcpy(to + 32, from + 32, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    to[n - 1] = from[n - 1];
  } else if (n == 1) {
    to[0] = from[0];
  }
}

// The first W characters of `text` into a field of width W (at most 64),
// blank padded.
template <std::size_t W>
inline void place(char (&field)[W], std::string_view text) {
  static_assert(W <= 64, "a record field is at most 64 wide");
  blank(field);
  copy_short(field, text.data(), text.size() < W ? text.size() : W);
}

}  // namespace ruk
