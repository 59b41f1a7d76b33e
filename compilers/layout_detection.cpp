/*
 * Counts for each layout of the table how many lines of an area fit it, then picks the highest
 * count; reset() must come between areas, or their counts add up.
 */
#include "layout_detection.h"

#include <cassert>

namespace ruk {

LayoutDetector::LayoutDetector() {
  assert(listing_layouts().size() <= kMaxLayouts);
}

void LayoutDetector::add(std::string_view line) {
  const auto layouts = listing_layouts();
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    LayoutFields fields;
    layouts[i].read(line, fields);
    if (fields.fits) ++counts_[i];
  }
}

const Layout& LayoutDetector::best(const Layout& fallback) const {
  const auto layouts = listing_layouts();
  const Layout* found = &fallback;
  long most = 0;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (counts_[i] > most) {
      most = counts_[i];
      found = &layouts[i];
    }
  }
  return *found;
}

long LayoutDetector::fitting(const Layout& layout) const {
  // The index comes from the address, so `layout` must be an element of the table itself, not a
  // copy.
  return counts_[static_cast<std::size_t>(&layout - listing_layouts().data())];
}

void LayoutDetector::reset() {
  counts_.fill(0);
}

}  // namespace ruk
