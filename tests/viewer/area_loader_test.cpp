#include "area_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "banner.h"
#include "file_records.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::viewer {
namespace {

using ruk::testing::TempDir;
using ruk::testing::write_area_list;

std::vector<std::string> numbered_names(int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back("Area " + std::to_string(k));
  return names;
}

TEST(CentredAreaName, CentresOnTheTrimmedLengthAndKeepsLeadingBlanks) {
  const std::string name42(42, 'N');
  const struct {
    std::string name, centred;
  } cases[] = {
      {"Games", std::string(18, ' ') + "Games" + std::string(19, ' ')},
      {"  Games", std::string(18, ' ') + "  Games" + std::string(17, ' ')},
      {"Odd", std::string(19, ' ') + "Odd" + std::string(20, ' ')},
      {"", std::string(42, ' ')},
      {name42, name42},
  };
  for (const auto& c : cases) {
    std::string field = c.name;
    field.resize(42, ' ');  // as the 42-byte field holds it
    EXPECT_EQ(centred_area_name(field), c.centred) << '"' << c.name << '"';
  }
}

class AreaLoaderTest : public ::testing::Test {
 protected:
  void load(int records) {
    write_area_list(numbered_names(records));
    state.emplace(AreaList::open_read_only());
    draw_banner_screen(screen, *state);
    load_area_names(screen, *state);
  }
  void reload() {
    draw_banner_screen(screen, *state);
    load_area_names(screen, *state);
  }
  // Row 12, columns 45 to 64: the marks, then the blanks of the list box up
  // to its right tab in columns 63 and 64 unless the marks cover them.
  std::string marks() const { return screen.row_text(12).substr(44, 20); }
  static std::string beside_tab(const std::string& marks) {
    if (marks.size() >= 20) return marks;
    std::string s = marks + std::string(18 - std::min<std::size_t>(marks.size(), 18), ' ');
    return s + "\xC6\xCD";
  }

  TempDir dir;
  std::optional<ViewerState> state;
  Screen screen;
};

TEST_F(AreaLoaderTest, ProgressMarksAndTheCarriedRecordCounter) {
  const struct {
    int records;
    std::string first, second;  // marks from column 45 after each loading
    long counter_after_first;
  } cases[] = {
      // Fewer than ten records: the step is 0 and no mark is ever printed.
      {9, "..........]", "..........]", 10},
      // 10 to 19 records: every read marks, past the bracket.
      {12, "ooooooooooooo", "ooooooooooooo", 0},
      {19, std::string(20, 'o'), std::string(20, 'o'), 0},
      // Step 4 over 42 reads: ten marks and 2 left over, which makes the
      // next loading mark after its second read and cover the bracket.
      {41, "oooooooooo]", "ooooooooooo", 2},
      {100, "oooooooooo]", "oooooooooo]", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    TempDir fresh;  // each case its own list
    write_area_list(numbered_names(c.records));
    state.emplace(AreaList::open_read_only());
    draw_banner_screen(screen, *state);
    load_area_names(screen, *state);
    EXPECT_EQ(marks(), beside_tab(c.first));
    EXPECT_EQ(state->record_counter, c.counter_after_first);
    EXPECT_EQ(screen.cell(12, 45), (Cell{static_cast<std::uint8_t>(c.first[0]), 0, 7}));
    reload();
    EXPECT_EQ(marks(), beside_tab(c.second));
  }
}

TEST_F(AreaLoaderTest, TableHoldsBlanksAroundTheCentredNames) {
  load(3);
  ASSERT_EQ(state->area_count, 3);
  const std::string blank(42, ' ');
  ASSERT_EQ(state->area_names.size(), 14u);  // entries 0 to N + 10
  for (int e : {1, 2, 3, 4, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(state->area_names[e], blank) << e;
  EXPECT_EQ(state->area_names[5], centred_area_name("Area 1"));
  EXPECT_EQ(state->area_names[7], centred_area_name("Area 3"));
}

TEST_F(AreaLoaderTest, PartialTailIsNoAreaButCountsForTheMarks) {
  write_area_list(numbered_names(12), "Partial record");
  state.emplace(AreaList::open_read_only());
  draw_banner_screen(screen, *state);
  load_area_names(screen, *state);
  EXPECT_EQ(state->area_count, 12);
  EXPECT_EQ(state->area_names[17], std::string(42, ' '));
  EXPECT_EQ(marks(), beside_tab("ooooooooooooo"));
}

TEST_F(AreaLoaderTest, ManyAreasAndAShrunkListKeepTheCurrentAreaInTheTable) {
  load(600);
  EXPECT_EQ(state->area_names[604], centred_area_name("Area 600"));
  state->current_area = 600;
  write_area_list(numbered_names(20));
  state.emplace(AreaList::open_read_only());
  state->current_area = 600;
  reload();
  EXPECT_EQ(state->current_area, 20);
}

TEST_F(AreaLoaderTest, AHugeListIsReadOnlyUpToTheLastAreaNumber) {
  // 100 million records, sparse: the viewer must not read, or keep a name
  // for, a record past area 32767.
  write_area_list(numbered_names(2));
  std::filesystem::resize_file("Arealist.Dat", 100'000'000ull * kAreaRecordSize);
  state.emplace(AreaList::open_read_only());
  draw_banner_screen(screen, *state);
  load_area_names(screen, *state);
  EXPECT_EQ(state->area_count, kLastArea);
  EXPECT_EQ(state->area_names.size(), static_cast<std::size_t>(kLastArea + 11));
  EXPECT_EQ(state->area_names[6], centred_area_name("Area 2"));
  // The marks are a tenth of the areas read: ten of them.
  EXPECT_EQ(marks(), beside_tab("oooooooooo]"));
  state->current_area = kLastArea;
  reload();
  EXPECT_EQ(state->current_area, kLastArea);
}

}  // namespace
}  // namespace ruk::viewer
