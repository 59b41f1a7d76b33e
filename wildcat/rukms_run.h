// The Wildcat! listing compiler RUKMS: command line, areas, markers and the
// area list, the end of the run.
//
//   rukms [Filename] [Directory #] [/L] [/A]
//
// Compiles the listing into "Dir" + n + "a" in the current directory. With
// /L every area marker ("**** " and a title) starts the next area number
// (the first marker names the area given on the command line); with /L /A
// each marker's title is written into the area list as the area's name.
#pragma once

#include <string>
#include <vector>

#include "console.h"
#include "text_output.h"
#include "usage_screen.h"

namespace ruk {

const UsageText& rukms_usage();

// Runs the compiler in the current directory over the program's arguments.
// Draws on `console` when it has a terminal, else writes plain lines to
// `out`. Returns the exit status: 0 after "All done!", 1 after "Aborted.", 2
// after the usage screen. Run-time failures are raised as Failures for
// main's handler; what was written before stays written.
int run_rukms(Console& console, const std::vector<std::string>& arguments, TextOutput& out);

}  // namespace ruk
