// The lines of a PCBoard listing as rukdor reads them without options (the
// columns are pcboard:: of listing_forms.h, which rukdor reads by):
//
//   columns 1-12   the name, blank padded
//   columns 14-21  the size in bytes, right aligned (the last digit in 21);
//                  10,000,000 bytes and more in the record's size form with
//                  its unit letter, K, M or G ("9766K", "19M"), ending in
//                  column 20
//   columns 24-31  the date of last change, MM-DD-YY
//   columns 34-    the first line of the description
//
// and under an entry its continuation lines: 31 blanks, "| ", a further
// line of the description. Every line ends with CR LF.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "listing_forms.h"

namespace ruk::scan {

inline constexpr std::string_view kLineEnd = "\r\n";

/// One entry of the listing written.
struct ListingEntry {
  std::string name;  // 1 to 12 characters, as listed
  std::uint64_t size = 0;
  std::time_t modified = 0;
  std::string first_text;               // the text of the entry's own line
  std::vector<std::string> more_lines;  // whole continuation lines, as they stand
};

/// The size columns 14-21 (listing_forms.h).
using pcboard::size_columns;

/// MM-DD-YY of `when` in local time.
std::string date_text(std::time_t when);

/// The continuation line holding `text` (listing_forms.h).
using pcboard::continuation_line;

/// The lines of `entry`, each ended with CR LF.
std::string entry_text(const ListingEntry& entry);

/// An entry made from a file: its name (as listed), size, date and its
/// description lines (already wrapped to the description column): the
/// first on the entry's line, at most `max_lines` in all.
ListingEntry make_entry(std::string name, std::uint64_t size, std::time_t modified,
                        const std::vector<std::string>& description, int max_lines);

/// An entry of a listing read back.
struct OldEntry {
  std::string name;                     // columns 1-12, blanks removed at both ends
  std::string first_text;               // after the date and two blanks, as it stands
  std::vector<std::string> more_lines;  // the lines under it, as they stand
};

/// A listing to be updated: the bytes before its first entry line (line
/// ends included, as they stand) and its entries. After the first entry, a
/// line that begins with a blank, or that is no entry line, belongs to the
/// entry above it.
struct OldListing {
  std::string header;
  std::vector<OldEntry> entries;
};

/// True for a PCBoard entry line: a name in columns 1-12 beginning in
/// column 1, no blank inside it; a number in columns 14-21 (digits, with
/// thousands commas, or a number and K, M or G); a date MM-DD-YY or
/// MM/DD/YY in columns 24-31 (a month of one digit blank padded).
bool is_entry_line(std::string_view line);

/// The listing `text` cut into its header and entries (lines ended by
/// CR LF, LF or CR).
OldListing read_listing(std::string_view text);

}  // namespace ruk::scan
