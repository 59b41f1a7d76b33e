// The new-files scan (N): every file of every area that came in since a
// time, told by the day the board got it where the area's full data keeps
// it (full_data.h): its file's modification time, else its day. For an area
// compiled without full data (or an entry it lacks), the month and year of
// the record's date decide: every file of the month the time falls in and
// after is new, and the scan says that it went by month. Filler and
// continuation records are never listed; each entry once, in file order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "all_search.h"
#include "console.h"

namespace ruk::viewer {

/// A caller the board knows nothing of is shown the files of this many
/// days: a fortnight covers the calls of a caller who calls weekly.
inline constexpr std::int64_t kDefaultScanDays = 14;

/// The scan's start for such a caller at `now`: kDefaultScanDays before.
std::int64_t default_scan_from(std::int64_t now);

struct NewFiles {
  std::vector<AreaHit> hits;
  /// Some area had no full data: its files went by month and year.
  bool by_month = false;
  /// Esc ended the scan early; the hits are those found so far.
  bool stopped = false;
};

/// The files of areas 1 to `last_area` new since `from` (seconds since
/// 1970; nullopt: every file). Between areas the console is asked for a
/// frame, `progress` called and Esc looked for, as the search over all
/// areas does; a listing that is a link out of the directory is passed
/// over when `confined`.
/// performance-critical: benchmark any change (bench/viewer).
NewFiles scan_new_files(Console& console, long last_area, std::optional<std::int64_t> from,
                        void (*progress)(Screen&, long, long), bool confined = false);

}  // namespace ruk::viewer
