// A message in a box in the middle of the screen, over what it shows.
#pragma once

#include <string>
#include <vector>

#include "console.h"
#include "screen.h"

namespace ruk::viewer {

/// Draws `lines` (each cut to 66 characters, at most 16) in bright white on
/// red, centred, in a box of their width.
void draw_message(Screen& screen, const std::vector<std::string>& lines);

/// The message with "Press a key" under it; after the key the screen is as
/// it was before.
void show_message(Console& console, std::vector<std::string> lines);

}  // namespace ruk::viewer
