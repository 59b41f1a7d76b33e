// The viewer's driver: start-up, then banner screen, loading and picker
// until Esc, with the browser in between for every area opened.
#pragma once

#include "console.h"
#include "printer.h"

namespace ruk::viewer {

// Runs the viewer in the current directory and returns the exit status: 0
// after Esc in the picker, 2 after the message for a missing or empty area
// list. Failures propagate to the caller's handler. Never writes a file.
int run_viewer(Console& console, Printer& printer);

// The exit status after the message for a missing or empty area list.
inline constexpr int kNoAreasStatus = 2;

}  // namespace ruk::viewer
