// A listing line's columns, and the file record both compilers build from
// them.
//
// Both line layouts fill a record the same way: the name from columns 1-12,
// four size characters and a blank, the converted date, 53 description
// characters, the factor; only the columns of the size characters and of the
// description differ. build_record() makes the record's 80 bytes as five
// blocks of 16 in registers, from blocks of the line loaded whole (the line
// guarantees that they may be read) with blanks put past the line's end, and
// stores each block once. No field is filled byte by byte, nothing is
// stored twice, and no copy of the record later reads a block that was put
// together in memory from smaller pieces (which the processor cannot pass on
// from its store buffer, and waits for). Without SSE2 the same bytes are
// made field by field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiled_listing.h"
#include "listing_reader.h"

namespace ruk {

class LineColumns {
 public:
  explicit LineColumns(const ListingLine& line)
      : text_(line.text().data()), length_(line.text().size()) {
#if defined(__SSE2__)
    length_bytes_ = _mm_set1_epi8(static_cast<char>(length_ < 127 ? length_ : 127));
#endif
  }

  std::size_t length() const {
    return length_;
  }

  // Columns from..from+width-1 (1-based), as far as the line reaches.
  std::string_view columns(std::size_t from, std::size_t width) const {
    if (length_ < from) return {};
    const std::size_t left = length_ - (from - 1);
    return std::string_view(text_ + from - 1, left < width ? left : width);
  }

  // The byte at `offset` (0-based), a blank past the line's end.
  char at(std::size_t offset) const {
    return offset < length_ ? text_[offset] : ' ';
  }

#if defined(__SSE2__)
  // The 16 bytes from `offset` (at most kLastBlock), blanks past the line's
  // end: a byte is kept when its place in the line, compared as a signed
  // byte, is below the length (at most 127, which no place reaches).
  template <std::size_t offset>
  __m128i block() const {
    static_assert(offset <= kLastBlock && offset + 15 < 127);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + offset));
    // The columns before the description lie within almost every line: for
    // them a test costs less than the blanking.
    if constexpr (offset < 32) {
      if (length_ >= offset + 16) return bytes;
    }
    const __m128i places =
        _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                     _mm_set1_epi8(static_cast<char>(offset)));
    const __m128i inside = _mm_cmplt_epi8(places, length_bytes_);
    return _mm_or_si128(_mm_and_si128(inside, bytes), _mm_andnot_si128(inside, _mm_set1_epi8(' ')));
  }
#endif

  static constexpr std::size_t kLastBlock = ListingLine::kReadableBytes - 16;

 private:
  const char* text_;
  std::size_t length_;
#if defined(__SSE2__)
  __m128i length_bytes_;  // the length in every byte, at most 127
#endif
};

// The record of a line: filename its columns 1-12, size_text the four
// characters from `size_at` (0-based) and a blank, the date field as given,
// description the 53 characters from `description_at`, the factor.
template <std::size_t size_at, std::size_t description_at>
inline FileRecord build_record(const LineColumns& line, const char (&date)[8],
                               std::int16_t dl_factor) {
  static_assert(description_at >= 9 && description_at + 39 <= LineColumns::kLastBlock);
  static_assert(size_at <= LineColumns::kLastBlock);
  FileRecord r;
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    // Record bytes 0-15: name 0-11, size 12-15.
    const __m128i name = _mm_and_si128(line.block<0>(), _mm_setr_epi32(-1, -1, -1, 0));
    const __m128i b0 = _mm_or_si128(name, _mm_slli_si128(line.block<size_at>(), 12));
    // 16-31: the blank after the size, the date 17-24, description 25-31.
    const __m128i date_bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(date));
    const __m128i blank_and_date =
        _mm_or_si128(_mm_cvtsi32_si128(' '), _mm_slli_si128(date_bytes, 1));
    const __m128i description_head =
        _mm_andnot_si128(_mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0),
                         line.block<description_at - 9>());
    const __m128i b1 = _mm_or_si128(blank_and_date, description_head);
    // 32-63: description; 64-79: its last 14 characters and the factor.
    const __m128i b2 = line.block<description_at + 7>();
    const __m128i b3 = line.block<description_at + 23>();
    const __m128i b4 = _mm_insert_epi16(line.block<description_at + 39>(),
                                        static_cast<std::uint16_t>(dl_factor), 7);
    auto* out = reinterpret_cast<__m128i*>(&r);
    _mm_storeu_si128(out + 0, b0);
    _mm_storeu_si128(out + 1, b1);
    _mm_storeu_si128(out + 2, b2);
    _mm_storeu_si128(out + 3, b3);
    _mm_storeu_si128(out + 4, b4);
    return r;
  }
#endif
  for (std::size_t i = 0; i < 12; ++i) r.filename[i] = line.at(i);
  for (std::size_t i = 0; i < 4; ++i) r.size_text[i] = line.at(size_at + i);
  r.size_text[4] = ' ';
  std::memcpy(r.date, date, 8);
  for (std::size_t i = 0; i < 53; ++i) r.description[i] = line.at(description_at + i);
  r.dl_factor = dl_factor;
  return r;
}

}  // namespace ruk
