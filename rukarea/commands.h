// Runs one command against the area list of the current directory.
#pragma once

#include <string>

#include "command.h"
#include "name_text.h"

namespace ruk::area {

struct CommandOutput {
  std::string out;    // for standard output: the answer
  std::string notes;  // for standard error: what the user should know too
};

// A refused or failed command raises a Failure before anything is written;
// the area list is then as it was.
CommandOutput run_command(const Command& command, Charset charset);

}  // namespace ruk::area
