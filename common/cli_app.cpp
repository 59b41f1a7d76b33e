/*
 * Gives a CLI11 program its version flag and turns a parse that ends the program into an exit
 * status, leaving the exit itself to the caller.
 */
#include "cli_app.h"

#include <unistd.h>

#include <sstream>
#include <string>

#include "fd_write.h"
#include "version.h"

namespace ruk {

void use_version_flag(CLI::App& app, std::string_view program) {
  std::string version = version_line(program);
  version.pop_back();  // CLI11 ends the line itself
  app.set_version_flag("--version", version, "print the program's name and version and exit");
}

std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv,
                                      std::string_view program) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // CLI11 returns 0 for help and version, with their text in out; a refusal gives a nonzero code
    // and its message in err.
    const int code = app.exit(e, out, err);
    if (!out.str().empty() && !write_answer(program, out.str())) return kUsageStatus;
    if (code == 0) return 0;
    (void)write_all(STDERR_FILENO, std::string(program) + ": " + err.str());  // nowhere else
    return kUsageStatus;
  }
  return std::nullopt;
}

}  // namespace ruk
