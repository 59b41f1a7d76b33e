// The in-memory 80 x 25 colour text screen that every program draws on.
//
// It follows the rules of a PC text screen and does no I/O; a presenter
// (presenter.h) shows it on a real terminal. Rows and columns count from 1.
//
// Printing rules:
// - Each character goes to the cursor and the cursor moves one column on.
//   After column 80 the cursor waits at the end of the row; the next
//   character goes to column 1 of the next row (scrolling at the bottom of the
//   text viewport).
// - A line break moves to column 1 of the next row. A text that ended in
//   column 80 therefore advances one row only.
// - A line break on the bottom row of the viewport scrolls the viewport up
//   one row; a text that ends in column 80 of that row without a line break
//   does not scroll.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ruk {

// Colour numbers, PC order.
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14,
                     kBrightWhite = 15, kBlink = 16;

/// The 16 colours as a VGA text screen shows them, 0xRRGGBB by colour
/// number: the palette contrast is judged in, and what a terminal that
/// takes 24-bit colour is sent.
inline constexpr std::uint32_t kVgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
}  // namespace colour

struct Cell {
  std::uint8_t ch = ' ';  // code page 437
  std::uint8_t fg = 7;    // 0-15, + 16 for blinking
  std::uint8_t bg = 0;    // 0-15 (8-15 accepted, shown as bg - 8)
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Selects the 80 x 25 colour text mode: light grey on black, the whole
  // screen as viewport, screen cleared, cursor at (1, 1).
  void select_mode();

  // Foreground 0-31, background 0-15; anything else is failure 5.
  void color(int fg);
  void color(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // Row 1-25, column 1-80; anything else is failure 5.
  void locate(int row, int col);
  int cursor_row() const { return row_; }
  // 81 while the cursor waits at the end of a row after column 80.
  int cursor_col() const { return col_; }

  void print(std::string_view text);    // no line break
  void println(std::string_view text);  // text, then a line break
  void line_break();
  // A whole number as a blank (a minus sign if negative), its digits, a
  // blank: " 5 ", "-5 ". No line break.
  void print_number(long n);

  // `text` from (row, col) in `fg` on `bg` (checked as by locate() and
  // color()), cut at the end of the row, with each cell as print() would
  // leave it there. Unlike print(), the cursor and the current colours stay
  // as they are: for a value written again and again between two frames,
  // where only the cells count. Inline, for a value of every listing line.
  void put_text(int row, int col, std::string_view text, int fg, int bg) {
    if (row < 1 || row > kRows || col < 1 || col > kCols || fg < 0 || fg > 31 || bg < 0 || bg > 15)
      bad_put_text(row, col, fg, bg);
    const auto room = static_cast<std::size_t>(kCols - col + 1);
    const std::size_t n = text.size() < room ? text.size() : room;
    Cell* const c = &cells_[index(row, col)];
    const auto f = static_cast<std::uint8_t>(fg), b = static_cast<std::uint8_t>(bg);
    for (std::size_t i = 0; i < n; ++i) c[i] = Cell{static_cast<std::uint8_t>(text[i]), f, b};
    // Counted as a change whether or not a cell changed: a value written
    // again and again is not compared cell by cell, and an equal
    // generation still means an unchanged screen.
    ++generation_;
  }

  // Text viewport rows top to bottom (1 <= top <= bottom <= 25); the cursor
  // moves to (top, 1).
  void view_print(int top, int bottom);
  void view_print() { view_print(1, kRows); }
  int view_top() const { return view_top_; }
  int view_bottom() const { return view_bottom_; }

  // Fills the viewport with blanks in the current colours; cursor to (top, 1).
  void cls();

  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // Row as its 80 code page 437 characters.
  std::string row_text(int row) const;
  // Counts every change (put_text() counts one even when it changes no
  // cell); equal values mean an unchanged screen.
  std::uint64_t generation() const { return generation_; }

 private:
  static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  // Failure 5 for put_text() out of range.
  [[noreturn]] static void bad_put_text(int row, int col, int fg, int bg);
  void put(std::uint8_t ch);
  void next_row();
  void scroll_up();

  std::array<Cell, kRows * kCols> cells_{};
  int fg_ = 7;
  int bg_ = 0;
  int row_ = 1;
  int col_ = 1;
  int view_top_ = 1;
  int view_bottom_ = kRows;
  std::uint64_t generation_ = 0;
};

}  // namespace ruk
