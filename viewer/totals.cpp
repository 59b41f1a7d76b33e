#include "totals.h"

#include "console_stride.h"
#include "figures.h"
#include "fixed_text.h"
#include "info_panel.h"

namespace ruk::viewer {

void run_totals_pass(Console& console, BrowserState& state) {
  Screen& screen = console.screen();
  state.real = RealRecords();
  state.entries = Entries();
  state.total_bytes = 0;
  for (long k = 1; k <= state.record_count; ++k) {
    const FileRecord r = state.listing.read(k);
    state.total_bytes += file_bytes(r, state.full.read(k, r));
    const bool filler = is_filler(r);
    state.real.add(k, filler);
    if (!filler) state.entries.add(state.real.count(), starts_entry(r, state.entries.count() > 0));
    // The screen is only looked at when the console is asked for a frame:
    // the fields are brought up to date then, for the record just read.
    if (console_turn(k, 1) || k == state.record_count) {
      show_record_count(screen, k);
      show_total_size(screen, state.total_bytes);
      console.refresh();
    }
  }
}

}  // namespace ruk::viewer
