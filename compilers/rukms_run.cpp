#include "rukms_run.h"

#include <optional>

#include "area_list.h"
#include "command_line.h"
#include "compiled_listing.h"
#include "compiler_main.h"
#include "date_conversion.h"
#include "end_of_run.h"
#include "failure.h"
#include "file_names.h"
#include "fixed_text.h"
#include "listing_reader.h"
#include "number_text.h"
#include "run_view.h"
#include "wildcat_line.h"

namespace ruk {

namespace {

constexpr std::string_view kVersion = "1.05";

// The state of one run, for the whole listing (which may hold many areas).
struct RukmsRun {
  std::string listing_shown;  // word 1 in capitals, for the screen
  long area = 0;
  bool markers = false;     // /L
  bool area_names = false;  // /A
  bool first_marker = false;
  ListingReader listing;
  std::optional<AreaList> areas;  // opened when the first area starts
  std::optional<CompiledListing> compiled;
  long record_number = 0;
  DateConversion dates;
};

void start_area(RukmsRun& run, RunView& view) {
  run.record_number = 0;
  run.compiled.emplace(CompiledListing::replace(run.area));
  if (!run.areas) run.areas.emplace(AreaList::open_for_update());
  const AreaRecord record = run.areas->read(run.area);
  AreaHeader header;
  header.area = run.area;
  header.area_name = ruk::view(record.area_name);
  header.listing_shown = run.listing_shown;
  header.listing_length = run.listing.length();
  view.start_area(header, compiled_listing_name(run.area));
  run.listing.skip_lines(record.skip_lines);
}

void next_area(RukmsRun& run, RunView& view, std::string_view title) {
  if (run.first_marker) {
    run.first_marker = false;
  } else {
    if (run.area >= kMaxAreaNumber) fail(failure::kOverflow, "area number past the last");
    ++run.area;
  }
  run.compiled->close();
  if (run.area_names) {
    // The new area keeps its own skip_lines: its record is read, named and
    // written back.
    AreaRecord record = run.areas->read(run.area);
    assign(record.area_name, title);
    run.areas->write(run.area, record);
    // The line right after a marker line is skipped with /A, as master list
    // utilities put a blank or ruler line there.
    run.listing.skip_lines(1);
  }
  // A marker always starts its area, even as the listing's last line, so a
  // named area without entries gets an empty compiled listing.
  start_area(run, view);
}

// Compiles the listing from the first area on, showing it on `view`; the
// exit status. A template over the view's own class, so that the calls made
// for every line are inlined (and for plain lines vanish).
template <typename View>
int compile(RukmsRun& run, View& view) {
  start_area(run, view);
  bool stopped = false;
  ListingLine line;
  while (run.listing.next_line(line)) {
    view.line_begun(run.listing.position());
    if (run.markers) {
      if (const auto title = wildcat_marker_title(line.text())) {
        next_area(run, view, *title);
        continue;
      }
    }
    const LineColumns columns(line);
    if (!is_wildcat_entry(columns)) continue;
    const std::uint64_t position = run.listing.position();
    view.entry_accepted(position);
    const FileRecord record = wildcat_record(columns, run.dates);
    if (view.escape_pressed()) {
      stopped = true;
      break;
    }
    view.show_entry(record, position);
    run.compiled->write(++run.record_number, record);
  }

  // Files are closed before the closing message, so that a record the disk
  // could not take is reported as a failure rather than after "All done!".
  run.compiled->close();
  run.areas->close();
  const bool complete = !stopped || run_complete(run.listing.position(), run.listing.length());
  view.finish(complete);
  return complete ? 0 : 1;
}

}  // namespace

const UsageText& rukms_usage() {
  static const UsageText usage{
      std::string("RUKMS Rukanda Data Maker (for Wildcat!) v").append(kVersion),
      {
          {colour::kYellow, "Syntax: RUKMS [Filename] [Directory #] [/L] [/A]"},
          {colour::kBrightWhite, "[Filename]    = Filename of file listing to be processed."},
          {colour::kBrightWhite,
           "[Directory #] = Directory number to store compiled list. If using the /L option,"},
          {colour::kBrightWhite, "                enter the first directory to be compiled."},
          {colour::kBrightWhite,
           "[/L]           = Use this option if you wish to have RUKMS go to the next file"},
          {colour::kBrightWhite,
           "                list when a '****' is encountered in a MASTER file list. This"},
          {colour::kBrightWhite,
           "                is what is used in some Wildcat! master file list utilities."},
          {colour::kBrightWhite,
           "[/A]          = Create AREALIST.DAT using text after '****' for the file area."},
          {colour::kBrightWhite, ""},
          {colour::kLightMagenta,
           "All file lists MUST be straight ASCII text, in the following format:"},
          {colour::kMagenta, "Filename.Ext 9999k MM/DD/YY DESCRIPTION (Up to 45 characters)"},
          {colour::kLightMagenta,
           "Most Wildcat! master file list utilities can export in this format.  If another"},
          {colour::kLightMagenta, "format is required, contact the author."},
          {colour::kLightMagenta, ""},
          {colour::kBrightWhite, "Example:"},
          {colour::kLightGreen,
           "  RKM MASTER.LST 1 /L   --- Will create the files DIR1A, DIR2A, (etc.) from"},
          {colour::kLightGreen,
           "                            MASTER.LST without creating arealist (AREALIST.DAT)"},
      }};
  return usage;
}

int run_rukms(Console& console, const std::vector<std::string>& arguments, TextOutput& out) {
  if (console.has_terminal()) console.screen().select_mode();
  const std::string tail = command_tail(arguments);
  if (tail.empty()) {
    show_usage(console, out, rukms_usage(), std::nullopt);
    return 2;
  }
  const std::vector<std::string> words = command_words(tail);
  const std::string listing_name(word(words, 0));
  const long first_area = area_number(word(words, 1));
  bool markers = false, area_names = false;
  for (std::size_t i : {2, 3}) {
    const std::string option = upper_case(word(words, i));
    if (option == "/L") markers = true;
    if (option == "/A") area_names = true;
  }

  // The listing is opened first, so that a missing one (failure 53) leaves
  // every compiled listing and the area list as they were.
  RukmsRun run{upper_case(listing_name),
               first_area,
               markers,
               area_names,
               markers,
               ListingReader::open_listing(listing_name),
               {},
               {},
               0,
               {}};

  if (console.has_terminal()) {
    ScreenRunView view(console,
                       std::string("RUKMS Rukanda Data Maker (Wildcat!) v").append(kVersion), true);
    return compile(run, view);
  }
  PlainRunView view(out);
  return compile(run, view);
}

}  // namespace ruk
