// The real rukms in a pseudo-terminal, read back through a terminal
// emulator: the usage and error screens, the progress screen of a known
// area, Esc during a long run; and without a terminal, its plain lines.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "compiler_test_support.h"
#include "job_shell.h"
#include "pty_rows.h"
#include "pty_session.h"

namespace ruk {
namespace {

using namespace ruk::testing;
using pty::ExitStatus;
using pty::PtySession;

pty::Options rukms(const TempDir& dir, const std::vector<std::string>& args) {
  return program_in(RUKMS_PATH, dir, args);
}

// The 23 rows of the usage screen. The error line has row 5 to itself: with an empty string that
// row must be blank, otherwise it is expected in light red. The last row is blank, and a caller
// may replace it with what is printed under the screen.
std::vector<Row> usage_rows(const std::string& error) {
  return {
      {9, "RUKMS Rukanda Data Maker (for Wildcat!) v1.05"},
      {9, "Copyright (C) 1993 Rukanda Software.  All rights reserved."},
      {9, "Rukanda BBS  (555) 555-0142  14,400 bps V.32bis"},
      {-1, ""},
      {error.empty() ? -1 : 12, error},
      {14, "Syntax: RUKMS [Filename] [Directory #] [/L] [/A]"},
      {15, "[Filename]    = Filename of file listing to be processed."},
      {15, "[Directory #] = Directory number to store compiled list. If using the /L option,"},
      {15, "                enter the first directory to be compiled."},
      {15, "[/L]           = Use this option if you wish to have RUKMS go to the next file"},
      {15, "                list when a '****' is encountered in a MASTER file list. This"},
      {15, "                is what is used in some Wildcat! master file list utilities."},
      {15, "[/A]          = Create AREALIST.DAT using text after '****' for the file area."},
      {-1, ""},
      {13, "All file lists MUST be straight ASCII text, in the following format:"},
      {5, "Filename.Ext 9999k MM/DD/YY DESCRIPTION (Up to 45 characters)"},
      {13, "Most Wildcat! master file list utilities can export in this format.  If another"},
      {13, "format is required, contact the author."},
      {-1, ""},
      {15, "Example:"},
      {10, "  RKM MASTER.LST 1 /L   --- Will create the files DIR1A, DIR2A, (etc.) from"},
      {10, "                            MASTER.LST without creating arealist (AREALIST.DAT)"},
      {-1, ""},
  };
}

TEST(RukmsPty, UsageScreen) {
  TempDir dir;
  // Asking for usage and failing both end with status 2, so the blank row 5 is what tells this
  // screen from an error.
  PtySession s(rukms(dir, {}));
  const auto status = s.wait_for_exit();
  ASSERT_EQ(status, ExitStatus::Code(2)) << s.screen_dump();
  expect_rows(s, usage_rows(""));
}

TEST(RukmsPty, FailureShowsTheUsageScreenWithItsErrorLineThenTheFailureInWords) {
  TempDir dir;
  PtySession s(rukms(dir, {"MISSING.LST", "1"}));
  const auto status = s.wait_for_exit();
  ASSERT_EQ(status, ExitStatus::Code(2)) << s.screen_dump();
  // Once the terminal is restored, the failure in words under the screen.
  std::vector<Row> rows = usage_rows("*** Error 53 ***");
  // The -1 leaves the colour of this line unchecked; its text is still compared.
  rows.back() = {-1, "rukms: MISSING.LST: file not found (error 53)"};
  expect_rows(s, rows);
}

TEST(RukmsPty, ProgressScreenOfAKnownArea) {
  TempDir dir;
  const std::string listing =
      "PKZ204G.EXE   198k 03/15/93 Zip utility\r\n"
      "GAMES.ZIP     219k 12/01/92 Card games\r\n";
  write_file("games.lst", listing);
  // Area records are 44 bytes each. Four zeroed ones put this title at byte 176, where the record
  // of area 5 begins.
  write_file("Arealist.Dat", std::string(4 * 44, '\0') + area_record("Games and Puzzles", 0));
  PtySession s(rukms(dir, {"games.lst", "5"}));
  const auto status = s.wait_for_exit();
  ASSERT_EQ(status, ExitStatus::Code(0)) << s.screen_dump();

  // The screen is left showing the last entry, GAMES.ZIP: 12/01/92 gives Dec 92, and 219k gives
  // both the size 219K and the factor 219.
  std::vector<Row> rows =
      progress_rows("RUKMS Rukanda Data Maker (Wildcat!) v1.05",
                    {"  5]", pad("Games and Puzzles", 42) + "]", "GAMES.LST   ] [DIR5        ]",
                     pad(std::to_string(listing.size()), 6) + "]", "GAMES.ZIP   ]", "100%]",
                     "Dec 92]", "219K  ]", pad("Card games", 53) + "]", "219   ]", "0     ]"});
  rows.insert(rows.end(), {{-1, ""}, {-1, ""}, {-1, ""}, {15, "All done!"}});
  expect_rows(s, rows);
  // Labels blue, values red (upper box) and black (lower box), on light grey.
  const std::tuple<int, int, int, int> spots[] = {
      {1, 1, 8, 7},   {2, 21, 0, 7},  {4, 3, 1, 7},  {4, 18, 4, 7},  {5, 16, 4, 7},
      {6, 31, 4, 7},  {7, 16, 4, 7},  {11, 3, 1, 7}, {11, 16, 0, 7}, {12, 16, 0, 7},
      {15, 16, 0, 7}, {17, 16, 0, 7}, {18, 80, 8, 7}};
  // expect_rows sees only the first character of a row, which here is the frame, so labels and
  // values are probed cell by cell. Labels begin in column 3 and take 13 characters, so values
  // begin in column 16; the 5 of "  5" is therefore in column 18.
  for (const auto& [row, col, fg, bg] : spots) {
    EXPECT_EQ(s.cell(row, col).fg, fg) << row << "," << col;
    EXPECT_EQ(s.cell(row, col).bg, bg) << row << "," << col;
  }
  // Two entries give two records: unlike rukdor, rukms adds no fillers.
  EXPECT_EQ(records_of(dir.path() / "Dir5a").size(), 2u);
}

// The number in the name is the entry's position counted from 0, so a stored record shows which
// line it came from. Seven digits keep the name at 12 characters and each line at 31 bytes.
std::string numbered_entry(long i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "F%07ld.ZIP    1k 03/15/93 d\r\n", i);
  return buf;
}

// The highest number, 1999999, still fits the seven digits of numbered_entry. The listing comes to
// 62,000,000 bytes.
constexpr long kLongListingLines = 2000000;

// A listing long enough that a run is still going when the test has seen
// its first frame.
void write_long_listing() {
  // The name is relative, so a test must create its TempDir first. The stream closes on return,
  // which puts the whole listing on disk before the program is started.
  std::ofstream f("BIG.LST", std::ios::binary);
  std::string chunk;
  for (long i = 0; i < kLongListingLines; ++i) {
    chunk += numbered_entry(i);
    // The comma keeps both the write and the clear under the if. Without the clear, earlier
    // entries would be written again with each chunk.
    if (chunk.size() > (1 << 20)) f << chunk, chunk.clear();
  }
  f << chunk;
}

// Waits until the run shows how far it has got, then holds it while `input`
// is delivered, so that it arrives mid-run however fast the machine is.
void mid_run(PtySession& s, const std::function<void()>& input) {
  // Index 15 is column 16, so this reads the four characters of the Percent value, blank until the
  // first progress is drawn. ASSERT_TRUE needs a function returning void, hence no result here.
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(12).substr(15, 4) != "    "; }))
      << s.screen_dump();
  // SIGSTOP cannot be caught or ignored. A key sent meanwhile waits in the terminal, and a signal
  // such as SIGINT stays pending until SIGCONT.
  s.signal(SIGSTOP);
  input();
  s.signal(SIGCONT);
}

