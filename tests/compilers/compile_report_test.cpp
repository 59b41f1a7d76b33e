// The compile report's warning lines and summary: ten of a kind then how
// many more, the entries held before a first marker either dropped or kept.
#include "compile_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruk {
namespace {

// Two kinds go in, 13 of one and 1 of the other. The first kind gives ten lines and one "more"
// line for the remaining 3, the second gives one line, so 10 + 1 + 1 = 12. The "more" line closes
// its own kind before the next begins. The count is not cut by the limit: 13 + 1 = 14.
TEST(CompileReport, KeepsTenOfAKindThenCountsTheRest) {
  CompileReport report;
  for (long n = 1; n <= 13; ++n) report.warn(Warning::no_month, n, "A.ZIP " + std::to_string(n));
  report.warn(Warning::size_not_number, 20, "B.ZIP \x1B\xB3");
  const std::vector<std::string> lines = report.warning_lines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "line 1: date with no month number: A.ZIP 1");
  EXPECT_EQ(lines[9], "line 10: date with no month number: A.ZIP 10");
  EXPECT_EQ(lines[10], "... and 3 more: date with no month number");
  // Bytes other than printable ASCII as their code page 437 characters.
  EXPECT_EQ(lines[11], "line 20: size that is no number: B.ZIP \u2190\u2502");
  EXPECT_EQ(report.warnings(), 14);
}

TEST(CompileReport, HeldEntriesAreDroppedByAMarkerOrKeptWithout) {
  CompileReport dropped;
  dropped.begin_holding();
  // Twelve entries pass the limit of ten, so dropping them also produces a "more" line, for 2.
  for (long n = 1; n <= 12; ++n) dropped.hold_entry(n, "E" + std::to_string(n));
  dropped.warn(Warning::no_month, 3, "E3");
  dropped.drop_held();
  dropped.warn(Warning::no_month, 40, "F.ZIP");
  EXPECT_EQ(dropped.warnings(Warning::dropped_before_marker), 12);
  EXPECT_EQ(dropped.warnings(Warning::no_month), 1);
  EXPECT_EQ(dropped.warning_lines().front(),
            "line 1: entry dropped before the first area marker: E1");
  EXPECT_EQ(dropped.warning_lines()[10],
            "... and 2 more: entry dropped before the first area marker");

  // Without a marker, holding ends with the entry's own warning intact and no
  // dropped_before_marker line beside it.
  CompileReport kept;
  kept.begin_holding();
  kept.hold_entry(1, "E1");
  kept.warn(Warning::size_not_number, 1, "E1");
  kept.keep_held();
  EXPECT_FALSE(kept.holding());
  EXPECT_EQ(kept.warning_lines(), std::vector<std::string>{"line 1: size that is no number: E1"});
}

TEST(CompileReport, SummaryLine) {
  CompileReport report;
  // One area leaves out the "N areas:" prefix. The totals are files, continuation lines and lines
  // passed over, in that order, and 0 takes the plural.
  report.areas = 1;
  report.totals = {1, 0, 2};
  EXPECT_EQ(report.summary(), "1 file, 0 continuation lines, 2 lines passed over");
  EXPECT_EQ(report.warnings_note(), "");
  report.areas = 3;
  report.totals = {1204, 31, 5};
  report.warn(Warning::no_month, 1, "x");
  EXPECT_EQ(report.summary(), "3 areas: 1204 files, 31 continuation lines, 5 lines passed over");
  EXPECT_EQ(report.warnings_note(), "1 warning: --check lists them");
}

TEST(CompileReport, FilesOfNoSizeAndNoDateBeforeTheFirstAreHeaderLines) {
  CompileReport report;
  // Area 1: two bare lines (line 2 a continuation, not told), then files.
  EXPECT_TRUE(report.leading_entry(1, 1, "  Our files", false));
  EXPECT_TRUE(report.leading_entry(1, 3, "  ---------", false));
  EXPECT_FALSE(report.leading_entry(1, 4, "A.ZIP", true));
  EXPECT_FALSE(report.leading_entry(1, 5, "B.ZIP", false));  // past the first file
  // Area 2 starts with a file: nothing to advise.
  EXPECT_FALSE(report.leading_entry(2, 1, "C.ZIP", true));
  EXPECT_EQ(report.warnings(Warning::no_size_no_date), 2);
  EXPECT_EQ(report.header_advice(),
            std::vector<std::string>{
                "area 1: lines 1 to 3 stand before its first file with a size or a date: if they "
                "are the listing's header, `rukarea skip 1 3` passes over them; compile again "
                "after it"});
  EXPECT_EQ(report.warning_lines().back(), report.header_advice().back());
}

}  // namespace
}  // namespace ruk
