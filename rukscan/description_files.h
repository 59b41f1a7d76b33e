// The description files a directory of downloads may hold beside its files:
// DESCRIPT.ION (a line per file, long names in quotes) and a FILES.BBS of an
// earlier board (a line per file, further lines indented or after "|").
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ruk::scan {

/// A file name with the letters A to Z made small, as names are matched in
/// a directory's description files and listings.
std::string folded_name(std::string_view name);

/// The descriptions of a description file, by folded file name, each as
/// its cleaned lines (see clean_description; never empty). The first line
/// that names a file wins; a name over 255 bytes names none, and a
/// description's text past 64 KB is left out.
using DescriptionMap = std::unordered_map<std::string, std::vector<std::string>>;

/// A DESCRIPT.ION: every line a file name, blanks, then its description. A
/// name that begins with a quote runs to the next quote (long names with
/// blanks). A description ending in the bytes 04 C2 is of the several-line
/// form: "\n" in it ends a line, "\\" stands for one backslash. A line that
/// begins with a blank or a tab continues the description above it.
DescriptionMap read_descript_ion(std::string_view text);

/// A FILES.BBS: a line that begins in its first column is a file name, then
/// its description; a line that begins with blanks or "|" continues the
/// description above it (its text after the blanks and the bar); an empty
/// line ends an entry.
DescriptionMap read_files_bbs(std::string_view text);

}  // namespace ruk::scan
