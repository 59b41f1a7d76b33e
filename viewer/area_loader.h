// Loading the area name table from the open area list, with the progress
// marks on the banner screen's "Reading Area List" line.
#pragma once

#include <string>
#include <string_view>

#include "screen.h"
#include "viewer_state.h"

namespace ruk::viewer {

// The highest area number there is: the viewer reads no record beyond it,
// however long the area list, so a huge list costs no more than this many.
inline constexpr long kLastArea = 32767;

// The name as the picker shows it: floor((42 - L) / 2) blanks, L being its
// length without blanks at either end, then the untrimmed name, cut to 42.
std::string centred_area_name(std::string_view name);

// Fills state.area_names for the state.area_count whole records of the list,
// at most kLastArea, (entries 1-4 and the six behind the last area blank), printing an "o" in
// row 12 from column 45 on each time the record counter reaches a tenth of
// the record count. The counter carries over between loadings. Expects the
// banner screen's colours (black on light grey) and leaves them. A current
// area beyond the last one (the list shrank) becomes the last one.
void load_area_names(Screen& screen, ViewerState& state);

}  // namespace ruk::viewer
