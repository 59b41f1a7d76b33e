// rukms runs in a scratch directory: the command line, master listings with
// /L and /A, the area list, plain lines without a terminal, Esc, and the
// failures a run can meet.
#include "rukms_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "compiler_test_support.h"

namespace ruk {
namespace {

using namespace ruk::testing;

std::string entry(const std::string& name, const std::string& description = "d") {
  return pad(name, 12) + "    1k 03/15/93 " + description + "\r\n";
}
std::string stored(const std::string& name, const std::string& description = "d") {
  return record(name, "   1", "Mar 93", description, 1);
}

class RukmsRun : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args) {
    return run_like_main(run_rukms, rukms_usage(), console, args);
  }
  TempDir dir;
  TestConsole console;
};

const std::string kMaster =
    "File listing date: 03/15/93\r\n\r\n"
    "**** Games\r\n\r\n" +
    entry("CHESS.ZIP") + entry("GO.ZIP") +
    "\r\n"
    "**** Utilities\r\n" +
    entry("PKZIP.EXE") + entry("ARJ.EXE");

TEST_F(RukmsRun, MasterListingWithLAndAFillsAreasAndTheAreaList) {
  write_file("MASTER.LST", kMaster);
  // Areas 2 and 3 exist; area 3 has its own header-line count, which /A keeps.
  write_file("Arealist.Dat", area_record("One", 0) + area_record("Old two", 0) +
                                 area_record("Old three", 1) + area_record("Four", 0));
  const RunResult r = run({"MASTER.LST", "2", "/L", "/A"});
  EXPECT_EQ(r.status, 0);
  // The line after each marker is skipped: for Utilities that is PKZIP.EXE,
  // and area 3's own skip_lines of 1 then passes over ARJ.EXE too.
  EXPECT_EQ(records_of("Dir2a"), (std::vector<std::string>{stored("CHESS.ZIP"), stored("GO.ZIP")}));
  EXPECT_TRUE(records_of("Dir3a").empty());
  EXPECT_TRUE(exists("Dir3a"));
  EXPECT_EQ(records_of("Arealist.Dat", 44),
            (std::vector<std::string>{area_record("One", 0), area_record("Games", 0),
                                      area_record("Utilities", 1), area_record("Four", 0)}));
}

TEST_F(RukmsRun, LWithoutACompilesTheLineAfterAMarkerAndLeavesTheAreaList) {
  write_file("MASTER.LST", kMaster + "**** Last, no entries\r\n");
  write_file("Dir9a", std::string(800, 'x'));
  const RunResult r = run({"master.lst", "7", "/l"});
  EXPECT_EQ(r.status, 3);  // area 9 kept (see below)
  // Lines before the first marker are dropped: it names area 7 itself.
  EXPECT_EQ(records_of("Dir7a"), (std::vector<std::string>{stored("CHESS.ZIP"), stored("GO.ZIP")}));
  EXPECT_EQ(records_of("Dir8a"),
            (std::vector<std::string>{stored("PKZIP.EXE"), stored("ARJ.EXE")}));
  // A marker as the last line still starts its area; as it reads no entry,
  // the area's files are kept, and only --force empties it.
  EXPECT_EQ(read_file("Dir9a"), std::string(800, 'x'));
  EXPECT_EQ(run({"--force", "master.lst", "7", "/l"}).status, 0);
  EXPECT_TRUE(exists("Dir9a"));
  EXPECT_TRUE(records_of("Dir9a").empty());
  // Without /A the area list is only read: a missing one is not created.
  EXPECT_FALSE(exists("Arealist.Dat"));
}

TEST_F(RukmsRun, OptionsStandInWordsThreeAndFourInEitherOrderAndCase) {
  write_file("M.LST", kMaster);
  struct Case {
    std::vector<std::string> args;
    bool markers, names;
  };
  const Case cases[] = {
      {{"M.LST", "1", "/A", "/L"}, true, true},
      {{"M.LST", "1", "/a", "/l"}, true, true},
      {{"M.LST", "1", "/L"}, true, false},
      {{"M.LST", "1", "/A"}, false, false},     // /A alone: markers are not looked for
      {{"M.LST", "1", "", "/L"}, true, false},  // two blanks give an empty word, which is none
  };
  for (const Case& c : cases) {
    std::filesystem::remove("Arealist.Dat");
    std::filesystem::remove("Dir2a");
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(exists("Dir2a"), c.markers) << c.args.back();
    EXPECT_EQ(read_file("Arealist.Dat").size(), c.names ? 88u : 0u) << c.args.back();
  }
}

