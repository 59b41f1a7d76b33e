// F7: hide or show the date column of the file table.
#pragma once

#include "screen.h"
#include "viewer_state.h"

namespace ruk::viewer {

// Flips the date display flag and the two border junctions of the
// separator between date and description (column 33 of rows 14 and 22);
// hiding the dates blanks the separator in rows 15 to 21 too, so that none
// of it stays in rows no line covers. Sets the separator restore mark. The page is drawn
// afterwards.
void toggle_date_column(Screen& screen, ViewerState& state);

// Clears the restore mark and puts " | " (the single vertical line between
// blanks) in columns 32 to 34 of rows 15 to 21 in the frame's colours, so
// that the separator stands again in column 33 of all seven rows; the
// lines drawn next cover columns 32 and 34.
void restore_separators(Screen& screen, ViewerState& state);

}  // namespace ruk::viewer
