// The PCBoard listing compiler RUKDOR: command line, the one area, filler
// records, the end of the run.
//
//   rukdor [Filename] [Directory #]
//
// Compiles the listing into "Dir" + n + "a" in the current directory, one
// record per line. The area list is read for the area's name and header-line
// count, never written. A run that reaches its end pads the compiled listing
// with filler records to 8 records.
#pragma once

#include <string>
#include <vector>

#include "console.h"
#include "text_output.h"
#include "usage_screen.h"

namespace ruk {

const UsageText& rukdor_usage();

// Runs the compiler in the current directory over the program's arguments.
// Draws on `console` when it has a terminal, else writes plain lines to
// `out`. Returns the exit status: 0 after "All done!", 1 after "Aborted.", 2
// after the usage screen. Run-time failures are raised as Failures for
// main's handler; what was written before stays written.
int run_rukdor(Console& console, const std::vector<std::string>& arguments, TextOutput& out);

// The same, with the warnings of a run without a terminal written to
// `errors` (a compile inside another program) instead of standard error.
int run_rukdor_with_errors(Console& console, const std::vector<std::string>& arguments,
                           TextOutput& out, TextOutput& errors);

}  // namespace ruk
