// A day of the calendar, as the new-files scan compares them, and the
// forms a date comes in: the dropfiles' MM/DD/YY (DOOR.SYS), the listings'
// MM-DD-YY, either with a four-digit year, and YYYY-MM-DD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar_date.h"

namespace ruk::viewer {

using ruk::CalendarDate;

/// The date `text` gives (blanks around it ignored), or nullopt for none:
/// MM/DD/YY, MM-DD-YY, MM/DD/YYYY, MM-DD-YYYY or YYYY-MM-DD. A two-digit
/// year is read by the one window of calendar_date.h. A day the month does not have ("02/30/26",
/// "00/00/00", which some BBSes write for "never") is none.
std::optional<CalendarDate> parse_calendar_date(std::string_view text);

/// The local calendar day of the time `t` (seconds since 1970).
CalendarDate local_date(std::int64_t t);

/// Local midnight at the start of `date`, in seconds since 1970.
std::int64_t start_of(const CalendarDate& date);

/// "12/25/26": the date as DOOR.SYS writes it, as the scan shows it.
std::string date_text(const CalendarDate& date);

}  // namespace ruk::viewer
