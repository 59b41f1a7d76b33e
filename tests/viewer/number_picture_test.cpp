#include "number_picture.h"

#include <gtest/gtest.h>

#include "info_panel.h"
#include "totals.h"

namespace ruk::viewer {
namespace {

struct PictureCase {
  const char* picture;
  double value;
  const char* shown;
};

TEST(NumberPicture, FormatsTheBrowserFields) {
  const PictureCase cases[] = {
      {"####", 245, " 245"},
      {"####", 3, "   3"},
      {"####", 6000, "6000"},
      {"####", 0, "   0"},
      {"####", 2.5, "   3"},  // rounded half away from zero
      {"####", -5, "  -5"},   // the sign takes a digit position
      {"####", -1234, "%-1234"},
      {"####", 12345, "%12345"},
      {"######K", 317, "   317K"},
      {"######K", 1234567, "%1234567K"},
      // dl_factor 245 at 1200, 2400, 9600 and 19200 bps
      {"###.#", 245 / 4.9F, " 50.0"},
      {"###.#", 245 / 9.9F, " 24.7"},
      {"##.#", 245 / 49.0F, " 5.0"},
      {"##.#", 245 / 99.0F, " 2.5"},
      // dl_factor 3: a leading 0 before the point
      {"###.#", 3 / 4.9F, "  0.6"},
      {"##.#", 3 / 99.0F, " 0.0"},
      // dl_factor 6000 overflows into the columns on its right
      {"###.#", 6000 / 4.9F, "%1224.5"},
      {"##.#", 99.96, "%100.0"},  // the rounding carry makes it overflow
      {"##.#", -0.6, "-0.6"},
      {"###.#", -12.34, "-12.3"},
      {"##.#", -0.04, " 0.0"},  // rounds to zero: no sign
  };
  for (const PictureCase& c : cases)
    EXPECT_EQ(format_picture(c.picture, c.value), c.shown) << c.picture << " " << c.value;
}

TEST(SizeKilobytes, ReadsTheLeadingNumberOfTheSizeText) {
  const std::pair<const char*, long> cases[] = {
      {"  12 ", 12},  {"  0K ", 0}, {"0K", 0},       {"     ", 0}, {"12345", 1234},
      {" 999K", 999}, {"abc", 0},   {"\xA8    ", 0}, {"1.9", 1},   {"-1.5", -2},
      {" -3 ", -3},   {"+7", 7},    {"1 2", 1},      {".5", 0},    {"-", 0},
  };
  for (const auto& [text, kb] : cases) EXPECT_EQ(size_kilobytes(text), kb) << "'" << text << "'";
}

}  // namespace
}  // namespace ruk::viewer
