// The contrast of what a screen shows, judged in the VGA palette: every
// pair of colours that some text of a screen is drawn in, with its
// contrast ratio (relative luminance as for the web's contrast rules).
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "screen.h"

namespace ruk::testing {

inline double vga_luminance(int colour) {
  const std::uint32_t rgb = colour::kVgaRgb[colour & 15];
  auto channel = [](std::uint32_t v) {
    const double c = static_cast<double>(v & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

/// From 1 (the same colour) to 21 (black and white).
inline double contrast_ratio(int fg, int bg) {
  double a = vga_luminance(fg), b = vga_luminance(bg);
  if (a < b) std::swap(a, b);
  return (a + 0.05) / (b + 0.05);
}

// (foreground 0-15, background 0-7) -> the first cell drawn in it.
using ColourPairs = std::map<std::pair<int, int>, std::pair<int, int>>;

/// The colour pairs of every cell that shows a character: not a blank, not
/// drawn in its own background colour, and not a block (full, half), which
/// shows as an area of colour rather than as text.
inline ColourPairs text_colour_pairs(const Screen& s) {
  ColourPairs pairs;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& c = s.cell(row, col);
      const int fg = c.fg & 15, bg = c.bg & 7;
      const bool blank = c.ch == ' ' || c.ch == 0 || c.ch == 0xFF || fg == bg;
      const bool block =
          c.ch == 0xDB || c.ch == 0xDC || c.ch == 0xDD || c.ch == 0xDE || c.ch == 0xDF;
      if (!blank && !block) pairs.emplace(std::make_pair(fg, bg), std::make_pair(row, col));
    }
  }
  return pairs;
}

/// Adds the pairs of `s` to `pairs`.
inline void add_text_colour_pairs(const Screen& s, ColourPairs& pairs) {
  for (const auto& [pair, at] : text_colour_pairs(s)) pairs.emplace(pair, at);
}

/// Prints the pairs of a screen with their ratios (for the build log) and
/// returns the pairs below `least`, a line each: "fg on bg at row,col: ratio".
inline std::string pairs_below(const std::string& screen_name, const ColourPairs& pairs,
                               double least = 3.0) {
  std::string low;
  for (const auto& [pair, at] : pairs) {
    const double r = contrast_ratio(pair.first, pair.second);
    std::printf("[ contrast ] %-20s %2d on %d  %5.2f:1\n", screen_name.c_str(), pair.first,
                pair.second, r);
    if (r < least) {
      char line[128];
      std::snprintf(line, sizeof line, "%s: %d on %d at %d,%d: %.2f:1\n", screen_name.c_str(),
                    pair.first, pair.second, at.first, at.second, r);
      low += line;
    }
  }
  return low;
}

}  // namespace ruk::testing
