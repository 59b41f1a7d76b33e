// Downloads through the real door: the door on a TCP socket on 127.0.0.1
// handed over by number, a caller made of a small telnet client that hands
// the data stream to Debian's rz in a scratch directory. The files received
// equal the board's byte for byte; what is not listed or not in the area's
// directory is refused and nothing is sent; a caller who drops the line, or
// whose time runs out, mid-transfer leaves no sz running.
#ifdef RUK_HAVE_PTY_HARNESS

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_guard.h"
#include "door_link.h"
#include "door_transfer.h"
#include "download_files.h"
#include "file_records.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using ruk::pty::ExitStatus;
using ruk::testing::ChildGuard;
using ruk::testing::DoorLink;
using ruk::testing::entry;
using ruk::testing::every_byte;
using ruk::testing::read_file;
using ruk::testing::Receiver;
using ruk::testing::tcp_pair;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;

constexpr int kHandle = 5;
const std::string kLongName = "Quarterly Report 2026.pdf";

// The door's child processes named sz.
std::vector<pid_t> sz_children(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || line.find("(sz)") == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) found.push_back(std::stoi(name));
  }
  return found;
}

class DoorDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("files");
    fs::create_directory("received");
    write_file("files/ALLBYTES.BIN", every_byte(300000));
    write_file("files/" + kLongName, every_byte(70000).substr(1234) + "end");
    write_file("files/BIG.BIN", std::string(200000, 'b'));
    write_file("files/..SNEAK.ZIP", "sneak");
    fs::create_symlink("/etc/passwd", "files/LINK.TXT");
    write_file("files/NOTLISTED.ZIP", "not listed");
    ruk::testing::write_area_list({"Games", "No Directory"});
    ruk::testing::write_listing(
        1, {entry("ALLBYTES.BIN", " 293", "Mar 93", "every byte value", 293),
            entry(ruk::listed_name(kLongName), "  68", "Mar 93", "a long name", 68),
            entry("MISSING.ZIP", "   1", "Mar 93", "listed, not in the directory", 1),
            entry("LINK.TXT", "   1", "Mar 93", "a link out of the directory", 1),
            entry("..SNEAK.ZIP", "   1", "Mar 93", "a name with two full stops", 1),
            entry("BIG.BIN", " 195", "Mar 93", "past the time left", 195)});
    ruk::testing::write_listing(2, {entry("NODIR.ZIP", "   1", "Mar 93", "no directory", 1)});
    write_file("rukanda.ini", "[door]\nlog = downloads.log\n\n[area 1]\nfiles = files\n");
  }

  // The door on the door's end of a TCP pair, the caller at `baud` with
  // `minutes` left.
  DoorLink::Start on_tcp(int minutes, int baud, const std::string& minute_seconds = "60") {
    write_file("DOOR32.SYS", "2\r\n" + std::to_string(kHandle) + "\r\n" + std::to_string(baud) +
                                 "\r\nTest BBS\r\n7\r\nAnn Caller\r\nannc\r\n20\r\n" +
                                 std::to_string(minutes) + "\r\n1\r\n1\r\n");
    DoorLink::Start s;
    s.argv = {RUK_VIEWER_PATH, "--door", "DOOR32.SYS"};
    s.working_directory = dir.path().string();
    s.env["RUK_MINUTE_SECONDS"] = minute_seconds;
    const auto [caller, door] = tcp_pair();
    s.fds[kHandle] = door;
    s.read_fd = s.write_fd = caller;
    s.telnet = true;
    s.agree_binary = true;
    return s;
  }

  static void enter_games(DoorLink& d) {
    ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  }

  // Tags the entries at these lines of Games' first page (1-7).
  static void tag(DoorLink& d, std::vector<int> lines) {
    int at = 1;
    for (const int line : lines) {
      for (; at < line; ++at) d.send("\x1b[B");
      d.send(" ");
      ASSERT_TRUE(d.wait_until([&] { return d.row_text(14 + line)[2] == '\xFE'; }))
          << d.screen_dump();
    }
  }

  std::string log() const { return read_file(dir.path() / "downloads.log"); }

  TempDir dir;
};

