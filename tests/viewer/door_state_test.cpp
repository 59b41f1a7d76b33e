// The door's stored callers' state through the real door: daily download
// limits from the dropfile and from rukanda.ini, counted across the day's
// sessions in the board's database; a database that cannot be used leaves
// the session going and says why in the log; eight doors at once.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "caller_db.h"
#include "compiled_listing.h"
#include "door_link.h"
#include "door_transfer.h"
#include "file_records.h"
#include "full_data_file.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::pty::ExitStatus;
using ruk::testing::DoorLink;
using ruk::testing::entry;
using ruk::testing::read_file;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;

constexpr int kHandle = 5;

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string door32(const std::string& name, int record) {
  return crlf({"2", std::to_string(kHandle), "115200", "Test BBS", std::to_string(record), name,
               "alias", "20", "60", "1", "1"});
}

// DOOR.SYS (the caller on standard input and output) with lines set.
std::string door_sys(const std::map<int, std::string>& set) {
  std::vector<std::string> l = {"COM0:", "115200", "8", "1", "115200",
                                "Y",     "N",      "Y", "Y", "Bob Caller"};
  while (l.size() < 52) l.push_back("");
  l[18] = "60";
  l[19] = "GR";
  l[25] = "9";
  for (const auto& [n, text] : set) l[static_cast<std::size_t>(n - 1)] = text;
  return crlf(l);
}

class DoorState : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory("files");
    fs::create_directory("received");
    write_file("files/ALLBYTES.BIN", ruk::testing::every_byte(300000));
    write_file("files/SMALL.BIN", std::string(70000, 's'));
    ruk::testing::write_area_list({"Games"});
    ruk::testing::write_listing(1, {entry("ALLBYTES.BIN", " 293", "Mar 93", "every byte", 293),
                                    entry("SMALL.BIN", "  69", "Mar 93", "a small one", 69)});
    config("");
  }

  void config(const std::string& door_lines) {
    write_file("rukanda.ini",
               "[door]\nlog = door.log\n" + door_lines + "\n[area 1]\nfiles = files\n");
  }

  DoorLink::Start base(const std::string& dropfile, const std::string& text) {
    write_file(dropfile, text);
    DoorLink::Start s;
    s.argv = {RUK_VIEWER_PATH, "--door", dropfile};
    s.working_directory = dir.path().string();
    return s;
  }

  // The caller on a telnet socket on 127.0.0.1 (DOOR32.SYS).
  DoorLink::Start on_tcp(const std::string& name = "Ann Caller", int record = 7,
                         const std::string& dropfile = "DOOR32.SYS") {
    DoorLink::Start s = base(dropfile, door32(name, record));
    const auto [caller, door] = ruk::testing::tcp_pair();
    s.fds[kHandle] = door;
    s.read_fd = s.write_fd = caller;
    s.telnet = true;
    s.agree_binary = true;
    return s;
  }

  // The caller on standard input and output (DOOR.SYS).
  DoorLink::Start on_pipes(const std::string& text) {
    DoorLink::Start s = base("DOOR.SYS", text);
    EXPECT_TRUE(s.on_pipe_pair());
    return s;
  }

  // Opens Games, tags its first `n` files and presses D.
  static void tag_and_download(DoorLink& d, int n) {
    ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
    for (int i = 0; i < n; ++i) {
      d.send(" ");
      ASSERT_TRUE(d.wait_until([&] { return d.row_text(15 + i)[2] == '\xFE'; })) << d.screen_dump();
      if (i + 1 < n) d.send("\x1b[B");
    }
    d.send("D");
  }

  static bool shows(DoorLink& d, const std::string& text) {
    return d.wait_until([&] { return d.screen_dump().find(text) != std::string::npos; });
  }

  static void leave(DoorLink& d, const std::string& keys) {
    d.send(keys);
    EXPECT_EQ(d.wait_for_exit(ruk::pty::scaled(milliseconds(10000))), ExitStatus::Code(0))
        << d.screen_dump();
  }

  std::string log() const { return read_file(dir.path() / "door.log"); }

  TempDir dir;
};

