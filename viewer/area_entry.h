// Entering an area in the browser: the whole browser screen, the title band,
// the totals pass and the area number, before the first page is drawn.
#pragma once

#include "browser_state.h"
#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

// Opens the compiled listing of viewer.current_area (a missing one is
// empty) with the current record and the page start at 1 and dates shown.
BrowserState enter_area(Console& console, ViewerState& viewer);

}  // namespace ruk::viewer
