// The totals pass: run once on entering an area. It reads every record,
// counts the real records and sums the sizes, showing its progress in the
// file info panel.
#pragma once

#include <string_view>

#include "browser_state.h"
#include "console.h"

namespace ruk::viewer {

// The whole kilobytes of a size text: blanks at both ends removed, its first
// four characters read as the longest leading number (an optional sign,
// digits, an optional point and digits), the fraction dropped by rounding
// down; 0 when it does not begin with a number.
long size_kilobytes(std::string_view size_text);

// Reads records 1 to state.record_count in order and fills state.real and
// state.total_kb. At the first and the last record and every
// kConsoleStride records it asks the console for a frame, with the number
// of the record just read in the "of" field and the running total in the
// total-size field: every frame shows the fields as they stand at that
// record.
void run_totals_pass(Console& console, BrowserState& state);

}  // namespace ruk::viewer
