// The layout of each area of a listing as the detection finds it (--check
// without --layout auto), and a master-listing compiler's marker test.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing_layouts.h"

namespace ruk {

// A master-listing compiler's marker test: the title of an area marker
// line, or nothing for any other line.
using MarkerTest = std::optional<std::string_view> (*)(std::string_view line);

// The layout of every area of a listing as the detection finds it: index 0
// for the lines before the first marker (the whole listing without
// markers), then one per marker. `marker_title` is the compiler's marker
// test, or null for a listing without markers; an area no line of which fits
// any layout gets null. With `skip_after_marker` (/A) the line after a
// marker line is never taken for a marker, as the compile skips it.
// Reading stops at a marker past the last area number.
std::vector<const Layout*> detect_layouts(const std::string& listing_name, MarkerTest marker_title,
                                          const Layout& fallback, bool skip_after_marker);

}  // namespace ruk
