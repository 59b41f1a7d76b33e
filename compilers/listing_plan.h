// What the field reader learns of a whole listing before it compiles it
// (--layout auto): the area titles beyond the compiler's own markers, and
// each area's entry pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_titles.h"
#include "entry_pattern.h"
#include "layout_lines.h"

namespace ruk {

struct ListingPlan {
  fields::AreaTitles titles;
  // Index 0 for the lines before the first marker (the whole listing
  // without markers), then one per marker. An area with entry-like lines
  // but no pattern of its own reads by the whole listing's.
  std::vector<fields::AreaPattern> areas;

  // The title of a marker line: the compiler's own marker (`own`, may be
  // null) or one of the titles found.
  std::optional<std::string_view> marker_title(MarkerTest own, std::string_view line) const;
  // The pattern of area `index` (0 before the first marker), the last for
  // any later one.
  const fields::AreaPattern& area(std::size_t index) const;
};

// Reads the listing `listing_name` for every area's pattern, areas starting
// at the compiler's own markers (`own`, null for a listing read without
// them) and, with `find_titles`, at the area titles it finds first. With
// `skip_after_marker` (/A) the line after a marker line is never taken for
// a marker, as the compile skips it: the areas learnt are those compiled.
// Reading stops at a marker past the last area number (kMaxAreaNumber),
// where any compile fails.
ListingPlan plan_listing(const std::string& listing_name, MarkerTest own, bool find_titles,
                         bool skip_after_marker);

}  // namespace ruk
