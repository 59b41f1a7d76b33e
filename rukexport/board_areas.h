// The areas a run exports: every area of the area list, or those given
// with --area, in the order of their numbers.
#pragma once

#include <vector>

#include "entry.h"

namespace ruk::exporter {

/// The areas to export, read from the area list of the current directory.
/// Without `chosen`, every area of the list (none when there is no list);
/// otherwise each number once, in order, with its name (an area past the
/// end of the list has none). An area number past the list that has no
/// compiled listing either is failure 53, naming it: it is no area of the
/// board.
std::vector<AreaInfo> board_areas(const std::vector<long>& chosen);

}  // namespace ruk::exporter
