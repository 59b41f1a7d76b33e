/*
 * Reads a short description line by line in a message box over the current screen. Each turn of
 * the loop draws the box from the finished lines and the one being typed, waits for a key, puts
 * the saved screen back and then applies the key.
 */
#include "description_entry.h"

#include "message_box.h"

namespace ruk::viewer {

namespace {

// The cursor's mark after the line being typed.
constexpr char kCursor = '_';

bool typable(Key k) {
  return k.is_character() && k.code() >= 0x20 && k.code() != 0x7F;
}

void draw(Console& console, const std::string& name, const std::vector<std::string>& lines,
          const std::string& typing, std::size_t max_lines) {
  std::vector<std::string> box = {
      "Describe " + name + " for the listing:",
      "up to " + std::to_string(max_lines) + " lines; Enter on an empty line ends.", ""};
  for (const std::string& line : lines) box.push_back(line);
  std::string current = typing + kCursor;
  // Padded to the full typing width plus the cursor, so the row's length stays the same as text is
  // typed.
  current.resize(kTypedWidth + 1, ' ');
  box.push_back(current);
  draw_message(console.screen(), box);
}

}  // namespace

std::vector<std::string> type_description(Console& console, const std::string& name,
                                          std::size_t max_lines) {
  // This copy is restored after every key, so no box is left on the screen at return.
  const Screen before = console.screen();
  std::vector<std::string> lines;
  std::string typing;
  for (;;) {
    draw(console, name, lines, typing, max_lines);
    const Key k = console.wait_key();
    console.screen() = before;
    if (k == key::kEsc || (k == key::kEnter && typing.empty())) break;
    if (k == key::kEnter) {
      lines.push_back(typing);
      typing.clear();
      if (lines.size() == max_lines) break;
    } else if (k == key::kBackspace || k == Key::character(0x7F)) {
      // Backspace stays within the current line; finished lines cannot be reopened.
      if (!typing.empty()) typing.pop_back();
    } else if (typable(k) && typing.size() < kTypedWidth) {
      typing += static_cast<char>(k.code());
    }
  }
  // Esc does not discard text: pressed with "abc" typed after two finished lines, and room for
  // more, it returns three lines.
  if (!typing.empty() && lines.size() < max_lines) lines.push_back(typing);
  return lines;
}

}  // namespace ruk::viewer
