#include "layout_lines.h"

#include "area_list.h"
#include "fixed_text.h"
#include "layout_detection.h"
#include "listing_areas.h"

namespace ruk {

namespace {

// The layout most of the area's lines fit, or null when none fits any.
const Layout* detected(const LayoutDetector& detector, const Layout& fallback) {
  const Layout& best = detector.best(fallback);
  // When nothing fits, best() hands back the fallback with a count of zero, which becomes null
  // here.
  return detector.fitting(best) > 0 ? &best : nullptr;
}

}  // namespace

std::vector<const Layout*> detect_layouts(ListingReader& listing, AreaList& areas, long first_area,
                                          MarkerTest marker_title, const Layout& fallback,
                                          bool skip_after_marker) {
  AreaSplitter splitter(listing, areas, first_area,
                        AreaMarkers{marker_title, nullptr, skip_after_marker});
  std::vector<const Layout*> found;
  LayoutDetector detector;
  for (AreaStep step = splitter.next(); step != AreaStep::end && step != AreaStep::past_last;
       step = splitter.next()) {
    // As the learning of patterns does (listing_plan.h), the line /A
    // passes over counts among the area's lines.
    if (step == AreaStep::line || step == AreaStep::after_marker) {
      detector.add(splitter.text());
    } else if (step == AreaStep::area_begun && splitter.area_index() > 0) {
      found.push_back(detected(detector, fallback));
      detector.reset();
    }
  }
  found.push_back(detected(detector, fallback));
  return found;
}

}  // namespace ruk
