// The terminal backend from start to end: raw mode while running, the
// terminal restored on every way out, resizes, idle cost, no terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "job_shell.h"
#include "probe_session.h"

extern char** environ;

namespace ruk::pty {
namespace {

// The last frame stays on the terminal after the end.
void expect_last_frame_kept(const PtySession& s) {
  EXPECT_EQ(s.row_text(1).substr(0, 13), "console probe") << s.screen_dump();
  EXPECT_EQ(s.row_text(15), std::string(80, 'B'));
}

TEST(ConsoleLifecycle, RawWhileRunningAndRestoredAfterQuit) {
  auto s = start_probe();
  const termios raw = s->terminal_modes();
  EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | IEXTEN));
  EXPECT_TRUE(raw.c_lflag & ISIG);  // Ctrl-C still interrupts
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_NE(raw.c_cc[VSUSP], _POSIX_VDISABLE);  // Ctrl-Z suspends
  EXPECT_FALSE(s->cursor().visible);

  s->send("q");
  ASSERT_EQ(s->wait_for_exit(), ExitStatus::Code(0));
  EXPECT_TRUE(modes_are_sane(s->terminal_modes()));
  expect_last_frame_kept(*s);
  // The shell goes on below the last row in use (18), in plain colours.
  const CursorView c = s->cursor();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.row, 19);
  EXPECT_EQ(c.col, 1);
  EXPECT_TRUE(s->output_since_mark().ends_with("\x1b[0m\x1b[?25h\x1b[19H"))
      << "the leave sequence resets the colours, shows the cursor, moves below";
}

TEST(ConsoleLifecycle, ABottomRowInUseScrollsOnceAtTheEnd) {
  auto s = start_probe();
  ASSERT_TRUE(press(*s, "z", 1));
  s->send("q");
  ASSERT_EQ(s->wait_for_exit(), ExitStatus::Code(0));
  // Row 25 was in use: the terminal scrolled one row to give the shell a
  // line, so the 'Z' is now in row 24.
  EXPECT_EQ(s->cell(24, 80).cp437, 'Z') << s->screen_dump();
  EXPECT_EQ(s->row_text(1).substr(0, 10), std::string("0 23456789"));
  EXPECT_EQ(s->cursor().row, 25);
  EXPECT_EQ(s->cursor().col, 1);
}

TEST(ConsoleLifecycle, TerminationSignalsEndByThatSignalWithTheTerminalRestored) {
  struct Case {
    const char* name;
    int signal;
    bool by_ctrl_c;
  };
  for (const Case& c : {Case{"SIGTERM", SIGTERM, false}, Case{"Ctrl-C", SIGINT, true},
                        Case{"SIGINT", SIGINT, false}, Case{"SIGHUP", SIGHUP, false},
                        Case{"SIGQUIT", SIGQUIT, false}}) {
    SCOPED_TRACE(c.name);
    auto s = start_probe();
    if (c.by_ctrl_c) {
      s->send(keys::kCtrlC);
    } else {
      s->signal(c.signal);
    }
    ASSERT_EQ(s->wait_for_exit(), ExitStatus::Signal(c.signal));
    EXPECT_TRUE(modes_are_sane(s->terminal_modes()));
    EXPECT_TRUE(s->cursor().visible);
    EXPECT_EQ(s->cursor().row, 19);
    expect_last_frame_kept(*s);
  }
}

TEST(ConsoleLifecycle, FailureHandlerRestoresFirst) {
  auto s = start_probe();
  s->send("f");
  ASSERT_EQ(s->wait_for_exit(), ExitStatus::Code(2));
  EXPECT_TRUE(modes_are_sane(s->terminal_modes()));
  // The handler's own message comes after the restore, below the screen.
  EXPECT_EQ(s->row_text(19).substr(0, 11), "failure 57 ") << s->screen_dump();
  expect_last_frame_kept(*s);
}

TEST(ConsoleLifecycle, CrashSignalResetsTheTerminal) {
  auto s = start_probe();
  s->send("a");
  ASSERT_EQ(s->wait_for_exit(), ExitStatus::Signal(SIGABRT));
  EXPECT_TRUE(modes_are_sane(s->terminal_modes()));
  EXPECT_TRUE(s->cursor().visible);
  EXPECT_EQ(s->cursor().col, 1);
}

