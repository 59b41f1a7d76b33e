/*
 * Reports a run in three forms: a screen redrawn at intervals, plain text with a line per area,
 * and a check that ends by naming the command to compile with. In all three, start_area() keeps
 * what later calls build on, so it has to come before end_area() or finish(). The screen view
 * holds the latest entry until a draw is due, while the two text views hold an area's heading
 * until its counts are known. finish() then adds what concerns the whole run.
 */
#include "run_view.h"

#include <cerrno>

#include "clock.h"
#include "cp437.h"
#include "end_of_run.h"
#include "fixed_text.h"
#include "keys.h"

namespace ruk {

// The start time is taken once here and not per area, so Time Left is estimated over the whole
// run.
ScreenRunView::ScreenRunView(Console& console, std::string title, bool blank_message_rows)
    : console_(console),
      progress_(console.screen(), std::move(title)),
      blank_message_rows_(blank_message_rows),
      started_(console.time_of_day()) {}

void ScreenRunView::start_area(const AreaHeader& header, std::string_view) {
  // Drawing clears the screen and forgets every value, so it must come before the upper box is
  // filled.
  progress_.draw();
  progress_.fill_upper_box(header);
  length_ = header.listing_length;
  // A new area shows Time Left again only once one of its lines is accepted.
  shown_ = nullptr;
  next_check_position_ = 0;
  console_.refresh();
}

// Polling and drawing have separate deadlines: a due poll just sets a flag, even when it is too
// early to draw. Moving the next position on by kCheckBytes spaces out the clock readings.
void ScreenRunView::check_clock(std::uint64_t position) {
  if (blank_message_rows_) progress_.blank_message_rows();
  next_check_position_ = position + kCheckBytes;
  const long long now = monotonic_ms();
  if (now >= next_poll_ms_) {
    poll_due_ = true;
    next_poll_ms_ = now + kPollIntervalMs;
  }
  if (now < next_draw_ms_) return;
  draw_now();
  console_.refresh();
}

void ScreenRunView::draw_now() {
  progress_.set_percent(percent_read(shown_position_, length_));
  if (shown_ != nullptr)
    progress_.set_time_left(
        time_left_estimate(started_, console_.time_of_day(), shown_position_, length_));
  if (shown_ != nullptr) progress_.set_entry(*shown_);
  progress_.draw_values();
  // The clock is read again here, so the interval runs from the end of this drawing, however long
  // it took.
  next_draw_ms_ = monotonic_ms() + kDrawIntervalMs;
}

void ScreenRunView::finish(bool complete, const CompileReport& report) {
  progress_.set_percent(percent_read(shown_position_, length_));
  if (shown_ != nullptr)
    progress_.set_time_left(
        time_left_estimate(started_, console_.time_of_day(), shown_position_, length_));
  if (shown_ != nullptr) progress_.set_entry(*shown_);
  // This call draws the values itself, so percent, time and entry must be set before it.
  progress_.show_end(complete);
  progress_.show_summary(report.summary(), report.warnings_note());
  console_.present();
}

std::string plain_area_name(std::string_view stored) {
  std::string out;
  for (char c : trim_right(stored)) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the range test for the
    // wrong reason; 0x82, for instance, must reach the conversion as 130.
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 0x20 && code < 0x7F)
      out += c;
    else
      append_utf8(out, cp437_to_unicode(code));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Area 7 with the stored name "Games" and blanks, compiled to DIR7A, gives "Area 7: Games ->
// DIR7A".
std::string plain_area_line(const AreaHeader& header, std::string_view compiled_name) {
  return "Area " + std::to_string(header.area) + ": " + plain_area_name(header.area_name) + " -> " +
         std::string(compiled_name);
}

void PlainRunView::put(TextOutput& to, std::string_view text) {
  // The first failure is kept and stops all later writes to either output. EIO stands in when
  // errno is 0, as 0 here means no failure.
  if (write_failure_ == 0 && !to.try_write(text)) write_failure_ = errno != 0 ? errno : EIO;
}

void PlainRunView::start_area(const AreaHeader& header, std::string_view compiled_name) {
  area_ = plain_area_line(header, compiled_name);
}

void PlainRunView::end_area(const AreaCounts& counts, const AreaSeen&) {
  put(out_, area_ + ": " + counts_text(counts) + "\n");
}

void PlainRunView::finish(bool complete, const CompileReport& report) {
  std::string warnings;
  for (const std::string& line : report.warning_lines()) warnings += line + "\n";
  if (!warnings.empty()) put(errors_, warnings);
  const std::string disk = report.disk_text();
  if (!disk.empty()) put(out_, disk + "\n");
  put(out_, complete ? "All done!\n" : "Aborted.\n");
}

void CheckRunView::start_area(const AreaHeader& header, std::string_view compiled_name) {
  area_ = plain_area_line(header, compiled_name);
  area_number_ = header.area;
}

void CheckRunView::end_area(const AreaCounts& counts, const AreaSeen& seen) {
  out_.write(area_ + ": " + counts_text(counts) + "\n");
  seen_.emplace_back(area_number_, seen);
}

// A single named layout already implies entries; "auto" needs at least one area that the field
// reader could read.
bool CheckRunView::advice_gives_files(const CompileReport& report, bool fields,
                                      bool auto_named) const {
  if (fields) return report.totals.entries > 0;
  // A layout of the table is named only where it fits, which takes entries.
  if (!auto_named) return true;
  for (const auto& [area, seen] : seen_)
    if (seen.fields_read) return true;
  return false;
}

void CheckRunView::finish(bool, const CompileReport& report) {
  std::string text;
  for (const std::string& line : report.warning_lines()) text += line + "\n";
  if (!report.disk_text().empty()) text += report.disk_text() + "\n";
  std::string_view name = "auto";
  // The first area decides for the whole listing whether patterns or layouts are reported.
  const bool fields = !seen_.empty() && seen_.front().second.fields;
  // One layout for the listing when every area has the same, else each
  // area's and --layout auto; the field reader's pattern of each area.
  bool same = !fields;
  // Layouts are compared by pointer. Areas that all have none also count as the same, which is why
  // the branch below tests for null as well.
  for (const auto& [area, seen] : seen_) same = same && seen.layout == seen_.front().second.layout;
  if (fields) {
    for (const auto& [area, seen] : seen_)
      text += (seen_.size() == 1 ? "Pattern seen: " : "Area " + std::to_string(area) + ": ") +
              seen.text + "\n";
    if (!report.titles_seen.empty()) text += "Area titles: " + report.titles_seen + "\n";
  } else if (same && !seen_.empty() && seen_.front().second.layout != nullptr) {
    const Layout& layout = *seen_.front().second.layout;
    text += "Layout seen: " + std::string(layout.name) + " (" + std::string(layout.summary) + ")\n";
    name = layout.name;
  } else {
    for (const auto& [area, seen] : seen_) {
      const std::string what = seen.layout != nullptr ? std::string(seen.layout->name) : seen.text;
      text += (seen_.size() == 1 ? "" : "Layout seen in area " + std::to_string(area) + ": ") +
              what + "\n";
    }
  }
  // Without any area, the name is still "auto" and no area was read, so the run ends here with no
  // command advised.
  if (!advice_gives_files(report, fields, name == "auto")) {
    for (const std::string& line : report.unread_lines()) text += line + "\n";
    out_.write(text + "Nothing to compile: no reading finds an entry in the listing\n");
    return;
  }
  // With program_ "RUKMS" and the words MASTER.LST and 1, this gives "To compile it: RUKMS
  // --layout auto MASTER.LST 1" when areas differ.
  text += "To compile it: " + std::string(program_) + " --layout " + std::string(name);
  for (const std::string& word : words_) text += " " + word;
  out_.write(text + "\n");
}

}  // namespace ruk
