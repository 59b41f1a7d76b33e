// Fixed-width text fields of the record files.
//
// A field of width W holds exactly W single-byte characters, padded on the
// right with blanks (0x20), never terminated. Assigning a text takes its first
// W characters and fills the rest with blanks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace ruk {

template <std::size_t W>
void assign(char (&field)[W], std::string_view text) {
  // A text that fills the field (a column of a line that reaches past it)
  // is one copy of the field's fixed width.
  if (text.size() >= W) {
    std::memcpy(field, text.data(), W);
    return;
  }
  // Else blanks first, of the field's fixed width, then the text over them.
  std::memset(field, ' ', W);
  if (!text.empty())
    std::memcpy(field, text.data(), text.size());  // an empty view may have no data
}

template <std::size_t W>
std::string_view view(const char (&field)[W]) {
  return std::string_view(field, W);
}

/// True when `text` holds blanks only (or nothing). Blanks are code 32
/// only; no other character counts as one.
inline bool all_blanks(std::string_view text) {
  for (const char c : text)
    if (c != ' ') return false;
  return true;
}

/// all_blanks() of a text that mostly has the width W of the field or
/// columns it was cut from: a text of that width is compared in one piece.
template <std::size_t W>
bool all_blanks_of_width(std::string_view text) {
  static constexpr char kBlanks[] =
      "                                                                ";
  static_assert(W < sizeof kBlanks, "a width the blanks cover");
  if (text.size() == W) return std::memcmp(text.data(), kBlanks, W) == 0;
  return all_blanks(text);
}

// Blanks are code 32 only; no other character counts as one.
inline std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
inline std::string_view trim_left(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
inline std::string_view trim(std::string_view s) {
  return trim_left(trim_right(s));
}

}  // namespace ruk
