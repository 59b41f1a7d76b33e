#include "info_panel.h"

#include <span>
#include <string>

#include "browser_layout.h"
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

// Kilobytes in seven columns: "999999K", then "1168.4M", "  47.7G" ...
constexpr FieldUnit kSizeUnits[] = {
    {"######", "K", 1},
    {"####.#", "M", 1024.0},
    {"####.#", "G", 1024.0 * 1024},
    {"####.#", "T", 1024.0 * 1024 * 1024},
    {"####.#", "P", 1024.0 * 1024 * 1024 * 1024},
};

// Minutes, then hours, days and years (a 999G file at 1200 bps takes
// some 400); the word stands one blank behind the value.
constexpr double kMinutesPerYear = 365.25 * 1440;
constexpr FieldUnit kTimeUnits5[] = {{"###.#", " min", 1},
                                     {"###.#", " hr ", 60},
                                     {"###.#", " day", 1440},
                                     {"###.#", " yr ", kMinutesPerYear}};
constexpr FieldUnit kTimeUnits4[] = {{"##.#", " min", 1},
                                     {"##.#", " hr ", 60},
                                     {"##.#", " day", 1440},
                                     {"##.#", " yr ", kMinutesPerYear}};

struct TimeField {
  int row, col;
  std::span<const FieldUnit> units;
  float kb_per_minute;  // single precision, as the divisors always were
};

constexpr TimeField kTimes[] = {
    {layout::kTime1200Row, layout::kTime1200Col, kTimeUnits5, 4.9F},
    {layout::kTime2400Row, layout::kTime2400Col, kTimeUnits5, 9.9F},
    {layout::kTime9600Row, layout::kTime9600Col, kTimeUnits4, 49.0F},
    {layout::kTime19200Row, layout::kTime19200Col, kTimeUnits4, 99.0F},
};

}  // namespace

std::string count_text(long n) {
  return format_fitted(kCountUnits, static_cast<double>(n));
}

std::string size_text_of(long kilobytes) {
  return format_fitted(kSizeUnits, static_cast<double>(kilobytes));
}

void show_record_number(Screen& screen, long c) {
  put_bracketed(screen, layout::kRecordNumberRow, layout::kRecordNumberCol, count_text(c));
}

void show_record_count(Screen& screen, long n) {
  put_bracketed(screen, layout::kRecordCountRow, layout::kRecordCountCol, count_text(n));
}

void show_total_size(Screen& screen, long kilobytes) {
  put_bracketed(screen, layout::kTotalSizeRow, layout::kTotalSizeCol, size_text_of(kilobytes));
}

void show_download_times(Screen& screen, long kilobytes) {
  for (const TimeField& f : kTimes)
    put(screen, f.row, f.col, layout::kPanelFg,
        format_fitted(f.units, static_cast<double>(kilobytes) / f.kb_per_minute));
}

void clear_download_times(Screen& screen) {
  for (const TimeField& f : kTimes)
    put(screen, f.row, f.col, layout::kPanelFg,
        std::string(f.units.front().picture.size(), ' ') += f.units.front().word);
}

}  // namespace ruk::viewer
