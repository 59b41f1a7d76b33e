// The progress screen: frame, labels and values with their colours for a
// known area, the closing line, how values overwrite each other, and the
// Time Left and end-of-run arithmetic behind it.
#include "progress_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "end_of_run.h"
#include "fixed_text.h"
#include "number_text.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

const std::string kH(78, '\xCD');
std::string boxed(const std::string& inside) {
  return "\xB3 " + pad(inside, 77) + "\xB3";
}

TEST(ProgressScreen, AKnownAreaShowsFrameLabelsAndValues) {
  TempDir dir;
  const std::string listing = "GAMES.ZIP     219k 03/15/93 Card games\r\n";
  write_file("GAMES.LST", listing);
  write_file("Arealist.Dat", std::string(4 * 44, '\0') + area_record("Games", 0));
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"games.lst", "5"});
  ASSERT_EQ(r.status, 0);

  const std::string rows[] = {
      "\xD5" + kH + "\xB8",
      "\xB3" + std::string(19, ' ') + "RUKMS Rukanda Data Maker (Wildcat!) v1.05" +
          std::string(18, ' ') + "\xB3",
      "\xC6" + kH + "\xB5",
      boxed("Area #    : [  5]"),
      boxed("Area Name : [" + pad("Games", 42) + "]"),
      boxed("Filenames : [GAMES.LST   ] [DIR5        ]"),
      boxed("Size      : [" + pad(std::to_string(listing.size()), 6) + "]"),
      "\xD4" + kH + "\xBE",
      std::string(80, ' '),
      "\xD5" + kH + "\xB8",
      boxed("Filename  : [GAMES.ZIP   ]"),
      boxed("Percent   : [100%]"),
      boxed("Date      : [Mar 93]"),
      boxed("Size      : [219K  ]"),
      boxed("Desc #1   : [" + pad("Card games", 53) + "]"),
      boxed("DL Factor : [219   ]"),
      boxed("Time Left : [0     ]"),
      "\xD4" + kH + "\xBE",
  };
  for (int row = 1; row <= 18; ++row) EXPECT_EQ(console.text(row), rows[row - 1]) << "row " << row;
  EXPECT_EQ(console.text(22), pad("All done!", 80));

  struct Spot {
    int row, col, fg, bg;
  };
  const Spot spots[] = {
      {1, 1, 8, 7},   {2, 1, 8, 7},    {2, 20, 8, 7},  {2, 21, 0, 7},  {2, 61, 0, 7},
      {2, 62, 8, 7},  {4, 2, 8, 7},    {4, 3, 1, 7},   {4, 15, 1, 7},  {4, 16, 4, 7},
      {4, 18, 4, 7},  {4, 19, 1, 7},   {4, 20, 8, 7},  {5, 16, 4, 7},  {6, 16, 4, 7},
      {6, 31, 4, 7},  {7, 16, 4, 7},   {8, 80, 8, 7},  {9, 1, 7, 0},   {11, 3, 1, 7},
      {11, 16, 0, 7}, {12, 16, 0, 7},  {13, 16, 0, 7}, {14, 16, 0, 7}, {15, 16, 0, 7},
      {16, 16, 0, 7}, {17, 16, 0, 7},  {18, 1, 8, 7},  {22, 1, 15, 0}, {22, 9, 15, 0},
      {23, 1, 15, 0}, {25, 78, 15, 0},
  };
  for (const Spot& s : spots) {
    const Cell& c = console.screen().cell(s.row, s.col);
    EXPECT_EQ(c.fg, s.fg) << s.row << "," << s.col;
    EXPECT_EQ(c.bg, s.bg) << s.row << "," << s.col;
  }
}

TEST(ProgressScreen, UpperBoxEdgeCases) {
  Screen screen;
  ProgressScreen progress(screen, "T");
  progress.draw();
  const std::string zero_name(42, '\0');
  AreaHeader h;
  h.area = 12;
  h.area_name = zero_name;  // an area the area list does not hold
  h.listing_shown = "VERYLONGLISTINGNAME.TXT";
  h.listing_length = 1234567;
  progress.fill_upper_box(h);
  EXPECT_EQ(screen.row_text(4).substr(14, 5), "[ 12]");
  EXPECT_EQ(screen.row_text(5).substr(15, 42), zero_name);
  // The long name runs over the brackets; DIR12 is written over it.
  EXPECT_EQ(screen.row_text(6).substr(15, 28), "VERYLONGLISTINGDIR12TXT    ]");
  EXPECT_EQ(screen.row_text(7).substr(14, 9), "[1234567 ");  // over the bracket
  // A name that would reach the frame is cut before it.
  const std::string long_name(100, 'N');
  h.listing_shown = long_name;
  progress.fill_upper_box(h);
  EXPECT_EQ(screen.row_text(6).substr(70), "NNNNNNNNN\xB3");
  EXPECT_EQ(screen.row_text(7).substr(0, 1), "\xB3");
}

