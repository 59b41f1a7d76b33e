#include "layout_lines.h"

#include "area_list.h"
#include "fixed_text.h"
#include "layout_detection.h"
#include "listing_reader.h"

namespace ruk {

namespace {

// The layout most of the area's lines fit, or null when none fits any.
const Layout* detected(const LayoutDetector& detector, const Layout& fallback) {
  const Layout& best = detector.best(fallback);
  return detector.fitting(best) > 0 ? &best : nullptr;
}

}  // namespace

std::vector<const Layout*> detect_layouts(const std::string& listing_name, MarkerTest marker_title,
                                          const Layout& fallback, bool skip_after_marker) {
  ListingReader listing = ListingReader::open_listing(listing_name);
  std::vector<const Layout*> found;
  LayoutDetector detector;
  ListingLine line;
  bool after_marker = false;
  while (listing.next_line(line)) {
    const bool may_mark = !(skip_after_marker && after_marker);
    after_marker = false;
    if (may_mark && marker_title != nullptr && marker_title(line.text())) {
      // No compile gets past the last area number (as in plan_listing).
      if (found.size() == static_cast<std::size_t>(kMaxAreaNumber)) break;
      found.push_back(detected(detector, fallback));
      detector.reset();
      after_marker = true;
      continue;
    }
    detector.add(line.text());
  }
  found.push_back(detected(detector, fallback));
  return found;
}

}  // namespace ruk
