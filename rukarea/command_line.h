// The command line of rukarea, read with CLI11: the commands, their
// options and the --help of the program and of each command.
#pragma once

#include <variant>

#include "command.h"

namespace ruk::area {

// Either the command to run, or the exit status after the command line was
// answered on its own: 0 after --help or --version (printed on standard
// output), 2 after a command line that cannot be read (the reason and a
// pointer to --help on standard error).
std::variant<Command, int> read_command_line(int argc, char** argv);

}  // namespace ruk::area
