/*
 * Runs the area picker over scripted keys and checks the list it draws, the area it ends on and
 * the choice it returns. A test first calls load, which writes an area list into a temporary
 * directory and draws the opening screen, then queues keys on the console and starts run_picker.
 * When the script runs out the console throws std::logic_error, which is how a test gets out of a
 * picker still waiting for a key. The screen and the state keep what the picker left there, and
 * the checks read them afterwards.
 */
#include "picker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "area_loader.h"
#include "banner.h"
#include "file_records.h"
#include "keys.h"
#include "temp_dir.h"
#include "test_console.h"
#include "test_files.h"

namespace ruk::viewer {
namespace {

using ruk::testing::numbered_records;
using ruk::testing::TempDir;
using ruk::testing::TestConsole;
using ruk::testing::write_area_list;
using ruk::testing::write_file;
using ruk::testing::write_listing;

// What one of the nine rows 8 to 16 of the list shows.
struct Row {
  enum Kind { kBlank, kRule, kName, kBar } kind;
  // Counted from 1; it stays 0 for blank rows and rules, which belong to no area.
  int area = 0;
};
constexpr Row blank{Row::kBlank}, rule{Row::kRule};
Row name(int a) {
  return {Row::kName, a};
}
Row bar(int a) {
  return {Row::kBar, a};
}

// Records the "No files" message as it stands while the pause runs.
class PausingConsole : public TestConsole {
 public:
  std::vector<std::string> shown_during_pause;
  std::vector<double> pauses;
  // The message is read before the base class sleeps. Both vectors grow by one entry per call, so
  // a wait made of several short sleeps leaves several entries.
  void sleep(double seconds) override {
    shown_during_pause.push_back(text(18, 30, 50));
    pauses.push_back(seconds);
    TestConsole::sleep(seconds);
  }
};

class PickerTest : public ::testing::Test {
 protected:
  // The list has to be on disk before it is opened, and the names are loaded from the state made
  // here. Calling load again replaces the state, so a loop can use it for one case after another.
  // The tail is put after the last record as raw bytes.
  void load(const std::vector<std::string>& names, const std::string& tail = "") {
    area_names = names;
    write_area_list(names, tail);
    state.emplace(AreaList::open_read_only());
    draw_banner_screen(console.screen(), *state);
    load_area_names(console.screen(), *state);
  }
  static std::vector<std::string> numbered(int n) {
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k) names.push_back("Area " + std::to_string(k));
    return names;
  }
  // Runs the picker over the scripted keys; it is left waiting for more.
  void run_until_keys_run_out() { EXPECT_THROW(run_picker(console, *state), std::logic_error); }

  void expect_rows(const std::vector<Row>& rows) {
    // A failed ASSERT returns from this helper, so the loop below cannot index past the end of a
    // shorter vector.
    ASSERT_EQ(rows.size(), 9u);
    const Screen& s = console.screen();
    for (int i = 0; i < 9; ++i) {
      const int r = 8 + i;
      SCOPED_TRACE("row " + std::to_string(r));
      const Row& row = rows[i];
      std::string expected;
      // Names, rules and blank rows share these colours; the bar's case alone changes them.
      int fg = 1, bg = 7;
      switch (row.kind) {
        case Row::kBlank:
          expected = std::string(42, ' ');
          break;
        case Row::kRule:
          expected = std::string(42, '=');
          fg = 1;
          break;
        case Row::kName:
          expected = centred_area_name(padded(row.area));
          break;
        case Row::kBar:
          expected = centred_area_name(padded(row.area));
          fg = 15;
          bg = 1;
          break;
      }
      // The text is compared over the full 42 columns, the background at both ends of the row, and
      // the foreground at its first column.
      EXPECT_EQ(console.text(r, 20, 61), expected);
      EXPECT_EQ(s.cell(r, 20).fg, fg);
      EXPECT_EQ(s.cell(r, 20).bg, bg);
      EXPECT_EQ(s.cell(r, 61).bg, bg);
      // Columns 19 and 62 belong to the bar on row 12 and to the box elsewhere.
      const Cell edge = r == 12 ? Cell{' ', 15, 1} : Cell{' ', 8, 7};
      EXPECT_EQ(s.cell(r, 19), edge);
      EXPECT_EQ(s.cell(r, 62), edge);
    }
  }
  // Areas count from 1 and the vector from 0. A number outside the list makes at() throw instead
  // of comparing against a wrong name.
  std::string padded(int area) const {
    std::string n = area_names.at(area - 1);
    n.resize(42, ' ');
    return n;
  }

