/*
 * Holds the viewer's keys as one constant table and turns it into the help text. key_table() gives
 * the rows out unchanged, while key_help() goes through the screens in the order of kScreens,
 * picks each one's rows and joins neighbours with the same words into one phrase. The order of the
 * rows therefore decides both the order within a help line and which keys are named together.
 */
#include "key_table.h"

#include <vector>

namespace ruk::viewer {

namespace {

using enum KeyScreen;

// Words used by several rows are named once, because key_help() joins keys only where these texts
// match exactly; a row worded differently would get a phrase of its own.
constexpr std::string_view kMoveAreas = "moves through the areas";
constexpr std::string_view kMoveFiles = "moves through the files";
constexpr std::string_view kTag = "tags or untags the file";
constexpr std::string_view kOpen = "opens the file's area at that file";
constexpr std::string_view kNew = "lists the files new since the last scan";
constexpr std::string_view kUpload = "uploads files (as a door, by ZMODEM)";

// The key lines these rows are checked against: the picker's frame and
// rows 22 to 24 ("[Use Arrow Keys to Scroll and press Enter]", "[F2-Search
// all]", "[N-New files since your last scan]", "[^L-Redraw]") and row 24 of the other screens.
constexpr KeyRow kKeys[] = {
    {kPicker, "Up", "Arrow Keys", kMoveAreas},
    {kPicker, "Down", "Arrow Keys", kMoveAreas},
    {kPicker, "PgUp", "PgUp", kMoveAreas},
    {kPicker, "PgDn", "PgDn", kMoveAreas},
    {kPicker, "Home", "Home", kMoveAreas},
    {kPicker, "End", "End", kMoveAreas},
    {kPicker, "digits", "type an area's number", "and Enter go to the area of that number"},
    {kPicker, "Enter", "press Enter", "opens the area"},
    {kPicker, "F2", "F2-Search all", "searches all areas"},
    {kPicker, "N", "N-New files", kNew},
    {kPicker, "U", "", kUpload},
    {kPicker, "Esc", "", "leaves"},

    {kBrowser, "Up", "\x18", kMoveFiles},
    {kBrowser, "Down", "\x19", kMoveFiles},
    {kBrowser, "PgUp", "PgUp", kMoveFiles},
    {kBrowser, "PgDn", "PgDn", kMoveFiles},
    {kBrowser, "Home", "Home", kMoveFiles},
    {kBrowser, "End", "End", kMoveFiles},
    {kBrowser, "F1", "F1-Search", "searches the descriptions"},
    {kBrowser, "F3", "F3-Next", "finds the next hit"},
    {kBrowser, "F2", "F2-All", "searches all areas"},
    {kBrowser, "N", "", kNew},
    {kBrowser, "Space", "Spc-Tag", kTag},
    {kBrowser, "T", "", kTag},
    {kBrowser, "F6", "", "lists the tagged files"},
    {kBrowser, "D", "", "downloads them (as a door, by ZMODEM)"},
    {kBrowser, "U", "", kUpload},
    {kBrowser, "F5", "F5-Print", "prints the entry"},
    {kBrowser, "F7", "F7-Date", "hides or shows the dates"},
    {kBrowser, "Esc", "", "goes back to the areas"},

    {kResults, "Up", "\x18", kMoveFiles},
    {kResults, "Down", "\x19", kMoveFiles},
    {kResults, "PgUp", "PgUp", kMoveFiles},
    {kResults, "PgDn", "PgDn", kMoveFiles},
    {kResults, "Home", "Home", kMoveFiles},
    {kResults, "End", "End", kMoveFiles},
    {kResults, "Enter", "Enter-Open", kOpen},
    {kResults, "Space", "Spc-Tag", kTag},
    {kResults, "T", "", kTag},
    {kResults, "F2", "F2-Again", "searches for another text"},
    {kResults, "F6", "F6-Tagged", "lists the tagged files"},
    {kResults, "D", "D-Download", "downloads them"},
    {kResults, "Esc", "Esc-Back", "goes back"},

    {kNewFiles, "Up", "\x18", kMoveFiles},
    {kNewFiles, "Down", "\x19", kMoveFiles},
    {kNewFiles, "PgUp", "PgUp", kMoveFiles},
    {kNewFiles, "PgDn", "PgDn", kMoveFiles},
    {kNewFiles, "Home", "Home", kMoveFiles},
    {kNewFiles, "End", "End", kMoveFiles},
    {kNewFiles, "Enter", "Enter-Open", kOpen},
    {kNewFiles, "Space", "Spc-Tag", kTag},
    {kNewFiles, "T", "", kTag},
    {kNewFiles, "N", "N-Date", "asks for another date"},
    {kNewFiles, "F6", "F6-Tagged", "lists the tagged files"},
    {kNewFiles, "D", "D-Download", "downloads them"},
    {kNewFiles, "Esc", "Esc-Back", "goes back"},

    {kTagged, "Up", "\x18", kMoveFiles},
    {kTagged, "Down", "\x19", kMoveFiles},
    {kTagged, "PgUp", "PgUp", kMoveFiles},
    {kTagged, "PgDn", "PgDn", kMoveFiles},
    {kTagged, "Home", "Home", kMoveFiles},
    {kTagged, "End", "End", kMoveFiles},
    {kTagged, "Enter", "Enter-Open", kOpen},
    {kTagged, "Space", "Spc-Untag", "untags the file (or tags it again)"},
    {kTagged, "T", "", "untags the file (or tags it again)"},
    {kTagged, "D", "D-Download", "downloads the tagged files"},
    {kTagged, "Esc", "Esc-Back", "goes back"},

    {kEverywhere, "Ctrl-L", "^L-Redraw", "redraws the screen"},
    {kEverywhere, "Ctrl-R", "", "redraws the screen"},
};

// The order of the help's lines. A screen left out here would be absent from key_help() although
// its rows are in kKeys.
constexpr KeyScreen kScreens[] = {kPicker, kBrowser, kResults, kNewFiles, kTagged, kEverywhere};

}  // namespace

std::span<const KeyRow> key_table() {
  return kKeys;
}

std::string_view screen_heading(KeyScreen screen) {
  switch (screen) {
    case kPicker:
      return "In the area picker";
    case kBrowser:
      return "In an area";
    case kResults:
      return "In the files found in all areas (F2)";
    case kNewFiles:
      return "In the new files (N)";
    case kTagged:
      return "In the tagged files (F6)";
    case kEverywhere:
      return "Everywhere";
  }
  // Reached only by a value that names none of the screens; the switch returns for all six.
  return "";
}

namespace {

// "Up, Down or End": names joined, the last after "or".
std::string names_text(const std::vector<std::string_view>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Of three names the second follows a comma and the third "or"; of two, the second follows
    // "or" at once; a single name stands alone.
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

// For the picker the line begins "In the area picker: Up, Down, PgUp, PgDn, Home or End moves
// through the areas; digits and Enter go to the area of that number; Enter opens the area".
std::string key_help() {
  std::string out;
  for (KeyScreen screen : kScreens) {
    std::string line = "  " + std::string(screen_heading(screen)) + ":";
    std::vector<std::string_view> names;
    // The phrase shared by the names gathered so far; both are held back until a row with another
    // phrase comes.
    std::string_view does;
    const char* between = " ";
    auto flush = [&] {
      // The first row's phrase differs from the empty one at the start, so flush() is called
      // before a name is gathered and must then add nothing.
      if (names.empty()) return;
      line += between + names_text(names) + " " + std::string(does);
      between = "; ";
      names.clear();
    };
    for (const KeyRow& row : kKeys) {
      if (row.screen != screen) continue;
      // The names must go out before the phrase is replaced below, or they would be given the next
      // row's words.
      if (row.does != does) flush();
      names.push_back(row.name);
      does = row.does;
    }
    // The last group has no row behind it to set it off, so it is written here; without this each
    // line would lose its final phrase.
    flush();
    out += line + ".\n";
  }
  return out;
}

}  // namespace ruk::viewer