TEST_F(DoorState, ABatchPastTheDailyLimitIsRefusedBeforeSzStarts) {
  const struct {
    const char* what;
    std::string door_lines;  // rukanda.ini's [door]
    std::string dropfile;    // DOOR.SYS text, or "" for DOOR32.SYS (no limits)
    int tagged;
    std::string limit, left;
  } cases[] = {
      {"DOOR.SYS lines 30 and 31", "daily_kilobytes = 5000", door_sys({{30, "300"}, {31, "400"}}),
       1, "The batch is 293K: past your daily limit of 400K.", "100K of it is left today."},
      {"DOOR.SYS lines 46 and 47", "", door_sys({{46, "3"}, {47, "2"}}), 2,
       "The batch is 2 files: past your daily limit of 3 files.", "1 file is left today."},
      {"rukanda.ini's K", "daily_kilobytes = 200", "", 1,
       "The batch is 293K: past your daily limit of 200K.", "200K of it is left today."},
      {"rukanda.ini's K in M, DOOR.SYS's count", "daily_kilobytes = 10240",
       door_sys({{30, "10100"}}), 1, "The batch is 293K: past your daily limit of 10M.",
       "140K of it is left today."},
      {"rukanda.ini's files, DOOR.SYS giving 0", "daily_files = 1", door_sys({{46, "0"}}), 2,
       "The batch is 2 files: past your daily limit of 1 file.", "1 file is left today."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    config(c.door_lines);
    fs::remove("door.log");
    DoorLink d(c.dropfile.empty() ? on_tcp() : on_pipes(c.dropfile));
    tag_and_download(d, c.tagged);
    ASSERT_TRUE(shows(d, c.limit)) << d.screen_dump();
    EXPECT_TRUE(shows(d, c.left)) << d.screen_dump();
    EXPECT_EQ(d.received().find("**\x18"), std::string::npos) << "no ZMODEM header was sent";
    EXPECT_NE(log().find("file=\"ALLBYTES.BIN\" bytes=300000 result=\"refused: " + c.limit + " " +
                         c.left + "\""),
              std::string::npos)
        << log();
    leave(d, "\r\x1b\x1b");
  }
}

// The day's downloads of one session count in the next: 293K sent, 57K of
// 350K left.
TEST_F(DoorState, TheDatabaseCountsAcrossTheDaysSessions) {
  config("daily_kilobytes = 350");
  {
    DoorLink d(on_tcp());
    tag_and_download(d, 1);
    ASSERT_TRUE(shows(d, "by ZMODEM")) << d.screen_dump();
    ASSERT_EQ(ruk::testing::receive_all(d, dir.path() / "received"), 0) << "rz";
    ASSERT_TRUE(shows(d, "1 file sent.")) << d.screen_dump();
    leave(d, "\r\x1b\x1b");
  }
  DoorLink d(on_tcp());
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  d.send("\x1b[B D");
  ASSERT_TRUE(shows(d, "The batch is 69K: past your daily limit of 350K.")) << d.screen_dump();
  EXPECT_TRUE(shows(d, "57K of it is left today.")) << d.screen_dump();
  leave(d, "\r\x1b\x1b");
  ruk::CallerDatabase db(ruk::kCallerDatabaseName);
  const auto all = db.all_callers(std::time(nullptr));
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(all[0].key.user_record, 7);
  EXPECT_EQ(all[0].sessions, 2);
  EXPECT_EQ(all[0].day_files, 1);
  EXPECT_EQ(all[0].total_bytes, 300000);
}

// A corrupt or locked database: the caller browses as ever, the log says
// why the session goes without it.
TEST_F(DoorState, ADatabaseThatCannotBeUsedLeavesTheSessionGoing) {
  const struct {
    const char* what;
    std::string why;
  } cases[] = {
      {"corrupt", "rukanda.db: cannot read: file is not a database"},
      {"locked", "rukanda.db: cannot write: database is locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("door.log");
    fs::remove("rukanda.db");
    sqlite3* other = nullptr;
    if (c.what == std::string("corrupt")) {
      write_file("rukanda.db", std::string(8192, '\x5a'));
    } else {
      { ruk::CallerDatabase db(ruk::kCallerDatabaseName); }
      ASSERT_EQ(sqlite3_open("rukanda.db", &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    DoorLink d(on_tcp());
    ASSERT_TRUE(d.wait_for_text(12, "Games", milliseconds(15000))) << d.screen_dump();
    d.send("\r");
    ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
    leave(d, "\x1b\x1b");
    EXPECT_NE(log().find("caller=\"Ann Caller\" database=\"rukanda.db\" result=\"not used: " +
                         c.why + "\"\n"),
              std::string::npos)
        << log();
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }
}

// A database the door's user cannot write: as ever the session goes on,
// and the log says why. Root writes any file, so the door runs as nobody.
TEST_F(DoorState, ADatabaseTheDoorCannotWriteLeavesTheSessionGoing) {
  constexpr uid_t kNobody = 65534;
  { ruk::CallerDatabase db(ruk::kCallerDatabaseName); }
  write_file("door.log", "");
  fs::permissions("door.log", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                  ~fs::perms::others_exec);
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  DoorLink::Start start = on_tcp();
  for (const char* name : {"DOOR32.SYS", "rukanda.ini", "Arealist.Dat", "Dir1a"})
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  if (::geteuid() == 0) {
    start.run_as = kNobody;
  } else {
    fs::permissions(ruk::kCallerDatabaseName, fs::perms::owner_read);
  }
  DoorLink d(std::move(start));
  ASSERT_TRUE(d.wait_for_text(12, "Games", milliseconds(15000))) << d.screen_dump();
  d.send("N\r");
  ASSERT_TRUE(d.wait_for_text(3, "New files in all areas")) << d.screen_dump();
  leave(d, "\x1b\x1b\x1b");
  EXPECT_NE(log().find("database=\"rukanda.db\" result=\"not used: rukanda.db: the file cannot "
                       "be written\"\n"),
            std::string::npos)
      << log();
}

// Area 1's listing with full data giving each file the time the board got
// it: {name, seconds since 1970}.
void write_area_with_times(const std::vector<std::pair<std::string, std::int64_t>>& files) {
  std::vector<ruk::FileRecord> records;
  for (const auto& [name, when] : files) records.push_back(entry(name, "   1", "Mar 93", "x", 1));
  ruk::testing::write_listing(1, records);
  const int fd = ::open("Dir1a", O_RDONLY);
  struct stat st {};
  ::fstat(fd, &st);
  ::close(fd);
  ruk::FullDataWriter full("Dir1a.full");
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::uint8_t bytes[ruk::kFileRecordSize];
    ruk::encode(records[i], bytes);
    ruk::FullData d;
    d.added_time = files[i].second;
    full.append(bytes, d);
  }
  full.close(ruk::identity_of(st));
}

// N, the date as filled in (or `date` typed over it), Enter: the list.
void scan(DoorLink& d, const std::string& date = "") {
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  d.send("N");
  ASSERT_TRUE(d.wait_for_text(3, "New files in all areas")) << d.screen_dump();
  if (!date.empty()) d.send(std::string(10, '\x7f') + date);
  d.send("\r");
  // Done when the count is drawn: a key sent while areas are scanned would
  // be taken as the Esc that stops the scan.
  ASSERT_TRUE(d.wait_until([&] {
    const std::string row = d.row_text(5);
    const std::size_t close = row.find(']', row.find("Found ["));
    return close != std::string::npos && std::isdigit(static_cast<unsigned char>(row[close - 1]));
  })) << d.screen_dump();
}

// Two sessions of one caller on 127.0.0.1: the second lists only what came
// in between; "all" lists everything.
TEST_F(DoorState, TheNewFilesScanListsWhatCameInSinceTheLastScan) {
  const std::int64_t now = std::time(nullptr);
  write_area_with_times({{"OLD.ZIP", now - 10 * 86400}});
  {
    DoorLink d(on_tcp());
    scan(d);
    ASSERT_TRUE(d.wait_for_text(8, "OLD.ZIP")) << d.screen_dump();
    EXPECT_NE(d.row_text(5).find("Found [     1]"), std::string::npos) << d.screen_dump();
    leave(d, "\x1b\x1b");
  }
  write_area_with_times({{"OLD.ZIP", now - 10 * 86400}, {"NEW.ZIP", std::time(nullptr)}});
  DoorLink d(on_tcp());
  scan(d);
  ASSERT_TRUE(d.wait_for_text(8, "NEW.ZIP")) << d.screen_dump();
  EXPECT_EQ(d.screen_dump().find("OLD.ZIP"), std::string::npos) << d.screen_dump();
  EXPECT_NE(d.row_text(5).find("Found [     1]"), std::string::npos) << d.screen_dump();
  // Space tags it, "all" lists both, Enter opens the area on the file.
  d.send(" ");
  ASSERT_TRUE(d.wait_until([&] { return d.row_text(8).find('\xFE') != std::string::npos; }))
      << d.screen_dump();
  d.send("N" + std::string(10, '\x7f') + "all\r");
  ASSERT_TRUE(d.wait_for_text(9, "NEW.ZIP")) << d.screen_dump();
  EXPECT_NE(d.row_text(8).find("OLD.ZIP"), std::string::npos) << d.screen_dump();
  d.send("\x1b[B\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  EXPECT_NE(d.row_text(16).find("NEW.ZIP"), std::string::npos) << d.screen_dump();
  leave(d, "\x1b\x1b");
}

// Eight doors at once, each a caller of its own scanning, then a restart:
// every session and pointer is kept.
TEST_F(DoorState, EightDoorsAtOnceThenARestart) {
  write_area_with_times({{"OLD.ZIP", std::time(nullptr) - 86400}});
  const std::int64_t before = std::time(nullptr);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<DoorLink>> doors;
    for (int n = 1; n <= 8; ++n)
      doors.push_back(std::make_unique<DoorLink>(
          on_tcp("Caller " + std::to_string(n), n, "DOOR32." + std::to_string(n))));
    for (auto& d : doors) scan(*d);
    for (auto& d : doors) d->send("\x1b");
    for (auto& d : doors) {
      ASSERT_TRUE(d->wait_for_text(23, "N-New files")) << d->screen_dump();
      d->send("\x1b");
    }
    for (auto& d : doors)
      EXPECT_EQ(d->wait_for_exit(ruk::pty::scaled(milliseconds(15000))), ExitStatus::Code(0))
          << d->screen_dump();
    ruk::CallerDatabase db(ruk::kCallerDatabaseName);
    const auto all = db.all_callers(std::time(nullptr));
    ASSERT_EQ(all.size(), 8U) << log();
    for (const auto& c : all) {
      EXPECT_EQ(c.sessions, round) << c.key.name;
      ASSERT_TRUE(c.last_scan.has_value()) << c.key.name;
      EXPECT_GE(*c.last_scan, before);
    }
  }
  EXPECT_EQ(log().find("not used"), std::string::npos) << log();
}

}  // namespace

#endif
