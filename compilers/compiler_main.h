// What the two compilers' main functions share: the usage screen shown the
// same way on a terminal and without one, the failure report of main's
// single handler, and the end by a termination signal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "text_output.h"
#include "usage_screen.h"

namespace ruk {

// The program's arguments (argv[1] on) as texts.
std::vector<std::string> arguments(int argc, char** argv);

// On a terminal: the usage screen, presented. Without one: its text to
// `plain`.
void show_usage(Console& console, TextOutput& plain, const UsageText& usage,
                std::optional<int> error);

// For main's failure handler. On a terminal: the usage screen with
// "*** Error N ***" drawn; main's TerminalConsole::restore() then shows it
// (restoring never fails, unlike present(), so the report cannot raise a
// second failure). Without a terminal, or when the console itself could not
// be set up (`console` null): the usage text to standard error. The status 2
// that main returns tells a script of the failure even when standard error
// cannot be written, so a failed write there is not reported again.
void report_failure(Console* console, const UsageText& usage, int number);

}  // namespace ruk
