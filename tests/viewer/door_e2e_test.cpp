// The real viewer as a door, end to end with real bytes: over a socket
// handed by its number, a pipe pair and a pseudo-terminal; carrier loss;
// the time and idle limits on a shortened clock.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "door_link.h"
#include "door_transfer.h"
#include "file_records.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "test_files.h"
#include "unprivileged.h"

namespace {

using namespace std::literals;
using ruk::pty::ExitStatus;
using ruk::pty::PtySession;
using ruk::testing::DoorLink;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;

constexpr int kHandle = 5;  // the socket's number in the door

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string door32(int comm, int handle, int minutes, int emulation = 1) {
  return crlf({std::to_string(comm), std::to_string(handle), "38400", "Test BBS 1.0", "7",
               "Ann Caller", "annc", "20", std::to_string(minutes), std::to_string(emulation),
               "1"});
}

std::string door_sys(int minutes) {
  std::vector<std::string> l = {"COM0:",
                                "38400",
                                "8",
                                "1",
                                "38400",
                                "Y",
                                "N",
                                "Y",
                                "Y",
                                "Bob Caller",
                                "Springfield",
                                "555-1234",
                                "555-9876",
                                "PW",
                                "20",
                                "12",
                                "12/24/26",
                                std::to_string(minutes * 60),
                                std::to_string(minutes),
                                "GR",
                                "23"};
  while (l.size() < 52) l.push_back("0");
  return crlf(l);
}

class Door : public ::testing::Test {
 protected:
  void SetUp() override {
    ruk::testing::write_area_list({"Games", "Utilities"});
    ruk::testing::write_listing(1, ruk::testing::numbered_records(30));
    ruk::testing::write_listing(2, ruk::testing::numbered_records(3));
  }

  DoorLink::Start base(std::vector<std::string> args) const {
    DoorLink::Start s;
    s.argv = {RUK_VIEWER_PATH};
    s.argv.insert(s.argv.end(), args.begin(), args.end());
    s.working_directory = dir.path().string();
    return s;
  }

