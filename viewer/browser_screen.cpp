#include "browser_screen.h"

#include <algorithm>
#include <string>

#include "fixed_text.h"
#include "screen_routines.h"
#include "viewer_state.h"

namespace ruk::viewer {

namespace {

// Code page 437.
constexpr char kLowerHalf = '\xDC', kFullBlock = '\xDB', kUpperHalf = '\xDF';
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kDoubleHorizontal = '\xCD', kDoubleVertical = '\xBA';
constexpr char kTopJunction = '\xD1', kBottomJunction = '\xCF', kSingleVertical = '\xB3';

void put(Screen& s, int row, int col, int fg, int bg, std::string_view text) {
  s.color(fg, bg);
  s.locate(row, col);
  s.print(text);
}

std::string times(int n, char c) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A double-line box of one colour, rows top..bottom, columns left..right.
void solid_box(Screen& s, int top, int left, int bottom, int right, int colour) {
  const int inner = right - left - 1;
  put(s, top, left, colour, colour, kTopLeft + times(inner, kDoubleHorizontal) + kTopRight);
  for (int row = top + 1; row < bottom; ++row)
    put(s, row, left, colour, colour, kDoubleVertical + times(inner, ' ') + kDoubleVertical);
  put(s, bottom, left, colour, colour,
      kBottomLeft + times(inner, kDoubleHorizontal) + kBottomRight);
}

// The lighter edge right of and below a panel: a lower half block beside
// its first row, full blocks beside the others, upper half blocks below it
// from one column in to the column of the right edge.
void shadow(Screen& s, int top, int left, int bottom, int right, int colour) {
  put(s, top, right + 1, colour, 1, std::string(1, kLowerHalf));
  for (int row = top + 1; row <= bottom; ++row)
    put(s, row, right + 1, colour, 1, std::string(1, kFullBlock));
  put(s, bottom + 1, left + 1, colour, 1, times(right + 1 - left, kUpperHalf));
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, ' ');
  return out;
}

void title_bar(Screen& s) {
  solid_box(s, 2, 2, 3, 79, 2);
  shadow(s, 2, 2, 3, 79, 10);
  put(s, 2, 29, 0, 2, std::string(kTitle) + kVersion);
  put(s, 3, 24, 0, 2, kMakerNotice);
}

void info_panels(Screen& s) {
  solid_box(s, 5, 7, 6, 31, 4);
  shadow(s, 5, 7, 6, 31, 12);
  put(s, 5, 9, 7, 4, "File [    ] of [    ]");
  put(s, 6, 9, 7, 4, "Total Size: [       ]");

  solid_box(s, 5, 34, 6, 74, 4);
  shadow(s, 5, 34, 6, 74, 12);
  put(s, 5, 36, 7, 4, "1200 Bps:            9600 Bps:");
  put(s, 6, 36, 7, 4, "2400 Bps:           19200 Bps:");
  for (int row : {5, 6})
    for (int col : {51, 71}) put(s, row, col, 15, 4, "min");
}

void search_panel(Screen& s) {
  put(s, 10, 6, 0, 3, padded("  Search Text: [          ]", 70));
  put(s, 11, 6, 0, 3, padded("  File Area  : [   ]", 70));
  put(s, 12, 6, 0, 3, padded("  Complete   : [    ]", 70));
  // Black, as the labels: red on the cyan would be 2.7:1.
  put(s, 10, 37, 0, 3, "F1 - Search for text in description");
  put(s, 11, 37, 0, 3, "F3 - Repeat last search");
  put(s, 12, 37, 0, 3, "F5 - Print current record to LPT1");
  shadow(s, 10, 6, 12, 75, 11);
}

// Cells: name 3-16, size 18-23, date 25-32, description 34-77, with the
// separators in columns 17, 24 and 33.
std::string table_row(char left, char fill, char junction, char right) {
  return left + times(14, fill) + junction + times(6, fill) + junction + times(8, fill) + junction +
         times(44, fill) + right;
}

void file_table(Screen& s) {
  put(s, 14, 2, 8, 7, table_row(kTopLeft, kDoubleHorizontal, kTopJunction, kTopRight));
  for (int row = 15; row <= 21; ++row)
    put(s, row, 2, 8, 7, table_row(kDoubleVertical, ' ', kSingleVertical, kDoubleVertical));
  put(s, 22, 2, 8, 7, table_row(kBottomLeft, kDoubleHorizontal, kBottomJunction, kBottomRight));
  shadow(s, 14, 2, 22, 78, 15);
}

// Without the arrows' glyphs the keys are named in words, from a column
// further left.
void key_line(Screen& s, bool arrows) {
  const std::string keys = std::string(arrow_keys(arrows)) +
                           " PgUp PgDn Home End F1-Search F2-All F3-Next F5-Print F7-Date Spc-Tag";
  put(s, 24, arrows ? 5 : 4, 14, 1, keys);
}

}  // namespace

void draw_browser_screen(Screen& screen, bool arrows) {
  title_bar(screen);
  info_panels(screen);
  shadow(screen, 8, 4, 8, 77, 13);  // of the area title band
  search_panel(screen);
  file_table(screen);
  key_line(screen, arrows);
}

void draw_area_title_band(Screen& screen, std::string_view area_name) {
  put(screen, 8, 4, 15, 5, times(74, ' '));
  std::string title = CenterText("Viewing Area: " + std::string(trim(area_name)));
  // The band starts in column 4: dropping three leading characters centres
  // the title on the whole screen rather than on the band.
  title.erase(0, std::min<std::size_t>(3, title.size()));
  put(screen, 8, 4, 15, 5, title);
}

}  // namespace ruk::viewer
