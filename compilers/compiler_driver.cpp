#include "compiler_driver.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "command_line.h"
#include "compiler_main.h"
#include "failure.h"
#include "file_names.h"
#include "fixed_text.h"
#include "number_text.h"

namespace ruk {

namespace {

// A switch rukms takes in words 3 and 4.
bool master_switch(const std::string& word) {
  return word == "/L" || word == "/A";
}

// Words past the area number: /L and /A where the compiler takes them, else
// nothing. An empty word (two blanks in a row) is no word.
void check_trailing_words(const std::vector<std::string>& words, bool master_options,
                          CompileRequest& request) {
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string option = upper_case(words[i]);
    if (option.empty()) continue;
    const bool switch_place = master_options && i < 4;
    if (switch_place && master_switch(option)) {
      if (option == "/L") request.markers = true;
      if (option == "/A") request.area_names = true;
    } else if (switch_place || option.front() == '/') {
      fail(failure::kIllegalFunctionCall, "unknown switch " + words[i],
           "unknown switch " + words[i] + (master_options ? " (the switches are /L and /A)" : ""));
    } else {
      fail(failure::kIllegalFunctionCall, "extra word " + words[i],
           "extra word " + words[i] + " after the area number");
    }
  }
}

// An entry's size that is a number, or its whole date: what a header line
// stored as a file (by rukdor's own reading, whose lines all have a size
// column) lacks.
bool holds_size_or_date(const ReadLine& read) {
  return !read.doubts.size_not_number || read.full_date.has_value();
}

}  // namespace

CompileRequest parse_request(std::string_view tail, bool master_options) {
  const std::vector<std::string> words = command_words(tail);
  CompileRequest request;
  request.listing_name = std::string(word(words, 0));
  if (word(words, 1).empty())
    fail(failure::kBadRecordNumber, "no area number",
         "no area number (Directory #) after " + request.listing_name);
  request.first_area = area_number(word(words, 1));
  check_trailing_words(words, master_options, request);
  return request;
}

std::optional<CompileRequest> start_run(const CompilerRules& rules, Console& console,
                                        const std::vector<std::string>& arguments, TextOutput& out,
                                        bool master_options) {
  CompilerOptions options;
  std::vector<std::string> words = take_compiler_options(arguments, options);
  if (console.has_terminal() && !options.check) console.screen().select_mode();
  const std::string tail = command_tail(words);
  if (tail.empty()) {
    show_usage(console, out, rules.usage, std::nullopt);
    return std::nullopt;
  }
  CompileRequest request = parse_request(tail, master_options);
  request.options = options;
  request.words_shown = std::move(words);
  return request;
}

CompileRun::CompileRun(const CompilerRules& rules, const CompileRequest& request)
    : rules_(rules),
      request_(request),
      listing_shown_(upper_case(request.listing_name)),
      listing_(ListingReader::open_listing(request.listing_name)),
      areas_(request.area_names && !request.options.check ? AreaList::open_for_update()
                                                          : AreaList::open_read_only()),
      reads_fields_(request.options.layout == LayoutChoice::fields) {
  if (!checking()) names_.emplace();
  read_board();
  read_ahead();
  if (reads_fields_ && plan_->titles.form != fields::TitleForm::none)
    report_.titles_seen = std::string(fields::title_form_text(plan_->titles.form)) + ", " +
                          std::to_string(plan_->titles.found) + " found";
  const MarkerTest own = request_.markers ? rules_.marker_title : nullptr;
  const fields::AreaTitles* titles = reads_fields_ && request_.markers ? &plan_->titles : nullptr;
  splitter_.emplace(listing_, areas_, request_.first_area,
                    AreaMarkers{own, titles, request_.area_names});
  // Before the first marker of a master listing, every record may yet be
  // lost with its area.
  if (request_.markers) report_.begin_holding();
}

void CompileRun::read_ahead() {
  const MarkerTest own = request_.markers ? rules_.marker_title : nullptr;
  if (reads_fields_ || checking()) {
    plan_ = plan_listing(listing_, areas_, request_.first_area, own,
                         reads_fields_ && request_.markers, request_.area_names);
    listing_.rewind();
  }
  if (checking() && !reads_fields_) {
    detected_ = detect_layouts(listing_, areas_, request_.first_area, own, *rules_.own_layout,
                               request_.area_names);
    listing_.rewind();
  }
}

