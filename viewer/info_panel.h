// The value fields of the file info panel and the download-time panel, in
// bright white on red.
#pragma once

#include <cstdint>

#include "screen.h"

namespace ruk::viewer {

inline constexpr const char* kCountPicture = "####";
inline constexpr const char* kTotalPicture = "######K";

// "####" at row 5, column 15.
void show_record_number(Screen& screen, long c);
// "####" at row 5, column 25: N, or during the totals pass the record read.
void show_record_count(Screen& screen, long n);
// "######K" at row 6, column 22.
void show_total_size(Screen& screen, long kilobytes);

// Minutes at 1200, 2400, 9600 and 19200 bps: kilobytes / 4.9, 9.9, 49, 99.
void show_download_times(Screen& screen, long kilobytes);
// Blanks in the four time fields (no current record).
void clear_download_times(Screen& screen);

}  // namespace ruk::viewer
