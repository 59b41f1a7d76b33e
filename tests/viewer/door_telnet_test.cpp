// A real telnet client (Debian's) on loopback reaching the door the way a
// BBS runs it: through socat's EXEC, and through a small listener that
// hands the accepted socket by its number in a DOOR32.SYS. The client runs
// in a pseudo-terminal read back through libvterm as a code page 437
// terminal. Every listener binds to 127.0.0.1 and takes one connection.
#ifdef RUK_HAVE_PTY_HARNESS

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "door_link.h"
#include "file_records.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::pty::ExitStatus;
using ruk::pty::PtySession;
using ruk::testing::DoorLink;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;

std::string door32_on(int handle) {
  std::string s;
  for (const std::string& l :
       std::vector<std::string>{"2", std::to_string(handle), "38400", "Test BBS", "1", "Ann Caller",
                                "annc", "20", "30", "1", "1"})
    s += l + "\r\n";
  return s;
}

// The program `name` on the PATH; "" when there is none.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', at), dirs.size());
    const std::filesystem::path candidate = dirs.substr(at, colon - at) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = colon + 1;
  }
  return "";
}

// A listening TCP socket on 127.0.0.1, on a port the system picks.
int listen_on_loopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(::listen(fd, 1), 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// True once something listens on 127.0.0.1:port (from /proc/net/tcp).
bool listening(int port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  char want[32];
  std::snprintf(want, sizeof want, "0100007F:%04X", port);
  while (std::getline(in, line)) {
    if (line.find(want) != std::string::npos && line.find(" 0A ") != std::string::npos) return true;
  }
  return false;
}

class DoorOverTelnet : public ::testing::Test {
 protected:
  void SetUp() override {
    telnet = on_path("telnet");
    socat = on_path("socat");
    ASSERT_FALSE(telnet.empty()) << "telnet is needed (tools/ensure-deps installs it)";
    ASSERT_FALSE(socat.empty()) << "socat is needed (tools/ensure-deps installs it)";
    std::filesystem::create_directory("data");
    std::filesystem::current_path("data");
    ruk::testing::write_area_list({"Games", "Utilities"});
    ruk::testing::write_listing(1, ruk::testing::numbered_records(12));
    std::filesystem::current_path(dir.path());
  }

  PtySession client(int port, int rows = 25, int cols = 80) const {
    ruk::pty::Options o;
    o.argv = {telnet, "127.0.0.1", std::to_string(port)};
    o.working_directory = dir.path().string();
    o.utf8 = false;  // the caller's terminal shows code page 437
    o.rows = rows;
    o.cols = cols;
    return PtySession(o);
  }

  // socat to listen on 127.0.0.1:port and run the door for a caller; the
  // port is free when the call returns (wait_until_listening() after the
  // start).
  DoorLink::Start door_behind_socat(int& port) const {
    write_file("DOOR32.SYS", door32_on(0));  // the socket socat gives on 0 and 1
    ::close(listen_on_loopback(port));       // a free port for socat
    const std::string door = std::string(RUK_VIEWER_PATH) + " --door " +
                             (dir.path() / "DOOR32.SYS").string() + " --dir " +
                             (dir.path() / "data").string();
    DoorLink::Start start;
    start.argv = {socat, "-T", "60",
                  "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                  "EXEC:" + door};
    return start;
  }
  static void wait_until_listening(int port) {
    const auto until = std::chrono::steady_clock::now() + milliseconds(5000);
    while (!listening(port) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(listening(port));
  }

  // Picker, an area, a page, back, out: the caller's whole visit.
  static void visit(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
    EXPECT_EQ(s.cell(7, 16).cp437, 0xD5) << s.screen_dump();
    s.send("\x1b[B");
    ASSERT_TRUE(s.wait_for_text(12, "Utilities")) << s.screen_dump();
    s.send("\x1b[A");
    ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
    s.send("\x1b[6~");
    ASSERT_TRUE(s.wait_for_text(5, "File [   8] of [  12]")) << s.screen_dump();
    s.send("\x1b");
    ASSERT_TRUE(s.wait_for_text(24, "[Use Arrow Keys")) << s.screen_dump();
    s.send("\x1b");
  }

  TempDir dir;
  std::string telnet;
  std::string socat;
};

TEST_F(DoorOverTelnet, ThroughSocatExec) {
  write_file("DOOR32.SYS", door32_on(0));  // the socket socat gives on 0 and 1
  int port = 0;
  ::close(listen_on_loopback(port));  // a free port for socat
  const std::string door = std::string(RUK_VIEWER_PATH) + " --door " +
                           (dir.path() / "DOOR32.SYS").string() + " --dir " +
                           (dir.path() / "data").string();
  DoorLink::Start start;
  start.argv = {socat, "-T", "60",
                "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr", "EXEC:" + door};
  DoorLink listener(std::move(start));
  const auto until = std::chrono::steady_clock::now() + milliseconds(5000);
  while (!listening(port) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(listening(port));
  PtySession s = client(port);
  visit(s);
  // The door ends, socat with it, and the client sees the connection close.
  const auto status = listener.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
  ASSERT_TRUE(s.wait_for_exit().has_value()) << s.screen_dump();
}

// The telnet client reports its window (NAWS): smaller than 80 x 25 shows
// the notice to enlarge it, and keys but Esc do nothing; 80 x 25 or more
// repaints. Ctrl-L and Ctrl-R repaint the whole screen.
TEST_F(DoorOverTelnet, WindowSizeReportsAndTheRepaintKeys) {
  int port = 0;
  DoorLink listener(door_behind_socat(port));
  wait_until_listening(port);
  PtySession s = client(port, 20, 80);
  ASSERT_TRUE(s.wait_until([&] { return s.row_of("Please enlarge the window") != 0; }))
      << s.screen_dump();
  s.send("\x1b[B");  // does nothing while the window is too small
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(300)));
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(24, "[Use Arrow Keys")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(300)));
  for (const char* key : {"\x0c", "\x12"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    s.mark_bytes();
    s.send(key);
    ASSERT_TRUE(s.wait_until([&] { return s.bytes_received() > 1500; })) << s.bytes_received();
    ASSERT_TRUE(s.wait_for_quiet(milliseconds(300)));
    EXPECT_EQ(s.cell(7, 16).cp437, 0xD5) << s.screen_dump();
    EXPECT_NE(s.row_text(12).find("Games"), std::string::npos) << s.screen_dump();
  }
  s.mark_bytes();
  s.resize(30, 100);  // larger: repainted
  ASSERT_TRUE(s.wait_until([&] { return s.bytes_received() > 1500; })) << s.bytes_received();
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  visit(s);
  const auto status = listener.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
}

TEST_F(DoorOverTelnet, ThroughAListenerThatHandsTheSocketByNumber) {
  int port = 0;
  const int listener = listen_on_loopback(port);
  PtySession s = client(port);
  pollfd p{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1) << s.screen_dump();
  const int caller = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  ASSERT_GE(caller, 0);
  // As a BBS does: the connection stays open in the door under a number,
  // and the dropfile names it.
  constexpr int kHandle = 7;
  write_file("DOOR32.SYS", door32_on(kHandle));
  DoorLink::Start start;
  start.argv = {RUK_VIEWER_PATH, "--door", "DOOR32.SYS", "--dir", "data"};
  start.working_directory = dir.path().string();
  start.fds[kHandle] = caller;
  DoorLink door(std::move(start));
  visit(s);
  const auto status = door.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
  ASSERT_TRUE(s.wait_for_exit().has_value()) << s.screen_dump();
}

}  // namespace

#endif
