// A listing cut into its areas: markers, the line /A passes over, each
// area's header lines from the area list, the last area number.
#include "listing_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "file_records.h"
#include "wildcat_line.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// The walk as one line a step: "begin 3", "line x", "after x", "header x",
// "marker Title", "past Title", "end".
std::vector<std::string> walk(const std::string& listing, long first_area,
                              const AreaMarkers& markers) {
  write_file("L.TXT", listing);
  ListingReader reader = ListingReader::open_listing("L.TXT");
  AreaList areas = AreaList::open_read_only();
  AreaSplitter splitter(reader, areas, first_area, markers);
  std::vector<std::string> steps;
  for (;;) {
    const AreaStep step = splitter.next();
    const std::string text(splitter.text());
    switch (step) {
      case AreaStep::line:
        steps.push_back("line " + text);
        break;
      case AreaStep::area_begun:
        steps.push_back("begin " + std::to_string(splitter.area()) + "/" +
                        std::to_string(splitter.area_index()));
        break;
      case AreaStep::after_marker:
        steps.push_back("after " + text);
        break;
      case AreaStep::header_line:
        steps.push_back("header " + text);
        break;
      case AreaStep::marker:
        steps.push_back("marker " + text);
        break;
      case AreaStep::past_last:
        steps.push_back("past " + text);
        return steps;
      case AreaStep::end:
        steps.push_back("end");
        return steps;
    }
  }
}

using Steps = std::vector<std::string>;

TEST(AreaSplitter, MarkersTheLineAfterThemAndHeaderLines) {
  TempDir dir;
  // Area 2 skips one header line, area 3 two; area 1 none.
  write_file("Arealist.Dat",
             area_record("One", 0) + area_record("Two", 1) + area_record("Three", 2));
  const std::string listing =
      "before\r\n**** Two\r\n\r\n**** Inner\r\nA.ZIP\r\n"
      "**** Three\r\nruler\r\nh1\r\nh2\r\nB.ZIP";
  const AreaMarkers plain{wildcat_marker_title, nullptr, false};
  const AreaMarkers names{wildcat_marker_title, nullptr, true};
  // Without /A, "**** Inner" is a marker; area 3's two header lines then
  // hide the marker "**** Three".
  EXPECT_EQ(walk(listing, 2, plain),
            (Steps{"begin 2/0", "header before", "marker Two", "begin 2/1", "header ",
                   "marker Inner", "begin 3/2", "header A.ZIP", "header **** Three", "line ruler",
                   "line h1", "line h2", "line B.ZIP", "end"}));
  // With /A the line after a marker goes first, then the header lines.
  EXPECT_EQ(walk(listing, 2, names),
            (Steps{"begin 2/0", "header before", "marker Two", "begin 2/1", "after ",
                   "header **** Inner", "line A.ZIP", "marker Three", "begin 3/2", "after ruler",
                   "header h1", "header h2", "line B.ZIP", "end"}));
  // Without markers the listing is one area.
  EXPECT_EQ(walk("**** Two\r\nA.ZIP\r\n", 1, AreaMarkers{}),
            (Steps{"begin 1/0", "line **** Two", "line A.ZIP", "end"}));
}

TEST(AreaSplitter, ANegativeHeaderCountPassesOverTheRest) {
  TempDir dir;
  write_file("Arealist.Dat", area_record("One", -1));
  EXPECT_EQ(walk("a\r\n**** B\r\nc\r\n", 1, AreaMarkers{wildcat_marker_title, nullptr, false}),
            (Steps{"begin 1/0", "header a", "header **** B", "header c", "end"}));
}

TEST(AreaSplitter, AMarkerPastTheLastAreaNumberEndsTheWalk) {
  TempDir dir;
  const AreaMarkers markers{wildcat_marker_title, nullptr, false};
  EXPECT_EQ(walk("**** A\r\nx\r\n**** B\r\ny\r\n", kMaxAreaNumber, markers),
            (Steps{"begin 32767/0", "marker A", "begin 32767/1", "line x", "past B"}));
  // A marker as the listing's last line still begins its area; /A then
  // finds no line after it.
  EXPECT_EQ(walk("x\r\n**** A", 4, AreaMarkers{wildcat_marker_title, nullptr, true}),
            (Steps{"begin 4/0", "line x", "marker A", "begin 4/1", "end"}));
}

}  // namespace
}  // namespace ruk
