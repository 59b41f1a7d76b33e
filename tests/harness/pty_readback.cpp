// The terminal's side of the harness: what the emulator shows, in the terms
// of the program's own Screen (code page 437 characters, PC colours).
#include <vterm.h>

#include <string>

#include "cp437.h"
#include "pty_session.h"
#include "screen.h"

namespace ruk::pty {

namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to PC order (black, blue, green, cyan, red, magenta, brown, grey).
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::int32_t rgb_of(const VTermColor& c) {
  // The default flags are tested as well as the type, so a default colour gives -1 even when the
  // emulator stores it as RGB.
  if (!VTERM_COLOR_IS_RGB(&c) || (c.type & (VTERM_COLOR_DEFAULT_FG | VTERM_COLOR_DEFAULT_BG)))
    return -1;
  // Red 0xAA, green 0x55 and blue 0 pack to 0xAA5500, so a real colour is never negative and -1
  // stays free for "none".
  return static_cast<std::int32_t>(c.rgb.red) << 16 | static_cast<std::int32_t>(c.rgb.green) << 8 |
         static_cast<std::int32_t>(c.rgb.blue);
}

int pc_colour(const VTermColor& c, int default_colour) {
  // This test must come first: rgb_of() gives -1 for default and numbered colours alike.
  if (c.type & (VTERM_COLOR_DEFAULT_FG | VTERM_COLOR_DEFAULT_BG)) return default_colour;
  if (const std::int32_t rgb = rgb_of(c); rgb >= 0) {
    // Only an exact palette value counts; a near shade gives -1 rather than the closest colour.
    for (int pc = 0; pc < 16; ++pc)
      if (static_cast<std::int32_t>(colour::kVgaRgb[pc]) == rgb) return pc;
    return -1;
  }
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -1;
  const int idx = c.indexed.idx;
  if (idx >= 16) return -1;
  // The low three bits choose the hue and 8 adds brightness: index 12 is 4 + 8, so kAnsiToPc[4] =
  // 1 gives 9.
  return kAnsiToPc[idx % 8] + (idx >= 8 ? 8 : 0);
}

void put_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+2588 becomes E2 96 88.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

CellView PtySession::cell(int row, int col) const {
  CellView v;
  // Outside the screen the result is a default CellView, a blank in 7 on 0, not an error.
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return v;
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
  // An empty cell holds no character; the right half of a wide one holds -1.
  const std::uint32_t ch = c.chars[0];
  v.ch = (ch == 0 || ch == 0xFFFFFFFFu) ? U' ' : static_cast<char32_t>(ch);
  v.cp437 = unicode_to_cp437(v.ch).value_or('?');
  v.fg = pc_colour(c.fg, 7);
  v.bg = pc_colour(c.bg, 0);
  v.fg_rgb = rgb_of(c.fg);
  v.bg_rgb = rgb_of(c.bg);
  v.blink = c.attrs.blink != 0;
  v.bold = c.attrs.bold != 0;
  // Reverse is only reported; fg and bg are not swapped for it.
  v.reverse = c.attrs.reverse != 0;
  return v;
}

std::string PtySession::row_text(int row) const {
  std::string s;
  // One byte per column, trailing blanks included, so offset n in the string is column n + 1.
  for (int col = 1; col <= cols_; ++col) s += static_cast<char>(cell(row, col).cp437);
  return s;
}

std::string PtySession::row_utf8(int row) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) put_utf8(s, cell(row, col).ch);
  return s;
}

// Rows are searched one by one, so text that wraps onto the next row is not found. Empty text
// matches row 1.
int PtySession::row_of(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (row_text(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

CursorView PtySession::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return CursorView{pos.row + 1, pos.col + 1, cursor_visible_};
}

std::string PtySession::screen_dump() const {
  std::string s = "\n";
  for (int row = 1; row <= rows_; ++row) {
    if (row < 10) s += ' ';
    s += std::to_string(row) + "|" + row_utf8(row) + "|\n";
  }
  const CursorView c = cursor();
  s += "cursor " + std::to_string(c.row) + "," + std::to_string(c.col) +
       (c.visible ? " shown" : " hidden") + "\n";
  return s;
}

}  // namespace ruk::pty
