// The tag line of row 25: what it sums, within its 80 columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "file_records.h"
#include "fixed_text.h"
#include "full_data.h"
#include "screen.h"
#include "tags.h"

namespace ruk::viewer {
namespace {

// The tag line keeps its keys within the 80 columns whatever it sums: a
// size of gigabytes in G, a time of days in days.
TEST(TagPanel, KeepsWithinItsRowWhateverItSums) {
  const struct {
    int files;
    std::uint64_t bytes;  // each
    long bps;
    const char* summed;
  } cases[] = {
      {1, 5421137920ULL, 115200, "Tagged: 1 file, 5.1G, 5.5 day at 115200 bps"},
      {2, 900000, 19200, "Tagged: 2 files, 1758K, 15.7 min at 19200 bps"},
      {9999, 999ULL << 30, 300, "Tagged: 9999 files, 9755T, 11329133.8 yr at 300 bps"},
  };
  for (const auto& c : cases) {
    TagList tags;
    FullData full;
    full.bytes = c.bytes;
    for (int k = 1; k <= c.files; ++k)
      tags.toggle(1, k, testing::entry("F.ZIP", "   1", "Mar 93", "f", 1), full, "Games");
    Screen screen;
    draw_tag_panel(screen, tags, c.bps);
    const std::string row = screen.row_text(Screen::kRows);
    EXPECT_EQ(row.find(c.summed), 1U) << row;
    EXPECT_EQ(std::string(trim_right(row)).substr(trim_right(row).size() - 10), "D-Download")
        << row;
  }
}

}  // namespace
}  // namespace ruk::viewer
