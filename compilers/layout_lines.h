// A compiler's lines read with a layout of the table (--layout NAME or
// --layout auto) instead of the compiler's own reading.
//
// The layout of each area is given when the area begins: the one named, or
// the one the detection found for that area. Lines the layout reads as
// neither an entry nor a continuation line are passed over; so is a
// continuation line before the area's first entry (it continues nothing).
// Area markers stay the compiler's own: a master-listing compiler's markers
// are found by its own lines whatever the layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixed_text.h"
#include "layout_detection.h"
#include "listing_layouts.h"
#include "listing_reader.h"
#include "record_fields.h"

namespace ruk {

template <typename Own>
class LayoutLines {
 public:
  explicit LayoutLines(const Own& own) : own_(own) {}

  void area_begun(const Layout& layout) {
    layout_ = &layout;
    seen_entry_ = false;
  }
  LineKind kind(const LineColumns& columns) {
    fields_ = layout_->read(columns.columns(1, columns.length()));
    if (fields_.kind == LineKind::entry) seen_entry_ = true;
    if (fields_.kind == LineKind::continuation && !seen_entry_) fields_.kind = LineKind::other;
    return fields_.kind;
  }
  // The record, and the doubts, of the line kind() was asked about last.
  FileRecord record(const LineColumns&, DateConversion& dates) const {
    return layout_record(fields_, dates);
  }
  unsigned doubts(const LineColumns&) const { return entry_doubts(fields_); }
  // An entry of the layout with a size (where the layout has sizes).
  bool entry_like(std::string_view text) const {
    const LineFields f = layout_->read(text);
    return f.kind == LineKind::entry && (!f.has_size || !trim(f.size_text).empty());
  }
  std::optional<std::string_view> marker_title(std::string_view line) const requires
      requires(const Own& own, std::string_view text) {
    own.marker_title(text);
  }
  { return own_.marker_title(line); }

 private:
  const Own& own_;
  const Layout* layout_ = nullptr;
  bool seen_entry_ = false;
  LineFields fields_;
};

// The layout of every area of a listing as the detection finds it: index 0
// for the lines before the first marker (the whole listing without
// markers), then one per marker. `marker_title` is the compiler's marker
// test, or null for a listing without markers; an area no line of which fits
// any layout gets `fallback`.
template <typename MarkerTest>
std::vector<const Layout*> detect_layouts(const std::string& listing_name,
                                          const MarkerTest* marker_title, const Layout& fallback) {
  ListingReader listing = ListingReader::open_listing(listing_name);
  std::vector<const Layout*> found;
  LayoutDetector detector;
  ListingLine line;
  while (listing.next_line(line)) {
    if (marker_title != nullptr && (*marker_title)(line.text())) {
      found.push_back(&detector.best(fallback));
      detector.reset();
      continue;
    }
    detector.add(line.text());
  }
  found.push_back(&detector.best(fallback));
  return found;
}

}  // namespace ruk
