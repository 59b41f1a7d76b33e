// The one driver of both listing compilers: the command line, the areas, the
// line loop and the end of the run. A compiler gives it what is its own, its
// CompilerRules: its usage text, its progress screen's title, whether the
// screen's message rows are blanked at every line, how many records a
// compiled listing is padded to with filler records at a normal end, its own
// layout of the table (listing_layouts.h) and whether its own reading makes
// every line a record (layout_reader.h), and, for a compiler of master
// listings, its marker test, which gives it the /L and /A options (words 3
// and 4).
//
//   program [Filename] [Directory #] [/L] [/A]
//
// The run, in order: the area number is checked (command line); the listing
// and the area list are opened (a missing listing is failure 53, a file that
// is not a regular file failure 75), before any compiled listing is touched;
// the listing is walked area by area (listing_areas.h: markers with /L,
// the line after a marker with /A, each area's header lines); every line of
// an area is read by the area's reader (area_reader.h) into an entry stored
// as the area's next record, a continuation record, or a line passed over;
// at the end of the listing, or at Esc, the last area ends and the area
// list is written out before the view says "All done!" or "Aborted.".
//
// An area begins (CompileRun::begin_area) by starting its new compiled
// listing and its full data (full_data.h, area_full_data.h) beside the old
// ones, reading its area record and telling the view
// (the splitter then passes over its header lines); it ends (CompileRun::end_area) by
// padding with filler records, unless the run was stopped, and putting the
// new compiled listing in place of the old one in one rename. A failure or a
// kill leaves the area being compiled, and the area list, as they were.
//
// Esc is asked of the view once per line read (the progress screen polls
// the keyboard by time, see run_view.h). The line it is seen on is compiled
// first (its record stored); "All done!" follows only when that was the
// listing's last line. On a marker line Esc stops before the next area
// begins, so that no area is replaced by an empty one.
//
// Every line is counted into the run's report (compile_report.h): per area
// the entries, continuation records and lines passed over, for the run the
// warnings. With --check nothing is written (no compiled listing is
// replaced, the area list is only read) and the report is printed with the
// layout seen; with --strict a run with warnings ends with status 3.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_full_data.h"
#include "area_list.h"
#include "area_reader.h"
#include "board_config.h"
#include "compile_report.h"
#include "compiled_listing.h"
#include "compiler_options.h"
#include "console.h"
#include "date_conversion.h"
#include "end_of_run.h"
#include "failure.h"
#include "field_reader.h"
#include "file_names.h"
#include "layout_lines.h"
#include "layout_reader.h"
#include "listing_areas.h"
#include "listing_layouts.h"
#include "listing_plan.h"
#include "listing_reader.h"
#include "run_view.h"
#include "text_output.h"
#include "usage_screen.h"

namespace ruk {

// What differs between the compilers, apart from their lines; each
// compiler sets it by name.
struct CompilerRules {
  const UsageText& usage;
  std::string screen_title;            // the progress screen's title line
  std::string_view program;            // its name on a command line ("rukms")
  bool blank_message_rows = false;     // rows 22-25 blanked at every line
  long minimum_records = 0;            // filler records up to this many at a normal end
  const Layout* own_layout = nullptr;  // the table's row of the compiler's own reading
  bool every_line_a_record = false;    // the own reading stores every line (rukdor)
  MarkerTest marker_title = nullptr;   // a master-listing compiler's markers, or null
};

// What the command line asks for.
struct CompileRequest {
  std::string listing_name;              // word 1, as typed
  long first_area = 0;                   // word 2; failure 63 for 0 or less
  bool markers = false;                  // /L
  bool area_names = false;               // /A
  CompilerOptions options;               // --check, --strict, --layout
  std::vector<std::string> words_shown;  // the arguments but the options, for --check
};

// The request of a non-empty command tail (`tail` as command_tail() gives
// it); /L and /A are taken in words 3 and 4 only when `master_options`. A
// missing area number is failure 63 naming what is missing; any other word
// after the area number (an unknown switch, an extra word) is failure 5.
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
  // Opens the listing and the area list (for update with /A, else
  // read-only: a missing one is not created) and, unless checking, looks at
  // the directory once (file_names.h); no compiled listing is touched yet.
  // With --layout auto and with --check the listing is read once first for
  // what the field reader learns of each area (listing_plan.h); with
  // --check and no --layout auto once more for the layout each area is seen
  // to have (detect_layouts in layout_lines.h).
  CompileRun(const CompilerRules& rules, const CompileRequest& request);

  ListingReader& listing() { return listing_; }
  // The listing's areas, walked by the compile.
  AreaSplitter& areas() { return *splitter_; }
  // The reader of the current area's lines: its layout's, or with
  // --layout auto the field reader.
  AreaReader& reader() { return *reader_; }
  bool reads_fields() const { return reads_fields_; }
  bool checking() const { return request_.options.check; }
  const CompileReport& report() const { return report_; }

