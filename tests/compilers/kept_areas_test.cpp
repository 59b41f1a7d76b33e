// A compile that reads no entry for an area that holds files leaves the
// area as it is, says why and ends with status 3; --force empties it. An
// area that holds no files (missing, or filler records only) is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "rukdor_run.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

const std::string kProse = "Welcome to the Games BBS!\r\nCall again soon.\r\n";
const std::string kHeld =
    record("OLD.ZIP", "  12", "Mar 93", "an old file", 12) + record("", "", "", "more of it", 0);

struct DorRun {
  int status;
  std::string out;
  std::string errors;
};

DorRun rukdor(const std::vector<std::string>& args) {
  TestConsole console;
  console.terminal = false;
  StringOutput out, errors;
  const int status = run_rukdor_with_errors(console, args, out, errors);
  return {status, out.text(), errors.text()};
}

TEST(KeptAreas, NoEntryReadKeepsTheFilesUntilForced) {
  TempDir dir;
  write_file("GAMES.TXT", kProse);
  write_file("Dir1a", kHeld);
  for (const std::string layout : {"auto", "pcboard"}) {
    const DorRun r = rukdor({"--layout", layout, "GAMES.TXT", "1"});
    EXPECT_EQ(r.status, 3) << layout;
    EXPECT_EQ(r.errors,
              "no line of GAMES.TXT was read as an entry: area 1 kept (1 file; --force empties "
              "it)\n")
        << layout;
    EXPECT_EQ(read_file("Dir1a"), kHeld) << layout;
  }
  // --check says what the compile would do, and writes nothing.
  TestConsole console;
  const RunResult check = run_like_main(run_rukdor, rukdor_usage(), console,
                                        {"--check", "--layout", "auto", "GAMES.TXT", "1"});
  EXPECT_NE(check.out.find("area 1 would be kept (1 file; --force empties it)\n"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(read_file("Dir1a"), kHeld);

  const DorRun forced = rukdor({"--force", "--layout", "auto", "GAMES.TXT", "1"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(records_of("Dir1a"), std::vector<std::string>(8, filler()));
  // Filler records hold no file: the next empty compile replaces them.
  EXPECT_EQ(rukdor({"--layout", "auto", "GAMES.TXT", "1"}).status, 0);
}

// In a master listing only the empty area is kept; the others are
// compiled, and the run ends with status 3.
TEST(KeptAreas, MasterListingKeepsOnlyItsEmptyArea) {
  TempDir dir;
  const std::string entry = "A.ZIP           1k 03/15/93 a\r\n";
  write_file("M.LST", "**** Games\r\n" + entry + "**** Empty\r\n" + kProse);
  write_file("Dir2a", kHeld);
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"M.LST", "1", "/L"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(records_of("Dir1a"),
            std::vector<std::string>{record("A.ZIP", "   1", "Mar 93", "a", 1)});
  EXPECT_EQ(read_file("Dir2a"), kHeld);
  EXPECT_EQ(
      run_like_main(run_rukms, rukms_usage(), console, {"--force", "M.LST", "1", "/L"}).status, 0);
  EXPECT_TRUE(records_of("Dir2a").empty());
}

// --check advises a command only when it stores files.
TEST(KeptAreas, CheckAdvisesOnlyACommandThatStoresFiles) {
  TempDir dir;
  write_file("P.TXT", kProse);
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"--check", "P.TXT", "1"});
  EXPECT_EQ(r.out.find("To compile it"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 1: not read as an entry: Welcome to the Games BBS!\n"
                       "line 2: not read as an entry: Call again soon.\n"
                       "Nothing to compile: no reading finds an entry in the listing\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace ruk
