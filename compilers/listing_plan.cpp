/*
 * Learns a listing's areas in up to two passes: the first gathers titles, the second splits the
 * lines at markers and feeds each other line to an area learner and a listing-wide one. Areas left
 * without a pattern are then filled from the listing-wide result.
 */
#include "listing_plan.h"

#include "area_list.h"
#include "listing_reader.h"

namespace ruk {

std::optional<std::string_view> ListingPlan::marker_title(MarkerTest own,
                                                          std::string_view line) const {
  if (own != nullptr)
    if (const auto title = own(line)) return title;
  return titles.title_of(line);
}

const fields::AreaPattern& ListingPlan::area(std::size_t index) const {
  // Needs at least one area: with none, size() - 1 would wrap around. plan_listing() always stores
  // one.
  return areas[std::min(index, areas.size() - 1)];
}

ListingPlan plan_listing(const std::string& listing_name, MarkerTest own, bool find_titles,
                         bool skip_after_marker) {
  ListingPlan plan;
  ListingLine line;
  if (find_titles) {
    ListingReader listing = ListingReader::open_listing(listing_name);
    fields::TitleFinder finder;
    while (listing.next_line(line)) finder.add(line.text());
    plan.titles = finder.finish();
  }
  ListingReader listing = ListingReader::open_listing(listing_name);
  fields::PatternLearner area;
  fields::PatternLearner whole;
  bool after_marker = false;
  while (listing.next_line(line)) {
    // With skip_after_marker, of three marker-like lines in a row the second is learnt as an
    // ordinary line and the third marks again.
    const bool may_mark = !(skip_after_marker && after_marker);
    after_marker = false;
    if (may_mark && (own != nullptr || find_titles) && plan.marker_title(own, line.text())) {
      // No compile gets past the last area number: the areas beyond it
      // are never read, and keeping them would take memory per marker.
      if (plan.areas.size() == static_cast<std::size_t>(kMaxAreaNumber)) break;
      plan.areas.push_back(area.finish());
      after_marker = true;
      continue;
    }
    area.add(line.text());
    whole.add(line.text());
  }
  // The last area has no marker after it to close it.
  plan.areas.push_back(area.finish());
  const fields::AreaPattern listing_wide = whole.finish();
  for (fields::AreaPattern& a : plan.areas) {
    if (a.pattern || a.entry_like == 0) continue;
    a.pattern = listing_wide.pattern;
    a.listing_pattern = listing_wide.pattern.has_value();
    // A mark column the area found itself is kept.
    if (a.mark_column < 0) a.mark_column = listing_wide.mark_column;
  }
  return plan;
}

}  // namespace ruk