TEST_F(DoorDownload, TaggedFilesArriveByteForByteAndAreLogged) {
  // In the door's temporary directory, what doors left: one killed with its
  // names for sz (old, held by nobody), one still at work (held), one just
  // made (young). Only the first is removed.
  const fs::path tmp = dir.path() / "tmp";
  for (const char* left : {"ruk-send-dead", "ruk-send-held", "ruk-send-young"}) {
    fs::create_directories(tmp / left / "0");
    fs::create_symlink("/proc/self/fd/3", tmp / left / "0" / "GAME.ZIP");
  }
  const timespec old_times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 120, 0}};
  for (const char* old : {"ruk-send-dead", "ruk-send-held"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / old).c_str(), old_times, 0), 0);
  const int held = ::open((tmp / "ruk-send-held").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  DoorLink::Start start = on_tcp(60, 115200);
  start.env["TMPDIR"] = tmp.string();
  DoorLink d(std::move(start));
  enter_games(d);
  tag(d, {1, 2});
  ASSERT_TRUE(d.wait_for_text(25, "Tagged: 2 files, 361K")) << d.screen_dump();
  d.send("D");
  ASSERT_TRUE(d.wait_until([&] { return d.screen_dump().find("by ZMODEM") != std::string::npos; }))
      << d.screen_dump();
  ASSERT_EQ(receive_all(d, dir.path() / "received"), 0) << "rz";
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("2 files sent.") != std::string::npos;
  })) << d.screen_dump();
  EXPECT_EQ(read_file(dir.path() / "received/ALLBYTES.BIN"),
            read_file(dir.path() / "files/ALLBYTES.BIN"));
  EXPECT_EQ(read_file(dir.path() / "received" / kLongName),
            read_file(dir.path() / "files" / kLongName));
  const std::string lines = log();
  // A line when the transfer starts, one with its result.
  const std::size_t started = lines.find(
      "caller=\"Ann Caller\" area=1 file=\"ALLBYTES.BIN\" bytes=300000 result=\"started\"\n");
  EXPECT_NE(started, std::string::npos) << lines;
  EXPECT_GT(lines.find("caller=\"Ann Caller\" area=1 file=\"ALLBYTES.BIN\" bytes=300000 "
                       "result=\"sent\"\n"),
            started)
      << lines;
  EXPECT_NE(lines.find("file=\"" + ruk::listed_name(kLongName) + "\" bytes=68769 result=\"sent\""),
            std::string::npos)
      << lines;
  // The files sent are untagged, the screen is whole again.
  d.send("\r");
  ASSERT_TRUE(d.wait_until([&] { return d.row_text(25).find("Tagged") == std::string::npos; }))
      << d.screen_dump();
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  EXPECT_EQ(d.row_text(15)[2], ' ');
  d.send("\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  ::close(held);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"ruk-send-held", "ruk-send-young"}));
}