  // The door on one end of a socket pair, handed by number in DOOR32.SYS;
  // `buffer` > 0 makes the socket's buffers that small.
  DoorLink::Start on_socket(int minutes, std::vector<std::string> more = {}, int buffer = 0) {
    write_file("DOOR32.SYS", door32(2, kHandle, minutes));
    std::vector<std::string> args = {"--door", "DOOR32.SYS"};
    args.insert(args.end(), more.begin(), more.end());
    DoorLink::Start s = base(args);
    int sv[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    if (buffer > 0) {
      for (int fd : sv) {
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
      }
    }
    s.fds[kHandle] = sv[1];
    s.read_fd = s.write_fd = sv[0];
    s.telnet = true;
    return s;
  }

  // The door on standard input and output, two pipes.
  DoorLink::Start on_pipes(const std::string& dropfile, const std::string& text,
                           std::vector<std::string> more = {}) {
    write_file(dropfile, text);
    std::vector<std::string> args = {"--door", dropfile};
    args.insert(args.end(), more.begin(), more.end());
    DoorLink::Start s = base(args);
    EXPECT_TRUE(s.on_pipe_pair());
    return s;
  }

  static void wait_for_picker(DoorLink& d) {
    ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
    ASSERT_TRUE(d.wait_for_text(24, "[Use Arrow Keys to Scroll and press Enter]"))
        << d.screen_dump();
  }

  static void enter_games(DoorLink& d) {
    wait_for_picker(d);
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
    ASSERT_TRUE(d.wait_for_text(5, "File [   1] of [  30]")) << d.screen_dump();
  }

  static void expect_exit(DoorLink& d, int code, milliseconds within = milliseconds(5000)) {
    const auto status = d.wait_for_exit(ruk::pty::scaled(within));
    ASSERT_TRUE(status.has_value()) << "still running\n" << d.screen_dump();
    EXPECT_EQ(*status, ExitStatus::Code(code)) << ruk::pty::describe(*status);
  }

  TempDir dir;
};

TEST_F(Door, OverASocketHandedByNumberSpeaksTelnetAndTakesBbsKeys) {
  DoorLink d(on_socket(60));
  wait_for_picker(d);
  // It asked for character mode without local echo, and binary.
  EXPECT_EQ(d.telnet_commands().substr(0, 6), "\xFF\xFB\x01\xFF\xFB\x03"s);
  EXPECT_EQ(d.row_text(7)[15], '\xD5') << "code page 437 box lines";
  EXPECT_EQ(d.received().find("\xE2\x95"), std::string::npos) << "no UTF-8";
  // The client's own negotiation and a window size report are no keys.
  d.send("\xFF\xFB\x1F\xFF\xFA\x1F\x00\x50\x00\x19\xFF\xF0\xFF\xFD\x18"s);
  d.send("\x1b[B");  // Down
  ASSERT_TRUE(d.wait_for_text(12, "Utilities")) << d.screen_dump();
  d.send("\x1b[A\r"s);
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  // ANSI-BBS forms: PgDn ESC [ U, End ESC [ K, PgUp ESC [ V, Home ESC [ H.
  const struct {
    const char* key;
    const char* field;
  } steps[] = {
      {"\x1b[U", "File [   8]"}, {"\x1b[K", "File [  30]"}, {"\x1b[V", "File [  23]"},
      {"\x1b[H", "File [   1]"}, {"\x1b[B", "File [   2]"},
  };
  for (const auto& step : steps) {
    d.send(step.key);
    ASSERT_TRUE(d.wait_for_text(5, step.field)) << step.field << "\n" << d.screen_dump();
  }
  // F5 without RUK_PRINTER: the note and the tone.
  const int bells = d.bells();
  d.send("\x1bOt");
  ASSERT_TRUE(d.wait_until([&] { return d.bells() > bells; })) << d.screen_dump();
  ASSERT_TRUE(d.wait_for_text(12, "F5 - Printer not ready")) << d.screen_dump();
  d.send("\x1b");
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  ASSERT_TRUE(d.wait_for_text(24, "[Use Arrow Keys")) << d.screen_dump();
  std::this_thread::sleep_for(milliseconds(300));
  d.pump();
  const std::size_t before_leaving = d.received().size();
  d.send("\x1b");
  expect_exit(d, 0);
  // Leaving: the attributes reset and one clear, not rows of blanks.
  EXPECT_EQ(d.received().substr(before_leaving), "\x1b[0m\x1b[?25h\x1b[2J\x1b[H");
}

TEST_F(Door, OverAPipePairEveryEnterFormIsOneEnter) {
  DoorLink d(on_pipes("DOOR.SYS", door_sys(60)));
  wait_for_picker(d);
  // Each form goes into the area, and an Enter too many would have no
  // effect there; Esc then must bring the picker back, not leave it.
  for (const std::string& enter : {"\r"s, "\r\n"s, "\r\0"s, "\n"s}) {
    SCOPED_TRACE(enter.size());
    d.send(enter);
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
    d.send("\x1b");
    ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
    ASSERT_TRUE(d.wait_for_text(24, "[Use Arrow Keys")) << d.screen_dump();
  }
  // An escape sequence split over reads 200 ms apart is still one key.
  d.send("\x1b");
  std::this_thread::sleep_for(milliseconds(200));
  d.send("[");
  std::this_thread::sleep_for(milliseconds(200));
  d.send("B");
  ASSERT_TRUE(d.wait_for_text(12, "Utilities")) << d.screen_dump();
  // Backspace as DEL and as BS in the search field.
  d.send("\x1b[A\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  d.send("\x1bOP");
  d.send("abc\x7f\x08x\r");
  ASSERT_TRUE(d.wait_for_text(10, "[ax ")) << d.screen_dump();
  // A lone Esc is still Esc: back to the picker, then out.
  d.send("\x1b");
  ASSERT_TRUE(d.wait_for_text(24, "[Use Arrow Keys")) << d.screen_dump();
  d.send("\x1b");
  expect_exit(d, 0);
}

TEST_F(Door, Utf8OnRequest) {
  DoorLink::Start start = on_pipes("DOOR.SYS", door_sys(60), {"--utf8"});
  start.utf8 = true;
  DoorLink d(std::move(start));
  wait_for_picker(d);
  EXPECT_NE(d.received().find("\xE2\x95\x92"), std::string::npos) << "the list box's corner";
  EXPECT_EQ(d.received().find('\xD5'), std::string::npos) << "no code page 437 byte";
  d.send("\x1b");
  expect_exit(d, 0);
}

TEST_F(Door, OnAPseudoTerminalInRawModeAndBack) {
  write_file("DORINFO1.DEF", crlf({"Test BBS", "Sam", "Sysop", "COM0", "0 BAUD,N,8,1", "0", "CAROL",
                                   "CALLER", "Here", "1", "20", "30"}));
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH, "--door", "DORINFO1.DEF"};
  o.working_directory = dir.path().string();
  o.utf8 = false;  // a code page 437 terminal
  o.rows = 30;     // a size the door does not ask for: it draws 80 x 25
  o.cols = 100;
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  EXPECT_EQ(s.cell(7, 16).cp437, 0xD5);
  EXPECT_FALSE(s.terminal_modes().c_lflag & ICANON);
  EXPECT_FALSE(s.terminal_modes().c_lflag & ECHO);
  s.send("\x03\x1a");  // Ctrl-C and Ctrl-Z are keys to a door, and unused
  s.send("\x1b[B");
  ASSERT_TRUE(s.wait_for_text(12, "Utilities")) << s.screen_dump();
  s.send("\x1b");
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
  EXPECT_TRUE(s.terminal_modes().c_lflag & ICANON);
  EXPECT_TRUE(s.terminal_modes().c_lflag & ECHO);
}

// A crash of the door gives the caller's terminal back as the end of the
// session would: modes put back, colours reset, cursor shown.
TEST_F(Door, ACrashPutsThePseudoTerminalBack) {
  write_file("DORINFO1.DEF", crlf({"Test BBS", "Sam", "Sysop", "COM0", "0 BAUD,N,8,1", "0", "CAROL",
                                   "CALLER", "Here", "1", "20", "30"}));
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH, "--door", "DORINFO1.DEF"};
  o.working_directory = dir.path().string();
  o.utf8 = false;
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_FALSE(s.terminal_modes().c_lflag & ICANON);
  ::kill(s.pid(), SIGABRT);
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Signal(SIGABRT)) << ruk::pty::describe(*status);
  EXPECT_TRUE(s.terminal_modes().c_lflag & ICANON);
  EXPECT_TRUE(s.terminal_modes().c_lflag & ECHO);
  EXPECT_TRUE(s.cursor().visible);
}

