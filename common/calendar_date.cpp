/*
 * Checks a year, month and day given as plain numbers and makes a date of them only when that day
 * exists, and widens two-digit years by a fixed window.
 */
#include "calendar_date.h"

namespace ruk {

namespace {

bool leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

int year_of_two_digits(int two_digits) {
  const int century_start = kFirstTwoDigitYear / 100 * 100;  // 1900
  const int year = century_start + two_digits;
  return year < kFirstTwoDigitYear ? year + 100 : year;
}

std::optional<CalendarDate> calendar_date(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // The month is known to be 1 to 12 by now, which the table index month - 1 relies on.
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

}  // namespace ruk
