// --cp437 and --utf8 override the locale, and the command line refuses
// what it cannot take; the real viewer in a pseudo-terminal.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "file_records.h"
#include "pty_session.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using ruk::pty::ExitStatus;
using ruk::pty::PtySession;
using ruk::testing::TempDir;
using ruk::testing::write_area_list;

TEST(CharsetOption, ForcesEitherCharacterSetWhateverTheLocale) {
  struct Case {
    const char* option;
    const char* lang;
    bool emulator_utf8;
  };
  const Case cases[] = {
      {"--cp437", "C.UTF-8", false},
      {"--utf8", "C", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TempDir dir;
    write_area_list({"Games"});
    ruk::pty::Options o;
    o.argv = {RUK_VIEWER_PATH, c.option};
    o.working_directory = dir.path().string();
    o.env["LANG"] = c.lang;
    o.utf8 = c.emulator_utf8;
    PtySession s(o);
    ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
    // The rest of the frame may still be on its way.
    ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
    // The list box's corners and double lines, as code page 437 codes.
    EXPECT_EQ(s.cell(7, 16).cp437, 0xD5) << s.screen_dump();
    EXPECT_EQ(s.cell(7, 17).cp437, 0xCD);
    EXPECT_EQ(s.cell(17, 65).cp437, 0xBE);
    const std::string bytes = s.output_since_mark();
    const bool has_utf8_lead = bytes.find('\xe2') != std::string::npos;
    EXPECT_EQ(has_utf8_lead, c.emulator_utf8);
    s.send("\x1b");
    const auto status = s.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, ExitStatus::Code(0));
  }
}

TEST(CharsetOption, WithoutOneALocaleThatIsNotUtf8GetsItsOwnCharacterSet) {
  TempDir dir;
  // A name with a byte that terminals taking 8-bit controls read as CSI.
  write_area_list(
      {"Games\x9b"
       "2J \x82t\xE9"});
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  o.env["LANG"] = "C";  // 7-bit ASCII
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games?2J ?t?")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  // The list box in stand-ins: corners '+', double lines '-'.
  EXPECT_EQ(s.cell(7, 16).cp437, '+') << s.screen_dump();
  EXPECT_EQ(s.cell(7, 17).cp437, '-');
  EXPECT_EQ(s.cell(8, 16).cp437, '|');
  for (const char c : s.output_since_mark()) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte beyond ASCII";
  }
  s.send("\x1b");
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
}

// Without box-drawing glyphs (LANG=C): the panels' shadows are blanks, not
// rows of "#", and the key line names the arrows "Up Dn". With the dates
// off, their separator goes from rows no line covers too.
TEST(CharsetOption, PlainCharacterSetsShowNoBlocksAndNameTheArrows) {
  TempDir dir;
  write_area_list({"Games"});
  ruk::testing::write_listing(1, ruk::testing::numbered_records(3));
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH};
  o.working_directory = dir.path().string();
  o.env["LANG"] = "C";
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(15, "FILE1.ZIP")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  EXPECT_EQ(s.row_text(4).substr(2), std::string(78, ' ')) << s.screen_dump();  // a shadow
  EXPECT_EQ(s.row_text(23).substr(2), std::string(78, ' '));
  EXPECT_EQ(s.row_text(15)[78], ' ');
  EXPECT_EQ(s.row_text(24).substr(3, 25), "Up Dn PgUp PgDn Home End ");
  EXPECT_EQ(s.row_text(24).find('?'), std::string::npos) << s.row_text(24);
  EXPECT_EQ(s.row_text(18)[32], '|');  // the date separator, in a row without a line
  s.send("\x1b[18~");                  // F7: dates off
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(18)[32] == ' '; })) << s.screen_dump();
  for (int row = 15; row <= 21; ++row) EXPECT_NE(s.row_text(row)[32], '|') << row;
  s.send("\x1b[18~");  // and on again
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(18)[32] == '|'; })) << s.screen_dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_quiet(std::chrono::milliseconds(200)));
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_exit().has_value());
}

TEST(CommandLine, RefusesWhatItCannotTakeWithStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--utf8", "--cp437"},
      {"--idle", "3"},  // without --door
      {"--frobnicate"},
      {"--dir", "no-such-directory"},
      {"--door", "no-such-dropfile"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    TempDir dir;
    write_area_list({"Games"});
    ruk::pty::Options o;
    o.argv = {RUK_VIEWER_PATH};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.working_directory = dir.path().string();
    PtySession s(o);
    const auto status = s.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, ExitStatus::Code(2)) << s.screen_dump();
    EXPECT_NE(s.row_of("ruk: "), 0) << s.screen_dump();
  }
}

TEST(CommandLine, DirChangesToTheDataDirectoryFirst) {
  TempDir dir;
  std::filesystem::create_directory("data");
  ruk::testing::write_file("data/Arealist.Dat", std::string(44, ' '));
  ruk::pty::Options o;
  o.argv = {RUK_VIEWER_PATH, "--dir", "data"};
  o.working_directory = dir.path().string();
  PtySession s(o);
  ASSERT_TRUE(s.wait_for_text(24, "[Use Arrow Keys to Scroll and press Enter]")) << s.screen_dump();
  s.send("\x1b");
  const auto status = s.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::Code(0));
}

}  // namespace

#endif
