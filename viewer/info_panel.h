// The value fields of the file info panel and the download-time panel, in
// bright white on red.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

namespace ruk::viewer {

// Every field is drawn whole with its brackets or its unit word, so that no
// character of an earlier value stays; a value too long for the field is
// shown in a larger unit ("12k", "1.2G", "20.4 hr"), never running on.

/// A count in four columns: "  12", "9999", " 12k", "100k", "  5M".
std::string count_text(long n);
/// A size in seven columns, its figure right-aligned (figures.h): "   317K",
/// "   1.2G".
std::string size_text_of(std::uint64_t bytes);

/// "[####]" from row 5, column 14.
void show_record_number(Screen& screen, long c);
/// "[####]" from row 5, column 24: N, or during the totals pass the record
/// read.
void show_record_count(Screen& screen, long n);
/// "[       ]" from row 6, column 21, the size's figure in it.
void show_total_size(Screen& screen, std::uint64_t bytes);

/// The download times of `bytes` at 1200, 2400, 9600 and 19200 bps, as
/// every screen shows a time (figures.h), each with its word ("min", "hr",
/// "day", "yr") from the value's column to the word's last.
void show_download_times(Screen& screen, std::uint64_t bytes);
/// Blanks in the four time fields (no current record), "min" behind them.
void clear_download_times(Screen& screen);

}  // namespace ruk::viewer
