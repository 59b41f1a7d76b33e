// The numbers a command is given, checked against their ranges: anything
// else (0, -1, 1.5, 99999, abc) is refused with the range it must lie in.
#pragma once

#include <cstdint>
#include <string_view>

namespace ruk::area {

// An area number: a whole number from 1 to 32767.
long parse_area_number(std::string_view text);
// A count of header lines to skip: a whole number from 0 to 32767.
std::int16_t parse_skip_lines(std::string_view text);
// A skip_lines value as an area list may hold it: -32768 to 32767.
std::int16_t parse_stored_skip_lines(std::string_view text);

}  // namespace ruk::area
