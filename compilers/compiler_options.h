// The options a compiler takes beside its command tail: --check, --strict,
// --force and --layout NAME (also --layout=NAME). They are taken out of the
// arguments wherever they stand, before the rest is joined into the tail, so
// the tail's words keep their places.
//
//   --check        read the listing and write nothing; print the report,
//                  the layout or pattern seen and the command line that
//                  would compile the listing
//   --strict       a run with warnings, with no files or with more lines
//                  passed over than stored ends with status 3
//   --force        an area that holds files is replaced even by a compile
//                  that reads no entry for it (without it the area is kept)
//   --layout NAME  read the lines with the layout NAME of the table, or
//                  with the field reader ("auto", field_reader.h)
//
// A --layout without a name or with a name the table lacks is failure 5
// (illegal function call), before anything is opened.
#pragma once

#include <string>
#include <vector>

#include "listing_layouts.h"

namespace ruk {

// How the lines of a listing are read.
enum class LayoutChoice {
  own,     // the compiler's own reading (no --layout)
  named,   // a layout of the table (--layout NAME)
  fields,  // the field reader (--layout auto)
};

struct CompilerOptions {
  bool check = false;
  bool strict = false;
  bool force = false;
  LayoutChoice layout = LayoutChoice::own;
  const Layout* named_layout = nullptr;  // the table's row, with LayoutChoice::named
};

// `arguments` without the options, which go to `options`. A "--" ends the
// options: it is dropped, and every argument after it is kept as it is.
std::vector<std::string> take_compiler_options(const std::vector<std::string>& arguments,
                                               CompilerOptions& options);

// How many arguments the option at arguments[i] takes up (2 for "--layout
// NAME", 1 for the others), 0 when arguments[i] is none of these options.
std::size_t compiler_option_length(const std::vector<std::string>& arguments, std::size_t i);

// The options' lines for --help: each option with its meaning, then the
// layouts of the table by name and summary.
std::vector<std::string> compiler_options_help();

}  // namespace ruk
