// The viewer's command line: without options the viewer runs on the
// terminal as ever; --door FILE makes it a door of a BBS package.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "charset.h"

namespace ruk::viewer {

struct CommandLine {
  // --door FILE: the dropfile that describes the caller and the connection.
  std::optional<std::string> door_file;
  // --dir DIR: the data directory, entered before anything is read.
  std::optional<std::string> directory;
  // --idle MIN (door mode only): minutes without a key before the door
  // ends; 0 for no limit.
  int idle_minutes = 5;
  // --utf8 / --cp437; kLocale when neither is given. In door mode kLocale
  // means code page 437, which the callers' terminals expect.
  Charset charset = Charset::kLocale;

  bool door() const { return door_file.has_value(); }
};

// What to do instead of running: the text goes to standard output with
// status 0 (--help) and to standard error otherwise.
struct CommandLineEnd {
  int status = 0;
  std::string text;
};

std::variant<CommandLine, CommandLineEnd> parse_command_line(int argc, const char* const* argv);

}  // namespace ruk::viewer
