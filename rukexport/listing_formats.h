// The formats other board tools read, in code page 437 with CR LF:
//
// - FILES.BBS: the name, a blank, the description; each continuation line
//   indented to the description's column with "| " before its text (the
//   form the compilers' files-bbs layout and rukscan read back).
// - DESCRIPT.ION: the name (in double quotes where it holds a blank), a
//   blank, the description; a file with continuation lines in the
//   several-line form: its lines joined by "\n", a backslash written "\\",
//   and the bytes 04 C2 at the end.
// - The master listing: a "**** " marker line with the area's name, an
//   empty line (the line rukms /A passes over), then each entry in the
//   Wildcat! columns rukms reads: name 1-12, size in K 14-17 and "k", date
//   MM/DD/YY 20-27, description from 29; a continuation record as its text
//   from column 29, a line rukms passes over.
//
// CR and LF in a text become blanks: they would end its line.
#pragma once

#include <memory>
#include <string>

#include "format_writer.h"

namespace ruk::exporter {

std::unique_ptr<FormatWriter> make_files_bbs_writer();
std::unique_ptr<FormatWriter> make_descript_ion_writer();
std::unique_ptr<FormatWriter> make_master_writer();

/// The line of the master listing for `entry`, without its line end.
std::string master_entry_line(const Entry& entry);

}  // namespace ruk::exporter
