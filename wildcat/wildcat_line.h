// The area markers of a Wildcat! master listing. (Its entry lines are read
// with the "wildcat" layout of the table, listing_layouts.h.)
//
// With /L, a line is an area marker when "**** " begins in one of columns 1
// to 7 (one that begins in column 8 or later is not found); the text after it
// to the end of the line is the area's title.
#pragma once

#include <optional>
#include <string_view>

namespace ruk {

// With /L: the title of an area marker line (`line` without its line end),
// or nothing for any other line.
std::optional<std::string_view> wildcat_marker_title(std::string_view line);

}  // namespace ruk