  // Declared first, so the directory exists before the other members are made and is destroyed
  // after them, the state opened from it included.
  TempDir dir;
  PausingConsole console;
  // Empty until load has written a list to open.
  std::optional<ViewerState> state;
  std::vector<std::string> area_names;
};

TEST_F(PickerTest, OneAreaBetweenBothRulesUpAndDownRedrawTheSame) {
  load({"Games"});
  const std::vector<Row> picture = {blank, blank, blank, rule, bar(1), rule, blank, blank, blank};
  draw_area_list(console.screen(), *state);
  expect_rows(picture);
  console.press(key::kDown).press(key::kUp).press(key::kUp);
  run_until_keys_run_out();
  EXPECT_EQ(state->current_area, 1);
  expect_rows(picture);
}

TEST_F(PickerTest, ListScrollsUnderTheBarWithTheRulesAtTheEnds) {
  // The bar stays on row 12 and the list moves under it, so row r shows area current + r - 12. A
  // rule stands where area 0 or the area after the last would be, with blanks beyond it. With 12
  // areas and 9 Down, area 10 is on row 12, area 12 on row 14, the rule on row 15 and a blank on
  // row 16.
  const struct {
    int areas, downs;
    std::vector<Row> rows;
  } cases[] = {
      {12, 0, {blank, blank, blank, rule, bar(1), name(2), name(3), name(4), name(5)}},
      {12, 3, {rule, name(1), name(2), name(3), bar(4), name(5), name(6), name(7), name(8)}},
      {12, 4, {name(1), name(2), name(3), name(4), bar(5), name(6), name(7), name(8), name(9)}},
      {12, 11, {name(8), name(9), name(10), name(11), bar(12), rule, blank, blank, blank}},
      // Down at the last area stays there.
      {12, 14, {name(8), name(9), name(10), name(11), bar(12), rule, blank, blank, blank}},
      {12, 9, {name(6), name(7), name(8), name(9), bar(10), name(11), name(12), rule, blank}},
      // No limit on the number of areas.
      {600, 599, {name(596), name(597), name(598), name(599), bar(600), rule, blank, blank, blank}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.areas) + " areas, " + std::to_string(c.downs) + " Down");
    // A new console drops the screen and the recorded calls of the case before.
    console = PausingConsole{};
    load(numbered(c.areas));
    for (int i = 0; i < c.downs; ++i) console.press(key::kDown);
    run_until_keys_run_out();
    EXPECT_EQ(state->current_area, std::min(c.downs + 1, c.areas));
    expect_rows(c.rows);
  }
}

TEST_F(PickerTest, BlankNameIsAnEmptyRowThatCanBeChosen) {
  load({"First", "", "Third"});
  console.press(key::kDown).press(key::kEnter);
  run_until_keys_run_out();
  expect_rows({blank, blank, rule, name(1), bar(2), name(3), rule, blank, blank});
  // Enter looked for the listing of area 2.
  ASSERT_FALSE(console.shown_during_pause.empty());
  EXPECT_EQ(console.shown_during_pause[0], "No files in this Area");
}

TEST_F(PickerTest, PartialTailIsNeverShownOrSelectable) {
  load(numbered(3), "Tail of a cut record");
  // The third Down would land on a fourth area if the tail counted as a record.
  console.press(key::kDown).press(key::kDown).press(key::kDown);
  run_until_keys_run_out();
  EXPECT_EQ(state->current_area, 3);
  expect_rows({blank, rule, name(1), name(2), bar(3), rule, blank, blank, blank});
}

TEST_F(PickerTest, NoFilesStaysUntilTenSecondsPassWithoutAKey) {
  load(numbered(8));
  write_file("Dir3a", "");  // empty listing
  // Taken after the test's own files are written, so the comparison at the end shows that looking
  // for a missing listing creates nothing.
  const auto before = dir.entries();
  console.press(key::kDown).press(key::kEnter);  // area 2: no listing at all
  run_until_keys_run_out();
  ASSERT_FALSE(console.pauses.empty());
  for (const std::string& shown : console.shown_during_pause)
    EXPECT_EQ(shown, "No files in this Area");
  double paused = 0;
  for (double p : console.pauses) paused += p;
  EXPECT_NEAR(paused, 10.0, 0.2);  // the polls take the rest
  EXPECT_EQ(console.text(18, 30, 50), std::string(21, ' '));
  // Removing the message leaves its colours in columns 30 to 50; column 29, just outside, has
  // another foreground.
  for (int col : {30, 50}) EXPECT_EQ(console.screen().cell(18, col), (Cell{' ', 15, 1}));
  EXPECT_EQ(console.screen().cell(18, 29), (Cell{' ', 11, 1}));
  EXPECT_EQ(state->current_area, 2);
  EXPECT_EQ(dir.entries(), before);
}

