// Real listings of the time (tests/compilers/fixtures, see SOURCES.md there)
// compiled as a sysop would.
#include <gtest/gtest.h>

#include <filesystem>

#include "compiler_test_support.h"
#include "rukdor_run.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

std::string fixture(const std::string& name) {
  return read_file(std::string(RUK_COMPILER_FIXTURES) + "/" + name);
}

TEST(RealListings, PcboardDirWithHeaderAndContinuationLines) {
  TempDir dir;
  write_file("DIR2", fixture("pcb-dir-btn.txt"));
  // The area title, the column titles and the blank line under them.
  write_file("Arealist.Dat", area_record("", 0) + area_record("Telecom News", 3));
  TestConsole console;
  const RunResult r = run_like_main(run_rukdor, rukdor_usage(), console, {"DIR2", "2"});
  ASSERT_EQ(r.status, 0);
  const auto records = records_of("Dir2a");
  ASSERT_EQ(records.size(), 89u);  // 92 lines, 3 skipped, no fillers
  // The indented free-text line is stored like any other line.
  // Its date columns hold " be down": no month number, the "year" is "wn".
  EXPECT_EQ(records[0],
            record("  (All BTNxx", "x.xx", " wn", "aded without using up your time)", 0));
  EXPECT_EQ(records[2],
            record("BTN001.ZIP", "  22", "Feb 92", "1st issue of BTN, Volume 1 Issue 1", 22));
  const std::pair<std::size_t, std::string> picks[] = {
      {78,
       record("BTN043.TXT", "  84", "Jan 92", "BTN in text format, for those with machines", 84)},
      {79, record("", "", "Jan 92", "that won't handle ZIP files.", 0)},
      {85, record("", "", "Mar 92", "Anniversary Issue, Wowie Zowie! (Ascii)", 0)},
      {88, record("BTNNDX01.ZIP", "  15", "Aug 89", "BTN Index #1        (ZIP Format)", 15)},
  };
  for (const auto& [index, expected] : picks) EXPECT_EQ(records[index], expected) << index;
  EXPECT_EQ(console.text(5, 16, 27), "Telecom News");
  EXPECT_EQ(console.text(11, 16, 27), "BTNNDX01.ZIP");
}

TEST(RealListings, WildcatMasterListAroundAnAreaMarker) {
  TempDir dir;
  write_file("MBFILE.TXT", fixture("wildcat-master-excerpt.txt"));
  TestConsole console;
  const RunResult r =
      run_like_main(run_rukms, rukms_usage(), console, {"mbfile.txt", "3", "/L", "/A"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file("Arealist.Dat"), std::string(88, '\0') + area_record("Word Processing", 0));
  // The entries before the first marker are dropped with it; the blank line
  // after the marker is the line /A skips. This list has no date column, so
  // the date columns (20-27) hold the start of the description: no month
  // number, and the "years" of the first lines (" U", "de", "de" ...) pile
  // up in the carried month text, the dropped lines' included.
  const auto records = records_of("Dir3a");
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0], record("1124WP51.ZIP", "  11", "  U de d",
                               "ct 5.1 document that will print comparisons of all ", 11));
  EXPECT_EQ(records[1], record("301MACRO.ZIP", " 471", "  U de d", "ct Office v3.01 Macros.", 471));
  for (const std::string& rec : records) EXPECT_EQ(rec.substr(17, 8), "  U de d");
}

}  // namespace
}  // namespace ruk
