#include "listing_plan.h"

#include "area_list.h"
#include "listing_areas.h"

namespace ruk {

const fields::AreaPattern& ListingPlan::area(std::size_t index) const {
  // Needs at least one area: with none, size() - 1 would wrap around. plan_listing() always stores
  // one.
  return areas[std::min(index, areas.size() - 1)];
}

ListingPlan plan_listing(ListingReader& listing, AreaList& areas, long first_area, MarkerTest own,
                         bool find_titles, bool skip_after_marker) {
  ListingPlan plan;
  if (find_titles) {
    fields::TitleFinder finder;
    ListingLine line;
    while (listing.next_line(line)) finder.add(line.text());
    plan.titles = finder.finish();
    listing.rewind();
  }
  const AreaMarkers markers{own, find_titles ? &plan.titles : nullptr, skip_after_marker};
  AreaSplitter splitter(listing, areas, first_area, markers);
  fields::PatternLearner area;
  fields::PatternLearner whole;
  fields::FoundFields found;  // a line's, classified once for both learners
  for (AreaStep step = splitter.next(); step != AreaStep::end && step != AreaStep::past_last;
       step = splitter.next()) {
    // The line /A passes over is the area's text all the same: an entry
    // there tells of the area's layout (and is reported as lost).
    if (step == AreaStep::line || step == AreaStep::after_marker) {
      fields::read_freely(splitter.text(), fields::DateOrder::month_first, found);
      area.add(splitter.text(), found);
      whole.add(splitter.text(), found);
    } else if (step == AreaStep::area_begun && splitter.area_index() > 0) {
      plan.areas.push_back(area.finish());
    }
  }
  plan.areas.push_back(area.finish());
  const fields::AreaPattern listing_wide = whole.finish();
  for (fields::AreaPattern& a : plan.areas) {
    if (a.pattern || a.entry_like == 0) continue;
    a.pattern = listing_wide.pattern;
    a.listing_pattern = listing_wide.pattern.has_value();
    if (a.mark_column < 0) a.mark_column = listing_wide.mark_column;
  }
  return plan;
}

}  // namespace ruk
