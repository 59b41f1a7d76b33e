// Entering an area in the browser: the whole browser screen, the title band,
// the totals pass and the area number, before the first page is drawn.
#pragma once

#include <optional>

#include "browser_state.h"
#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

// What a caller is told of an area whose listing cannot be read.
inline constexpr const char* kCannotBeOpened = "Area cannot be opened";

/// Area `area`'s compiled listing, opened for the browser (a missing one is
/// empty), or nothing where it cannot be read: no permission, not a
/// regular file, or, for a door's caller, a link out of the directory.
/// The screens that choose an area open it with this and say
/// kCannotBeOpened, so that such an area never ends the session.
std::optional<CompiledListing> open_area_listing(const ViewerState& viewer, long area);

// Shows viewer.current_area's compiled listing, the one the choosing screen
// opened (viewer.opened_listing, taken) or else opened here, with the
// current record and the page start at 1 and dates shown.
BrowserState enter_area(Console& console, ViewerState& viewer);

}  // namespace ruk::viewer
