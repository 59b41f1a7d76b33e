/*
 * Collects what a run finds lost or doubtful in its listing and turns it into the sentences shown
 * to the user. Each kind of warning has its own bucket, a full count beside its first few lines,
 * so a long run of bad lines stores only a few of them. Between begin_holding() and drop_held() or
 * keep_held(), warnings go to a second set of buckets, which those two either discard or merge
 * into the run's. The warning texts and counts read the run's buckets alone, so they are complete
 * only once holding has ended.
 */
#include "compile_report.h"

#include <algorithm>
#include <cstdint>

#include "cp437.h"

namespace ruk {

namespace {

std::string counted(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A listing line as a plain line says it: printable ASCII as it is, every
// other byte as its code page 437 character in UTF-8 (so no control byte of
// a listing reaches the terminal).
std::string plain_line(std::string_view line) {
  std::string out;
  for (char c : line) {
    // Where char is signed, a byte from 0x80 up would be negative; the cast gives 128 to 255, the
    // code the character table is asked for.
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 0x20 && code < 0x7F)
      out += c;
    else
      append_utf8(out, cp437_to_unicode(code));
  }
  return out;
}

}  // namespace

std::string_view warning_text(Warning kind) {
  switch (kind) {
    case Warning::dropped_before_marker:
      return "entry dropped before the first area marker";
    case Warning::dropped_after_marker:
      return "entry dropped right after an area marker";
    case Warning::no_month:
      return "date with no month number";
    case Warning::size_not_number:
      return "size that is no number";
    case Warning::date_not_read:
      return "date not read: line passed over";
    case Warning::size_not_read:
      return "size not read: line passed over";
    case Warning::name_cut:
      return "name cut to 12 characters";
    case Warning::passed_over:
      return "line like an entry passed over";
    case Warning::no_size_no_date:
      return "stored as a file with no size and no date";
    case Warning::field_blank:
      return "size, date or counter not readable: left blank";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

std::string counts_text(const AreaCounts& counts) {
  return counted(counts.entries, "file", "files") + ", " +
         counted(counts.continuations, "continuation line", "continuation lines") + ", " +
         counted(counts.passed_over, "line passed over", "lines passed over");
}

// The count rises even when the line is no longer kept, so count less kept.size() is the number of
// lines the "more" texts speak of. The text is copied, as the caller's view may not outlive the
// call.
void CompileReport::Kind::add(long line_number, std::string_view line) {
  ++count;
  if (kept.size() < kShown) kept.push_back({line_number, std::string(line)});
}

void CompileReport::warn(Warning kind, long line_number, std::string_view line) {
  (holding_ ? held_ : kinds_)[index(kind)].add(line_number, line);
}

void CompileReport::begin_holding() {
  holding_ = true;
}

void CompileReport::hold_entry(long line_number, std::string_view line) {
  held_entries_.add(line_number, line);
}

void CompileReport::drop_held() {
  // Written to the run's bucket directly: warn() would still put these lines into held_, which is
  // emptied below.
  Kind& dropped = kinds_[index(Warning::dropped_before_marker)];
  for (const Kept& k : held_entries_.kept) dropped.add(k.line_number, k.text);
  // add() has counted the kept lines already, so only the rest is added: of 25 held entries, 10 go
  // through add() and 15 are added here.
  dropped.count += held_entries_.count - static_cast<long>(held_entries_.kept.size());
  held_entries_ = {};
  held_ = {};
  holding_ = false;
}

void CompileReport::keep_held() {
  for (std::size_t i = 0; i < kWarningKinds; ++i) {
    for (const Kept& k : held_[i].kept) kinds_[i].add(k.line_number, k.text);
    kinds_[i].count += held_[i].count - static_cast<long>(held_[i].kept.size());
  }
  // Without a marker the held entries stay stored, so they are forgotten without a warning.
  held_entries_ = {};
  held_ = {};
  holding_ = false;
}

bool CompileReport::leading_entry(long area, long line_number, std::string_view line,
                                  bool holds_size_or_date) {
  // A new area starts afresh, so each one can get its own advice.
  if (area != leading_area_) {
    leading_area_ = area;
    leading_done_ = false;
    leading_bare_ = false;
  }
  if (leading_done_) return false;
  if (!holds_size_or_date) {
    warn(Warning::no_size_no_date, line_number, line);
    leading_bare_ = true;
    return true;
  }
  leading_done_ = true;
  if (leading_bare_) header_counts_.push_back({area, line_number - 1});
  return false;
}

std::vector<std::string> CompileReport::header_advice() const {
  std::vector<std::string> lines;
  for (const HeaderCount& h : header_counts_) {
    const std::string area = std::to_string(h.area), count = std::to_string(h.lines);
    const std::string which = h.lines == 1 ? "line 1 stands" : "lines 1 to " + count + " stand";
    lines.push_back("area " + area + ": " + which +
                    " before its first file with a size or a date: if they are the listing's "
                    "header, `rukarea skip " +
                    area + " " + count + "` passes over them; compile again after it");
  }
  return lines;
}

void CompileReport::note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

void CompileReport::pass_unread(long line_number, std::string_view line) {
  // An empty line also gives npos, so it is left out like one of blanks and tabs.
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  unread_.add(line_number, line);
}

std::vector<std::string> CompileReport::unread_lines() const {
  std::vector<std::string> lines;
  for (const Kept& k : unread_.kept)
    lines.push_back("line " + std::to_string(k.line_number) +
                    ": not read as an entry: " + plain_line(k.text));
  const long more = unread_.count - static_cast<long>(unread_.kept.size());
  if (more > 0) lines.push_back("... and " + std::to_string(more) + " more not read as an entry");
  return lines;
}

// Held warnings, unread lines and header advice are not in this number.
long CompileReport::warnings() const {
  long n = static_cast<long>(notes_.size());
  for (const Kind& k : kinds_) n += k.count;
  return n;
}

std::vector<std::string> CompileReport::warning_lines() const {
  std::vector<std::string> lines = notes_;
  for (std::size_t i = 0; i < kWarningKinds; ++i) {
    // The cast relies on the enumerators running from 0 without gaps and on kWarningKinds matching
    // their number.
    const std::string what(warning_text(static_cast<Warning>(i)));
    for (const Kept& k : kinds_[i].kept)
      lines.push_back("line " + std::to_string(k.line_number) + ": " + what + ": " +
                      plain_line(k.text));
    const long more = kinds_[i].count - static_cast<long>(kinds_[i].kept.size());
    if (more > 0) lines.push_back("... and " + std::to_string(more) + " more: " + what);
  }
  for (std::string& advice : header_advice()) lines.push_back(std::move(advice));
  return lines;
}

std::string CompileReport::disk_text() const {
  if (taken_from_disk == 0 && not_on_disk == 0) return "";
  return std::to_string(taken_from_disk) + " sizes and dates taken from the files on disk, " +
         counted(not_on_disk, "file", "files") + " not found";
}

std::string CompileReport::summary() const {
  std::string line = areas > 1 ? std::to_string(areas) + " areas: " : "";
  return line + counts_text(totals);
}

std::string CompileReport::warnings_note() const {
  const long n = warnings();
  return n > 0 ? counted(n, "warning", "warnings") + ": --check lists them" : "";
}

}  // namespace ruk
