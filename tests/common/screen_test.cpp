// The text-mode rules of the in-memory screen.
#include "screen.h"

#include <gtest/gtest.h>

#include "failure.h"

namespace ruk {
namespace {

// Marks the rows with 'A' in row 1 to 'Y' in row 25, so that a test can tell from the first letter
// which row has moved where. print() adds no line break, so filling row 25 does not scroll.
void fill_rows(Screen& s) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    s.locate(r, 1);
    s.print(std::string(1, static_cast<char>('A' + r - 1)));
  }
}

TEST(Screen, PrintsAtTheCursorInTheCurrentColours) {
  Screen s;
  s.color(14, 1);
  s.locate(3, 5);
  s.print("Hi");
  EXPECT_EQ(s.row_text(3).substr(4, 2), "Hi");
  EXPECT_EQ(s.cell(3, 5), (Cell{'H', 14, 1}));
  // The cell after the text keeps the starting colours 7 on 0: color() affects what is printed
  // later, not cells already there.
  EXPECT_EQ(s.cell(3, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 7);
}

TEST(Screen, ForegroundAloneKeepsTheBackground) {
  Screen s;
  s.color(1, 4);
  s.color(15);
  s.print("x");
  EXPECT_EQ(s.cell(1, 1), (Cell{'x', 15, 4}));
  // 14 + 16 = 30 is kept whole in the cell's foreground, which is why foregrounds run up to 31 and
  // backgrounds only to 15.
  s.color(14 + 16, 7);  // blinking yellow
  s.print("y");
  EXPECT_EQ(s.cell(1, 2), (Cell{'y', 30, 7}));
}

TEST(Screen, RejectsOutOfRangeCallsWithFailure5) {
  Screen s;
  // Gives the number of the failure raised, or 0 when the call is accepted.
  const auto number = [](auto f) {
    try {
      f();
    } catch (const Failure& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number([&] { s.color(32); }), 5);
  EXPECT_EQ(number([&] { s.color(1, 16); }), 5);
  EXPECT_EQ(number([&] { s.locate(0, 1); }), 5);
  EXPECT_EQ(number([&] { s.locate(26, 1); }), 5);
  EXPECT_EQ(number([&] { s.locate(1, 81); }), 5);
  // Each row is valid by itself; the call is refused because the top lies below the bottom.
  EXPECT_EQ(number([&] { s.view_print(10, 5); }), 5);
  EXPECT_EQ(number([&] { s.color(15, 15); }), 0);  // background up to 15 is accepted
  EXPECT_EQ(number([&] { s.put_text(26, 1, "x", 0, 7); }), 5);
  EXPECT_EQ(number([&] { s.put_text(1, 0, "x", 0, 7); }), 5);
  EXPECT_EQ(number([&] { s.put_text(1, 1, "x", 32, 7); }), 5);
  EXPECT_EQ(number([&] { s.put_text(1, 1, "x", 0, 16); }), 5);
}

TEST(Screen, PutTextLeavesTheCellsPrintWouldAndTheCursorAndColoursAsTheyWere) {
  const struct {
    int row, col;
    const char* text;
  } cases[] = {{14, 16, "123K  "}, {16, 16, "5  "}, {25, 75, "abcdef"}, {1, 80, "z"}, {3, 1, ""}};
  // Two screens start alike; one is written with color(), locate() and print(), the other with
  // put_text(), and all cells must then agree. The "abcdef" case fills columns 75 to 80 of the
  // bottom row, where neither way may scroll.
  for (const auto& c : cases) {
    Screen printed, put;
    for (Screen* s : {&printed, &put}) {
      s->color(15, 7);
      s->cls();
    }
    printed.color(0, 7);
    printed.locate(c.row, c.col);
    // Cut at the row's end as put_text() is (print() would go on below).
    printed.print(std::string(c.text).substr(0, static_cast<std::size_t>(81 - c.col)));
    // Cursor and colours are set to values that differ from the put_text() arguments, so any
    // change to them would be noticed below.
    put.locate(2, 3);
    put.color(4, 1);
    put.put_text(c.row, c.col, c.text, 0, 7);
    for (int row = 1; row <= Screen::kRows; ++row)
      for (int col = 1; col <= Screen::kCols; ++col)
        ASSERT_EQ(put.cell(row, col), printed.cell(row, col))
            << c.text << " at " << row << "," << col;
    EXPECT_EQ(put.cursor_row(), 2);
    EXPECT_EQ(put.cursor_col(), 3);
    EXPECT_EQ(put.fg(), 4);
    EXPECT_EQ(put.bg(), 1);
  }
}

TEST(Screen, LineBreakMovesToColumnOneOfTheNextRow) {
  Screen s;
  s.locate(4, 10);
  s.println("abc");
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 1);
}

// Ten characters from column 71 end in column 80. The move to the next row is held back until more
// output comes, so the line break goes to row 5 and not to row 6.
TEST(Screen, TextEndingInColumn80AndALineBreakAdvanceOneRowOnly) {
  Screen s;
  s.locate(4, 71);
  s.println("0123456789");
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.row_text(4).substr(70), "0123456789");
  EXPECT_EQ(s.row_text(5), std::string(80, ' '));
}

