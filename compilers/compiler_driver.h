// The one driver of both listing compilers: the command line, the areas, the
// line loop and the end of the run. A compiler gives it what is its own:
//
// - CompilerRules: its usage text, its progress screen's title, whether the
//   screen's message rows are blanked at every line, and how many records a
//   compiled listing is padded to with filler records at a normal end;
// - a Lines object, which tells how a line becomes a record:
//     bool is_entry(const LineColumns&) const;   // false: the line is passed over
//     FileRecord record(const LineColumns&, DateConversion&) const;
//   and, for a compiler of master listings, also
//     std::optional<std::string_view> marker_title(std::string_view line) const;
//   which gives the compiler the /L and /A options (words 3 and 4).
//
//   program [Filename] [Directory #] [/L] [/A]
//
// The run, in order: the listing is opened (a missing one is failure 53,
// before anything is created or deleted); the first area begins; every line
// then is a marker (with /L: the area ends and the next begins), a line
// passed over, or an entry stored as the area's next record; at the end of
// the listing, or at Esc, the last area ends and the area list is closed
// before the view says "All done!" or "Aborted.".
//
// An area begins (CompileRun::begin_area) by opening its compiled listing
// afresh, reading its area record and telling the view, then passing over
// its header lines; it ends (CompileRun::end_area) by padding with filler
// records, unless the run was stopped, and closing its compiled listing.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "compiled_listing.h"
#include "console.h"
#include "date_conversion.h"
#include "end_of_run.h"
#include "listing_reader.h"
#include "record_fields.h"
#include "run_view.h"
#include "text_output.h"
#include "usage_screen.h"

namespace ruk {

// What differs between the compilers, apart from their lines.
struct CompilerRules {
  const UsageText& usage;
  std::string screen_title;         // the progress screen's title line
  bool blank_message_rows = false;  // rows 22-25 blanked at every line
  long minimum_records = 0;         // filler records up to this many at a normal end
};

// How a compiler's lines become records (see the top of this file).
template <typename L>
concept ListingLines = requires(const L& lines, const LineColumns& columns, DateConversion& dates) {
  { lines.is_entry(columns) } -> std::same_as<bool>;
  { lines.record(columns, dates) } -> std::same_as<FileRecord>;
};

// Lines of master listings, whose marker lines start the next area.
template <typename L>
concept MasterListingLines = ListingLines<L> && requires(const L& lines, std::string_view text) {
  { lines.marker_title(text) } -> std::same_as<std::optional<std::string_view>>;
};

// What the command line asks for.
struct CompileRequest {
  std::string listing_name;  // word 1, as typed
  long first_area = 0;       // word 2; failure 63 for 0 or less
  bool markers = false;      // /L
  bool area_names = false;   // /A
};

// The request of a non-empty command tail (`tail` as command_tail() gives
// it); /L and /A are looked for in words 3 and 4 only when `master_options`.
CompileRequest parse_request(std::string_view tail, bool master_options);

// The start every run shares: the console's screen mode selected, then the
// request of the command line, or the usage screen shown (and nothing) for
// an empty one.
std::optional<CompileRequest> start_run(const CompilerRules& rules, Console& console,
                                        const std::vector<std::string>& arguments, TextOutput& out,
                                        bool master_options);

// The state of one run over one listing, which may hold many areas.
class CompileRun {
 public:
  // Opens the listing; nothing else is touched yet.
  CompileRun(const CompilerRules& rules, const CompileRequest& request);

  ListingReader& listing() { return listing_; }
  DateConversion& dates() { return dates_; }
  bool markers() const { return request_.markers; }

  // The current area: its compiled listing opened afresh (every earlier file
  // of its name removed), its area record read (the area list opened for
  // update at the first area), the view told, its header lines passed over.
  void begin_area(RunView& view);
  // The current area's end: filler records up to the compiler's minimum
  // unless `stopped` (an aborted listing keeps exactly the records written
  // before Esc), then its compiled listing closed.
  void end_area(bool stopped);
  // A marker line with `title`: the area ends and the next one begins. The
  // first marker of a run starts the area given on the command line afresh;
  // every later one the next area number (failure 6 past the last). With /A
  // the title becomes the new area's name (its header-line count kept) and
  // the line after the marker is passed over.
  void next_area(RunView& view, std::string_view title);

  // A line that becomes no record.
  void pass_over() {}
  // An entry: the current area's next record.
  void store(const FileRecord& record) { compiled_->write(++record_number_, record); }

  // The end of the run: the last area ends (see end_area) and the area list
  // is closed, so that a record the disk could not take is reported as a
  // failure rather than after "All done!".
  void end_run(bool stopped);

 private:
  const CompilerRules& rules_;
  CompileRequest request_;
  std::string listing_shown_;  // word 1 in capitals, for the screen
  ListingReader listing_;
  DateConversion dates_;
  long area_ = 0;
  bool first_marker_ = true;
  std::optional<AreaList> areas_;
  std::optional<CompiledListing> compiled_;
  long record_number_ = 0;
};

// The line loop over the whole listing, shown on `view`; the exit status (0
// complete, 1 aborted). A template over the lines and the view, so that the
// calls made for every line are inlined (and for plain lines vanish).
template <ListingLines Lines, typename View>
int compile_listing(CompileRun& run, const Lines& lines, View& view) {
  ListingReader& listing = run.listing();
  run.begin_area(view);
  bool stopped = false;
  ListingLine line;
  while (listing.next_line(line)) {
    const std::uint64_t position = listing.position();
    view.line_begun(position);
    if constexpr (MasterListingLines<Lines>) {
      if (run.markers()) {
        if (const auto title = lines.marker_title(line.text())) {
          run.next_area(view, *title);
          continue;
        }
      }
    }
    const LineColumns columns(line);
    if (!lines.is_entry(columns)) {
      run.pass_over();
      continue;
    }
    view.entry_accepted(position);
    const FileRecord record = lines.record(columns, run.dates());
    if (view.escape_pressed()) {
      stopped = true;
      break;
    }
    view.show_entry(record, position);
    run.store(record);
  }
  const bool complete = !stopped || run_complete(listing.position(), listing.length());
  run.end_run(!complete);
  view.finish(complete);
  return complete ? 0 : 1;
}

// A whole compiler run in the current directory over the program's
// arguments: the usage screen for an empty command line (status 2), else the
// listing compiled on the progress screen when the console has a terminal,
// with plain lines to `out` when it has none. Run-time failures are raised
// as Failures for main's handler; what was written before stays written.
template <ListingLines Lines>
int run_compiler(const CompilerRules& rules, const Lines& lines, Console& console,
                 const std::vector<std::string>& arguments, TextOutput& out) {
  const std::optional<CompileRequest> request =
      start_run(rules, console, arguments, out, MasterListingLines<Lines>);
  if (!request) return 2;
  CompileRun run(rules, *request);
  if (console.has_terminal()) {
    ScreenRunView view(console, rules.screen_title, rules.blank_message_rows);
    return compile_listing(run, lines, view);
  }
  PlainRunView view(out);
  return compile_listing(run, lines, view);
}

}  // namespace ruk
