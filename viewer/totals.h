// The totals pass: run once on entering an area. It reads every record,
// counts the real records and sums the sizes, showing its progress in the
// file info panel.
#pragma once

#include "browser_state.h"
#include "console.h"
#include "figures.h"  // file_bytes, the sum's addend

namespace ruk::viewer {

// Reads records 1 to state.record_count in order and fills state.real,
// state.entries and state.total_bytes (each record's bytes where its full
// data has them, else its K). At the first and the last record and every
// kConsoleStride records it asks the console for a frame, with the number
// of the record just read in the "of" field and the running total in the
// total-size field: every frame shows the fields as they stand at that
// record.
void run_totals_pass(Console& console, BrowserState& state);

}  // namespace ruk::viewer
