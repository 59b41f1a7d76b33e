// F1 and F3: what is found, in which order, the search panel's fields, and
// Esc during a search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_test_support.h"
#include "keys.h"

namespace ruk::testing {
namespace {

using viewer::ViewerState;

std::vector<FileRecord> described(const std::vector<std::string>& descriptions) {
  std::vector<FileRecord> v;
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    FileRecord r = numbered(static_cast<long>(i + 1));
    assign(r.description, descriptions[i]);
    v.push_back(r);
  }
  return v;
}

// 20 records whose descriptions hold "WORD" + k only where listed.
std::vector<FileRecord> twenty_with(const std::vector<long>& hits, const std::string& word) {
  std::vector<std::string> d(20, "nothing here");
  for (long k : hits) d[static_cast<std::size_t>(k - 1)] = "has " + word + " in it";
  return described(d);
}

long record_number(const Screen& s) {
  return std::stol(BrowserConsole::text(s, 5, 15, 18));
}
long first_on_page(const Screen& s) {
  return std::stol(BrowserConsole::text(s, 15, 8, 9));  // " FILEnn.ZIP"
}

class BrowserSearch : public ::testing::Test {
 protected:
  void open(const std::vector<FileRecord>& records) {
    write_area_list({"Search"});
    write_listing(1, records);
  }
  void browse() { ASSERT_TRUE(browse_until_idle(console, state, printer)); }
  BrowserConsole& f1(const std::string& typed) {
    console.press(key::kF1).type(typed).press(key::kEnter);
    return console;
  }
  BrowserConsole& f3() { return console.press(key::kF3); }

