#include "board_areas.h"

#include <algorithm>

#include "area_list.h"
#include "failure.h"
#include "file_names.h"
#include "fixed_text.h"

namespace ruk::exporter {

namespace {

// The name without the blanks that pad it, nor the zero bytes of a record
// never written (which reads as an empty name).
std::string area_name(const AreaRecord& r) {
  std::string name(view(r.area_name));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

std::vector<AreaInfo> board_areas(const std::vector<long>& chosen) {
  AreaList list = AreaList::open_read_only();
  std::vector<long> numbers = chosen;
  if (numbers.empty()) {
    for (long n = 1; n <= std::min(list.count(), kMaxAreaNumber); ++n) numbers.push_back(n);
  } else {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  }
  std::vector<AreaInfo> areas;
  for (long n : numbers) {
    if (n > list.count() && !find_ignoring_case(compiled_listing_name(n)))
      fail(failure::kFileNotFound, "area " + std::to_string(n) + ": no such area",
           "area " + std::to_string(n) + " (not in " + std::string(kAreaListName) +
               ", no compiled listing)");
    areas.push_back({n, area_name(list.read(n))});
  }
  return areas;
}

}  // namespace ruk::exporter
