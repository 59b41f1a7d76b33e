// The compilers' report, --check, --strict and --layout, run as the real
// programs without a terminal (standard output and error read back from
// files) and in-process on a test console for the progress screen's rows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "pty_rows.h"
#include "pty_session.h"
#include "rukdor_run.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// The program run in the current directory with `args`, standard input
// from /dev/null and its output kept apart from the directory's files.
Ran run_program(const char* program, const std::string& args, const TempDir& outputs) {
  const std::string out = (outputs.path() / "out").string();
  const std::string err = (outputs.path() / "err").string();
  const std::string command =
      "'" + std::string(program) + "' " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
}

std::string fixture(const std::string& name) {
  return read_file(std::string(RUK_COMPILER_FIXTURES) + "/" + name);
}

// A Wildcat! line in the columns the usage screen gives.
std::string wildcat(const std::string& name, const std::string& size, const std::string& date,
                    const std::string& description) {
  return pad(name, 12) + " " + std::string(4 - size.size(), ' ') + size + "k " + pad(date, 8) +
         " " + description;
}

// A master listing with one line of each kind of warning, and a heading.
const std::string kBefore = wildcat("GAMES.ZIP", "219", "03/15/93", "Card games");
const std::string kAfter = wildcat("CHESS.ZIP", "12", "03/15/93", "Chess");
const std::string kNoMonth = wildcat("GO.ZIP", "5", "13/15/93", "Go");
const std::string kNoSize = wildcat("ODD.ZIP", "x1", "03/15/93", "Odd");
// A heading with a full stop in its name columns but no size is stored like
// an entry, yet it is no entry-like line: its loss is not reported.
const std::string kMaster = "Updated 3.93\r\n" +  //
                            kBefore + "\r\n" +    // before the first marker
                            "**** Games\r\n" +    //
                            kAfter + "\r\n" +     // right after the marker: /A skips it
                            kNoMonth + "\r\n" + "Board games\r\n" +  // a heading
                            kNoSize + "\r\n";

const std::string kMasterWarnings =
    "line 2: entry dropped before the first area marker: " + kBefore + "\n" +
    "line 4: entry dropped right after an area marker: " + kAfter + "\n" +
    "line 5: date with no month number: " + kNoMonth + "\n" +
    "line 7: size that is no number: " + kNoSize + "\n";

TEST(CompilerReportRun, PlainLinesAndWarningsOfEachKind) {
  TempDir outputs, dir;  // the programs run in `dir`
  write_file("M.LST", kMaster);
  Ran r = run_program(RUKMS_PATH, "M.LST 1 /L /A", outputs);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Area 1: Games -> Dir1a: 2 files, 0 continuation lines, 1 line passed over\n"
            "All done!\n");
  EXPECT_EQ(r.err, kMasterWarnings);
  EXPECT_EQ(records_of("Dir1a").size(), 2u);
  // --strict: the same files, status 3.
  r = run_program(RUKMS_PATH, "--strict M.LST 1 /L /A", outputs);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(records_of("Dir1a").size(), 2u);

  // rukdor: the header lines skipped are passed over, continuation lines
  // counted; a clean listing has no warnings, and --strict then exits 0.
  write_file("Arealist.Dat", area_record("Games", 1));
  const std::string games = pad("GAMES.ZIP", 12) + "   219000  03-15-93  Card games";
  write_file("G.TXT", "NAME         SIZE     DATE    DESCRIPTION\r\n" + games + "\r\n" +
                          std::string(31, ' ') + "| and more\r\n");
  r = run_program(RUKDOR_PATH, "G.TXT 1 --strict", outputs);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Area 1: Games -> Dir1a: 1 file, 1 continuation line, 1 line passed over\n"
            "All done!\n");
  EXPECT_EQ(r.err, "");
}

TEST(CompilerReportRun, TenOfAKindThenHowManyMore) {
  TempDir outputs, dir;  // the programs run in `dir`
  std::string listing;
  for (int i = 1; i <= 12; ++i)
    listing += wildcat("F" + std::to_string(i) + ".ZIP", "1", "xx/xx/93", "f") + "\r\n";
  write_file("L.LST", listing);
  const Ran r = run_program(RUKMS_PATH, "L.LST 1", outputs);
  EXPECT_EQ(r.status, 0);
  const auto tail = r.err.substr(r.err.find("line 10:"));
  EXPECT_EQ(tail,
            "line 10: date with no month number: " + wildcat("F10.ZIP", "1", "xx/xx/93", "f") +
                "\n"
                "... and 2 more: date with no month number\n");
}

