// What a compiler shows while it runs: the progress screen on a terminal,
// plain lines when standard output is not one.
//
// The compilers call, in this order: start_area() once an area's record has
// been read; then for every line line_begun() with the read position after
// it, and for a line that becomes a record show_entry(); then
// escape_pressed() (on a marker line before the next area begins, on any
// other line once it has been acted on); end_area() with the area's counts
// when an area ends (not for the lines before a master listing's first
// marker, which are no area of their own); and finish() at the end of the
// run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compile_report.h"
#include "compiled_listing.h"
#include "console.h"
#include "keys.h"
#include "listing_layouts.h"
#include "progress_screen.h"
#include "text_output.h"

namespace ruk {

// What was found of an area's lines, for --check: the layout of the table
// that fits it (with --check), or the field reader's pattern (--layout
// auto).
struct AreaSeen {
  const Layout* layout = nullptr;  // null when no layout fits, or with fields
  bool fields = false;             // read by the field reader
  // The pattern report of the field reader (entry_pattern.h), or with a
  // null layout "no layout fits: 12 of 480 lines look like entries".
  std::string text;
  // The field reader found a pattern in the area: --layout auto reads
  // entries there.
  bool fields_read = false;
};

class RunView {
 public:
  virtual ~RunView() = default;
  /// False for a view that shows nothing per line and reads no keys: the
  /// compile then makes none of the per-line calls (line_begun(),
  /// show_entry(), escape_pressed()).
  virtual bool shows_lines() const { return true; }
  // `compiled_name` is the compiled listing's file name ("Dir5a").
  virtual void start_area(const AreaHeader& header, std::string_view compiled_name) = 0;
  virtual void line_begun(std::uint64_t position) = 0;
  // Polls the keyboard once without waiting: true for Esc, any other key is
  // dropped.
  virtual bool escape_pressed() = 0;
  // The line read up to `position` passed the entry test (the Time Left
  // moment) and its record is shown. `record` stays where it is, unchanged,
  // until the next show_entry() or the end of the run (the compile reads
  // the lines after it elsewhere): a view may keep it by its place.
  virtual void show_entry(const FileRecord& record, std::uint64_t position) = 0;
  // The area's counts and what was found of its lines (with --check or
  // --layout auto; else nothing).
  virtual void end_area(const AreaCounts& counts, const AreaSeen& seen) = 0;
  // "All done!" (with 100%) for a complete run, else "Aborted.", and the
  // run's report.
  virtual void finish(bool complete, const CompileReport& report) = 0;
};

// The progress screen on the console. Values are set per line; they are
// drawn into the console's screen, and the console refreshed, at most every
// kDrawIntervalMs (the clock is read once per kCheckBytes of listing, so a
// line costs no clock reading of its own) and always at the end. Frames go
// out at most every thirtieth of a second (the console's own limit), so every frame shows the
// latest entry as it stood a moment before (its values written over the ones drawn before by the
// overwrite rules of progress_screen.h), while a fast run does not spend its time drawing values
// nobody sees. The keyboard is polled by the same clock: at the first line of the run, then at the
// first line read kPollIntervalMs or more after the last poll, so Esc is seen within that time plus
// the reading of kCheckBytes. The Time Left value is worked out when it is drawn, from the time
// elapsed since the run began and the position of the last entry shown.
class ScreenRunView final : public RunView {
 public:
  static constexpr long long kDrawIntervalMs = 1;
  static constexpr long long kPollIntervalMs = 20;
  // A read buffer's worth: read in a fraction of a millisecond, and few
  // enough clock readings that a million-line listing does not feel them.
  static constexpr std::uint64_t kCheckBytes = 64 * 1024;

  // `blank_message_rows`: rows 22-25 are blanked at every line (the Wildcat!
  // compiler does this, the PCBoard compiler does not).
  ScreenRunView(Console& console, std::string title, bool blank_message_rows);

