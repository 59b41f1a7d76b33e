// The text forms of the file listings that the board's programs write and
// read, each written once, its writer beside its reader:
// - the month names, as a record's date field and a listing's dates write
//   them;
// - dates with the month first, "MM-DD-YY" and "MM/DD/YY";
// - the columns of a PCBoard listing (rukscan writes it, rukdor and
//   `rukarea header` read it) and of a Wildcat! listing (rukexport writes
//   it as a master listing, rukms and `rukarea header` read it);
// - the FILES.BBS form, a name and then a description (rukexport writes
//   it, rukscan and the compilers' "files-bbs" layout read it).
//
// The compilers read listings line by line with these, so the readers are
// constexpr and inline: a constant or a test here costs a line no more than
// the same one written in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fixed_text.h"
#include "listing_characters.h"

namespace ruk {

namespace months {

/// The months' three letters, "Jan" to "Dec": what a record's date field
/// holds ("Mar 93") and what listings write in a date with the month's name
/// ("Apr 04, 1992").
inline constexpr std::array<std::string_view, 12> kAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// The months' whole names, as listings write them in dates ("April 4,
/// 1992", "4-September-92").
inline constexpr std::array<std::string_view, 12> kNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

/// "Jan" for 1 to "Dec" for 12; empty for any other number.
constexpr std::string_view abbreviation(int month) {
  return month >= 1 && month <= 12 ? kAbbreviations[static_cast<std::size_t>(month - 1)]
                                   : std::string_view{};
}

/// The month of three letters as abbreviation() writes them (a record's
/// date field, case and all): 1 to 12, or 0.
constexpr int of_abbreviation(std::string_view letters) {
  for (std::size_t m = 0; m < kAbbreviations.size(); ++m)
    if (letters == kAbbreviations[m]) return static_cast<int>(m) + 1;
  return 0;
}

/// The month a listing's word names, in any case: its three letters, its
/// whole name or "Sept" (a common fourth form); 1 to 12, or 0.
constexpr int of_name(std::string_view word) {
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (fields::lower(a[i]) != fields::lower(b[i])) return false;
    return true;
  };
  if (word.size() < 3) return 0;
  if (same(word, "sept")) return 9;
  for (std::size_t m = 0; m < kNames.size(); ++m)
    if ((word.size() == 3 || word.size() == kNames[m].size()) &&
        same(word, kNames[m].substr(0, word.size())))
      return static_cast<int>(m) + 1;
  return 0;
}

/// The month of a date's two digits "01" to "12": 1 to 12, or 0.
constexpr int of_digits(char tens, char ones) {
  if (tens < '0' || tens > '1' || !fields::is_digit(ones)) return 0;
  const int n = (tens - '0') * 10 + (ones - '0');
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace months

namespace dates {

/// The characters of a date with the month first and a two-digit year,
/// "MM-DD-YY": the width of both listings' date columns.
inline constexpr std::size_t kWidth = 8;

/// The separator PCBoard listings write in their dates ("03-18-92"), and
/// the one of Wildcat! listings ("03/18/92"). Each listing's readers take
/// either, as boards wrote both.
inline constexpr char kPcboardSeparator = '-';
inline constexpr char kWildcatSeparator = '/';

constexpr bool is_separator(char c) {
  return c == kPcboardSeparator || c == kWildcatSeparator;
}

/// 1 to 9 for a month written with one digit: a digit 1 to 9 and a
/// separator, with a blank before them (" 5-10-85", as listings that
/// right-align their dates write it) or none ("5-10-85"); else 0.
constexpr int one_digit_month(std::string_view text) {
  const std::size_t at = !text.empty() && text[0] == ' ' ? 1 : 0;
  if (text.size() < at + 2) return 0;
  const char digit = text[at];
  if (digit < '1' || digit > '9' || !is_separator(text[at + 1])) return 0;
  return digit - '0';
}

/// The month a date text names by number: its first two characters "01"
/// to "12", or a month of one digit as one_digit_month() reads it; 1 to
/// 12, or 0.
constexpr int month_number(std::string_view text) {
  const int two = text.size() >= 2 ? months::of_digits(text[0], text[1]) : 0;
  return two != 0 ? two : one_digit_month(text);
}

/// True when the date text names a month by number, as month_number()
/// reads it: the test the compilers make of every entry's date.
constexpr bool names_month(std::string_view text) {
  return (text.size() >= 2 && months::of_digits(text[0], text[1]) != 0) ||
         one_digit_month(text) != 0;
}

/// A date column laid out as a month-first date: two digits (the first a
/// blank for a one-digit month), a separator, two digits, the same
/// separator and two digits; the numbers themselves are not checked.
constexpr bool has_month_first_form(std::string_view column) {
  using fields::is_digit;
  if (column.size() < kWidth) return false;
  const char s = column[2];
  return (is_digit(column[0]) || column[0] == ' ') && is_digit(column[1]) && is_separator(s) &&
         column[5] == s && is_digit(column[3]) && is_digit(column[4]) && is_digit(column[6]) &&
         is_digit(column[7]);
}

/// The date "MM-DD-YY" with `separator` between its numbers: `month` and
/// `day` as two digits each, then the last two digits of `year`.
std::string month_first(int month, int day, int year, char separator);

}  // namespace dates

/// Columns `first` to `first + width - 1` of a listing's line, counted
/// from 1 as sysops count a listing's columns.
struct ColumnSpan {
  std::size_t first;
  std::size_t width;
  constexpr std::size_t last() const { return first + width - 1; }
};

/// The text of `span` in `line`, as far as the line reaches (empty when it
/// ends before the span).
constexpr std::string_view text_in(std::string_view line, ColumnSpan span) {
  if (line.size() < span.first) return {};
  const std::size_t left = line.size() - (span.first - 1);
  return std::string_view(line.data() + span.first - 1, left < span.width ? left : span.width);
}

/// A PCBoard listing: an entry's line holds the name, the size in bytes,
/// the date of last change and the first line of the description in fixed
/// columns; its continuation lines hold further description lines under
/// the first. Every column is where the board's own listings put it.
namespace pcboard {

/// The name, blank padded: a DOS name of up to 8.3 characters fills the
/// 12 columns.
inline constexpr ColumnSpan kName{1, 12};
/// The size column, the byte count right aligned in it. Board listings end
/// it in column 20; a byte count of 8 digits runs on into column 21 (see
/// kByteCount). The download factor is read from these columns, and
/// `rukarea header` looks for a number in them.
inline constexpr ColumnSpan kSize{14, 7};
/// The whole byte count, right aligned with its last digit in column 21:
/// what rukscan writes and what rukdor takes as the size in bytes.
inline constexpr ColumnSpan kByteCount{14, 8};
/// The record's size text: the thousands of a right-aligned byte count of
/// up to 7 digits, which stand in columns 15-18.
inline constexpr ColumnSpan kSizeText{15, 4};
/// The date of last change, "MM-DD-YY", after two blanks.
inline constexpr ColumnSpan kDate{24, dates::kWidth};
/// The two blanks between the byte count and the date.
inline constexpr ColumnSpan kBeforeDate{kByteCount.last() + 1, kDate.first - kByteCount.last() - 1};
/// The first column of the description, after two blanks: on an entry's
/// line and on its continuation lines alike.
inline constexpr std::size_t kDescription = 34;
/// A continuation line is blank up to this column (all of the name, size
/// and gap before the date) and then has its bar: a line that holds
/// anything before is no continuation.
inline constexpr std::size_t kContinuationBlanks = kDate.first - 1;
/// The bar that begins a continuation line's text.
inline constexpr char kBar = '|';
/// Where written continuation lines put the bar: a bar and a blank before
/// the description column, so that the text stands under the entry's.
inline constexpr std::size_t kBarColumn = kDescription - 2;

/// The largest byte count written as digits: seven, in columns 15-21, so
/// that the record's size text (columns 15-18) is the count's thousands.
inline constexpr std::uint64_t kLargestByteCount = 9999999;

/// The size columns 14-21 of a file of `bytes`: up to kLargestByteCount
/// the number, right aligned in the 8 columns of kByteCount; from
/// 10,000,000 bytes the size form of a record (size_text.h: whole K rounded
/// up while under 10,000 K, then at most three digits of M, then G) with K
/// after a number of K ("9766K", "19M", "4G"), right aligned in the size
/// column 14-20 and column 21 blank.
std::string size_columns(std::uint64_t bytes);

/// The size in K of a size column in the unit form of size_columns(), as
/// rukdor reads it: one to six digits and K, M or G, with blanks around;
/// -1 for any other column. A byte count is digits only, so no listing of
/// before holds this form.
inline long long unit_size_kilobytes(std::string_view size_column) {
  const std::string_view written = trim(size_column);
  if (written.size() < 2 || written.size() > 7) return -1;
  const char unit = written.back();
  if (unit != 'K' && unit != 'M' && unit != 'G') return -1;
  long long number = 0;
  for (const char c : written.substr(0, written.size() - 1)) {
    if (!fields::is_digit(c)) return -1;
    number = number * 10 + (c - '0');
  }
  return unit == 'K' ? number : unit == 'M' ? number * 1024 : number * 1048576;
}

/// An entry's line, without its line end: `name` cut or blank padded to
/// the name columns, `size` (as size_columns() writes it) from column 14,
/// `date` ("MM-DD-YY") from column 24 and, unless it is empty,
/// `description` from column 34.
std::string entry_line(std::string_view name, std::string_view size, std::string_view date,
                       std::string_view description);

/// A continuation line holding `text`: blanks, the bar and a blank, the
/// text from the description column.
std::string continuation_line(std::string_view text);

}  // namespace pcboard

/// A Wildcat! listing: an entry's line holds the name, the size in K with
/// its "k", the date and the description in fixed columns.
namespace wildcat {

/// The name, blank padded to 12 columns as in a PCBoard listing.
inline constexpr ColumnSpan kName{1, 12};
/// The size in whole K, right aligned: the record's size text itself.
inline constexpr ColumnSpan kSize{14, 4};
/// The column of the size's "k" (or "K") right after it.
inline constexpr std::size_t kKiloMark = 18;
/// The date, "MM/DD/YY", after a blank.
inline constexpr ColumnSpan kDate{20, dates::kWidth};
/// The first column of the description, after a blank.
inline constexpr std::size_t kDescription = 29;
/// Where the description starts in a listing without dates: straight after
/// the size's "k" and a blank, where the date would be.
inline constexpr std::size_t kUndatedDescription = kDate.first;

/// An entry's line, without its line end: `name` cut or blank padded to
/// the name columns, `size` (the record's four characters) from column 14,
/// the "k", `date` ("MM/DD/YY") from column 20 and, unless it is empty,
/// `description` from column 29.
std::string entry_line(std::string_view name, std::string_view size, std::string_view date,
                       std::string_view description);

/// A line under an entry holding `text` in the description column.
std::string continuation_line(std::string_view text);

}  // namespace wildcat

/// A FILES.BBS: a line per file, its name in the first column and then its
/// description; the lines under it that begin with a blank or the bar
/// continue the description.
namespace files_bbs {

/// The bar that may begin a continuation line's text.
inline constexpr char kBar = '|';

/// The width written names are blank padded to before the blank and the
/// description, so that descriptions line up in column 14 (a DOS name of
/// 8.3 fills it); a longer name is written whole.
inline constexpr std::size_t kNameWidth = 12;

/// True when a line beginning with `first` continues the description
/// above it: a blank or the bar. (rukscan, which takes a tab for a blank
/// everywhere, takes one here too.)
constexpr bool begins_continuation(char first) {
  return first == ' ' || first == kBar;
}

/// An entry's line, without its line end: `name` and, unless it is empty,
/// `description` after the name padded to kNameWidth and a blank.
std::string entry_line(std::string_view name, std::string_view description);

/// A continuation line holding `text`, without trailing blanks: blanks
/// under the name, the bar, a blank and the text (the bar alone for an
/// empty text).
std::string continuation_line(std::string_view text);

}  // namespace files_bbs

}  // namespace ruk
