/*
 * Draws the banner screen once for each test and compares single cells, by character and both
 * colours, and stretches of row text with the expected layout. The fixture first fills the screen
 * with other colours and clears a flag in the state, so that the tests see what the drawing itself
 * covers and sets. Rows and columns count from 1. The cells checked are mostly corners, ends and
 * their neighbours, where a shift by one column would show.
 */
#include "banner.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "viewer_state.h"

namespace ruk::viewer {
namespace {

struct CellExpect {
  int row, col;
  std::uint8_t ch;
  int fg, bg;
};

// Goes on after a mismatch, so one run names each wrong cell by row and column.
void expect_cells(const Screen& screen, std::initializer_list<CellExpect> cells) {
  for (const CellExpect& e : cells)
    EXPECT_EQ(screen.cell(e.row, e.col),
              (Cell{e.ch, static_cast<std::uint8_t>(e.fg), static_cast<std::uint8_t>(e.bg)}))
        << "row " << e.row << ", column " << e.col;
}

class BannerScreenTest : public ::testing::Test {
 protected:
  // No cell expected below has colour 4 or 2, so a checked cell that the banner left undrawn
  // fails.
  BannerScreenTest() : state(AreaList::open_read_only()) {
    state.date_display = false;
    screen.color(4, 2);
    screen.cls();  // anything the banner must cover
    draw_banner_screen(screen, state);
  }
  // Columns `from` to `to`, both included: 20 to 61 is 42 characters from offset 19.
  std::string text(int row, int from, int to) const {
    return screen.row_text(row).substr(from - 1, to - from + 1);
  }

  // Declared before `state`, so that the directory is already current when the constructor opens
  // the area list in it, and is removed after `state` is gone.
  ruk::testing::TempDir dir;
  ViewerState state;
  Screen screen;
};

TEST_F(BannerScreenTest, FrameWithItsBottomBorderTextAndABlankRow25) {
  expect_cells(screen, {{1, 1, 0xC9, 11, 1},
                        {1, 80, 0xBB, 11, 1},
                        {24, 1, 0xC8, 11, 1},
                        {24, 80, 0xBC, 11, 1},
                        {24, 19, 0xCD, 11, 1},
                        {24, 20, '[', 11, 1},
                        {24, 61, ']', 11, 1},
                        {24, 62, 0xCD, 11, 1},
                        {2, 2, ' ', 11, 1},
                        {25, 1, ' ', 7, 0},
                        {25, 80, ' ', 7, 0}});
  EXPECT_EQ(text(24, 20, 61), "[Use Arrow Keys to Scroll and press Enter]");
  EXPECT_EQ(screen.row_text(25), std::string(80, ' '));
  // The constructor set this to false, so it is the drawing that turned it on.
  EXPECT_TRUE(state.date_display);
}

TEST_F(BannerScreenTest, BannerLinesAtTheirRowsColumnsAndColours) {
  const struct {
    int row, col;
    std::string text;
    int fg;
  } lines[] = {
      {3, 29, "RUK Rukanda-Pageview v1.25", 14}, {4, 24, kMakerNotice, 15},
      {5, 32, "All Rights Reserved", 15},        {19, 8, "Rukanda BBS", 14},
      {20, 32, "Rukanda Software", 14},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.text);
    // The last column is worked out from the text: 19 characters from column 32 end in column 50.
    EXPECT_EQ(text(l.row, l.col, l.col + static_cast<int>(l.text.size()) - 1), l.text);
    expect_cells(screen, {{l.row, l.col - 1, ' ', 11, 1},
                          {l.row, l.col, static_cast<std::uint8_t>(l.text[0]), l.fg, 1}});
    // Inside the frame, which the line leaves whole.
    EXPECT_EQ(screen.cell(l.row, 80).ch, 0xBA);
  }
  EXPECT_NE(screen.row_text(19).find("555-0142"), std::string::npos);
}

// Row 12 differs from the box's other rows: its sides become tabs in columns 16 to 18 and 63 to
// 65. The reading line lies between them in columns 26 to 55, with the box's own colours still at
// 25 and 56.
TEST_F(BannerScreenTest, ListBoxWithItsTabsAndTheReadingLine) {
  expect_cells(screen, {{7, 16, 0xD5, 8, 7},
                        {7, 17, 0xCD, 8, 7},
                        {7, 64, 0xCD, 8, 7},
                        {7, 65, 0xB8, 8, 7},
                        {8, 16, 0xB3, 8, 7},
                        {8, 17, ' ', 8, 7},
                        {8, 65, 0xB3, 8, 7},
                        {11, 65, 0xB3, 8, 7},
                        {12, 16, 0xC6, 8, 7},
                        {12, 17, 0xCD, 8, 7},
                        {12, 18, 0xB5, 8, 7},
                        {12, 19, ' ', 8, 7},
                        {12, 62, ' ', 8, 7},
                        {12, 63, 0xC6, 8, 7},
                        {12, 64, 0xCD, 8, 7},
                        {12, 65, 0xB5, 8, 7},
                        {13, 16, 0xB3, 8, 7},
                        {16, 65, 0xB3, 8, 7},
                        {17, 16, 0xD4, 8, 7},
                        {17, 40, 0xCD, 8, 7},
                        {17, 65, 0xBE, 8, 7},
                        {7, 15, ' ', 11, 1},
                        {7, 66, ' ', 11, 1},
                        {18, 16, ' ', 11, 1},
                        // The reading line in black on light grey.
                        {12, 25, ' ', 8, 7},
                        {12, 26, 'R', 0, 7},
                        {12, 44, '[', 0, 7},
                        {12, 45, '.', 0, 7},
                        {12, 54, '.', 0, 7},
                        {12, 55, ']', 0, 7},
                        {12, 56, ' ', 8, 7}});
  EXPECT_EQ(text(12, 26, 55), "Reading Area List [..........]");
  EXPECT_EQ(text(12, 45, 54), "..........");
  // The colours left current matter to what is printed next: the loader's marks, which start in
  // column 45 over the dots, are expected in 0 on 7 too.
  EXPECT_EQ(screen.fg(), 0);
  EXPECT_EQ(screen.bg(), 7);
}

}  // namespace
}  // namespace ruk::viewer
