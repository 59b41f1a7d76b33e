// An area's entry pattern, learnt from its lines: which fields its entries
// hold in which order, the form of their names, the order of day and month
// in numeric dates, where continuation marks stand, and which lines repeat
// as page headers or footers.
//
// The pattern is the field sequence most of the area's entry-like lines
// bear out (entry_fields.h): a line bears out a sequence that holds all of
// its fields, in order (every field is optional but the name). A sequence
// needs kFewestOwnLines lines of exactly it (or the area's only entry-like
// line), a fair share of the lines bearing it out (kOwnShare), and a
// quarter of all entry-like lines (for names without a dot, at least half
// of the lines that are not blank). Where lines of a name and a
// description only outnumber those, and with the entry-like lines make
// half of the area's lines that are not blank, the pattern is a name and
// a description (FILES.BBS). Else no pattern fits and the area's lines are
// all passed over.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "entry_fields.h"

namespace ruk::fields {

struct EntryPattern {
  NameForm name_form = NameForm::dotted;  // dotted (padded names too) or plain
  std::vector<FieldKind> fields;          // in order: size, date; size, date, date; ...
  bool date_last = false;                 // a date as the line's last word
  bool labelled = false;                  // "Size:" / "Date:" entries of two lines
  DateOrder order = DateOrder::month_first;
  long lines = 0;  // the area's lines that have it

  // "name, size, date, description" and what is particular.
  std::string description() const;
};

struct AreaPattern {
  std::optional<EntryPattern> pattern;
  long lines = 0;       // the area's lines
  long entry_like = 0;  // of them, lines that look like entries
  // The column (0-based) of the "|", "+" or ":" that most continuation
  // lines start with, or -1.
  long mark_column = -1;
  // Lines that repeat in the area (three times or more) and look like no
  // entry: page headers and footers, compared without blanks at the ends;
  // the kMaxPageLines most repeated, so that a listing of many areas full
  // of repeated lines costs no more memory than a listing of a few.
  static constexpr std::size_t kMaxPageLines = 8;
  std::set<std::string, std::less<>> page_lines;
  // The pattern is the whole listing's: the area's own entry-like lines
  // had none (listing_plan.h).
  bool listing_pattern = false;
  // The column (0-based) where most entries' names start: a line whose
  // name starts within kNameColumnSlack of it, or left of it, is an
  // entry, whatever fields it lacks; an indented line right of it
  // continues the entry above.
  static constexpr std::size_t kNameColumnSlack = 1;
  std::size_t name_column = 0;

  // What --check says of the area: the pattern and where continuation
  // marks stand, or "no layout fits: 12 of 480 lines look like entries".
  std::string report() const;
};

// The slots of a learner's shape counts for lines of up to `fields` fields:
// each field one of three kinds, then three marks that are there or not.
constexpr std::size_t shape_slots(std::size_t fields) {
  std::size_t sequences = 1;
  for (std::size_t i = 0; i < fields; ++i) sequences *= 4;  // a kind, or no field
  return sequences * 2 * 2 * 2;  // a date at the end, labels, a name without a dot
}

class PatternLearner {
 public:
  // One line of the area (without its line end).
  void add(std::string_view line);
  /// The same, with the line's fields as read_freely(line, month first)
  /// gives them: a line is classified once for all the learners it goes to.
  void add(std::string_view line, const FoundFields& fields);
  // What the lines added since the last call show; the learner starts over.
  AreaPattern finish();

 private:
  // Texts counted for repeats in an area: a bound on memory, far more than
  // the page lines an area has.
  static constexpr std::size_t kMaxRepeatTexts = 4096;
  // A field sequence is a pattern only where this many lines hold exactly
  // it (or the area has a single entry-like line): one line is an accident.
  static constexpr long kFewestOwnLines = 2;
  // And where at least 1 / kOwnShare of the lines that bear it out (its own
  // and those lacking some of its fields) hold exactly it.
  static constexpr long kOwnShare = 2;
  // A text repeated under entries is a page header or footer only where it
  // stands as one: in column 1, boxed, or at a page's interval (its gaps
  // within kPageGapSlack lines of each other and at least kShortestPage
  // lines). Elsewhere it is a description that several files share.
  static constexpr long kPageGapSlack = 2;
  static constexpr long kShortestPage = 10;
  struct Repeat {
    long count = 0;
    long last = 0;  // the line it was last seen on
    long shortest_gap = 0;
    long longest_gap = 0;
    bool page_place = false;  // in column 1 or boxed
    bool page_line() const;
  };
  void add_repeat(std::string_view line, std::size_t indent);

  // Entry-like lines counted by their shape (the name's form, the field
  // sequence, a date at the end, labels), one slot per shape a line read
  // freely can have: a line is counted without a lookup.
  static constexpr std::size_t kShapeSlots = shape_slots(FoundFields::kMaxFields);
  std::array<long, kShapeSlots> shapes_{};
  // Lines counted by column (0-based), a slot per column.
  std::vector<long> mark_columns_;
  std::vector<long> name_columns_;
  // Lines of a name and a description only (FILES.BBS), which show no
  // field sequence.
  long named_only_ = 0;
  std::map<std::string, Repeat> repeats_;
  long lines_ = 0;
  long blank_lines_ = 0;
  long entry_like_ = 0;
  long day_first_ = 0;
  long month_first_ = 0;
  bool after_entry_ = false;
};

// The text a page header or footer is known by: `line` without blanks or
// tabs at its ends, cut to its first 80 characters (page_lines holds these).
std::string page_line_text(std::string_view line);
// The same text, as a view into `line`.
std::string_view page_line_view(std::string_view line);

// The column (0-based) of the line's first character that is no blank or
// tab, or npos for a blank line.
std::size_t indent_of(std::string_view line);

// "|", "+" or ":": what a continuation line may start with.
bool continuation_mark(char c);

// A banner or ruler: box characters or "=", "-", "*", "_", "~", "#" (at
// least three of them) and blanks, nothing else.
bool banner_line(std::string_view line);

}  // namespace ruk::fields
