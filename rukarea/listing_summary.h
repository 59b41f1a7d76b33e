// What an area's compiled listing holds, counted as the viewer counts it on
// entering the area.
#pragma once

#include <map>
#include <string>

namespace ruk::area {

struct ListingSummary {
  bool exists = false;  // a compiled listing of the area is in the directory
  long files = 0;       // file entries: a continuation record is part of its entry
  long total_kb = 0;    // the bytes of all records as the viewer sums them, in K rounded up
  // Why the listing cannot be read (files and size then 0); empty when it
  // can. The viewer says "Area cannot be opened" for such an area.
  std::string unreadable;
};

// Area n's compiled listing, found without regard to case; nothing is
// created.
ListingSummary summarize_listing(long area);

// The area numbers of every compiled listing in the current directory
// ("Dir" + number + "a", any case), each with its summary.
std::map<long, ListingSummary> listings_in_directory();

}  // namespace ruk::area