// A caller whose line takes 2,400 bytes a second, for a file that needs
// more than 90 s: the sender's view of the transfer follows what the
// caller has taken (it would give up waiting for an answer to data still
// held in buffers on the way), the file arrives whole and is logged sent.
// Long (about two minutes): labelled slow, it runs in the whole suite.
TEST_F(DoorDownload, SlowCallerAtTwentyFourHundredBytesASecondGetsTheFile) {
  write_file("files/ALLBYTES.BIN", every_byte(200000));
  DoorLink d(on_tcp(600, 115200));
  enter_games(d);
  tag(d, {1});
  d.send("D");
  ASSERT_TRUE(d.wait_until([&] { return d.screen_dump().find("by ZMODEM") != std::string::npos; }))
      << d.screen_dump();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(receive_all(d, dir.path() / "received", 300s, 2400), 0) << "rz";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(seconds, 90) << "the line was not as slow as meant";
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("1 file sent.") != std::string::npos;
  })) << d.screen_dump();
  EXPECT_TRUE(read_file(dir.path() / "received/ALLBYTES.BIN") ==
              read_file(dir.path() / "files/ALLBYTES.BIN"));
  EXPECT_NE(log().find("file=\"ALLBYTES.BIN\" bytes=200000 result=\"sent\""), std::string::npos)
      << log();
  d.send("\r\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// The listed file is swapped, again and again while callers download it,
// for a link out of the directory, a named pipe and the file itself. What
// the door checked is what is sent: nothing from outside ever arrives, a
// pipe never stalls a download, and the log's size is what was sent.
TEST_F(DoorDownload, AFileSwappedAfterTheCheckIsNeverSentThroughTheSwap) {
  const std::string legit(3000, 'L');
  write_file("secret.txt", std::string(3000, 'S'));
  fs::create_directory("keep");
  write_file("keep/GAME.ZIP", legit);
  fs::remove("files/GAME.ZIP");
  ASSERT_EQ(::link("keep/GAME.ZIP", "files/GAME.ZIP"), 0);
  ruk::testing::write_listing(1, {entry("GAME.ZIP", "   3", "Mar 93", "swapped", 3)});
  const fs::path area = dir.path() / "files";
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::string game = (area / "GAME.ZIP").string(), spare = (area / ".spare").string();
    for (unsigned i = 0; !stop; ++i) {
      switch (i % 3) {
        case 0:
          (void)::symlink((dir.path() / "secret.txt").c_str(), spare.c_str());
          break;
        case 1:
          (void)::mkfifo(spare.c_str(), 0644);
          break;
        default:
          (void)::link((dir.path() / "keep/GAME.ZIP").c_str(), spare.c_str());
      }
      (void)::rename(spare.c_str(), game.c_str());
      std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * (i % 5)));
    }
  });
  struct StopSwapper {
    std::atomic<bool>& stop;
    std::thread& thread;
    ~StopSwapper() {
      stop = true;
      thread.join();
    }
  } stop_swapper{stop, swapper};

  DoorLink d(on_tcp(600, 115200));
  enter_games(d);
  const auto shown = [&](const char* text) {
    return d.screen_dump().find(text) != std::string::npos;
  };
  int sent = 0, refused = 0;
  const fs::path received = dir.path() / "received/GAME.ZIP";
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (d.row_text(15)[2] != '\xFE') {
      d.send(" ");
      ASSERT_TRUE(d.wait_until([&] { return d.row_text(15)[2] == '\xFE'; })) << d.screen_dump();
    }
    d.send("D");
    ASSERT_TRUE(d.wait_until([&] { return shown("by ZMODEM") || shown("Nothing can be sent"); }))
        << d.screen_dump();
    if (shown("by ZMODEM")) {
      // Under load rz can take three of its 10 s waits for sz's last "OO"
      // (sz repeats its ZFIN on a stray header; rz's purge of its input
      // can take the "OO" away), so its end is waited for long.
      ASSERT_EQ(receive_all(d, dir.path() / "received", 45s), 0) << "rz";
      const std::string got = read_file(received);
      ASSERT_TRUE(got == legit) << "not the file that was checked: " << got.substr(0, 16);
      fs::remove(received);
      ++sent;
      // The door's words, unless such a repeated header of rz's came
      // late enough to answer them.
      d.wait_until([&] { return shown("1 file sent."); }, milliseconds(3000));
    } else {
      ++refused;
    }
    // Home takes a message away, and does nothing in a list of one entry.
    if (shown("1 file sent.") || shown("Nothing can be sent")) d.send("\x1b[H");
    ASSERT_TRUE(d.wait_until([&] {
      return !shown("sent.") && !shown("Nothing can be sent") && !shown("by ZMODEM");
    })) << d.screen_dump();
  }
  EXPECT_GT(sent, 0);
  EXPECT_GT(refused, 0);
  std::istringstream lines(log());
  int logged_sent = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("result=\"sent\"") == std::string::npos) continue;
    ++logged_sent;
    EXPECT_NE(line.find("file=\"GAME.ZIP\" bytes=3000 "), std::string::npos) << line;
  }
  EXPECT_EQ(logged_sent, sent);
  d.send("\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// A log that cannot be written (a full disk, a directory, settings that
// do not read) refuses the download before anything is sent and tells the
// caller why; the sysop reads the whole of it on the door's standard
// error, the BBS's log; and the door goes on.
TEST_F(DoorDownload, AnUnwritableLogOrBadSettingsRefuseAndSayWhy) {
  fs::create_directory("adir");
  const struct {
    const char* ini;
    const char* caller_reads;
    const char* sysop_reads;
  } cases[] = {
      {"[door]\nlog = /dev/full\n[area 1]\nfiles = files\n", "(No space left on device)",
       "the download log /dev/full: cannot write it: No space left on device; downloads are "
       "refused"},
      {"[door]\nlog = adir\n[area 1]\nfiles = files\n", "(Is a directory)",
       "the download log adir: cannot open it: Is a directory"},
      {"[door]\nlog = downloads.log\n[area 1]\nfiles = files\nnot a setting at all\n",
       "Downloads are not set up on this board:",
       "rukanda.ini: line 5: not a [section] heading, a name = value line or a comment; "
       "downloads are refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    write_file("rukanda.ini", c.ini);
    DoorLink::Start start = on_tcp(60, 115200);
    const int errors = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    start.fds[2] = errors;
    DoorLink d(std::move(start));
    enter_games(d);
    tag(d, {1});
    d.send("D");
    ASSERT_TRUE(d.wait_until([&] {
      return d.screen_dump().find(c.caller_reads) != std::string::npos;
    })) << d.screen_dump();
    EXPECT_EQ(d.received().find("**\x18"), std::string::npos) << "no ZMODEM header was sent";
    EXPECT_TRUE(sz_children(d.pid()).empty());
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
    d.send("\x1b\x1b");
    EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
    EXPECT_NE(read_file(dir.path() / "errors.txt").find(c.sysop_reads), std::string::npos)
        << read_file(dir.path() / "errors.txt");
  }
}

// The log fails only once the transfer has begun (its reader goes away):
// the file still arrives, the caller's session goes on, and the sysop is
// told on standard error what went unrecorded.
TEST_F(DoorDownload, ALogFailingAfterTheStartNeverEndsTheSession) {
  ASSERT_EQ(::mkfifo("pipe.log", 0600), 0);
  write_file("rukanda.ini", "[door]\nlog = pipe.log\n[area 1]\nfiles = files\n");
  const int reader = ::open("pipe.log", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  DoorLink::Start start = on_tcp(60, 115200);
  start.fds[2] = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  DoorLink d(std::move(start));
  enter_games(d);
  tag(d, {1});
  d.send("D");
  std::string lines;
  ASSERT_TRUE(d.wait_until([&] {
    char buffer[4096];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) lines.append(buffer, static_cast<std::size_t>(n));
    return lines.find("file=\"ALLBYTES.BIN\" bytes=300000 result=\"started\"\n") !=
           std::string::npos;
  })) << lines;
  ::close(reader);  // from here on every write of the log fails
  ASSERT_EQ(ruk::testing::receive_all(d, dir.path() / "received"), 0) << "rz";
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("1 file sent.") != std::string::npos;
  })) << d.screen_dump();
  EXPECT_TRUE(read_file(dir.path() / "received/ALLBYTES.BIN") ==
              read_file(dir.path() / "files/ALLBYTES.BIN"));
  d.send("\r\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  EXPECT_NE(read_file(dir.path() / "errors.txt")
                .find("the download log pipe.log: cannot write it: Broken pipe; the result of a "
                      "download went unrecorded: sent"),
            std::string::npos)
      << read_file(dir.path() / "errors.txt");
}

