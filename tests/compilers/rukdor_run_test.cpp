// rukdor runs in a scratch directory: filler records, replacing an earlier
// compile, the command line, Esc, the area list left alone, plain lines, and
// its failures.
#include "rukdor_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "compiler_test_support.h"

namespace ruk {
namespace {

using namespace ruk::testing;

std::string entry(int i) {
  return pad("F" + std::to_string(i) + ".ZIP", 13) + "   12345  03-15-93  file " +
         std::to_string(i) + "\r\n";
}
std::string stored(int i) {
  // 12345 bytes end in column 21: the size column (14-20) holds 1234.
  return record("F" + std::to_string(i) + ".ZIP", "  12", "Mar 93", "file " + std::to_string(i),
                12);
}
std::string listing_of(int lines) {
  std::string s;
  for (int i = 1; i <= lines; ++i) s += entry(i);
  return s;
}
std::vector<std::string> stored_then_fillers(int lines, int fillers) {
  std::vector<std::string> r;
  for (int i = 1; i <= lines; ++i) r.push_back(stored(i));
  for (int i = 0; i < fillers; ++i) r.push_back(filler());
  return r;
}

class RukdorRun : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args) {
    return run_like_main(run_rukdor, rukdor_usage(), console, args);
  }
  TempDir dir;
  TestConsole console;
};

TEST_F(RukdorRun, FillerRecordsPadACompleteRunToEight) {
  const std::pair<int, int> cases[] = {{0, 8}, {3, 5}, {7, 1}, {8, 0}, {20, 0}};
  for (const auto& [lines, fillers] : cases) {
    write_file("GAMES.TXT", listing_of(lines));
    EXPECT_EQ(run({"GAMES.TXT", "5"}).status, 0);
    EXPECT_EQ(records_of("Dir5a"), stored_then_fillers(lines, fillers)) << lines << " lines";
  }
  // The 20-line compile above is replaced whole by a 10-line one.
  write_file("GAMES.TXT", listing_of(10));
  EXPECT_EQ(run({"GAMES.TXT", "5"}).status, 0);
  EXPECT_EQ(records_of("Dir5a").size(), 10u);
}

TEST_F(RukdorRun, EscStoresItsLineAndIsCompleteWithFillersOnlyAtTheLastLine) {
  // The keyboard is polled at the run's first line (and then by time).
  write_file("L.LST", listing_of(6));
  console.press(key::kEsc);
  RunResult r = run({"L.LST", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(records_of("Dir1a"), stored_then_fillers(1, 0));
  EXPECT_EQ(console.text(22, 1, 9), "Aborted. ");
  // Esc at the last line: that line is stored, the run complete, with fillers.
  console.keys.clear();
  console.press(key::kEsc);
  write_file("L.LST", listing_of(1));
  r = run({"L.LST", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(records_of("Dir1a"), stored_then_fillers(1, 7));
  EXPECT_EQ(console.text(22, 1, 9), "All done!");
  EXPECT_EQ(console.text(12, 16, 19), "100%");
}

TEST_F(RukdorRun, ReadsTheAreaListWhateverItsCaseAndNeverWritesIt) {
  const std::string areas = area_record("One", 0) + area_record("Two", 1);
  write_file("AREALIST.DAT", areas);
  write_file("DIR2A", std::string(160, 'x'));  // an earlier compile, spelt otherwise
  write_file("L.LST", "header\r\n" + entry(1));
  const RunResult r = run({"l.lst", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file("AREALIST.DAT"), areas);
  // Replaced under the name it has: AREALIST.DAT, L.LST and DIR2A (with
  // its full data under that name), no second area list.
  EXPECT_EQ(records_of("DIR2A"), stored_then_fillers(1, 7));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"AREALIST.DAT", "DIR2A", "DIR2A.full", "L.LST"}));
  EXPECT_EQ(console.text(5, 16, 18), "Two");
  EXPECT_EQ(console.text(6, 16, 36), "L.LST       ] [DIR2  ");
}

TEST_F(RukdorRun, WithoutATerminalItPrintsPlainLines) {
  console.terminal = false;
  write_file("L.LST", listing_of(2));
  RunResult r = run({"L.LST", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Area 3:  -> Dir3a: 2 files, 0 continuation lines, 0 lines passed over\nAll done!\n");
  EXPECT_FALSE(exists("Arealist.Dat"));  // only read: never created
  r = run({"  "});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, usage_plain_text(rukdor_usage(), std::nullopt));
}

TEST_F(RukdorRun, NoDirectoryNumberIsFailure63AndTouchesNothing) {
  write_file("GAMES.TXT", listing_of(3));
  write_file("Dir0a", stored(1));
  const RunResult r = run({"GAMES.TXT"});
  EXPECT_EQ(r.failure, 63);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir0a", "GAMES.TXT"}));
  EXPECT_EQ(read_file("Dir0a"), stored(1));
  EXPECT_EQ(console.text(1), pad("RUKDOR Rukanda Data Maker (for PCBoard) v1.15", 80));
  EXPECT_EQ(console.text(5), pad("*** Error 63 ***", 80));
  EXPECT_EQ(console.text(6, 1, 39), "Syntax: RUKDOR [Filename] [Directory #]");
}

TEST_F(RukdorRun, MissingListingIsFailure53AndKeepsTheCompiledListing) {
  write_file("Dir4a", stored(1));
  const RunResult r = run({"NONE.LST", "4"});
  EXPECT_EQ(r.failure, 53);
  EXPECT_EQ(console.text(5), pad("*** Error 53 ***", 80));
  EXPECT_EQ(read_file("Dir4a"), stored(1));
  EXPECT_FALSE(exists("NONE.LST"));
  EXPECT_FALSE(exists("Arealist.Dat"));
}

TEST_F(RukdorRun, ADirectoryNumberThatIsNoPlainWholeNumberFails63AndOneTooLargeFails6) {
  write_file("L.LST", listing_of(1));
  EXPECT_EQ(run({"L.LST", "2.5"}).failure, 63);
  EXPECT_EQ(run({"L.LST", "1e99999999999"}).failure, 63);
  EXPECT_EQ(run({"L.LST", "4294967297"}).failure, 6);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"L.LST"}));
}

}  // namespace
}  // namespace ruk
