// A day of the calendar, as listings and dropfiles write dates.
//
// Listings of the board's time wrote years in two digits; a whole year is
// needed to tell which of two files came in first across the turn of the
// century, so two digits are read by one window, the same everywhere.
#pragma once

#include <optional>

namespace ruk {

/// A calendar day: year (four digits), month 1 to 12, day 1 to its month's
/// last. Made only through calendar_date(), so a value always names a real
/// day.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

/// The first year of the two-digit window: "80" to "99" are 1980 to 1999,
/// "00" to "79" are 2000 to 2079. No board kept files before 1980.
inline constexpr int kFirstTwoDigitYear = 1980;

/// The whole year of a two-digit one (0 to 99), by the window above.
/// Inline, as the compilers take a date per listing line.
inline int year_of_two_digits(int two_digits) {
  const int century_start = kFirstTwoDigitYear / 100 * 100;  // 1900
  const int year = century_start + two_digits;
  return year < kFirstTwoDigitYear ? year + 100 : year;
}

/// The number of days of `month` (1 to 12) in `year`.
inline int days_in_month(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}

/// Whether `year`-`month`-`day` is a day of the calendar, the year from 1
/// to 9999.
inline bool is_calendar_day(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month);
}

/// The day `year`-`month`-`day`, or nullopt when there is no such day
/// (month 13, 30 February, year 0) or the year lies outside 1 to 9999.
inline std::optional<CalendarDate> calendar_date(int year, int month, int day) {
  if (!is_calendar_day(year, month, day)) return std::nullopt;
  return CalendarDate{year, month, day};
}

}  // namespace ruk