  // The area the splitter began: its new compiled listing started (with /A
  // the last marker's title its name), its reader made, its area record
  // read and the view told.
  void begin_area(RunView& view);
  // The layout the current area is read with: the one named, else the
  // compiler's own.
  const Layout& area_layout() const;
  // The layout the detection found for the current area, or null.
  const Layout* seen_layout() const;
  // The current area's end: filler records up to the compiler's minimum
  // unless `stopped` (an aborted listing keeps exactly the records written
  // before Esc), then its compiled listing put in place and its counts
  // reported.
  void end_area(bool stopped, RunView& view);
  // A marker line with `title`: the area ends. At the first marker of a run
  // the entries before it are reported as dropped and nothing is written
  // (the area given on the command line begins afresh); at a later one the
  // area ends as at the end of the run, and a marker `past_last` is then
  // failure 6. With /A the title becomes the next area's name (its
  // header-line count kept).
  void marker(RunView& view, std::string_view title, bool past_last);
  // The line /A passes over after a marker, read after the area began: an
  // entry-like one is reported as dropped.
  void pass_after_marker(std::string_view text);
  // One of the area's header lines.
  void pass_header_line() {
    count_line();
    pass_over();
  }

  // A line read by the loop.
  void count_line() { ++line_number_; }
  // A line that becomes no record.
  void pass_over() { ++counts_.passed_over; }
  // A line the area's reader read: an entry or continuation line is the
  // current area's next record, any other line is passed over; what it
  // says of lost or doubtful data is reported with `text`.
  void take(const ReadLine& read, std::string_view text);
  // Before the first marker of a master listing: an entry-like line stored
  // now is lost if a marker follows.
  bool holding() const { return report_.holding(); }
  void hold_entry(std::string_view text) { report_.hold_entry(line_number_, text); }

  // The end of the run: the last area ends (see end_area) and the area list
  // is written out, so that a record the disk could not take is reported as
  // a failure rather than after "All done!".
  void end_run(bool stopped, RunView& view);
  // The exit status of a run that ended `complete` or not: 0, 1 aborted, 3
  // when an area was kept (keeps_area()) or with --strict and warnings, no
  // files, or more lines passed over than stored.
  int status(bool complete) const;

 private:
  // The entry held back (see HeldEntry) stored, if there is one.
  void release_held();
  // The warnings of a line read.
  void note_line(const ReadLine& read, std::string_view text);
  // At the end of an area that read no entry, whose old compiled listing
  // holds files: without --force the area is kept as it is (reported; the
  // run then ends with status 3); true when the new listing is dropped.
  bool keeps_area();
  // What was found of the current area's lines.
  AreaSeen area_seen() const;
  // The passes before the compile (see the constructor), the listing then
  // back at its start.
  void read_ahead();
  // The board's settings, for the areas' directories.
  void read_board();

  const CompilerRules& rules_;
  CompileRequest request_;
  std::string listing_shown_;  // word 1 in capitals, for the screen
  ListingReader listing_;
  DateConversion dates_;
  AreaList areas_;
  std::optional<DataFileNames> names_;  // after the area list: looked at once it is open
  std::optional<CompiledListingWriter> compiled_;
  BoardConfig board_;                      // the areas' directories, for the full data
  std::optional<AreaFullData> full_data_;  // the current area's
  // An entry whose record is not yet stored: one of an area whose
  // directory is known has its blank size and date taken from its file
  // there (area_full_data.h, counted in the report); one that left no
  // description waits for the next line, which may be it
  // (ReadLine::fills_description).
  struct HeldEntry {
    FileRecord record;
    FullData data;  // what the listing gave, beside the file's own
  };
  std::optional<HeldEntry> held_;
  FullData entry_data_;  // the full data of the entry stored last, kept from line to line
  std::vector<const Layout*> detected_;  // per area, with --check and no --layout auto
  std::optional<ListingPlan> plan_;      // with --layout auto and with --check
  bool reads_fields_ = false;            // --layout auto: the field reader reads every area
  std::optional<AreaSplitter> splitter_;
  std::optional<LayoutReader> layout_reader_;
  std::optional<FieldReader> field_reader_;
  AreaReader* reader_ = nullptr;  // the current area's: one of the two above
  long line_number_ = 0;          // lines read so far
  AreaCounts counts_;             // the current area's
  CompileReport report_;
  std::optional<std::string> title_;  // with /A, the name of the area begun next
};

// The line loop over the whole listing, shown on `view`; the exit status (0
// complete, 1 aborted, 3 with --strict and warnings).
int compile_listing(CompileRun& run, RunView& view);
// The same on the progress screen: its per-line calls are made directly,
// not through RunView.
int compile_listing(CompileRun& run, ScreenRunView& view);

// A whole compiler run in the current directory over the program's
// arguments: the usage screen for an empty command line (status 2), else the
// listing compiled on the progress screen when the console has a terminal,
// with plain lines to `out` (and the warnings to standard error) when it has
// none, or only read with --check. Run-time failures are raised as Failures
// for main's handler; what was written before stays written.
int run_compiler(const CompilerRules& rules, Console& console,
                 const std::vector<std::string>& arguments, TextOutput& out);

// The same run with the warnings of a run without a terminal written to
// `errors`: for a program that compiles an area inside itself (the door,
// whose standard error may be the caller's line).
int run_compiler(const CompilerRules& rules, Console& console,
                 const std::vector<std::string>& arguments, TextOutput& out, TextOutput& errors);

}  // namespace ruk
