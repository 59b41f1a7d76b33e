/*
 * Checks how numbers are fitted into fixed columns, from the bare formatter up to the browser's
 * panels. The first tests compare whole strings, so padding, sign and overflow marks count as much
 * as the digits. The panel tests draw on a Screen and read back slices of rows 5 and 6, then draw
 * a smaller value over the first to catch leftover characters. The last test goes the other way
 * and reads a number out of a listing's size text.
 */
#include "number_picture.h"

#include <gtest/gtest.h>

#include "browser_screen.h"
#include "info_panel.h"
#include "screen_routines.h"
#include "size_text.h"
#include "totals.h"

namespace ruk::viewer {
namespace {

struct PictureCase {
  const char* picture;
  double value;
  const char* shown;
};

TEST(NumberPicture, FormatsTheBrowserFields) {
  // A value wider than its picture is still shown in full behind a percent sign: 12345 in four
  // places becomes %12345, six characters wide, so the caller's columns shift.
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

TEST(NumberPicture, FittedValuesKeepToTheirColumns) {
  // The unit is chosen on the rounded text, not the raw number. 999.96 is below 1000 but rounds to
  // 1000.0, too wide for the picture, so it is divided by 60 and shown as 16.7 hours.
  const FieldUnit minutes[] = {{"###.#", " min", 1}, {"###.#", " hr ", 60}};
  EXPECT_EQ(format_fitted(minutes, 999.94), "999.9 min");
  EXPECT_EQ(format_fitted(minutes, 999.96), " 16.7 hr ");  // rounds to 1000.0
  EXPECT_EQ(format_fitted(minutes, 1e9), "***** hr ");     // beyond the last unit
}

TEST(NumberPicture, TheLargestSizeTakesYearsAtTheSlowestSpeed) {
  Screen s;
  // At ten bits a byte and 1200 bps this takes about 8.94e9 seconds, 283.26 years of 365.25 days,
  // rounded up to 283.3. The ULL suffix is needed because the shifted value does not fit in 32
  // bits.
  show_download_times(s, 999ULL << 30);  // "999G"
  EXPECT_EQ(s.row_text(5).substr(44, 9), "283.3 yr ");
  EXPECT_EQ(s.row_text(6).substr(65, 8), "17.8 yr ");  // 19200 bps
}

// The browser's panels after one value and then a smaller one: each value
// takes its columns and its word, and nothing of the one before stays.
TEST(NumberPicture, PanelFieldsShowLargeValuesInTheNextUnit) {
  struct TimeCase {
    long kb;
    const char* row5;  // columns 36-73
    const char* row6;
  };
  // Ten bits a byte at each speed, rounded up (figures.h).
  const TimeCase times[] = {
      {245, "1200 Bps: 34.9 min   9600 Bps: 4.4 min", "2400 Bps: 17.5 min  19200 Bps: 2.2 min"},
      {4900, "1200 Bps: 11.7 hr    9600 Bps: 1.5 hr ", "2400 Bps:  5.9 hr   19200 Bps:43.6 min"},
      {6000, "1200 Bps: 14.3 hr    9600 Bps: 1.8 hr ", "2400 Bps:  7.2 hr   19200 Bps:53.4 min"},
      {32767, "1200 Bps:  3.3 day   9600 Bps: 9.8 hr ", "2400 Bps:  1.7 day  19200 Bps: 4.9 hr "},
      {65535, "1200 Bps:  6.5 day   9600 Bps:19.5 hr ", "2400 Bps:  3.3 day  19200 Bps: 9.8 hr "},
  };
  struct SizeCase {
    long kb;
    const char* row6;  // columns 9-29
  };
  // Sizes round up: 1196396 K is 1.14 G and shows as 1.2G. 999999 K and 1000000 K both come to
  // about 976.6 M and so show alike.
  const SizeCase sizes[] = {
      {317, "Total Size: [   317K]"},      {999999, "Total Size: [   977M]"},
      {1000000, "Total Size: [   977M]"},  {1196396, "Total Size: [   1.2G]"},
      {50000000, "Total Size: [    48G]"},
  };
  struct CountCase {
    long n;
    const char* row5;  // columns 9-29
  };
  // Counts scale by thousands, not by 1024, and do not round up: 100001 shows as 100k.
  const CountCase counts[] = {
      {8, "File [   8] of [   8]"},
      {9999, "File [9999] of [9999]"},
      {100001, "File [100k] of [100k]"},
      {50000001, "File [ 50M] of [ 50M]"},
  };
  for (const TimeCase& c : times) {
    // The first pass checks the large value alone; the second draws it and then 3 K over it on a
    // new screen. 3 K is 30720 bits with framing, 25.6 seconds at 1200 bps or 0.43 min, rounded up
    // to 0.5.
    for (const long smaller : {c.kb, 3L}) {
      Screen s;
      viewer::PaintBackground(s);
      viewer::draw_browser_screen(s);
      show_download_times(s, static_cast<std::uint64_t>(c.kb) * 1024);
      if (smaller != c.kb) show_download_times(s, static_cast<std::uint64_t>(smaller) * 1024);
      const bool again = smaller != c.kb;
      EXPECT_EQ(s.row_text(5).substr(35, 38),
                again ? "1200 Bps:  0.5 min   9600 Bps: 0.1 min" : c.row5)
          << c.kb;
      EXPECT_EQ(s.row_text(6).substr(35, 38),
                again ? "2400 Bps:  0.3 min  19200 Bps: 0.1 min" : c.row6)
          << c.kb;
    }
  }
  for (const SizeCase& c : sizes) {
    Screen s;
    viewer::draw_browser_screen(s);
    show_total_size(s, static_cast<std::uint64_t>(c.kb) * 1024);
    EXPECT_EQ(s.row_text(6).substr(8, 21), c.row6);
    show_total_size(s, 12 * 1024);
    EXPECT_EQ(s.row_text(6).substr(8, 21), "Total Size: [    12K]");
  }
  for (const CountCase& c : counts) {
    Screen s;
    viewer::draw_browser_screen(s);
    show_record_number(s, c.n);
    show_record_count(s, c.n);
    EXPECT_EQ(s.row_text(5).substr(8, 21), c.row5);
    show_record_number(s, 1);
    show_record_count(s, 2);
    EXPECT_EQ(s.row_text(5).substr(8, 21), "File [   1] of [   2]");
  }
}

TEST(SizeKilobytes, ReadsTheLeadingNumberOfTheSizeText) {
  // At most four characters are read, so 12345 gives 1234. Fractions go to the whole number below,
  // 1.9 to 1 and -1.5 to -2, and text without a leading number gives 0.
  const std::pair<const char*, long> cases[] = {
      {"  12 ", 12},  {"  0K ", 0}, {"0K", 0},       {"     ", 0}, {"12345", 1234},
      {" 999K", 999}, {"abc", 0},   {"\xA8    ", 0}, {"1.9", 1},   {"-1.5", -2},
      {" -3 ", -3},   {"+7", 7},    {"1 2", 1},      {".5", 0},    {"-", 0},
  };
  for (const auto& [text, kb] : cases) EXPECT_EQ(size_kilobytes(text), kb) << "'" << text << "'";
}

}  // namespace
}  // namespace ruk::viewer