TEST(ConsoleLifecycle, SegmentationFaultResetsTheTerminal) {
  auto s = start_probe();
  s->send("v");
  const auto status = s->wait_for_exit();
  ASSERT_TRUE(status.has_value());
  // Ended by the fault, or by a sanitizer's report of it (the report comes
  // after the reset, from the handler that had the signal before).
  EXPECT_TRUE(*status == ExitStatus::Signal(SIGSEGV) || (status->exited && status->code != 0))
      << describe(*status);
  EXPECT_TRUE(modes_are_sane(s->terminal_modes()));
  EXPECT_TRUE(s->cursor().visible);
}

std::vector<std::string> all_rows(const PtySession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.rows(); ++r) rows.push_back(s.row_text(r));
  return rows;
}

TEST(ConsoleLifecycle, SuspendGivesTheTerminalBackAndContinuingRepaintsAll) {
  const struct {
    const char* name;
    bool by_key;
  } cases[] = {{"SIGTSTP", false}, {"Ctrl-Z", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession s(under_job_control(probe_options()));
    ASSERT_TRUE(press(s, "z", 1)) << s.screen_dump();  // row 25 in use too
    ASSERT_TRUE(s.wait_for_quiet(milliseconds{100}));
    const std::vector<std::string> before = all_rows(s);
    const pid_t job = job_pid(s);
    ASSERT_GT(job, 0);
    if (c.by_key)
      s.send("\x1a");
    else
      ::kill(job, SIGTSTP);
    ASSERT_TRUE(s.wait_until([&] { return process_state(job) == 'T' && s.row_of("[stopped]"); }))
        << s.screen_dump();
    // Stopped: the terminal as the shell needs it.
    EXPECT_TRUE(modes_are_sane(s.terminal_modes()));
    EXPECT_TRUE(s.cursor().visible);

    s.signal(SIGUSR1);  // the shell's fg
    ASSERT_TRUE(s.wait_until([&] { return s.row_of("[stopped]") == 0; })) << s.screen_dump();
    ASSERT_TRUE(s.wait_for_quiet(milliseconds{100}));
    EXPECT_EQ(all_rows(s), before) << s.screen_dump();
    EXPECT_EQ(s.cell(4, 1).bg, 4);
    const termios raw = s.terminal_modes();
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON));
    EXPECT_FALSE(s.cursor().visible);
    // It goes on where it was.
    ASSERT_TRUE(press(s, "x", 2)) << s.screen_dump();
    s.send("q");
    EXPECT_EQ(s.wait_for_exit(), ExitStatus::Code(0));
    EXPECT_TRUE(modes_are_sane(s.terminal_modes()));
  }
}

TEST(ConsoleLifecycle, WithoutJobControlCtrlZIsAKey) {
  PtySession s(under_job_control(probe_options({"--no-job-control"})));
  ASSERT_TRUE(s.wait_for_text(18, "key 0:")) << s.screen_dump();
  EXPECT_EQ(s.terminal_modes().c_cc[VSUSP], _POSIX_VDISABLE);
  ASSERT_TRUE(press(s, "\x1a", 1)) << s.screen_dump();
  EXPECT_EQ(s.row_text(18).substr(0, 10), "key 1: 1A ");
  s.send("q");
  EXPECT_EQ(s.wait_for_exit(), ExitStatus::Code(0));
}

TEST(ConsoleLifecycle, ResizeRepaints) {
  auto s = start_probe();
  s->resize(20, 60);
  ASSERT_TRUE(s->wait_for_quiet(milliseconds{100}));
  EXPECT_EQ(s->row_text(15), std::string(60, 'B')) << s->screen_dump();
  // Back to full size: what the small terminal lost is drawn again.
  s->resize(25, 80);
  ASSERT_TRUE(s->wait_until([&] { return s->row_text(15) == std::string(80, 'B'); }))
      << s->screen_dump();
  EXPECT_EQ(s->row_text(18).substr(0, 7), "key 0: ");
  EXPECT_EQ(s->row_text(1).substr(0, 13), "console probe");
  EXPECT_EQ(s->cell(4, 1).bg, 4);
}

