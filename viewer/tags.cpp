/*
 * Keeps the tagged files as one flat list and sums it up on the bottom row. Area and record number
 * together identify an entry, as record numbers start at 1 in every area; toggle() looks the pair
 * up before adding, so none is listed twice.
 */
#include "tags.h"

#include <algorithm>

#include "figures.h"
#include "fixed_text.h"

namespace ruk::viewer {

bool TagList::toggle(long area, long record, const FileRecord& r, const FullData& full,
                     std::string_view area_name) {
  if (is_filler(r) || is_continuation(r)) return false;
  if (contains(area, record)) {
    remove(area, record);
    return false;
  }
  // Name and sizes are copied now, so the totals need no listing read again after the caller
  // changes area.
  files_.push_back({area, record, std::string(trim_right(view(r.filename))), file_bytes(r, full),
                    std::string(trim(area_name)), download_bytes(r, full)});
  return true;
}

bool TagList::contains(long area, long record) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&](const TaggedFile& f) { return f.area == area && f.record == record; });
}

void TagList::remove(long area, long record) {
  // The entries left keep their order; a pair not in the list changes nothing.
  std::erase_if(files_, [&](const TaggedFile& f) { return f.area == area && f.record == record; });
}

std::uint64_t TagList::total_bytes() const {
  std::uint64_t total = 0;
  for (const TaggedFile& f : files_) total += f.bytes;
  return total;
}

std::uint64_t TagList::total_download_bytes() const {
  std::uint64_t total = 0;
  for (const TaggedFile& f : files_) total += f.download_bytes;
  return total;
}

void draw_tag_panel(Screen& screen, const TagList& tags, long bps) {
  if (tags.count() == 0) {
    screen.put_text(Screen::kRows, 1, std::string(Screen::kCols, '\xDB'), colour::kBlue,
                    colour::kBlue);
    return;
  }
  std::string row = " Tagged: ";
  row += std::to_string(tags.count());
  row += tags.count() == 1 ? " file, " : " files, ";
  row += size_figure(tags.total_bytes()).text();
  row += ", ";
  row += time_figure(tags.total_download_bytes(), bps).text();
  row += " at ";
  row += std::to_string(bps);
  row += " bps  F6-List  D-Download ";
  // Pads with blanks so that cyan covers the whole row and older text goes: 66 characters get 14
  // blanks. A longer row loses its end.
  row.resize(Screen::kCols, ' ');
  screen.put_text(Screen::kRows, 1, row, colour::kBlack, colour::kCyan);
}

}  // namespace ruk::viewer
