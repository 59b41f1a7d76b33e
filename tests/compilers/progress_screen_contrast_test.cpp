// The progress screen's texts reach a contrast of 3:1 in the VGA palette
// (the pairs and their ratios are printed for the build log).
#include <gtest/gtest.h>

#include "compiler_test_support.h"
#include "contrast.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

TEST(ProgressScreenContrast, EveryTextReachesThreeToOne) {
  TempDir dir;
  write_file("GAMES.LST", "GAMES.ZIP     219k 03/15/93 Card games\r\n");
  write_file("Arealist.Dat", area_record("Games", 0));
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"games.lst", "1"});
  ASSERT_EQ(r.status, 0);
  ColourPairs pairs;
  add_text_colour_pairs(console.screen(), pairs);
  EXPECT_EQ(pairs_below("progress screen", pairs), "");
}

}  // namespace
}  // namespace ruk