  void start_area(const AreaHeader& header, std::string_view compiled_name) override;
  // The first line after start_area() is always checked (and the message
  // rows blanked there, the only line where that changes anything).
  void line_begun(std::uint64_t position) override {
    if (position >= next_check_position_) check_clock(position);
  }
  // One read_key() when a poll is due (see above), else false.
  bool escape_pressed() override {
    if (!poll_due_) return false;
    poll_due_ = false;
    return console_.read_key() == key::kEsc;
  }
  // The entry is kept, by its place; its fields, Size and DL Factor among
  // them, are written into the screen when it is drawn.
  void show_entry(const FileRecord& record, std::uint64_t position) override {
    shown_ = &record;
    shown_position_ = position;
  }
  void end_area(const AreaCounts&, const AreaSeen&) override {}
  // After the closing message, the summary in row 23 and the warnings'
  // count in row 24.
  void finish(bool complete, const CompileReport& report) override;

 private:
  // Marks a poll due and draws and refreshes, each when its time has come;
  // the next check kCheckBytes on.
  void check_clock(std::uint64_t position);
  void draw_now();

  Console& console_;
  ProgressScreen progress_;
  bool blank_message_rows_;
  double started_;
  std::uint64_t length_ = 0;
  // The area's entry shown last, if any, and the position after its line
  // (kept from area to area: the percent shown when an area has no entry).
  const FileRecord* shown_ = nullptr;
  std::uint64_t shown_position_ = 0;
  bool poll_due_ = false;
  long long next_poll_ms_ = 0;
  long long next_draw_ms_ = 0;
  std::uint64_t next_check_position_ = 0;
};

// A view that shows nothing per line and reads no keys: what it tells, it
// tells per area and at the end.
class LinelessRunView : public RunView {
 public:
  bool shows_lines() const final { return false; }
  void line_begun(std::uint64_t) final {}
  bool escape_pressed() final { return false; }
  void show_entry(const FileRecord&, std::uint64_t) final {}
};

// Plain lines: "Area 5: Games -> Dir5a: 12 files, 0 continuation lines, 3
// lines passed over" for every area that ends, and the closing "All done!"
// or "Aborted."; the warnings, one a line, to `errors` before it. No keys
// are read.
//
// A line that cannot be written stops nothing: the compile goes on, no
// further line is tried, and the run reports the failure once every file is
// in place (write_failure()).
class PlainRunView final : public LinelessRunView {
 public:
  PlainRunView(TextOutput& out, TextOutput& errors) : out_(out), errors_(errors) {}

  void start_area(const AreaHeader& header, std::string_view compiled_name) override;
  void end_area(const AreaCounts& counts, const AreaSeen& seen) override;
  void finish(bool complete, const CompileReport& report) override;

  // The errno of the first line that could not be written; 0 when all were.
  int write_failure() const { return write_failure_; }

 private:
  void put(TextOutput& to, std::string_view text);

  TextOutput& out_;
  TextOutput& errors_;
  int write_failure_ = 0;
  std::string area_;  // "Area 5: Games -> Dir5a" of the area begun last
};

// --check: the plain area lines, then the warnings, the layout seen (per
// area when the areas differ) and the command line that would compile the
// listing with it, all to `out`. A command line is given only where its
// reading stores files: when none does, the report says so and names the
// lines that were not read as entries. `program` and `words` make that command
// line: the compiler's name and its arguments but the options.
class CheckRunView final : public LinelessRunView {
 public:
  CheckRunView(TextOutput& out, std::string_view program, std::vector<std::string> words)
      : out_(out), program_(program), words_(std::move(words)) {}

  void start_area(const AreaHeader& header, std::string_view compiled_name) override;
  void end_area(const AreaCounts& counts, const AreaSeen& seen) override;
  void finish(bool complete, const CompileReport& report) override;

 private:
  // Whether the command line --check would give stores files: the run's
  // own count where it read with the field reader (`fields`), else for
  // --layout auto (`auto_named`) a pattern found in some area.
  bool advice_gives_files(const CompileReport& report, bool fields, bool auto_named) const;

  TextOutput& out_;
  std::string_view program_;
  std::vector<std::string> words_;
  std::string area_;
  long area_number_ = 0;
  std::vector<std::pair<long, AreaSeen>> seen_;  // per area ended
};

// "Area 5: Games -> Dir5a".
std::string plain_area_line(const AreaHeader& header, std::string_view compiled_name);

// An area name for a plain line: code page 437 as UTF-8, zero bytes as
// blanks, trailing blanks removed.
std::string plain_area_name(std::string_view stored);

}  // namespace ruk
