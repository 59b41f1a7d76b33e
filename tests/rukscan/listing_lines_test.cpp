// The PCBoard lines rukscan writes and reads back.
#include "listing_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ruk::scan;

// Each size fills eight columns. A plain count is right-aligned to the eighth; with a unit, the
// letter stands in the seventh and the eighth is blank. The division rounds up, so one byte past
// 999 M already gives 1G, and 5,000,000,000,000 bytes, about 4,657 G, are held at 999G.
TEST(SizeColumns, BytesUpToSevenDigitsThenTheRecordsSizeFormWithItsUnit) {
  struct Case {
    std::uint64_t bytes;
    const char* columns;
  };
  const Case cases[] = {
      {0, "       0"},
      {482113, "  482113"},
      {9999999, " 9999999"},
      {10000000, "  9766K "},  // 9765.625 K
      {10238976, "  9999K "},  // 9999 K exactly
      {10238977, "    10M "},  // 10,000 K and more: M
      {19000000, "    19M "},
      {1047527424ULL, "   999M "},
      {1047527425ULL, "     1G "},
      {5000000000000ULL, "   999G "},  // the largest the record holds
  };
  for (const Case& c : cases) EXPECT_EQ(size_columns(c.bytes), c.columns) << c.bytes;
}

TEST(EntryText, TheColumnsRukdorReads) {
  ListingEntry e{"ASTRO21.ZIP", 482113, 0, "Astronomy lab", {continuation_line("star charts")}};
  std::tm t{};
  t.tm_year = 93;
  t.tm_mon = 1;
  t.tm_mday = 11;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  e.modified = std::mktime(&t);
  EXPECT_EQ(entry_text(e),
            "ASTRO21.ZIP    482113  02-11-93  Astronomy lab\r\n"
            "                               | star charts\r\n");
  // Without text the line must end right after the date, with no trailing blanks from the gap
  // before a description.
  e.first_text.clear();
  e.more_lines.clear();
  EXPECT_EQ(entry_text(e), "ASTRO21.ZIP    482113  02-11-93\r\n");
}

// The limit counts the first line too: of three lines with a limit of 2, one goes beside the date,
// one becomes a continuation line and the third is dropped.
TEST(MakeEntry, AtMostMaxLinesInAll) {
  const ListingEntry e = make_entry("A.ZIP", 1, 0, {"one", "two", "three"}, 2);
  EXPECT_EQ(e.first_text, "one");
  EXPECT_EQ(e.more_lines, (std::vector<std::string>{continuation_line("two")}));
}

TEST(ReadListing, HeaderLinesEntriesAndTheLinesUnderThem) {
  const std::string text =
      "   Games of the board\r\n"
      "FILENAME.EXT    SIZE  DATE      DESCRIPTION\r\n"
      "ASTRO21.ZIP    482113  02-11-93  Astronomy lab\r\n"
      "                               | star charts\r\n"
      "----- a ruler the sysop typed\r\n"
      "BIG.ISO           19M   3/04/93  Big\n"
      "NODESC.TXT         12  12-30-92\r"
      "SHORT.TXT 12 12-30-92 not in the columns\r\n";
  const OldListing l = read_listing(text);
  // The text above the first entry keeps its line ends, so that it can be written back byte for
  // byte.
  EXPECT_EQ(l.header, "   Games of the board\r\nFILENAME.EXT    SIZE  DATE      DESCRIPTION\r\n");
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_EQ(l.entries[0].name, "ASTRO21.ZIP");
  EXPECT_EQ(l.entries[0].first_text, "Astronomy lab");
  EXPECT_EQ(l.entries[0].more_lines,
            (std::vector<std::string>{"                               | star charts",
                                      "----- a ruler the sysop typed"}));
  EXPECT_EQ(l.entries[1].name, "BIG.ISO");
  EXPECT_EQ(l.entries[1].first_text, "Big");
  EXPECT_EQ(l.entries[2].name, "NODESC.TXT");
  EXPECT_EQ(l.entries[2].first_text, "");
  // SHORT.TXT has a name, a size and a date, but out of their columns, so it counts as text under
  // the entry before it. That entry ends in a bare CR and BIG.ISO in a bare LF; both end a line as
  // CR LF does.
  EXPECT_EQ(l.entries[2].more_lines,
            (std::vector<std::string>{"SHORT.TXT 12 12-30-92 not in the columns"}));
  EXPECT_EQ(read_listing("only a header\r\n").header, "only a header\r\n");
}

}  // namespace
