// What the two compilers' main functions share: --help and --version, the
// usage screen shown the same way on a terminal and without one, the failure
// report of main's single handler (the usage screen's error line, then the
// failure in words on standard error), and the end by a termination signal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compiler_answers.h"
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

// A compiler run: the console, the program's arguments and the plain output;
// returns the exit status.
using CompilerRun = std::function<int(Console&, const std::vector<std::string>&, TextOutput&)>;

// The whole of a compiler's main: reads the command line (--help and
// --version answered at once, on standard output), sets up the terminal
// console, runs `run` over the arguments and is the program's single
// failure handler (the usage screen with its error line, exit status 2: the
// Failure's number, 7 for a lack of memory, 51 for any other exception; once
// the terminal is restored, the line of failure_line() on standard error);
// an interrupting signal restores the terminal and ends the program by that
// signal.
int compiler_main(int argc, char** argv, const CompilerAbout& about, const UsageText& usage,
                  const CompilerRun& run);

}  // namespace ruk