TEST_F(DoorDownload, WhatIsNotListedOrNotInTheDirectoryIsRefusedAndNothingSent) {
  // 2400 bps and 1 minute: 18,000 bytes can be sent; BIG.BIN cannot.
  DoorLink d(on_tcp(1, 2400));
  enter_games(d);
  tag(d, {3, 4, 5, 6});
  d.send("\x1b");
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  d.send("\x1b[B\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: No Directory")) << d.screen_dump();
  d.send(" D");
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("Nothing can be sent") != std::string::npos;
  })) << d.screen_dump();
  const std::string screen = d.screen_dump();
  for (const char* why :
       {"MISSING.ZIP: not in the area's directory", "LINK.TXT: a link, which is never followed",
        "..SNEAK.ZIP: not a name a file can be sent by", "BIG.BIN: takes 13.9 min, 0.",
        "NODIR.ZIP: its area has no download directory"})
    EXPECT_NE(screen.find(why), std::string::npos) << why << "\n" << screen;
  EXPECT_EQ(d.received().find("**\x18"), std::string::npos) << "no ZMODEM header was sent";
  EXPECT_TRUE(sz_children(d.pid()).empty());
  const std::string lines = log();
  EXPECT_NE(lines.find("file=\"LINK.TXT\" bytes=0 result=\"refused: LINK.TXT: a link"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("file=\"BIG.BIN\" bytes=200000 result=\"refused: BIG.BIN: takes"),
            std::string::npos)
      << lines;
  d.send("\r\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
}

// Only absolute directories of PATH are looked in: an "sz" in the data
// directory, named by an empty or relative entry, is never run.
TEST_F(DoorDownload, ABoardWithoutSzSaysSoAndTheDoorGoesOn) {
  write_file("sz", "#!/bin/sh\ntouch ran\n");
  fs::permissions("sz", fs::perms::owner_all);
  DoorLink::Start start = on_tcp(60, 115200);
  start.env["PATH"] = ":.:files:" + (dir.path() / "files").string();
  DoorLink d(std::move(start));
  enter_games(d);
  tag(d, {1});
  d.send("D");
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("sz, of lrzsz) is not installed") != std::string::npos;
  })) << d.screen_dump();
  EXPECT_EQ(d.received().find("**\x18"), std::string::npos) << "no ZMODEM header was sent";
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  d.send("\x1b\x1b");
  EXPECT_EQ(d.wait_for_exit(milliseconds(5000)), ExitStatus::Code(0));
  EXPECT_FALSE(fs::exists(dir.path() / "ran"));
}

