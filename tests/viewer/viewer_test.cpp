/*
 * Runs the whole viewer in process, with a TestConsole in place of the terminal. The keys are
 * queued first, run_viewer() takes them, and then the status, the screen and the directory are
 * checked. To look at a screen that is still open, a test lets the keys run out and expects the
 * std::logic_error.
 */
#include "viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_records.h"
#include "keys.h"
#include "temp_dir.h"
#include "test_console.h"
#include "test_files.h"

namespace ruk::viewer {
namespace {

using ruk::testing::numbered_records;
using ruk::testing::TempDir;
using ruk::testing::TestConsole;
using ruk::testing::write_area_list;
using ruk::testing::write_file;
using ruk::testing::write_listing;

TEST(RunViewer, MissingOrEmptyAreaListEndsWithTheThreeLines) {
  for (const bool file_exists : {false, true}) {
    SCOPED_TRACE(file_exists ? "empty Arealist.Dat" : "no Arealist.Dat");
    TempDir dir;
    if (file_exists) write_file("Arealist.Dat", "");
    // Taken after the empty list is written, so a difference can only come from the viewer.
    const auto before = dir.entries();
    TestConsole console;
    Printer printer(dir.path() / "lpt1", true);
    EXPECT_EQ(run_viewer(console, printer), 2);
    EXPECT_EQ(dir.entries(), before);
    const Screen& s = console.screen();
    EXPECT_EQ(console.text(1, 1, 26), "RUK Rukanda-Pageview v1.25");
    EXPECT_EQ(console.text(2), std::string(80, ' '));
    EXPECT_EQ(console.text(3, 1, 38), "Area list missing or no areas created.");
    EXPECT_EQ(s.cell(1, 1), (Cell{'R', 15, 0}));
    EXPECT_EQ(s.cell(3, 1), (Cell{'A', 14, 0}));
    EXPECT_EQ(console.text(4), std::string(80, ' '));
  }
}

TEST(RunViewer, EscInThePickerEndsWithStatusZeroAndWritesNothing) {
  TempDir dir;
  write_area_list({"Games", "Utilities"});
  const auto before = dir.entries();
  TestConsole console;
  // Area 2 has no listing, so Enter does not leave the picker and a single Esc ends the run.
  console.press(key::kDown).press(key::kEnter).press(key::kEsc);
  Printer printer(dir.path() / "lpt1", true);
  EXPECT_EQ(run_viewer(console, printer), 0);
  EXPECT_EQ(dir.entries(), before);
  // Column 1 held the left edge of the frame, so blanks there show it was cleared.
  for (int r = 1; r <= Screen::kRows; ++r)
    EXPECT_EQ(console.screen().cell(r, 1), (Cell{' ', 15, 0})) << r;
}

TEST(RunViewer, LeavingAFileListBringsThePickerBackOnTheSameArea) {
  TempDir dir;
  std::vector<std::string> names;
  for (int k = 1; k <= 12; ++k) names.push_back("Area " + std::to_string(k));
  write_area_list(names);
  write_listing(12, numbered_records(3));
  TestConsole console;
  // Eleven steps down from area 1 reach area 12.
  for (int i = 0; i < 11; ++i) console.press(key::kDown);
  console.press(key::kEnter).press(key::kEsc);  // into the file list of area 12 and out
  Printer printer(dir.path() / "lpt1", true);
  // The picker is left waiting for a further key.
  EXPECT_THROW(run_viewer(console, printer), std::logic_error);
  EXPECT_EQ(console.text(3, 29, 54), "RUK Rukanda-Pageview v1.25");
  // The name takes 7 of the 42 columns; the 35 left split into 17 before and 18 after.
  EXPECT_EQ(console.text(12, 20, 61), std::string(17, ' ') + "Area 12" + std::string(18, ' '));
  EXPECT_EQ(console.screen().cell(12, 20).bg, 1);
  // The closing line directly below confirms that this is the last area.
  EXPECT_EQ(console.text(13, 20, 61), std::string(42, '='));
}

}  // namespace
}  // namespace ruk::viewer
