#include "listing_forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ruk {
namespace {

// Every month by each of its names, as records and listings write them,
// and the words that name none.
TEST(Months, EachNameLeadsToItsNumberAndBack) {
  for (int m = 1; m <= 12; ++m) {
    const std::string_view three = months::abbreviation(m);
    const std::string_view whole = months::kNames[static_cast<std::size_t>(m - 1)];
    EXPECT_EQ(months::of_abbreviation(three), m) << three;
    EXPECT_EQ(months::of_name(three), m) << three;
    EXPECT_EQ(months::of_name(whole), m) << whole;
    std::string upper(whole);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_EQ(months::of_name(upper), m) << upper;
    const char digits[] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
    EXPECT_EQ(months::of_digits(digits[0], digits[1]), m);
  }
  EXPECT_EQ(months::of_name("Sept"), 9);
  EXPECT_EQ(months::of_abbreviation("mar"), 0);  // a record's field keeps its case
  for (const char* none : {"", "Ma", "Marc", "Septe", "Janu", "Xyz", "Mayo"})
    EXPECT_EQ(months::of_name(none), 0) << none;
  EXPECT_EQ(months::abbreviation(0), "");
  EXPECT_EQ(months::abbreviation(13), "");
  EXPECT_EQ(months::of_digits('0', '0'), 0);
  EXPECT_EQ(months::of_digits('1', '3'), 0);
  EXPECT_EQ(months::of_digits(' ', '5'), 0);
}

// The dates the programs write read back as the compilers read them.
TEST(MonthFirstDates, WrittenDatesReadBack) {
  struct Case {
    int month, day, year;
    char separator;
    const char* text;
  };
  const Case cases[] = {
      {3, 18, 1992, dates::kPcboardSeparator, "03-18-92"},
      {12, 31, 2027, dates::kWildcatSeparator, "12/31/27"},
      {1, 1, 2000, dates::kPcboardSeparator, "01-01-00"},
      {10, 5, 1969, dates::kWildcatSeparator, "10/05/69"},
  };
  for (const Case& c : cases) {
    const std::string text = dates::month_first(c.month, c.day, c.year, c.separator);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), dates::kWidth);
    EXPECT_TRUE(dates::has_month_first_form(text)) << text;
    EXPECT_EQ(dates::month_number(text), c.month) << text;
  }
}

// The month numbers a date column may begin with, and the column forms.
TEST(MonthFirstDates, MonthNumbersAndForms) {
  struct Case {
    const char* text;
    int month;
    bool form;
  };
  const Case cases[] = {
      {"05-10-85", 5, true},  {" 5-10-85", 5, true}, {"5-10-85 ", 5, false}, {"5/10/85", 5, false},
      {"13-01-92", 0, true},  {"00-01-92", 0, true}, {"05-10/85", 5, false}, {"0a-01-92", 0, false},
      {"        ", 0, false}, {"", 0, false},        {"05", 5, false},       {" 0-10-85", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dates::month_number(c.text), c.month) << '"' << c.text << '"';
    EXPECT_EQ(dates::has_month_first_form(c.text), c.form) << '"' << c.text << '"';
  }
}

// A span's text as far as the line reaches.
TEST(ListingColumns, TextInTakesWhatTheLineHolds) {
  EXPECT_EQ(text_in("ABCDEFGH", {3, 4}), "CDEF");
  EXPECT_EQ(text_in("ABCDEFGH", {7, 4}), "GH");
  EXPECT_EQ(text_in("ABCDEFGH", {8, 1}), "H");
  EXPECT_EQ(text_in("ABCDEFGH", {9, 1}), "");
  EXPECT_EQ(text_in("", pcboard::kName), "");
}

// The size columns rukscan writes for every size, and the unit form read
// back as rukdor reads it.
TEST(PcboardSizeColumns, WrittenSizesReadBack) {
  struct Case {
    std::uint64_t bytes;
    const char* columns;
    long long kilobytes;  // as unit_size_kilobytes() reads the size column; -1 for a count
  };
  const Case cases[] = {
      {0, "       0", -1},
      {9999999, " 9999999", -1},
      {10000000, "  9766K ", 9766},
      {19 * 1024 * 1024, "    19M ", 19 * 1024},
      {4ULL << 30, "     4G ", 4 * 1048576},
  };
  for (const Case& c : cases) {
    const std::string written = pcboard::size_columns(c.bytes);
    EXPECT_EQ(written, c.columns) << c.bytes;
    const std::string line = "NAME.EXT     " + written;
    EXPECT_EQ(pcboard::unit_size_kilobytes(text_in(line, pcboard::kSize)), c.kilobytes) << c.bytes;
  }
  for (const char* other : {"  97 6K", "      K", "  12.5M", " 1234567K", "   325,224", "  9766k"})
    EXPECT_EQ(pcboard::unit_size_kilobytes(other), -1) << other;
}

}  // namespace
}  // namespace ruk
