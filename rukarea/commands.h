// Runs one command against the area list of the current directory.
#pragma once

#include <string>

#include "area_file.h"
#include "command.h"
#include "name_text.h"

namespace ruk::area {

struct CommandOutput {
  std::string out;    // for standard output: the answer
  std::string notes;  // for standard error: what the user should know too
};

// A refused or failed command raises a Failure before anything is written;
// the area list is then as it was. A command that changes the list says its
// answer through `say` before the list is replaced (so a `say` that fails
// leaves the list as it was) and returns no `out`; the others return theirs.
CommandOutput run_command(const Command& command, Charset charset, const Say& say);

}  // namespace ruk::area
