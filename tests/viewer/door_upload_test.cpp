// Uploads through the real door: the door on a TCP socket on 127.0.0.1
// handed over by number, a caller made of a small telnet client that hands
// the data stream to Debian's sz sending from a scratch directory. The
// files arrive byte for byte, are listed and compiled, seen in the viewer
// and downloaded again; what the checks refuse never enters the area; a
// caller who drops the line mid-file leaves nothing and no rz running.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "door_link.h"
#include "door_transfer.h"
#include "door_upload_peer.h"
#include "file_records.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using ruk::pty::ExitStatus;
using ruk::testing::DoorLink;
using ruk::testing::every_byte;
using ruk::testing::read_file;
using ruk::testing::send_all;
using ruk::testing::tcp_pair;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;

constexpr int kHandle = 5;

// The door's child processes named `name`.
std::vector<pid_t> children_named(pid_t parent, const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || line.find("(" + name + ")") == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z') found.push_back(std::stoi(pid));
  }
  return found;
}

class DoorUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("up");
    fs::create_directory("games");
    fs::create_directory("caller");
    fs::create_directory("received");
    fs::create_directory("held");
    write_file("games/CHESS.ZIP", "chess bytes, on the board already");
    std::string areas =
        ruk::testing::area_record("Uploads", 0) + ruk::testing::area_record("Games", 0);
    write_file("Arealist.Dat", areas);
    ruk::testing::write_listing(2,
                                {ruk::testing::entry("CHESS.ZIP", "   1", "Mar 93", "chess", 1)});
    settings("");
  }

  void settings(const std::string& more) {
    write_file("rukanda.ini",
               "[door]\nlog = door.log\n\n[area 1]\nfiles = up\n\n[area 2]\nfiles = games\n\n"
               "[uploads]\narea = 1\nlisting = UP.TXT\nmin_free = 0\n" +
                   more);
  }

  DoorLink::Start on_tcp(int minutes = 60) {
    write_file("DOOR32.SYS", "2\r\n" + std::to_string(kHandle) +
                                 "\r\n115200\r\nTest BBS\r\n7\r\nAnn Caller\r\nannc\r\n20\r\n" +
                                 std::to_string(minutes) + "\r\n1\r\n1\r\n");
    DoorLink::Start s;
    s.argv = {RUK_VIEWER_PATH, "--door", "DOOR32.SYS"};
    s.working_directory = dir.path().string();
    const auto [caller, door] = tcp_pair();
    s.fds[kHandle] = door;
    s.read_fd = s.write_fd = caller;
    s.telnet = true;
    s.agree_binary = true;
    return s;
  }

  // U in the picker, up to the door's invitation to send.
  static void start_upload(DoorLink& d) {
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    d.send("U");
    ASSERT_TRUE(d.wait_until([&] {
      return d.screen_dump().find("Send your files now by ZMODEM") != std::string::npos;
    })) << d.screen_dump();
  }

  static bool shows(DoorLink& d, const std::string& text) {
    return d.wait_until([&] { return d.screen_dump().find(text) != std::string::npos; });
  }

  std::string log() const { return read_file(dir.path() / "door.log"); }
  // The names of the area's directory and the rooms beside it.
  std::vector<std::string> rooms() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind(".ruk-upload-", 0) == 0)
        found.push_back(e.path().filename());
    return found;
  }

  TempDir dir;
};

TEST_F(DoorUpload, ThreeFilesArriveAreListedCompiledSeenAndDownloadedAgain) {
  write_file("FILE_ID.DIZ", "GALAXY RACER v2\r\nRace the stars\r\n");
  const auto zip = ruk::testing::run_program({ZIP_PATH, "-q", "caller/RACER.ZIP", "FILE_ID.DIZ"});
  ASSERT_EQ(zip.status, 0) << zip.err;
  fs::remove("FILE_ID.DIZ");
  write_file("caller/NOTES.TXT", "plain notes, no archive\n");
  write_file("caller/ALLBYTES.BIN", every_byte(300000));

  DoorLink d(on_tcp());
  start_upload(d);
  ASSERT_EQ(send_all(d, dir.path() / "caller", {"ALLBYTES.BIN", "NOTES.TXT", "RACER.ZIP"}), 0);
  ASSERT_TRUE(shows(d, "Describe ALLBYTES.BIN")) << d.screen_dump();
  d.send("Every byte valuX\be\r\r");
  ASSERT_TRUE(shows(d, "Describe NOTES.TXT")) << d.screen_dump();
  d.send("Notes of the caller\r\r");
  ASSERT_TRUE(shows(d, "3 files were taken")) << d.screen_dump();

  for (const char* name : {"ALLBYTES.BIN", "NOTES.TXT", "RACER.ZIP"})
    EXPECT_EQ(read_file(dir.path() / "up" / name), read_file(dir.path() / "caller" / name)) << name;
  const std::string listing = read_file(dir.path() / "UP.TXT");
  EXPECT_NE(listing.find("Every byte value\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Notes of the caller"), std::string::npos) << listing;
  EXPECT_NE(listing.find("GALAXY RACER v2"), std::string::npos) << listing;
  EXPECT_TRUE(rooms().empty());
  const std::string lines = log();
  EXPECT_NE(lines.find("caller=\"Ann Caller\" area=1 file=\"ALLBYTES.BIN\" bytes=300000 "
                       "result=\"in the area\""),
            std::string::npos)
      << lines;

  // Seen in the area, and downloaded again.
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Uploads")) << d.screen_dump();
  ASSERT_TRUE(shows(d, "ALLBYTES.BIN")) << d.screen_dump();
  EXPECT_NE(d.screen_dump().find("Every byte value"), std::string::npos) << d.screen_dump();
  d.send(" \x1b[B \x1b[B ");
  ASSERT_TRUE(d.wait_for_text(25, "Tagged: 3 files")) << d.screen_dump();
  d.send("D");
  ASSERT_TRUE(shows(d, "by ZMODEM")) << d.screen_dump();
  ASSERT_EQ(ruk::testing::receive_all(d, dir.path() / "received"), 0);
  for (const char* name : {"ALLBYTES.BIN", "NOTES.TXT", "RACER.ZIP"})
    EXPECT_EQ(read_file(dir.path() / "received" / name), read_file(dir.path() / "caller" / name))
        << name;
  ASSERT_TRUE(shows(d, "3 files sent.")) << d.screen_dump();
  d.send("\r\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

}  // namespace

#endif
