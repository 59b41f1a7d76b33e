/*
 * Runs the key loop on one area until Esc. Each turn draws the page from the state, lays the tag
 * marks over it and waits for a key. The key goes to at most one handler, and what that changes in
 * the state shows on the next turn.
 */
#include "browser.h"

#include "area_entry.h"
#include "browser_files.h"
#include "browser_state.h"
#include "date_toggle.h"
#include "keys.h"
#include "page.h"
#include "panel_note.h"
#include "record_printer.h"
#include "search.h"

namespace ruk::viewer {

void run_browser(Console& console, ViewerState& viewer, Printer& printer) {
  BrowserState state = enter_area(console, viewer);
  // Must precede the first draw_page, so that the first page already shows a picked entry.
  go_to_picked(viewer, state);
  for (;;) {
    draw_page(console, viewer, state);
    mark_tagged(console.screen(), viewer, state);
    const Key k = console.wait_key();
    // Cleared only once a key arrives, so a note stays readable until then.
    clear_note(console.screen(), state);
    if (k == key::kEsc) break;
    if (is_navigation_key(k)) {
      navigate(state, k);
    } else if (k == key::kF1) {
      new_search(console, viewer, state);
    } else if (k == key::kF3) {
      repeat_search(console, viewer, state);
    } else if (k == key::kF5) {
      print_current(console, state, printer);
    } else if (is_file_key(k)) {
      handle_file_key(console, viewer, state, k);
    } else if (k == key::kF7) {
      toggle_date_column(console.screen(), viewer);
    }
    // Every other key is ignored.
  }
  state.listing.close();
  Screen& screen = console.screen();
  screen.color(colour::kBrightWhite, colour::kBlack);
  screen.cls();
}

}  // namespace ruk::viewer
