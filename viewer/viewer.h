// The viewer's driver: start-up, then banner screen, loading and picker
// until Esc, with the browser in between for every area opened.
#pragma once

#include "console.h"
#include "printer.h"

namespace ruk::viewer {

struct DoorCaller;

// Runs the viewer in the current directory and returns the exit status: 0
// after Esc in the picker, 2 after the message for a missing or empty area
// list. Failures propagate to the caller's handler. Writes no file but the
// download log and, through the caller's session, the callers' database.
// `caller`: in door mode, the caller who may download, at
// `caller_bps` bits a second. As a door (a caller given), no data file is
// read through a link that leads out of the directory: such an area
// "cannot be opened", such a list is none.
int run_viewer(Console& console, Printer& printer, const DoorCaller* caller = nullptr,
               long caller_bps = 19200);

// The exit status after the message for a missing or empty area list.
inline constexpr int kNoAreasStatus = 2;

}  // namespace ruk::viewer
