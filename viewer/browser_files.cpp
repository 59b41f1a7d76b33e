/*
 * Carries out the browser's file keys and brings the browser back afterwards. Keys that open a
 * screen of their own end in after_screen, which either repaints around the unchanged state or
 * enters viewer.current_area afresh and moves to the record left in viewer.open_at_record. Tagging
 * works on the current entry without leaving the page. Positions in the state are ordinals of real
 * records, while tags and picks use record numbers in the file, so the code converts between the
 * two through state.real.
 */
#include "browser_files.h"

#include <algorithm>
#include <string>
#include <utility>

#include "area_entry.h"
#include "browser_layout.h"
#include "browser_screen.h"
#include "download.h"
#include "figures.h"
#include "fixed_text.h"
#include "info_panel.h"
#include "page.h"
#include "results_screen.h"
#include "screen_routines.h"
#include "tags.h"
#include "upload.h"

namespace ruk::viewer {

namespace {

// The browser screen as entering the area left it, with the record count,
// the total size and the kept search text; the page follows.
void repaint(Console& console, ViewerState& viewer, BrowserState& state) {
  Screen& screen = console.screen();
  viewer.date_display = true;
  PaintBackground(screen);
  draw_browser_screen(screen, shows_arrows(console));
  draw_area_title_band(screen, view(viewer.area_list.read(viewer.current_area).area_name));
  screen.color(layout::kSearchFg, layout::kSearchBg);
  screen.locate(layout::kAreaNumberRow, layout::kAreaNumberCol);
  screen.print(std::to_string(viewer.current_area));
  screen.locate(layout::kSearchTextRow, layout::kSearchTextCol);
  screen.print(viewer.search_text);
  // The count and total come from the state, so no second totals pass is needed.
  show_record_count(screen, state.entries.count());
  show_total_size(screen, state.total_bytes);
}

// Without a pick the listing stays open and the current record and page start are kept; with one,
// the whole state is replaced.
void after_screen(Console& console, ViewerState& viewer, BrowserState& state, bool picked) {
  if (!picked) {
    repaint(console, viewer, state);
    return;
  }
  // The old listing is closed before enter_area opens one, as it may be the same area's file.
  state.listing.close();
  state = enter_area(console, viewer);
  go_to_picked(viewer, state);
}

}  // namespace

bool is_file_key(Key k) {
  return k == key::kF2 || k == key::kF6 || k == Key::character('d') || k == Key::character('D') ||
         k == Key::character('n') || k == Key::character('N') || k == Key::character(' ') ||
         k == Key::character('t') || k == Key::character('T') || k == Key::character('u') ||
         k == Key::character('U');
}

void handle_file_key(Console& console, ViewerState& viewer, BrowserState& state, Key k) {
  if (k == key::kF2) {
    after_screen(console, viewer, state, run_search_all(console, viewer));
    return;
  }
  if (k == Key::character('n') || k == Key::character('N')) {
    after_screen(console, viewer, state, run_new_files(console, viewer));
    return;
  }
  if (k == key::kF6) {
    after_screen(console, viewer, state, run_tagged_list(console, viewer));
    return;
  }
  if (k == Key::character('d') || k == Key::character('D')) {
    download_tagged(console, viewer);
    return;
  }
  if (k == Key::character('u') || k == Key::character('U')) {
    upload_files(console, viewer);
    // The area is opened again: its listing may have been compiled anew
    // with the upload.
    after_screen(console, viewer, state, true);
    return;
  }
  // With only filler records, or none, there is no current entry to tag.
  if (state.real.count() == 0) return;
  const long record = state.real.record(state.current);
  const FileRecord r = state.listing.read(record);
  // The tag is keyed by area and file record number, the same pair mark_tagged looks up.
  viewer.tags.toggle(viewer.current_area, record, r, state.full.read(record, r),
                     view(viewer.area_list.read(viewer.current_area).area_name));
}

void go_to_picked(ViewerState& viewer, BrowserState& state) {
  // Clearing the request as it is read keeps a later entry into an area from jumping to the same
  // record.
  const long record = std::exchange(viewer.open_at_record, 0);
  if (record <= 0 || state.real.count() == 0) return;
  // Ordinals start at 1, so a lower result is raised to the first real record.
  const long ordinal = std::max(state.real.ordinal(record), 1L);
  state.current = ordinal;
  state.page_start = ordinal;
  bring_page_into_range(state);
}

void mark_tagged(Screen& screen, ViewerState& viewer, BrowserState& state) {
  // With page_start 8 and 20 real records this gives 14, and record 10 is marked in row 17. With
  // no real records it gives 0 and the loop is skipped, but the panel is still drawn.
  const long last = std::min(state.page_start + layout::kPageLines - 1, state.real.count());
  for (long i = state.page_start; i <= last; ++i) {
    if (!viewer.tags.contains(viewer.current_area, state.real.record(i))) continue;
    const int row = layout::kFirstLineRow + static_cast<int>(i - state.page_start);
    // Reusing the cell's own colours keeps the highlighted line's bar unbroken under the mark.
    const Cell& cell = screen.cell(row, layout::kNameCol);
    screen.put_text(row, layout::kNameCol, std::string(1, kTagMark), cell.fg, cell.bg);
  }
  draw_tag_panel(screen, viewer.tags, viewer.caller_bps);
}

}  // namespace ruk::viewer
