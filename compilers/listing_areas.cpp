/*
 * Splits a listing into areas as a state machine that gives one step per call. begin() opens an
 * area and loads its header count; next_outside() then gives the line after a marker, if that is
 * to be skipped, and the header lines, before next() takes over inside the area. text_ holds the
 * text that belongs to the step.
 */
#include "listing_areas.h"

namespace ruk {

AreaSplitter::AreaSplitter(ListingReader& listing, AreaList& areas, long first_area,
                           const AreaMarkers& markers)
    : listing_(listing),
      areas_(areas),
      markers_(markers),
      looks_for_markers_(markers.own != nullptr || markers.titles != nullptr),
      area_(first_area) {}

bool AreaSplitter::marker(std::string_view line) {
  std::optional<std::string_view> title;
  if (markers_.own != nullptr) title = markers_.own(line);
  // The titles are asked only when the listing's own marker test finds nothing.
  if (!title && markers_.titles != nullptr) title = markers_.titles->title_of(line);
  if (title) text_ = *title;
  return title.has_value();
}

AreaStep AreaSplitter::marker_step() {
  // The first marker begins the first area afresh; a later one the next.
  if (marker_seen_ && area_ >= kMaxAreaNumber) {
    state_ = State::ended;
    return AreaStep::past_last;
  }
  state_ = State::next_area;
  return AreaStep::marker;
}

AreaStep AreaSplitter::begin(long area) {
  area_ = area;
  // A negative count never reaches 0 below, so all lines to the end of the listing are then header
  // lines.
  header_left_ = areas_.read(area).skip_lines;
  state_ = State::begun;
  return AreaStep::area_begun;
}

AreaStep AreaSplitter::ended() {
  state_ = State::ended;
  text_ = {};
  return AreaStep::end;
}

AreaStep AreaSplitter::next_outside() {
  switch (state_) {
    case State::start:
      return begin(area_);
    case State::next_area:
      ++index_;
      after_marker_due_ = markers_.skip_after_marker;
      {
        const bool first = !marker_seen_;
        marker_seen_ = true;
        // With first area 5, the start and the first marker both begin area 5 and the second
        // marker begins 6, while index_ rises at every marker.
        return begin(first ? area_ : area_ + 1);
      }
    case State::begun:
      state_ = State::header;
      // Taken before the header lines and not counted in header_left_.
      if (after_marker_due_) {
        after_marker_due_ = false;
        if (!listing_.next_line(line_)) return ended();
        text_ = line_.text();
        return AreaStep::after_marker;
      }
      return next_outside();
    case State::header:
      if (header_left_ == 0) {
        state_ = State::in_area;
        return next();
      }
      if (!listing_.next_line(line_)) return ended();
      if (header_left_ > 0) --header_left_;
      text_ = line_.text();
      return AreaStep::header_line;
    case State::in_area:
      return next();
    case State::ended:
      break;
  }
  return AreaStep::end;
}

}  // namespace ruk
