// The viewer's whole-screen painters, the title centring and the one-line
// text-entry field. They leave colours and cursor as stated, which their
// callers rely on.
#pragma once

#include <string>
#include <string_view>

#include "console.h"
#include "keys.h"
#include "screen.h"

namespace ruk::viewer {

// Viewport to rows 1-25, then all 2000 cells blue full blocks without
// scrolling. Leaves colours at blue on blue.
void PaintBackground(Screen& screen);

// Viewport to rows 1-25, then the double-line frame over rows 1-24 in light
// blue on blue with "[Use Arrow Keys to Scroll and press Enter]" in the
// bottom border; row 25 untouched. Leaves colours at light blue on blue.
void DrawFrame(Screen& screen);

/// The cursor keys as a key line names them: the up and down arrows, or
/// "Up Dn" where the terminal cannot show the arrows.
std::string_view arrow_keys(bool arrows);
/// True when the console's terminal shows the arrows' glyphs.
inline bool shows_arrows(const Console& console) {
  return console.shows_glyph(0x18) && console.shows_glyph(0x19);
}

// The text with blanks removed at both ends and floor((80 - L) / 2) blanks
// put in front (none when L is 79 or more).
std::string CenterText(std::string_view text);

/// One-line entry field at (row, column) in fg on bg, at most max_length
/// characters, with a blinking cursor mark (code 22). Returns true on Enter,
/// with a short 1000 Hz tone and the colours exchanged (bg on fg); false on
/// Esc, which cancels: the text is as typed so far, the colours fg on bg,
/// and the field's cells are the caller's to draw again. A max_length below
/// 0 counts as 0. Blocks in the console's wait_key() while idle.
bool EditField(Console& console, std::string& text, int fg, int bg, int row, int column,
               int max_length, Key& pending_key);

}  // namespace ruk::viewer
