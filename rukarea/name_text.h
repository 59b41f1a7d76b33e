// Area names between the terminal's character set and code page 437, the
// character set of the area list.
#pragma once

#include <string>
#include <string_view>

namespace ruk::area {

// How the terminal's text is read and written: UTF-8 under a UTF-8 locale,
// otherwise single bytes taken to be code page 437 as they are.
enum class Charset { kUtf8, kSingleByte };

// The character set of the locale's LC_CTYPE (setlocale must have been
// called).
Charset terminal_charset();

// A name as typed, in code page 437. Refuses text that is not valid UTF-8
// (under kUtf8), a control character, and a character code page 437 has no
// form for, naming it.
std::string typed_to_cp437(std::string_view typed, Charset charset);

// Code page 437 text for the terminal: under kUtf8 each code's glyph (code
// 0 a blank); under kSingleByte the codes themselves, control codes made
// printable, so that no byte of a data file reaches the terminal as a
// control.
std::string cp437_to_terminal(std::string_view cp437, Charset charset);

// Code page 437 text as UTF-8 glyphs, for JSON.
std::string cp437_to_utf8(std::string_view cp437);

// An area name fitted to the 42 characters of its field: a longer one is
// cut when `cut` is set, else refused with its length.
std::string fit_area_name(std::string cp437_name, bool cut);

}  // namespace ruk::area
