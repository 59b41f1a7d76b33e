/*
 * Checks that show_error() takes over the whole screen whatever colours and viewport it finds, and
 * that the error number selects the text shown in row 1.
 */
#include "error_handler.h"

#include <gtest/gtest.h>

#include <string>

namespace ruk::viewer {
namespace {

TEST(ErrorHandler, MessageInRowOneOnAClearedBlackScreen) {
  const struct {
    int number;
    std::string line;
  } cases[] = {
      {25, "Error: Printer Not Ready"},      {24, "Error: Printer Not Ready"},
      {27, "Error: Printer Not Ready"},      {7, "Error 7 Please notify author"},
      {63, "Error 63 Please notify author"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    Screen screen;
    // Differs from the expected 7 on 0, so colours left over from before the call fail the checks
    // below.
    screen.color(14, 1);
    screen.cls();
    screen.view_print(10, 12);  // a narrow viewport is no excuse to leave anything
    show_error(screen, c.number);
    EXPECT_EQ(screen.row_text(1), c.line + std::string(80 - c.line.size(), ' '));
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int col = 1; col <= Screen::kCols; ++col) {
        // ASSERT stops at the first bad cell, which avoids one failure for each cell of the
        // screen.
        const Cell& cell = screen.cell(r, col);
        ASSERT_EQ(cell.fg, 7) << r << "," << col;
        ASSERT_EQ(cell.bg, 0) << r << "," << col;
        if (r > 1) {
          ASSERT_EQ(cell.ch, ' ') << r << "," << col;
        }
      }
  }
}

}  // namespace
}  // namespace ruk::viewer
