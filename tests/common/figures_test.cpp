// The one rule a size and a download time are shown by, on every screen.
#include "figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "file_records.h"

namespace ruk {
namespace {

TEST(Figures, SizesMoveUpAUnitRoundedUp) {
  const struct {
    std::uint64_t bytes;
    const char* shown;
  } cases[] = {
      {0, "0K"},
      {1, "1K"},  // a file of a byte or more is at least 1K
      {386, "1K"},
      {1024, "1K"},
      {1025, "2K"},
      {900000, "879K"},
      {9999ULL * 1024, "9999K"},
      {9999ULL * 1024 + 1, "10M"},  // the compilers' own unit form
      {999ULL << 20, "999M"},
      {(999ULL << 20) + 1, "1.0G"},
      {5421137920ULL, "5.1G"},  // 5294080K
      {(10ULL << 30) - (1ULL << 25), "10G"},
      {999ULL << 30, "999G"},
      {(999ULL << 30) + 1, "1.0T"},
      {~0ULL, "65536T"},  // beyond any disk: no overflow
  };
  for (const auto& c : cases) EXPECT_EQ(size_figure(c.bytes).text(), c.shown) << c.bytes;
}

TEST(Figures, TimesAtTenBitsAByteMoveUpAUnitRoundedUp) {
  const struct {
    std::uint64_t bytes;
    long bps;
    const char* shown;
  } cases[] = {
      {0, 19200, "0.0 min"},
      {3072, 19200, "0.1 min"},    // 1.6 s: never shown as nothing
      {900000, 19200, "7.9 min"},  // 7.8125 min
      {92160, 19200, "0.8 min"},   // 90K: 0.8 min on every screen
      {250880, 1200, "34.9 min"},  // 245K
      {6000ULL * 1024, 1200, "14.3 hr"},
      {5421137920ULL, 115200, "5.5 day"},
      {999ULL << 30, 1200, "283.3 yr"},
      {1024, 0, "0.1 min"},  // no speed given: 19,200
  };
  for (const auto& c : cases)
    EXPECT_EQ(time_figure(c.bytes, c.bps).text(), c.shown) << c.bytes << " at " << c.bps;
}

// The time a batch needs is rounded up and the time left down, so that a
// refusal never says the two as one figure.
TEST(Figures, TimeLeftIsRoundedDownAndNeverReadsAsTheTimeNeeded) {
  EXPECT_EQ(time_left_figure(102).text(), "1.7 min");
  EXPECT_EQ(time_left_figure(101.9).text(), "1.6 min");
  EXPECT_EQ(time_left_figure(3600).text(), "1.0 hr");
  EXPECT_EQ(time_left_figure(-5).text(), "0.0 min");
  for (const std::uint64_t bytes : {240000ULL, 245760ULL, 250000ULL}) {
    const double needs = send_seconds(bytes, 19200);
    for (const double short_by : {0.01, 0.5, 3.0}) {
      const double left = needs - short_by;
      EXPECT_NE(time_figure(bytes, 19200).text(), time_left_figure(left).text())
          << bytes << " bytes, " << left << " s left";
    }
  }
}

TEST(Figures, FileBytesAreTheFullDataWhereKnownElseTheRecordsK) {
  const FileRecord r = testing::entry("A.ZIP", " 900", "Mar 93", "a", 900);
  FullData full;
  EXPECT_EQ(file_bytes(r, full), 900U * 1024);
  full.bytes = 900000;
  EXPECT_EQ(file_bytes(r, full), 900000U);
  // The unit form counts its unit; a blank size none.
  EXPECT_EQ(file_bytes(testing::entry("B.ISO", "700M", "Mar 93", "b", 32767), {}), 700ULL << 20);
  EXPECT_EQ(file_bytes(testing::entry("", "", "", "more"), {}), 0U);
}

}  // namespace
}  // namespace ruk
