// Terminal control strings in text that others wrote.
//
// A description in an archive, a DESCRIPT.ION or a FILES.BBS may hold
// colour codes made for a board's callers, and also strings that would
// retitle or query a terminal. Such text is taken as text only once every
// control string is gone whole: a control sequence (ESC [ ... final byte),
// a string command (OSC, DCS, APC, PM, SOS: ESC ], ESC P, ESC _, ESC ^,
// ESC X, up to its terminator BEL or ESC \), a character set designation
// (ESC ( 0, ESC $ ) B and the like) or any other escape (ESC and one
// character). Removing only the ESC would leave their insides ("0;pwned")
// as text. This is the one reading of them, for every cleaner of such text.
#pragma once

#include <cstddef>
#include <string_view>

namespace ruk {

inline constexpr char kEscape = 0x1B;

/// The length of the control string at the start of `text`, which begins
/// with ESC. A string command runs to its terminator (BEL or ESC \, taken
/// with it; for SOS only ESC \); a control sequence to its final byte
/// (0x40-0x7E); a designation or other escape through its intermediate
/// bytes (0x20-0x2F) and its final byte. A string that a line end (CR, LF)
/// or a cancel (CAN, SUB) cuts short ends before it, and so does one that
/// `text` ends inside: the line end stays, so the text after it is kept.
std::size_t control_string_length(std::string_view text);

}  // namespace ruk