TEST(Screen, TextPastColumn80ContinuesOnTheNextRow) {
  Screen s;
  s.locate(4, 79);
  s.print("abcd");
  EXPECT_EQ(s.row_text(4).substr(78), "ab");
  EXPECT_EQ(s.row_text(5).substr(0, 2), "cd");
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 3);
}

// Row 1 is lost and each row moves up by one: 'B' comes to row 1, and the 'z' printed over 'Y' in
// row 25 ends in row 24.
TEST(Screen, LineBreakOnTheBottomRowScrollsTheViewport) {
  Screen s;
  fill_rows(s);
  s.color(7, 1);
  s.locate(25, 1);
  s.println("z");
  EXPECT_EQ(s.row_text(1)[0], 'B');
  EXPECT_EQ(s.row_text(24)[0], 'z');
  EXPECT_EQ(s.row_text(25), std::string(80, ' '));
  EXPECT_EQ(s.cell(25, 1).bg, 1);  // the new row is blank in the current background
  EXPECT_EQ(s.cursor_row(), 25);
}

TEST(Screen, TextEndingInColumn80OfTheBottomRowDoesNotScroll) {
  Screen s;
  fill_rows(s);
  s.locate(25, 1);
  s.print(std::string(80, '#'));
  EXPECT_EQ(s.row_text(1)[0], 'A');
  EXPECT_EQ(s.row_text(25), std::string(80, '#'));
  // cursor_col() can thus return 81, one more than locate() accepts.
  EXPECT_EQ(s.cursor_col(), 81);  // waiting at the end of the row
}

TEST(Screen, ScrollingStaysInsideTheViewport) {
  Screen s;
  fill_rows(s);
  // Setting the viewport also moves the cursor to its first row. Rows 5 to 10 hold 'E' to 'J'; the
  // 'v' replaces 'J', and the scroll then drops 'E'.
  s.view_print(5, 10);
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(s.cursor_col(), 1);
  s.locate(10, 1);
  s.println("v");
  EXPECT_EQ(s.row_text(4)[0], 'D');  // above the viewport: untouched
  EXPECT_EQ(s.row_text(5)[0], 'F');  // moved up one row
  EXPECT_EQ(s.row_text(9)[0], 'v');
  EXPECT_EQ(s.row_text(10)[0], ' ');
  EXPECT_EQ(s.row_text(11)[0], 'K');  // below: untouched
}

// Home is the viewport's top row, here 3, not row 1 of the screen. The blanks take the current
// foreground as well as the background.
TEST(Screen, ClearFillsTheViewportInTheCurrentBackgroundAndHomes) {
  Screen s;
  fill_rows(s);
  s.view_print(3, 4);
  s.color(14, 4);
  s.locate(4, 9);
  s.cls();
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.cell(3, 1), (Cell{' ', 14, 4}));
  EXPECT_EQ(s.cell(4, 80), (Cell{' ', 14, 4}));
  EXPECT_EQ(s.row_text(2)[0], 'B');
  EXPECT_EQ(s.row_text(5)[0], 'E');
}

TEST(Screen, SelectModeResetsViewportColoursAndClears) {
  Screen s;
  fill_rows(s);
  s.view_print(3, 4);
  s.color(14, 4);
  // The viewport and the colours must be reset before the clearing; otherwise only rows 3 and 4
  // would be cleared, and in 14 on 4.
  s.select_mode();
  EXPECT_EQ(s.view_top(), 1);
  EXPECT_EQ(s.view_bottom(), 25);
  for (int r : {1, 25}) EXPECT_EQ(s.cell(r, 1), (Cell{' ', 7, 0}));
  EXPECT_EQ(s.fg(), 7);
  EXPECT_EQ(s.bg(), 0);
}

// A blank stands where a minus sign would, so 5 and -5 take the same width.
TEST(Screen, WholeNumbersPrintWithSignBlankAndTrailingBlank) {
  const struct {
    long n;
    const char* shown;
  } cases[] = {
      {5, " 5 "}, {-5, "-5 "}, {0, " 0 "}, {1234567, " 1234567 "}, {-2147483648L, "-2147483648 "}};
  for (const auto& c : cases) {
    Screen s;
    s.print_number(c.n);
    EXPECT_EQ(s.row_text(1).substr(0, std::string(c.shown).size()), c.shown) << c.n;
  }
}

TEST(Screen, GenerationChangesOnlyWithTheScreen) {
  Screen s;
  const auto g = s.generation();
  s.locate(2, 2);
  s.color(3, 1);
  EXPECT_EQ(s.generation(), g);  // moving and colours alone change no cell
  s.print("a");
  // Only a difference is required, so the counter may step by any amount for one print.
  EXPECT_NE(s.generation(), g);
}

}  // namespace
}  // namespace ruk
