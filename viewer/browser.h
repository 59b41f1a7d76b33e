// The file list browser: entered from the picker on an area whose compiled
// listing is not empty; returns on Esc with the screen cleared in bright
// white on black, for the banner screen to be drawn again.
//
// Listings the compilers never write are shown without a failure:
// - A partial record at the end of the file is not a record: it is never
//   read, shown, counted or searched.
// - A filler record in front of a real record is skipped as if it were not
//   there: the real records are numbered 1 to N in file order, the keys
//   move over them only, and the search passes over the filler.
// - With no real records at all (only filler records, or a file shorter
//   than one record) the table stays empty, the record number shows 0, the
//   download times are blank, the moving keys and F5 do nothing, a search
//   runs over the fillers and finds nothing, and F7 and Esc work as usual.
#pragma once

#include "console.h"
#include "printer.h"
#include "viewer_state.h"

namespace ruk::viewer {

void run_browser(Console& console, ViewerState& state, Printer& printer);

}  // namespace ruk::viewer
