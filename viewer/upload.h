// U: a caller's files received by ZMODEM into the board's upload area, in
// door mode ([uploads] in rukanda.ini).
//
// Debian's rz (lrzsz) receives them as sz sends: started with an argument
// list (never a shell), in restricted mode, never overwriting, with only
// its standard descriptors on pipes the door relays through its telnet
// layer, in a private directory beside the upload area's (upload_room.h).
// The caller's time counts; a dropped line, time running out, a stall or
// an rz that fails (a full disk) ends rz, removes what it left and tells
// the caller, and the door goes on, or ends as on a dropped line.
//
// Then each file is checked (upload_intake.h), described by its archive or
// by the caller, moved into the area's directory, and the area's listing
// updated and compiled (area_listing.h). Every step is a line of the log;
// the caller's uploads are counted in the callers' database. Locally, and
// on a board without [uploads], the key only says why there are none.
#pragma once

#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

/// The U key in the picker and the browser; the screen is as it was after.
void upload_files(Console& console, ViewerState& viewer);

}  // namespace ruk::viewer
