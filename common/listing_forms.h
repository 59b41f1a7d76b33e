// The text forms of the file listings that the board's programs write and
// read, each written once, its writer beside its reader:
// - the month names, as a record's date field and a listing's dates write
//   them;
// - dates with the month first, "MM-DD-YY" and "MM/DD/YY".
//
// The compilers read listings line by line with these, so the readers are
// constexpr and inline: a constant or a test here costs a line no more than
// the same one written in place.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

}  // namespace ruk
