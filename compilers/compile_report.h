// What a compiler run did with the lines of its listing: per area, the
// entries stored, the continuation records and the lines passed over; for
// the run, the lines that mean lost or doubtful data, each with its line
// number and text.
//
// Every line of an area is one of: an entry (stored), a continuation line
// (stored as a continuation record), a line passed over (a heading, an empty
// line, a header line skipped, a line after a marker), or a dropped entry
// (an entry-like line whose record is lost: it stood before the first area
// marker, or right after a marker where the area list option skips a line).
// Dates without a month number and sizes that are no number are stored, and
// reported as doubtful. The field reader (--layout auto) reports what it
// could not read: a line whose date or size is not there, a name cut to
// 12 characters, a line that looks like an entry but fits no pattern.
//
// Where every line is stored (rukdor's own reading), the lines a listing
// begins with that hold no size and no date are stored as files too: they
// are its header lines, most often, which the area's header-line count
// leaves in (a header written by hand above what rukscan --update keeps).
// They are reported as such, with the command that sets the count.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

enum class Warning {
  dropped_before_marker,
  dropped_after_marker,
  no_month,
  size_not_number,
  date_not_read,
  size_not_read,
  name_cut,
  passed_over,
  no_size_no_date,
  field_blank,
};
inline constexpr std::size_t kWarningKinds = 10;

// "entry dropped before the first area marker" and so on.
std::string_view warning_text(Warning kind);

struct AreaCounts {
  long entries = 0;
  long continuations = 0;
  long passed_over = 0;

  AreaCounts& operator+=(const AreaCounts& other) {
    entries += other.entries;
    continuations += other.continuations;
    passed_over += other.passed_over;
    return *this;
  }
};

// "1204 files, 31 continuation lines, 5 lines passed over".
std::string counts_text(const AreaCounts& counts);

class CompileReport {
 public:
  // Of each kind, the first kShown are kept with their line; the rest are
  // counted.
  static constexpr std::size_t kShown = 10;

  void warn(Warning kind, long line_number, std::string_view line);
  /// A warning about the run rather than a line (an area's directory of
  /// files that cannot be read): listed before the lines' warnings, and
  /// counted with them. The same text is kept once.
  void note(const std::string& text);
  /// An area whose compile read no entry and that was kept as it stood,
  /// its files not emptied: a note, and counted in areas_kept.
  void keep_area(const std::string& text) {
    note(text);
    ++areas_kept;
  }
  /// A line passed over that no warning names (a heading, a banner, a
  /// line that fits no layout), not blank: the first kShown are kept, to be
  /// named when the run reads no entry at all (unread_lines()).
  void pass_unread(long line_number, std::string_view line);
  /// "line 1: not read as an entry: Welcome" for each line kept.
  std::vector<std::string> unread_lines() const;

  // Holding, for the lines before the first area marker of a master
  // listing: their records are lost if a marker follows. While holding,
  // the entry-like lines stored are noted with hold_entry() and warnings
  // are held too;
  // drop_held() turns the held entries into "dropped" warnings and forgets
  // the held warnings (the first marker came), keep_held() makes the held
  // warnings the run's own (the listing had no marker).
  void begin_holding();
  bool holding() const { return holding_; }
  void hold_entry(long line_number, std::string_view line);
  void drop_held();
  void keep_held();

  // An entry stored by a reading that stores every line, in `area`, from
  // line `line_number` of the listing (which holds that one area). The
  // entries before the first that holds a size or a date are warned of as
  // files with neither, in place of the warnings of their fields: true for
  // such an entry. At the first that holds one, the lines before it are
  // noted as the area's header lines (header_advice()).
  bool leading_entry(long area, long line_number, std::string_view line, bool holds_size_or_date);

  long warnings() const;
  long warnings(Warning kind) const { return kinds_[index(kind)].count; }

  // The warnings as lines, kind after kind: "line 12: <what>: <the line>" for
  // each one kept (the line's bytes other than printable ASCII as their code
  // page 437 characters in UTF-8), then "... and 338 more: <what>".
  std::vector<std::string> warning_lines() const;

  // For each area whose listing begins with files of no size and no date:
  // "area 1: lines 1 to 3 stand before its first file with a size or a
  // date: if they are the listing's header, `rukarea skip 1 3` passes over
  // them; compile again after it". The last of warning_lines().
  std::vector<std::string> header_advice() const;

  // The run's counts, summed over its areas by the driver.
  AreaCounts totals;
  long areas = 0;
  long areas_kept = 0;  // areas left as they were (keep_area())
  // Entries of a listing without sizes or dates (FILES.BBS) in an area
  // whose directory is known: those whose size or date was taken from the
  // file on disk, and those whose file is not there.
  long taken_from_disk = 0;
  long not_on_disk = 0;
  // "312 sizes and dates taken from the files on disk, 4 files not found",
  // or "" when the run took none and missed none.
  std::string disk_text() const;
  // The area titles the field reader found, as --check says them ("lines
  // like ... , 7 found"), or "".
  std::string titles_seen;

  // The screen's summary line: "1204 files, 31 continuation lines, 5 lines
  // passed over", with "3 areas: " before it for more than one area.
  std::string summary() const;
  // With warnings, the line under it: "12 warnings: --check lists them";
  // else "".
  std::string warnings_note() const;

 private:
  struct Kept {
    long line_number;
    std::string text;
  };
  struct Kind {
    long count = 0;
    std::vector<Kept> kept;
    void add(long line_number, std::string_view line);
  };
  static std::size_t index(Warning kind) { return static_cast<std::size_t>(kind); }

  std::array<Kind, kWarningKinds> kinds_;
  Kind unread_;
  // leading_entry()'s area, whether its first file with a size or a date
  // was met and whether a file without either came before it.
  long leading_area_ = 0;
  bool leading_done_ = false;
  bool leading_bare_ = false;
  struct HeaderCount {
    long area;
    long lines;  // before the area's first file
  };
  std::vector<HeaderCount> header_counts_;
  std::vector<std::string> notes_;
  bool holding_ = false;
  std::array<Kind, kWarningKinds> held_;
  Kind held_entries_;
};

}  // namespace ruk
