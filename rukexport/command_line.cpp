/*
 * Turns the command line into an ExportOptions, or into an exit status when the run is to end at
 * once. The CLI11 options are bound to the fields of one options object, so parsing fills it
 * directly and checks format names and area numbers on the way. One table of format names serves
 * both directions, from typed name to value and back.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <map>
#include <string>

#include "area_list.h"
#include "cli_app.h"
#include "help_formatter.h"

namespace ruk::exporter {

namespace {

constexpr const char* kDescription =
    "rukexport - writes the board's file areas out for other tools, scripts and the\n"
    "web: JSON, CSV, FILES.BBS, DESCRIPT.ION, a master listing or static web pages,\n"
    "from the area list and the compiled listings.\n";

constexpr const char* kFooter =
    "Data files (in the current directory, or DIR with -C; names in any case;\n"
    "read, never written):\n"
    "  Arealist.Dat   the areas' names\n"
    "  Dir<n>a        the compiled listing of area n\n"
    "  Dir<n>a.full   its full data (sizes in bytes, whole dates and names)\n"
    "\n"
    "Without -o one document goes to standard output: all the areas chosen, in\n"
    "one JSON array, one CSV table, one listing or one web page. With -o DIR each\n"
    "area gets its own file in DIR (area<n>.json, area<n>.csv, area<n>.files.bbs,\n"
    "area<n>.descript.ion, area<n>.lst, area<n>.html and index.html), each\n"
    "replaced by a temporary file and a rename; a run again rewrites only the\n"
    "areas whose compiled listing or name changed since (DIR/.rukexport.state).\n"
    "FILES.BBS, DESCRIPT.ION and the master listing are code page 437 with CR LF;\n"
    "JSON, CSV and the pages UTF-8. Exit status: 0 done, 2 failed.\n"
    "\n"
    "Examples:\n"
    "  rukexport --format json > board.json\n"
    "  rukexport --format master > ALLFILES.LST\n"
    "  rukexport --format html -o /var/www/files --base-url /files/{area}/\n";

// The keys are the spellings accepted on the command line and also what format_name returns, so a
// new format needs its entry here for both.
const std::map<std::string, Format> kFormats{
    {"json", Format::json},           {"csv", Format::csv},
    {"files-bbs", Format::files_bbs}, {"descript-ion", Format::descript_ion},
    {"master", Format::master},       {"html", Format::html}};

}  // namespace

// Searches the table by value. The view points into a key of the constant map, so it stays valid
// after the return; a value without an entry gives an empty view.
std::string_view format_name(Format format) {
  for (const auto& [name, f] : kFormats)
    if (f == format) return name;
  return "";
}

// The app keeps references to the fields of o, which is therefore declared first and outlives it.
// A field whose option is not given keeps its default.
std::variant<ExportOptions, int> read_command_line(int argc, char** argv) {
  ExportOptions o;
  CLI::App app(kDescription, "rukexport");
  use_help_formatter(app, 20);
  use_version_flag(app, "rukexport");
  // The transformer replaces the typed name by its Format value before it is stored, so "JSON" and
  // "json" both give Format::json.
  app.add_option("--format", o.format,
                 "json, csv, files-bbs, descript-ion, master or html (default json)")
      ->transform(CLI::CheckedTransformer(kFormats, CLI::ignore_case).description(""))
      ->option_text("FORMAT");
  // Each number is checked against 1 to kMaxAreaNumber, so 0 fails while parsing. Without the
  // option the list stays empty, which board_areas takes as every area; it also sorts the numbers
  // and drops repeats.
  app.add_option("--area", o.areas, "export area N only; may be given again for more areas")
      ->check(CLI::Range(1L, kMaxAreaNumber).description(""))
      ->option_text("N");
  app.add_option("-o", o.output_dir,
                 "write one file per area into DIR (and index.html for html), rewriting "
                 "only the areas that changed")
      ->option_text("DIR");
  app.add_option("--base-url", o.base_url,
                 "html: link each file's name to URL followed by the name; {area} in URL "
                 "stands for the area's number")
      ->option_text("URL");
  app.add_option("-C", o.data_dir, "read the board's files in DIR instead of the current directory")
      ->option_text("DIR");
  app.footer(kFooter);

  if (const auto status = parse_command_line(app, argc, argv, "rukexport")) return *status;
  return o;
}

}  // namespace ruk::exporter
