// The real rukdor in a pseudo-terminal, read back through a terminal
// emulator: its usage screen, and its progress screen with its own title.
#include <gtest/gtest.h>

#include "compiler_test_support.h"
#include "pty_rows.h"
#include "pty_session.h"

namespace ruk {
namespace {

using namespace ruk::testing;
using pty::ExitStatus;
using pty::PtySession;

// With no arguments the program gets only its own path, shows its usage screen and ends with
// status 2. The rows are compared from row 1 down, each padded to 80 columns; a row marked -1 must
// be blank, but its colour is not looked at.
TEST(RukdorPty, UsageScreen) {
  TempDir dir;
  PtySession s(program_in(RUKDOR_PATH, dir, {}));
  ASSERT_EQ(s.wait_for_exit(), ExitStatus::Code(2)) << s.screen_dump();
  expect_rows(s,
              {
                  {9, "RUKDOR Rukanda Data Maker (for PCBoard) v1.15"},
                  {9, "Copyright (C) 1993 Rukanda Software.  All rights reserved."},
                  {9, "Rukanda BBS  (555) 555-0142  14,400 bps V.32bis"},
                  {-1, ""},
                  {-1, ""},
                  {14, "Syntax: RUKDOR [Filename] [Directory #]"},
                  {15, "[Filename]    = Filename of file listing to be processed."},
                  {15, "[Directory #] = Directory number to store compiled list."},
                  {-1, ""},
                  {13, "All file lists MUST be straight ASCII text, in the following format:"},
                  {5, "Filename.Ext 9999999  MM/DD/YY  DESCRIPTION (Up to 45 characters)"},
                  {5, "                              | DESCRIPTION (Any number of lines)"},
                  {-1, ""},
                  {15, "Example:"},
                  {10, "  RUKDOR GAMES.TXT 5      --- Will create the file DIR5A from GAMES."},
                  {10, "  RUKDOR DIR10. 10        --- Will create the file DIR10A from DIR10."},
                  {10, "  RUKDOR PRIVUPLD.LST 99  --- Will create the file DIR99A from PRIVUPLD."},
                  {10, "  RUKDOR DIR2. 2          --- Will create the file DIR2A from DIR2."},
                  {-1, ""},
              });
}

TEST(RukdorPty, ProgressScreenWithItsTitle) {
  TempDir dir;
  // The second line has no name, size or date of its own, only text after the bar, so it continues
  // GAMES.ZIP.
  const std::string listing =
      "GAMES.ZIP      219000  03-02-92  Card games\r\n"
      "                               | for four players\r\n";
  write_file("GAMES.TXT", listing);
  // The name is given in lower case although the file was written as GAMES.TXT, so the run also
  // needs the listing found whatever its case.
  PtySession s(program_in(RUKDOR_PATH, dir, {"games.txt", "5"}));
  ASSERT_EQ(s.wait_for_exit(), ExitStatus::Code(0)) << s.screen_dump();
  // The values are those of the last line read, the continuation: VERBOSE for the name, 0K and
  // factor 0, with the month Mar 92 still standing from 03-02-92 above it.
  std::vector<Row> rows = progress_rows(
      "RUKDOR Rukanda Data Maker (PCBoard) v1.15",
      {"  5]", pad("", 42) + "]", "GAMES.TXT   ] [DIR5        ]",
       pad(std::to_string(listing.size()), 6) + "]", "VERBOSE     ]", "100%]", "Mar 92]", "0K    ]",
       pad("for four players", 53) + "]", "0     ]", "0     ]"});
  // The message rows are not blanked per line: they stay as the screen was
  // cleared, until "All done!".
  rows.insert(rows.end(), {{-1, ""}, {-1, ""}, {-1, ""}, {15, "All done!"}});
  expect_rows(s, rows);
  // Two lines are stored, the entry and its continuation, and six fillers bring the file up to
  // eight records.
  EXPECT_EQ(records_of(dir.path() / "Dir5a").size(), 8u);
}

}  // namespace
}  // namespace ruk
