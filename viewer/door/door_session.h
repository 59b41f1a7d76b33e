// Door mode from the command line and the dropfile: the console's options
// and what comes before the screen.
#pragma once

#include <string_view>

#include "command_line.h"
#include "door_console.h"
#include "dropfile.h"

namespace ruk::viewer {

// Seconds in a minute of the session limits: 60, or what the environment
// setting RUK_MINUTE_SECONDS says (a positive number; for tests, which
// shorten the clock).
double minute_seconds();

// The console's options: the socket handle (comm type 2) or standard input
// and output, code page 437 unless --utf8, the caller's minutes and the idle
// limit (warned one minute ahead, the time two minutes ahead). A handle that
// is not an open descriptor is a DropfileError naming the dropfile's line.
DoorConsole::Options door_console_options(const CommandLine& line, const Dropfile& dropfile);

// For a caller whose terminal takes no ANSI: one line saying that the door
// needs one, sent as it is (through telnet on a telnet socket); a caller
// already gone is not waited for.
void tell_ansi_needed(const DoorConsole::Options& options);

}  // namespace ruk::viewer
