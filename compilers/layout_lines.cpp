/*
 * Reads an area's lines with the layout it was given, and separately runs through a whole listing
 * to detect a layout for each area. area_begun() must come before any reading, as it sets the
 * layout pointer; that layout must stay alive while the area is read.
 */
#include "layout_lines.h"

#include "area_list.h"
#include "fixed_text.h"
#include "layout_detection.h"
#include "listing_reader.h"

namespace ruk {

void LayoutLines::area_begun(const Layout& layout, bool own) {
  layout_ = &layout;
  own_ = own;
  seen_entry_ = false;
}

LineKind LayoutLines::read(std::string_view line, LineFields& fields) {
  layout_->read(line, fields);
  if (own_ && every_line_a_record_) {
    const bool blank_name = fields.name.find_first_not_of(' ') == std::string_view::npos;
    fields.kind = blank_name ? LineKind::continuation : LineKind::entry;
    return fields.kind;
  }
  // Set before the next test, so continuation lines count from the area's first entry on.
  if (fields.kind == LineKind::entry) seen_entry_ = true;
  if (fields.kind == LineKind::continuation && !seen_entry_) fields.kind = LineKind::other;
  return fields.kind;
}

bool LayoutLines::entry_like(const LineFields& fields) {
  return fields.kind == LineKind::entry && (!fields.has_size || !trim(fields.size_text).empty());
}

// Reads into its own fields and leaves seen_entry_ alone, so asking about a line does not affect
// later reads.
bool LayoutLines::entry_like(std::string_view line) const {
  LineFields fields;
  layout_->read(line, fields);
  return entry_like(fields);
}

namespace {

// The layout most of the area's lines fit, or null when none fits any.
const Layout* detected(const LayoutDetector& detector, const Layout& fallback) {
  const Layout& best = detector.best(fallback);
  // When nothing fits, best() hands back the fallback with a count of zero, which becomes null
  // here.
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
  // Closes the area still being counted, whether the listing ended or the loop stopped at a marker
  // too many.
  found.push_back(detected(detector, fallback));
  return found;
}

}  // namespace ruk
