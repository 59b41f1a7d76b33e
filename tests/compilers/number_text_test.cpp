// The whole-number reading of size texts agrees with leading_number()
// wherever it answers, over every text of up to five characters of an
// alphabet of blanks, digits, zeros, signs, points and letters.
#include "number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ruk {
namespace {

TEST(NumberText, WholeReadingsAgreeWithTheFullOnes) {
  constexpr char kAlphabet[] = {' ', '0', '1', '5', '9', '.', '+', '-', 'a'};
  constexpr std::size_t kLetters = sizeof kAlphabet;
  std::size_t whole_ones = 0;
  for (std::size_t width = 0; width <= 5; ++width) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < width; ++i) total *= kLetters;
    for (std::size_t k = 0; k < total; ++k) {
      std::string text;
      for (std::size_t i = 0, rest = k; i < width; ++i, rest /= kLetters)
        text += kAlphabet[rest % kLetters];
      long long whole = -1;
      if (!leading_integer(text, whole)) continue;
      ++whole_ones;
      ASSERT_EQ(static_cast<double>(whole), leading_number(text)) << "[" << text << "]";
      ASSERT_EQ(download_factor_of_whole(whole / 100), download_factor(leading_number(text) / 100))
          << "[" << text << "]";
    }
  }
  EXPECT_GT(whole_ones, 1000u);
  long long whole = 0;
  EXPECT_TRUE(leading_integer("3492861", whole));
  EXPECT_EQ(whole, 3492861);
  EXPECT_TRUE(leading_integer("325,224", whole));
  EXPECT_EQ(whole, 325);
  EXPECT_FALSE(leading_integer(" 1.5", whole));
  EXPECT_FALSE(leading_integer("-3", whole));
  EXPECT_FALSE(leading_integer(std::string(19, '9'), whole));
}

}  // namespace
}  // namespace ruk