TEST(ProgressScreen, ShorterValuesLeaveTheLongerOnesTailAndBlankNamesShowVerbose) {
  Screen screen;
  ProgressScreen progress(screen, "T");
  progress.draw();
  FileRecord a = blank_file_record();
  assign(a.filename, "LONGNAME.ZIP");
  assign(a.size_text, "1234");
  a.dl_factor = 1234;
  progress.set_entry(a);
  progress.set_percent(7);
  FileRecord b = blank_file_record();  // a continuation record
  assign(b.size_text, "   5");
  b.dl_factor = 5;
  progress.set_entry(b);
  progress.set_percent(25);
  progress.set_time_left(12345);
  progress.set_time_left(7);
  progress.draw_values();
  const std::pair<int, std::string> values[] = {
      {11, "VERBOSE     ]"}, {12, " 25%]"}, {14, "5K  K  "}, {16, "5  4  ]"}, {17, "7 345 ]"}};
  for (const auto& [row, text] : values)
    EXPECT_EQ(screen.row_text(row).substr(15, text.size()), text) << "row " << row;
  progress.show_end(false);
  EXPECT_EQ(screen.row_text(12).substr(15, 5), " 25%]");
  EXPECT_EQ(screen.row_text(22).substr(0, 9), "Aborted. ");
}

// A size beyond 9,999 K is in the unit form: shown with its unit, never
// as that many K (a 700 MB file is no 700K one).
TEST(ProgressScreen, SizesInTheUnitFormShowTheirUnit) {
  Screen screen;
  ProgressScreen progress(screen, "T");
  progress.draw();
  FileRecord r = blank_file_record();
  assign(r.filename, "BIG.ISO");
  assign(r.size_text, "700M");
  r.dl_factor = 32767;
  progress.set_entry(r);
  progress.draw_values();
  EXPECT_EQ(screen.row_text(14).substr(15, 6), "700M  ");
  assign(r.size_text, "  4G");
  progress.set_entry(r);
  progress.draw_values();
  EXPECT_EQ(screen.row_text(14).substr(15, 4), "4G  ");
  // Below the unit form's factor the text reads as K, as ever.
  assign(r.size_text, " 12M");
  r.dl_factor = 12;
  progress.set_entry(r);
  progress.draw_values();
  EXPECT_EQ(screen.row_text(14).substr(15, 5), "12K  ");
}

TEST(ProgressScreen, DrawingNowAndThenShowsWhatDrawingEveryValueWouldHave) {
  // Sizes and factors of every width, in an order that makes shorter values
  // follow longer ones (and fractions, signs and odd texts among them).
  const char* const sizes[] = {"1234 ", "   5 ", "  12 ", "1.5  ", " -3  ", "9999 ", "  77 ",
                               "   0 ", " 100 ", "  .5 ", "12a  ", "     ", "  3  ", "4321 ",
                               "   8 ", "+6   ", "12345", "-.001", "0007 ", " 1 2 ", "1e5  "};
  const int factors[] = {1234, 5, 12,     1, -3,    9999,  77, 0, 100, 0,    12,
                         0,    3, -32768, 8, 32767, 12345, -1, 7, 1,   10000};
  static_assert(std::size(sizes) == std::size(factors));
  // Sequences where a value is seen only past what the newer ones cover.
  const std::vector<std::vector<std::size_t>> sequences = {
      {16, 9, 2}, {16, 17, 6, 2}, {17, 4, 1}, {16, 3, 0, 1}, {16, 15, 2}};
  for (const auto& sequence : sequences) {
    Screen each_line_screen, at_the_end_screen;
    ProgressScreen each_line(each_line_screen, "T"), at_the_end(at_the_end_screen, "T");
    each_line.draw();
    at_the_end.draw();
    for (const std::size_t k : sequence) {
      FileRecord r = blank_file_record();
      std::memcpy(r.size_text, sizes[k], 5);
      r.dl_factor = static_cast<std::int16_t>(factors[k]);
      each_line.set_entry(r);
      each_line.draw_values();
      at_the_end.set_entry(r);
    }
    at_the_end.draw_values();
    for (int row = 11; row <= 17; ++row)
      EXPECT_EQ(at_the_end_screen.row_text(row), each_line_screen.row_text(row)) << "row " << row;
  }
  // Draws every line, every few lines, and after long stretches.
  for (const int every : {1, 3, 37, 64, 65, 200, 1000}) {
    Screen each_line_screen, now_and_then_screen;
    ProgressScreen each_line(each_line_screen, "T"), now_and_then(now_and_then_screen, "T");
    each_line.draw();
    now_and_then.draw();
    unsigned seed = 7;
    for (int i = 0; i < 700; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Mostly the common widths, now and then a wide or odd one.
      const std::size_t common[] = {0, 1, 2, 5, 6, 7, 8, 13};
      const std::size_t k = (seed >> 16) % 8 == 0 ? (seed >> 19) % std::size(sizes)
                                                  : common[(seed >> 19) % std::size(common)];
      FileRecord r = blank_file_record();
      assign(r.filename, i % 7 == 0 ? "" : "F" + std::to_string(i) + ".ZIP");
      std::memcpy(r.size_text, sizes[k], 5);
      r.dl_factor = static_cast<std::int16_t>(factors[k]);
      for (ProgressScreen* p : {&each_line, &now_and_then}) {
        p->set_entry(r);
        p->set_time_left(static_cast<long>((seed >> 8) % 100000) / (1 + i % 5 * 10));
      }
      each_line.draw_values();
      if (i % every == 0) now_and_then.draw_values();
    }
    now_and_then.draw_values();
    for (int row = 11; row <= 17; ++row)
      EXPECT_EQ(now_and_then_screen.row_text(row), each_line_screen.row_text(row))
          << "row " << row << ", drawn every " << every;
  }
}

