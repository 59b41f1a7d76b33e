// F5 printing the current record and F7 hiding and showing the date column.
#include <gtest/gtest.h>

#include <string>

#include "browser_test_support.h"
#include "failure.h"
#include "keys.h"

namespace ruk::testing {
namespace {

using viewer::ViewerState;

void expect_same_screen(const Screen& a, const Screen& b) {
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int col = 1; col <= Screen::kCols; ++col)
      EXPECT_TRUE(a.cell(row, col) == b.cell(row, col)) << "row " << row << " col " << col;
}

class BrowserPrint : public ::testing::Test {
 protected:
  void open(const std::vector<FileRecord>& records) {
    write_area_list({"Print"});
    write_listing(1, records);
  }
  TempDir dir;
  BrowserConsole console;
  ViewerState state = [] {
    write_area_list({"Print"});
    return viewer_on(1);
  }();
  std::filesystem::path lpt1 = dir.path() / "lpt1";
  Printer printer{lpt1.string(), true};
};

TEST_F(BrowserPrint, F5SendsTheExactLine) {
  open({entry("GAMES.ZIP", "   5 ", "Mar 93", "Arcade game", 5),
        entry("", "", "Apr 93", "more about the game"), numbered(3)});
  // F5 prints the entry: its record and its continuation; then the next.
  console.press(key::kF5).press(key::kDown).press(key::kF5);
  ASSERT_TRUE(browse_until_idle(console, state, printer));
  const std::string games =
      "GAMES.ZIP" + std::string(7, ' ') + "5K Mar 93   Arcade game" + std::string(42, ' ') + "\r\n";
  ASSERT_EQ(games.size(), 83U);  // 77 + the size text "   5", then CR LF
  const std::string continuation =
      std::string(13, ' ') + "K Apr 93   more about the game" + std::string(34, ' ') + "\r\n";
  const std::string third = "FILE3.ZIP       3K Mar 93   Entry 3" + std::string(46, ' ') + "\r\n";
  EXPECT_EQ(read_file(lpt1), games + continuation + third);
  // Nothing on the screen changes.
  ASSERT_EQ(console.waits.size(), 4U);
  expect_same_screen(console.waits[1], console.waits[0]);
  expect_same_screen(console.waits[3], console.waits[2]);
}

// A printer that is not ready, or none (a door without RUK_PRINTER), is
// told over the F5 line with a tone until the next key; the browser goes on.
TEST_F(BrowserPrint, PrinterNotReadyIsANoteAndTheBrowserGoesOn) {
  open(numbered_records(3));
  const std::string f5_help = "F5 - Print current record to LPT1";
  const std::string note = "F5 - Printer not ready" + std::string(11, ' ');
  Printer absent((dir.path() / "no-such-dir" / "lpt1").string(), false);
  Printer none((dir.path() / "lpt1").string(), false);
  for (Printer* p : {&absent, &none}) {
    if (p == &none) none = Printer::named_by_setting();  // RUK_PRINTER is not set here
    BrowserConsole run;
    run.press(key::kF5).press(key::kDown).press(key::kF5).press(key::kF5);
    ViewerState s = viewer_on(1);
    ASSERT_TRUE(browse_until_idle(run, s, *p));
    ASSERT_EQ(run.waits.size(), 5U);
    EXPECT_EQ(BrowserConsole::text(run.waits[0], 12, 37, 69), f5_help);
    EXPECT_EQ(BrowserConsole::text(run.waits[1], 12, 37, 69), note);
    EXPECT_EQ(run.waits[1].cell(12, 37).fg, 1);
    EXPECT_EQ(BrowserConsole::text(run.waits[2], 12, 37, 69), f5_help);  // gone at Down
    EXPECT_EQ(BrowserConsole::text(run.waits[2], 5, 15, 18), "   2");    // which acted
    EXPECT_EQ(run.waits[2].cell(12, 37).fg, 0);
    EXPECT_EQ(BrowserConsole::text(run.waits[4], 12, 37, 69), note);
    EXPECT_EQ(run.tones.size(), 3U);
  }
}

TEST_F(BrowserPrint, F7HidesAndShowsTheDateColumn) {
  std::vector<FileRecord> records = numbered_records(3);
  const std::string longest = std::string(52, 'x') + "Y";  // 53 characters
  assign(records[1].description, longest);
  open(records);
  console.press(key::kF7).press(key::kF7);
  ASSERT_TRUE(browse_until_idle(console, state, printer));
  ASSERT_EQ(console.waits.size(), 3U);

  const Screen& hidden = console.waits[1];
  for (int row : {14, 22}) {
    EXPECT_EQ(hidden.cell(row, 33).ch, 0xCD) << row;
    EXPECT_EQ(hidden.cell(row, 33).fg, 8);
    EXPECT_EQ(hidden.cell(row, 33).bg, 7);
  }
  EXPECT_EQ(BrowserConsole::text(hidden, 15, 25, 77), " Entry 1" + std::string(45, ' '));
  EXPECT_EQ(BrowserConsole::text(hidden, 16, 25, 77), " " + std::string(52, 'x'));
  for (int col = 25; col <= 77; ++col) {
    EXPECT_EQ(hidden.cell(15, col).bg, 1) << col;  // highlighted over the date cell
    EXPECT_EQ(hidden.cell(16, col).bg, 7) << col;
  }
  EXPECT_TRUE(state.date_display);

  // Shown again: the junctions and separators are back, and the screen is
  // the one drawn on entry, the whole first line highlighted.
  const Screen& shown = console.waits[2];
  EXPECT_EQ(shown.cell(14, 33).ch, 0xD1);
  EXPECT_EQ(shown.cell(22, 33).ch, 0xCF);
  for (int row = 15; row <= 21; ++row) {
    EXPECT_EQ(shown.cell(row, 33).ch, 0xB3) << row;
    EXPECT_EQ(shown.cell(row, 33).fg, 8) << row;
  }
  for (int col : {3, 16, 18, 23, 25, 32, 34, 77}) EXPECT_EQ(shown.cell(15, col).bg, 1) << col;
  expect_same_screen(shown, console.waits[0]);
  EXPECT_FALSE(state.separator_restore);
}

TEST_F(BrowserPrint, DatesAreShownAgainAfterLeavingWithThemHidden) {
  open(numbered_records(10));
  console.press(key::kEnd).press(key::kF7).press(key::kEsc);
  ASSERT_FALSE(browse_until_idle(console, state, printer));
  EXPECT_FALSE(state.date_display);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.text(row), std::string(80, ' '));
  EXPECT_EQ(console.screen().cell(12, 40).bg, 0);
  EXPECT_EQ(console.screen().fg(), 15);

  BrowserConsole again;
  ASSERT_TRUE(browse_until_idle(again, state, printer));
  EXPECT_EQ(again.text(15, 25, 32), " Mar 93 ");
  EXPECT_EQ(again.screen().cell(14, 33).ch, 0xD1);
  EXPECT_EQ(again.text(5, 15, 18), "   1");
  EXPECT_EQ(again.screen().cell(15, 3).bg, 1);
}

}  // namespace
}  // namespace ruk::testing
