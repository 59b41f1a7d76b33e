// The plan of a whole listing read before a --layout auto compile.
#include "listing_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "area_list.h"
#include "compiler_test_support.h"
#include "wildcat_line.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// No compile gets past the last area number, so the plan keeps no more
// areas than that, however many markers the listing holds: its memory is
// bounded, not a record per marker line.
TEST(ListingPlan, KeepsNoMoreAreasThanTheLastAreaNumber) {
  TempDir dir;
  std::string listing;
  for (long i = 0; i < kMaxAreaNumber + 50; ++i) listing += "**** a\n";
  write_file("L.TXT", listing);
  ListingReader reader = ListingReader::open_listing("L.TXT");
  AreaList areas = AreaList::open_read_only();
  const ListingPlan plan = plan_listing(reader, areas, 1, wildcat_marker_title, false, false);
  EXPECT_EQ(plan.areas.size(), static_cast<std::size_t>(kMaxAreaNumber) + 1);
}

}  // namespace
}  // namespace ruk
