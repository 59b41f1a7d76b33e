// The real viewer in a pseudo-terminal, read back through libvterm.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "file_records.h"
#include "job_shell.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "test_files.h"
#include "unprivileged.h"

namespace {

using ruk::pty::ExitStatus;
using ruk::pty::PtySession;
using ruk::testing::numbered_records;
using ruk::testing::TempDir;
using ruk::testing::write_area_list;
using ruk::testing::write_listing;
namespace keys = ruk::pty::keys;

// Exactly 26 characters, the width compared in the test of an empty directory.
constexpr const char* kTitle = "RUK Rukanda-Pageview v1.25";

// Starts the viewer in the test's own directory. The printer path lies in a directory that does
// not exist, so a print key cannot reach a real device; a test that needs a printer sets its own
// path. The default size is the 25 by 80 the screens are laid out for.
ruk::pty::Options viewer_in(const TempDir& dir, int rows = 25, int cols = 80) {
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  o.env["RUK_PRINTER"] = (dir.path() / "missing-dir" / "lpt1").string();
  o.rows = rows;
  o.cols = cols;
  return o;
}

// Rows and columns count from 1 and both ends are included, so 30 to 50 gives 21 characters.
// row_text counts from 0, hence the minus 1.
std::string cols(const PtySession& s, int row, int from, int to) {
  return s.row_text(row).substr(from - 1, to - from + 1);
}

// Compares characters only. Colours are not looked at, so a blank cell with a coloured background
// also counts as clear.
bool screen_is_clear(const PtySession& s) {
  for (int r = 1; r <= s.rows(); ++r)
    if (s.row_text(r) != std::string(s.cols(), ' ')) return false;
  return true;
}

// The picker has settled on its first drawing.
void wait_for_picker(PtySession& s) {
  // The three texts come from different parts of the screen, so seeing them all means the frame,
  // the key line and the list have been drawn. The quiet time then lets the rest of the output
  // arrive before a test reads cells or marks bytes.
  ASSERT_TRUE(s.wait_for_text(3, kTitle)) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(24, "[Use Arrow Keys to Scroll and press Enter]")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
}

// Ends a test by checking the exit code and the terminal the viewer leaves behind: line input and
// echo on again and the cursor visible. Without them the user's shell would take keys unseen. The
// modes are read after the exit, when nothing more can change them.
void expect_clean_end(PtySession& s, int code) {
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  EXPECT_EQ(*status, ExitStatus::Code(code)) << ruk::pty::describe(*status);
  const termios modes = s.terminal_modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(s.cursor().visible);
}

// Four areas are named but none has a listing, so opening one shows the no-files notice. Tests
// that need files write the listings themselves before starting the viewer.
class ViewerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { write_area_list({"Games", "Utilities", "Text Files", "Graphics"}); }
  TempDir dir;
};

