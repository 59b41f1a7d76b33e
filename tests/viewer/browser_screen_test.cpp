// The fixed browser screen and the area title band, as drawn on entering an
// area (before any key).
#include <gtest/gtest.h>

#include <string>

#include "browser_test_support.h"

namespace ruk::testing {
namespace {

// One expected cell: rows and columns count from 1, `ch` is a code page 437 code, `fg` and `bg`
// are colour numbers. The tables below fill it by position, so the member order matters.
struct CellCase {
  int row, col;
  unsigned char ch;
  int fg, bg;
};

// A run of text starting at `col` whose cells all share one colour pair. A line that changes
// colour is therefore split, as "File [", "   1", "] of [" are in row 5.
struct TextCase {
  int row, col;
  std::string text;
  int fg, bg;
};

// Each test calls enter() first and then reads the screen left in `console`. No key is scripted,
// so the browser stops at its first wait_key() with the entry screen drawn.
class BrowserScreen : public ::testing::Test {
 protected:
  // Area 12 of twelve, three files.
  void enter(const std::string& name = "Games") {
    // Areas count from 1, so index 11 is area 12. Its two digits fill both columns of the File
    // Area field.
    std::vector<std::string> names(12, "Other");
    names[11] = name;
    write_area_list(names);
    write_listing(12, numbered_records(3));
    // Comes after the list is written, because viewer_on() opens the area list.
    viewer::ViewerState state = viewer_on(12);
    Printer printer((dir.path() / "lpt1").string(), true);
    // True means the script ran out while the browser waited for a key; false would mean that it
    // ended by itself.
    ASSERT_TRUE(browse_until_idle(console, state, printer));
  }

  void expect_text(const TextCase& t) {
    // The last column is inclusive: "min" at 51 is read from 51 to 53. One byte is one cell, so
    // size() counts columns.
    EXPECT_EQ(console.text(t.row, t.col, t.col + static_cast<int>(t.text.size()) - 1), t.text)
        << "row " << t.row << " col " << t.col;
    // The text comparison says nothing about colours, so they are checked cell by cell, blanks
    // included.
    for (int c = t.col; c < t.col + static_cast<int>(t.text.size()); ++c) {
      const Cell& cell = console.screen().cell(t.row, c);
      EXPECT_EQ(cell.fg, t.fg) << "row " << t.row << " col " << c;
      EXPECT_EQ(cell.bg, t.bg) << "row " << t.row << " col " << c;
    }
  }