TEST(CompilerReportRun, CheckWritesNothingAndTellsTheLayoutAndTheCommand) {
  TempDir outputs, dir;  // the programs run in `dir`
  write_file("M.LST", kMaster);
  Ran r = run_program(RUKMS_PATH, "M.LST 1 /L /A --check", outputs);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Area 1: Games -> Dir1a: 2 files, 0 continuation lines, 1 line passed over\n" +
                       kMasterWarnings +
                       "Layout seen: wildcat (name 1-12, size in K 14-17 and \"k\", date MM/DD/YY "
                       "20-27, description from 29)\n"
                       "To compile it: rukms --layout wildcat M.LST 1 /L /A\n");
  EXPECT_EQ(r.err, "");
  const std::set<std::string> listing_only{"M.LST"};
  EXPECT_EQ(dir.entries(), listing_only);  // no compiled listing, no area list
  r = run_program(RUKMS_PATH, "--check --strict M.LST 1 /L /A", outputs);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(dir.entries(), listing_only);

  // Areas of different layouts: each area's, and --layout auto.
  write_file("MIX.LST",
             "**** Old\r\n"
             "1800.ZIP        7k Free BBS numbers to call.\r\n"
             "**** New\r\n" +
                 kBefore + "\r\n");
  r = run_program(RUKMS_PATH, "--check MIX.LST 4 /L", outputs);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(r.out.find("Layout")),
            "Layout seen in area 4: wildcat-nodate\n"
            "Layout seen in area 5: wildcat\n"
            "To compile it: rukms --layout auto MIX.LST 4 /L\n");
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"M.LST", "MIX.LST"}));
}

// On a terminal --check prints its lines as any program does: no progress
// screen, the terminal's modes left as they were.
TEST(CompilerReportRun, CheckOnATerminalOnlyPrints) {
  TempDir dir;
  write_file("M.LST", kMaster);
  pty::PtySession s(program_in(RUKMS_PATH, dir, {"--check", "M.LST", "1", "/L", "/A"}));
  ASSERT_EQ(s.wait_for_exit(), pty::ExitStatus::Code(0)) << s.screen_dump();
  EXPECT_EQ(s.row_text(1).substr(0, 40), "Area 1: Games -> Dir1a: 2 files, 0 conti");
  EXPECT_EQ(s.row_text(2).substr(0, 29), "line 2: entry dropped before ");
  bool command_shown = false;  // below the report's lines, some of which wrap
  for (int row = 3; row <= 25; ++row)
    command_shown = command_shown || s.row_text(row).rfind(
                                         "To compile it: rukms --layout wildcat "
                                         "M.LST 1 /L /A",
                                         0) == 0;
  EXPECT_TRUE(command_shown) << s.screen_dump();
  EXPECT_TRUE(s.terminal_modes().c_lflag & ICANON);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"M.LST"});
}

TEST(CompilerReportRun, AnUnknownLayoutIsAFailureBeforeAnythingIsTouched) {
  TempDir outputs, dir;  // the programs run in `dir`
  write_file("M.LST", kMaster);
  for (const char* args : {"--layout nosuch M.LST 1", "M.LST 1 --layout", "--layout= M.LST 1"}) {
    const Ran r = run_program(RUKDOR_PATH, args, outputs);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("*** Error 5 ***"), std::string::npos) << args << r.err;
    EXPECT_EQ(dir.entries(), std::set<std::string>{"M.LST"}) << args;
  }
}

// Every real listing compiled with --layout auto: the layout found reads
// every entry with its name, size, date (where the listing has one) and
// description from its first character; headings, rulers and prompts are
// passed over and counted.
struct RealCase {
  const char* listing;
  const char* program;
  const char* area_words;
  const char* report;  // the area lines
  std::size_t record;  // one record checked
  std::string expected;
};

