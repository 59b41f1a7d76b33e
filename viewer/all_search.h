// The search over all areas (F2): every entry of every area's compiled
// listing whose name or description holds a text, case folded as F1's
// search folds it (only a to z). A hit in a continuation record is a hit of
// the entry it continues; filler records are never found; each entry is
// found once.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiled_listing.h"
#include "console.h"

namespace ruk::viewer {

/// One entry found: its area and its record number in the area's listing.
struct AreaHit {
  std::int32_t area;
  std::int32_t record;
};

/// The entries of one compiled listing's bytes (`records` whole records at
/// `data`) whose name or description holds `folded` (upper case, not
/// empty), as record numbers in file order, appended to `hits`. `scratch`
/// is reused between calls.
/// performance-critical: benchmark any change (bench/viewer).
void find_in_listing(const char* data, long records, std::string_view folded,
                     std::vector<std::int32_t>& hits, std::vector<std::int32_t>& scratch);

/// The compiled listings of the current directory by area number, as one
/// pass over the directory finds them (any case of "Dir" + n + "a"; the
/// spelling the compilers write is taken first).
std::unordered_map<long, std::string> listing_files_by_area();

/// Records read at a time by read_listing(): memory stays that of one
/// chunk whatever a listing's size.
inline constexpr std::size_t kChunkRecords = 64 * 1024;

/// The whole records of the regular file `path`, a chunk at a time into
/// `buffer`, each chunk given to `take` with the number of records before
/// it; `opened` is given the file's fstat first. A file that cannot be
/// read is passed over, as the browser would show it empty or fail on it
/// alone.
template <typename Opened, typename Take>
void read_listing(const std::string& path, std::vector<char>& buffer, Opened opened, Take take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  opened(st);
  const std::uint64_t whole = static_cast<std::uint64_t>(st.st_size) / kFileRecordSize;
  buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(whole, kChunkRecords)) *
                kFileRecordSize);
  for (std::uint64_t before = 0; before < whole;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(whole - before, kChunkRecords)) *
        kFileRecordSize;
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::read(fd, buffer.data() + got, want - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        break;  // the file shrank meanwhile, or cannot be read further
      }
    }
    const long records = static_cast<long>(got / kFileRecordSize);
    if (records > 0) take(static_cast<long>(before), records);
    if (got < want) break;
    before += static_cast<std::uint64_t>(records);
  }
  ::close(fd);  // read-only: nothing to lose
}

/// Every entry of areas 1 to `last_area` that holds `folded`, area by area.
/// Between areas the console is asked for a frame, `progress(area)` is
/// called to update the screen before it, and Esc ends the search early:
/// `stopped` then says so and the hits so far are returned. A listing that
/// cannot be read is passed over, and so is one that is a link out of the
/// directory when `confined` (the viewer as a door).
std::vector<AreaHit> search_all_areas(Console& console, long last_area, std::string_view folded,
                                      bool& stopped, void (*progress)(Screen&, long, long),
                                      bool confined = false);

}  // namespace ruk::viewer