TEST(RukmsPty, EscDuringALongRunAbortsKeepingTheRecordsStoredBefore) {
  TempDir dir;
  constexpr long kLines = kLongListingLines;
  write_long_listing();
  PtySession s(rukms(dir, {"BIG.LST", "1"}));
  mid_run(s, [&] { s.send(pty::keys::kEsc); });
  const auto status = s.wait_for_exit();
  ASSERT_EQ(status, ExitStatus::Code(1)) << s.screen_dump();
  EXPECT_EQ(s.row_text(22), pad("Aborted.", 80));
  EXPECT_EQ(s.cell(22, 1).fg, 15);

  // Opened at its end, so tellg gives the length of the file.
  std::ifstream f("Dir1a", std::ios::binary | std::ios::ate);
  const auto length = static_cast<long>(f.tellg());
  ASSERT_EQ(length % 80, 0);
  const long n = length / 80;
  // At least one record, but fewer than the listing has lines: the run was really cut off in the
  // middle.
  ASSERT_GT(n, 0);
  ASSERT_LT(n, kLines);
  std::string last(80, ' ');
  f.seekg((n - 1) * 80);
  f.read(last.data(), 80);
  char name[32];
  // No line is skipped, so record n - 1 must hold entry n - 1. With 240 bytes, n is 3 and the
  // record at byte 160 is F0000002.ZIP.
  std::snprintf(name, sizeof name, "F%07ld.ZIP", n - 1);
  EXPECT_EQ(last, record(name, "   1", "Mar 93", "d", 1));
}

