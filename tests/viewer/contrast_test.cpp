// Every text of every viewer screen reaches a contrast of 3:1 in the VGA
// palette: the screens as the viewer draws them into its screen model, each
// colour pair of their characters judged (the pairs and their ratios are
// printed for the build log).
#include "contrast.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "area_loader.h"
#include "banner.h"
#include "browser_test_support.h"
#include "empty_list.h"
#include "error_handler.h"
#include "failure.h"
#include "keys.h"
#include "picker.h"
#include "results_screen.h"

namespace ruk::testing {
namespace {

// Keeps the screen at every pause as well as at every wait and frame.
class RecordingConsole : public BrowserConsole {
 public:
  void sleep(double seconds) override {
    frames_seen.push_back(screen());
    BrowserConsole::sleep(seconds);
  }
  void tone(double hz, double ticks) override {
    frames_seen.push_back(screen());
    BrowserConsole::tone(hz, ticks);
  }
};

class ViewerContrast : public ::testing::Test {
 protected:
  void judge(const std::string& name, const Screen& s) { add_text_colour_pairs(s, screens_[name]); }
  void judge_all(const std::string& name, const RecordingConsole& c) {
    for (const Screen& s : c.waits) judge(name, s);
    for (const Screen& s : c.frames_seen) judge(name, s);
  }
  void TearDown() override {
    std::string low;
    for (const auto& [name, pairs] : screens_) low += pairs_below(name, pairs);
    EXPECT_EQ(low, "");
  }
  TempDir dir;
  std::map<std::string, ColourPairs> screens_;
};

TEST_F(ViewerContrast, BannerPickerAndItsMessages) {
  write_area_list({"Games", "Utilities", "Empty"});
  write_listing(1, numbered_records(3));
  {
    viewer::ViewerState state = viewer_on(1);
    Screen s;
    viewer::draw_banner_screen(s, state);
    judge("banner, reading", s);
    viewer::load_area_names(s, state);
    viewer::draw_area_list(s, state);
    judge("picker", s);
  }
  // Enter on an area without files: the message below the list box.
  RecordingConsole console;
  viewer::ViewerState state = viewer_on(3);
  viewer::draw_banner_screen(console.screen(), state);
  viewer::load_area_names(console.screen(), state);
  console.press(key::kEnter).press(key::kDown).type("2");
  try {
    viewer::run_picker(console, state);
  } catch (const BrowserConsole::ScriptEnd&) {
  }
  judge_all("picker, no files", console);
}

TEST_F(ViewerContrast, BrowserWithItsSearchAndDates) {
  write_area_list({"Games"});
  std::vector<FileRecord> records = numbered_records(20);
  records[1] = entry("", "", "", "a continuation line");
  write_listing(1, records);
  RecordingConsole console;
  // A page, Down, a search typed (the field with its cursor mark), the
  // search's progress, one without a hit, dates off and on, a printer that
  // is not ready.
  console.press(key::kDown).press(key::kF1).type("entr").hold().press(key::kEnter);
  console.press(key::kF3).press(key::kF1).type("qqq").press(key::kEnter).hold();
  console.press(key::kF7).press(key::kF7).press(key::kF5).hold();
  viewer::ViewerState state = viewer_on(1);
  Printer printer((dir.path() / "no-such-dir" / "lpt1").string(), false);
  ASSERT_TRUE(browse_until_idle(console, state, printer));
  judge_all("browser", console);
}

TEST_F(ViewerContrast, SearchAllResultsTagsAndTheTaggedList) {
  write_area_list({"Games", "Utilities"});
  write_listing(1, numbered_records(20));
  write_listing(2, numbered_records(3));
  RecordingConsole console;
  // F2 typed (the field with its cursor mark), the search's progress, the
  // results with a tag and its panel, the tagged list, F2 from the picker.
  console.press(key::kF2).type("entr").hold().press(key::kEnter);
  console.press(key::kDown).type(" ").press(key::kF6).press(key::kEsc).press(key::kEsc);
  viewer::ViewerState state = viewer_on(1);
  Printer printer((dir.path() / "lpt1").string(), true);
  ASSERT_TRUE(browse_until_idle(console, state, printer));
  judge_all("search all areas", console);
  Screen s;
  viewer::draw_banner_screen(s, state);
  viewer::load_area_names(s, state);
  viewer::draw_area_list(s, state);
  viewer::draw_picker_search_key(s);
  judge("picker with its F2 key", s);
}

TEST_F(ViewerContrast, StartAndErrorMessages) {
  Screen s;
  viewer::show_empty_list_message(s);
  judge("no area list", s);
  viewer::show_error(s, failure::kDeviceFault);
  judge("error", s);
}

}  // namespace
}  // namespace ruk::testing
