// The quick readings of the size fields agree with leading_number() and
// download_factor() wherever they answer, over every field of a small
// alphabet that holds blanks, digits, zeros, signs, points and letters; the
// digits of a number as a word agree with std::to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "byte_masks.h"
#include "decimal_word.h"
#include "number_text.h"

namespace ruk {
namespace {

constexpr char kAlphabet[] = {' ', '0', '1', '5', '9', '.', '+', '-', 'a'};
constexpr std::size_t kLetters = sizeof kAlphabet;

// Every field of N characters over the alphabet (N at most 5), or as many
// as `limit` of them spread over all for longer fields.
template <std::size_t N, typename Check>
void for_fields(std::size_t limit, Check check) {
  std::size_t total = 1;
  for (std::size_t i = 0; i < N; ++i) total *= kLetters;
  const std::size_t step = total > limit ? total / limit : 1;
  for (std::size_t k = 0; k < total; k += step) {
    char field[16];
    std::memset(field, 'x', sizeof field);  // what lies past the field
    for (std::size_t i = 0, rest = k; i < N; ++i, rest /= kLetters)
      field[i] = kAlphabet[rest % kLetters];
    check(field);
  }
}

template <std::size_t N>
void check_width() {
  std::size_t quick = 0;
  for_fields<N>(200000, [&](const char* field) {
    const std::string_view text(field, N);
    long long whole = -1;
    const bool read = leading_whole_number<N>(byte_masks::load<N>(field), whole);
    if (read) {
      ++quick;
      EXPECT_EQ(static_cast<double>(whole), leading_number(text)) << "[" << text << "]";
      EXPECT_EQ(download_factor_of_whole(whole), download_factor(leading_number(text)));
      EXPECT_EQ(download_factor_of_whole(whole / 100), download_factor(leading_number(text) / 100));
    }
  });
  EXPECT_GT(quick, 0u);
}

TEST(NumberFields, QuickReadingsAgreeWithTheFullOnes) {
  check_width<1>();
  check_width<4>();
  check_width<5>();
  check_width<7>();
}

TEST(NumberFields, SevenDigitByteCountsAndTheirFactors) {
  const std::pair<const char*, long long> cases[] = {
      {"3492861", 3492861}, {"   1023", 1023}, {"0000001", 1},  {"9999999", 9999999},
      {"  12 34", 12},      {"       ", 0},    {"325,224", 325}};
  for (const auto& [text, value] : cases) {
    char field[16];
    std::memset(field, '7', sizeof field);
    std::memcpy(field, text, 7);
    long long whole = -1;
    ASSERT_TRUE(leading_whole_number<7>(byte_masks::load<7>(field), whole)) << text;
    EXPECT_EQ(whole, value) << text;
  }
  EXPECT_EQ(download_factor_of_whole(3492861 / 100), 32767);
}

TEST(NumberFields, DecimalWordsAreTheDigitsToCharsWrites) {
  // Every number up to a million (each width, every carry between lanes),
  // then a spread over the rest of the range, and its ends.
  auto check = [](std::uint32_t n) {
    char expected[16];
    const auto count =
        static_cast<unsigned>(std::to_chars(expected, expected + 16, n).ptr - expected);
    const DecimalWord word = decimal_word(n);
    ASSERT_EQ(word.count, count) << n;
    char got[8];
    for (unsigned i = 0; i < 8; ++i) got[i] = static_cast<char>(word.text >> (8 * i));
    ASSERT_EQ(std::string(got, count), std::string(expected, count)) << n;
    ASSERT_EQ(count == 8 ? 0 : word.text >> (8 * count), 0u) << n;
  };
  for (std::uint32_t n = 0; n < 1000000; ++n) check(n);
  for (std::uint32_t n = 1000000; n < 99999999; n += 9973) check(n);
  check(99999999);
}

}  // namespace
}  // namespace ruk