TEST_F(Door, CarrierLossEndsAtOnceQuietly) {
  struct Case {
    const char* what;
    bool pipes;
    std::function<void(DoorLink&)> before;  // where the caller is when the line drops
    std::function<void(DoorLink&)> drop;
  };
  const auto mid_page = [](DoorLink& d) {
    enter_games(d);
    d.send("\x1b[U\x1b[U");
  };
  const auto mid_search = [](DoorLink& d) {
    enter_games(d);
    d.send("\x1bOP");
    d.wait_until([] { return false; }, milliseconds(300));  // the field opens
    d.send("ent");
    ASSERT_TRUE(d.wait_for_text(10, "[ent")) << d.screen_dump();
  };
  const auto hang_up = [](DoorLink& d) { d.hang_up(); };
  const auto sighup = [](DoorLink& d) { ::kill(d.pid(), SIGHUP); };
  const Case cases[] = {
      {"socket closed mid-page", false, mid_page, hang_up},
      {"socket closed mid-search", false, mid_search, hang_up},
      {"pipes closed mid-page", true, mid_page, hang_up},
      {"pipes closed mid-search", true, mid_search, hang_up},
      {"SIGHUP mid-page", false, mid_page, sighup},
      {"SIGHUP mid-search", true, mid_search, sighup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorLink d(c.pipes ? on_pipes("DOOR.SYS", door_sys(60)) : on_socket(60));
    c.before(d);
    if (::testing::Test::HasFatalFailure()) return;
    c.drop(d);
    expect_exit(d, 0, milliseconds(3000));
  }
}

TEST_F(Door, ACallerWhoStopsReadingCannotHangTheNode) {
  // Small socket buffers that fill at once; writes give up after half a
  // minute of the shortened clock (0.25 s).
  DoorLink::Start start = on_socket(60, {}, 4096);
  start.env["RUK_MINUTE_SECONDS"] = "0.5";
  DoorLink d(std::move(start));
  wait_for_picker(d);
  d.send("\r");
  // Under load the door may give up before all are sent, and close.
  try {
    for (int i = 0; i < 40; ++i) (void)d.send(i % 2 ? "\x1b[V" : "\x1b[U");
  } catch (const std::runtime_error&) {
    // The door has closed the connection.
  }
  // Nothing more is read from here on.
  const auto end = std::chrono::steady_clock::now() + ruk::pty::scaled(milliseconds(5000));
  int st = 0;
  while (::waitpid(d.pid(), &st, WNOHANG) != d.pid() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(milliseconds(20));
  ASSERT_TRUE(WIFEXITED(st)) << "the door still waits for the caller";
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

// A caller whose TCP window is shut (a small receive buffer, never read)
// is given up once the door's writes have waited the give-up time (half a
// minute, here 4 s of a shortened clock), however the kernel trickles
// some bytes into its buffers meanwhile.
TEST_F(Door, ACallerWhoReadsNothingIsGivenUpAtTheGiveUpTime) {
  DoorLink::Start start = on_socket(60);
  ::close(start.fds[kHandle]);
  ::close(start.read_fd);
  const auto [caller, door] = ruk::testing::tcp_pair();
  const int small = 2048;
  ::setsockopt(caller, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ::setsockopt(door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  start.fds[kHandle] = door;
  start.read_fd = start.write_fd = caller;
  start.env["RUK_MINUTE_SECONDS"] = "8";
  constexpr double kGiveUp = 4;
  DoorLink d(std::move(start));
  wait_for_picker(d);
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  // From here on nothing is read; Ctrl-L asks for the whole screen again
  // and again, as long as the door takes keys.
  const auto stopped = std::chrono::steady_clock::now();
  int st = 0;
  bool exited = false;
  while (!(exited = ::waitpid(d.pid(), &st, WNOHANG) == d.pid()) &&
         std::chrono::steady_clock::now() < stopped + std::chrono::seconds(30)) {
    try {
      (void)d.send("\x0c");
    } catch (const std::runtime_error&) {
      // The door has closed the connection.
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - stopped;
  ASSERT_TRUE(exited && WIFEXITED(st)) << "the door still waits for the caller";
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_GE(took.count(), kGiveUp);
  EXPECT_LT(took.count(), kGiveUp + 2.5) << "given up late";
}

TEST_F(Door, TimeAndIdleLimitsOnAShortenedClock) {
  struct Case {
    const char* what;
    int minutes;
    std::vector<std::string> options;
    const char* notice;   // row 25 while due
    const char* goodbye;  // row 1 at the end
  };
  const Case cases[] = {
      {"time left",
       3,
       {},
       "Less than two minutes left in this call",
       "Your time for this call is used up. Goodbye!"},
      {"idle limit",
       60,
       {"--idle", "2"},
       "No key for a while: press a key",
       "No key came for too long. Goodbye!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorLink::Start start = on_socket(c.minutes, c.options);
    start.env["RUK_MINUTE_SECONDS"] = "0.5";
    DoorLink d(std::move(start));
    wait_for_picker(d);
    ASSERT_TRUE(d.wait_for_text(25, c.notice, milliseconds(3000))) << d.screen_dump();
    // The notice covers row 25 only: the screen's layout stays.
    EXPECT_NE(d.row_text(24).find("[Use Arrow Keys"), std::string::npos);
    ASSERT_TRUE(d.wait_for_text(1, c.goodbye, milliseconds(3000))) << d.screen_dump();
    expect_exit(d, 0);
  }
}

TEST_F(Door, KeysKeepAnIdleCallerInAndNoLimitMeansNone) {
  DoorLink::Start start = on_socket(60, {"--idle", "2"});
  start.env["RUK_MINUTE_SECONDS"] = "0.5";  // idle limit 1 s
  DoorLink d(std::move(start));
  wait_for_picker(d);
  for (int i = 0; i < 6; ++i) {
    std::this_thread::sleep_for(milliseconds(400));
    d.send(i % 2 ? "\x1b[A" : "\x1b[B");
  }
  EXPECT_FALSE(d.wait_for_exit(milliseconds(0)).has_value()) << d.screen_dump();

  DoorLink::Start none = on_socket(60, {"--idle", "0"});
  none.env["RUK_MINUTE_SECONDS"] = "0.1";
  DoorLink n(std::move(none));
  wait_for_picker(n);
  EXPECT_FALSE(n.wait_for_exit(milliseconds(1500)).has_value()) << n.screen_dump();
  n.send("\x1b");
  expect_exit(n, 0);
}

TEST_F(Door, NoTimeLeftOrNoAnsiTerminalEndsWithOneLine) {
  {
    DoorLink d(on_socket(0));
    ASSERT_TRUE(d.wait_for_text(1, "Your time for this call is used up. Goodbye!"))
        << d.screen_dump();
    expect_exit(d, 0);
  }
  write_file("DOOR32.SYS", door32(0, 0, 30, 0));
  DoorLink::Start s = on_pipes("DOOR32.SYS", door32(0, 0, 30, 0));
  DoorLink d(std::move(s));
  expect_exit(d, 0);
  EXPECT_EQ(d.received(), "Sorry, this door needs an ANSI terminal.\r\n");
}

TEST_F(Door, F5PrintsToRukPrinterWhenSetAndNeverThrowsTheCallerOut) {
  {
    DoorLink::Start start = on_socket(60);
    start.env["RUK_PRINTER"] = (dir.path() / "lpt1").string();
    DoorLink d(std::move(start));
    enter_games(d);
    d.send("\x1b[15~");
    ASSERT_TRUE(d.wait_until([&] { return std::filesystem::exists(dir.path() / "lpt1"); }));
    EXPECT_EQ(ruk::testing::read_file(dir.path() / "lpt1").substr(0, 9), "FILE1.ZIP");
    d.send("\x1b\x1b");
    expect_exit(d, 0);
  }
  // A printer that cannot be opened: the note over the F5 line and the
  // tone, and the caller stays; the next key takes the note away.
  DoorLink::Start start = on_socket(60);
  start.env["RUK_PRINTER"] = (dir.path() / "no-such-dir" / "lpt1").string();
  DoorLink d(std::move(start));
  enter_games(d);
  const int bells = d.bells();
  d.send("\x1b[15~");
  ASSERT_TRUE(d.wait_until([&] { return d.bells() > bells; })) << d.screen_dump();
  ASSERT_TRUE(d.wait_for_text(12, "F5 - Printer not ready")) << d.screen_dump();
  d.send("\x1b[B");
  ASSERT_TRUE(d.wait_for_text(5, "File [   2]")) << d.screen_dump();
  ASSERT_TRUE(d.wait_for_text(12, "F5 - Print current record to LPT1")) << d.screen_dump();
  d.send("\x1b\x1b");
  expect_exit(d, 0);
}

TEST_F(Door, AClosedHandleIsADropfileError) {
  write_file("DOOR32.SYS", door32(2, 77, 30));
  DoorLink::Start s = base({"--door", "DOOR32.SYS"});
  int err[2];
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  s.fds[2] = err[1];
  s.read_fd = err[0];
  s.write_fd = -1;
  DoorLink d(std::move(s));
  expect_exit(d, 2);
  EXPECT_NE(d.received().find("DOOR32.SYS: line 2 (comm or socket handle): 77 is not an open"),
            std::string::npos)
      << d.received();
}

TEST_F(Door, NoDataFileIsReadThroughALinkOutOfTheDirectory) {
  namespace fs = std::filesystem;
  fs::create_directory("elsewhere");
  fs::rename("Dir1a", "elsewhere/secret");
  fs::create_symlink("elsewhere/secret", "Dir1a");  // out: refused
  fs::rename("Dir2a", "two.dat");
  fs::create_symlink("two.dat", "Dir2a");  // beside it: read
  {
    DoorLink d(on_socket(30));
    wait_for_picker(d);
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(18, "Area cannot be opened")) << d.screen_dump();
    d.send("\x1b[B\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Utilities")) << d.screen_dump();
    d.send("\x1b\x1b");
    expect_exit(d, 0);
  }
  // A list that is a link out of the directory is no list to a caller.
  fs::rename("Arealist.Dat", "elsewhere/areas");
  fs::create_symlink(fs::absolute("elsewhere/areas"), "Arealist.Dat");
  DoorLink d(on_socket(30));
  ASSERT_TRUE(d.wait_for_text(3, "Area list missing or no areas created.")) << d.screen_dump();
  expect_exit(d, 2);
}

TEST_F(Door, AHandleThatIsNoSocketIsADropfileErrorAndGetsNothing) {
  write_file("DOOR32.SYS", door32(2, kHandle, 30));
  DoorLink::Start s = base({"--door", "DOOR32.SYS"});
  // The BBS's own log, open at the number the dropfile gives.
  s.fds[kHandle] = ::open("bbs.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  int err[2];
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  s.fds[2] = err[1];
  s.read_fd = err[0];
  s.write_fd = -1;
  DoorLink d(std::move(s));
  expect_exit(d, 2);
  EXPECT_NE(d.received().find("DOOR32.SYS: line 2 (comm or socket handle): " +
                              std::to_string(kHandle) + " is not a socket"),
            std::string::npos)
      << d.received();
  EXPECT_EQ(ruk::testing::read_file("bbs.log"), "");
}

TEST_F(Door, TheBbsDescriptorsKeepTheirFlagsWhenTheDoorIsKilled) {
  for (const bool socket : {true, false}) {
    SCOPED_TRACE(socket ? "a socket by number" : "standard input and output on pipes");
    DoorLink::Start s = socket ? on_socket(30) : on_pipes("DOOR32.SYS", door32(0, 0, 30));
    // The BBS's copies: the same open file descriptions as the door's.
    std::vector<int> bbs;
    for (const auto& [child, ours] : s.fds) bbs.push_back(::fcntl(ours, F_DUPFD_CLOEXEC, 100));
    std::vector<int> before;
    for (const int fd : bbs) before.push_back(::fcntl(fd, F_GETFL));
    DoorLink d(std::move(s));
    wait_for_picker(d);
    d.send("\x1b[B");
    ::kill(d.pid(), SIGKILL);
    const auto status = d.wait_for_exit(ruk::pty::scaled(milliseconds(5000)));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, ExitStatus::Signal(SIGKILL));
    for (std::size_t i = 0; i < bbs.size(); ++i) {
      EXPECT_EQ(::fcntl(bbs[i], F_GETFL), before[i]) << "descriptor " << i;
      EXPECT_EQ(::fcntl(bbs[i], F_GETFL) & O_NONBLOCK, 0) << "descriptor " << i;
      ::close(bbs[i]);
    }
  }
}

// A caller pages through an area with an entry of ten lines, longer than
// the list window: PgDn goes on to the last file, PgUp back to the first.
TEST_F(Door, PageKeysGoPastAnEntryLongerThanTheWindow) {
  std::vector<ruk::FileRecord> records;
  for (long k = 1; k <= 30; ++k) {
    records.push_back(ruk::testing::numbered(k));
    if (k == 12)
      for (int line = 2; line <= 10; ++line)
        records.push_back(ruk::testing::entry("", "", "", "line " + std::to_string(line)));
  }
  ruk::testing::write_listing(1, records);
  DoorLink d(on_pipes("DOOR.SYS", door_sys(60)));
  enter_games(d);
  for (const std::string& key : {"\x1b[U"s, "\x1b[V"s}) {
    const std::string end = key == "\x1b[U" ? "File [  30]" : "File [   1]";
    for (int presses = 0; d.row_text(5).find(end) == std::string::npos; ++presses) {
      ASSERT_LT(presses, 8) << "held\n" << d.screen_dump();
      const std::string before = d.row_text(5) + d.row_text(15);
      d.send(key);
      ASSERT_TRUE(d.wait_until([&] { return d.row_text(5) + d.row_text(15) != before; }))
          << d.screen_dump();
    }
  }
  d.send("\x1b");
  wait_for_picker(d);
  d.send("\x1b");
  expect_exit(d, 0);
}

// An area the door's user cannot read is said to the caller, who goes on.
TEST_F(Door, AnAreaThatCannotBeReadIsSaidAndTheCallerGoesOn) {
  std::filesystem::permissions(dir.path() / "Dir2a", std::filesystem::perms::none);
  ruk::testing::open_to_everyone(dir.path());
  DoorLink::Start start = on_pipes("DOOR.SYS", door_sys(60));
  start.argv = ruk::testing::unprivileged(start.argv);
  DoorLink d(std::move(start));
  wait_for_picker(d);
  d.send("\x1b[B\r");
  ASSERT_TRUE(d.wait_for_text(18, "Area cannot be opened")) << d.screen_dump();
  d.send("\x1b[A");
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(5, "File [   1] of [  30]")) << d.screen_dump();
  d.send("\x1b");
  wait_for_picker(d);
  d.send("\x1b");
  expect_exit(d, 0);
}

}  // namespace

#endif
