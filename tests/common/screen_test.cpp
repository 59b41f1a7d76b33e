#include "screen.h"

#include <gtest/gtest.h>

#include "failure.h"

namespace ruk {
namespace {

TEST(Screen, PrintsAtTheCursorInTheCurrentColours) {
  Screen s;
  s.color(14, 1);
  s.locate(3, 5);
  s.print("Hi");
  EXPECT_EQ(s.row_text(3).substr(4, 2), "Hi");
  EXPECT_EQ(s.cell(3, 5), (Cell{'H', 14, 1}));
  EXPECT_EQ(s.cell(3, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 7);
}
}  // namespace
}  // namespace ruk