// Uses a bare directory in place of the fixture, whose area list would keep the viewer from
// stopping here.
TEST(ViewerStart, EmptyDirectoryShowsTheThreeLinesAndCreatesNothing) {
  TempDir dir;
  PtySession s(viewer_in(dir));
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  // Code 2 separates a failed start from the 0 of leaving with Esc.
  EXPECT_EQ(*status, ExitStatus::Code(2));
  EXPECT_EQ(cols(s, 1, 1, 26), kTitle) << s.screen_dump();
  EXPECT_EQ(s.row_text(2), std::string(80, ' '));
  EXPECT_EQ(cols(s, 3, 1, 38), "Area list missing or no areas created.");
  EXPECT_EQ(s.cell(1, 1).fg, 15);
  EXPECT_EQ(s.cell(3, 1).fg, 14);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(ViewerStart, WithoutATerminalSaysSoOnStandardErrorAndTouchesNothing) {
  TempDir dir;
  TempDir out;  // the redirections' files live apart from the viewer's directory
  const std::string command =
      "cd '" + dir.path().string() + "' && '" RUK_VIEWER_PATH "' </dev/null >'" +
      (out.path() / "stdout").string() + "' 2>'" + (out.path() / "stderr").string() + "'";
  // system returns a wait status, not an exit code, so it must be taken apart with the WIFEXITED
  // and WEXITSTATUS macros.
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string text = ruk::testing::read_file(out.path() / "stderr");
  EXPECT_NE(text.find("terminal"), std::string::npos) << text;
  // Exactly one line end: the reason is a single line, not a screen of text or escape codes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(std::filesystem::file_size(out.path() / "stdout"), 0u);
  EXPECT_TRUE(dir.entries().empty());
}

TEST_F(ViewerEndToEnd, BannerPickerAndAnAreaWithoutFiles) {
  // Taken after SetUp wrote the area list, so later comparisons show only what the viewer itself
  // added or removed.
  const auto before = dir.entries();
  PtySession s(viewer_in(dir));
  wait_for_picker(s);

  const struct {
    int row, col;
    std::string text;
    int fg, bg;
  } picture[] = {
      {1, 1, "\xC9\xCD\xCD", 11, 1},
      {7, 16, "\xD5\xCD", 8, 7},
      {11, 20, std::string(42, '='), 1, 7},
      {12, 16, "\xC6\xCD\xB5", 8, 7},
      {12, 38, "Games", 15, 1},
      {13, 36, "Utilities", 1, 7},
      {16, 20, std::string(42, '='), 1, 7},
      {17, 16, "\xD4\xCD", 8, 7},
      {25, 1, std::string(80, ' '), 7, 0},
  };
  // One sample from each part of the picture, checked for text and for the colours of its first
  // cell. The end column is worked out from the text: Games at column 38 is read from 38 to 42.
  for (const auto& p : picture) {
    SCOPED_TRACE(p.text);
    EXPECT_EQ(cols(s, p.row, p.col, p.col + static_cast<int>(p.text.size()) - 1), p.text)
        << s.screen_dump();
    EXPECT_EQ(s.cell(p.row, p.col).fg, p.fg);
    EXPECT_EQ(s.cell(p.row, p.col).bg, p.bg);
  }

  s.send(keys::kDown);
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text(12, "Text Files")) << s.screen_dump();
  // With area 3 on row 12, areas 2 and 1 stand on rows 11 and 10, which puts the line above the
  // list on row 9.
  ASSERT_TRUE(s.wait_for_text(9, std::string(42, '='))) << s.screen_dump();  // above area 1
  s.send(keys::kUp);
  ASSERT_TRUE(s.wait_for_text(12, "Utilities")) << s.screen_dump();
  // The bar stays on row 12 and the list moves under it.
  EXPECT_EQ(s.cell(12, 40).bg, 1);

  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(18, "No files in this Area")) << s.screen_dump();
  EXPECT_EQ(cols(s, 18, 30, 50), "No files in this Area");
  EXPECT_EQ(s.cell(18, 30).fg, 15);
  EXPECT_EQ(s.cell(18, 30).bg, 1);
  // It stays until a key: still there once the viewer has been quiet for
  // longer than the old pause, gone at a key that does nothing else.
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(1500)));
  EXPECT_EQ(cols(s, 18, 30, 50), "No files in this Area");
  s.send("x");
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 18, 30, 50) == std::string(21, ' '); }))
      << s.screen_dump();
  EXPECT_NE(s.row_text(12).find("Utilities"), std::string::npos);  // still on the same area
  EXPECT_EQ(dir.entries(), before);

  // Leaving: one clear in the terminal's own colours, not a frame of black
  // blanks.
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  // Marked only after the quiet time; output still on its way from the last drawing would
  // otherwise be counted with the leaving sequence.
  s.mark_bytes();
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
  // Colours are reset before the clear because many terminals fill cleared cells with the current
  // background. Then come the cursor made visible, the move to the top left corner and the clear
  // itself.
  EXPECT_EQ(s.output_since_mark(), "\x1b[0m\x1b[?25h\x1b[H\x1b[2J");
  EXPECT_TRUE(screen_is_clear(s)) << s.screen_dump();
  EXPECT_EQ(s.cursor().row, 1);
  EXPECT_EQ(s.cursor().col, 1);
  EXPECT_EQ(dir.entries(), before);
}

