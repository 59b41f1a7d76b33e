/*
 * Keeps a grid of character cells in memory and draws into it at a cursor, in the current colours.
 * print() writes a text that fits its row directly and passes a longer one to put() byte by byte;
 * put() and line_break() change rows through next_row(), which scrolls at the viewport's bottom.
 * The setters check their ranges before storing, and the unchecked cell indexing and the narrowing
 * of colours to bytes rely on that. Changes to cells advance generation_; moving the cursor or
 * choosing a colour does not.
 */
#include "screen.h"

#include <algorithm>

#include "failure.h"

namespace ruk {

Screen::Screen() {
  select_mode();
}

void Screen::select_mode() {
  // Colours and viewport come first because cls() fills with the one and clears only the other.
  fg_ = 7;
  bg_ = 0;
  view_top_ = 1;
  view_bottom_ = kRows;
  cls();
}

void Screen::color(int fg) {
  if (fg < 0 || fg > 31) fail(failure::kIllegalFunctionCall, "foreground " + std::to_string(fg));
  fg_ = fg;
}

void Screen::color(int fg, int bg) {
  if (bg < 0 || bg > 15) fail(failure::kIllegalFunctionCall, "background " + std::to_string(bg));
  color(fg);
  // Stored after both checks, so a refused pair leaves both colours as they were.
  bg_ = bg;
}

void Screen::locate(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols)
    fail(failure::kIllegalFunctionCall,
         "cursor " + std::to_string(row) + "," + std::to_string(col));
  row_ = row;
  col_ = col;
}

void Screen::bad_put_text(int row, int col, int fg, int bg) {
  fail(failure::kIllegalFunctionCall, "text at " + std::to_string(row) + "," + std::to_string(col) +
                                          " in " + std::to_string(fg) + " on " +
                                          std::to_string(bg));
}

void Screen::scroll_up() {
  auto first = cells_.begin() + index(view_top_, 1);
  auto last = cells_.begin() + index(view_bottom_, 1) + kCols;
  // In a viewport of one row nothing moves, and the fill below just blanks that row.
  std::move(first + kCols, last, first);
  std::fill(last - kCols, last,
            Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  ++generation_;
}

void Screen::next_row() {
  col_ = 1;
  // locate() may put the cursor outside the viewport. Below it nothing scrolls: with viewport
  // 1-24, a break on row 25 returns to column 1 of row 25.
  if (row_ == view_bottom_) {
    scroll_up();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void Screen::put(std::uint8_t ch) {
  if (col_ > kCols) next_row();
  Cell& c = cells_[index(row_, col_)];
  const Cell now{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (!(c == now)) {
    c = now;
    ++generation_;
  }
  ++col_;
}

void Screen::print(std::string_view text) {
  // A text that fits in the row from the cursor on (most do) is written in
  // one pass, without the wrap test per character.
  if (col_ <= kCols && text.size() <= static_cast<std::size_t>(kCols - col_ + 1)) {
    Cell* c = &cells_[index(row_, col_)];
    const auto fg = static_cast<std::uint8_t>(fg_), bg = static_cast<std::uint8_t>(bg_);
    std::uint64_t changed = 0;
    for (char ch : text) {
      const auto code = static_cast<std::uint8_t>(ch);
      // Compared without a branch: texts and what they replace vary.
      changed += ((c->ch ^ code) | (c->fg ^ fg) | (c->bg ^ bg)) != 0;
      *c++ = Cell{code, fg, bg};
    }
    generation_ += changed;
    col_ += static_cast<int>(text.size());
    return;
  }
  for (char ch : text) put(static_cast<std::uint8_t>(ch));
}

void Screen::line_break() {
  next_row();
}

void Screen::println(std::string_view text) {
  print(text);
  line_break();
}

void Screen::print_number(long n) {
  std::string s = n < 0 ? "-" : " ";
  // Negated as unsigned, since the lowest long has no positive counterpart.
  const unsigned long magnitude =
      n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  s += std::to_string(magnitude);
  s += ' ';
  print(s);
}

void Screen::view_print(int top, int bottom) {
  if (top < 1 || bottom > kRows || top > bottom)
    fail(failure::kIllegalFunctionCall,
         "viewport " + std::to_string(top) + "-" + std::to_string(bottom));
  view_top_ = top;
  view_bottom_ = bottom;
  row_ = top;
  col_ = 1;
}

void Screen::cls() {
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  std::fill(cells_.begin() + index(view_top_, 1), cells_.begin() + index(view_bottom_, 1) + kCols,
            blank);
  ++generation_;
  row_ = view_top_;
  col_ = 1;
}

std::string Screen::row_text(int row) const {
  std::string s(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) s[c - 1] = static_cast<char>(cell(row, c).ch);
  return s;
}

}  // namespace ruk