TEST(RukmsPty, SuspendedHalfWayItGoesOnWhereItWas) {
  TempDir dir;
  constexpr long kLines = kLongListingLines;
  write_long_listing();
  PtySession s(pty::under_job_control(rukms(dir, {"BIG.LST", "1"})));
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(12).substr(15, 4) != "    "; }))
      << s.screen_dump();
  // Under job control s.signal reaches the shell, not rukms, so the job's own pid is needed to
  // stop it directly.
  const pid_t job = pty::job_pid(s);
  ASSERT_GT(job, 0);
  // Held by SIGSTOP first, so that the suspension comes mid-run however
  // fast the machine is: the shell's fg, then SIGTSTP at once.
  ::kill(job, SIGSTOP);
  ASSERT_TRUE(s.wait_until([&] { return s.row_of("[stopped]") != 0; })) << s.screen_dump();
  s.signal(SIGUSR2);
  // Stopped by the suspension: the terminal given back first.
  ASSERT_TRUE(s.wait_until([&] {
    const termios t = s.terminal_modes();
    // The job was already in state T from the SIGSTOP, so the state alone proves nothing; line
    // mode and echo must be back as well.
    return pty::process_state(job) == 'T' && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  })) << s.screen_dump();
  EXPECT_TRUE(s.cursor().visible);
  s.signal(SIGUSR1);
  // Nearly the whole listing may still be ahead after the resume, so the wait is given a full
  // minute.
  const auto status = s.wait_for_exit(std::chrono::milliseconds(60000));
  ASSERT_EQ(status, ExitStatus::Code(0)) << s.screen_dump();
  EXPECT_EQ(s.row_text(22), pad("All done!", 80));
  EXPECT_EQ(s.row_of("[stopped]"), 0) << "the whole screen drawn again";
  // Every line compiled, the last one last.
  ASSERT_EQ(std::filesystem::file_size("Dir1a"), static_cast<std::uintmax_t>(kLines) * 80);
  std::ifstream f("Dir1a", std::ios::binary);
  std::string last(80, ' ');
  // Record 1999999 begins at byte 159,999,920, the last 80 bytes of the file.
  f.seekg((kLines - 1) * 80);
  f.read(last.data(), 80);
  char name[32];
  std::snprintf(name, sizeof name, "F%07ld.ZIP", kLines - 1);
  EXPECT_EQ(last, record(name, "   1", "Mar 93", "d", 1));
}

TEST(RukmsPty, AnInterruptEndsByItsSignalWithTheTerminalRestored) {
  TempDir dir;
  write_long_listing();
  write_file("Dir1a", "old records");
  PtySession s(rukms(dir, {"BIG.LST", "1"}));
  mid_run(s, [&] { s.signal(SIGINT); });
  // The program must die of SIGINT itself rather than exit with a code, so that a calling shell
  // can tell it was interrupted.
  ASSERT_EQ(s.wait_for_exit(), ExitStatus::Signal(SIGINT)) << s.screen_dump();
  const termios modes = s.terminal_modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(s.cursor().visible);
  // An interrupted area is not replaced, and nothing of it is left.
  EXPECT_EQ(read_file("Dir1a"), "old records");
  // The exact set of names also shows that no partly written file stays behind.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"BIG.LST", "Dir1a"}));
}

TEST(RukmsPlain, WithoutATerminalPlainLinesAndTheExitStatusTellTheScript) {
  TempDir dir;
  write_file("M.LST", "**** Games\r\n\r\nA.ZIP           1k 03/15/93 a\r\n");
  // The shell splits args into words, while the quotes keep the program's path whole. Each run
  // truncates out.txt and err.txt, so they hold the output of the latest run only. A run that does
  // not exit normally gives -1.
  auto run = [](const std::string& args) {
    const std::string command =
        std::string("'") + RUKMS_PATH + "' " + args + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The blank line after the marker is the one /A skips, and is counted as the line passed over.
  EXPECT_EQ(run("M.LST 4 /L /A"), 0);
  EXPECT_EQ(
      read_file("out.txt"),
      "Area 4: Games -> Dir4a: 1 file, 0 continuation lines, 1 line passed over\nAll done!\n");
  EXPECT_EQ(read_file("err.txt"), "");
  EXPECT_EQ(records_of("Dir4a").size(), 1u);

  // On failure standard output stays empty and everything goes to standard error, so a script
  // never takes the usage text for results.
  EXPECT_EQ(run("NONE.LST 4"), 2);
  EXPECT_EQ(read_file("out.txt"), "");
  const std::string err = read_file("err.txt");
  // The title is 45 characters, and the newline makes 46.
  EXPECT_EQ(err.substr(0, 46), "RUKMS Rukanda Data Maker (for Wildcat!) v1.05\n");
  EXPECT_NE(err.find("\n\n*** Error 53 ***\nSyntax: RUKMS"), std::string::npos) << err;
  // Then the failure in words, as the last line.
  EXPECT_EQ(err.substr(err.size() - 44), "\nrukms: NONE.LST: file not found (error 53)\n");

  // Usage shown for an empty command line is no error: it goes to standard output, though the
  // status is still 2.
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(read_file("out.txt").substr(0, 45), "RUKMS Rukanda Data Maker (for Wildcat!) v1.05");
  EXPECT_EQ(read_file("err.txt"), "");
}

}  // namespace
}  // namespace ruk