// What the Size and DL Factor fields show of one entry on a fresh screen, by
// the full reading of a size text: its leading number, whole numbers in
// decimal, any other as printf's %g does, then "K  "; the factor in
// decimal, then two blanks.
std::string size_shown(const char (&text)[5]) {
  const double v = leading_number(std::string_view(text, 5));
  const auto whole = static_cast<long long>(v);
  char buf[40];
  if (static_cast<double>(whole) == v)
    std::snprintf(buf, sizeof buf, "%lld", whole);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return std::string(buf) + "K  ";
}

TEST(ProgressScreen, SizeAndFactorShowTheFullReadingOfEveryText) {
  // Every size text over blanks, digits (zeros among them), a point, a
  // sign, a letter and a zero byte, each with the factor of its own number
  // (the usual entry, whose digits both fields share), a factor one more,
  // 0 and a negative one.
  constexpr char kAlphabet[] = {' ', '0', '3', '9', '.', '-', 'k', '\0'};
  constexpr std::size_t kLetters = sizeof kAlphabet;
  Screen screen;
  ProgressScreen progress(screen, "T");
  std::size_t shared = 0;
  for (std::size_t k = 0; k < kLetters * kLetters * kLetters * kLetters * kLetters; ++k) {
    FileRecord r = blank_file_record();
    for (std::size_t i = 0, rest = k; i < 5; ++i, rest /= kLetters)
      r.size_text[i] = kAlphabet[rest % kLetters];
    const std::string size = size_shown(r.size_text);
    const double own = leading_number(std::string_view(r.size_text, 5));
    for (const double factor : {own, own + 1, 0.0, -7.0}) {
      if (!(factor >= -32768 && factor <= 32767 && factor == static_cast<int>(factor))) continue;
      r.dl_factor = static_cast<std::int16_t>(factor);
      progress.draw();
      progress.set_entry(r);
      progress.draw_values();
      const std::string factor_text = std::to_string(r.dl_factor) + "  ";
      ASSERT_EQ(screen.row_text(14).substr(15, size.size()), size)
          << "[" << std::string(r.size_text, 5) << "] factor " << r.dl_factor;
      ASSERT_EQ(screen.row_text(16).substr(15, factor_text.size()), factor_text)
          << "[" << std::string(r.size_text, 5) << "] factor " << r.dl_factor;
      if (size.substr(0, size.size() - 3) == factor_text.substr(0, factor_text.size() - 2))
        ++shared;
    }
  }
  EXPECT_GT(shared, 1000u);
}

TEST(EndOfRun, CompleteWhenFewerThanTenBytesAreLeft) {
  struct Case {
    std::uint64_t position, length;
    bool complete;
  };
  const Case cases[] = {{0, 0, true},      {5, 10, true},      {990, 1000, false},
                        {991, 1000, true}, {1000, 1000, true}, {0, 11, false}};
  for (const Case& c : cases)
    EXPECT_EQ(run_complete(c.position, c.length), c.complete) << c.position << "/" << c.length;
  EXPECT_EQ(percent_read(250, 1000), 25);
  EXPECT_EQ(percent_read(0, 0), 100);
}

TEST(EndOfRun, TimeLeftScalesTheElapsedTimeByWhatIsLeft) {
  EXPECT_EQ(time_left_estimate(100, 110, 250, 1000), 30);
  EXPECT_EQ(time_left_estimate(86390, 10, 500, 1000), 20);  // across midnight
  EXPECT_EQ(time_left_estimate(0, 5000, 1, 1000000000), 99999);
  EXPECT_EQ(time_left_estimate(0, 1, 0, 1000), 99999);
  EXPECT_EQ(time_left_estimate(0, 1, 1000, 1000), 0);
}

}  // namespace
}  // namespace ruk