TEST(DownloadCheck, OnlyARecordOfTheListingIsSent) {
  TempDir dir;
  fs::create_directory("files");
  write_file("files/GOOD.ZIP", "good");
  write_file("files/SECRET.TXT", "secret");
  ruk::testing::write_listing(1, {entry("GOOD.ZIP", "   1", "Mar 93", "listed", 1)});
  ruk::BoardConfig config;
  config.file_directories[1] = "files";
  using ruk::viewer::check_download;
  using ruk::viewer::FileToSend;
  EXPECT_TRUE(
      std::holds_alternative<FileToSend>(check_download(config, {1, 1, "GOOD.ZIP", 1, ""})));
  const struct {
    ruk::viewer::TaggedFile tag;
    const char* why;
  } refused[] = {
      {{1, 1, "SECRET.TXT", 1, ""}, "SECRET.TXT: no longer listed in its area"},
      {{1, 2, "GOOD.ZIP", 1, ""}, "GOOD.ZIP: no longer listed in its area"},
      {{1, 1, "../GOOD.ZIP", 1, ""}, "../GOOD.ZIP: not a name a file can be sent by"},
      {{1, 1, "GOOD\x01.ZIP", 1, ""}, "GOOD\x01.ZIP: not a name a file can be sent by"},
  };
  for (const auto& r : refused) {
    const auto checked = check_download(config, r.tag);
    ASSERT_TRUE(std::holds_alternative<std::string>(checked)) << r.why;
    EXPECT_EQ(std::get<std::string>(checked), r.why);
  }
}

// The caller drops the line, or the time runs out, in the middle of a
// transfer: sz is ended and reaped, the door ends as for that cause.
TEST_F(DoorDownload, MidTransferEndsLeaveNoSzRunning) {
  write_file("files/ALLBYTES.BIN", every_byte(30'000'000));
  const struct {
    const char* what;
    bool drop;
    std::string result;
  } cases[] = {{"carrier lost", true, "carrier lost"}, {"time up", false, "time up"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping: 600 minutes are time enough for 30 MB at 115200 bps. Time
    // up: 4 minutes of a second each, for 20,000 bytes at 1,000,000 bps.
    DoorLink d(c.drop ? on_tcp(600, 115200) : on_tcp(4, 1000000, "1"));
    if (!c.drop) write_file("files/ALLBYTES.BIN", every_byte(20000));
    enter_games(d);
    tag(d, {1});
    d.send("D");
    ASSERT_TRUE(d.wait_until([&] {
      return d.screen_dump().find("by ZMODEM") != std::string::npos;
    })) << d.screen_dump();
    std::vector<pid_t> sz;
    ASSERT_TRUE(d.wait_until([&] { return !(sz = sz_children(d.pid())).empty(); }));
    if (c.drop) {
      Receiver rz(dir.path() / "received");
      std::size_t taken = 0;
      d.divert([&](std::string_view bytes) {
        taken += bytes.size();
        rz.feed(bytes);
      });
      const auto until = std::chrono::steady_clock::now() + 20s;
      while (taken < 2'000'000 && std::chrono::steady_clock::now() < until) {
        d.pump(milliseconds(5));
        if (const std::string out = rz.take(); !out.empty()) d.send_data(out);
      }
      ASSERT_GE(taken, 2'000'000U);
      d.divert({});
      d.hang_up();
    }
    // Nobody receives: the caller's time runs out while sz waits.
    const auto status = d.wait_for_exit(milliseconds(10000));
    ASSERT_TRUE(status.has_value()) << "the door is still running";
    EXPECT_EQ(*status, ExitStatus::Code(0));
    for (const pid_t p : sz) EXPECT_NE(::kill(p, 0), 0) << "sz " << p << " is still running";
    EXPECT_NE(log().find("file=\"ALLBYTES.BIN\" bytes=" +
                         std::to_string(fs::file_size(dir.path() / "files/ALLBYTES.BIN")) +
                         " result=\"" + c.result + "\""),
              std::string::npos)
        << log();
    if (!c.drop) {
      EXPECT_NE(d.screen_dump().find("Your time for this call is used up"), std::string::npos)
          << d.screen_dump();
      // The caller's terminal is told the transfer is off.
      EXPECT_NE(d.received().find(std::string(10, '\x18') + std::string(10, '\b')),
                std::string::npos);
    }
  }
}

}  // namespace

#endif
