// One file's size and download time, the same figure on every screen that
// shows it, in the real viewer on a pseudo-terminal and in the real door:
// the list, the panels and their total, the tag line, the search results,
// the tagged list, a refusal and the download log. The area's full data
// gives the file's bytes (900,000: 879K), where its record says 900 K.
#ifdef RUK_HAVE_PTY_HARNESS

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "compiled_listing.h"
#include "door_link.h"
#include "file_records.h"
#include "full_data.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using namespace std::literals;
using ruk::pty::PtySession;
using ruk::testing::DoorLink;
using ruk::testing::entry;
using ruk::testing::TempDir;
using ruk::testing::write_file;
using std::chrono::milliseconds;
namespace keys = ruk::pty::keys;

constexpr std::uint64_t kBytes = 900000;

std::string cols(const std::string& row, int from, int to) {
  return row.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

class OneFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    ruk::testing::write_area_list({"Games"});
    auto out = ruk::CompiledListingWriter::replace(1, ruk::FullDataFile::written);
    ruk::FullData full;
    full.bytes = kBytes;
    out.append(entry("GAME.ZIP", " 900", "Jan 27", "A game of 900,000 bytes", 900), full);
    out.close();
    std::filesystem::create_directory("files");
    write_file("files/GAME.ZIP", std::string(kBytes, 'g'));
    write_file("rukanda.ini", "[door]\nlog = downloads.log\n\n[area 1]\nfiles = files\n");
  }
  TempDir dir;
};

TEST_F(OneFigure, TheSameOnTheListThePanelsTheTagLineAndTheLists) {
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  EXPECT_EQ(cols(s.row_text(15), 18, 23), " 879K ") << s.screen_dump();
  EXPECT_EQ(cols(s.row_text(6), 9, 29), "Total Size: [   879K]");
  // 900,000 bytes at ten bits a byte: 125 minutes at 1200 bps, 7.8 at 19200.
  EXPECT_EQ(cols(s.row_text(5), 36, 73), "1200 Bps:  2.1 hr    9600 Bps:15.7 min");
  EXPECT_EQ(cols(s.row_text(6), 36, 73), "2400 Bps:  1.1 hr   19200 Bps: 7.9 min");
  s.send(" ");
  const std::string tag_line = "Tagged: 1 file, 879K, 7.9 min at 19200 bps";
  ASSERT_TRUE(s.wait_for_text(25, tag_line)) << s.screen_dump();
  // The search of all areas and the tagged list: the same figure.
  s.send("\x1bOQ");
  ASSERT_TRUE(s.wait_for_text(3, "Files found in all areas")) << s.screen_dump();
  s.send("game\r");
  ASSERT_TRUE(s.wait_for_text(5, "Found [     1]")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  EXPECT_EQ(cols(s.row_text(8), 37, 42), " 879K ") << s.screen_dump();
  EXPECT_NE(s.row_text(25).find(tag_line), std::string::npos);
  s.send("\x1b[17~");  // F6
  ASSERT_TRUE(s.wait_for_text(3, "Files tagged for download")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  EXPECT_EQ(cols(s.row_text(8), 37, 42), " 879K ") << s.screen_dump();
  EXPECT_NE(s.row_text(25).find(tag_line), std::string::npos);
  // Back through the results and the area to the picker, and out.
  for (int i = 0; i < 3; ++i) {
    s.send(keys::kEsc);
    ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  }
  ASSERT_TRUE(s.wait_for_text(24, "[F2-Search all]")) << s.screen_dump();
  s.send(keys::kEsc);
  EXPECT_TRUE(s.wait_for_exit().has_value()) << s.screen_dump();
}

// In the door at 2400 bps with a minute left: the tag line, the refusal and
// the log give the file's time as one figure, and the time left as another.
TEST_F(OneFigure, TheSameInTheDoorsTagLineRefusalAndLog) {
  write_file("DOOR32.SYS",
             "0\r\n0\r\n2400\r\nTest BBS\r\n7\r\nAnn Caller\r\nannc\r\n20\r\n1\r\n1\r\n1\r\n");
  DoorLink::Start start;
  start.argv = {RUK_VIEWER_PATH, "--door", "DOOR32.SYS"};
  start.working_directory = dir.path().string();
  ASSERT_TRUE(start.on_pipe_pair());
  DoorLink d(std::move(start));
  ASSERT_TRUE(d.wait_for_text(12, "Games")) << d.screen_dump();
  d.send("\r");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  d.send(" ");
  // 3,750 seconds: 62.5 minutes, shown as 1.1 hr.
  ASSERT_TRUE(d.wait_for_text(25, "Tagged: 1 file, 879K, 1.1 hr at 2400 bps")) << d.screen_dump();
  EXPECT_NE(d.row_text(6).find("2400 Bps:  1.1 hr"), std::string::npos) << d.screen_dump();
  d.send("D");
  ASSERT_TRUE(d.wait_until([&] {
    return d.screen_dump().find("GAME.ZIP: takes 1.1 hr, 0.") != std::string::npos;
  })) << d.screen_dump();
  const std::string refusal = d.screen_dump();
  EXPECT_NE(refusal.find(" min of your time are left"), std::string::npos) << refusal;
  const std::string log = ruk::testing::read_file(dir.path() / "downloads.log");
  EXPECT_NE(log.find("file=\"GAME.ZIP\" bytes=900000 result=\"refused: GAME.ZIP: takes 1.1 hr, 0."),
            std::string::npos)
      << log;
  d.send("x");
  ASSERT_TRUE(d.wait_for_text(8, "Viewing Area: Games")) << d.screen_dump();
  d.send("\x1b\x1b");
  EXPECT_TRUE(d.wait_for_exit(milliseconds(5000)).has_value()) << d.screen_dump();
}

// Compiled by rukdor from a PCBoard listing's byte counts: the full data
// it writes gives the viewer the bytes, so a file of 386 bytes is 1K with
// its date, and one of 900,000 bytes 879K, in the list and the total.
TEST_F(OneFigure, FromTheBytesRukdorKeepsBesideTheListing) {
#ifndef RUK_RUKDOR_PATH
  GTEST_SKIP() << "rukdor is not built";
#else
  // Name (12), blank, bytes right-aligned in 7, three blanks, the date.
  write_file("PCB.LST",
             "ANSIPACK.ZIP     386   01-03-27  A small file\r\n"
             "GAME.ZIP      900000   01-03-27  A game of 900,000 bytes\r\n");
  ruk::pty::Options c;
  c.argv = {RUK_RUKDOR_PATH, "PCB.LST", "1"};
  c.working_directory = dir.path().string();
  {
    PtySession compile(c);
    ASSERT_TRUE(compile.wait_for_exit().has_value()) << compile.screen_dump();
  }
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(milliseconds(200)));
  EXPECT_EQ(cols(s.row_text(15), 4, 32), "ANSIPACK.ZIP \xB3   1K \xB3 Jan 27 ") << s.screen_dump();
  EXPECT_EQ(cols(s.row_text(16), 4, 23), "GAME.ZIP     \xB3 879K ");
  EXPECT_EQ(cols(s.row_text(6), 9, 29), "Total Size: [   880K]");
  s.send(keys::kDown);
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text(25, "Tagged: 1 file, 879K, 7.9 min at 19200 bps")) << s.screen_dump();
  EXPECT_EQ(cols(s.row_text(6), 66, 73), " 7.9 min");
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text(24, "[F2-Search all]")) << s.screen_dump();
  s.send(keys::kEsc);
  EXPECT_TRUE(s.wait_for_exit().has_value()) << s.screen_dump();
#endif
}

}  // namespace

#endif
