#include "picker.h"

#include <string>

#include "banner.h"
#include "compiled_listing.h"
#include "keys.h"
#include "results_screen.h"

namespace ruk::viewer {

namespace {

const std::string kRule(42, '=');

const std::string& entry(const ViewerState& state, long e) {
  return state.area_names.at(static_cast<std::size_t>(e));
}

// Shows the message under the list box, pauses and blanks it again.
void show_no_files(Console& console) {
  Screen& screen = console.screen();
  screen.locate(18, 30);
  screen.color(colour::kBrightWhite, colour::kBlue);
  screen.println("No files in this Area");
  console.sleep(0.9);
  screen.locate(18, 30);
  screen.println(std::string(21, ' '));
}

// True when the current area has records; the listing is closed again either
// way, for the browser opens it itself.
bool current_area_has_records(Console& console, const ViewerState& state) {
  console.screen().color(colour::kRed, colour::kBlack);
  CompiledListing listing = CompiledListing::open_read_only(state.current_area);
  const bool has_records = listing.count() > 0;
  listing.close();
  return has_records;
}

// F2: the results screen; true when an entry was picked (its area is the
// current one), else the picker is drawn again.
bool pick_from_all_areas(Console& console, ViewerState& state) {
  Screen& screen = console.screen();
  if (run_search_all(console, state)) {
    screen.color(colour::kBlack, colour::kBlack);
    screen.cls();
    screen.color(colour::kBlack, colour::kLightGrey);
    return true;
  }
  draw_banner_screen(screen, state);
  draw_area_list(screen, state);
  draw_picker_search_key(screen);
  return false;
}

}  // namespace

void draw_area_list(Screen& screen, const ViewerState& state) {
  const long c = state.current_area;
  const long n = state.area_count;
  // The names blue on grey, as the file list's lines (bright white on the
  // grey would be 2.3:1).
  screen.color(colour::kBlue, colour::kLightGrey);
  for (long e = c; e <= c + 8; ++e) {
    if (e == c + 4) {
      screen.locate(12, 19);
      screen.color(colour::kBrightWhite, colour::kBlue);
      screen.println(" " + entry(state, e) + " ");
      screen.color(colour::kBlue, colour::kLightGrey);
    } else {
      screen.locate(static_cast<int>(e - c + 8), 20);
      screen.println(entry(state, e));
    }
  }
  if (c <= 4) {
    screen.locate(static_cast<int>(12 - c), 20);
    screen.color(colour::kBlue, colour::kLightGrey);
    screen.println(kRule);
  }
  if (c >= n - 3) {
    screen.locate(static_cast<int>(n + 13 - c), 20);
    screen.color(colour::kBlue, colour::kLightGrey);
    screen.println(kRule);
  }
}

PickerChoice run_picker(Console& console, ViewerState& state) {
  Screen& screen = console.screen();
  draw_area_list(screen, state);
  draw_picker_search_key(screen);
  for (;;) {
    const Key k = console.wait_key();
    if (k == key::kEsc) {
      screen.color(colour::kBrightWhite, colour::kBlack);
      screen.cls();
      return PickerChoice::kQuit;
    }
    if (k == key::kDown) {
      if (state.current_area < state.area_count) ++state.current_area;
      draw_area_list(screen, state);
    } else if (k == key::kUp) {
      if (state.current_area > 1) --state.current_area;
      draw_area_list(screen, state);
    } else if (k == key::kF2) {
      if (pick_from_all_areas(console, state)) return PickerChoice::kOpen;
    } else if (k == key::kEnter) {
      if (!current_area_has_records(console, state)) {
        show_no_files(console);
        continue;
      }
      screen.cls();
      screen.color(colour::kBlack, colour::kLightGrey);
      return PickerChoice::kOpen;
    }
    // Every other key is ignored and nothing is redrawn.
  }
}

}  // namespace ruk::viewer
