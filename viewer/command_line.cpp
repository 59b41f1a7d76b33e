/*
 * Turns the arguments into either a CommandLine to run with or a CommandLineEnd that holds an exit
 * status and a text. CLI11 fills local variables while it parses, and they are copied into the
 * result only after the parse has succeeded. Help, version and usage errors leave the parser as
 * exceptions and become return values here, so the caller has just the variant to look at.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include "help_formatter.h"
#include "key_table.h"
#include "version.h"

namespace ruk::viewer {

namespace {

constexpr int kUsageStatus = 2;

constexpr const char* kDescription =
    "ruk - the full-screen viewer of a bulletin board's compiled file listings.\n"
    "Pick a file area, page through its files, search their descriptions, print\n"
    "an entry and see how long a download takes at 1200 to 19200 bps.\n";

constexpr const char* kFooter =
    "Data files (in the current directory, names in any case):\n"
    "  Arealist.Dat  the area list: the names of the file areas (record N is area N)\n"
    "  DirNa         the compiled listing of area N, written by rukms or rukdor\n"
    "  rukanda.ini   each area's download directory and the download log (door)\n"
    "ruk only reads them (a door appends to that log); run it in the directory\n"
    "that holds them (or give --dir).\n"
    "On a terminal it needs at least 80 x 25.\n"
    "\n"
    "Keys:\n";

constexpr const char* kEnd =
    "\n"
    "Environment: RUK_PRINTER, the file or device F5 prints to (/dev/lp0).\n"
    "Exit status: 0 after Esc, 2 after a failure or without areas. See ruk(1).";

}  // namespace

std::variant<CommandLine, CommandLineEnd> parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  CLI::App app{kDescription, "ruk"};
  use_help_formatter(app, 15);
  // kFooter stops after its "Keys:" heading and kEnd opens with a blank line, so the key table has
  // to stand between them.
  app.footer(std::string(kFooter) + key_help() + kEnd);
  // CLI11's own version text is not used: version_line() is the same for
  // every program.
  app.set_version_flag("--version", kProjectVersion,
                       "print the program's name and version and exit");
  std::string door_file;
  std::string directory;
  bool utf8 = false;
  bool cp437 = false;
  auto* door = app.add_option("--door", door_file,
                              "run as a door: FILE is the dropfile (DOOR32.SYS, DOOR.SYS or "
                              "DORINFO1.DEF) that the BBS wrote for the caller");
  door->option_text("FILE");
  auto* dir = app.add_option("--dir", directory, "change to the data directory DIR first");
  dir->option_text("DIR");
  // Bound straight to the result, so its default of 5 stays when the option is absent. 1440 passes
  // the range check and 1441 is a usage error, as is --idle without --door.
  app.add_option("--idle", line.idle_minutes,
                 "with --door: end after MIN minutes without a key (0 to 1440, default "
                 "5, 0 for none)")
      ->option_text("MIN")
      ->check(CLI::Range(0, 24 * 60))
      ->needs(door);
  auto* utf8_flag = app.add_flag("--utf8", utf8, "send UTF-8, whatever the locale says");
  auto* cp437_flag = app.add_flag(
      "--cp437", cp437, "send code page 437 bytes, whatever the locale says (not with --utf8)");
  utf8_flag->excludes(cp437_flag);
  // CLI11 derives the help and version exceptions from ParseError, so their handlers must come
  // first; otherwise --help would end with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return CommandLineEnd{0, app.help()};
  } catch (const CLI::CallForVersion&) {
    return CommandLineEnd{0, version_line("ruk")};
  } catch (const CLI::ParseError& e) {
    return CommandLineEnd{kUsageStatus, "ruk: " + std::string(e.what()) +
                                            "\nRun with --help for more information.\n"};
  }
  // The count tells an option that was given from an absent one; without it door_file would always
  // hold a value and door() would be true on every run.
  if (door->count() > 0) line.door_file = door_file;
  if (dir->count() > 0) line.directory = directory;
  // The exclusion above lets at most one of the two flags through, so the order of these tests
  // does not matter.
  if (utf8) line.charset = Charset::kUtf8;
  if (cp437) line.charset = Charset::kCp437;
  return line;
}

}  // namespace ruk::viewer
