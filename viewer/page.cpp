#include "page.h"

#include <algorithm>
#include <string>

#include "browser_layout.h"
#include "compiled_listing.h"
#include "date_toggle.h"
#include "figures.h"
#include "fixed_text.h"
#include "info_panel.h"
#include "keys.h"

namespace ruk::viewer {

namespace {

constexpr long kPage = layout::kPageLines;

// The size cell's six columns (18-23) end at the separator in column 24.
constexpr std::size_t kSizeCellWidth = 6;

}  // namespace

bool is_navigation_key(Key k) {
  return k == key::kUp || k == key::kDown || k == key::kPgUp || k == key::kPgDn ||
         k == key::kHome || k == key::kEnd;
}

void navigate(BrowserState& s, Key k) {
  const long n = s.real.count();
  if (n == 0) return;
  if (k == key::kPgUp || k == key::kPgDn) {
    move_a_page(s, k == key::kPgDn ? kPage : -kPage);
    return;
  }
  const Entries& e = s.entries;
  const long entry = e.number_of(s.current);
  long& c = s.current;
  long& p = s.page_start;
  // Up and Down go to the next entry's first line; the page follows in
  // bring_page_into_range().
  if (k == key::kUp) {
    if (entry > 1) c = e.first_row(entry - 1);
  } else if (k == key::kDown) {
    if (entry < e.count()) c = e.first_row(entry + 1);
  } else if (k == key::kHome) {
    c = p = 1;
  } else if (k == key::kEnd) {
    c = e.first_row(e.count());
    p = n;
  }
  bring_page_into_range(s);
}

void move_a_page(BrowserState& s, long lines) {
  const long n = s.real.count();
  if (n == 0) return;
  // The highlight's top line: the entry's first line, or the page's first
  // line where the entry began above the page.
  const long line = std::max(s.current, s.page_start);
  s.page_start = std::clamp(s.page_start + lines, 1L, std::max(n - (kPage - 1), 1L));
  s.current = std::clamp(line + lines, 1L, n);
  keep_page_in_range(s);
}

void go_to(BrowserState& s, long ordinal) {
  s.current = s.page_start = ordinal;
  bring_page_into_range(s);
}

void keep_page_in_range(BrowserState& s) {
  const long n = s.real.count();
  long& c = s.current;
  long& p = s.page_start;
  if (n > 0) c = s.entries.first_row(s.entries.number_of(std::clamp(c, 1L, n)));
  p = std::max(std::min(p, n - (kPage - 1)), 1L);
  if (n == 0) return;
  const long last = s.entries.last_row(s.entries.number_of(c));
  if (last - c + 1 <= kPage) {
    // All of an entry that seven lines hold.
    if (c < p) p = c;
    if (last > p + kPage - 1) p = last - (kPage - 1);
  } else if (last < p || c > p + kPage - 1) {
    // A longer one from its first line, where none of it shows.
    p = c;
  }
}

void bring_page_into_range(BrowserState& s) {
  keep_page_in_range(s);
  if (s.real.count() == 0) return;
  const long last = s.entries.last_row(s.entries.number_of(s.current));
  if (last - s.current + 1 > kPage) s.page_start = s.current;
}

void draw_line(Screen& screen, int line, const FileRecord& r, std::uint64_t bytes, bool highlighted,
               bool dates) {
  const int row = layout::kFirstLineRow + line - 1;
  if (highlighted)
    screen.color(layout::kHighlightFg, layout::kHighlightBg);
  else
    screen.color(layout::kLineFg, layout::kLineBg);

  std::string text;
  text.reserve(56);
  text = ' ';
  text += view(r.filename);
  text += ' ';
  screen.locate(row, layout::kNameCol);
  screen.print(text);

  // No size (a continuation line, a file of 0 bytes) is a blank cell; a
  // figure stands right-aligned before the separator's blank.
  if (bytes == 0) {
    text.assign(kSizeCellWidth, ' ');
  } else {
    text = size_figure(bytes).text();
    text.insert(0, kSizeCellWidth - 1 - std::min(text.size(), kSizeCellWidth - 1), ' ');
    text += ' ';
  }
  screen.locate(row, layout::kSizeCol);
  screen.print(text);

  const std::string_view description = view(r.description);
  if (dates) {
    // A file's date shows whatever its size; a continuation line has none.
    if (trim(view(r.filename)).empty()) {
      text.assign(8, ' ');
    } else {
      text = ' ';
      text += view(r.date).substr(0, 6);
      text += ' ';
    }
    screen.locate(row, layout::kDateCol);
    screen.print(text);
    text = ' ';
    text += description.substr(0, kDescriptionShownWidth);
    text += ' ';
    screen.locate(row, layout::kDescriptionCol);
    screen.print(text);
  } else {
    // Over the date cell and its separator, up to column 77.
    text = ' ';
    text += description.substr(0, 52);
    screen.locate(row, layout::kDateCol);
    screen.print(text);
  }
}

void draw_page(Console& console, ViewerState& viewer, BrowserState& s) {
  Screen& screen = console.screen();
  keep_page_in_range(s);
  const long n = s.real.count();
  const long entry = n == 0 ? 0 : s.entries.number_of(s.current);
  show_record_number(screen, entry);

  const bool dates = viewer.date_display;
  if (dates && viewer.separator_restore) restore_separators(screen, viewer);

  // The current entry may have begun above the page (a page key within
  // an entry longer than the page).
  FileRecord current = n == 0 ? FileRecord{} : s.listing.read(s.real.record(s.current));
  const long last = std::min(s.page_start + kPage - 1, n);
  for (long i = s.page_start; i <= last; ++i) {
    const long record = s.real.record(i);
    const FileRecord r = s.listing.read(record);
    // Every line of the current entry is highlighted.
    const bool highlighted = i >= s.current && s.entries.number_of(i) == entry;
    draw_line(screen, static_cast<int>(i - s.page_start + 1), r,
              file_bytes(r, s.full.read(record, r)), highlighted, dates);
  }

  if (n == 0)
    clear_download_times(screen);
  else
    show_download_times(screen,
                        download_bytes(current, s.full.read(s.real.record(s.current), current)));
}

}  // namespace ruk::viewer
