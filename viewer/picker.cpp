#include "picker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "area_entry.h"
#include "atomic_file.h"
#include "banner.h"
#include "compiled_listing.h"
#include "file_names.h"
#include "keys.h"
#include "results_screen.h"
#include "upload.h"

namespace ruk::viewer {

namespace {

const std::string kRule(42, '=');

// The rows of the list box a page key moves by.
constexpr long kPage = 9;
// "No files in this Area" goes away at a key, or after this long.
constexpr double kNoFilesSeconds = 10.0;
// An area number has at most three digits (490 areas at most).
constexpr std::size_t kMaxDigits = 3;

// Below the list box: the message and the typed area number.
constexpr int kMessageRow = 18, kMessageCol = 30, kMessageWidth = 21;

const std::string& entry(const ViewerState& state, long e) {
  return state.area_names.at(static_cast<std::size_t>(e));
}

void put_message(Screen& screen, std::string_view text) {
  std::string shown(text);
  shown.resize(kMessageWidth, ' ');
  screen.locate(kMessageRow, kMessageCol);
  screen.color(colour::kBrightWhite, colour::kBlue);
  screen.println(shown);
}

double seconds_since(Console& console, double start) {
  double elapsed = console.time_of_day() - start;
  if (elapsed < 0) elapsed += 86400.0;  // past midnight
  return elapsed;
}

// Shows the message under the list box until a key (returned, for the
// picker to act on) or kNoFilesSeconds (no key), then blanks it again.
Key show_no_files(Console& console, const std::string& text = "No files in this Area") {
  Screen& screen = console.screen();
  put_message(screen, text);
  const double start = console.time_of_day();
  Key k = console.read_key();
  while (k.is_none() && seconds_since(console, start) < kNoFilesSeconds) {
    console.sleep(0.05);
    k = console.read_key();
  }
  put_message(screen, "");
  return k;
}

// Enter on the current area: its listing opened for the browser (true),
// or the message that tells why not, until a key (`pending`).
bool open_current_area(Console& console, ViewerState& state, Key& pending) {
  console.screen().color(colour::kRed, colour::kBlack);
  std::optional<CompiledListing> listing = open_area_listing(state, state.current_area);
  if (!listing) {
    pending = show_no_files(console, kCannotBeOpened);
    return false;
  }
  if (listing->count() == 0) {
    pending = show_no_files(console);
    return false;
  }
  state.opened_listing = std::move(listing);
  return true;
}

// F2 or N: the results screen `run`; true when an entry was picked (its
// area is the current one), else the picker is drawn again.
bool pick_from_all_areas(Console& console, ViewerState& state,
                         bool (*run)(Console&, ViewerState&)) {
  Screen& screen = console.screen();
  if (run(console, state)) {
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

// The move of a key over the areas; false for a key that is no move.
bool move_by_key(ViewerState& state, Key k) {
  long& c = state.current_area;
  const long n = state.area_count;
  if (k == key::kDown) {
    c = std::min(c + 1, n);
  } else if (k == key::kUp) {
    c = std::max(c - 1, 1L);
  } else if (k == key::kPgDn) {
    c = std::min(c + kPage, n);
  } else if (k == key::kPgUp) {
    c = std::max(c - kPage, 1L);
  } else if (k == key::kHome) {
    c = 1;
  } else if (k == key::kEnd) {
    c = n;
  } else {
    return false;
  }
  c = std::max(c, 1L);
  return true;
}

bool is_digit(Key k) {
  return k.is_character() && k.code() >= '0' && k.code() <= '9';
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
  std::string digits;  // an area number being typed
  Key pending;         // a key that ended the message, still to act
  for (;;) {
    const Key k = pending.is_none() ? console.wait_key() : std::exchange(pending, key::kNone);
    if (!digits.empty()) {
      // Typing a number: digits, Backspace, Enter to go there, Esc to drop it.
      if (is_digit(k) && digits.size() < kMaxDigits) {
        digits += static_cast<char>(k.code());
      } else if (k == key::kBackspace) {
        digits.pop_back();
      } else if (k == key::kEnter || k == key::kEsc) {
        const long area = std::stol(digits);
        digits.clear();
        if (k == key::kEnter && area >= 1 && area <= state.area_count) {
          state.current_area = area;
          draw_area_list(screen, state);
        } else if (k == key::kEnter) {
          console.tone(1000, 0.2);  // no such area
        }
      }
      put_message(screen, digits.empty() ? "" : "Go to area: " + digits);
      continue;
    }
    if (k == key::kEsc) {
      screen.color(colour::kBrightWhite, colour::kBlack);
      screen.cls();
      return PickerChoice::kQuit;
    }
    if (move_by_key(state, k)) {
      draw_area_list(screen, state);
    } else if (is_digit(k) && k.code() != '0') {
      digits = static_cast<char>(k.code());
      put_message(screen, "Go to area: " + digits);
    } else if (k == key::kF2) {
      if (pick_from_all_areas(console, state, &run_search_all)) return PickerChoice::kOpen;
    } else if (k == Key::character('n') || k == Key::character('N')) {
      if (pick_from_all_areas(console, state, &run_new_files)) return PickerChoice::kOpen;
    } else if (k == Key::character('u') || k == Key::character('U')) {
      upload_files(console, state);
    } else if (k == key::kEnter) {
      if (!open_current_area(console, state, pending)) continue;
      screen.cls();
      screen.color(colour::kBlack, colour::kLightGrey);
      return PickerChoice::kOpen;
    }
    // Every other key is ignored and nothing is redrawn.
  }
}

}  // namespace ruk::viewer
