// The search over all areas in the real viewer on a pseudo-terminal, read
// back through libvterm: the results screen, its pages, Enter into the
// entry's area, Esc back, and tagging on both screens.
#ifdef RUK_HAVE_PTY_HARNESS

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "file_records.h"
#include "pty_session.h"
#include "temp_dir.h"

namespace {

using ruk::pty::PtySession;
using ruk::testing::entry;
using ruk::testing::numbered_records;
using ruk::testing::TempDir;
namespace keys = ruk::pty::keys;

// F2 in the ESC O form that terminals send for the first function keys.
constexpr std::string_view kF2 = "\x1bOQ";

// Each test gets its own directory of data files and starts its own viewer on them, so tags and
// positions do not carry over between tests.
class SearchAll : public ::testing::Test {
 protected:
  void SetUp() override {
    // The third area is listed but gets no listing file, so each search over all areas also has to
    // pass over an area without one.
    ruk::testing::write_area_list({"Games", "Utilities", "Empty"});
    ruk::testing::write_listing(1, numbered_records(30));
    // The second record has no name and only continues the first. Its text contains "Entry 29" so
    // that a search for "entry 2" matches both records of the one file, which must be counted
    // once.
    ruk::testing::write_listing(2,
                                {entry("UNZIP.EXE", "  40", "Mar 93", "Unpacks entry 2 files", 40),
                                 entry("", "", "", "continued: Entry 29 helper")});
  }

  ruk::pty::Options viewer() const {
    ruk::pty::Options o;
    o.argv = {RUK_VIEWER_PATH};
    o.working_directory = dir.path().string();
    return o;
  }

  // Works from the picker and from the browser alike, since both take F2. The text is sent only
  // once the search screen is up, so that no letter is taken as a command by the screen before it.
  // A failed ASSERT here leaves this helper only; the calling test runs on.
  static void search(PtySession& s, std::string_view text) {
    s.send(kF2);
    ASSERT_TRUE(s.wait_for_text(3, "Files found in all areas")) << s.screen_dump();
    s.send(text);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(5, "Found [")) << s.screen_dump();
  }

  // A fixture member outlives the PtySession local to a test, so the viewer's working directory is
  // still there while the session is being closed.
  TempDir dir;
};

TEST_F(SearchAll, FromThePickerResultsPagedAndEnterOpensTheEntry) {
  PtySession s(viewer());
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(24, "[F2-Search all]")) << s.screen_dump();
  search(s, "entry 2");
  // Entry 2 and 20-29 of Games, and Utilities' one entry (its continuation
  // holds the text as well): twelve, the first thirteen-line page.
  ASSERT_TRUE(s.wait_for_text(5, "Found [    12]")) << s.screen_dump();
  // The blank after the first divider is the column of the tag mark; nothing is tagged yet.
  EXPECT_NE(s.row_text(8).find(" Games            \xB3 FILE2.ZIP    \xB3 2K"), std::string::npos)
      << s.screen_dump();
  EXPECT_NE(s.row_text(19).find(" Utilities        \xB3 UNZIP.EXE    \xB3 40K"), std::string::npos)
      << s.screen_dump();
  EXPECT_NE(s.row_text(19).find("Unpacks entry 2 files"), std::string::npos);
  EXPECT_EQ(s.cell(8, 30).bg, 1) << "the first line highlighted";
  s.send(keys::kEnd);
  // Twelve hits fill rows 8 to 19, so End puts the highlight on row 19.
  ASSERT_TRUE(s.wait_until([&] { return s.cell(19, 30).bg == 1; })) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Utilities")) << s.screen_dump();
  // One of one: the continuation record is not counted as a file here either.
  ASSERT_TRUE(s.wait_for_text(5, "File [   1] of [   1]")) << s.screen_dump();
  // From the browser: F2 again, a text no file holds, Esc back to the area.
  ASSERT_TRUE(s.wait_for_text(24, "F2-All")) << s.screen_dump();
  search(s, "nothing such");
  ASSERT_TRUE(s.wait_for_text(5, "Found [     0]")) << s.screen_dump();
  EXPECT_NE(s.row_text(13).find("No file holds the text"), std::string::npos) << s.screen_dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Utilities")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(5, "File [   1] of [   1]")) << s.screen_dump();
  // Into Games at Entry 25, from Utilities.
  search(s, "ENTRY 25");
  // The capitals match "Entry 25" in the listing, so the search ignores case.
  ASSERT_TRUE(s.wait_for_text(5, "Found [     1]")) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(5, "File [  25] of [  30]")) << s.screen_dump();
  // The browser shows seven lines from row 15. With 30 records the last page starts at 24, so
  // entry 25 is the second line and not the top one.
  ASSERT_NE(s.row_text(15).find("FILE24.ZIP"), std::string::npos) << "page 24-30\n"
                                                                  << s.screen_dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(24, "[F2-Search all]")) << s.screen_dump();
  // Esc from the results goes back to the picker, drawn again.
  search(s, "unzip");
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(24, "[F2-Search all]")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  s.send("\x1b");
  EXPECT_TRUE(s.wait_for_exit().has_value());
}