// Where the environment says the terminal takes 24-bit colour, the colours
// go out as their VGA values; otherwise as the 16 colour numbers.
TEST_F(ViewerEndToEnd, TrueColourTerminalsGetTheVgaValues) {
  struct Case {
    const char* colorterm;
    bool rgb;
  };
  for (const Case c : {Case{"truecolor", true}, Case{"24bit", true}, Case{"", false}}) {
    SCOPED_TRACE(c.colorterm);
    ruk::pty::Options o = viewer_in(dir);
    // The empty case sets nothing, so it tests a terminal that does not announce 24-bit colour.
    if (*c.colorterm != '\0') o.env["COLORTERM"] = c.colorterm;
    PtySession s(o);
    wait_for_picker(s);
    const ruk::pty::CellView name = s.cell(13, 36);  // "Utilities", blue on light grey
    const ruk::pty::CellView frame = s.cell(1, 1);   // light cyan on blue
    EXPECT_EQ(name.fg, 1);
    EXPECT_EQ(name.bg, 7);
    EXPECT_EQ(frame.fg, 11);
    // -1 means that the cell's colour did not arrive as an RGB value. The colour number is checked
    // in both modes, so the two ways of sending must agree on the colour.
    EXPECT_EQ(name.fg_rgb, c.rgb ? 0x0000AA : -1);
    EXPECT_EQ(name.bg_rgb, c.rgb ? 0xAAAAAA : -1);
    EXPECT_EQ(frame.fg_rgb, c.rgb ? 0x55FFFF : -1);
    s.send(keys::kEsc);
    expect_clean_end(s, 0);
  }
}

