#include "rukdor_run.h"

#include <optional>

#include "area_list.h"
#include "command_line.h"
#include "compiled_listing.h"
#include "compiler_main.h"
#include "date_conversion.h"
#include "end_of_run.h"
#include "file_names.h"
#include "fixed_text.h"
#include "listing_reader.h"
#include "number_text.h"
#include "pcboard_line.h"
#include "run_view.h"

namespace ruk {

namespace {

constexpr std::string_view kVersion = "1.15";
constexpr long kMinimumRecords = 8;

// The state of the run.
struct RukdorRun {
  long area = 0;
  ListingReader listing;
  CompiledListing compiled;
  long record_number = 0;
  DateConversion dates;
};

// Compiles the listing, showing it on `view`; the exit status. A template
// over the view's own class, so that the calls made for every line are
// inlined (and for plain lines vanish).
template <typename View>
int compile(RukdorRun& run, View& view, const AreaHeader& header, long skip_lines) {
  view.start_area(header, compiled_listing_name(run.area));
  run.listing.skip_lines(skip_lines);

  bool stopped = false;
  ListingLine line;
  while (run.listing.next_line(line)) {
    const std::uint64_t position = run.listing.position();
    view.line_begun(position);
    view.entry_accepted(position);
    const FileRecord compiled = pcboard_record(LineColumns(line), run.dates);
    if (view.escape_pressed()) {
      stopped = true;
      break;
    }
    view.show_entry(compiled, position);
    run.compiled.write(++run.record_number, compiled);
  }

  const bool complete = !stopped || run_complete(run.listing.position(), run.listing.length());
  // Filler records only at a normal end: an aborted listing keeps exactly
  // the records written before Esc.
  if (complete)
    for (long k = run.compiled.count() + 1; k <= kMinimumRecords; ++k)
      run.compiled.write(k, filler_record());
  // Closed before the closing message, so that a record the disk could not
  // take is reported as a failure rather than after "All done!".
  run.compiled.close();
  view.finish(complete);
  return complete ? 0 : 1;
}

}  // namespace

const UsageText& rukdor_usage() {
  static const UsageText usage{
      std::string("RUKDOR Rukanda Data Maker (for PCBoard) v").append(kVersion),
      {
          {colour::kYellow, "Syntax: RUKDOR [Filename] [Directory #]"},
          {colour::kBrightWhite, "[Filename]    = Filename of file listing to be processed."},
          {colour::kBrightWhite, "[Directory #] = Directory number to store compiled list."},
          {colour::kBrightWhite, ""},
          {colour::kLightMagenta,
           "All file lists MUST be straight ASCII text, in the following format:"},
          {colour::kMagenta, "Filename.Ext 9999999  MM/DD/YY  DESCRIPTION (Up to 45 characters)"},
          {colour::kMagenta, "                              | DESCRIPTION (Any number of lines)"},
          {colour::kMagenta, ""},
          {colour::kBrightWhite, "Example:"},
          {colour::kLightGreen,
           "  RUKDOR GAMES.TXT 5      --- Will create the file DIR5A from GAMES."},
          {colour::kLightGreen,
           "  RUKDOR DIR10. 10        --- Will create the file DIR10A from DIR10."},
          {colour::kLightGreen,
           "  RUKDOR PRIVUPLD.LST 99  --- Will create the file DIR99A from PRIVUPLD."},
          {colour::kLightGreen,
           "  RUKDOR DIR2. 2          --- Will create the file DIR2A from DIR2."},
      }};
  return usage;
}

int run_rukdor(Console& console, const std::vector<std::string>& arguments, TextOutput& out) {
  if (console.has_terminal()) console.screen().select_mode();
  const std::string tail = command_tail(arguments);
  if (tail.empty()) {
    show_usage(console, out, rukdor_usage(), std::nullopt);
    return 2;
  }
  const std::vector<std::string> words = command_words(tail);
  const std::string listing_name(word(words, 0));
  const long area = area_number(word(words, 1));

  // The listing is opened before the compiled listing is replaced, so that
  // a missing one (failure 53) leaves the area as it was.
  RukdorRun run{
      area, ListingReader::open_listing(listing_name), CompiledListing::replace(area), 0, {}};
  AreaRecord record;
  {
    AreaList areas = AreaList::open_for_update();
    record = areas.read(area);
    areas.close();
  }

  const std::string listing_shown = upper_case(listing_name);
  AreaHeader header;
  header.area = area;
  header.area_name = ruk::view(record.area_name);
  header.listing_shown = listing_shown;
  header.listing_length = run.listing.length();
  if (console.has_terminal()) {
    ScreenRunView view(
        console, std::string("RUKDOR Rukanda Data Maker (PCBoard) v").append(kVersion), false);
    return compile(run, view, header, record.skip_lines);
  }
  PlainRunView view(out);
  return compile(run, view, header, record.skip_lines);
}

}  // namespace ruk
