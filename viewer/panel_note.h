// Short notes the browser gives in its search panel, with the bell: a
// search that found nothing, a printer that is not ready. A note stays
// until the next key, which takes it away before it acts.
#pragma once

#include "browser_state.h"
#include "console.h"

namespace ruk::viewer {

/// "Not found" or "F5 - Printer not ready" over the F5 line (row 12, from
/// column 37), with a tone. A note shown before is taken away first.
void show_note(Console& console, BrowserState& state, BrowserState::Note note);

/// Puts back what the shown note covered; nothing when none is shown.
void clear_note(Screen& screen, BrowserState& state);

}  // namespace ruk::viewer
