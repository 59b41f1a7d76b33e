/*
 * Converts between typed dates, calendar dates and times in seconds, using the machine's local
 * time zone. Typed text is checked for its shape and digits here, and calendar_date then decides
 * on the resulting numbers.
 */
#include "scan_date.h"

#include <charconv>
#include <ctime>

#include "listing_forms.h"

namespace ruk::viewer {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Relies on all_digits having passed the text, as the result of from_chars is not checked.
int number(std::string_view s) {
  int n = 0;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

}  // namespace

std::optional<CalendarDate> parse_calendar_date(std::string_view text) {
  text = trimmed(text);
  // Year-first is told by dashes at positions 4 and 7, as in 2024-03-05; 03-05-2024 has them at 2
  // and 5 and falls through to the month-first form below.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const auto y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!all_digits(y) || !all_digits(m) || !all_digits(d)) return std::nullopt;
    return calendar_date(number(y), number(m), number(d));
  }
  if (text.size() != 8 && text.size() != 10) return std::nullopt;
  const char sep = text[2];
  if (!dates::is_separator(sep) || text[5] != sep) return std::nullopt;
  const auto m = text.substr(0, 2), d = text.substr(3, 2), y = text.substr(6);
  if (!all_digits(m) || !all_digits(d) || !all_digits(y)) return std::nullopt;
  const int year = y.size() == 2 ? year_of_two_digits(number(y)) : number(y);
  return calendar_date(year, number(m), number(d));
}

CalendarDate local_date(std::int64_t t) {
  const auto time = static_cast<std::time_t>(t);
  std::tm tm{};
  ::localtime_r(&time, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::int64_t start_of(const CalendarDate& date) {
  std::tm tm{};
  tm.tm_year = date.year - 1900;
  tm.tm_mon = date.month - 1;
  tm.tm_mday = date.day;
  // Lets mktime find out whether summer time holds on that date; a fixed 0 would put midnight of a
  // summer day an hour off.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

std::string date_text(const CalendarDate& date) {
  return dates::month_first(date.month, date.day, date.year, dates::kWildcatSeparator);
}

}  // namespace ruk::viewer
