#include "command_line.h"

#include <CLI/CLI.hpp>

namespace ruk::viewer {

namespace {

constexpr int kUsageStatus = 2;

}  // namespace

std::variant<CommandLine, CommandLineEnd> parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  CLI::App app{"Browses the compiled file listings of the areas named in Arealist.Dat.", "ruk"};
  std::string door_file;
  std::string directory;
  bool utf8 = false;
  bool cp437 = false;
  auto* door = app.add_option("--door", door_file,
                              "Run as a door: FILE is the dropfile (DOOR32.SYS, DOOR.SYS or "
                              "DORINFO1.DEF) that the BBS wrote for the caller");
  door->type_name("FILE");
  auto* dir = app.add_option("--dir", directory, "Change to the data directory DIR first");
  dir->type_name("DIR");
  app.add_option("--idle", line.idle_minutes,
                 "Door mode: end after MIN minutes without a key (default 5, 0 for none)")
      ->type_name("MIN")
      ->check(CLI::Range(0, 24 * 60))
      ->needs(door);
  auto* utf8_flag = app.add_flag("--utf8", utf8, "Send UTF-8, whatever the locale says");
  auto* cp437_flag =
      app.add_flag("--cp437", cp437, "Send code page 437 bytes, whatever the locale says");
  utf8_flag->excludes(cp437_flag);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return CommandLineEnd{0, app.help()};
  } catch (const CLI::ParseError& e) {
    return CommandLineEnd{kUsageStatus, "ruk: " + std::string(e.what()) +
                                            "\nRun with --help for more information.\n"};
  }
  if (door->count() > 0) line.door_file = door_file;
  if (dir->count() > 0) line.directory = directory;
  if (utf8) line.charset = Charset::kUtf8;
  if (cp437) line.charset = Charset::kCp437;
  return line;
}

}  // namespace ruk::viewer
