// Turns the in-memory screen into terminal output, sending only what changed.
//
// Pure: it does no I/O and keeps what it believes the terminal shows (the
// front buffer). Each frame() appends the bytes that bring the terminal from
// the front buffer to the screen: only differing cells, a cursor move only
// where changed cells are not contiguous, colours (16-colour SGR, PC order
// mapped to ANSI) only when they change. A band of at least three whole rows
// that moved up or down by one row is moved on the terminal by scrolling a
// scroll region, where that comes out shorter than sending its cells. No
// data byte ever reaches the terminal as a control character: cells go out
// as their entry of the glyph table (glyph_table.h).
//
// Call order: enter_sequence() once, then frame() as often as wanted
// (invalidate() after anything disturbed the terminal, such as a resize),
// then leave_sequence() once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "glyph_table.h"
#include "screen.h"

namespace ruk {

class Presenter {
 public:
  explicit Presenter(GlyphTable glyphs) : glyphs_(glyphs) {}
  // UTF-8, or else the code page 437 bytes themselves.
  explicit Presenter(bool utf8) : Presenter(utf8 ? GlyphTable::utf8() : GlyphTable::cp437()) {}

  // The visible size of the terminal; cells outside it are never sent. A
  // new size also forgets the front buffer, as invalidate() does.
  void set_terminal_size(int rows, int cols);

  // A caller's BBS terminal: it moves to the next row as soon as a row's
  // last column is written, so the bottom-right cell is never written
  // there (the cell beside it is written and then moved over by inserting
  // a blank, ICH); the terminal is cleared by ESC [ 2 J then ESC [ H; no
  // scroll region is ever set, and bright foregrounds are bold (SGR 1 and
  // 22) rather than SGR 90-97: such terminals may not know those.
  void set_bbs_terminal(bool on) { bbs_ = on; }

  /// A terminal that takes 24-bit colour (SGR 38;2 and 48;2): the 16
  /// colours go out as their exact VGA values (colour::kVgaRgb), so that
  /// light grey is AAAAAA and not the terminal's own idea of it. Set
  /// before enter_sequence().
  void set_true_colour(bool on) { true_colour_ = on; }

  // Resets colours, hides the cursor and clears the terminal; the front
  // buffer then holds blanks in light grey on black.
  std::string enter_sequence();

  // Forgets the front buffer: the next frame clears the terminal and sends
  // every cell that is not a blank on black.
  void invalidate();

  void frame(const Screen& screen, std::string& out);

  // Resets the colours, shows the cursor and leaves it at column 1 of the row
  // below the last row in use (a row in use shows a character or a
  // background other than black), scrolling if that row is off the terminal.
  // A screen that shows nothing (the program cleared it) is not left painted
  // black: the terminal is cleared once in its own default colours, the
  // cursor at the top; no frame need go before. A frame() after it starts
  // afresh, as after invalidate().
  std::string leave_sequence(const Screen& screen);

  /// True when no cell of `screen` shows a character or a background other
  /// than black: what a program leaves after clearing the screen to black.
  static bool shows_nothing(const Screen& screen);

 private:
  // A cell as the eye sees it. Blanks (space, code 0, code 0xFF, any
  // character in its own background colour, a steady full block in a colour
  // 0-7, which is a blank in that colour) have ch ' ' and fg kAnyFg: their
  // foreground cannot be seen, so it never costs a colour change.
  struct Look {
    std::uint8_t ch = ' ';
    std::uint8_t fg = kAnyFg;  // 0-15, + 16 blinking
    std::uint8_t bg = 0;       // 0-7
    bool operator==(const Look&) const = default;
  };
  static constexpr std::uint8_t kAnyFg = 0xFF;
  // A front buffer cell whose look is not known (a row a scroll brought in):
  // it differs from every look, so the next diff sends it.
  static constexpr Look kUnknown{0, kAnyFg, 0xFF};
  using Looks = std::array<Look, Screen::kRows * Screen::kCols>;
  // A scroll of the rows top..bottom by one row: up brings in a row at the
  // bottom, down one at the top.
  struct Shift {
    int top = 0;  // 0: none
    int bottom = 0;
    bool up = true;
  };
  // The terminal's current colours (SGR state).
  struct Pen {
    std::uint8_t fg = 7;  // 0-15
    std::uint8_t bg = 0;  // 0-7
    bool blink = false;
  };

  static Look look_of(const Cell& cell);
  void append_sgr(Pen& pen, const Look& look, std::string& out) const;
  void append_glyph(const Look& look, std::string& out) const;
  void append_move(int row, int col, std::string& out);
  // Resets the colours to light grey on black and clears the terminal;
  // the front buffer becomes all blanks on black, the cursor (1, 1).
  void append_clear(std::string& out);
  void put(int row, int col, const Look& look, std::string& out);
  // put() of the bottom-right cell on a BBS terminal.
  void put_corner(int row, int col, const Look& look, std::string& out);
  // The first band of rows, from row `from` on, that the front buffer shows
  // one row off from `want`; top 0 if there is none.
  Shift find_shift(const Looks& want, int from, int rows, int cols) const;
  // Scrolls the region on the terminal and in the front buffer.
  void append_scroll(const Shift& shift, std::string& out);
  // Sends the cells of the first rows x cols of `want` that differ from the
  // front buffer.
  void append_diff(const Looks& want, int rows, int cols, std::string& out);

  GlyphTable glyphs_;
  int term_rows_ = Screen::kRows;
  int term_cols_ = Screen::kCols;
  bool valid_ = false;
  bool bbs_ = false;
  bool true_colour_ = false;
  std::array<Look, Screen::kRows * Screen::kCols> front_{};
  Pen pen_;
  // Where the terminal's cursor is; unknown after writing its last column
  // (where terminals differ in what they do next).
  bool cursor_known_ = false;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
};

}  // namespace ruk
