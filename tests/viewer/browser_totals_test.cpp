// The totals pass on entering an area: the "of" field counting while it
// runs, the total size, and N without filler records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_test_support.h"

namespace ruk::testing {
namespace {

class BrowserTotals : public ::testing::Test {
 protected:
  void enter(const std::vector<FileRecord>& records) {
    write_area_list({"Totals"});
    write_listing(1, records);
    viewer::ViewerState state = viewer_on(1);
    Printer printer((dir.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(console, state, printer));
  }
  // The "of" field and the total-size field at every frame of the pass.
  std::vector<std::pair<std::string, std::string>> pass_frames() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Screen& s : console.frames_seen)
      out.emplace_back(BrowserConsole::text(s, 5, 25, 28), BrowserConsole::text(s, 6, 22, 28));
    return out;
  }
  TempDir dir;
  BrowserConsole console;
};

TEST_F(BrowserTotals, SumsTheSizeTextsAndCountsWhileReading) {
  enter({entry("A.ZIP", "  12 ", "Mar 93", "a", 99), entry("B.ZIP", " 300 ", "Mar 93", "b", 1),
         entry("C.ZIP", "   5 ", "Mar 93", "c", 7)});
  // Frames of the first and the last record.
  using Frames = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pass_frames(), (Frames{{"   1", "    12K"}, {"   3", "   317K"}}));
  EXPECT_EQ(console.text(5, 25, 28), "   3");
  EXPECT_EQ(console.text(6, 22, 28), "   317K");
}

// Sizes of 10,000 K and more stored with a unit letter: the total counts
// "700M" as 716,800 K, the download times of a saturated factor come from
// the size field, and the size cell shows the figure; a record written
// before the unit form reads as the K it always did.
TEST_F(BrowserTotals, SizesWithAUnitAreReadInThatUnit) {
  enter({entry("BIG.ISO", "700M ", "Mar 93", "a", 32767),
         entry("MID.ZIP", " 12M ", "Mar 93", "b", 12288),
         entry("OLD.ZIP", " 12M ", "Mar 93", "c", 12)});  // written before: 12 K
  EXPECT_EQ(console.text(6, 22, 28), "   713M");          // 729,100 K
  EXPECT_EQ(console.text(6, 66, 73), " 4.5 day");         // 700M at 19200 bps
  EXPECT_EQ(console.text(15, 18, 23), " 700M ");
  EXPECT_EQ(console.text(16, 18, 23), "  12M ");
  EXPECT_EQ(console.text(17, 18, 23), "  12K ");
}

TEST_F(BrowserTotals, LongAreaShowsItsCountAtEveryFrame) {
  // 1000 records: a frame every 64 records, each showing the record it is at.
  std::vector<FileRecord> records(1000, entry("A.ZIP", "   1 ", "Mar 93", "a"));
  enter(records);
  const auto frames = pass_frames();
  ASSERT_EQ(frames.size(), 17U);  // records 1, 65, ..., 961 and 1000
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const long k = 1 + 64 * static_cast<long>(i);
    EXPECT_EQ(std::stol(frames[i].first), k);
    EXPECT_EQ(std::stol(frames[i].second.substr(0, 6)), k);
  }
  EXPECT_EQ(frames.back(), (std::pair<std::string, std::string>{"1000", "  1000K"}));
}

TEST_F(BrowserTotals, FillerRecordsAreReadButNotCounted) {
  std::vector<FileRecord> records = {entry("A.ZIP", "  12 ", "Mar 93", "a"),
                                     entry("", "", "", "continued"),
                                     entry("C.ZIP", "  0K ", "Mar 93", "c")};
  records.insert(records.end(), 5, filler_record());
  enter(records);
  // While reading, the "of" field counts every record, filler records too.
  using Frames = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pass_frames(), (Frames{{"   1", "    12K"}, {"   8", "    12K"}}));
  EXPECT_EQ(console.text(5, 25, 28), "   2");  // two files: one continued
}

}  // namespace
}  // namespace ruk::testing
