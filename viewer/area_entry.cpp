/*
 * Paints the browser screen for viewer.current_area and returns the state the key loop works on.
 * The fixed screen and title band come first, then the listing is opened and the totals pass runs
 * over the new state. The entry count is printed after that pass.
 */
#include "area_entry.h"

#include <string>

#include "browser_layout.h"
#include "browser_screen.h"
#include "fixed_text.h"
#include "info_panel.h"
#include "screen_routines.h"
#include "totals.h"

namespace ruk::viewer {

BrowserState enter_area(Console& console, ViewerState& viewer) {
  Screen& screen = console.screen();
  // The fixed screen shows the date column; the flag must say so too.
  viewer.date_display = true;
  PaintBackground(screen);
  draw_browser_screen(screen, shows_arrows(console));
  const AreaRecord area = viewer.area_list.read(viewer.current_area);
  draw_area_title_band(screen, view(area.area_name));

  BrowserState state(CompiledListing::open_read_only(viewer.current_area));
  // The listing's own count; the number printed at the end is state.entries.count() instead.
  state.record_count = state.listing.count();
  show_record_number(screen, state.current);
  run_totals_pass(console, state);

  screen.color(layout::kSearchFg, layout::kSearchBg);
  screen.locate(layout::kAreaNumberRow, layout::kAreaNumberCol);
  screen.print(std::to_string(viewer.current_area));
  show_record_count(screen, state.entries.count());
  return state;
}

}  // namespace ruk::viewer
