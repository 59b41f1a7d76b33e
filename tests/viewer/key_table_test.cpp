// The viewer's keys as the screens draw them and as the README and ruk(1)
// name them are the key table's (key_table.cpp; `ruk --help` is made from
// it): each key line holds every key the table gives it a text for and
// names no key beyond them, and the documents' key sections name every key
// of the table and no function or control key that it lacks.
#include "key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "area_loader.h"
#include "banner.h"
#include "browser_screen.h"
#include "browser_test_support.h"
#include "keys.h"
#include "picker.h"
#include "results_screen.h"

namespace ruk::testing {
namespace {

using viewer::key_table;
using viewer::KeyRow;
using viewer::KeyScreen;

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(RUK_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of `text` from `from` up to `to` (to the end without it).
std::string part(const std::string& text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = to.empty() ? text.size() : text.find(to, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// `word` stands in `text` as a word of its own.
bool names(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !word_char(text[at - 1])) && (end == text.size() || !word_char(text[end])))
      return true;
  }
  return false;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !word_char(text[i]) && text[i] != '^') ++i;
    std::size_t end = i;
    while (end < text.size() && (word_char(text[end]) || text[end] == '-' || text[end] == '^'))
      ++end;
    if (end > i) out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

bool in_table(std::string_view name) {
  return std::any_of(key_table().begin(), key_table().end(),
                     [&](const KeyRow& row) { return row.name == name; });
}

// A function key ("F4") or a control key ("Ctrl-X", "^X").
bool fkey_or_control(std::string_view word) {
  if (word.size() >= 2 && word[0] == 'F' &&
      std::all_of(word.begin() + 1, word.end(), [](char c) { return std::isdigit(c) != 0; }))
    return true;
  return word.starts_with("Ctrl-") || word.starts_with("^");
}

// What of a key line names a key: a function or control key, a label
// ("X-Open"), a name of the table, or a short name the table lacks.
bool names_a_key(std::string_view word) {
  return fkey_or_control(word) || word.find('-') != std::string_view::npos || in_table(word) ||
         word == "Spc" || word == "Dn";
}

// The rows of `screen` and the ones that work everywhere.
bool works_on(const KeyRow& row, KeyScreen screen) {
  return row.screen == screen || row.screen == KeyScreen::kEverywhere;
}

void expect_key_line(KeyScreen screen, std::string line, const std::string& what) {
  SCOPED_TRACE(what + ": " + line);
  std::vector<std::string_view> shown;
  for (const KeyRow& row : key_table()) {
    if (row.screen != screen || row.shown.empty()) continue;
    EXPECT_NE(line.find(row.shown), std::string::npos) << row.name << " as " << row.shown;
  }
  for (const KeyRow& row : key_table())
    if (works_on(row, screen) && !row.shown.empty()) shown.push_back(row.shown);
  std::sort(shown.begin(), shown.end(),
            [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  for (std::string_view text : shown)
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text))
      line.replace(at, text.size(), " ");
  for (std::string_view word : words(line))
    EXPECT_FALSE(names_a_key(word)) << word << " is drawn but not in the key table";
}

TEST(KeyTable, EveryKeyLineDrawsItsScreensKeysAndNoOther) {
  TempDir dir;
  write_area_list({"Games", "Utilities"});
  write_listing(1, numbered_records(20));
  write_listing(2, numbered_records(3));
  viewer::ViewerState state = viewer_on(1);

  Screen picker;
  viewer::draw_banner_screen(picker, state);
  viewer::load_area_names(picker, state);
  viewer::draw_area_list(picker, state);
  viewer::draw_picker_search_key(picker);
  expect_key_line(KeyScreen::kPicker,
                  picker.row_text(22) + "\n" + picker.row_text(23) + "\n" + picker.row_text(24),
                  "picker");

  Screen browser;
  viewer::draw_browser_screen(browser, true);
  expect_key_line(KeyScreen::kBrowser, browser.row_text(24), "browser");

  // F2 in an area, a file tagged in the results, then F6.
  BrowserConsole console;
  console.press(key::kF2).type("entr").press(key::kEnter).type(" ").hold().press(key::kF6).hold();
  Printer printer((dir.path() / "lpt1").string(), true);
  ASSERT_TRUE(browse_until_idle(console, state, printer));
  const std::pair<const char*, KeyScreen> lists[] = {
      {"Files found in all areas", KeyScreen::kResults},
      {"Files tagged for download", KeyScreen::kTagged}};
  for (const auto& [heading, screen] : lists) {
    const auto wait = std::find_if(
        console.waits.rbegin(), console.waits.rend(),
        [&](const Screen& s) { return s.row_text(3).find(heading) != std::string::npos; });
    ASSERT_NE(wait, console.waits.rend()) << heading;
    expect_key_line(screen, wait->row_text(24), heading);
  }

  // N in an area: the new-files scan, every file ("all").
  BrowserConsole scan;
  scan.press(Key::character('N'));
  for (int i = 0; i < 8; ++i) scan.press(key::kBackspace);
  scan.type("all").press(key::kEnter).hold();
  ASSERT_TRUE(browse_until_idle(scan, state, printer));
  const auto new_files = std::find_if(scan.waits.rbegin(), scan.waits.rend(), [](const Screen& s) {
    return s.row_text(3).find("New files in all areas") != std::string::npos;
  });
  ASSERT_NE(new_files, scan.waits.rend());
  expect_key_line(KeyScreen::kNewFiles, new_files->row_text(24), "new files");

  // A key that works everywhere is drawn somewhere.
  for (const KeyRow& row : key_table()) {
    if (row.screen == KeyScreen::kEverywhere && !row.shown.empty()) {
      EXPECT_NE(picker.row_text(24).find(row.shown), std::string::npos) << row.shown;
    }
  }
}

// ruk(1)'s text with its escapes for the hyphen and minus taken out.
std::string man_page() {
  std::string text = source_file("man/ruk.1");
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
    text.replace(at, 2, "-");
  return text;
}

// Names every key of the table it is given a screen for (all with none),
// and no function or control key beyond the table.
void expect_key_section(const std::string& text, const std::vector<KeyScreen>& screens,
                        const std::string& what) {
  ASSERT_FALSE(text.empty()) << what << " has no such section";
  for (const KeyRow& row : key_table()) {
    if (screens.empty() || std::find(screens.begin(), screens.end(), row.screen) != screens.end()) {
      EXPECT_TRUE(names(text, row.name)) << what << " does not name " << row.name << " ("
                                         << viewer::screen_heading(row.screen) << ")";
    }
  }
  for (std::string_view word : words(text)) {
    if (fkey_or_control(word)) {
      EXPECT_TRUE(in_table(word)) << what << " names " << word << ", which is not in the table";
    }
  }
}

TEST(KeyTable, TheReadmeAndTheManPageNameTheTablesKeys) {
  expect_key_section(part(source_file("README.md"), "- The area picker lists", "\nOutput goes as"),
                     {}, "README.md");
  const std::string man = man_page();
  const struct {
    std::string_view from, to;
    KeyScreen screen;
  } parts[] = {
      {".SS The area picker", ".SS Everywhere", KeyScreen::kPicker},
      {".SS Everywhere", ".SS In an area", KeyScreen::kEverywhere},
      {".SS In an area", ".SH SEARCHING ALL AREAS", KeyScreen::kBrowser},
      {".SH SEARCHING ALL AREAS", ".SH NEW FILES", KeyScreen::kResults},
      {".SH NEW FILES", ".SH TAGGING", KeyScreen::kNewFiles},
      {".SH TAGGING", ".SH PRINTING", KeyScreen::kTagged},
  };
  for (const auto& p : parts)
    expect_key_section(part(man, p.from, p.to), {p.screen}, "man/ruk.1 " + std::string(p.from));
}

}  // namespace
}  // namespace ruk::testing
