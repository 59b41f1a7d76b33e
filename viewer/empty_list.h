// What the viewer shows, instead of the banner screen, when the area list is
// missing or holds no area; the program then ends.
#pragma once

#include "screen.h"

namespace ruk::viewer {

// From row 1: the title line, an empty row, "Area list missing or no areas
// created." The screen is cleared in its current colours first.
void show_empty_list_message(Screen& screen);

}  // namespace ruk::viewer
