// The file list browser: entered from the picker on an area whose compiled
// listing is not empty; returns on Esc with the screen cleared in bright
// white on black, for the banner screen to be drawn again.
#pragma once

#include "console.h"
#include "printer.h"
#include "viewer_state.h"

namespace ruk::viewer {

void run_browser(Console& console, ViewerState& state, Printer& printer);

}  // namespace ruk::viewer
