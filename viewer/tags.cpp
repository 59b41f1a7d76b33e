/*
 * Keeps tagged files as copies of their name, size and area name, so they can be summed and shown
 * without reading a listing again. Area and record number together identify a tag, and toggle asks
 * contains before it appends, so no pair is held twice. The panel takes its count, sum and time
 * from the list at each draw.
 */
#include "tags.h"

#include <algorithm>
#include <charconv>

#include "fixed_text.h"
#include "size_text.h"

namespace ruk::viewer {

bool TagList::toggle(long area, long record, const FileRecord& r, std::string_view area_name) {
  if (is_filler(r) || is_continuation(r)) return false;
  if (contains(area, record)) {
    remove(area, record);
    return false;
  }
  // The strings are copies, so the entry outlives `r` and `area_name`.
  files_.push_back({area, record, std::string(trim_right(view(r.filename))),
                    size_kilobytes(view(r.size_text), r.dl_factor), std::string(trim(area_name))});
  return true;
}

bool TagList::contains(long area, long record) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&](const TaggedFile& f) { return f.area == area && f.record == record; });
}

void TagList::remove(long area, long record) {
  std::erase_if(files_, [&](const TaggedFile& f) { return f.area == area && f.record == record; });
}

long TagList::total_kilobytes() const {
  long total = 0;
  for (const TaggedFile& f : files_) total += f.kilobytes;
  return total;
}

double download_minutes(long kilobytes, long bps) {
  if (bps <= 0) return 0;
  // Worked in double, so the product cannot overflow a long: 234K at 19200 bps is 2396160 bits,
  // 124.8 seconds, 2.08 minutes, shown as "2.1".
  return static_cast<double>(kilobytes) * 1024.0 * 10.0 / static_cast<double>(bps) / 60.0;
}

std::string minutes_text(double minutes) {
  char buffer[32];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, minutes, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buffer, end) : "?";
}

void draw_tag_panel(Screen& screen, const TagList& tags, long bps) {
  std::string row;
  if (tags.count() == 0) {
    screen.put_text(Screen::kRows, 1, std::string(Screen::kCols, '\xDB'), colour::kBlue,
                    colour::kBlue);
    return;
  }
  row = " Tagged: " + std::to_string(tags.count()) + (tags.count() == 1 ? " file, " : " files, ") +
        std::to_string(tags.total_kilobytes()) + "K, " +
        minutes_text(download_minutes(tags.total_kilobytes(), bps)) + " min at " +
        std::to_string(bps) + " bps    F6-Tagged list  D-Download ";
  // Padding overwrites what the row showed before; a longer text is cut at the screen's width.
  row.resize(Screen::kCols, ' ');
  screen.put_text(Screen::kRows, 1, row, colour::kBlack, colour::kCyan);
}

}  // namespace ruk::viewer
