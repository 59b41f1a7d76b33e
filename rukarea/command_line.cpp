/*
 * Declares the whole command line to CLI11 and turns one reading of it into a Command. Most
 * options are bound straight to the fields of a single Command, so the parse itself fills them in,
 * and commands that take the same kind of value share a field; that works because at most one
 * command is accepted. After the parse the kind is set from the command that was given. Numbers
 * pass through as text and are not checked here.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <string>

#include "cli_app.h"
#include "help_formatter.h"

namespace ruk::area {
namespace {

constexpr const char* kDescription =
    "rukarea - manages the area list (Arealist.Dat) of a directory of compiled\n"
    "listings: the names the viewer's picker shows and the number of header lines\n"
    "the compilers skip at the start of each area's listing.";

constexpr const char* kFooter =
    "Data files (in the current directory, or DIR with -C; names in any case):\n"
    "  Arealist.Dat  the area list: record N names area N and its header lines\n"
    "  DirNa         the compiled listing of area N, read for its file count\n"
    "  DirNa.full    its full data, read for the total size in bytes\n"
    "  rukanda.ini   the board's settings: each area's file directory ('files')\n"
    "  rukanda.db    the door's callers' state (see 'rukarea callers')\n"
    "\n"
    "Without a command, rukarea lists the areas. Every change is written to a\n"
    "temporary file and renamed over Arealist.Dat, so a viewer reading it\n"
    "meanwhile sees the old list or the new one. Exit status: 0 done, 2 refused\n"
    "or failed (nothing written).\n"
    "\n"
    "A PCBoard-only board in three commands (name the area and its header\n"
    "lines first: the compiler skips them as it compiles):\n"
    "  rukarea set 1 Games --skip-from DIR1.TXT\n"
    "  rukdor DIR1.TXT 1\n"
    "  ruk\n";

// Adds the choice of layout to a command; `what` opens each help text. The callbacks write
// c.layout through a reference, so c has to outlive the parse. Without a flag the layout keeps the
// default of Command, PCBoard.
void add_layout_flags(CLI::App* app, Command& c, const char* what) {
  auto* pcb = app->add_flag_callback(
      "--pcboard", [&c] { c.layout = ListingLayout::kPcboard; },
      std::string(what) +
          " in the PCBoard layout (the default): name in columns 1-12, size in "
          "bytes in 14-20, date MM-DD-YY in 24-31; not with --wildcat");
  auto* wc = app->add_flag_callback(
      "--wildcat", [&c] { c.layout = ListingLayout::kWildcat; },
      std::string(what) +
          " in the Wildcat! layout: name in columns 1-12, size in kilobytes in "
          "14-17, date MM/DD/YY in 20-27");
  auto* fields = app->add_flag_callback(
      "--auto", [&c] { c.layout = ListingLayout::kFields; },
      std::string(what) +
          " as the compilers' --layout auto reads it: an entry found by its fields, a "
          "file name and then a size or a date wherever they stand");
  // The flags write one field, so two of them together would leave the outcome to their order.
  // CLI11 makes an exclusion hold in both directions, so these calls cover every pair.
  pcb->excludes(wc);
  pcb->excludes(fields);
  wc->excludes(fields);
}

}  // namespace

std::variant<Command, int> read_command_line(int argc, char** argv) {
  // Declared before app, whose options keep references to its fields until the parse is over.
  Command c;
  CLI::App app(kDescription, "rukarea");
  // Set first: the commands take the formatter and the help flag over.
  use_help_formatter(app, 14);
  use_version_flag(app, "rukarea");
  app.add_option("-C", c.directory, "work in DIR instead of the current directory")
      ->option_text("DIR");
  // A line without a command is accepted: c.kind then keeps its default, kList.
  app.require_subcommand(0, 1);
  // Kept apart from c.json and joined to it after the parse, so `rukarea --json` and `rukarea list
  // --json` end up the same.
  bool top_json = false;
  app.add_flag("--json", top_json, "without a command: list the areas as JSON");

  auto* list = app.add_subcommand("list", "the areas and what each holds (the default command)");
  list->footer(
      "Per area: number, header lines to skip, its compiled listing, file count and\n"
      "total size in K as the viewer counts them (a continuation line is part of\n"
      "its file, filler records are left out), name.\n"
      "Then every compiled listing whose area lies past the end of the list: the\n"
      "picker never shows those.");
  list->add_flag("--json", c.json, "print the list as JSON, for scripts");

  auto* set = app.add_subcommand("set", "name area N and/or set its header lines");
  set->footer(
      "The words of NAME are joined by single blanks. Setting an area past the end\n"
      "of the list extends it with empty records. A new header-line count takes\n"
      "effect when the area is compiled again.");
  set->add_option("N", c.area, "area number, 1 to 32767")->required();
  // Takes the remaining words, so a name needs no quotes: `set 1 Games and Tools` gives three
  // words. Not required, as a call may change the header lines alone.
  set->add_option("NAME", c.name_words, "the area's name, at most 42 characters");
  auto* skip_opt =
      set->add_option("--skip", c.skip, "header lines to skip, 0 to 32767")->option_text("K");
  auto* from_opt = set->add_option("--skip-from", c.skip_from,
                                   "header lines to skip: as many as stand before the first "
                                   "file entry of LISTING (see 'rukarea header'); not with "
                                   "--skip")
                       ->option_text("LISTING");
  // Both options give the same number; if both were accepted, the run would take the one from
  // LISTING and drop K without a word.
  skip_opt->excludes(from_opt);
  set->add_flag("--cut", c.cut, "cut a name longer than 42 characters instead of refusing it");
  add_layout_flags(set, c, "--skip-from reads LISTING");

  auto* skip = app.add_subcommand("skip", "set only area N's header lines");
  skip->add_option("N", c.area, "area number, 1 to 32767")->required();
  // A plain string of its own, copied into the optional c.skip after the parse and only when this
  // command was given.
  std::string skip_count;
  skip->add_option("K", skip_count, "header lines to skip, 0 to 32767")->required();

  auto* clear = app.add_subcommand("clear", "make area N an empty record (an empty picker row)");
  clear->add_option("N", c.area, "area number, 1 to 32767")->required();

  auto* remove = app.add_subcommand("remove", "remove area N, the last area of the list");
  remove->add_option("N", c.area, "area number, 1 to 32767")->required();

  auto* header = app.add_subcommand("header", "count the header lines at the start of LISTING");
  header->footer(
      "Prints how many lines stand before the first file entry: a line with a name\n"
      "holding a full stop in columns 1-12, a number in the size columns and a month\n"
      "number in the date columns.");
  header->add_option("LISTING", c.file, "the listing, a text file")->required();
  add_layout_flags(header, c, "LISTING is");

  app.add_subcommand("export", "write the list as text on standard output")
      ->footer(
          "One area a line: N<TAB>skip<TAB>name; an empty record is N<TAB><TAB>.\n"
          "Trailing blanks of a name are left out, a backslash is written \\\\, a code\n"
          "the text cannot carry (code 0; the control codes under a single-byte\n"
          "locale) \\xHH.");

  auto* import = app.add_subcommand("import", "replace the whole list by the text of FILE");
  import->footer(
      "FILE is in the format of 'export', its lines in any order; numbers no line\n"
      "gives become empty records. Export then import gives the same file byte for\n"
      "byte.");
  import->add_option("FILE", c.file, "the text, as export writes it")->required();
  import->add_flag("--cut", c.cut, "cut names longer than 42 characters instead of refusing them");

  auto* files =
      app.add_subcommand("files", "set the directory callers download area N's files from");
  files->footer(
      "Written into rukanda.ini (found in any case; created when missing) as\n"
      "'files = DIR' in the section [area N]; every other line of the file stays as\n"
      "it is. A relative DIR is taken from the data directory. Only files that area\n"
      "N's compiled listing lists, lying directly in DIR, can be downloaded through\n"
      "the door.");
  files->add_option("N", c.area, "area number, 1 to 32767")->required();
  // The field that holds a listing or a text file for other commands holds the directory here.
  files->add_option("DIR", c.file, "the directory holding the area's files")->required();

  auto* callers =
      app.add_subcommand("callers", "the door's callers as the board's database keeps them");
  callers->footer(
      "Per caller: row ID, the BBS's user record, name, calls, the last call, the\n"
      "new-files pointer, files and K downloaded today and in all. The database is\n"
      "rukanda.db in the data directory, or [door] database in rukanda.ini.");
  callers->add_flag("--json", c.json, "print the callers as JSON, for scripts");
  // Optional because its presence is what turns the listing into a reset.
  callers->add_option("--reset", c.reset, "forget the caller of row ID: the next call starts anew")
      ->option_text("ID");

  app.footer(kFooter);  // after the commands, which would take it over

  // A value here means that --help, --version or an unreadable line has been answered already. The
  // parse has to come before the tests below, which ask what it found.
  if (const auto status = parse_command_line(app, argc, argv, "rukarea")) return *status;

  // An App converts to true when its command was given. At most one of these tests holds; when
  // none does, kind is still kList.
  if (*list) c.kind = CommandKind::kList;
  if (*set) c.kind = CommandKind::kSet;
  // skip runs as a set without a name: `rukarea skip 3 5` gives area "3", skip "5" and no name
  // words, and run_command passes that to the same function as set.
  if (*skip) {
    c.kind = CommandKind::kSkip;
    c.skip = skip_count;
  }
  if (*clear) c.kind = CommandKind::kClear;
  if (*remove) c.kind = CommandKind::kRemove;
  if (*header) c.kind = CommandKind::kHeader;
  if (app.got_subcommand("export")) c.kind = CommandKind::kExport;
  if (*import) c.kind = CommandKind::kImport;
  if (*files) c.kind = CommandKind::kFiles;
  if (*callers) c.kind = CommandKind::kCallers;
  // This reaches callers too: `rukarea --json callers` prints JSON. Commands that have no JSON
  // form pass over the flag.
  c.json = c.json || top_json;
  return c;
}

}  // namespace ruk::area
