// What the field reader learns of a whole listing before it compiles it
// (--layout auto): the area titles beyond the compiler's own markers, and
// each area's entry pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "area_titles.h"
#include "entry_pattern.h"
#include "listing_areas.h"
#include "listing_reader.h"

namespace ruk {

struct ListingPlan {
  fields::AreaTitles titles;
  // Index 0 for the lines before the first marker (the whole listing
  // without markers), then one per marker. An area with entry-like lines
  // but no pattern of its own reads by the whole listing's.
  std::vector<fields::AreaPattern> areas;

  // The pattern of area `index` (0 before the first marker), the last for
  // any later one.
  const fields::AreaPattern& area(std::size_t index) const;
};

/// Reads `listing` from its start for every area's pattern, its areas as
/// the compile finds them (listing_areas.h: numbered from `first_area`,
/// their header lines from `areas`, markers by `own` with /L, null without
/// it), with `find_titles` also at the area titles found in a first
/// reading; `skip_after_marker` is /A. An area is learnt from its lines
/// and the line /A passes over after its marker, not from its header
/// lines. Reading stops at a marker past the last area number, where any
/// compile fails. The listing is left at its end.
ListingPlan plan_listing(ListingReader& listing, AreaList& areas, long first_area, MarkerTest own,
                         bool find_titles, bool skip_after_marker);

}  // namespace ruk