TEST_F(RukmsRun, AnyOtherWordAfterTheAreaNumberIsFailure5AndTouchesNothing) {
  write_file("M.LST", kMaster);
  const std::vector<std::string> cases[] = {
      {"M.LST", "1", "x", "/L"}, {"M.LST", "1", "/L", "y"},       {"M.LST", "1", "/L/A"},
      {"M.LST", "1", "/X"},      {"M.LST", "1", "/L", "/A", "z"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(run(args).failure, 5) << args.back();
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"M.LST"})) << args.back();
  }
}

TEST_F(RukmsRun, MarkersAreFoundInColumnsOneToSevenOnly) {
  write_file("M.LST", "      **** Seven\r\n" + entry("A.ZIP") + "       **** Eight\r\n" +
                          entry("B.ZIP") + "***** Stars\r\n" + entry("C.ZIP") + "**** \r\n" +
                          "skipped\r\n");
  const RunResult r = run({"M.LST", "1", "/L", "/A"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(records_of("Arealist.Dat", 44),
            (std::vector<std::string>{area_record("Seven", 0), area_record("Stars", 0),
                                      area_record("", 0)}));
  // The marker beginning in column 8 is an ordinary (rejected) line.
  EXPECT_EQ(records_of("Dir1a"), std::vector<std::string>{stored("B.ZIP")});
  EXPECT_TRUE(records_of("Dir2a").empty());
  EXPECT_TRUE(records_of("Dir3a").empty());
}

TEST_F(RukmsRun, AreaTitlesAreCutAt42) {
  const std::string fifty(50, 'T');
  write_file("M.LST", "**** " + fifty + "\r\n\r\n" + entry("A.ZIP"));
  EXPECT_EQ(run({"M.LST", "3", "/L", "/A"}).status, 0);
  EXPECT_EQ(read_file("Arealist.Dat"), std::string(88, '\0') + area_record(fifty, 0));
}

TEST_F(RukmsRun, EmptyOrBlankCommandLineShowsTheUsageScreenWithoutError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"   "}}) {
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(console.text(1), pad("RUKMS Rukanda Data Maker (for Wildcat!) v1.05", 80));
    EXPECT_EQ(console.text(5), std::string(80, ' '));
    EXPECT_EQ(console.text(6, 1, 48), "Syntax: RUKMS [Filename] [Directory #] [/L] [/A]");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(RukmsRun, WithoutATerminalItPrintsPlainLines) {
  console.terminal = false;
  write_file("M.LST", kMaster);
  write_file("Arealist.Dat", area_record("Old", 0));
  RunResult r = run({"M.LST", "1", "/L", "/A"});
  EXPECT_EQ(r.status, 0);
  // Each area's line once it has ended, with its counts; the lines before
  // the first marker are no area of their own. (PKZIP.EXE, right after the
  // second marker, is the line /A passes over: its warning goes to standard
  // error.)
  EXPECT_EQ(r.out,
            "Area 1: Games -> Dir1a: 2 files, 0 continuation lines, 2 lines passed over\n"
            "Area 2: Utilities -> Dir2a: 1 file, 0 continuation lines, 0 lines passed over\n"
            "All done!\n");
  EXPECT_EQ(console.frames, 0);
  r = run({});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, usage_plain_text(rukms_usage(), std::nullopt));
}

TEST_F(RukmsRun, EscStoresTheLineItIsSeenOnAndIsCompleteOnlyAtTheLast) {
  // The keyboard is polled at the run's first line, entry or not (and then
  // by time): an Esc waiting when the run starts is seen there.
  const std::string headings = "\r\n" + std::string("-- New uploads --\r\n") + "\r\n";
  const struct {
    std::string listing;
    std::vector<std::string> records;
    int status;
  } cases[] = {
      {entry("A.ZIP") + entry("B.ZIP") + entry("C.ZIP"), {stored("A.ZIP")}, 1},
      {entry("A.ZIP"), {stored("A.ZIP")}, 0},
      // Esc before the first entry: the area's files (A.ZIP) are kept.
      {headings + entry("B.ZIP"), {stored("A.ZIP")}, 1},
  };
  for (const auto& c : cases) {
    write_file("L.LST", c.listing);
    console.keys.clear();
    console.press(key::kEsc);
    const RunResult r = run({"L.LST", "1"});
    EXPECT_EQ(r.status, c.status) << c.listing;
    EXPECT_EQ(records_of("Dir1a"), c.records) << c.listing;
    EXPECT_EQ(console.text(22, 1, 9), c.status == 0 ? "All done!" : "Aborted. ") << c.listing;
  }
}

