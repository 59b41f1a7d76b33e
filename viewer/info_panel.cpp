#include "info_panel.h"

#include <string>

#include "browser_layout.h"
#include "number_picture.h"

namespace ruk::viewer {

namespace {

void put(Screen& s, int row, int col, const std::string& text) {
  s.color(layout::kPanelFg, layout::kPanelBg);
  s.locate(row, col);
  s.print(text);
}

struct TimeField {
  int row, col;
  const char* picture;
  float kb_per_minute;  // single precision, as the divisors always were
};

constexpr TimeField kTimes[] = {
    {layout::kTime1200Row, layout::kTime1200Col, "###.#", 4.9F},
    {layout::kTime2400Row, layout::kTime2400Col, "###.#", 9.9F},
    {layout::kTime9600Row, layout::kTime9600Col, "##.#", 49.0F},
    {layout::kTime19200Row, layout::kTime19200Col, "##.#", 99.0F},
};

}  // namespace

void show_record_number(Screen& screen, long c) {
  put(screen, layout::kRecordNumberRow, layout::kRecordNumberCol,
      format_picture(kCountPicture, static_cast<double>(c)));
}

void show_record_count(Screen& screen, long n) {
  put(screen, layout::kRecordCountRow, layout::kRecordCountCol,
      format_picture(kCountPicture, static_cast<double>(n)));
}

void show_total_size(Screen& screen, long kilobytes) {
  put(screen, layout::kTotalSizeRow, layout::kTotalSizeCol,
      format_picture(kTotalPicture, static_cast<double>(kilobytes)));
}

void show_download_times(Screen& screen, long kilobytes) {
  for (const TimeField& f : kTimes)
    put(screen, f.row, f.col,
        format_picture(f.picture, static_cast<double>(kilobytes) / f.kb_per_minute));
}

void clear_download_times(Screen& screen) {
  for (const TimeField& f : kTimes)
    put(screen, f.row, f.col, std::string(std::string_view(f.picture).size(), ' '));
}

}  // namespace ruk::viewer
