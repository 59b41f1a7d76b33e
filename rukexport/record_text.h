// The text of the records as the export formats write it: fields without
// their padding, code page 437 as UTF-8, a record's "Mar 93" as a date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry.h"
#include "fixed_text.h"

namespace ruk::exporter {

/// A field's text without the blanks that pad it.
template <std::size_t W>
std::string field_text(const char (&field)[W]) {
  return std::string(trim_right(view(field)));
}

/// Code page 437 text as UTF-8: every code its character, the codes below
/// 32 and 127 their glyphs (a smiley, an arrow), so no control character
/// ever comes out; code 0 is a blank.
std::string utf8_of_cp437(std::string_view text);

/// Code page 437 text for a line of a text file: CR and LF, which would end
/// the line, become blanks; every other code stays.
std::string line_safe(std::string_view text);

/// A record's date field ("Mar 93" and blanks) as a month and year (the
/// two-digit year by the board's one window, calendar_date.h), or nothing
/// for a blank or unreadable field.
std::optional<FileDate> record_date(std::string_view date_field);

/// "1993-03", or "1993-03-15" with the day.
std::string iso_date(const FileDate& date);

/// "MM/DD/YY" for a listing; the first of the month where the day is not known.
std::string listing_date(const FileDate& date);

}  // namespace ruk::exporter
