// The search over all areas (F2): every entry of every area's compiled
// listing whose name or description holds a text, case folded as F1's
// search folds it (only a to z). A hit in a continuation record is a hit of
// the entry it continues; filler records are never found; each entry is
// found once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console.h"

namespace ruk::viewer {

/// One entry found: its area and its record number in the area's listing.
struct AreaHit {
  std::int32_t area;
  std::int32_t record;
};

/// The entries of one compiled listing's bytes (`records` whole records at
/// `data`) whose name or description holds `folded` (upper case, not
/// empty), as record numbers in file order, appended to `hits`. `scratch`
/// is reused between calls.
/// performance-critical: benchmark any change (bench/viewer).
void find_in_listing(const char* data, long records, std::string_view folded,
                     std::vector<std::int32_t>& hits, std::vector<std::int32_t>& scratch);

/// The compiled listings of the current directory by area number, as one
/// pass over the directory finds them (any case of "Dir" + n + "a"; the
/// spelling the compilers write is taken first).
std::unordered_map<long, std::string> listing_files_by_area();

/// Every entry of areas 1 to `last_area` that holds `folded`, area by area.
/// Between areas the console is asked for a frame, `progress(area)` is
/// called to update the screen before it, and Esc ends the search early:
/// `stopped` then says so and the hits so far are returned. A listing that
/// cannot be read is passed over, and so is one that is a link out of the
/// directory when `confined` (the viewer as a door).
std::vector<AreaHit> search_all_areas(Console& console, long last_area, std::string_view folded,
                                      bool& stopped, void (*progress)(Screen&, long, long),
                                      bool confined = false);

}  // namespace ruk::viewer
