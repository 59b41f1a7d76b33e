// Code page 437, the character set of the screen and of the data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ruk {

// The Unicode character for each of the 256 codes. Codes 0x00-0x1F and 0x7F
// are their glyphs (smileys, arrows, the bar of code 22 ...), code 0 a blank.
char32_t cp437_to_unicode(std::uint8_t code);

// The code for a Unicode character, if code page 437 has it (for input).
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

void append_utf8(std::string& out, char32_t ch);

// The byte sent for a code to a terminal that takes code page 437 itself:
// the code, except that the control range (0x00-0x1F, 0x7F), which such a
// terminal would obey rather than show, becomes a safe printable character.
std::uint8_t cp437_safe_byte(std::uint8_t code);

}  // namespace ruk