void CompileRun::read_board() {
  // The settings name the areas' directories for the full data only: a
  // compile goes on without them when they cannot be read, and says so.
  try {
    board_ = read_board_config();
  } catch (const BoardConfigError& e) {
    report_.note(std::string(e.what()) + "; the sizes and dates of files on disk are not kept");
  }
}

void CompileRun::begin_area(RunView& view) {
  const long area = splitter_->area();
  counts_ = {};
  if (!checking())
    compiled_.emplace(CompiledListingWriter::replace(area, *names_, FullDataFile::written));
  std::string note;
  full_data_.emplace(board_, area, note);
  if (!note.empty()) report_.note(note);
  if (reads_fields_) {
    reader_ = &field_reader_.emplace(plan_->area(splitter_->area_index()));
  } else {
    const bool own = request_.options.layout == LayoutChoice::own;
    reader_ = &layout_reader_.emplace(area_layout(), own && rules_.every_line_a_record, dates_);
  }
  if (title_ && !checking()) {
    // Only the name is set: the area keeps the skip_lines the list has when
    // the names are applied at the end of the run.
    char name[42];
    assign(name, *title_);
    areas_.set_name(area, name);
  }
  AreaRecord record = areas_.read(area);
  // With --check the area list is not written: the title the run would
  // write stands in for the name read.
  if (title_) assign(record.area_name, *std::exchange(title_, {}));
  AreaHeader header;
  header.area = area;
  header.area_name = ruk::view(record.area_name);
  header.listing_shown = listing_shown_;
  header.listing_length = listing_.length();
  view.start_area(header, compiled_listing_name(area));
}

const Layout& CompileRun::area_layout() const {
  if (request_.options.layout == LayoutChoice::named) return *request_.options.named_layout;
  return *rules_.own_layout;
}

const Layout* CompileRun::seen_layout() const {
  if (detected_.empty()) return nullptr;
  return detected_[std::min(splitter_->area_index(), detected_.size() - 1)];
}

void CompileRun::end_area(bool stopped, RunView& view) {
  release_held();
  if (keeps_area()) {
    // Dropped unwritten: the area's old compiled listing stays in place.
    compiled_.reset();
  } else if (!checking()) {
    if (!stopped)
      for (long k = compiled_->count() + 1; k <= rules_.minimum_records; ++k)
        compiled_->append(filler_record());
    compiled_->close();
  }
  report_.totals += counts_;
  ++report_.areas;
  view.end_area(counts_, area_seen());
}

bool CompileRun::keeps_area() {
  if (counts_.entries > 0 || request_.options.force) return false;
  const long area = splitter_->area();
  const long held = compiled_entries(area);
  if (held == 0) return false;
  const std::string what = request_.markers ? "area " + std::to_string(area) + " in " : "";
  const std::string files = std::to_string(held) + (held == 1 ? " file" : " files");
  report_.keep_area("no line of " + what + request_.listing_name + " was read as an entry: area " +
                    std::to_string(area) + (checking() ? " would be kept" : " kept") + " (" +
                    files + "; --force empties it)");
  return !checking();
}

AreaSeen CompileRun::area_seen() const {
  AreaSeen seen;
  if (reads_fields()) {
    seen.fields = true;
    seen.text = plan_->area(splitter_->area_index()).report();
  } else if (!detected_.empty()) {
    seen.layout = seen_layout();
    if (seen.layout == nullptr && plan_) seen.text = plan_->area(splitter_->area_index()).report();
  }
  if (plan_) seen.fields_read = plan_->area(splitter_->area_index()).pattern.has_value();
  return seen;
}

