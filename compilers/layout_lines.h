// A compiler's lines read with a layout of the table: the compiler's own
// layout, the one named with --layout NAME, or the one --layout auto found
// for the area.
//
// The layout of each area is given when the area begins. Lines the layout
// reads as neither an entry nor a continuation line are passed over; so is
// a continuation line before the area's first entry (it continues nothing).
// The one exception is rukdor's own reading (`every_line_a_record`): there
// every line of the listing is a record, an entry when its name columns are
// not blank and a continuation record when they are. Area markers stay the
// compiler's own: a master-listing compiler's markers are found by its own
// marker test whatever the layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing_layouts.h"

namespace ruk {

// A master-listing compiler's marker test: the title of an area marker
// line, or nothing for any other line.
using MarkerTest = std::optional<std::string_view> (*)(std::string_view line);

class LayoutLines {
 public:
  // `every_line_a_record`: the compiler's own reading stores every line.
  explicit LayoutLines(bool every_line_a_record) : every_line_a_record_(every_line_a_record) {}

  // The area begun next is read with `layout`; `own` when that is the
  // compiler's own reading (no --layout).
  void area_begun(const Layout& layout, bool own);
  // Reads `line` into `fields` (as made by LineFields()) and gives its kind.
  LineKind read(std::string_view line, LineFields& fields);
  // An entry of the area's layout with a size (where the layout has sizes):
  // what a lost line is reported as.
  bool entry_like(std::string_view line) const;
  static bool entry_like(const LineFields& fields);

 private:
  const bool every_line_a_record_;
  const Layout* layout_ = nullptr;
  bool own_ = false;
  bool seen_entry_ = false;
};

// The layout of every area of a listing as the detection finds it: index 0
// for the lines before the first marker (the whole listing without
// markers), then one per marker. `marker_title` is the compiler's marker
// test, or null for a listing without markers; an area no line of which fits
// any layout gets null. With `skip_after_marker` (/A) the line after a
// marker line is never taken for a marker, as the compile skips it.
// Reading stops at a marker past the last area number.
std::vector<const Layout*> detect_layouts(const std::string& listing_name, MarkerTest marker_title,
                                          const Layout& fallback, bool skip_after_marker);

}  // namespace ruk
