// A listing line made ready for cutting into record fields.
//
// Every column a line parser copies into a record lies within a line's first
// PaddedLine::kWidth bytes. With those bytes at hand, blanks past the line's
// end, each field is one copy of fixed width: no length tests, no blank
// filling field by field, and nothing a compiler turns into a string
// instruction (whose start-up costs more than the rest of a line's parse).
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "listing_reader.h"

namespace ruk {

struct PaddedLine {
  static constexpr std::size_t kWidth = 96;
  // The line's first kWidth bytes; blanks past its end.
  char bytes[kWidth];
  // The length of the line as read (at most ListingLine::kKeptBytes).
  std::size_t length;

  // Columns from..from+width-1 (1-based), as far as the line reaches: for a
  // field whose conversion depends on where the line ended (the date).
  std::string_view columns(std::size_t from, std::size_t width) const {
    if (length < from) return {};
    const std::size_t left = length - (from - 1);
    return std::string_view(bytes + from - 1, left < width ? left : width);
  }
};
static_assert(PaddedLine::kWidth <= ListingLine::kReadableBytes);
static_assert(PaddedLine::kWidth % 16 == 0);

// Copies N bytes (at least 16) by moves of 16, the last one overlapping:
// a memcpy of a few dozen bytes may become a string instruction.
template <std::size_t N>
inline void copy_fixed(char* to, const char* from) {
  static_assert(N >= 16);
  auto copy16 = [](char* t, const char* f) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(f)));
#else
    std::memcpy(t, f, 16);
#endif
  };
  for (std::size_t at = 0; at + 16 <= N; at += 16) copy16(to + at, from + at);
  if constexpr (N % 16 != 0) copy16(to + N - 16, from + N - 16);
}

inline PaddedLine padded(const ListingLine& line) {
  PaddedLine out;
  const char* const text = line.text().data();
  const std::size_t n = line.text().size();
  out.length = n;
#if defined(__SSE2__)
  // Blocks of 16 bytes loaded whole (the line guarantees that they may be
  // read), each byte at or past the line's end replaced by a blank.
  const int inside = static_cast<int>(n < PaddedLine::kWidth ? n : PaddedLine::kWidth);
  const __m128i end = _mm_set1_epi8(static_cast<char>(inside));
  const __m128i blanks = _mm_set1_epi8(' ');
  const __m128i step = _mm_set1_epi8(16);
  __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (std::size_t at = 0; at < PaddedLine::kWidth; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i keep = _mm_cmplt_epi8(index, end);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.bytes + at),
                     _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, blanks)));
    index = _mm_add_epi8(index, step);
  }
#else
  const std::size_t inside = n < PaddedLine::kWidth ? n : PaddedLine::kWidth;
  std::memcpy(out.bytes, text, inside);
  std::memset(out.bytes + inside, ' ', PaddedLine::kWidth - inside);
#endif
  return out;
}

}  // namespace ruk
