// The banner screen: drawn at start and every time a file list is left, with
// the list box that the picker fills and the "Reading Area List" line whose
// dots the loading overwrites with its progress marks.
#pragma once

#include "screen.h"
#include "viewer_state.h"

namespace ruk::viewer {

// Sets the date display flag to 1 and redraws the whole screen. Leaves the
// colours at black on light grey, the colours of the progress marks.
void draw_banner_screen(Screen& screen, ViewerState& state);

}  // namespace ruk::viewer
