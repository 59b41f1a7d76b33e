/*
 * Draws a framed message over the screen and puts the old picture back after a key. show_message()
 * adds the prompt and hands all the lines to draw_message(), which measures them first because the
 * box's size decides its position.
 */
#include "message_box.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ruk::viewer {

namespace {

constexpr std::size_t kWidth = 66;
constexpr std::size_t kLines = 16;
constexpr int kFg = colour::kBrightWhite, kBg = colour::kRed;

// One row of the box: its left edge, `middle`, its right edge.
std::string box_row(char left, std::string_view middle, char right) {
  std::string row(1, left);
  row += middle;
  row += right;
  return row;
}

}  // namespace

void draw_message(Screen& screen, const std::vector<std::string>& lines) {
  const std::size_t count = std::min(lines.size(), kLines);
  std::size_t width = 0;
  for (std::size_t i = 0; i < count; ++i)
    width = std::max(width, std::min(lines[i].size(), kWidth));
  // One blank on each side of the widest line: "Press a key" alone (11 characters) gives 13, and
  // 15 columns with the edges.
  const int inner = static_cast<int>(width) + 2;
  // The halving rounds down, so an odd spare column falls to the right of the box.
  const int left = (Screen::kCols - inner - 2) / 2 + 1;
  const int top = (Screen::kRows - static_cast<int>(count) - 2) / 2 + 1;
  const auto u = static_cast<std::size_t>(inner);
  screen.put_text(top, left, box_row('\xC9', std::string(u, '\xCD'), '\xBB'), kFg, kBg);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text(1, ' ');
    text += std::string_view(lines[i]).substr(0, kWidth);
    // Padding to the full inner width keeps the right edge straight and covers what stood there
    // before.
    text.resize(u, ' ');
    screen.put_text(top + 1 + static_cast<int>(i), left, box_row('\xBA', text, '\xBA'), kFg, kBg);
  }
  screen.put_text(top + 1 + static_cast<int>(count), left,
                  box_row('\xC8', std::string(u, '\xCD'), '\xBC'), kFg, kBg);
}

void show_message(Console& console, std::vector<std::string> lines) {
  // A copy, not a reference: the drawing below changes the console's own screen.
  const Screen before = console.screen();
  // These two lines count towards kLines, so the prompt shows in full only under a message of at
  // most 14 lines.
  lines.emplace_back("");
  lines.emplace_back("Press a key");
  draw_message(console.screen(), lines);
  console.wait_key();
  console.screen() = before;
}

}  // namespace ruk::viewer
