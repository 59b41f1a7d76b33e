// The layout detection on the real listings of tests/compilers/fixtures:
// each is found to be the layout it was written in, and most of its entry
// lines fit it (every entry line of these listings does).
#include "layout_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "listing_reader.h"

namespace ruk {
namespace {

struct Detected {
  const char* listing;
  const char* layout;
  long fitting;  // lines that fit it exactly
};

TEST(LayoutDetection, FindsTheLayoutOfEveryRealListing) {
  const Detected cases[] = {
      {"pcb-dir-sample1.txt", "pcboard", 329},
      {"pcb-dir-sample2.txt", "pcboard", 218},
      {"pcb-dir-sample3.txt", "pcboard", 71},
      {"pcb-style-variant-sample4.txt", "pcboard-2dates", 48},
      {"pcb-dir-capture-sample5.txt", "pcboard", 99},
      {"wildcat-master-sample1.txt", "wildcat-nodate", 237},
      {"wildcat-master-sample2.txt", "wildcat-nodate", 349},
      {"wildcat-master-sample3.txt", "wildcat-nodate", 231},
      {"ksize-dated-master-sample2.txt", "numbered", 198},
      {"ksize-colon-list-sample1.txt", "colon-k", 43},
  };
  for (const Detected& c : cases) {
    ListingReader reader =
        ListingReader::open_listing(std::string(RUK_COMPILER_FIXTURES) + "/" + c.listing);
    LayoutDetector detector;
    ListingLine line;
    while (reader.next_line(line)) detector.add(line.text());
    const Layout& found = detector.best(wildcat_layout());
    EXPECT_EQ(found.name, c.layout) << c.listing;
    EXPECT_EQ(detector.fitting(found), c.fitting) << c.listing;
  }
}

TEST(LayoutDetection, NoFittingLineLeavesTheCompilersOwnLayout) {
  LayoutDetector detector;
  for (const char* line : {"", "Files of the month", "=========="}) detector.add(line);
  EXPECT_EQ(&detector.best(pcboard_layout()), &pcboard_layout());
  EXPECT_EQ(&detector.best(wildcat_layout()), &wildcat_layout());
  detector.add("GAMES.ZIP     219k 03/15/93 Card games");
  EXPECT_EQ(&detector.best(pcboard_layout()), &wildcat_layout());
  detector.reset();
  EXPECT_EQ(&detector.best(pcboard_layout()), &pcboard_layout());
}

}  // namespace
}  // namespace ruk
