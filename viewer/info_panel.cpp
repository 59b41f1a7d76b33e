#include "info_panel.h"

#include <string>

#include "browser_layout.h"
#include "figures.h"
#include "number_picture.h"

namespace ruk::viewer {

namespace {

// The panels' labels, as the fixed screen draws them: light grey on red.
constexpr int kLabelFg = 7;

void put(Screen& s, int row, int col, int fg, std::string_view text) {
  s.color(fg, layout::kPanelBg);
  s.locate(row, col);
  s.print(text);
}

// A value between its brackets: "[", the value, "]" from column col - 1.
void put_bracketed(Screen& s, int row, int col, const std::string& value) {
  put(s, row, col - 1, kLabelFg, "[");
  put(s, row, col, layout::kPanelFg, value);
  put(s, row, col + static_cast<int>(value.size()), kLabelFg, "]");
}

// A count in four columns: as it is up to 9999, then in thousands,
// millions and so on.
constexpr FieldUnit kCountUnits[] = {
    {"####", "", 1},    {"###", "k", 1e3},  {"###", "M", 1e6},  {"###", "G", 1e9},
    {"###", "T", 1e12}, {"###", "P", 1e15}, {"###", "E", 1e18},
};

// The size field's columns, between its brackets.
constexpr std::size_t kSizeWidth = 7;
// The time words' columns after the value: a blank and "min", "hr ", ...
constexpr std::size_t kTimeWordWidth = 4;

struct TimeField {
  int row, col;
  std::size_t width;  // the value's columns
  long bps;
};

constexpr TimeField kTimes[] = {
    {layout::kTime1200Row, layout::kTime1200Col, 5, 1200},
    {layout::kTime2400Row, layout::kTime2400Col, 5, 2400},
    {layout::kTime9600Row, layout::kTime9600Col, 4, 9600},
    {layout::kTime19200Row, layout::kTime19200Col, 4, 19200},
};

// `text` right-aligned in `width` columns; one too long for them fills
// them with "*" rather than run into the next field.
std::string right_aligned(const std::string& text, std::size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string count_text(long n) {
  return format_fitted(kCountUnits, static_cast<double>(n));
}

std::string size_text_of(std::uint64_t bytes) {
  return right_aligned(size_figure(bytes).text(), kSizeWidth);
}

void show_record_number(Screen& screen, long c) {
  put_bracketed(screen, layout::kRecordNumberRow, layout::kRecordNumberCol, count_text(c));
}

void show_record_count(Screen& screen, long n) {
  put_bracketed(screen, layout::kRecordCountRow, layout::kRecordCountCol, count_text(n));
}

void show_total_size(Screen& screen, std::uint64_t bytes) {
  put_bracketed(screen, layout::kTotalSizeRow, layout::kTotalSizeCol, size_text_of(bytes));
}

void show_download_times(Screen& screen, std::uint64_t bytes) {
  for (const TimeField& f : kTimes) {
    const Figure time = time_figure(bytes, f.bps);
    std::string word = " ";
    word += time.unit;
    word.resize(kTimeWordWidth, ' ');
    put(screen, f.row, f.col, layout::kPanelFg, right_aligned(time.number, f.width) + word);
  }
}

void clear_download_times(Screen& screen) {
  for (const TimeField& f : kTimes)
    put(screen, f.row, f.col, layout::kPanelFg, std::string(f.width, ' ') + " min");
}

}  // namespace ruk::viewer
