#include "panel_note.h"

#include <string>

#include "browser_layout.h"

namespace ruk::viewer {

namespace {

constexpr int kRow = layout::kProgressRow;
// Both notes stand over the F5 line, the row's only room with a blank on
// each side: between the Complete field and the F5 line there are nine
// columns, which "Not found" would fill edge to edge.
constexpr int kF5Col = 37;
// As the fixed screen draws it (browser_screen.cpp), black on the panel.
constexpr int kHelpFg = colour::kBlack;
// As the fixed screen draws it (browser_screen.cpp).
constexpr const char* kF5Help = "F5 - Print current record to LPT1";

void put(Screen& s, int col, int fg, std::string_view text) {
  s.color(fg, layout::kSearchBg);
  s.locate(kRow, col);
  s.print(text);
}

std::string padded_to_help(std::string_view text) {
  std::string out(text);
  out.resize(std::string_view(kF5Help).size(), ' ');
  return out;
}

}  // namespace

void show_note(Console& console, BrowserState& state, BrowserState::Note note) {
  Screen& screen = console.screen();
  clear_note(screen, state);
  if (note == BrowserState::Note::kNotFound) {
    put(screen, kF5Col, layout::kSearchFg, padded_to_help("Not found"));
  } else if (note == BrowserState::Note::kPrinterNotReady) {
    put(screen, kF5Col, layout::kSearchFg, padded_to_help("F5 - Printer not ready"));
  }
  state.note = note;
  console.tone(1000, 0.2);
}

void clear_note(Screen& screen, BrowserState& state) {
  if (state.note != BrowserState::Note::kNone) put(screen, kF5Col, kHelpFg, kF5Help);
  state.note = BrowserState::Note::kNone;
}

}  // namespace ruk::viewer
