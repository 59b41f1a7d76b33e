// Finding an area's layout from its lines: the layout that reads the most
// of them as entries laid out exactly as it says.
#pragma once

#include <array>
#include <string_view>

#include "listing_layouts.h"

namespace ruk {

class LayoutDetector {
 public:
  LayoutDetector();

  // One line of the area (without its line end).
  void add(std::string_view line);
  // The layout that most lines fit, the first in the table's order on a
  // tie; `fallback` when no line fits any layout (an area without entries).
  const Layout& best(const Layout& fallback) const;
  // How many lines fit `layout` so far.
  long fitting(const Layout& layout) const;
  // Starts over, for the next area.
  void reset();

 private:
  static constexpr std::size_t kMaxLayouts = 16;
  std::array<long, kMaxLayouts> counts_{};
};

}  // namespace ruk
