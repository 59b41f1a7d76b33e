// A PCBoard-only board as a new sysop meets it, with the real programs: the
// compiler leaves an empty area list, the viewer says so and points to
// rukarea; rukarea names the area with its header lines, the compiler runs
// again, and the viewer's picker shows the area, whose first page starts
// with the listing's first entry.
#include <gtest/gtest.h>

#include <string>

#include "pty_session.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

using pty::ExitStatus;
using pty::PtySession;

pty::Options viewer_in(const TempDir& dir) {
  pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  return o;
}

TEST(BoardPath, CompileNameWithHeaderLinesView) {
  TempDir dir;
  write_file("DIR2.TXT", read_file(std::string(RUKAREA_FIXTURES) + "/pcb-dir-sample1.txt"));
  ASSERT_EQ(run_program({RUKDOR_PATH, "DIR2.TXT", "1"}).status, 0);
  EXPECT_EQ(read_file("Arealist.Dat"), "");
  {
    PtySession s(viewer_in(dir));
    ASSERT_EQ(s.wait_for_exit(), ExitStatus::Code(2)) << s.screen_dump();
    EXPECT_EQ(s.row_text(3).substr(0, 38), "Area list missing or no areas created.");
    // The hint comes after the terminal is restored, below the message.
    const int hint = s.row_of("ruk: name the areas with rukarea");
    EXPECT_GT(hint, 3) << s.screen_dump();
  }

  const ProgramResult set =
      run_program({RUKAREA_PATH, "set", "1", "BBS", "News", "--skip-from", "DIR2.TXT"});
  ASSERT_EQ(set.status, 0) << set.err;
  ASSERT_EQ(run_program({RUKDOR_PATH, "DIR2.TXT", "1"}).status, 0);

  PtySession s(viewer_in(dir));
  // The picker: the one area on the highlight bar.
  ASSERT_TRUE(s.wait_for_text(12, "BBS News")) << s.screen_dump();
  s.send(pty::keys::kEnter);
  ASSERT_TRUE(s.wait_until([&] { return s.row_of("BTN001.ZIP") != 0; })) << s.screen_dump();
  s.wait_for_quiet(std::chrono::milliseconds(200));
  const int first = s.row_of("BTN001.ZIP");
  // The first row of the page, highlighted, is the first entry; the header
  // lines (title ruler, column titles, the note) are nowhere.
  EXPECT_EQ(s.cell(first, 3).bg, 1) << s.screen_dump();
  EXPECT_EQ(s.row_of("BTN002.TXT"), first + 1) << s.screen_dump();
  for (const char* header : {"Birmingham", "DESCRIPTION", "can be downloaded"})
    EXPECT_EQ(s.row_of(header), 0) << header << "\n" << s.screen_dump();
  s.send(pty::keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "BBS News")) << s.screen_dump();
  s.send(pty::keys::kEsc);
  EXPECT_EQ(s.wait_for_exit(), ExitStatus::Code(0));
}

}  // namespace
}  // namespace ruk::testing
