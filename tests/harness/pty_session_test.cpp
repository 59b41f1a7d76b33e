// The harness itself, on output of the shell whose bytes the test chooses.
#include "pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

namespace ruk::pty {
namespace {

// Runs small shell scripts on a pseudo-terminal and checks what the session reports back: screen
// cells, cursor, raw bytes, window size and exit status. The scripts fix the expected output, so a
// mismatch points at the harness rather than at a program under test. The shell runs concurrently,
// so the tests wait for known text or for quiet before they act on it.
Options shell(const std::string& script) {
  Options o;
  o.argv = {"/bin/sh", "-c", script};
  return o;
}

TEST(PtySession, ReadsTextColoursAndCursorBack) {
  // Red on blue, bright green, blink, then the cursor to row 3, column 5.
  PtySession s(
      shell("printf '\\033[31;44mR\\033[0m\\033[92mG\\033[0m\\033[5mK\\033[0m\\033[3;5Hend'; "
            "read x"));
  ASSERT_TRUE(s.wait_for_text(3, "end")) << s.screen_dump();
  struct Case {
    int col;
    char ch;
    int fg, bg;
    bool blink;
  };
  // Colours read back in PC palette order, where red is 4 and blue is 1, while the escape codes
  // count them the other way: 31;44 becomes 4 on 1, and 92 becomes 8 + 2 = 10.
  for (const Case& c : {Case{1, 'R', 4, 1, false}, Case{2, 'G', 10, 0, false},
                        Case{3, 'K', 7, 0, true}, Case{4, ' ', 7, 0, false}}) {
    const CellView v = s.cell(1, c.col);
    EXPECT_EQ(v.cp437, c.ch) << "column " << c.col;
    EXPECT_EQ(v.fg, c.fg) << "column " << c.col;
    EXPECT_EQ(v.bg, c.bg) << "column " << c.col;
    EXPECT_EQ(v.blink, c.blink) << "column " << c.col;
  }
  EXPECT_EQ(s.row_text(1).substr(0, 4), "RGK ");
  EXPECT_EQ(s.row_text(1).size(), 80u);
  EXPECT_EQ(s.cursor().row, 3);
  // "end" starts in column 5 and fills 5 to 7, which leaves the cursor at 8.
  EXPECT_EQ(s.cursor().col, 8);
  s.send("\r");
  ASSERT_EQ(s.wait_for_exit(), ExitStatus::Code(0));
}

TEST(PtySession, CountsBytesSinceTheMarkAndSeesTheExitCode) {
  PtySession s(shell("read x; printf '%s' \"$x\"; exit 3"));
  ASSERT_TRUE(s.wait_for_quiet(milliseconds{100}));
  s.mark_bytes();
  s.send("hello\r");
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(3)) << describe(*status);
  // The terminal echoes "hello" CR LF, then the shell prints "hello".
  EXPECT_EQ(s.output_since_mark(), "hello\r\nhello");
  // 5 echoed letters, CR LF and 5 printed letters make 12.
  EXPECT_EQ(s.bytes_received(), 12u);
  EXPECT_EQ(s.row_text(2).substr(0, 6), "hello ");
}

TEST(PtySession, SendsSignalsAndResizes) {
  // A shell runs a trap only once its foreground command has ended, so the short sleeps keep the
  // answer to a resize prompt.
  PtySession s(shell("trap 'stty size' WINCH; stty size; while :; do sleep 0.05; done"));
  ASSERT_TRUE(s.wait_for_text(1, "25 80")) << s.screen_dump();
  s.resize(30, 100);
  ASSERT_TRUE(s.wait_for_text(2, "30 100")) << s.screen_dump();
  EXPECT_EQ(s.rows(), 30);
  EXPECT_EQ(s.cols(), 100);
  s.signal(SIGTERM);
  EXPECT_EQ(s.wait_for_exit(), ExitStatus::Signal(SIGTERM));
}

TEST(PtySession, WaitsEndAtTheirTimeout) {
  PtySession s(shell("sleep 5"));
  EXPECT_FALSE(s.wait_for_text(1, "never", milliseconds{50}));
  EXPECT_FALSE(s.wait_for_exit(milliseconds{50}).has_value());
  // The destructor kills the program.
}

TEST(PtySession, AMissingProgramEndsWithStatus127) {
  Options o;
  o.argv = {"/nonexistent/program"};
  PtySession s(o);
  EXPECT_EQ(s.wait_for_exit(), ExitStatus::Code(127));
  EXPECT_TRUE(s.wait_for_text(1, "cannot run")) << s.screen_dump();
}

}  // namespace
}  // namespace ruk::pty
