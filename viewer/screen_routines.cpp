#include "screen_routines.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "fixed_text.h"
#include "keys.h"

namespace ruk::viewer {

namespace {

constexpr char kFullBlock = '\xDB';
constexpr char kCursorMark = '\x16';

}  // namespace

void PaintBackground(Screen& screen) {
  screen.view_print(1, Screen::kRows);
  screen.color(colour::kBlue, colour::kBlue);
  const std::string row(Screen::kCols, kFullBlock);
  for (int r = 1; r < Screen::kRows; ++r) screen.println(row);
  // The bottom row without a line break, so that nothing scrolls.
  screen.print(row);
}

void DrawFrame(Screen& screen) {
  screen.view_print(1, Screen::kRows);
  // Light cyan rather than light blue: 10.8:1 on the blue, not 2.6:1.
  screen.color(colour::kLightCyan, colour::kBlue);
  screen.println("\xC9" + std::string(78, '\xCD') + "\xBB");
  const std::string side = "\xBA" + std::string(78, ' ') + "\xBA";
  for (int r = 2; r <= 23; ++r) screen.println(side);
  screen.println("\xC8" + std::string(18, '\xCD') + "[Use Arrow Keys to Scroll and press Enter]" +
                 std::string(18, '\xCD') + "\xBC");
}

std::string_view arrow_keys(bool arrows) {
  return arrows ? "\x18 \x19" : "Up Dn";
}

std::string CenterText(std::string_view text) {
  const std::string_view trimmed = trim(text);
  const std::size_t length = trimmed.size();
  const std::size_t pad = length >= 79 ? 0 : (80 - length) / 2;
  return std::string(pad, ' ') + std::string(trimmed);
}

bool EditField(Console& console, std::string& text, int fore, int back, int at_row, int at_col,
               int max_length, Key& pending_key) {
  Screen& screen = console.screen();
  const std::size_t limit = static_cast<std::size_t>(std::max(max_length, 0));

  screen.color(fore, back);
  // True after a pass that found no key: that pass left the screen as every
  // further keyless pass would, so the next read may block.
  bool idle = false;
  for (;;) {
    Key k = std::exchange(pending_key, key::kNone);
    screen.locate(at_row, at_col);
    screen.print(text);
    if (k.is_none()) k = idle ? console.wait_key() : console.read_key();
    idle = k.is_none();

    if (k == key::kEnter) {
      console.tone(1000, 0.2);
      screen.color(back, fore);
      return true;
    }
    if (k == key::kEsc) return false;
    if (k == key::kBackspace) {
      if (text.empty()) continue;
      if (text.size() < limit) {
        // Erases the cursor mark behind the text.
        screen.locate(at_row, at_col + static_cast<int>(text.size()));
        screen.println(" ");
      }
      text.pop_back();
      continue;
    }
    if (!k.is_none()) {
      // Extended keys, controls and the code page's upper half are ignored.
      if (!k.is_character() || k.code() < 32 || k.code() > 127) continue;
      text += static_cast<char>(k.code());
    }

    // At the limit a typed character is dropped without a sound.
    if (text.size() > limit) text.pop_back();
    if (text.size() < limit) {
      screen.locate(at_row, at_col + static_cast<int>(text.size()));
      screen.color(fore + colour::kBlink, back);
      screen.println(std::string(1, kCursorMark));
      screen.color(fore, back);
    }
  }
}

}  // namespace ruk::viewer
