/*
 * Builds the state the browser runs on for one area. A listing opened beforehand travels through
 * viewer.opened_listing into enter_area, which moves it into a BrowserState, and the totals pass
 * then fills in the real records, entries and total size. The fixed screen is painted first, so
 * that the values land on top of it.
 */
#include "area_entry.h"

#include <string>
#include <utility>

#include "atomic_file.h"
#include "browser_layout.h"
#include "browser_screen.h"
#include "file_names.h"
#include "fixed_text.h"
#include "info_panel.h"
#include "screen_routines.h"
#include "totals.h"

namespace ruk::viewer {

std::optional<CompiledListing> open_area_listing(const ViewerState& viewer, long area) {
  if (viewer.door_caller) {
    const std::string name = compiled_listing_name(area);
    // The name is matched as it stands on disk, whatever its case; with no match the computed name
    // is tested instead.
    if (link_leads_out(find_ignoring_case(name).value_or(name))) return std::nullopt;
  }
  std::string refusal;  // the caller is told only that the area cannot be opened
  return CompiledListing::open_if_readable(area, refusal);
}

BrowserState enter_area(Console& console, ViewerState& viewer) {
  Screen& screen = console.screen();
  // The fixed screen shows the date column; the flag must say so too.
  viewer.date_display = true;
  PaintBackground(screen);
  draw_browser_screen(screen, shows_arrows(console));
  const AreaRecord area = viewer.area_list.read(viewer.current_area);
  draw_area_title_band(screen, view(area.area_name));

  // The exchange empties the slot, so a later entry cannot pick up this listing again.
  std::optional<CompiledListing> opened = std::exchange(viewer.opened_listing, std::nullopt);
  BrowserState state(opened ? std::move(*opened)
                            : CompiledListing::open_read_only(viewer.current_area));
  state.record_count = state.listing.count();
  show_record_number(screen, state.current);
  run_totals_pass(console, state);

  screen.color(layout::kSearchFg, layout::kSearchBg);
  screen.locate(layout::kAreaNumberRow, layout::kAreaNumberCol);
  screen.print(std::to_string(viewer.current_area));
  // The entries exist only after the totals pass, so their count is shown last.
  show_record_count(screen, state.entries.count());
  return state;
}

}  // namespace ruk::viewer