TEST(ConsoleLifecycle, SmallTerminalShowsTheNoticeWhereOnlyEscDoesAnything) {
  constexpr std::string_view kNotice =
      "Please enlarge the terminal to at least 80 x 25 (Esc leaves)";
  Options o = probe_options({"--full-size"});
  o.rows = 24;
  PtySession s(o);
  // The notice, centred: in column (width - 60) / 2 + 1 of the middle row.
  auto notice_at = [&](int width) {
    return s.wait_until([&] {
      const int row = s.row_of(kNotice);
      return row == 12 && s.row_text(row).find(kNotice) == static_cast<std::size_t>(width - 60) / 2;
    });
  };
  ASSERT_TRUE(notice_at(80)) << s.screen_dump();
  // A key, then Ctrl-L: the terminal hands them over in order, so the
  // notice drawn again means the probe has had the key (and dropped it).
  // Then a resize that stays too small.
  s.mark_bytes();
  s.send("x\x0c");
  ASSERT_TRUE(s.wait_until([&] { return s.bytes_received() > 0; })) << s.screen_dump();
  s.resize(24, 100);
  ASSERT_TRUE(notice_at(100)) << s.screen_dump();
  EXPECT_EQ(s.row_of("console probe"), 0);

  // Large enough, and larger than needed: the screen at the top left, with
  // the 'x' dropped.
  s.resize(30, 100);
  ASSERT_TRUE(s.wait_for_text(1, "console probe ")) << s.screen_dump();
  EXPECT_EQ(s.row_text(18).substr(0, 7), "key 0: ");
  EXPECT_EQ(s.row_text(15), std::string(80, 'B') + std::string(20, ' '));
  EXPECT_EQ(s.row_of(kNotice), 0);

  // Small again: Esc on the notice leaves, as it says, with the terminal
  // restored.
  s.resize(24, 90);
  ASSERT_TRUE(notice_at(90)) << s.screen_dump();
  s.send(keys::kEsc);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  EXPECT_EQ(*status, ExitStatus::Code(3)) << describe(*status);
  EXPECT_NE(s.row_of("left"), 0) << s.screen_dump();
  EXPECT_TRUE(modes_are_sane(s.terminal_modes()));
  EXPECT_TRUE(s.cursor().visible);
}

TEST(ConsoleLifecycle, SleepShowsTheScreenFirstThenPauses) {
  auto s = start_probe();
  s->send("s");
  ASSERT_TRUE(s->wait_for_text(18, "key 1: 73"));
  const auto shown = std::chrono::steady_clock::now();
  EXPECT_EQ(s->row_text(19).substr(0, 5), "     ");
  ASSERT_TRUE(s->wait_for_text(19, "slept"));
  EXPECT_GE(std::chrono::steady_clock::now() - shown, milliseconds{250});
}

TEST(ConsoleLifecycle, WaitingForAKeyCostsNoCpu) {
  auto s = start_probe();
  const double cpu_before = s->cpu_seconds();
  const long wakeups_before = s->wakeups();
  ASSERT_GE(cpu_before, 0);
  ASSERT_GE(wakeups_before, 0);
  // Nothing to read for two seconds; the probe waits in poll().
  EXPECT_TRUE(s->wait_for_quiet(milliseconds{2000}, milliseconds{5000}));
  const double used = s->cpu_seconds() - cpu_before;
  const long wakeups = s->wakeups() - wakeups_before;
  RecordProperty("idle_cpu_ms", std::to_string(static_cast<int>(used * 1000)));
  RecordProperty("idle_wakeups", std::to_string(wakeups));
  EXPECT_LT(used, 0.05) << "CPU seconds used while idle";
  // A loop that wakes on a timer, however short its work, shows here.
  EXPECT_LT(wakeups, 10);
}

TEST(ConsoleLifecycle, WithoutATerminalNothingIsDrawn) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  char* argv[] = {const_cast<char*>(RUK_CONSOLE_PROBE_PATH), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // wait_key() fails with 68 at once, and not one byte of a screen came.
  EXPECT_EQ(output, "failure 68\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
}  // namespace ruk::pty
