// The results of the search over all areas (F2 in the picker and the
// browser): a screen of its own in the viewer's colours, asking for the
// text, then listing every entry found with its area's name, thirteen to a
// page, paged as the browser pages.
//
// Keys: the browser's moves; Enter opens the highlighted entry's area with
// that entry highlighted; Space or T tags or untags it; F6 shows the tagged
// list (the same screen over the tagged files); D downloads the tagged files; F2 asks for a new
// text; Esc goes back. Enter on an empty text goes back at once; Esc while the areas are searched
// stops the search and lists what was found so far.
#pragma once

#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

/// Runs the results screen. True when Enter picked an entry: then
/// viewer.current_area is its area and viewer.open_at_record its record.
/// Either way the screen is left for the caller to draw anew.
bool run_search_all(Console& console, ViewerState& viewer);

/// The new-files scan (N in the picker and the browser): asks for the
/// date, the caller's last scan (or the dropfile's dates, or the last 14
/// days) filled in, any date form of the dropfiles or "all", then lists
/// the files new since (new_files.h) with the keys above, N asking for
/// another date. A door session's scan moves the caller's pointer at the
/// session's end. True when Enter picked an entry, as above.
bool run_new_files(Console& console, ViewerState& viewer);

/// The tagged list (F6): the tagged files in the order tagged, with the
/// same keys but F2 and F6; an entry untagged there stays listed, unmarked,
/// until the list is shown again. True when Enter picked an entry, as
/// above.
bool run_tagged_list(Console& console, ViewerState& viewer);

/// Rows 24 and 23 of the picker: the keys of the search over all areas
/// and of the new-files scan.
void draw_picker_search_key(Screen& screen);

}  // namespace ruk::viewer