// Follows one set of tags through the results, the browser and the tagged list, checking after
// each change that the marks and the sum in row 25 agree.
TEST_F(SearchAll, TagsMarkedInResultsAndBrowserAndSummedInTheirPanel) {
  PtySession s(viewer());
  ASSERT_TRUE(s.wait_for_text(12, "Games")) << s.screen_dump();
  search(s, "entry 2");
  ASSERT_TRUE(s.wait_for_text(5, "Found [    12]")) << s.screen_dump();
  s.send(" ");  // FILE2.ZIP, 2 K
  // 2 K at ten bits a byte and 19200 bps takes about 1.1 seconds, 0.02 min, which rounds up to
  // 0.1.
  ASSERT_TRUE(s.wait_for_text(25, "Tagged: 1 file, 2K, 0.1 min at 19200 bps")) << s.screen_dump();
  EXPECT_EQ(s.row_text(8)[21], '\xFE');
  s.send(keys::kEnd);
  s.send("t");  // UNZIP.EXE, 40 K
  // The sum covers both areas: 2 K and 40 K make 42 K, 22.4 seconds or 0.37 min, rounded up to
  // 0.4.
  ASSERT_TRUE(s.wait_for_text(25, "Tagged: 2 files, 42K, 0.4 min at 19200 bps")) << s.screen_dump();
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Utilities")) << s.screen_dump();
  // The browser keeps its mark in column 3, the results in column 22. The tag was set in the
  // results and must show here without being set again.
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(15)[2] == '\xFE'; })) << s.screen_dump();
  s.send(" ");  // untagged in the browser
  ASSERT_TRUE(s.wait_for_text(25, "Tagged: 1 file, 2K")) << s.screen_dump();
  EXPECT_EQ(s.row_text(15)[2], ' ');
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(12, "Utilities")) << s.screen_dump();
  // The picker comes back on Utilities, the area just left, so one Up reaches Games.
  s.send(keys::kUp);
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  // FILE2.ZIP is the second record and so stands on row 16, one below the first line.
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(16)[2] == '\xFE'; })) << s.screen_dump();
  // F6: the tagged list, where Space untags.
  s.send("\x1b[17~");
  ASSERT_TRUE(s.wait_for_text(3, "Files tagged for download")) << s.screen_dump();
  ASSERT_TRUE(s.wait_for_text(5, "Tagged [     1]")) << s.screen_dump();
  // The literal is split after the mark because F is a hex digit: written in one piece, the escape
  // would run on into the file name.
  EXPECT_NE(s.row_text(8).find(" Games            \xB3\xFE"
                               "FILE2.ZIP"),
            std::string::npos)
      << s.screen_dump();
  s.send(" ");
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(25).find("Tagged") == std::string::npos; }))
      << s.screen_dump();
  // Untagging the last file empties the sum, yet the file's own line stays in the list without its
  // mark, so a second Space could tag it again.
  EXPECT_EQ(s.cell(25, 40).bg, 1) << "no tags: the row is background again";
  EXPECT_EQ(s.row_text(8)[21], ' ') << s.screen_dump();
  EXPECT_NE(s.row_text(5).find("Tagged [     0]"), std::string::npos) << s.screen_dump();
  s.send("\x1b");
  ASSERT_TRUE(s.wait_for_text(8, "Viewing Area: Games")) << s.screen_dump();
  // The untagging done in the list must reach the browser when it is drawn again.
  ASSERT_TRUE(s.wait_until([&] { return s.row_text(16)[2] == ' '; })) << s.screen_dump();
  // Locally D only says who downloads; the screen comes back after a key.
  s.send("D");
  // The whole dump is searched, so the test does not depend on the row where the message appears.
  ASSERT_TRUE(s.wait_until([&] {
    return s.screen_dump().find("Downloads are for callers") != std::string::npos;
  })) << s.screen_dump();
  s.send("x");
  ASSERT_TRUE(s.wait_until([&] {
    return s.screen_dump().find("Downloads are for callers") == std::string::npos;
  })) << s.screen_dump();
  EXPECT_NE(s.row_text(8).find("Viewing Area: Games"), std::string::npos) << s.screen_dump();
}

}  // namespace

#endif
