// The command line of rukexport, read with CLI11, and its --help.
#pragma once

#include <variant>

#include "export_options.h"

namespace ruk::exporter {

/// Either the run asked for, or the exit status after the command line was
/// answered on its own: 0 after --help or --version (on standard output), 2
/// after one that cannot be read (the reason on standard error).
std::variant<ExportOptions, int> read_command_line(int argc, char** argv);

}  // namespace ruk::exporter
