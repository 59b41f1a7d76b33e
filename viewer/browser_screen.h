// The fixed parts of the browser screen and the area title band.
//
// Drawn once per entry into an area, over the blue of PaintBackground: the
// title bar, the file info and download-time panels, the search panel, the
// file table frame, their shadows and the key line in row 24. Panels are
// solid blocks: box characters whose foreground equals their background.
#pragma once

#include <string_view>

#include "screen.h"

namespace ruk::viewer {

/// `arrows`: the terminal shows the arrows' glyphs (else the key line says
/// "Up Dn").
void draw_browser_screen(Screen& screen, bool arrows = true);

// Row 8, columns 4 to 77 in bright white on magenta, with "Viewing Area: "
// and the name (blanks at both ends removed) centred on the whole screen.
void draw_area_title_band(Screen& screen, std::string_view area_name);

}  // namespace ruk::viewer
