#include "search.h"

#include <array>
#include <cstring>

#include "browser_layout.h"
#include "console_stride.h"
#include "fixed_text.h"
#include "keys.h"
#include "page.h"
#include "panel_note.h"
#include "screen_routines.h"

namespace ruk::viewer {

namespace {

constexpr std::array<char, 256> make_fold_table() {
  std::array<char, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return t;
}
constexpr std::array<char, 256> kFold = make_fold_table();

void put(Screen& s, int row, int col, std::string_view text) {
  s.color(layout::kSearchFg, layout::kSearchBg);
  s.locate(row, col);
  s.print(text);
}

void clear_progress(Screen& s) {
  put(s, layout::kProgressRow, layout::kProgressCol, std::string(layout::kProgressWidth, ' '));
}

enum class Pass { kHit, kNone, kStopped };

// The keys waiting are read up to an Esc, which is the answer; the others
// are dropped. Keys behind an Esc stay for the browser.
bool esc_typed(Console& console) {
  for (Key k = console.read_key(); !k.is_none(); k = console.read_key())
    if (k == key::kEsc) return true;
  return false;
}

// Records first..last; `hit` is set on a hit.
Pass search_pass(Console& console, BrowserState& state, long first, long last,
                 std::string_view folded, long& hit) {
  Screen& screen = console.screen();
  long long shown = -1;  // the percentage in the field
  for (long k = first; k <= last; ++k) {
    if (console_turn(k, first) && esc_typed(console)) return Pass::kStopped;
    const long long percent = 100LL * k / state.record_count;
    // The field changes only with the percentage; a frame is asked for then.
    if (percent != shown) {
      shown = percent;
      put(screen, layout::kProgressRow, layout::kProgressCol, std::to_string(percent) + "%");
      console.refresh();
    }
    const FileRecord r = state.listing.read(k);
    if (!is_filler(r) && occurs_in(folded, view(r.description))) {
      hit = k;
      return Pass::kHit;
    }
  }
  return Pass::kNone;
}

struct Outcome {
  long hit = 0;          // the record found, 0 for none
  bool stopped = false;  // by Esc
};

Outcome search_both_passes(Console& console, BrowserState& state, long after,
                           std::string_view folded) {
  Outcome out;
  Pass pass = search_pass(console, state, after + 1, state.record_count, folded, out.hit);
  if (pass == Pass::kNone) {
    clear_progress(console.screen());
    pass = search_pass(console, state, 1, after - 1, folded, out.hit);
  }
  clear_progress(console.screen());
  if (pass != Pass::kHit) out.hit = 0;
  out.stopped = pass == Pass::kStopped;
  return out;
}

// A hit becomes current; nothing found is told in the panel ("Not found",
// with the bell) until the next key; Esc changes nothing.
void search_and_go(Console& console, ViewerState& viewer, BrowserState& state) {
  // With no real records the whole listing is searched (and nothing found).
  // After the current entry's last line, so that a hit in its own
  // continuation lines does not hold the search there.
  const long after =
      state.real.count() == 0
          ? 0
          : state.real.record(state.entries.last_row(state.entries.number_of(state.current)));
  // The kept text is upper case already; folding again costs nothing and
  // keeps the comparison right whoever set it.
  const Outcome o = search_both_passes(console, state, after, fold_upper(viewer.search_text));
  if (o.hit != 0)
    go_to(state, state.real.ordinal(o.hit));
  else if (!o.stopped)
    show_note(console, state, BrowserState::Note::kNotFound);
}

// The field showing `text` over its ten columns.
void show_search_text(Screen& screen, const std::string& text) {
  std::string shown = text;
  shown.resize(static_cast<std::size_t>(layout::kSearchTextMax), ' ');
  put(screen, layout::kSearchTextRow, layout::kSearchTextCol, shown);
}

}  // namespace

std::string fold_upper(std::string_view text) {
  std::string out(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = kFold[static_cast<unsigned char>(text[i])];
  return out;
}

bool occurs_in(std::string_view folded, std::string_view description) {
  if (folded.empty()) return true;
  if (folded.size() > description.size()) return false;
  // The description is not folded as a whole: its candidate starts are found
  // by their first character (memchr is vectorised), as a capital letter may
  // stand there as itself or as its small letter; only candidates are folded.
  const auto first = static_cast<unsigned char>(folded[0]);
  const int variants[2] = {first, first >= 'A' && first <= 'Z' ? first + 32 : -1};
  const char* const starts_end = description.data() + (description.size() - folded.size() + 1);
  for (const int v : variants) {
    if (v < 0) continue;
    const char* p = description.data();
    while ((p = static_cast<const char*>(
                std::memchr(p, v, static_cast<std::size_t>(starts_end - p)))) != nullptr) {
      std::size_t i = 1;
      while (i < folded.size() && kFold[static_cast<unsigned char>(p[i])] == folded[i]) ++i;
      if (i == folded.size()) return true;
      if (++p == starts_end) break;
    }
  }
  return false;
}

long search_records(Console& console, BrowserState& state, long after, std::string_view folded) {
  return search_both_passes(console, state, after, folded).hit;
}

void new_search(Console& console, ViewerState& viewer, BrowserState& state) {
  Screen& screen = console.screen();
  put(screen, layout::kSearchTextRow, layout::kSearchTextCol,
      std::string(layout::kSearchTextMax, ' '));
  std::string typed;
  Key pending_key;
  const bool entered =
      EditField(console, typed, layout::kSearchFg, layout::kSearchBg, layout::kSearchTextRow,
                layout::kSearchTextCol, layout::kSearchTextMax, pending_key);
  // Esc, or Enter on an empty field: no search, the last text kept.
  if (!entered || typed.empty()) {
    show_search_text(screen, viewer.search_text);
    return;
  }
  // The blank behind the text takes away the cursor mark left behind it.
  if (typed.size() < static_cast<std::size_t>(layout::kSearchTextMax))
    put(screen, layout::kSearchTextRow, layout::kSearchTextCol, typed + " ");
  else
    screen.color(layout::kSearchFg, layout::kSearchBg);
  viewer.search_text = fold_upper(typed);
  search_and_go(console, viewer, state);
}

void repeat_search(Console& console, ViewerState& viewer, BrowserState& state) {
  put(console.screen(), layout::kSearchTextRow, layout::kSearchTextCol, viewer.search_text);
  search_and_go(console, viewer, state);
}

}  // namespace ruk::viewer
