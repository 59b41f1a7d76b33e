#include "browser.h"

#include <string>

#include "area_entry.h"
#include "browser_state.h"
#include "date_toggle.h"
#include "keys.h"
#include "page.h"
#include "record_printer.h"
#include "search.h"

namespace ruk::viewer {

void run_browser(Console& console, ViewerState& viewer, Printer& printer) {
  BrowserState state = enter_area(console, viewer);
  for (;;) {
    draw_page(console, viewer, state);
    const std::string k = console.wait_key();
    if (k == key::kEsc) break;
    if (!key::is_extended(k)) continue;
    const auto scan = static_cast<std::uint8_t>(k[1]);
    switch (scan) {
      case key::kUp:
      case key::kDown:
      case key::kPgUp:
      case key::kPgDn:
      case key::kHome:
      case key::kEnd:
        navigate(state, scan);
        break;
      case key::kF1:
        new_search(console, viewer, state);
        break;
      case key::kF3:
        repeat_search(console, viewer, state);
        break;
      case key::kF5:
        if (state.real.count() > 0)
          print_record(printer, state.listing.read(state.real.record(state.current)));
        break;
      case key::kF7:
        toggle_date_column(console.screen(), viewer);
        break;
      default:
        break;
    }
  }
  state.listing.close();
  Screen& screen = console.screen();
  screen.color(colour::kBrightWhite, colour::kBlack);
  screen.cls();
}

}  // namespace ruk::viewer
