#include "control_strings.h"

namespace ruk {

namespace {

constexpr char kBell = 0x07;
constexpr char kCancel = 0x18;
constexpr char kSubstitute = 0x1A;

// A byte that cuts a control string short: what follows is text again.
bool cuts_short(char c) {
  return c == '\r' || c == '\n' || c == kCancel || c == kSubstitute;
}

// The introducers of the string commands after ESC.
bool is_string_command(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// From `from` on, up to and with the terminator: BEL (not for SOS, which
// may carry it) or ESC backslash.
std::size_t string_command_end(std::string_view text, std::size_t from, bool bell_ends) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (cuts_short(text[i])) return i;
    if (bell_ends && text[i] == kBell) return i + 1;
    if (text[i] == kEscape) return i + 1 < text.size() && text[i + 1] == '\\' ? i + 2 : i;
  }
  return text.size();
}

// ESC [ parameters and intermediates, then the final byte.
std::size_t control_sequence_end(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    if (c < 0x20) return i;  // cut short: a line end or another control code
  }
  return text.size();
}

// ESC, intermediates (0x20-0x2F: "(", ")", "$" ...), one final character.
std::size_t escape_end(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
  if (i < text.size() && !cuts_short(text[i]) && text[i] != kEscape) ++i;
  return i;
}

}  // namespace

std::size_t control_string_length(std::string_view text) {
  if (text.size() < 2 || cuts_short(text[1])) return 1;
  const char kind = text[1];
  if (kind == '[') return control_sequence_end(text, 2);
  if (is_string_command(kind)) return string_command_end(text, 2, kind != 'X');
  return escape_end(text, 1);
}

}  // namespace ruk
