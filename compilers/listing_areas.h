// A listing cut into its areas: the one place that knows where an area
// begins and which of its lines are the area's to read. Every pass over a
// listing walks it: the learning of each area's pattern and the layout
// detection before a compile (listing_plan.h, layout_lines.h), the compile
// itself and --check (compiler_driver.h).
//
// - The first area is the one given on the command line; it begins at the
//   start of the listing.
// - With /L, a marker line ends the area: the compiler's own ("**** ") and,
//   with --layout auto, the area titles the field reader found
//   (area_titles.h). The first marker begins the first area afresh (the
//   lines before it are lost with its compiled listing, created anew);
//   every later one begins the next area number. A marker that would take
//   the number past kMaxAreaNumber ends the walk: a compile fails there.
// - With /A the line right after a marker is passed over whatever it holds
//   (master list utilities put a blank or ruler line there).
// - Then the area's header lines are passed over whatever they hold: as
//   many as its record in the area list says (skip_lines), all the rest of
//   the listing when that is negative.
// - Neither of those two is ever taken for a marker. Every further line up
//   to the next marker is the area's.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "area_list.h"
#include "area_titles.h"
#include "listing_reader.h"

namespace ruk {

// A master-listing compiler's marker test: the title of an area marker
// line, or nothing for any other line.
using MarkerTest = std::optional<std::string_view> (*)(std::string_view line);

// What a step of the walk met.
enum class AreaStep : char {
  line,          // a line of the area, to be read (text())
  area_begun,    // an area begins (area(), area_index())
  after_marker,  // the line /A passes over after a marker (text())
  header_line,   // one of the area's header lines (text())
  marker,        // a marker line: the area ends; text() is its title
  past_last,     // a marker past the last area number: the walk ends here
  end,           // the listing has ended
};

// Where areas begin in a listing.
struct AreaMarkers {
  MarkerTest own = nullptr;                    // with /L: the compiler's marker test
  const fields::AreaTitles* titles = nullptr;  // with /L and --layout auto: the titles found
  bool skip_after_marker = false;              // /A
};

class AreaSplitter {
 public:
  /// Walks `listing` from where it stands, its areas numbered from
  /// `first_area`, their header lines read from `areas`; both must outlive
  /// the splitter.
  AreaSplitter(ListingReader& listing, AreaList& areas, long first_area,
               const AreaMarkers& markers);

  /// The next step; after `end` or `past_last`, `end` again.
  AreaStep next() {
    if (state_ == State::in_area) {
      if (!listing_.next_line(line_)) return ended();
      text_ = line_.text();
      if (!looks_for_markers_ || !marker(text_)) return AreaStep::line;
      return marker_step();
    }
    return next_outside();
  }

  /// The line of a line, after_marker or header_line step, or the title of a
  /// marker; valid until the next step.
  std::string_view text() const { return text_; }
  /// The number of the area begun last.
  long area() const { return area_; }
  /// 0 for the first area, then one more at every marker.
  std::size_t area_index() const { return index_; }

 private:
  enum class State { start, begun, header, in_area, next_area, ended };

  // True, with the title in text_, for a marker line.
  bool marker(std::string_view line);
  AreaStep marker_step();
  // Every step but a line of the area.
  AreaStep next_outside();
  AreaStep begin(long area);
  AreaStep ended();

  ListingReader& listing_;
  AreaList& areas_;
  const AreaMarkers markers_;
  const bool looks_for_markers_;
  State state_ = State::start;
  ListingLine line_;
  std::string_view text_;
  long area_;
  std::size_t index_ = 0;
  bool marker_seen_ = false;
  bool after_marker_due_ = false;
  long header_left_ = 0;  // negative: all the rest of the listing
};

}  // namespace ruk
