// One listing line's fields found by what they are, not by fixed columns:
// the field reader's view of a line (field_reader.h reads whole areas).
//
// An entry line starts, after optional blanks, box bars (CP437 0xB3, 0xBA)
// or a line number, with a file name:
//   dotted  "IRLINK.ZIP", "1ST-101A.ARJ", "STARTUP20.LHA" (a longer stem
//           is read whole; the record cuts it at 12)
//   padded  "BEATING .ZIP", "NAME    .EXT": the stem, blanks and the
//           extension in at most 12 columns, joined back ("BEATING.ZIP")
//   plain   a name without a dot of up to 12 characters ending at a ":",
//           a box bar or two blanks (Mac lists: "Alarmist    :   32k:")
// Then fields, separated by blanks, ":", "|" or box bars, in any order:
//   size    digits ("73490", bytes), with thousands separators ("139,264"),
//           or a number with K, KB, M, MB, G or GB ("32k", "1.2M")
//   date    MM-DD-YY, MM/DD/YY, M-D-YY, MM.DD.YY (or DD first, see
//           DateOrder), YYYY-MM-DD, DD-Mon-YY, Mon-DD-YY, D Mon YY, Mon DD
//           YY, "Apr 04, 1992", the month as three letters, its whole name
//           or "Sept", each with a two- or four-digit year, in parentheses
//           or not, a new-file flag glued to its end taken off; also as the
//           line's last word
//   counter "[03]", a bare small number after the size, or "D/L: 76"
//   flags   "*" and the CP437 new-file marks (0x96, 0xFB, 0xFE, 0x10),
//           passed over wherever they stand among the fields
//   labels  "Size:", "Date:", "D/L:" before the field they name
// and the description from its first character to the line's end (less a
// date at the end).
//
// A line is read either freely (every field as it comes, for learning a
// listing's pattern) or by a pattern (the fields the pattern names, in its
// order, and nothing else before the description). Nothing is read from a
// blank: every field is a word of the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ruk::fields {

enum class FieldKind : char { size = 'S', date = 'D', counter = 'C' };

// How a numeric date with the day and month both 12 or less is read.
enum class DateOrder : char { month_first, day_first };

enum class NameForm : char { dotted, padded, plain };

struct Date {
  int month = 0;      // 1 to 12
  int year = 0;       // 0 to 99
  int day = 0;        // 1 to 31
  int full_year = 0;  // as written with four digits, else by year_of_two_digits()
};

struct Field {
  FieldKind kind = FieldKind::size;
  std::size_t at = 0;       // where its word starts in the line
  long long kilobytes = 0;  // of a size
  long long bytes = -1;     // of a size written in bytes, else -1
  Date date;                // of a date
  bool ambiguous = false;   // a numeric date whose day could be its month
  bool day_first = false;   // a numeric date whose first number is over 12
};

// The fields of a line and where they stand: the field sequence its
// pattern is made of, the name and the description. Only fields[0] to
// fields[field_count - 1] are the line's: a FoundFields is filled anew in
// place, and the slots past them hold what an earlier reading left.
struct FoundFields {
  static constexpr std::size_t kMaxFields = 4;

  bool has_name = false;
  NameForm name_form = NameForm::dotted;
  bool numbered = false;    // a line number before the name
  bool boxed = false;       // a box bar before the name
  std::size_t name_at = 0;  // where the name starts
  std::string name;         // as written; a padded name joined
  std::array<Field, kMaxFields> fields{};
  std::size_t field_count = 0;
  bool labelled = false;            // a field had its label ("Size:")
  bool date_last = false;           // the date stood at the line's end
  Field last_date;                  // that date
  std::size_t description_at = 0;   // the description's first character
  std::size_t description_end = 0;  // past its last (before a date at the end)
  // read_optional(): a field of the pattern stood there broken or as a
  // placeholder ("MISSING", "09-21-4", "[12"), and is left blank.
  bool broken = false;

  // The first field of `kind`, or null.
  const Field* find(FieldKind kind) const;
  // A name and a size or a date: what the reader calls entry-like.
  bool entry_like() const;
};

// The fields of `line` read freely: every field as it comes until a word
// that is none of them starts the description.
FoundFields read_freely(std::string_view line, DateOrder order);
/// The same into `out`, which keeps its storage: for a loop over many lines.
void read_freely(std::string_view line, DateOrder order, FoundFields& out);

// What a line read by a pattern lacked.
enum class PatternMiss : char { name, size, date, counter };

/// The fields of `line` read by a sequence of field kinds, the date at the
/// end when `date_last`: true and `out` filled when the line holds exactly
/// those fields; false when it does not, with `why` the field it lacked.
bool read_by_pattern(std::string_view line, NameForm form, std::span<const FieldKind> kinds,
                     bool date_last, DateOrder order, FoundFields& out, PatternMiss& why);

// The fields of `line` read with every field optional but the name: the
// name (one without a dot only where `form` is plain), then of the fields
// `kinds` names whichever stand there in their order (those a line lacks
// are passed by), a field the pattern lacks where its form is plain (a
// date, "[03]", "12k", "1,024"), a pattern's field written broken or as a
// placeholder passed over (out.broken), and the description from the first
// word that is none of these. False only for a line without a name.
bool read_optional(std::string_view line, NameForm form, std::span<const FieldKind> kinds,
                   bool date_last, DateOrder order, FoundFields& out);

// A date as the record stores it: "Mon YY".
std::string record_date(const Date& date);

}  // namespace ruk::fields