TEST_F(RukmsRun, EscOnAMarkerLineStopsBeforeTheNextAreaIsTouched) {
  write_file("M.LST", "**** A\r\n" + entry("A.ZIP") + "**** B\r\n" + entry("B.ZIP"));
  write_file("Dir2a", stored("OLD.ZIP"));
  console.press(key::kEsc);
  const RunResult r = run({"M.LST", "1", "/L"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(records_of("Dir1a"), std::vector<std::string>{});
  EXPECT_EQ(read_file("Dir2a"), stored("OLD.ZIP"));
}

// --- failures: each shows the usage screen with its error line

void expect_error_screen(const TestConsole& console, int number) {
  EXPECT_EQ(console.text(1, 1, 45), "RUKMS Rukanda Data Maker (for Wildcat!) v1.05");
  const std::string line = "*** Error " + std::to_string(number) + " ***";
  EXPECT_EQ(console.text(5), pad(line, 80));
  EXPECT_EQ(console.screen().cell(5, 1).fg, colour::kLightRed);
  EXPECT_EQ(console.text(6, 1, 6), "Syntax");
}

TEST_F(RukmsRun, MissingListingIsFailure53AndTouchesNothing) {
  write_file("Dir1a", stored("OLD.ZIP"));
  write_file("Arealist.Dat", area_record("Kept", 0));
  const RunResult r = run({"NOPE.LST", "1", "/L", "/A"});
  EXPECT_EQ(r.failure, 53);
  EXPECT_EQ(r.status, 2);
  expect_error_screen(console, 53);
  EXPECT_EQ(read_file("Dir1a"), stored("OLD.ZIP"));
  EXPECT_EQ(read_file("Arealist.Dat"), area_record("Kept", 0));
  EXPECT_FALSE(exists("NOPE.LST"));
}

TEST_F(RukmsRun, TwoBlanksGiveNoAreaNumberAndFailure63BeforeAnyFileIsTouched) {
  write_file("M.LST", entry("A.ZIP"));
  write_file("Dir0a", stored("OLD.ZIP"));
  const RunResult r = run({"M.LST  1 /L"});
  EXPECT_EQ(r.failure, 63);
  expect_error_screen(console, 63);
  EXPECT_EQ(read_file("Dir0a"), stored("OLD.ZIP"));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir0a", "M.LST"}));
}

TEST_F(RukmsRun, AnAreaNumberTooLargeIsFailure6) {
  write_file("M.LST", entry("A.ZIP"));
  RunResult r = run({"M.LST", "99999999999"});
  EXPECT_EQ(r.failure, 6);
  expect_error_screen(console, 6);
  // Counting past the last area number with /L: the areas finished stay.
  write_file("M.LST", "**** A\r\n" + entry("A.ZIP") + "**** B\r\n" + entry("B.ZIP"));
  r = run({"M.LST", "32767", "/L"});
  EXPECT_EQ(r.failure, 6);
  EXPECT_EQ(records_of("Dir32767a"), std::vector<std::string>{stored("A.ZIP")});
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir32767a", "Dir32767a.full", "M.LST"}));
}

// Runs rukms in a forked child (so that limits and identities stay there);
// the child's exit status is the failure number, or 0 when the usage screen
// did not show the error line.
int failure_in_child(const std::function<void()>& prepare, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    prepare();
    TestConsole console;
    const RunResult r = run_like_main(run_rukms, rukms_usage(), console, args);
    const int n = r.failure.value_or(0);
    const bool shown = console.text(5).rfind("*** Error " + std::to_string(n) + " ***", 0) == 0;
    ::_exit(shown ? n : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RukmsRun, AFullDiskIsFailure61AndTheOldAreaStays) {
  std::string listing;
  for (int i = 0; i < 200; ++i) listing += entry("F" + std::to_string(i) + ".ZIP");
  write_file("L.LST", listing);
  write_file("Dir1a", stored("OLD.ZIP"));
  const int n = failure_in_child(
      [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4000, 4000};  // room for 50 records
        ::setrlimit(RLIMIT_FSIZE, &limit);
      },
      {"L.LST", "1"});
  EXPECT_EQ(n, 61);
  EXPECT_EQ(read_file("Dir1a"), stored("OLD.ZIP"));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"Dir1a", "L.LST"}));
}

TEST_F(RukmsRun, AReadOnlyDirectoryIsFailure70) {
  write_file("L.LST", entry("A.ZIP"));
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  std::filesystem::permissions("L.LST", std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  const int n = failure_in_child(
      [this] {
        // Root writes anywhere: the child becomes an ordinary user for whom
        // the directory is read-only; an ordinary user loses the write bit.
        if (::geteuid() == 0) {
          if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        } else {
          std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                       std::filesystem::perm_options::remove);
        }
      },
      {"L.LST", "1"});
  EXPECT_EQ(n, 70);
  EXPECT_FALSE(exists("Dir1a"));
}

}  // namespace
}  // namespace ruk
