// Data file names, matched without regard to case.
//
// Listings written on other systems arrive as DIR5A, dir5a or Dir5a; all of
// them are the same file to these programs. Only the letters a to z fold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

inline constexpr std::string_view kAreaListName = "Arealist.Dat";

// "Dir" + area number in decimal + "a": the name a compiler creates for an
// area's compiled listing. The name comes from the number alone, so no path
// can be smuggled in through it.
std::string compiled_listing_name(long area);

// True when a and b are equal with the letters a to z folded.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// Every entry of the directory of `path` whose name matches the last
// component of `path` without regard to case, as paths (directory part as
// given). The exact spelling, when present, comes first.
std::vector<std::string> find_all_ignoring_case(const std::string& path);

// The path of an existing file named `path` without regard to case: `path`
// itself when it exists as typed, otherwise the first case-insensitive match.
std::optional<std::string> find_ignoring_case(const std::string& path);

}  // namespace ruk
