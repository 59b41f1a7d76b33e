#include "area_loader.h"

#include <algorithm>

#include "fixed_text.h"

namespace ruk::viewer {

namespace {

constexpr std::size_t kNameWidth = 42;
// Blank entries before the first area and after the last one.
constexpr long kBlanksBefore = 4;
constexpr long kBlanksAfter = 6;

}  // namespace

std::string centred_area_name(std::string_view name) {
  const std::size_t length = trim(name).size();
  std::string centred(kNameWidth > length ? (kNameWidth - length) / 2 : 0, ' ');
  centred += name;
  centred.resize(kNameWidth, ' ');
  return centred;
}

void load_area_names(Screen& screen, ViewerState& state) {
  // Records past the last area are not there for the viewer, and the marks
  // count the areas it reads.
  const std::uint64_t length =
      std::min<std::uint64_t>(state.area_list.length(), kLastArea * kAreaRecordSize);
  const long count = static_cast<long>(length / kAreaRecordSize);
  state.area_count = count;
  // The list may have shrunk since the last loading (a compiler run while a
  // file list was shown): keep the current area on a row of the table.
  if (state.current_area > count) state.current_area = count;
  if (state.current_area < 1) state.current_area = 1;

  const std::string blank(kNameWidth, ' ');
  state.area_names.assign(static_cast<std::size_t>(count + kBlanksBefore + kBlanksAfter + 1),
                          blank);

  // A tenth of the record count, fraction dropped: with fewer than ten
  // records no mark is ever printed.
  const long step = static_cast<long>(length / (10 * kAreaRecordSize));
  int mark_col = 45;
  // The pass after the last whole record reads past it (zero bytes, or the
  // partial tail of a list whose length is not a multiple of 44); its entry
  // is one of the blanks behind the last area, but it counts for the marks.
  for (long r = 1; r <= count + 1; ++r) {
    ++state.record_counter;
    if (r <= count) {
      const AreaRecord record = state.area_list.read(r);
      state.area_names[static_cast<std::size_t>(r + kBlanksBefore)] =
          centred_area_name(view(record.area_name));
    }
    if (state.record_counter == step) {
      screen.locate(12, mark_col);
      screen.println("o");
      ++mark_col;
      state.record_counter = 0;
    }
  }
}

}  // namespace ruk::viewer