void CompileRun::take(const ReadLine& read, std::string_view text) {
  note_line(read, text);
  if (read.role == LineRole::passed_over) {
    pass_over();
    return;
  }
  if (read.fills_description && held_) {
    std::memcpy(held_->record.description, read.record.description, sizeof read.record.description);
    release_held();
    return;
  }
  release_held();
  if (read.role == LineRole::continuation) {
    if (!checking()) compiled_->append(read.record);
    ++counts_.continuations;
    return;
  }
  ++counts_.entries;
  if (holding() && read.entry_like) hold_entry(text);
  const bool no_description = reads_fields_ && trim_right(view(read.record.description)).empty();
  if (!full_data_->has_directory() && !no_description) {
    if (checking()) return;
    full_data_->of_entry(read, entry_data_);
    compiled_->append(read.record, entry_data_);
    return;
  }
  HeldEntry entry{read.record, full_data_->of_entry(read)};
  const AreaFullData::DiskFill fill = full_data_->fill_blanks(entry.record);
  if (fill == AreaFullData::DiskFill::taken) ++report_.taken_from_disk;
  if (fill == AreaFullData::DiskFill::not_found) ++report_.not_on_disk;
  held_ = entry;
  // An entry without a description waits for the line under it, which may
  // be its description.
  if (!no_description) release_held();
}

void CompileRun::release_held() {
  if (!held_) return;
  if (!checking()) compiled_->append(held_->record, held_->data);
  held_.reset();
}

void CompileRun::note_line(const ReadLine& read, std::string_view text) {
  switch (read.reason) {
    case PassReason::date_not_read:
      report_.warn(Warning::date_not_read, line_number_, text);
      break;
    case PassReason::size_not_read:
      report_.warn(Warning::size_not_read, line_number_, text);
      break;
    case PassReason::fits_no_pattern:
      report_.warn(Warning::passed_over, line_number_, text);
      break;
    case PassReason::not_an_entry:
    case PassReason::continues_nothing:
    case PassReason::banner:
    case PassReason::page_line:
      report_.pass_unread(line_number_, text);
      break;
    case PassReason::none:
    case PassReason::blank:
      break;
  }
  if (read.role != LineRole::entry) return;
  if (rules_.every_line_a_record && request_.options.layout == LayoutChoice::own &&
      report_.leading_entry(splitter_->area(), line_number_, text, holds_size_or_date(read)))
    return;
  if (read.doubts.no_month) report_.warn(Warning::no_month, line_number_, text);
  if (read.doubts.size_not_number) report_.warn(Warning::size_not_number, line_number_, text);
  if (read.doubts.name_cut) report_.warn(Warning::name_cut, line_number_, text);
  if (read.doubts.field_blank) report_.warn(Warning::field_blank, line_number_, text);
}

void CompileRun::marker(RunView& view, std::string_view title, bool past_last) {
  if (splitter_->area_index() == 0) {
    // The lines before the first marker are lost with the area's compiled
    // listing, created anew: their entries are reported as dropped, and the
    // stretch is no area of its own in the report.
    report_.drop_held();
    // Dropped unwritten: the area's old compiled listing is only ever
    // replaced by the new one.
    held_.reset();
    compiled_.reset();
  } else {
    end_area(false, view);
  }
  if (past_last) {
    const long area = splitter_->area();
    fail(failure::kOverflow, "area number past the last",
         "area number after " + std::to_string(area));
  }
  // A marker always starts its area, even as the listing's last line, so a
  // named area without entries gets an empty compiled listing.
  if (request_.area_names) title_ = std::string(title);
}

void CompileRun::pass_after_marker(std::string_view text) {
  count_line();
  // Master list utilities put a blank or ruler line there; an entry there
  // is lost.
  if (reader_->entry_like(text))
    report_.warn(Warning::dropped_after_marker, line_number_, text);
  else
    pass_over();
}

void CompileRun::end_run(bool stopped, RunView& view) {
  if (report_.holding()) report_.keep_held();
  end_area(stopped, view);
  areas_.close();
}

int CompileRun::status(bool complete) const {
  if (!complete) return 1;
  if (report_.areas_kept > 0 && !checking()) return 3;
  if (!request_.options.strict) return 0;
  const AreaCounts& t = report_.totals;
  const bool doubtful =
      report_.warnings() > 0 || t.entries == 0 || t.passed_over > t.entries + t.continuations;
  return doubtful ? 3 : 0;
}