TEST(CompilerReportRun, LayoutAutoReadsEveryRealListing) {
  const RealCase cases[] = {
      {"pcb-dir-sample1.txt", RUKDOR_PATH, "2",
       "Area 2:  -> Dir2a: 329 files, 127 continuation lines, 16 lines passed over\n", 0,
       record("BTN001.ZIP", "  23", "Feb 92", "1st issue of BTN, Volume 1 Issue 1", 23)},
      {"pcb-dir-sample2.txt", RUKDOR_PATH, "2",
       "Area 2:  -> Dir2a: 218 files, 27 continuation lines, 54 lines passed over\n", 0,
       record("US082291.ARC", "  67", "Aug 91", "USA Today FOR 08-22-1991", 67)},
      {"pcb-dir-sample3.txt", RUKDOR_PATH, "2",
       "Area 2:  -> Dir2a: 71 files, 234 continuation lines, 26 lines passed over\n", 1,
       record("", "", "", "receipts, customers, invoice types, terms, ", 0)},
      {"pcb-style-variant-sample4.txt", RUKDOR_PATH, "2",
       // Each entry line leaves no description: the first line under it is
       // the entry's own, the rest continue it.
       "Area 2:  -> Dir2a: 48 files, 70 continuation lines, 17 lines passed over\n", 3,
       record("1ST-101A.ARJ", " 318", "Nov 92",
              "File #1 of 2. Release 1.01 of a totally new concept i", 318)},
      {"pcb-dir-capture-sample5.txt", RUKDOR_PATH, "2",
       "Area 2:  -> Dir2a: 99 files, 0 continuation lines, 7 lines passed over\n", 20,
       record("CARGORUN.ARC", "  51", "Jan 89", "A GAME LIKE TRADEWAR.", 51)},
      {"wildcat-master-sample1.txt", RUKMS_PATH, "2 /L /A",
       "Area 2: Telecomputing -> Dir2a: 237 files, 0 continuation lines, 1 line passed over\n", 0,
       record("1291ECHO.ZIP", "  21", "", "December, 1991 Austin, Texas bbs list.", 21)},
      {"wildcat-master-sample2.txt", RUKMS_PATH, "2",
       "Area 2:  -> Dir2a: 349 files, 0 continuation lines, 3 lines passed over\n", 0,
       record("ENDLESS.ZIP", "  53", "", "TRAK: \"Endless\"", 53)},
      {"wildcat-master-sample3.txt", RUKMS_PATH, "2 /L /A",
       "Area 2: Word Processing -> Dir2a: 201 files, 0 continuation lines, 1 line passed over\n", 1,
       record("301MACRO.ZIP", " 471", "", "WordPerfect Office v3.01 Macros.", 471)},
      {"ksize-dated-master-sample2.txt", RUKDOR_PATH, "2",
       "Area 2:  -> Dir2a: 198 files, 0 continuation lines, 8 lines passed over\n", 12,
       record("1941-2.GIF", " 173", "Apr 92", "", 173)},
      {"ksize-colon-list-sample1.txt", RUKMS_PATH, "2",
       "Area 2:  -> Dir2a: 43 files, 0 continuation lines, 14 lines passed over\n", 1,
       record("ANIHERB.HRB", "   6", "", "Herbs useful to heal animals", 6)},
      // A PCBoard listing read by rukms: continuation records there too.
      {"pcb-dir-sample1.txt", RUKMS_PATH, "2",
       "Area 2:  -> Dir2a: 329 files, 127 continuation lines, 16 lines passed over\n", 0,
       record("BTN001.ZIP", "  23", "Feb 92", "1st issue of BTN, Volume 1 Issue 1", 23)},
  };
  for (const RealCase& c : cases) {
    TempDir outputs, dir;  // the programs run in `dir`
    write_file("LIST.TXT", fixture(c.listing));
    const Ran r =
        run_program(c.program, std::string("--layout auto LIST.TXT ") + c.area_words, outputs);
    EXPECT_EQ(r.status, 0) << c.listing;
    EXPECT_EQ(r.out, std::string(c.report) + "All done!\n") << c.listing;
    const auto records = records_of("Dir2a");
    ASSERT_GT(records.size(), c.record) << c.listing;
    EXPECT_EQ(records[c.record], c.expected) << c.listing;
  }
}

TEST(CompilerReportRun, TheProgressScreenSumsUpInRows23And24) {
  TempDir dir;
  write_file("M.LST", kMaster);
  TestConsole console;
  RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"M.LST", "1", "/L", "/A"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(console.text(22, 1, 9), "All done!");
  EXPECT_EQ(console.text(23), pad("2 files, 0 continuation lines, 1 line passed over", 80));
  EXPECT_EQ(console.text(24), pad("4 warnings: --check lists them", 80));

  write_file("G.TXT", pad("GAMES.ZIP", 12) + "   219000  03-15-93  Card games\r\n");
  TestConsole clean;
  r = run_like_main(run_rukdor, rukdor_usage(), clean, {"G.TXT", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(clean.text(23), pad("1 file, 0 continuation lines, 0 lines passed over", 80));
  EXPECT_EQ(clean.text(24), std::string(80, ' '));
}

}  // namespace
}  // namespace ruk
