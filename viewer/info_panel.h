// The value fields of the file info panel and the download-time panel, in
// bright white on red.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

namespace ruk::viewer {

// Every field is drawn whole with its brackets or its unit word, so that no
// character of an earlier value stays; a value too long for the field is
// shown in a larger unit ("12k", "1168.4M", "20.4 hr"), never running on.

/// A count in four columns: "  12", "9999", " 12k", "100k", "  5M".
std::string count_text(long n);
/// Kilobytes in seven columns, with the unit: "   317K", "1168.4M".
std::string size_text_of(long kilobytes);

/// "[####]" from row 5, column 14.
void show_record_number(Screen& screen, long c);
/// "[####]" from row 5, column 24: N, or during the totals pass the record
/// read.
void show_record_count(Screen& screen, long n);
/// "[######K]" from row 6, column 21.
void show_total_size(Screen& screen, long kilobytes);

/// Minutes at 1200, 2400, 9600 and 19200 bps: kilobytes / 4.9, 9.9, 49, 99,
/// each with its word ("min", or "hr" and "day" for the longer times) from
/// the value's column to the word's last.
void show_download_times(Screen& screen, long kilobytes);
/// Blanks in the four time fields (no current record), "min" behind them.
void clear_download_times(Screen& screen);

}  // namespace ruk::viewer
