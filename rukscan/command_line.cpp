/*
 * Turns the command line into a ScanOptions, or into the exit status for a caller that has nothing
 * left to run. The options are bound to the fields of one local ScanOptions, which CLI11 fills
 * while parse_command_line() runs. Values are checked during that parse, but a missing DIRECTORY
 * and the presence of --sort are looked at only after it, since both depend on the whole command
 * line having been read.
 */
#include "command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cli_app.h"
#include "fd_write.h"
#include "help_formatter.h"

namespace ruk::scan {

namespace {

constexpr const char* kDescription =
    "rukscan - writes the PCBoard-style listing of a directory of downloads, one\n"
    "entry per file, with the description each archive carries (its FILE_ID.DIZ),\n"
    "or the one DESCRIPT.ION or FILES.BBS beside it gives. rukdor compiles it.\n";

constexpr const char* kFooter =
    "Data files (in each DIRECTORY, read, never written):\n"
    "  FILE_ID.DIZ, DESC.SDI  inside an archive (zip, 7z, lzh, rar, tar.gz ...)\n"
    "  DESCRIPT.ION           a line per file, long names in quotes\n"
    "  FILES.BBS              a line per file, further lines indented or after |\n"
    "The first of them that describes a file wins; with --update, the description\n"
    "that stands in LISTING wins over all of them (hand edits are kept).\n"
    "\n"
    "The listing goes to standard output, the report to standard error; with\n"
    "--update, LISTING is replaced by a temporary file and a rename, and the report\n"
    "goes to standard output. A name that does not fit 12 characters is listed\n"
    "under a short form (\"Quart~3G.pdf\") and stands in full at the start of its\n"
    "description. Exit status: 0 done, 2 failed (nothing written), 3 with --strict\n"
    "after warnings.\n"
    "\n"
    "A board whose files are on disk:\n"
    "  rukscan /srv/bbs/files/games > GAMES.TXT\n"
    "  rukdor GAMES.TXT 1\n"
    "  rukscan --update GAMES.TXT /srv/bbs/files/games   (after uploads)\n";

// Quoted when a --sort value is refused. A name added to order_named() has to be added here and to
// the help text of --sort as well.
constexpr std::string_view kOrderNames = "name, date or size";

// The order `name` names, in any case; nullopt for none.
std::optional<Order> order_named(std::string name) {
  // Only A to Z are changed, whatever the locale, so "DATE" and "Date" both become "date" before
  // the comparisons.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (name == "name") return Order::name;
  if (name == "date") return Order::date;
  if (name == "size") return Order::size;
  return std::nullopt;
}

}  // namespace

std::variant<ScanOptions, int> read_command_line(int argc, char** argv) {
  // Stands before `app` because the options keep references to its fields: it has to exist for as
  // long as `app` can write to them.
  ScanOptions o;
  CLI::App app(kDescription, "rukscan");
  use_help_formatter(app, 20);
  use_version_flag(app, "rukscan");
  // Required, but checked after the parse, so that an unknown option is
  // what a command line with one is refused for.
  app.add_option("DIRECTORY", o.directories, "the directory of downloads (one or more)");
  app.add_option("--update", o.update,
                 "replace LISTING by the listing of today's files: its descriptions and "
                 "header lines kept, new files added, gone ones dropped")
      ->option_text("LISTING");
  // CLI11 runs the check before the function, so order_named() has a value by the time the
  // function dereferences it. Without the check, an unknown name would dereference an empty
  // optional.
  auto* sort = app.add_option_function<std::string>(
                      "--sort", [&o](const std::string& name) { o.order = *order_named(name); },
                      "order of the entries: name (the default), date (oldest first) "
                      "or size (smallest first)")
                   ->check(CLI::Validator(
                       [](std::string& name) {
                         // An empty string accepts the value and other text is the reason for
                         // refusing it: "--sort kind" gives "no order named kind (name, date or
                         // size)".
                         return order_named(name) ? std::string()
                                                  : "no order named " + name + " (" +
                                                        std::string(kOrderNames) + ")";
                       },
                       "", ""))
                   ->option_text("ORDER");
  app.add_flag("-r,--recursive", o.recursive,
               "list the files of the directories under DIRECTORY as well");
  // Both ends of the range are allowed: 1 and 99 pass, 0 and 100 are refused during the parse.
  app.add_option("--max-lines", o.max_lines,
                 "description lines an entry gets at most, its own line included (default "
                 "10)")
      ->check(CLI::Range(1, 99).description(""))
      ->option_text("N");
  app.add_flag("--check", o.check, "read everything and report; write nothing");
  app.add_flag("--strict", o.strict, "end with status 3 after warnings");
  app.add_flag("-v,--verbose", o.verbose, "name in the report every file passed over, and why");
  app.footer(kFooter);

  // The presence of a status is tested, not its number, so a status of 0 also ends the call here.
  if (const auto status = parse_command_line(app, argc, argv, "rukscan")) return *status;
  if (o.directories.empty()) {
    (void)write_all(STDERR_FILENO,
                    "rukscan: DIRECTORY is required\nRun with --help for more information.\n");
    return kUsageStatus;
  }
  // Tells an explicit "--sort name" from no --sort at all, which the order alone cannot do because
  // name is also the default.
  o.order_given = sort->count() > 0;
  return o;
}

}  // namespace ruk::scan
