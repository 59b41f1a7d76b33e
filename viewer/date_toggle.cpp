/*
 * Switches the line between date and description on the in-memory screen and keeps date_display in
 * step with it. Showing the dates draws only the border junctions at once; the mark left in
 * separator_restore stands for the rows between, which restore_separators fills.
 */
#include "date_toggle.h"

#include "browser_layout.h"

namespace ruk::viewer {

namespace {

void put(Screen& s, int row, int col, std::string_view text) {
  s.locate(row, col);
  s.print(text);
}

}  // namespace

void toggle_date_column(Screen& screen, ViewerState& state) {
  screen.color(layout::kFrameFg, layout::kFrameBg);
  constexpr int col = layout::kDateSeparatorCol;
  if (state.date_display) {
    put(screen, layout::kTableTopRow, col, "\xCD");
    put(screen, layout::kTableBottomRow, col, "\xCD");
    // The separator goes with the dates, also from rows no line covers.
    for (int i = 0; i < layout::kPageLines; ++i) put(screen, layout::kFirstLineRow + i, col, " ");
    state.date_display = false;
  } else {
    // In code page 437 these are double horizontal lines with a single stem, down at the top and
    // up at the bottom.
    put(screen, layout::kTableTopRow, col, "\xD1");
    put(screen, layout::kTableBottomRow, col, "\xCF");
    state.date_display = true;
  }
  state.separator_restore = true;
}

void restore_separators(Screen& screen, ViewerState& state) {
  state.separator_restore = false;
  screen.color(layout::kFrameFg, layout::kFrameBg);
  for (int i = 0; i < layout::kPageLines; ++i)
    put(screen, layout::kFirstLineRow + i, layout::kDateSeparatorCol - 1, " \xB3 ");
}

}  // namespace ruk::viewer