namespace {

// compile_listing() on a view of type View: the progress screen's own
// type, whose per-line calls are then made directly (and inlined), or any
// view through RunView. Kept a function of its own (GCC would inline the
// progress screen's, called once, into the whole run, and then no longer
// find room to inline the calls made per line into it).
template <class View>
[[gnu::noinline]] int compile_lines(CompileRun& run, View& view) {
  ListingReader& listing = run.listing();
  AreaSplitter& areas = run.areas();
  // Room for two lines: the line a view was shown last stays where it is
  // (a view keeps the entry it shows by its place, see run_view.h) while
  // the lines after it are read into the other. Aligned to a cache line,
  // so that a record stands at the same place in it whatever the code
  // around: where the frame put it elsewhere, copying the record just
  // built into the write buffer stalled, and a million lines took 8 ms
  // more.
  alignas(64) ReadLine reads[2];
  std::size_t slot = 0;
  const bool live = view.shows_lines();
  bool stopped = false;
  bool line_done = true;  // false when Esc stopped before the line was acted on
  for (AreaStep step = areas.next(); step != AreaStep::end && !stopped; step = areas.next()) {
    if (step == AreaStep::line) {
      ReadLine& read = reads[slot];
      run.count_line();
      run.reader().read(areas.text(), read);
      run.take(read, areas.text());
      if (live) {
        const std::uint64_t position = listing.position();
        view.line_begun(position);
        if (read.role != LineRole::passed_over) {
          view.show_entry(read.record, position);
          slot = 1 - slot;
        }
        stopped = view.escape_pressed();
      }
    } else if (step == AreaStep::marker || step == AreaStep::past_last) {
      run.count_line();
      if (live) view.line_begun(listing.position());
      // Esc on a marker line stops before the next area is touched.
      if (live && view.escape_pressed()) {
        stopped = true;
        line_done = false;
      } else {
        run.marker(view, areas.text(), step == AreaStep::past_last);
      }
    } else if (step == AreaStep::area_begun) {
      run.begin_area(view);
    } else if (step == AreaStep::after_marker) {
      run.pass_after_marker(areas.text());
    } else if (step == AreaStep::header_line) {
      run.pass_header_line();
    }
  }
  // Complete only when every line was compiled.
  const bool complete = !stopped || (line_done && listing.at_end());
  run.end_run(!complete, view);
  view.finish(complete, run.report());
  return run.status(complete);
}

}  // namespace

int compile_listing(CompileRun& run, RunView& view) {
  return compile_lines(run, view);
}

int compile_listing(CompileRun& run, ScreenRunView& view) {
  return compile_lines(run, view);
}

namespace {

// The request's run on the view it asks for: the report with --check, the
// progress screen on a terminal, plain lines without one.
int compile_on_view(const CompilerRules& rules, CompileRun& run, Console& console, TextOutput& out,
                    TextOutput& errors, const CompileRequest& request) {
  if (request.options.check) {
    CheckRunView view(out, rules.program, request.words_shown);
    return compile_listing(run, view);
  }
  if (console.has_terminal()) {
    ScreenRunView view(console, rules.screen_title, rules.blank_message_rows);
    return compile_listing(run, view);
  }
  PlainRunView view(out, errors);
  const int status = compile_listing(run, view);
  // Every file is in place by now: a progress text that could not be
  // written is reported, and changes nothing of what was compiled.
  if (view.write_failure() != 0)
    fail_errno(view.write_failure(), "progress text to the standard output", "standard output");
  return status;
}

}  // namespace

int run_compiler(const CompilerRules& rules, Console& console,
                 const std::vector<std::string>& arguments, TextOutput& out) {
  FdOutput errors(STDERR_FILENO);
  return run_compiler(rules, console, arguments, out, errors);
}

int run_compiler(const CompilerRules& rules, Console& console,
                 const std::vector<std::string>& arguments, TextOutput& out, TextOutput& errors) {
  const bool master = rules.marker_title != nullptr;
  const std::optional<CompileRequest> request = start_run(rules, console, arguments, out, master);
  if (!request) return 2;
  CompileRun run(rules, *request);
  return compile_on_view(rules, run, console, out, errors, *request);
}

}  // namespace ruk
