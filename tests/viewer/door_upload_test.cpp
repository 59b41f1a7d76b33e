// Uploads through the real door: the door on a TCP socket on 127.0.0.1
// handed over by number, a caller made of a small telnet client that hands
// the data stream to Debian's sz sending from a scratch directory. The
// files arrive byte for byte, are listed and compiled, seen in the viewer
// and downloaded again; what the checks refuse never enters the area; a
// caller who drops the line mid-file leaves nothing and no rz running.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "area_listing.h"
#include "caller_db.h"
#include "door_console.h"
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

// True while an rz (of any parent: a killed door's is init's) works in a
// directory under `dir`.
bool receivers_in(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(e.path() / "comm");
    std::string name;
    std::getline(comm, name);
    std::error_code ec;
    const fs::path cwd = fs::read_symlink(e.path() / "cwd", ec);
    if (name == "rz" && !ec && cwd.string().rfind(dir.string(), 0) == 0) return true;
  }
  return false;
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
    // Its last line: what comes after it is rz's, for sz.
    ASSERT_TRUE(d.wait_until([&] {
      return d.screen_dump().find("start a ZMODEM upload now.") != std::string::npos;
    })) << d.screen_dump();
  }

  static bool shows(DoorLink& d, const std::string& text) {
    return d.wait_until([&] { return d.screen_dump().find(text) != std::string::npos; });
  }

  // What the door drew while the transfer had its output is drawn again
  // (Ctrl-L), then `text` waited for.
  static bool shows_after_transfer(DoorLink& d, const std::string& text) {
    d.send("\x0c");
    return shows(d, text);
  }

  // For a batch the door gives up: the exchange ends once the door has
  // logged the receiver's end, without waiting for sz's own time-out.
  std::function<bool(ruk::testing::Sender&)> until_receiver_ended() const {
    const std::size_t before = receiver_ends();
    return [this, before, rounds = 0](ruk::testing::Sender&) mutable {
      return ++rounds % 10 != 0 || receiver_ends() == before;
    };
  }

  // The log's lines telling how a receiver ended.
  std::size_t receiver_ends() const {
    const std::string lines = log();
    std::size_t n = 0;
    for (auto at = lines.find("result=\"upload "); at != std::string::npos;
         at = lines.find("result=\"upload ", at + 1))
      ++n;
    return n;
  }

  // The message dismissed, and U again in the picker.
  static void next_upload(DoorLink& d) {
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    start_upload(d);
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
  ASSERT_TRUE(shows_after_transfer(d, "Describe ALLBYTES.BIN")) << d.screen_dump();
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
  ASSERT_TRUE(shows_after_transfer(d, "3 files sent.")) << d.screen_dump();
  d.send("\r\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// The checks, in one batch: the sysop's check takes, refuses and holds
// (its three answers), a file whose bytes the board has is refused naming
// where they are, and a batch past max_files loses the files past it.
TEST_F(DoorUpload, TheChecksRefuseOrHoldWhatMustNotEnter) {
  write_file("check.sh",
             "#!/bin/sh\ncase \"$1\" in OK*) exit 0 ;; BAD*) exit 1 ;; *) exit 3 ;; esac\n");
  fs::permissions("check.sh", fs::perms::owner_all);
  settings("max_files = 5\ncheck = " + (dir.path() / "check.sh").string() +
           " {name} {size} {caller}\nquarantine = held\n");
  write_file("caller/BAD.TXT", "refused by the check");
  write_file("caller/DUP.ZIP", read_file(dir.path() / "games/CHESS.ZIP"));
  write_file("caller/ODD.TXT", "held by the check");
  write_file("caller/OK1.TXT", "taken");
  write_file("caller/OK2.TXT", "taken");  // the same bytes again
  write_file("caller/ZZ.TXT", "past the batch");

  DoorLink d(on_tcp());
  start_upload(d);
  ASSERT_EQ(send_all(d, dir.path() / "caller",
                     {"BAD.TXT", "DUP.ZIP", "ODD.TXT", "OK1.TXT", "OK2.TXT", "ZZ.TXT"}),
            0);
  ASSERT_TRUE(shows_after_transfer(d, "Describe OK1.TXT")) << d.screen_dump();
  d.send("\r");
  ASSERT_TRUE(shows(d, "1 file was taken")) << d.screen_dump();
  const std::string screen = d.screen_dump();
  for (const char* why : {"BAD.TXT: refused by the board's check",
                          "DUP.ZIP: the board has it already: area 2, CHESS.ZIP",
                          "ODD.TXT: held for the sysop by the board's check",
                          "OK2.TXT: the same bytes as OK1.TXT, sent with it",
                          "ZZ.TXT: past the 5 files a batch may hold"})
    EXPECT_NE(screen.find(why), std::string::npos) << why << "\n" << screen;
  EXPECT_EQ(read_file(dir.path() / "up/OK1.TXT"), "taken");
  for (const char* name : {"BAD.TXT", "DUP.ZIP", "ODD.TXT", "OK2.TXT", "ZZ.TXT"})
    EXPECT_FALSE(fs::exists(dir.path() / "up" / name)) << name;
  EXPECT_EQ(read_file(dir.path() / "held/BAD.TXT"), "refused by the check");
  EXPECT_EQ(read_file(dir.path() / "held/ODD.TXT"), "held by the check");
  EXPECT_FALSE(fs::exists(dir.path() / "held/DUP.ZIP"));
  const std::string lines = log();
  EXPECT_NE(lines.find("file=\"ODD.TXT\" bytes=17 result=\"quarantined: held for the sysop by "
                       "the board's check (check: exit status 3, kept as held/ODD.TXT)\""),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("file=\"OK1.TXT\" bytes=5 result=\"checked: check: exit status 0\""),
            std::string::npos)
      << lines;
  EXPECT_TRUE(rooms().empty());
  d.send("\r\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// Names from a sender that keeps its paths (sz --full-path), hidden and
// control-byte names, and a file past max_bytes: nothing enters the area,
// nothing is written outside the room.
TEST_F(DoorUpload, HostileNamesAndAFileTooLargeLeaveNothing) {
  settings("max_bytes = 1000\n");
  fs::create_directories("caller/a/b");
  write_file("caller/X.TXT", "up and out");
  write_file("caller/a/b/.hidden", "hidden");
  write_file(std::string("caller/a/b/ctl\x01.txt"), "control");
  {
    DoorLink d(on_tcp());
    // Paths up and out, and from the root: rz itself refuses them, and the
    // batch is not kept.
    start_upload(d);
    send_all(d, dir.path() / "caller/a/b", {"../../X.TXT", dir.path().string() + "/caller/X.TXT"},
             {"--full-path"}, until_receiver_ended());
    ASSERT_TRUE(shows_after_transfer(d, "Nothing was kept")) << d.screen_dump() << log();
    // The cancel sz sends once rz has gone, come late, is no key: after it,
    // Ctrl-L repaints the message, not the picker.
    const std::size_t before = d.received().size();
    d.send_data(std::string(ruk::viewer::DoorConsole::kZmodemCancel) + "\x0c");
    EXPECT_TRUE(d.wait_until([&] {
      return d.received().size() > before &&
             d.screen_dump().find("Nothing was kept") != std::string::npos;
    })) << d.screen_dump();
    next_upload(d);
    // A hidden name: rz refuses it too.
    send_all(d, dir.path() / "caller/a/b", {".hidden"}, {}, until_receiver_ended());
    ASSERT_TRUE(shows_after_transfer(d, "Nothing was kept")) << d.screen_dump();
    next_upload(d);
    // A name with a control byte arrives, and is refused.
    send_all(d, dir.path() / "caller/a/b", {"ctl\x01.txt"});
    ASSERT_TRUE(shows_after_transfer(d, "No file was taken")) << d.screen_dump() << log();
    EXPECT_NE(d.screen_dump().find(": the name holds a control character"), std::string::npos)
        << d.screen_dump();
    next_upload(d);
    // One file of 2,000 bytes: rz is ended as it writes past 1,000.
    write_file("caller/BIG.BIN", std::string(2000, 'b'));
    send_all(d, dir.path() / "caller", {"BIG.BIN"}, {}, until_receiver_ended());
    ASSERT_TRUE(
        shows_after_transfer(d, "The upload did not finish (a file was larger than the 1000 bytes"))
        << d.screen_dump();
    EXPECT_TRUE(children_named(d.pid(), "rz").empty());
    d.send("\r\x1b");
    EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  }
  EXPECT_TRUE(fs::is_empty(dir.path() / "up"));
  EXPECT_TRUE(rooms().empty());
  EXPECT_FALSE(fs::exists(dir.path() / "X.TXT"));
  const std::string lines = log();
  EXPECT_NE(lines.find("result=\"refused: the name holds a control character\""), std::string::npos)
      << lines;
}

// A caller who drops the line mid-file: the door ends as on any dropped
// line, with no rz left and nothing of the file kept.
TEST_F(DoorUpload, ADroppedLineMidFileLeavesNothingAndNoRz) {
  constexpr std::size_t kSize = 5'000'000;
  write_file("caller/ALLBYTES.BIN", every_byte(kSize));
  DoorLink d(on_tcp());
  start_upload(d);
  // The line drops once part of the file is in the room.
  const auto part_arrived = [&](ruk::testing::Sender&) {
    for (const std::string& room : rooms()) {
      std::error_code ec;
      const auto size = fs::file_size(dir.path() / room / "ALLBYTES.BIN", ec);
      if (!ec && size > 0 && size < kSize) return false;
    }
    return true;
  };
  send_all(d, dir.path() / "caller", {"ALLBYTES.BIN"}, {}, part_arrived);
  ASSERT_FALSE(rooms().empty()) << "the file arrived whole before the line could drop";
  d.hang_up();
  EXPECT_EQ(d.wait_for_exit(milliseconds(20000)), ExitStatus::Code(0));
  EXPECT_TRUE(children_named(d.pid(), "rz").empty());
  EXPECT_TRUE(fs::is_empty(dir.path() / "up"));
  EXPECT_TRUE(rooms().empty());
  EXPECT_NE(log().find("result=\"upload carrier lost\""), std::string::npos) << log();
}

// A small tmpfs holds the upload area (as root): a file larger than the
// disk ends rz and nothing is kept; one that fits but leaves less than
// min_free free is refused.
TEST_F(DoorUpload, AFullDiskKeepsNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root";
  fs::create_directory("small");
  const std::string small = (dir.path() / "small").string();
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{small};
  fs::create_directory("small/up");
  write_file("rukanda.ini",
             "[door]\nlog = door.log\n\n[area 1]\nfiles = small/up\n\n"
             "[uploads]\narea = 1\nlisting = UP.TXT\nmin_free = 160K\n");
  write_file("caller/HUGE.BIN", every_byte(1'000'000));
  write_file("caller/FITS.BIN", every_byte(120'000));
  DoorLink d(on_tcp());
  start_upload(d);
  send_all(d, dir.path() / "caller", {"HUGE.BIN"}, {}, until_receiver_ended());
  ASSERT_TRUE(shows_after_transfer(d, "Nothing was kept")) << d.screen_dump() << log();
  EXPECT_TRUE(children_named(d.pid(), "rz").empty());
  next_upload(d);
  send_all(d, dir.path() / "caller", {"FITS.BIN"}, {}, until_receiver_ended());
  ASSERT_TRUE(shows_after_transfer(d, "FITS.BIN: the board's disk is full")) << d.screen_dump();
  d.send("\r\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  EXPECT_TRUE(fs::is_empty(dir.path() / "small/up"));
  EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1);
}

// The board's files failing an upload's step: the listing unreadable
// (a directory, which root meets too) before U or once the files are in,
// and an area beside which no room can be made. The caller is told why,
// the log says why, nothing enters the area, and the session goes on.
TEST_F(DoorUpload, AnAreaThatCannotTakeTheUploadSaysWhyAndTheDoorGoesOn) {
  struct Case {
    const char* what;
    const char* files;   // the upload area's directory
    bool broken_before;  // the listing broken before U, else once the transfer has begun
    const char* told;
  };
  const Case cases[] = {
      {"listing unreadable", "up", true, "the area's listing cannot be read"},
      {"listing unreadable mid-upload", "up", false, "the area's listing cannot be read"},
      {"no room beside the area", "blocker/up", true, "the upload area cannot take files"},
  };
  write_file("blocker", "a file where the area's parent should be");
  write_file("caller/NOTES.TXT", "plain notes\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("UP.TXT");
    write_file("door.log", "");
    write_file("rukanda.ini", std::string("[door]\nlog = door.log\n\n[area 1]\nfiles = ") +
                                  c.files +
                                  "\n\n[uploads]\narea = 1\nlisting = UP.TXT\nmin_free = 0\n");
    if (c.broken_before && std::string(c.files) == "up") fs::create_directory("UP.TXT");
    DoorLink d(on_tcp());
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    d.send("U");
    if (!c.broken_before) {
      ASSERT_TRUE(shows(d, "start a ZMODEM upload now.")) << d.screen_dump();
      fs::create_directory("UP.TXT");
      ASSERT_EQ(send_all(d, dir.path() / "caller", {"NOTES.TXT"}), 0);
    }
    // Ctrl-L until drawn: one sent while the door takes the sender's last
    // bytes is not a key.
    ASSERT_TRUE(d.wait_until([&] {
      d.send("\x0c");
      return d.screen_dump().find(std::string("Uploads are closed for now: ") + c.told) !=
             std::string::npos;
    })) << d.screen_dump();
    if (!c.broken_before) {
      EXPECT_NE(d.screen_dump().find("Nothing was kept."), std::string::npos) << d.screen_dump();
    }
    const std::string lines = log();
    EXPECT_NE(lines.find(std::string("result=\"refused: ") + c.told + ": "), std::string::npos)
        << lines;
    // The session goes on: the picker is back, and Esc leaves it.
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    d.send("\x1b");
    EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
    EXPECT_TRUE(fs::is_empty(dir.path() / "up"));
    EXPECT_TRUE(rooms().empty());
  }
}

// The callers' database fails while the upload records hashes (its table
// of the areas' files gone, as a damaged file leaves it): the log says
// why, the file is checked and taken without it, and the session goes on.
TEST_F(DoorUpload, ADatabaseThatFailsWhileRecordingHashesIsPassedOver) {
  { ruk::CallerDatabase made("rukanda.db"); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("rukanda.db", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE area_files", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  write_file("caller/NOTES.TXT", "plain notes\n");

  DoorLink d(on_tcp());
  start_upload(d);
  ASSERT_EQ(send_all(d, dir.path() / "caller", {"NOTES.TXT"}), 0);
  ASSERT_TRUE(shows_after_transfer(d, "Describe NOTES.TXT")) << d.screen_dump();
  d.send("Notes of the caller\r\r");
  ASSERT_TRUE(shows(d, "1 file was taken")) << d.screen_dump();
  EXPECT_EQ(read_file(dir.path() / "up/NOTES.TXT"), "plain notes\n");
  EXPECT_NE(read_file(dir.path() / "UP.TXT").find("Notes of the caller"), std::string::npos);
  EXPECT_TRUE(rooms().empty());
  const std::string lines = log();
  EXPECT_NE(lines.find("area_files"), std::string::npos) << lines;
  EXPECT_NE(lines.find("result=\"in the area\""), std::string::npos) << lines;
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
  d.send("\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// The listing fails once the file has entered the area (it cannot be read
// when the caller has typed the description): the caller is told, the
// door goes on, and the room left behind has the next upload list and
// compile the file, as after a kill.
TEST_F(DoorUpload, AListingThatFailsAfterTheFileEnteredIsListedByTheNextUpload) {
  write_file("caller/NOTES.TXT", "plain notes\n");
  {
    DoorLink d(on_tcp());
    start_upload(d);
    ASSERT_EQ(send_all(d, dir.path() / "caller", {"NOTES.TXT"}), 0);
    ASSERT_TRUE(shows_after_transfer(d, "Describe NOTES.TXT")) << d.screen_dump();
    fs::create_directory("UP.TXT");
    d.send("Notes of the caller\r\r");
    ASSERT_TRUE(shows(d, "The area's listing could not be updated")) << d.screen_dump();
    EXPECT_NE(d.screen_dump().find("1 file was taken"), std::string::npos) << d.screen_dump();
    EXPECT_NE(log().find("result=\"not listed: "), std::string::npos) << log();
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    d.send("\x1b");
    EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  }
  EXPECT_EQ(read_file(dir.path() / "up/NOTES.TXT"), "plain notes\n");
  ASSERT_EQ(rooms().size(), 1u);
  EXPECT_TRUE(fs::is_empty(dir.path() / rooms().front()));
  // Still unreadable: the next upload is refused, and the room kept.
  {
    DoorLink d(on_tcp());
    ASSERT_TRUE(d.wait_for_text(12, "Uploads")) << d.screen_dump();
    d.send("U");
    ASSERT_TRUE(shows(d, "Uploads are closed for now: the area's listing cannot be updated"))
        << d.screen_dump();
    d.send("\r\x1b");
    EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  }
  EXPECT_EQ(rooms().size(), 1u);
  // Mended: the next upload lists and compiles it first.
  fs::remove("UP.TXT");
  {
    DoorLink d(on_tcp());
    start_upload(d);
    d.hang_up();
    EXPECT_EQ(d.wait_for_exit(milliseconds(20000)), ExitStatus::Code(0));
  }
  EXPECT_NE(read_file(dir.path() / "UP.TXT").find("NOTES.TXT"), std::string::npos);
  EXPECT_NE(read_file(dir.path() / "Dir1a").find("NOTES.TXT"), std::string::npos);
  EXPECT_TRUE(rooms().empty());
}

// Kills of the door or of rz at random moments of an upload, each followed
// by what the next session does first (recover_killed_uploads): the file
// is then in the area, listed and compiled, or nowhere; no room is left.
TEST_F(DoorUpload, KillsAtRandomMomentsLeaveEveryFileInOnePlace) {
  ruk::UploadSettings settings;
  settings.area = 1;
  settings.listing = "UP.TXT";
  std::mt19937 random(31);
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  // How long a whole upload takes here, for the moments to kill at.
  auto whole = milliseconds(0);
  int runs = 0;
  for (int i = 0; i < 100 && std::chrono::steady_clock::now() < deadline; ++i, ++runs) {
    const std::string name = "K" + std::to_string(i) + ".ZIP";
    write_file("FILE_ID.DIZ", "Upload number " + std::to_string(i) + "\r\n");
    write_file("PAYLOAD.BIN", every_byte(200000) + std::to_string(i));
    const auto zip = ruk::testing::run_program(
        {ZIP_PATH, "-q", "-0", "caller/" + name, "FILE_ID.DIZ", "PAYLOAD.BIN"});
    ASSERT_EQ(zip.status, 0) << zip.err;
    DoorLink d(on_tcp());
    start_upload(d);
    const auto start = std::chrono::steady_clock::now();
    const auto kill_at = start + (i == 0 ? 1h : whole * (random() % 120) / 100);
    const bool kill_rz = random() % 4 == 0;
    bool killed = false;
    const auto kill_one = [&] {
      const auto rz = children_named(d.pid(), "rz");
      ::kill(kill_rz && !rz.empty() ? rz.front() : d.pid(), SIGKILL);
      killed = true;
    };
    send_all(d, dir.path() / "caller", {name}, {}, [&](ruk::testing::Sender&) {
      if (std::chrono::steady_clock::now() >= kill_at) kill_one();
      return !killed;
    });
    if (!killed) {
      d.wait_until([&] {
        d.send("\x0c");
        return std::chrono::steady_clock::now() >= kill_at ||
               d.screen_dump().find("was taken") != std::string::npos;
      });
      if (i == 0)
        whole = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
      kill_one();
    }
    d.hang_up();
    ::kill(d.pid(), SIGKILL);
    d.wait_for_exit(milliseconds(10000));
    // A killed rz is reaped by the door; one whose door was killed ends at
    // the end of its input, before the next session comes.
    for (int wait = 0; wait < 500 && receivers_in(dir.path()); ++wait)
      std::this_thread::sleep_for(milliseconds(10));
    ruk::upload::recover_killed_uploads(settings, "up");
    const bool in_area = fs::exists(dir.path() / "up" / name);
    const bool listed = read_file(dir.path() / "UP.TXT").find(name) != std::string::npos;
    const bool compiled = read_file(dir.path() / "Dir1a").find(name) != std::string::npos;
    EXPECT_EQ(listed, in_area) << name;
    EXPECT_EQ(compiled, in_area) << name;
    EXPECT_TRUE(rooms().empty()) << name;
    if (i == 0) {
      ASSERT_TRUE(in_area) << "the upload without a kill";
    }
  }
  EXPECT_GE(runs, 10);
}

}  // namespace

#endif