  TempDir dir;
  BrowserConsole console;
  ViewerState state = [] {
    write_area_list({"Search"});
    return viewer_on(1);
  }();
  Printer printer{(dir.path() / "lpt1").string(), true};
};

TEST_F(BrowserSearch, FoldsCaseAndKeepsTheTextInUpperCase) {
  open(described({"plain", "has ZIP inside", "Zip file", "a zip", "nothing"}));
  f1("zip").hold();
  f3().hold();
  f3().hold();
  f3().hold();
  browse();
  ASSERT_EQ(console.waits.size(), 5U);
  const long expected[] = {1, 2, 3, 4, 2};  // F3 reaches every hit, then wraps
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(record_number(console.waits[i]), expected[i]) << i;
  EXPECT_EQ(BrowserConsole::text(console.waits[1], 10, 22, 31), "zip       ");
  EXPECT_EQ(BrowserConsole::text(console.waits[2], 10, 22, 31), "ZIP       ");
  EXPECT_EQ(state.search_text, "ZIP");
  for (int col = 22; col <= 31; ++col) {
    EXPECT_EQ(console.waits[1].cell(10, col).fg, 1);
    EXPECT_EQ(console.waits[1].cell(10, col).bg, 3);
  }
}

TEST_F(BrowserSearch, ComparesByCharacterCodeFoldingOnlyAtoZ) {
  const struct {
    std::vector<std::string> descriptions;
    std::string typed;
    long found;  // 1: nothing found, the highlight stays on record 1
  } cases[] = {
      {{"first", "{brace}", "[bracket]"}, "[", 3},
      {{"first", "@home"}, "`", 1},
      {{"first", "HELLO world"}, "hello W", 2},
      {{"first", "xyz at the start"}, "XYZ", 2},
      {{"first", "Zap zebra ZIP"}, "zip", 2},  // false starts in both cases first
      {{"first", "ZAP zip"}, "ZIP", 2},
      {{"first", std::string(50, '.') + "END"}, "end", 2},  // all 53 characters
      {{"first", "word"}, "d  ", 2},       // trailing blanks belong to the description
      {{"first", "second"}, "", 1},        // an empty Enter searches nothing
      {{"target", "other"}, "target", 1},  // the current record is not examined first
  };
  for (const auto& c : cases) {
    TempDir fresh;
    BrowserConsole run;
    write_area_list({"Search"});
    write_listing(1, described(c.descriptions));
    run.press(key::kF1).type(c.typed).press(key::kEnter).hold();
    ViewerState s = viewer_on(1);
    Printer p((fresh.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(run, s, p));
    EXPECT_EQ(record_number(run.screen()), c.found) << "'" << c.typed << "'";
  }
}

TEST_F(BrowserSearch, HighCodesMatchOnlyThemselves) {
  // 0x82 is e acute, 0x90 E acute in code page 437.
  open(described({"first", "caf\x90", "caf\x82"}));
  state.search_text = "CAF\x82";
  f3().hold();
  browse();
  EXPECT_EQ(record_number(console.screen()), 3);
  EXPECT_EQ(console.text(10, 22, 25), "CAF\x82");
}

TEST_F(BrowserSearch, FillerRecordsAreNeverFound) {
  std::vector<FileRecord> records = numbered_records(3);
  records.insert(records.end(), 5, filler_record());
  open(records);
  console.press(key::kEnd);
  f1(" ").hold();
  browse();
  // Records 4 to 8 (fillers, all blanks behind their mark) are passed over;
  // the wrap pass finds record 1.
  EXPECT_EQ(record_number(console.screen()), 1);
}

TEST_F(BrowserSearch, WrapPassAndPagePlacement) {
  const struct {
    std::vector<long> hits;
    long start_current;  // brought to the first line of page 5..11 below
    long current, first;
  } cases[] = {
      {{5}, 5, 5, 5},     // only in the current record: not found
      {{3}, 5, 3, 3},     // found in the wrap pass, on the first line
      {{18}, 5, 18, 14},  // near the end the page starts at N - 6
  };
  for (const auto& c : cases) {
    TempDir fresh;
    BrowserConsole run;
    write_area_list({"Search"});
    write_listing(1, twenty_with(c.hits, "NEEDLE"));
    for (int i = 0; i < 10; ++i) run.press(key::kDown);  // current 11, page 5..11
    for (int i = 0; i < 6; ++i) run.press(key::kUp);     // current 5, first line
    run.press(key::kF1).type("needle").press(key::kEnter).hold();
    ViewerState s = viewer_on(1);
    Printer p((fresh.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(run, s, p));
    const Screen& before = run.waits[run.waits.size() - 2];
    ASSERT_EQ(first_on_page(before), 5);
    ASSERT_EQ(record_number(before), 5);
    EXPECT_EQ(record_number(run.screen()), c.current);
    EXPECT_EQ(first_on_page(run.screen()), c.first);
    EXPECT_EQ(run.screen().cell(static_cast<int>(15 + c.current - c.first), 3).bg, 1);
  }
}

TEST_F(BrowserSearch, RepeatedF3ReachesEveryHitAmongTheLastRecords) {
  open(twenty_with({15, 18, 20}, "NEEDLE"));
  f1("needle").hold();
  for (int i = 0; i < 3; ++i) f3().hold();
  browse();
  ASSERT_EQ(console.waits.size(), 5U);
  const long expected[] = {1, 15, 18, 20, 15};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(record_number(console.waits[i]), expected[i]) << i;
}

TEST_F(BrowserSearch, F3BeforeAnyF1FindsTheNextRecord) {
  open(numbered_records(20));
  f3().hold();
  browse();
  EXPECT_EQ(record_number(console.screen()), 2);
}

TEST_F(BrowserSearch, ProgressCountsInPercentOfAllRecords) {
  std::vector<std::string> d(200, "hay");
  d[199] = "needle";
  open(described(d));
  f1("needle").hold();
  browse();
  std::vector<std::string> progress;
  for (const Screen& s : console.frames_seen) {
    const std::string field = BrowserConsole::text(s, 12, 22, 25);
    if (field != "    ") progress.push_back(field);
  }
  // Records 2 to 200 show 1 to 100 percent: 25 at records 50 and 51.
  ASSERT_EQ(progress.size(), 100U);
  for (std::size_t i = 0; i < progress.size(); ++i) {
    const std::string p = std::to_string(i + 1) + "%";
    EXPECT_EQ(progress[i], p + std::string(4 - p.size(), ' '));
  }
  EXPECT_EQ(console.text(12, 22, 25), "    ");  // cleared after the hit
  EXPECT_EQ(record_number(console.screen()), 200);
}

// Nothing found is said in the panel, with the bell, until the next key;
// Esc in the field, and Enter on an empty one, search nothing and keep the
// last text.
TEST_F(BrowserSearch, NotFoundEscAndEmptyEnter) {
  open(twenty_with({10}, "NEEDLE"));
  f1("hay").hold();                                                  // waits[1]
  console.press(key::kDown).hold();                                  // waits[2]
  console.press(key::kF1).type("nee").press(key::kEsc).hold();       // waits[3]
  console.press(key::kF1).press(key::kEnter).hold();                 // waits[4]
  f3().hold();                                                       // waits[5]
  console.press(key::kF1).type("needle").press(key::kEnter).hold();  // waits[6]
  browse();
  ASSERT_EQ(console.waits.size(), 7U);
  const Screen& none = console.waits[1];
  // A blank on each side: neither the field nor the note runs into a label.
  EXPECT_EQ(BrowserConsole::text(none, 12, 6, 69),
            "  Complete   : [    ]          Not found" + std::string(24, ' '));
  EXPECT_EQ(none.cell(12, 37).fg, 1);
  EXPECT_EQ(record_number(none), 1);
  const std::string f5_help = "F5 - Print current record to LPT1";
  EXPECT_EQ(BrowserConsole::text(console.waits[2], 12, 37, 69), f5_help);
  EXPECT_EQ(console.waits[2].cell(12, 37).fg, 0);
  EXPECT_EQ(record_number(console.waits[2]), 2);
  for (std::size_t i : {3U, 4U}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record_number(console.waits[i]), 2);  // the highlight stays
    EXPECT_EQ(BrowserConsole::text(console.waits[i], 10, 22, 31), "HAY       ");
    EXPECT_EQ(BrowserConsole::text(console.waits[i], 12, 37, 69), f5_help);
  }
  EXPECT_EQ(BrowserConsole::text(console.waits[5], 12, 37, 45), "Not found");  // F3: HAY again
  EXPECT_EQ(record_number(console.waits[6]), 10);
  EXPECT_EQ(BrowserConsole::text(console.waits[6], 12, 37, 69), f5_help);
  // A tone for each search without a hit, as well as Enter's own.
  EXPECT_EQ(console.tones.size(), 5U);
}

// A hit in a continuation line makes its entry current; F3 then goes on
// after the entry's last line, so it is not held there.
TEST_F(BrowserSearch, HitsInContinuationLinesGoToTheirEntry) {
  open({numbered(1), entry("", "", "", "has NEEDLE"), entry("B.ZIP", "  1 ", "Mar 93", "NEEDLE"),
        numbered(4)});
  f1("needle").hold();
  f3().hold();
  f3().hold();
  browse();
  ASSERT_EQ(console.waits.size(), 4U);
  const long expected[] = {1, 2, 1, 2};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(record_number(console.waits[i]), expected[i]) << i;
  EXPECT_EQ(console.waits[2].cell(16, 3).bg, 1);  // the continuation line with its entry
}

TEST_F(BrowserSearch, EscStopsTheSearchAndOtherKeysAreDropped) {
  open(twenty_with({10}, "NEEDLE"));
  console.press(key::kDown);
  // Esc waits when the search starts: it stops at once.
  f3().press(key::kEsc).hold();
  browse();
  ASSERT_EQ(console.waits.size(), 3U);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(console.waits[2].row_text(row), console.waits[1].row_text(row)) << row;
  EXPECT_EQ(record_number(console.screen()), 2);

  // Two Downs typed during a search are read and dropped.
  BrowserConsole again;
  again.press(key::kF1).type("needle").press(key::kEnter);
  again.press(key::kDown).press(key::kDown).hold();
  ViewerState s = viewer_on(1);
  ASSERT_TRUE(browse_until_idle(again, s, printer));
  EXPECT_EQ(record_number(again.screen()), 10);
}

}  // namespace
}  // namespace ruk::testing
