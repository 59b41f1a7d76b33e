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
  TempDirectory dir;
  BrowserConsole console;
};

TEST_F(BrowserTotals, SumsTheSizeTextsAndCountsWhileReading) {
  enter({entry("A.ZIP", "  12 ", "Mar 93", "a", 99), entry("B.ZIP", " 300 ", "Mar 93", "b", 1),
         entry("C.ZIP", "   5 ", "Mar 93", "c", 7)});
  using Frames = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(pass_frames(), (Frames{{"   1", "    12K"}, {"   2", "   312K"}, {"   3", "   317K"}}));
  EXPECT_EQ(console.text(5, 25, 28), "   3");
  EXPECT_EQ(console.text(6, 22, 28), "   317K");
}

TEST_F(BrowserTotals, FillerRecordsAreReadButNotCounted) {
  std::vector<FileRecord> records = {entry("A.ZIP", "  12 ", "Mar 93", "a"),
                                     entry("", "", "", "continued"),
                                     entry("C.ZIP", "  0K ", "Mar 93", "c")};
  records.insert(records.end(), 5, filler_record());
  enter(records);
  const auto frames = pass_frames();
  ASSERT_EQ(frames.size(), 8U);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(std::stoi(frames[i].first), static_cast<int>(i + 1));
    EXPECT_EQ(frames[i].second, "    12K");
  }
  EXPECT_EQ(console.text(5, 25, 28), "   3");
}

}  // namespace
}  // namespace ruk::testing