// The picker's page keys, Home and End, and an area's number typed.
TEST_F(ViewerEndToEnd, PickerPageKeysAndTypedNumbers) {
  PtySession s(viewer_in(dir));
  wait_for_picker(s);
  // The steps run in one session and build on each other. A typed 3 alone leaves the picker on
  // Games; the Enter in the next step carries it out. 9 is beyond the four areas and changes
  // nothing, and Esc after 4 drops the number instead of leaving the viewer.
  const struct {
    std::string_view keys;
    const char* area;
  } steps[] = {
      {keys::kEnd, "Graphics"}, {keys::kHome, "Games"}, {keys::kPgDn, "Graphics"},
      {keys::kPgUp, "Games"},   {"3", "Games"},         {keys::kEnter, "Text Files"},
      {"2\r", "Utilities"},     {"9\r", "Utilities"},   {"4\x1b", "Utilities"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.area);
    s.send(step.keys);
    ASSERT_TRUE(s.wait_for_text(12, step.area)) << s.screen_dump();
    ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
    // Checked again after the quiet time, because a step that should not move finds its area on
    // row 12 at once, before the key has been handled.
    EXPECT_NE(s.row_text(12).find(step.area), std::string::npos) << s.screen_dump();
    if (step.keys == "3") {
      EXPECT_EQ(cols(s, 18, 30, 50), "Go to area: 3        ");
    }
  }
  // The last Esc was used up by the typed number and cleared its line, so the next one leaves the
  // viewer.
  EXPECT_EQ(cols(s, 18, 30, 50), std::string(21, ' '));
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

// Ctrl-L and Ctrl-R send the whole screen again, in the picker as in an
// area; the picker's further keys are named on its screen.
TEST_F(ViewerEndToEnd, CtrlLAndCtrlRRepaintTheWholeScreen) {
  write_listing(1, numbered_records(3));
  PtySession s(viewer_in(dir));
  wait_for_picker(s);
  EXPECT_NE(s.row_text(22).find("PgUp, PgDn, Home, End, or type an area's number"),
            std::string::npos);
  EXPECT_EQ(cols(s, 24, 66, 76), "[^L-Redraw]");
  // The text is on the screen already, so finding it proves nothing by itself. The byte count
  // does: a redraw that sent only changed cells would send very little here, while a whole screen
  // is 2000 cells.
  const auto repaint = [&](std::string_view key, int row, std::string_view text) {
    s.mark_bytes();
    s.send(key);
    ASSERT_TRUE(s.wait_until([&] { return s.bytes_received() > 1500; })) << s.bytes_received();
    ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
    EXPECT_NE(s.row_text(row).find(text), std::string::npos) << s.screen_dump();
  };
  repaint("\x0c", 12, "Games");
  repaint("\x12", 12, "Games");
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(15, "FILE1.ZIP")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  repaint("\x0c", 15, "FILE1.ZIP");
  EXPECT_EQ(s.cell(15, 4).bg, 1);  // the highlight where it was
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

TEST_F(ViewerEndToEnd, WorksInADirectoryItsUserCannotWrite) {
  const auto before = dir.entries();
  // Read and search permission stay, so the area list can still be opened; only creating or
  // removing files is denied.
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  PtySession s(viewer_in(dir));
  wait_for_picker(s);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(18, "No files in this Area")) << s.screen_dump();
  s.send("x");
  ASSERT_TRUE(s.wait_until([&] { return cols(s, 18, 30, 50) == std::string(21, ' '); }));
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
  // Even a user whom the mode does not stop (root) finds nothing new.
  EXPECT_EQ(dir.entries(), before);
}

TEST_F(ViewerEndToEnd, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PtySession s(viewer_in(dir, 20, 70));
  // The notice has to name the needed width, 80, within a terminal of 70 columns.
  ASSERT_TRUE(s.wait_until([&] {
    for (int r = 1; r <= s.rows(); ++r)
      if (s.row_text(r).find("80") != std::string::npos) return true;
    return false;
  })) << s.screen_dump();
  for (int r = 1; r <= s.rows(); ++r)
    EXPECT_EQ(s.row_text(r).find("Rukanda-Pageview"), std::string::npos) << s.screen_dump();
  // No key is sent: the change of size alone must bring up the picker.
  s.resize(25, 80);
  wait_for_picker(s);
  EXPECT_EQ(cols(s, 24, 20, 61), "[Use Arrow Keys to Scroll and press Enter]");
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

// row_of counts rows from 1 and gives 0 when the text is nowhere on the screen.
bool notice_shown(const PtySession& s) {
  return s.row_of("Please enlarge the terminal") != 0;
}

TEST_F(ViewerEndToEnd, EscOnTheEnlargeNoticeLeavesFromEveryScreen) {
  write_listing(1, numbered_records(3));
  const struct {
    const char* state;
    std::vector<std::string_view> keys;  // from the picker on area 1
    int row;                             // ... until this row shows `text`
    const char* text;
  } cases[] = {
      {"the picker", {}, 12, "Games"},
      {"an area", {keys::kEnter}, 15, "FILE1.ZIP"},
      {"the search field", {keys::kEnter, keys::kF1, "ab"}, 10, "ab"},
  };
  // Each case starts a new viewer, since the single Esc under test ends it. At full size the same
  // key in an area goes back to the picker; with the notice up it must leave from there directly
  // with code 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    PtySession s(viewer_in(dir));
    wait_for_picker(s);
    for (const std::string_view k : c.keys) s.send(k);
    ASSERT_TRUE(s.wait_for_text(c.row, c.text)) << s.screen_dump();
    // The screen must have settled before it shrinks, so that the resize meets the state named in
    // the case and not one still being drawn.
    ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(100)));
    s.resize(20, 70);
    ASSERT_TRUE(s.wait_until([&] { return notice_shown(s); })) << s.screen_dump();
    s.send(keys::kEsc);
    expect_clean_end(s, 0);
    EXPECT_TRUE(screen_is_clear(s)) << s.screen_dump();
  }
}

std::vector<std::string> all_rows(const PtySession& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= s.rows(); ++r) rows.push_back(s.row_text(r));
  return rows;
}