  TempDir dir;
  // A member, so that the drawn screen outlives enter(), whose state and printer are local.
  BrowserConsole console;
};

TEST_F(BrowserScreen, PanelBlocksAndShadows) {
  enter();
  // A shadow lies one column right of and one row below its panel: 0xDC (lower half) beside the
  // top row, 0xDB beside the others, 0xDF (upper half) underneath. Its colour is the panel's
  // background plus 8, such as 2 and 10 for the title bar. Corners such as 0xC9 in 2 on 2 cannot
  // be seen, so only the `ch` check notices a wrong one. Background cells next to a panel pin down
  // its edges.
  const CellCase cells[] = {
      // background
      {1, 1, 0xDB, 1, 1},
      {4, 2, 0xDB, 1, 1},
      {7, 7, 0xDB, 1, 1},
      {7, 33, 0xDB, 1, 1},
      {23, 2, 0xDB, 1, 1},
      {25, 80, 0xDB, 1, 1},
      {13, 6, 0xDB, 1, 1},
      // title bar and its shadow
      {2, 2, 0xC9, 2, 2},
      {3, 79, 0xBC, 2, 2},
      {2, 80, 0xDC, 10, 1},
      {3, 80, 0xDB, 10, 1},
      {4, 3, 0xDF, 10, 1},
      {4, 80, 0xDF, 10, 1},
      // file info panel
      {5, 7, 0xC9, 4, 4},
      {6, 31, 0xBC, 4, 4},
      {5, 32, 0xDC, 12, 1},
      {6, 32, 0xDB, 12, 1},
      {7, 8, 0xDF, 12, 1},
      {7, 32, 0xDF, 12, 1},
      // download-time panel
      {5, 34, 0xC9, 4, 4},
      {6, 74, 0xBC, 4, 4},
      {5, 75, 0xDC, 12, 1},
      {6, 75, 0xDB, 12, 1},
      {7, 35, 0xDF, 12, 1},
      {7, 75, 0xDF, 12, 1},
      // area title band
      {8, 3, 0xDB, 1, 1},
      {8, 4, ' ', 15, 5},
      {8, 77, ' ', 15, 5},
      {8, 78, 0xDC, 13, 1},
      {9, 4, 0xDB, 1, 1},
      {9, 5, 0xDF, 13, 1},
      {9, 78, 0xDF, 13, 1},
      // search panel
      {10, 5, 0xDB, 1, 1},
      {10, 6, ' ', 0, 3},
      {12, 75, ' ', 0, 3},
      {10, 76, 0xDC, 11, 1},
      {11, 76, 0xDB, 11, 1},
      {12, 76, 0xDB, 11, 1},
      {13, 7, 0xDF, 11, 1},
      {13, 76, 0xDF, 11, 1},
      // file table shadow
      {14, 79, 0xDC, 15, 1},
      {15, 79, 0xDB, 15, 1},
      {22, 79, 0xDB, 15, 1},
      {23, 3, 0xDF, 15, 1},
      {23, 79, 0xDF, 15, 1},
      {14, 80, 0xDB, 1, 1},
  };
  for (const CellCase& c : cells) {
    const Cell& cell = console.screen().cell(c.row, c.col);
    EXPECT_EQ(cell.ch, c.ch) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(cell.fg, c.fg) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(cell.bg, c.bg) << "row " << c.row << " col " << c.col;
  }
}

TEST_F(BrowserScreen, LabelsFieldsAndKeyLine) {
  enter();
  // The numbers follow from the three records of enter(): sizes 1, 2 and 3 K give the total of 6K.
  // The search text and percentage fields are blank because no search has run.
  const TextCase texts[] = {
      {2, 29, "RUK Rukanda-Pageview v1.25", 0, 2},
      {3, 24, viewer::kMakerNotice, 0, 2},
      {5, 9, "File [", 7, 4},
      {5, 15, "   1", 15, 4},
      {5, 19, "] of [", 7, 4},
      {5, 25, "   3", 15, 4},
      {5, 29, "]", 7, 4},
      {6, 9, "Total Size: [", 7, 4},
      {6, 22, "     6K", 15, 4},
      {6, 29, "]", 7, 4},
      {5, 36, "1200 Bps:", 7, 4},
      {5, 57, "9600 Bps:", 7, 4},
      {6, 36, "2400 Bps:", 7, 4},
      {6, 56, "19200 Bps:", 7, 4},
      {5, 51, "min", 15, 4},
      {5, 71, "min", 15, 4},
      {6, 51, "min", 15, 4},
      {6, 71, "min", 15, 4},
      // dl_factor 1 of the first record
      {5, 45, "  0.2", 15, 4},
      {6, 45, "  0.1", 15, 4},
      {5, 66, " 0.1", 15, 4},  // rounded up: a time is never shown as none
      {6, 66, " 0.1", 15, 4},
      {10, 6, "  Search Text: [          ]    ", 0, 3},
      {11, 6, "  File Area  : [", 0, 3},
      {11, 22, "12", 1, 3},
      {11, 24, " ]", 0, 3},
      {12, 6, "  Complete   : [    ]", 0, 3},
      {10, 37, "F1 - Search for text in description", 0, 3},
      {11, 37, "F3 - Repeat last search", 0, 3},
      {12, 37, "F5 - Print current record to LPT1", 0, 3},
      {24, 5, "\x18 \x19 PgUp PgDn Home End F1-Search F2-All F3-Next F5-Print F7-Date Spc-Tag", 14,
       1},
  };
  for (const TextCase& t : texts) expect_text(t);
}

TEST_F(BrowserScreen, FileTableFrameAndCellColumns) {
  enter();
  const std::string h(1, '\xCD');
  // Repeats a string n times, for the horizontal runs between the junctions.
  auto rep = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // 14, 6, 8 and 44 cells between five frame characters make 77 columns, 2 to 78, with the
  // junctions at 17, 24 and 33. The rows below must keep these widths.
  expect_text(
      {14, 2,
       "\xC9" + rep(h, 14) + "\xD1" + rep(h, 6) + "\xD1" + rep(h, 8) + "\xD1" + rep(h, 44) + "\xBB",
       8, 7});
  expect_text(
      {22, 2,
       "\xC8" + rep(h, 14) + "\xCF" + rep(h, 6) + "\xCF" + rep(h, 8) + "\xCF" + rep(h, 44) + "\xBC",
       8, 7});
  // The empty rows below the three lines keep the frame's blank cells.
  for (int row = 18; row <= 21; ++row)
    expect_text({row, 2,
                 "\xBA" + std::string(14, ' ') + "\xB3" + std::string(6, ' ') + "\xB3" +
                     std::string(8, ' ') + "\xB3" + std::string(44, ' ') + "\xBA",
                 8, 7});
  // A drawn line: its cells in the line's colours, the separators in the frame's.
  for (int row = 15; row <= 17; ++row) {
    // The first record is current on entry, so the first table row has the line colours swapped: 7
    // on 1 instead of 1 on 7. The frame stays 8 on 7 there too.
    const bool highlighted = row == 15;
    const int fg = highlighted ? 7 : 1, bg = highlighted ? 1 : 7;
    // Row 15 shows record 1 and row 17 record 3. The padding in the cells below assumes a single
    // digit.
    const std::string k = std::to_string(row - 14);
    const TextCase cells[] = {
        {row, 2, "\xBA", 8, 7},  {row, 3, " FILE" + k + ".ZIP    ", fg, bg},
        {row, 17, "\xB3", 8, 7}, {row, 18, "   " + k + "K ", fg, bg},
        {row, 24, "\xB3", 8, 7}, {row, 25, " Mar 93 ", fg, bg},
        {row, 33, "\xB3", 8, 7}, {row, 34, " Entry " + k + std::string(36, ' '), fg, bg},
        {row, 78, "\xBA", 8, 7},
    };
    for (const TextCase& t : cells) expect_text(t);
  }
}

TEST_F(BrowserScreen, TitleBandIsCentredOnTheWholeScreen) {
  // The first column is (80 - length) / 2 + 1, rounded down: 19 characters give 30 + 1 = 31, and
  // an odd blank is left over on the right.
  const struct {
    std::string name;
    int first_col;
  } cases[] = {
      {std::string(42, 'N'), 13},  // "Viewing Area: " + 42 characters: 56
      {"Games", 31},               // 19 characters
      {"   Games   ", 31},         // blanks at both ends do not count
      {"", 34},                    // "Viewing Area:" alone, 13 characters
  };
  for (const auto& c : cases) {
    // Each case has its own directory and console, so nothing drawn for the previous name can
    // satisfy the checks.
    TempDir fresh;
    BrowserConsole fresh_console;
    std::vector<std::string> names(12, "Other");
    names[11] = c.name;
    write_area_list(names);
    write_listing(12, numbered_records(1));
    viewer::ViewerState state = viewer_on(12);
    Printer printer((fresh.path() / "lpt1").string(), true);
    ASSERT_TRUE(browse_until_idle(fresh_console, state, printer));
    // For the empty name this keeps the blank after the colon, which then matches a blank cell of
    // the band.
    const std::string title = "Viewing Area: " + std::string(trim(c.name));
    const std::string row = fresh_console.text(8);
    // find() counts from 0 and columns from 1, hence the - 1. The V of "Viewing" is the first in
    // the row, so its position is where the title starts.
    EXPECT_EQ(row.find('V'), static_cast<std::size_t>(c.first_col - 1)) << c.name;
    EXPECT_EQ(row.substr(c.first_col - 1, title.size()), title);
    // The band keeps its colours over its full width, under the title as well as under the blanks
    // on both sides.
    for (int col = 4; col <= 77; ++col) {
      EXPECT_EQ(fresh_console.screen().cell(8, col).fg, 15) << col;
      EXPECT_EQ(fresh_console.screen().cell(8, col).bg, 5) << col;
    }
  }
}

}  // namespace
}  // namespace ruk::testing
