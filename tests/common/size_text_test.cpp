#include "size_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ruk {
namespace {

std::string text_of(const SizeField& f) {
  return std::string(f.text, sizeof f.text);
}

// Every form a size is written in, at the edges where one form gives way to
// the next, and what the viewer reads back from it.
TEST(SizeField, WritesEachFormAndReadsItBack) {
  struct Case {
    long long kilobytes;
    const char* text;
    std::int16_t factor;
    long total;     // the totals' addend
    long download;  // the K of the download times
  };
  const Case cases[] = {
      {0, "   0", 0, 0, 0},
      {12, "  12", 12, 12, 12},
      {9999, "9999", 9999, 9999, 9999},
      {10000, " 10M", 10000, 10240, 10000},         // 9.77 M rounded up
      {12288, " 12M", 12288, 12288, 12288},         // exact: the factor holds it
      {32767, " 32M", 32767, 32768, 32768},         // saturated: the text is read
      {700 * 1024, "700M", 32767, 716800, 716800},  // the 700M
      {999 * 1024, "999M", 32767, 1022976, 1022976},
      {999 * 1024 + 1, "  1G", 32767, 1048576, 1048576},
      {4LL * 1024 * 1024, "  4G", 32767, 4194304, 4194304},
      {2000LL * 1024 * 1024, "999G", 32767, 999L * 1048576, 999L * 1048576},  // saturated
      {-5, "   0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const SizeField f = size_field_of_kilobytes(c.kilobytes);
    const std::string stored = text_of(f) + " ";
    EXPECT_EQ(text_of(f), c.text) << c.kilobytes;
    EXPECT_EQ(f.dl_factor, c.factor) << c.kilobytes;
    EXPECT_EQ(size_kilobytes(stored, f.dl_factor), c.total) << c.kilobytes;
    EXPECT_EQ(download_kilobytes(stored, f.dl_factor), c.download) << c.kilobytes;
  }
}

TEST(SizeField, BytesAreKilobytesRoundedUp) {
  EXPECT_EQ(kilobytes_of_bytes(0), 0);
  EXPECT_EQ(kilobytes_of_bytes(1), 1);
  EXPECT_EQ(kilobytes_of_bytes(1024), 1);
  EXPECT_EQ(kilobytes_of_bytes(1025), 2);
  EXPECT_EQ(kilobytes_of_bytes(55528), 55);
  EXPECT_EQ(kilobytes_of_bytes(-3), 0);
  EXPECT_EQ(text_of(size_field_of_bytes(73490)), "  72");
  EXPECT_EQ(text_of(size_field_of_bytes(734003200)), "700M");
}

// Records written before the unit form: a unit letter with a factor below
// 10,000 (a listing's own text in the size columns) reads as it always did,
// and so does a factor stored negative by a foreign writer.
TEST(SizeField, RecordsOfOldReadAsBefore) {
  struct Case {
    const char* text;
    std::int16_t factor;
    long total;
    long download;
    char unit;
  };
  const Case cases[] = {
      {" 12M ", 12, 12, 12, 0},
      {"700M ", 700, 700, 700, 0},
      {"  4G ", 9999, 4, 9999, 0},
      {"hisK ", 0, 0, 0, 0},
      {"31,K ", 31, 31, 31, 0},
      {"1234 ", 12345, 1234, 12345, 0},  // a longer number cut to four digits
      {"12M3 ", 12000, 12, 12000, 0},    // no unit form
      {"  12 ", -1, 12, 65535, 0},       // above 32767 from a foreign writer
      {" 12M ", 12288, 12288, 12288, 'M'},
      {"  4G ", 32767, 4194304, 4194304, 'G'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(size_kilobytes(c.text, c.factor), c.total) << c.text;
    EXPECT_EQ(size_kilobytes(c.text, c.factor) == size_kilobytes(c.text), c.unit == 0) << c.text;
    EXPECT_EQ(download_kilobytes(c.text, c.factor), c.download) << c.text;
    EXPECT_EQ(size_unit(c.text, c.factor), c.unit) << c.text;
  }
}

}  // namespace
}  // namespace ruk
