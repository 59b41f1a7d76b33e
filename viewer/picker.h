// The area picker: nine rows of the area name table inside the list box,
// the current area always on the highlight bar in row 12.
#pragma once

#include "console.h"
#include "screen.h"
#include "viewer_state.h"

namespace ruk::viewer {

enum class PickerChoice {
  kQuit,  // Esc: the screen is cleared in bright white on black
  kOpen,  // Enter on an area with records: the screen is cleared to black,
          // colours black on light grey, for the browser
};

// Draws the nine rows around state.current_area, with the start rule above
// area 1 and the end rule below the last area where they fall in view.
void draw_area_list(Screen& screen, const ViewerState& state);

/// Draws the list, then takes keys until Esc or Enter on an area whose
/// compiled listing has records. Up, Down, PgUp, PgDn (nine areas), Home
/// and End move; digits typed show "Go to area: N" below the list box and
/// Enter then puts the picker on area N (a tone when there is none; Esc
/// drops the number). Enter on an empty or missing listing shows "No files
/// in this Area" below the list box until a key (which then acts) or 10 s.
/// Needs the area name table loaded.
PickerChoice run_picker(Console& console, ViewerState& state);

}  // namespace ruk::viewer
