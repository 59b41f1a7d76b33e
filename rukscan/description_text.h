// The text of a description as the listing carries it: lines of code page
// 437 characters that fit the PCBoard description column.
//
// Descriptions come from files that others wrote (a FILE_ID.DIZ made on
// any board, a DESCRIPT.ION, a FILES.BBS), so their bytes are taken as
// text only after everything a listing line cannot hold is gone: colour
// sequences and other terminal control strings, control characters, blanks at the ends of lines and
// empty lines at either end of the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compiled_listing.h"

namespace ruk::scan {

/// The width descriptions are wrapped to: what the browser shows of a
/// description with its date column on, so that every word is seen. The
/// listing's description column (34 to 78) would hold 45.
inline constexpr std::size_t kDescriptionWidth = kDescriptionShownWidth;

/// The lines of `raw`, a description file's bytes in code page 437: the
/// text ends at a Ctrl-Z; a terminal control string is removed whole
/// (control_strings.h: colour codes, string commands such as a window
/// title, character set designations), a tab becomes a
/// blank, every other control code (0x00-0x1F but the line ends, and 0x7F)
/// is removed; lines end at CR LF, LF or CR; trailing blanks are removed
/// from every line and empty lines from the start and the end. Codes
/// 0x80-0xFF stay as they are. No line holds a control code. Empty when
/// nothing printable is left.
std::vector<std::string> clean_description(std::string_view raw);

/// `line` cut into pieces of at most `width` characters (`width` > 0): at
/// the last blank that lets a piece fit, the blanks at the cut dropped, or
/// in the middle of a word with no blank to cut at. An empty line stays one
/// empty piece. Every piece is non-empty unless `line` is empty.
std::vector<std::string> wrap_line(std::string_view line, std::size_t width);

/// Every line of `lines` wrapped to `width` in turn.
std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, std::size_t width);

}  // namespace ruk::scan
