// Paging through an area: the keys' moves, the highlighted row, the record
// number field, and the lines of special records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_test_support.h"
#include "keys.h"

namespace ruk::testing {
namespace {

using viewer::ViewerState;

constexpr Key kUp = key::kUp, kDown = key::kDown, kPgUp = key::kPgUp, kPgDn = key::kPgDn,
              kHome = key::kHome, kEnd = key::kEnd;

// Builds the 14 characters of columns 3 to 16: a blank, the name padded to 12, a blank. Record 20
// gives FILE20.ZIP, 10 characters, so two blanks are added. k may have at most four digits; with
// five the name has 13 characters and the unsigned padding count wraps.
std::string name_cell(long k) {
  std::string name = "FILE" + std::to_string(k) + ".ZIP";
  return " " + name + std::string(12 - name.size(), ' ') + " ";
}

// Right-aligns n in the panel's four-character number fields, so 8 becomes three blanks and an 8.
// As in name_cell, a number of five characters would make the unsigned padding count wrap.
std::string right4(long n) {
  const std::string s = std::to_string(n);
  return std::string(4 - s.size(), ' ') + s;
}

// The highlighted row of the file table, 0 if none or more than one.
int highlighted_row(const Screen& s) {
  int found = 0;
  for (int row = 15; row <= 21; ++row) {
    if (s.cell(row, 3).bg == 1) {
      // A second highlighted row gives 0, so a highlight left behind at its old row fails the
      // comparisons with a real row number.
      if (found != 0) return 0;
      found = row;
    }
  }
  return found;
}

// Tests call open(), queue keys on console and then call browse(), which plays the whole script at
// once. The screens to check are read afterwards from console.waits or, for the last one, from
// console.screen().
class BrowserNavigation : public ::testing::Test {
 protected:
  void open(const std::vector<FileRecord>& records) {
    write_area_list({"Test area"});
    write_listing(1, records);
  }
  // Browses area 1 with the console's script and returns the state kept.
  ViewerState browse() {
    ViewerState state = viewer_on(1);
    Printer printer((dir.path() / "lpt1").string(), true);
    // The result is true when the script runs out while the area is still open, so scripts run
    // through browse() must not leave with Esc.
    EXPECT_TRUE(browse_until_idle(console, state, printer));
    return state;
  }
  TempDir dir;
  BrowserConsole console;
};

// One script and the page it must end on. Both results are record numbers counted from 1: the
// record on the table's top line, and the highlighted one.
struct MoveCase {
  long records;
  std::vector<Key> keys;
  long first_on_page;
  long current;
};

// The table shows seven lines, so PgDn and PgUp move both the page start and the current record by
// seven, each then held within its own limits. With 10 records one PgDn takes the start from 1 to
// 8, held at 4 (10 - 7 + 1), and the current record from 1 to 8. With 20, two PgDn give start 15,
// held at 14, and record 15; PgUp then gives 7 and 8.
TEST_F(BrowserNavigation, KeysMoveTheHighlightAndThePage) {
  const MoveCase cases[] = {
      {3, {}, 1, 1},
      {3, {kDown, kDown, kDown}, 1, 3},  // Down from the last record changes nothing
      {3, {kEnd}, 1, 3},
      {3, {kPgDn}, 1, 3},
      {3, {kEnd, kUp}, 1, 2},
      {3, {kUp}, 1, 1},  // Up at record 1 changes nothing
      {7, {kDown, kPgDn}, 1, 7},
      {7, {kEnd, kPgUp}, 1, 1},
      {10, {kPgDn}, 4, 8},
      {10, {kPgDn, kPgDn}, 4, 10},
      {10, {kEnd, kHome}, 1, 1},
      {20, {kEnd}, 14, 20},
      {20, {kEnd, kDown}, 14, 20},
      {20, {kEnd, kUp, kUp, kUp, kUp, kUp, kUp}, 14, 14},
      {20, {kEnd, kUp, kUp, kUp, kUp, kUp, kUp, kUp}, 13, 13},        // the page moves back by one
      {20, {kDown, kDown, kDown, kDown, kDown, kDown, kDown}, 2, 8},  // on by one
      {20, {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kPgUp}, 1, 4},
      {20, {kPgDn, kPgDn, kPgDn}, 14, 20},
      {20, {kPgDn, kPgDn, kPgUp}, 7, 8},  // the page start was brought back to 14
      {20, {kPgUp}, 1, 1},
  };
  for (const MoveCase& c : cases) {
    // Each case has its own directory and console, so neither files nor screens of an earlier case
    // can reach it.
    TempDir fresh;
    BrowserConsole run;
    write_area_list({"Test area"});
    write_listing(1, numbered_records(c.records));
    for (Key k : c.keys) run.press(k);
    ViewerState state = viewer_on(1);
    Printer printer((fresh.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(run, state, printer));

    // Names the case by its record count and key codes, since the checks below share their lines
    // among the whole table.
    std::string what = std::to_string(c.records) + " records, keys";
    for (Key k : c.keys) what += " " + std::to_string(k.code());
    // The page's first record stands on row 15. For 10 records and one PgDn, record 8 on a page
    // starting at 4 is on row 15 + 8 - 4 = 19.
    const int row = static_cast<int>(15 + c.current - c.first_on_page);
    EXPECT_EQ(run.text(15, 3, 16), name_cell(c.first_on_page)) << what;
    EXPECT_EQ(highlighted_row(run.screen()), row) << what;
    EXPECT_EQ(run.text(row, 3, 16), name_cell(c.current)) << what;
    EXPECT_EQ(run.text(5, 15, 18), right4(c.current)) << what;
    EXPECT_EQ(run.text(5, 25, 28), right4(c.records)) << what;
  }
}

TEST_F(BrowserNavigation, UnknownKeysChangeNothing) {
  open(numbered_records(10));
  console.press(kDown).type("a").press(key::kF9).press(key::kLeft);
  browse();
  // One screen is kept before the first key and one after each of the four keys. waits[1] is
  // therefore the screen after Down, which the later three must repeat.
  ASSERT_EQ(console.waits.size(), 5U);
  for (std::size_t i = 2; i < console.waits.size(); ++i)
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(console.waits[i].row_text(row), console.waits[1].row_text(row)) << i;
  // The rows above are compared as text, which does not show a moved highlight, so its row is
  // checked separately: still the second line, where Down put it.
  EXPECT_EQ(highlighted_row(console.screen()), 16);
}

TEST_F(BrowserNavigation, DownloadTimesFollowTheHighlight) {
  std::vector<FileRecord> records = numbered_records(5);
  records[1].dl_factor = 245;
  records[2].dl_factor = -1;  // stored above 32767: read as 65535 KB
  open(records);
  console.press(kDown).press(kDown);
  browse();
  const std::pair<Screen*, std::vector<std::string>> expected[] = {
      {&console.waits[1], {" 34.9 min", " 17.5 min", " 4.4 min", " 2.2 min"}},
      {&console.waits[2], {"  6.5 day", "  3.3 day", "19.5 hr ", " 9.8 hr "}},
  };
  for (const auto& [screen, times] : expected) {
    EXPECT_EQ(BrowserConsole::text(*screen, 5, 45, 44 + static_cast<int>(times[0].size())),
              times[0]);
    EXPECT_EQ(BrowserConsole::text(*screen, 6, 45, 44 + static_cast<int>(times[1].size())),
              times[1]);
    EXPECT_EQ(BrowserConsole::text(*screen, 5, 66, 65 + static_cast<int>(times[2].size())),
              times[2]);
    EXPECT_EQ(BrowserConsole::text(*screen, 6, 66, 65 + static_cast<int>(times[3].size())),
              times[3]);
  }
}

TEST_F(BrowserNavigation, ContinuationAndBlankSizeLines) {
  open({
      entry("GAMES.ZIP", "   5 ", "Mar 93", "Arcade game", 5),
      entry("", "", "", "continues the description"),
      entry("EMPTY.TXT", "  0K ", "Apr 93", "zero size"),
      entry("BLANK.TXT", "     ", "May 93", "no size"),
      entry("SIZE.ZIP", "  12 ", "Jun 93", std::string(53, 'd')),
  });
  console.press(kDown);  // from the entry with its continuation to the next
  browse();
  const struct {
    int row;
    std::string name, size, date, description;
  } lines[] = {
      {15, " GAMES.ZIP    ", "   5K ", " Mar 93 ", " Arcade game"},
      {16, std::string(14, ' '), std::string(6, ' '), std::string(8, ' '),
       " continues the description"},
      // A file shows its date whatever its size.
      {17, " EMPTY.TXT    ", std::string(6, ' '), " Apr 93 ", " zero size"},
      {18, " BLANK.TXT    ", std::string(6, ' '), " May 93 ", " no size"},
      {19, " SIZE.ZIP     ", "  12K ", " Jun 93 ", " " + std::string(42, 'd') + " "},
  };
  for (const auto& l : lines) {
    EXPECT_EQ(console.text(l.row, 3, 16), l.name) << l.row;
    EXPECT_EQ(console.text(l.row, 18, 23), l.size) << l.row;
    EXPECT_EQ(console.text(l.row, 25, 32), l.date) << l.row;
    EXPECT_EQ(console.text(l.row, 34, 33 + static_cast<int>(l.description.size())), l.description)
        << l.row;
  }
  EXPECT_EQ(highlighted_row(console.screen()), 17);
  EXPECT_EQ(console.text(5, 9, 29), "File [   2] of [   4]");
}

// A continuation record is a line of the entry above it: the entry's lines
// are highlighted together, Up and Down go from entry to entry, and the
// panel counts entries.
TEST_F(BrowserNavigation, ContinuationLinesBelongToTheirEntry) {
  std::vector<FileRecord> records = {
      numbered(1), entry("", "", "", "more of 1"), numbered(2),
      numbered(3), entry("", "", "", "more of 3"), entry("", "", "", "and more"),
      numbered(4)};
  // Makes twelve lines for nine entries, so the table has to scroll and line numbers differ from
  // entry numbers.
  for (long k = 5; k <= 9; ++k) records.push_back(numbered(k));  // rows 8 to 12
  open(records);
  console.press(kDown).press(kDown).press(kDown).press(kDown).press(kUp);
  console.press(kEnd).press(kHome).press(kPgDn);
  browse();
  const struct {
    long entry;
    int first_row, last_row;  // highlighted, on the screen
  } steps[] = {
      {1, 15, 16}, {2, 17, 17}, {3, 18, 20},
      {4, 21, 21}, {5, 21, 21},  // the page moved on by one line
      {4, 20, 20}, {9, 21, 21}, {1, 15, 16},
      {5, 17, 17},  // PgDn: seven lines on, the page's last possible start
  };
  ASSERT_EQ(console.waits.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const Screen& s = console.waits[i];
    EXPECT_EQ(BrowserConsole::text(s, 5, 9, 29),
              "File [   " + std::to_string(steps[i].entry) + "] of [   9]");
    // Each row is checked both ways: rows of the entry must be highlighted and the others must
    // not.
    for (int row = 15; row <= 21; ++row)
      EXPECT_EQ(s.cell(row, 3).bg == 1, row >= steps[i].first_row && row <= steps[i].last_row)
          << row;
  }
}

// PgDn and PgUp move a page whatever the entries' lengths: within an entry
// longer than the page they show its further lines, then go on past it,
// so that paging from one end to the other shows every line and ends on
// the last (or first) entry.
TEST_F(BrowserNavigation, PageKeysGoThroughEntriesLongerThanThePage) {
  // Rows 1-11: entries 1-11; rows 12-25: entry 12 (14 lines); rows 26-41:
  // entries 13-28. Each line's description is "row <k>".
  constexpr long kRows = 41;
  std::vector<FileRecord> records;
  for (long row = 1; row <= kRows; ++row) {
    const bool more = row >= 13 && row <= 25;
    const long number = row <= 12 ? row : row - 13;
    records.push_back(more ? entry("", "", "", "row " + std::to_string(row))
                           : entry("FILE" + std::to_string(number) + ".ZIP", "  12", "Mar 93",
                                   "row " + std::to_string(row), 12));
  }
  open(records);
  constexpr int kPresses = 8;  // more than the six pages of 41 lines
  for (int i = 0; i < kPresses; ++i) console.press(kPgDn);
  console.press(kEnd);
  for (int i = 0; i < kPresses; ++i) console.press(kPgUp);
  browse();
  ASSERT_EQ(console.waits.size(), 2U * kPresses + 2);
  const auto top_row = [](const Screen& s) {
    return std::stol(BrowserConsole::text(s, 15, 39, 41));
  };
  const auto entry_of = [](const Screen& s) {
    return std::stol(BrowserConsole::text(s, 5, 15, 18));
  };
  for (const bool down : {true, false}) {
    SCOPED_TRACE(down ? "PgDn" : "PgUp");
    const std::size_t from = down ? 0 : kPresses + 1;
    std::vector<bool> seen(kRows + 1, false);
    for (std::size_t i = from; i <= from + kPresses; ++i) {
      SCOPED_TRACE(i);
      const Screen& s = console.waits[i];
      for (long row = top_row(s); row < top_row(s) + 7; ++row)
        seen[static_cast<std::size_t>(row)] = true;
      // Some line of the current entry is on the page, highlighted.
      const long entry = entry_of(s);
      bool lit = false;
      for (int row = 15; row <= 21; ++row) lit = lit || s.cell(row, 40).bg == 1;
      EXPECT_TRUE(lit) << entry;
      if (i == from) continue;
      const Screen& before = console.waits[i - 1];
      const bool at_end = down ? top_row(before) == kRows - 6 : top_row(before) == 1;
      if (at_end) {
        EXPECT_EQ(top_row(s), top_row(before));
      } else if (down) {
        EXPECT_GT(top_row(s), top_row(before));  // never held
        EXPECT_GE(entry, entry_of(before));
      } else {
        EXPECT_LT(top_row(s), top_row(before));
        EXPECT_LE(entry, entry_of(before));
      }
    }
    EXPECT_EQ(entry_of(console.waits[from + kPresses]), down ? 28 : 1);
    for (long row = 1; row <= kRows; ++row) EXPECT_TRUE(seen[static_cast<std::size_t>(row)]) << row;
  }
}

TEST_F(BrowserNavigation, FillerRecordsAreNeitherShownNorCounted) {
  std::vector<FileRecord> records = numbered_records(3);
  // The file holds eight records, but the total must stay 3 and the keys must not go past record
  // 3.
  records.insert(records.end(), 5, filler_record());
  open(records);
  console.press(kEnd).press(kPgDn).press(kDown);
  browse();
  for (const Screen& s : console.waits) {
    EXPECT_EQ(BrowserConsole::text(s, 5, 25, 28), "   3");
    // The field is padded with blanks in front, which stoi skips.
    EXPECT_LE(std::stoi(BrowserConsole::text(s, 5, 15, 18)), 3);
    for (int row = 18; row <= 21; ++row)
      EXPECT_EQ(BrowserConsole::text(s, row, 3, 16), std::string(14, ' ')) << row;
  }
  EXPECT_EQ(highlighted_row(console.screen()), 17);
}

TEST_F(BrowserNavigation, FillerInFrontOfARealRecordIsSkipped) {
  // A foreign file: record 2 is a filler, records 1 and 3 are files.
  open({numbered(1), filler_record(), numbered(3), filler_record()});
  console.press(kDown).press(kDown);
  browse();
  EXPECT_EQ(console.text(5, 25, 28), "   2");
  EXPECT_EQ(console.text(15, 3, 16), name_cell(1));
  // The panel numbers entries by their place among the real records, so FILE3.ZIP is number 2 of
  // 2. The second Down finds no further entry and leaves it there.
  EXPECT_EQ(console.text(16, 3, 16), name_cell(3));
  EXPECT_EQ(console.text(17, 3, 16), std::string(14, ' '));
  EXPECT_EQ(highlighted_row(console.screen()), 16);
  EXPECT_EQ(console.text(5, 15, 18), "   2");
}

TEST_F(BrowserNavigation, NoRealRecordsIsAnEmptyTable) {
  // Only filler records, or a file shorter than one record: no line is
  // drawn, the record number shows 0, the times are blank, and no key
  // moves, prints or fails.
  const std::string fillers = [] {
    std::string bytes;
    std::uint8_t buf[kFileRecordSize];
    encode(filler_record(), buf);
    for (int k = 0; k < 8; ++k) bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    return bytes;
  }();
  // Both contents must behave alike: eight whole filler records, and 40 bytes that do not make one
  // record.
  for (const std::string& bytes : {fillers, std::string(40, 'x')}) {
    TempDir fresh;
    BrowserConsole run;
    write_area_list({"Test area"});
    write_file("Dir1a", bytes);
    // F7 is pressed twice so that the empty table is drawn both with the dates hidden and with
    // them shown again.
    for (Key k : {kDown, kEnd, kPgDn, kPgUp, kHome, kUp, key::kF3, key::kF5, key::kF7, key::kF7})
      run.press(k);
    ViewerState state = viewer_on(1);
    Printer printer((fresh.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(run, state, printer));
    for (const Screen& s : run.waits) {
      EXPECT_EQ(BrowserConsole::text(s, 5, 15, 18), "   0");
      EXPECT_EQ(BrowserConsole::text(s, 5, 25, 28), "   0");
      EXPECT_EQ(BrowserConsole::text(s, 5, 45, 49), "     ");
      EXPECT_EQ(BrowserConsole::text(s, 6, 66, 69), "    ");
      EXPECT_EQ(highlighted_row(s), 0);
      for (int row = 15; row <= 21; ++row)
        EXPECT_EQ(BrowserConsole::text(s, row, 3, 16), std::string(14, ' ')) << row;
    }
    // F5 had no record to print, so not even an empty print file may be created.
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / "lpt1"));
  }
}

TEST_F(BrowserNavigation, PartialTailIsNotARecord) {
  std::string bytes;
  for (long k = 1; k <= 2; ++k) {
    std::uint8_t buf[kFileRecordSize];
    encode(numbered(k), buf);
    bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
  }
  write_area_list({"Test area"});
  // The 79 bytes after the two whole records are too few for a third, so they must not add to the
  // count or appear as a line.
  write_file("Dir1a", bytes + std::string(79, 'x'));
  // Down after End tries to step onto the tail; the highlight must stay on row 16, the second
  // record.
  console.press(kEnd).press(kDown);
  browse();
  EXPECT_EQ(console.text(5, 25, 28), "   2");
  EXPECT_EQ(console.text(17, 3, 16), std::string(14, ' '));
  EXPECT_EQ(highlighted_row(console.screen()), 16);
}

}  // namespace
}  // namespace ruk::testing