// Stops the viewer as Ctrl-Z would and brings it back. While it is stopped the terminal must be
// fit for a shell, and afterwards the same screen must return with the same place in the list.
TEST_F(ViewerEndToEnd, SuspendedInAnAreaAndBroughtBack) {
  write_listing(1, numbered_records(9));
  PtySession s(ruk::pty::under_job_control(viewer_in(dir)));
  wait_for_picker(s);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(15, "FILE1.ZIP")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  const std::vector<std::string> before = all_rows(s);
  // The session's own process is the job-control parent, so the viewer's process id has to be
  // asked for separately; the stop signal must go to the viewer.
  const pid_t viewer = ruk::pty::job_pid(s);
  ASSERT_GT(viewer, 0);
  ::kill(viewer, SIGTSTP);
  // T is the state of a stopped process. Waiting for it makes sure the modes read next are those
  // the viewer left when it stopped.
  ASSERT_TRUE(s.wait_until([&] { return ruk::pty::process_state(viewer) == 'T'; }));
  const termios stopped = s.terminal_modes();
  EXPECT_TRUE(stopped.c_lflag & ICANON);
  EXPECT_TRUE(stopped.c_lflag & ECHO);
  EXPECT_TRUE(s.cursor().visible);

  s.signal(SIGUSR1);  // the shell's fg
  // The stop message was written over the viewer's picture, so its absence shows that the screen
  // was painted again and not merely added to.
  ASSERT_TRUE(s.wait_until([&] { return s.row_of("[stopped]") == 0; })) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  EXPECT_EQ(all_rows(s), before) << s.screen_dump();
  // Line input must be off again, or keys would reach the viewer only after Enter.
  EXPECT_FALSE(s.terminal_modes().c_lflag & ICANON);
  // The browser goes on where it was.
  s.send(keys::kEnd);
  // Nine records on seven lines: the last page holds 3 to 9, so FILE9.ZIP is on row 21.
  ASSERT_TRUE(s.wait_for_text(21, "FILE9.ZIP")) << s.screen_dump();
  s.send(keys::kEsc);
  wait_for_picker(s);
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

TEST_F(ViewerEndToEnd, WaitingForAKeyCostsNoCpu) {
  PtySession s(viewer_in(dir));
  wait_for_picker(s);
  // Read after the picker has settled, so the cost of starting and of the first drawing is left
  // out.
  const double before = s.cpu_seconds();
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double idle = s.cpu_seconds() - before;
  RecordProperty("idle_cpu_seconds", std::to_string(idle));
  // A viewer that blocks for input uses next to nothing in three seconds, while one that keeps
  // asking for keys without pausing would use close to the full three.
  EXPECT_LT(idle, 0.05) << "CPU seconds used while waiting 3 s for a key";
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

TEST_F(ViewerEndToEnd, ATerminationSignalRestoresTheTerminalAndEndsByThatSignal) {
  PtySession s(viewer_in(dir));
  wait_for_picker(s);
  s.signal(SIGTERM);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << s.screen_dump();
  // The status must be that of a process ended by SIGTERM, not an exit code, so that a parent can
  // tell a kill from a normal end. The terminal has to be restored before that, which is why the
  // modes and the cursor are checked as well.
  EXPECT_EQ(*status, ExitStatus::Signal(SIGTERM)) << ruk::pty::describe(*status);
  EXPECT_TRUE(s.terminal_modes().c_lflag & ICANON);
  EXPECT_TRUE(s.cursor().visible);
}

// An area whose listing cannot be read (no read permission for the user the
// viewer runs as; a directory in its place, which root meets too) is said
// in the picker, the all-areas search passes over it, and the viewer goes on.
TEST_F(ViewerEndToEnd, AnAreaThatCannotBeReadIsSaidAndTheViewerGoesOn) {
  // Areas 1 to 3 get three records each and area 4 gets two, so the number of hits tells which
  // areas were searched.
  for (long area = 1; area <= 4; ++area) write_listing(area, numbered_records(area == 4 ? 2 : 3));
  std::filesystem::permissions(dir.path() / "Dir2a", std::filesystem::perms::none);
  std::filesystem::remove(dir.path() / "Dir3a");
  std::filesystem::create_directory(dir.path() / "Dir3a");
  // The viewer may run as another user here, so the directory has to be open to that user or even
  // the area list could not be read.
  ruk::testing::open_to_everyone(dir.path());
  ruk::pty::Options o = viewer_in(dir);
  o.argv = ruk::testing::unprivileged(o.argv);
  PtySession s(o);
  wait_for_picker(s);
  for (const char* const name : {"Utilities", "Text Files"}) {
    SCOPED_TRACE(name);
    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text(12, name)) << s.screen_dump();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text(18, "Area cannot be opened")) << s.screen_dump();
    s.send("x");
    // The notice has to go at a key before the next Down, so that the key is not used up by
    // closing it.
    ASSERT_TRUE(s.wait_until([&] { return cols(s, 18, 30, 50) == std::string(21, ' '); }))
        << s.screen_dump();
  }
  // F2 over every area: the hits of areas 1 and 4 only.
  s.send(keys::kF2);
  ASSERT_TRUE(s.wait_for_text(5, "Search Text:")) << s.screen_dump();
  s.send("entry\r");
  // Three hits from area 1 and two from area 4; areas 2 and 3 add nothing and do not stop the
  // search.
  ASSERT_TRUE(s.wait_for_text(5, "     5")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  // Hits are listed in area order: rows 8 to 10 belong to Games, rows 11 and 12 to Graphics.
  for (int row = 8; row <= 12; ++row)
    EXPECT_TRUE(s.row_text(row).find(row <= 10 ? "Games" : "Graphics") != std::string::npos)
        << s.screen_dump();
  s.send(keys::kEsc);
  // Esc returns to the area the picker was on when F2 was pressed.
  ASSERT_TRUE(s.wait_for_text(12, "Text Files")) << s.screen_dump();
  s.send(keys::kHome);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  s.send(keys::kEnter);
  // A readable area still opens as usual after the two failures and the search.
  ASSERT_TRUE(s.wait_for_text(5, "File [   1] of [   3]")) << s.screen_dump();
  s.send(keys::kEsc);
  wait_for_picker(s);
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

TEST_F(ViewerEndToEnd, AFailureLeavesTheHandlersMessageVisible) {
  // A directory where the area list should be: it cannot be read, and
  // without it there is nothing to show. (An area that cannot be read is
  // only said in the picker; the viewer goes on.)
  std::filesystem::remove(dir.path() / "Arealist.Dat");
  std::filesystem::create_directory(dir.path() / "Arealist.Dat");
  PtySession s(viewer_in(dir));
  // Checked first, because the message below must still be on the screen after the terminal has
  // been restored. Leaving with Esc clears the screen; ending by an error must not.
  expect_clean_end(s, 2);
  EXPECT_EQ(cols(s, 1, 1, 29), "Error 75 Please notify author") << s.screen_dump();
  EXPECT_EQ(s.cell(1, 1).fg, 7);
  // Then, on standard error below it, the failure in words.
  const std::string words = "ruk: Arealist.Dat: path/file access error (error 75)";
  // The rest of the row is compared as blanks, so nothing from an earlier drawing may remain
  // beside the message.
  EXPECT_EQ(s.row_text(2), words + std::string(80 - words.size(), ' ')) << s.screen_dump();
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(s.row_text(r), std::string(80, ' ')) << r;
}

TEST_F(ViewerEndToEnd, AFullPrinterDeviceIsAPrinterNotReady) {
  write_listing(1, numbered_records(3));
  ruk::pty::Options o = viewer_in(dir);
  // This device can be opened, but each write to it fails as if the disk were full. The error
  // therefore comes when writing, unlike the missing path set in viewer_in, which already fails on
  // opening.
  o.env["RUK_PRINTER"] = "/dev/full";
  PtySession s(o);
  wait_for_picker(s);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.wait_for_text(15, "FILE1.ZIP")) << s.screen_dump();
  s.send(keys::kF5);
  // Told in the panel, and the viewer goes on.
  ASSERT_TRUE(s.wait_for_text(12, "F5 - Printer not ready")) << s.screen_dump();
  // Esc still goes back to the picker, so the failed print has not left the browser waiting or
  // ended it.
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  s.send(keys::kEsc);
  expect_clean_end(s, 0);
}

}  // namespace

#endif  // RUK_HAVE_PTY_HARNESS
