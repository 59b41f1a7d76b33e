#include "cp437.h"
// STUB: replaced by the full table.
namespace ruk {
char32_t cp437_to_unicode(std::uint8_t code) { return code < 32 ? U' ' : code; }
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  return std::nullopt;
}
void append_utf8(std::string& out, char32_t ch) { out += static_cast<char>(ch & 0x7F); }
std::uint8_t cp437_safe_byte(std::uint8_t code) { return code < 32 ? '.' : code; }
}  // namespace ruk
