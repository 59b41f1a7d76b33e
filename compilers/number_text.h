// Numbers read from text: the size columns of listing lines and the area
// number of the command line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ruk {

// The leading decimal number of a text: leading blanks are skipped, then an
// optional sign, digits and an optional fraction ("12", "-3", "1.5", ".5")
// are read up to the first other character. Signs, points, letters or blanks
// after the number end it ("325,224" reads 325, "1 2" reads 1). A text that
// holds no number there reads 0.
double leading_number(std::string_view text);

// The leading number of a fixed-width field of N characters (N at most 15)
// when it is a whole number read the quick way: blanks, then digits up to
// the field's end or to a character that cannot go on a number. False for
// every other field (a sign, a fraction), whose number leading_number()
// reads. Inline for the size columns of every listing line: its loops run a
// known number of times.
template <std::size_t N>
inline bool leading_whole_number(const char* field, long long& whole) {
  static_assert(N >= 1 && N <= 15, "at most 15 digits are summed exactly");
  std::size_t i = 0;
  while (i < N && field[i] == ' ') ++i;
  whole = 0;
  for (; i < N && field[i] >= '0' && field[i] <= '9'; ++i) whole = whole * 10 + (field[i] - '0');
  return i == N || (field[i] != '.' && field[i] != '+' && field[i] != '-');
}

#if defined(__SSE2__)
// leading_whole_number() of the field held in the first N bytes (N at most
// 7) of a vector, without a branch on what the field holds: the blanks, the
// digits and the characters that go on a number are told by byte compares,
// and the digits are summed as one word. Where the size columns vary from
// line to line, the branches of the loops above are mispredicted often.
template <std::size_t N>
inline bool leading_whole_number(__m128i field, long long& whole) {
  static_assert(N >= 1 && N <= 7, "a run of up to 7 digits fits the word with a zero before it");
  constexpr unsigned kInside = (1u << N) - 1;
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(field, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(field, _mm_set1_epi8('9' + 1)));
  const __m128i goes_on = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(field, _mm_set1_epi8('.')),
                                                    _mm_cmpeq_epi8(field, _mm_set1_epi8('+'))),
                                       _mm_cmpeq_epi8(field, _mm_set1_epi8('-')));
  const unsigned digits = static_cast<unsigned>(_mm_movemask_epi8(digit)) & kInside;
  const unsigned blanks =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(field, _mm_set1_epi8(' ')))) & kInside;
  const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(goes_on)) & kInside;
  const unsigned lead = static_cast<unsigned>(std::countr_one(blanks));
  const unsigned run = static_cast<unsigned>(std::countr_one(digits >> lead));
  // The character after the digits: one that goes on a number is read in full.
  if ((stops >> (lead + run)) & 1u) return false;
  // The run moved to the top of the word, zeros below it: eight digits, the
  // first (lowest byte) the most significant, summed pairwise.
  std::uint64_t bytes;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&bytes), field);
  static_assert(std::endian::native == std::endian::little,
                "byte i of the field is byte i of the word");
  const unsigned shift = run == 0 ? 0 : 8 * (8 - run);
  std::uint64_t word = run == 0 ? 0 : (bytes >> (8 * lead)) << shift;
  word |= 0x3030303030303030ULL & ((std::uint64_t{1} << shift) - 1);
  word &= 0x0F0F0F0F0F0F0F0FULL;
  word = (word * 2561) >> 8 & 0x00FF00FF00FF00FFULL;
  word = (word * 6553601) >> 16 & 0x0000FFFF0000FFFFULL;
  word = (word * 42949672960001ULL) >> 32;
  whole = static_cast<long long>(word);
  return true;
}
#endif

// A download factor: the number rounded down, saturated to the signed 16-bit
// range of the record field (a size too large for it stores 32767).
std::int16_t download_factor(double kilobytes);

// download_factor() of a whole number, without floating point.
inline std::int16_t download_factor_of_whole(long long kilobytes) {
  if (kilobytes >= 32767) return 32767;
  if (kilobytes < -32768) return -32768;
  return static_cast<std::int16_t>(kilobytes);
}

// The area number of command-line word 2, checked before any file is
// touched: a plain whole number (decimal digits only) from 1 to
// kMaxAreaNumber (area_list.h). A word that is no such number ("", "abc",
// "9x", "2.5", "-1", "+3") or is 0 raises failure 63, one larger than
// kMaxAreaNumber failure 6.
long area_number(std::string_view word);

}  // namespace ruk
