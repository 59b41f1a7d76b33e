// The area list as text, one area a line: number, TAB, skip_lines, TAB,
// name. Import of an export gives the same bytes back.
//
//   3<TAB>5<TAB>Games         area 3, 5 header lines, named Games
//   4<TAB><TAB>               area 4 is an empty record (all zero bytes)
//
// Names are in the terminal's character set with their trailing blanks
// left out (import pads them again). A backslash is written \\ and a code
// the text cannot carry as itself \xHH (hex): code 0 always, and under a
// single-byte character set the control codes, tabs and line ends among
// them.
#pragma once

#include <string>
#include <string_view>

#include "area_table.h"
#include "name_text.h"

namespace ruk::area {

// Every whole record of the table. A trailing part of a record is not
// written (the caller says so).
std::string export_text(const AreaTable& table, Charset charset);

// The table the text describes: records numbered by their lines, in any
// order, each number once; numbers no line gives become empty records; the
// table ends at the highest number. Lines end in LF or CR LF; empty lines
// are passed over. Numbers are 1 to 32767, skip_lines any 16-bit value (so
// that every list read can be written back); a name longer than 42
// characters is refused unless `cut`. A refusal names the line.
AreaTable import_text(std::string_view text, Charset charset, bool cut);

}  // namespace ruk::area
