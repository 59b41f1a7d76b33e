/*
 * Cleans raw description bytes into lines and cuts lines to a width. clean_description() gathers
 * one line at a time and passes it to end_line(), which trims and stores it. The wrapping works on
 * its own and breaks at the blank character only, so tabs have to be turned into blanks
 * beforehand.
 */
#include "description_text.h"

#include "control_strings.h"

namespace ruk::scan {

namespace {

constexpr char kCtrlZ = 0x1A;

// Takes the byte unsigned: as a signed char, 0x80 to 0xFF would be negative, count as below 0x20
// and be removed.
bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

void end_line(std::vector<std::string>& lines, std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(std::move(line));
  // A moved-from string has no specified content, so it is emptied before the next line is
  // gathered in it.
  line.clear();
}

}  // namespace

std::vector<std::string> clean_description(std::string_view raw) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == kCtrlZ) break;
    if (c == kEscape) {
      i += control_string_length(raw.substr(i));
    } else if (c == '\r' || c == '\n') {
      end_line(lines, line);
      i += (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
    } else {
      if (c == '\t')
        line += ' ';
      else if (!is_control(static_cast<unsigned char>(c)))
        line += c;
      ++i;
    }
  }
  // Stores a last line that had no line end after it.
  if (!line.empty()) end_line(lines, line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  bool printable = false;
  for (const std::string& l : lines)
    printable = printable || l.find_first_not_of(' ') != std::string::npos;
  if (!printable) lines.clear();
  return lines;
}

std::vector<std::string> wrap_line(std::string_view line, std::size_t width) {
  std::vector<std::string> pieces;
  while (line.size() > width) {
    // The search starts at index `width`, one past the longest piece, so a word that just fits
    // stays whole: "hello world" at width 5 finds the blank at 5 and yields "hello".
    std::size_t cut = line.rfind(' ', width);
    std::size_t end = cut == std::string_view::npos ? 0 : cut;
    while (end > 0 && line[end - 1] == ' ') --end;
    // Also reached when only leading blanks precede the cut: "  abcdefgh" at width 5 gives "
    // abc", then "defgh".
    if (end == 0) {
      cut = width;  // no blank after the first word: cut inside it
      end = width;
    }
    pieces.emplace_back(line.substr(0, end));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  if (!line.empty() || pieces.empty()) pieces.emplace_back(line);
  return pieces;
}

std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    for (std::string& piece : wrap_line(l, width)) out.push_back(std::move(piece));
  return out;
}

}  // namespace ruk::scan
