// How many header lines stand at the start of a listing: the lines before
// the first one laid out as a file entry.
//
// An entry line has a name with a full stop in columns 1-12, a number in
// the size columns and a date whose first two characters are a month
// number (01 to 12, or a one-digit month after a blank) in the date
// columns. Lines end as the compilers end them: at CR LF, a lone LF or a
// lone CR.
#pragma once

#include <optional>
#include <string_view>

namespace ruk::area {

enum class ListingLayout {
  kPcboard,  // size in bytes in columns 14-20, date MM-DD-YY in 24-31
  kWildcat,  // size in kilobytes in columns 14-17, date MM/DD/YY in 20-27
};

const char* layout_name(ListingLayout layout);

bool is_entry_line(std::string_view line, ListingLayout layout);

// The number of lines before the first entry line; nullopt when no line of
// the listing is one.
std::optional<long> count_header_lines(std::string_view listing, ListingLayout layout);

}  // namespace ruk::area
