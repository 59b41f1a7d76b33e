#include "board_areas.h"

#include <algorithm>

#include "area_list.h"
#include "failure.h"
#include "file_names.h"
#include "record_text.h"

namespace ruk::exporter {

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
    const AreaRecord r = list.read(n);
    areas.push_back({n, field_text(r.area_name)});
  }
  return areas;
}

}  // namespace ruk::exporter
