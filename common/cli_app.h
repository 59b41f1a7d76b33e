// What every program that reads its command line with CLI11 does alike:
// the --version flag and the end of a parse that answered (--help,
// --version) or was refused. The help text's layout is help_formatter.h.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string_view>

namespace ruk {

/// The status of a command line that was refused, or of an answer that
/// could not be written.
inline constexpr int kUsageStatus = 2;

/// Sets `--version` on `app` to print version_line(program): the same line
/// as every program's.
void use_version_flag(CLI::App& app, std::string_view program);

/// Parses `argv` into `app`. Nullopt when the program goes on; otherwise
/// the status it ends with: 0 once --help or --version is written to
/// standard output (write_answer()), kUsageStatus when that fails or when
/// the command line is refused, CLI11's words then said on standard error
/// after "<program>: ".
std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv,
                                      std::string_view program);

}  // namespace ruk