TEST_F(PickerTest, NoFilesGoesAtAKeyWhichThenActs) {
  load(numbered(8));
  // Area 2 has no listing and area 3 an empty one, so the two Enters cover both ways to the
  // message.
  write_file("Dir3a", "");
  console.press(key::kDown).press(key::kEnter).press(key::kDown);  // area 2, then on to 3
  console.press(key::kEnter).type("x");  // area 3: the message, then a key that does nothing
  run_until_keys_run_out();
  EXPECT_TRUE(console.pauses.empty());  // each key came at once
  EXPECT_EQ(console.text(18, 30, 50), std::string(21, ' '));
  EXPECT_EQ(state->current_area, 3);
  EXPECT_EQ(console.text(12, 20, 61), centred_area_name(padded(3)));
}

TEST_F(PickerTest, PageKeysHomeEndAndTypedNumbers) {
  struct Case {
    std::vector<Key> keys;
    std::string typed;
    long area;
    std::size_t tones;
  };
  const Key k1 = Key::character('1'), k2 = Key::character('2'), k5 = Key::character('5'),
            k9 = Key::character('9'), k0 = Key::character('0');
  // A page is nine areas: four PgDn go 1, 10, 19, 28 and then stop at 30, and PgUp from 30 gives
  // 21. A fourth digit is ignored, so 1259 is taken as 125, which is beyond the 30 areas and
  // sounds a tone.
  const Case cases[] = {
      {{key::kPgDn}, "", 10, 0},
      {{key::kPgDn, key::kPgDn, key::kPgDn, key::kPgDn}, "", 30, 0},
      {{key::kEnd}, "", 30, 0},
      {{key::kEnd, key::kPgUp}, "", 21, 0},
      {{key::kDown, key::kDown, key::kPgUp}, "", 1, 0},
      {{key::kEnd, key::kHome}, "", 1, 0},
      {{k2, k5, key::kEnter}, "", 25, 0},
      {{k5, key::kEnter}, "", 5, 0},
      {{k9, k9, key::kEnter}, "", 1, 1},                   // no area 99: a tone
      {{k1, k2, key::kEsc}, "", 1, 0},                     // Esc drops the number
      {{k1, k2, key::kBackspace, key::kEnter}, "", 1, 0},  // back to 1
      {{k1, k2, k5, k9, key::kEnter}, "", 1, 1},           // three digits at most: 125
      {{k2}, "Go to area: 2", 1, 0},                       // shown while typed
      {{k2, k0}, "Go to area: 20", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area) + " " + c.typed);
    console = PausingConsole();
    load(numbered(30));
    // Area 1 gets a record so that an Enter which ended a number and also opened the area would
    // clear the screen and fail the check of row 12.
    write_listing(1, numbered_records(1));
    for (const Key k : c.keys) console.press(k);
    try {
      run_picker(console, *state);
    } catch (const std::logic_error&) {
    }
    EXPECT_EQ(state->current_area, c.area);
    EXPECT_EQ(console.tones.size(), c.tones);
    std::string message = c.typed;
    message.resize(21, ' ');
    EXPECT_EQ(console.text(18, 30, 50), message);
    EXPECT_EQ(console.text(12, 20, 61), centred_area_name(padded(c.area)));
  }
}

TEST_F(PickerTest, EnterOnAnAreaWithRecordsClearsTheScreenForTheBrowser) {
  load(numbered(12));
  write_listing(12, numbered_records(3));
  console.press(key::kDown);
  // Ten more after the one above: eleven Downs lead from area 1 to area 12.
  for (int i = 0; i < 10; ++i) console.press(key::kDown);
  console.press(key::kEnter);
  EXPECT_EQ(run_picker(console, *state), PickerChoice::kOpen);
  EXPECT_EQ(state->current_area, 12);
  EXPECT_TRUE(console.pauses.empty());
  const Screen& s = console.screen();
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int col = 1; col <= Screen::kCols; ++col)
      ASSERT_EQ(s.cell(r, col), (Cell{' ', 4, 0})) << r << "," << col;
  // The colours left set for the next output differ from those of the cleared cells, so both are
  // checked.
  EXPECT_EQ(s.fg(), 0);
  EXPECT_EQ(s.bg(), 7);
}

TEST_F(PickerTest, EscClearsTheScreenInBrightWhiteOnBlack) {
  load(numbered(2));
  console.press(key::kDown).press(key::kEsc);
  EXPECT_EQ(run_picker(console, *state), PickerChoice::kQuit);
  const Screen& s = console.screen();
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int col = 1; col <= Screen::kCols; ++col)
      ASSERT_EQ(s.cell(r, col), (Cell{' ', 15, 0})) << r << "," << col;
}

}  // namespace
}  // namespace ruk::viewer
