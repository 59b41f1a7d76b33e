// The layout of each area of a listing as the detection finds it (--check
// without --layout auto).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "listing_areas.h"
#include "listing_layouts.h"
#include "listing_reader.h"

namespace ruk {

/// The layout of every area of `listing`, read from its start, as the
/// detection finds it: index 0 for the first area, then one per marker, the
/// areas as the compile finds them (listing_areas.h: numbered from
/// `first_area`, their header lines from `areas`, markers by
/// `marker_title`, null for a listing read without them;
/// `skip_after_marker` is /A). An area no line of which fits any layout
/// gets null. Reading stops at a marker past the last area number; the
/// listing is left at its end.
std::vector<const Layout*> detect_layouts(ListingReader& listing, AreaList& areas, long first_area,
                                          MarkerTest marker_title, const Layout& fallback,
                                          bool skip_after_marker);

}  // namespace ruk
