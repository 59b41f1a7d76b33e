#include "totals.h"

#include "console_stride.h"
#include "fixed_text.h"
#include "info_panel.h"

namespace ruk::viewer {

long size_kilobytes(std::string_view size_text) {
  const std::string_view s = trim(size_text).substr(0, 4);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long whole = 0;
  bool any_digit = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    whole = whole * 10 + (s[i] - '0');
    any_digit = true;
  }
  bool fraction = false;  // a nonzero digit after the point
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      any_digit = true;
      fraction = fraction || s[i] != '0';
    }
  }
  if (!any_digit) return 0;
  // Rounding down: -1.5 gives -2.
  if (negative) return fraction ? -whole - 1 : -whole;
  return whole;
}

void run_totals_pass(Console& console, BrowserState& state) {
  Screen& screen = console.screen();
  state.real = RealRecords();
  state.total_kb = 0;
  for (long k = 1; k <= state.record_count; ++k) {
    const FileRecord r = state.listing.read(k);
    state.total_kb += size_kilobytes(view(r.size_text));
    state.real.add(k, is_filler(r));
    // The screen is only looked at when the console is asked for a frame:
    // the fields are brought up to date then, for the record just read.
    if (console_turn(k, 1) || k == state.record_count) {
      show_record_count(screen, k);
      show_total_size(screen, state.total_kb);
      console.refresh();
    }
  }
}

}  // namespace ruk::viewer
