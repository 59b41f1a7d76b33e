#include "listing_summary.h"

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "compiled_listing.h"
#include "figures.h"
#include "file_names.h"
#include "fixed_text.h"
#include "full_data_file.h"
#include "size_text.h"

namespace ruk::area {
namespace {

// The area number of a compiled listing's file name, 0 when the name is no
// such name: "Dir", a number without a leading zero, "a", in any case.
long area_of_name(std::string_view name) {
  if (name.size() < 5 || !same_name_ignoring_case(name.substr(0, 3), "DIR") ||
      !same_name_ignoring_case(name.substr(name.size() - 1), "A") || name[3] == '0')
    return 0;
  long n = 0;
  // Reads the characters between "Dir" and the last letter: "Dir12a" gives 1, then 12. The bound
  // is tested at each digit, so a long row of digits cannot overflow `n`.
  for (const char c : name.substr(3, name.size() - 4)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    if (n > 32767) return 0;
  }
  return n;
}

}  // namespace

ListingSummary summarize_listing(long area) {
  ListingSummary s;
  if (!find_ignoring_case(compiled_listing_name(area))) return s;
  s.exists = true;
  std::optional<CompiledListing> listing = CompiledListing::open_if_readable(area, s.unreadable);
  if (!listing) return s;
  // The bytes the viewer sums (figures.h), its full data's where known.
  FullDataReader full = FullDataReader::open_beside(*listing);
  std::uint64_t bytes = 0;
  const long count = listing->count();
  for (long k = 1; k <= count; ++k) {
    const FileRecord r = listing->read(k);
    bytes += file_bytes(r, full.read(k, r));
    if (starts_entry(r, s.files > 0)) ++s.files;
  }
  s.total_kb = static_cast<long>(kilobytes_of_bytes(static_cast<long long>(bytes)));
  return s;
}

std::map<long, ListingSummary> listings_in_directory() {
  std::map<long, ListingSummary> found;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("."), ::closedir);
  if (!d) return found;
  while (const dirent* e = ::readdir(d.get())) {
    const long n = area_of_name(e->d_name);
    // Names that differ only in case, such as "Dir5a" and "DIR5A", give the same number and are
    // entered once.
    if (n != 0 && !found.contains(n)) found.emplace(n, ListingSummary{});
  }
  d.reset();
  for (auto& [n, summary] : found) summary = summarize_listing(n);
  return found;
}

}  // namespace ruk::area
