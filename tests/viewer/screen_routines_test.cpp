/*
 * Checks the drawing helpers and the line editor against an in-memory screen, cell by cell. The
 * first tests put a Screen into an awkward state, call a helper and compare characters, colours,
 * view and cursor. The field tests queue keys on a TestConsole, run EditField and look at the
 * text, the cells, the tones and the colours left behind. Many of those runs end only because the
 * queue runs dry, which arrives as a std::logic_error.
 */
#include "screen_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys.h"
#include "test_console.h"

namespace ruk::viewer {
namespace {

using ruk::testing::TestConsole;

TEST(PaintBackground, FillsEveryCellBlueWithoutScrolling) {
  Screen screen;
  // A narrow view, other colours and some text come first, so a helper that relied on the state it
  // finds would miss the rows outside 3 to 10.
  screen.view_print(3, 10);
  screen.color(14, 4);
  screen.println("something to cover");
  PaintBackground(screen);
  // 0xDB is the solid block of code page 437. With foreground and background both 1 the cell is
  // blue whichever of the two shows.
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      ASSERT_EQ(screen.cell(r, c), (Cell{0xDB, 1, 1})) << r << "," << c;
  EXPECT_EQ(screen.fg(), 1);
  EXPECT_EQ(screen.bg(), 1);
  EXPECT_EQ(screen.view_top(), 1);
  EXPECT_EQ(screen.view_bottom(), 25);
}

TEST(DrawFrame, DrawsRowsOneToTwentyFourAndLeavesRowTwentyFive) {
  Screen screen;
  // Row 25 gets text in its own colours and the view shrinks to rows 5 and 6, so the frame has to
  // reach beyond the view and still spare the last row.
  screen.locate(25, 1);
  screen.color(12, 3);
  screen.print("bottom row stays");
  screen.view_print(5, 6);
  DrawFrame(screen);

  struct Expect {
    int row, col;
    std::uint8_t ch;
  };
  // In code page 437 these are the double-line corners (C9, BB, C8, BC) and edges (CD, BA).
  // Columns 19 and 62 of row 24 are the edge cells on either side of the 42-character hint in
  // columns 20 to 61.
  const Expect corners[] = {{1, 1, 0xC9},   {1, 2, 0xCD},   {1, 79, 0xCD},  {1, 80, 0xBB},
                            {2, 1, 0xBA},   {2, 2, ' '},    {23, 80, 0xBA}, {24, 1, 0xC8},
                            {24, 19, 0xCD}, {24, 62, 0xCD}, {24, 80, 0xBC}};
  for (const Expect& e : corners)
    EXPECT_EQ(screen.cell(e.row, e.col), (Cell{e.ch, 11, 1})) << e.row << "," << e.col;
  EXPECT_EQ(screen.row_text(24).substr(19, 42), "[Use Arrow Keys to Scroll and press Enter]");
  EXPECT_EQ(screen.row_text(25).substr(0, 16), "bottom row stays");
  EXPECT_EQ(screen.cell(25, 1), (Cell{'b', 12, 3}));
  // The text is 16 characters long, so column 17 is the first cell nobody wrote and still has the
  // default 7 on 0.
  EXPECT_EQ(screen.cell(25, 17), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(screen.fg(), 11);
  EXPECT_EQ(screen.bg(), 1);
}

TEST(CenterText, TrimsAndPadsToTheLeftOfTheCentre) {
  const std::string eighty(80, 'x');
  const std::string seventy_nine(79, 'y');
  // The padding is (80 - trimmed length) / 2, rounded down: length 3 gives 38, length 5 gives 37,
  // length 79 gives 0. Nothing is added on the right.
  const struct {
    std::string in, out;
  } cases[] = {
      {"  abc  ", std::string(38, ' ') + "abc"},
      {"hello", std::string(37, ' ') + "hello"},  // odd remainder: one left of centre
      {"", std::string(40, ' ')},
      {"   ", std::string(40, ' ')},
      {"a  b", std::string(38, ' ') + "a  b"},  // inner blanks stay
      {std::string(78, 'z'), " " + std::string(78, 'z')},
      {seventy_nine, seventy_nine},
      {eighty, eighty},
      {" " + eighty + " ", eighty},
      {"Viewing Area: " + std::string(42, 'N'),
       std::string(12, ' ') + "Viewing Area: " + std::string(42, 'N')},
  };
  for (const auto& c : cases) EXPECT_EQ(CenterText(c.in), c.out) << '"' << c.in << '"';
}

// The search field: black on cyan at row 10, columns 22 to 31.
class EditFieldTest : public ::testing::Test {
 protected:
  static constexpr int kRow = 10, kCol = 22;

  // Runs the field until Enter; false when the keys ran out before it or
  // Esc cancelled it.
  bool edit(int max_length = 10) {
    // With no key left the console throws from inside EditField, and catching that here lets a
    // test look at a half-edited field. Text, screen and pending key are members, so a second call
    // goes on from what the first one left.
    try {
      return EditField(console, text, 0, 3, kRow, kCol, max_length, pending);
    } catch (const std::logic_error&) {
      return false;  // the field was waiting for a further key
    }
  }
  const Cell& at(int col) const { return console.screen().cell(kRow, col); }

  TestConsole console;
  std::string text;
  Key pending;
};

// The mark is drawn in the field's foreground plus 16, the blinking form of the colour: 0 gives
// 16, and 14 gives 30 in the last test.
constexpr std::uint8_t kMark = 22;

TEST_F(EditFieldTest, EmptyFieldShowsOnlyTheBlinkingCursorMark) {
  EXPECT_FALSE(edit());
  EXPECT_EQ(text, "");
  EXPECT_EQ(at(kCol), (Cell{kMark, 16, 3}));
  EXPECT_EQ(at(kCol + 1), (Cell{' ', 7, 0}));
  EXPECT_TRUE(console.tones.empty());
}

TEST_F(EditFieldTest, TypingStopsAtTheLimitWithoutCursorMark) {
  console.type("ABCDEFGHIJK");
  EXPECT_FALSE(edit());
  EXPECT_EQ(text, "ABCDEFGHIJ");
  EXPECT_EQ(console.text(kRow, kCol, kCol + 10), "ABCDEFGHIJ ");
  for (int c = kCol; c < kCol + 10; ++c) EXPECT_EQ(at(c).fg, 0) << c;
  EXPECT_EQ(at(kCol + 10), (Cell{' ', 7, 0}));  // no cursor mark behind a full field
  EXPECT_TRUE(console.tones.empty());           // and no sound for the dropped letter
}

TEST_F(EditFieldTest, NoRoomTakesNothingAndDrawsNoMark) {
  for (const int max_length : {0, -3}) {
    text.clear();
    console.type("ab");
    EXPECT_FALSE(edit(max_length)) << max_length;
    EXPECT_EQ(text, "") << max_length;
    EXPECT_EQ(at(kCol), (Cell{' ', 7, 0})) << max_length;
  }
}

TEST_F(EditFieldTest, BackspaceRules) {
  // Backspace on an empty field changes nothing.
  console.press(key::kBackspace);
  EXPECT_FALSE(edit());
  EXPECT_EQ(text, "");
  EXPECT_EQ(at(kCol), (Cell{kMark, 16, 3}));

  // After three letters it leaves two, the cursor mark in the third cell and
  // the old mark's cell blanked.
  console.type("abc").press(key::kBackspace);
  EXPECT_FALSE(edit());
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(console.text(kRow, kCol, kCol + 1), "ab");
  EXPECT_EQ(at(kCol + 2), (Cell{kMark, 16, 3}));
  // The mark moved from column 25 back to 24. The cell it left has the field's 0 on 3, not the 7
  // on 0 of a cell never drawn.
  EXPECT_EQ(at(kCol + 3), (Cell{' ', 0, 3}));
}

TEST_F(EditFieldTest, BackspaceOnAFullFieldLeavesTheLastCellUntilTheMarkCovers) {
  text = "0123456789";
  console.press(key::kBackspace);
  EXPECT_FALSE(edit());
  EXPECT_EQ(text, "012345678");
  EXPECT_EQ(at(kCol + 9), (Cell{kMark, 16, 3}));
  EXPECT_EQ(at(kCol + 10), (Cell{' ', 7, 0}));  // a full field drew no mark to erase
}

TEST_F(EditFieldTest, ExtendedAndControlKeysChangeNothing) {
  // 0x01 lies below the accepted characters and 0x82 above them; the others are extended keys
  // without a character.
  const Key ignored[] = {key::kF1,
                         key::kUp,
                         key::kLeft,
                         key::kDelete,
                         Key::character(0x01),
                         Key::character(0x82) /* a letter above 127 */};
  for (const Key k : ignored) console.press(k);
  console.type("a").press(Key::character(0x7F)).press(key::kEnter);  // 127 is accepted
  EXPECT_TRUE(edit());
  EXPECT_EQ(text, "a\x7F");
}

TEST_F(EditFieldTest, EscCancelsWithoutATone) {
  console.type("ab").press(key::kEsc);
  EXPECT_FALSE(edit());
  // Cancelling does not restore the earlier text, so only the return value tells a caller to
  // disregard it.
  EXPECT_EQ(text, "ab");
  EXPECT_TRUE(console.tones.empty());
  EXPECT_TRUE(console.keys.empty());  // Esc was the last key read
  EXPECT_EQ(console.screen().fg(), 0);
  EXPECT_EQ(console.screen().bg(), 3);
}

TEST_F(EditFieldTest, EnterTonesAndReturnsWithTheColoursExchanged) {
  text = "OLD";
  console.type("x").press(key::kEnter);
  EXPECT_TRUE(edit());
  EXPECT_EQ(text, "OLDx");
  ASSERT_EQ(console.tones.size(), 1u);
  EXPECT_EQ(console.tones[0], (std::pair<double, double>{1000, 0.2}));
  EXPECT_EQ(console.screen().fg(), 3);
  EXPECT_EQ(console.screen().bg(), 0);
  // 0x16 is the cursor mark, which stays on the screen after Enter.
  EXPECT_EQ(console.text(kRow, kCol, kCol + 4), "OLDx\x16");
}

TEST_F(EditFieldTest, TakesThePendingKeyFirst) {
  pending = Key::character('q');
  console.press(key::kEnter);
  EditField(console, text, 14, 1, 10, 22, 10, pending);
  EXPECT_EQ(text, "q");
  // The key is reset once used; otherwise the next call would type it again.
  EXPECT_EQ(pending, key::kNone);
  EXPECT_EQ(console.screen().cell(10, 22), (Cell{'q', 14, 1}));
  EXPECT_EQ(console.screen().cell(10, 23), (Cell{kMark, 30, 1}));
}

}  // namespace
}  // namespace ruk::viewer
