// What the terminal backend shows on a real terminal emulator: the probe's
// test screen read back cell by cell, and keys decoded end to end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cp437.h"
#include "probe_session.h"

namespace ruk::pty {
namespace {

struct CellCase {
  int row, col;
  char ch;
  int fg, bg;
  bool blink;
};

void expect_cells(const PtySession& s, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    const CellView v = s.cell(c.row, c.col);
    const std::string where = "cell " + std::to_string(c.row) + "," + std::to_string(c.col);
    EXPECT_EQ(v.cp437, static_cast<std::uint8_t>(c.ch)) << where;
    if (c.ch != ' ') {
      EXPECT_EQ(v.fg, c.fg) << where;  // a blank has no visible foreground
    }
    EXPECT_EQ(v.bg, c.bg) << where;
    EXPECT_EQ(v.blink, c.blink) << where;
  }
}

TEST(ConsoleRendering, ColoursCellByCell) {
  auto s = start_probe();
  std::vector<CellCase> cases;
  const std::string digits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    // Row 2: foreground i on blue; blue on blue is a blank.
    cases.push_back({2, i + 1, i == 1 ? ' ' : digits[i], i, 1, false});
    // Row 3: bright white on background i; 8-15 show as 0-7.
    cases.push_back({3, i + 1, digits[i], 15, i % 8, false});
  }
  for (int col = 1; col <= 5; ++col) cases.push_back({4, col, "BLINK"[col - 1], 14, 4, true});
  for (int col = 6; col <= 11; ++col) cases.push_back({4, col, "STEADY"[col - 6], 14, 4, false});
  // The title: only the printed cells are blue.
  cases.push_back({1, 1, 'c', 15, 1, false});
  cases.push_back({1, 14, ' ', 7, 0, false});
  expect_cells(*s, cases);
}

TEST(ConsoleRendering, GlyphsOfCodePage437) {
  auto s = start_probe();
  EXPECT_EQ(s->row_text(5).substr(0, 7), "\x01\x16\xB3\xC9\xDB\xA8 ");
  const char32_t glyphs[] = {U'\u263A', U'\u25AC', U'\u2502', U'\u2554', U'\u2588', U'\u00BF'};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->cell(5, i + 1).ch, glyphs[i]) << "column " << i + 1;
}

TEST(ConsoleRendering, DataStringIsShownNotObeyed) {
  auto s = start_probe();
  // ESC [ 2 J and BEL of the data appear as their glyphs ...
  EXPECT_EQ(s->row_text(6).substr(0, 8), "<\x1b[2J\x07> ");
  EXPECT_EQ(s->cell(6, 2).ch, U'\u2190');
  EXPECT_EQ(s->cell(6, 6).ch, U'\u2022');
  // ... the screen drawn before them is intact, and no bell rang.
  EXPECT_EQ(s->row_text(1).substr(0, 13), "console probe");
  EXPECT_EQ(s->row_text(5).substr(0, 6), "\x01\x16\xB3\xC9\xDB\xA8");
  EXPECT_EQ(s->bells(), 0);
  EXPECT_EQ(s->output_since_mark().find('\x07'), std::string::npos);
}

TEST(ConsoleRendering, ScrollingRules) {
  auto s = start_probe();
  const std::string blank(80, ' ');
  auto padded = [](std::string t) { return t + std::string(80 - t.size(), ' '); };
  struct RowCase {
    int row;
    std::string text;
  };
  const RowCase rows[] = {
      {7, blank},
      {8, std::string(80, '=')},
      {9, padded("after80")},  // column 80 and a line break: one row on
      {10, padded("above viewport")},
      {11, padded("line 2")},  // the viewport 11-13 scrolled once
      {12, padded("line 3")},
      {13, padded("line 4")},
      {14, padded("below viewport")},
      {15, std::string(80, 'B')},  // ends in column 80 of the bottom row: no scroll
      {16, blank},
  };
  for (const RowCase& r : rows) EXPECT_EQ(s->row_text(r.row), r.text) << "row " << r.row;
}

TEST(ConsoleRendering, BottomRightCellDoesNotScrollTheTerminal) {
  auto s = start_probe();
  ASSERT_TRUE(press(*s, "z", 1));
  ASSERT_TRUE(s->wait_until([&] { return s->cell(25, 80).cp437 == 'Z'; })) << s->screen_dump();
  EXPECT_EQ(s->cell(25, 80).fg, 12);
  EXPECT_EQ(s->row_text(1).substr(0, 13), "console probe");
  EXPECT_EQ(s->row_text(24), std::string(80, ' '));
}

TEST(ConsoleRendering, KeysDecodedEndToEnd) {
  auto s = start_probe();
  struct KeyCase {
    std::string_view bytes;
    std::string echo;
  };
  const KeyCase cases[] = {
      {keys::kUp, "00 48"},
      {keys::kDown, "00 50"},
      {keys::kPgUp, "00 49"},
      {keys::kPgDn, "00 51"},
      {keys::kHome, "00 47"},
      {keys::kEnd, "00 4F"},
      {keys::kF1, "00 3B"},
      {keys::kF3, "00 3D"},
      {keys::kF5, "00 3F"},
      {keys::kF7, "00 41"},
      {keys::kEnter, "0D"},
      {keys::kBackspace, "08"},
      {"x", "78"},
      {"\x1b[1~", "00 47"},
      {"\x1b[[A", "00 3B"},
      {keys::kEsc, "1B"},  // alone: decided after its short wait
                           // Ctrl-Z suspends (console_lifecycle_test.cpp), or is a key without
                           // job control.
  };
  int count = 0;
  for (const KeyCase& k : cases) {
    ASSERT_TRUE(press(*s, k.bytes, ++count)) << s->screen_dump();
    const std::string expected = "key " + std::to_string(count) + ": " + k.echo + " ";
    EXPECT_EQ(s->row_text(18).substr(0, expected.size()), expected);
  }
  // An unknown sequence is dropped whole: the next key is the next count.
  s->send("\x1b[99~");
  ASSERT_TRUE(press(*s, "y", ++count));
  EXPECT_NE(s->row_text(18).find(": 79"), std::string::npos) << s->screen_dump();
}

TEST(ConsoleRendering, ToneRingsTheBell) {
  auto s = start_probe();
  ASSERT_TRUE(press(*s, "t", 1));
  EXPECT_TRUE(s->wait_until([&] { return s->bells() == 1; }));
}

TEST(ConsoleRendering, OneKeySendsOnlyWhatChanged) {
  auto s = start_probe();
  ASSERT_TRUE(s->wait_for_quiet(milliseconds{50}));
  const std::size_t first_frame = s->bytes_received();
  s->mark_bytes();
  ASSERT_TRUE(press(*s, "x", 1));
  ASSERT_TRUE(s->wait_for_quiet(milliseconds{50}));
  // "key 1: 78" over "key 0:": a cursor move and a few characters, where
  // the first frame took hundreds of bytes.
  EXPECT_LT(s->bytes_received(), 32u) << "first frame " << first_frame;
  EXPECT_GT(first_frame, 400u);
}

TEST(ConsoleRendering, BusyLoopsShowAtMostAboutThirtyFramesASecond) {
  auto s = start_probe();
  ASSERT_TRUE(s->wait_for_quiet(milliseconds{50}));
  s->mark_bytes();
  s->send("b");
  ASSERT_TRUE(s->wait_for_text(19, "busy ")) << s->screen_dump();
  ASSERT_TRUE(s->wait_for_quiet(milliseconds{50}));
  const int busy_ms = std::stoi(s->row_text(19).substr(5));
  // Every frame of the loop rewrites the 480 cells of rows 20-25, so the
  // bytes bound the number of frames from above (cursor moves make it
  // count a little high: hence 40 a second); 1000 unlimited frames would be
  // half a megabyte.
  const std::size_t frames_at_most = s->bytes_received() / 480;
  RecordProperty("busy_ms", busy_ms);
  RecordProperty("busy_bytes", static_cast<int>(s->bytes_received()));
  EXPECT_LE(frames_at_most, static_cast<std::size_t>(busy_ms / 25 + 3));
  EXPECT_GE(frames_at_most, 2u) << "the screen is shown while busy, too";
  // The last change is shown exactly.
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(s->row_text(row), std::string(80, 'L'));
}

TEST(ConsoleRendering, CodePage437BytesWhenAskedFor) {
  Options o = probe_options({"--cp437"});
  o.utf8 = false;  // the emulator as a code page 437 terminal
  auto s = start_probe(o);
  // Box lines, block and filler as their own bytes; the control-range
  // glyphs, which such a terminal would obey, as a safe printable byte.
  const std::string row5 = s->row_text(5);
  EXPECT_EQ(row5[0], static_cast<char>(cp437_safe_byte(0x01)));
  EXPECT_EQ(row5[1], static_cast<char>(cp437_safe_byte(0x16)));
  EXPECT_EQ(row5.substr(2, 4), "\xB3\xC9\xDB\xA8");
  EXPECT_EQ(s->row_text(6).substr(0, 7), std::string("<") +
                                             static_cast<char>(cp437_safe_byte(0x1b)) + "[2J" +
                                             static_cast<char>(cp437_safe_byte(0x07)) + ">");
  EXPECT_EQ(s->row_text(1).substr(0, 13), "console probe");
  EXPECT_EQ(s->bells(), 0);
}

TEST(ConsoleRendering, ALocaleWithoutUtf8GetsItsOwnCharacterSet) {
  Options o = probe_options();
  o.env["LANG"] = "C";  // 7-bit ASCII
  auto s = start_probe(o);
  // Stand-ins for what ASCII lacks: the box line and the corner as their
  // shapes, the block as a blank, the bar as '_', the smiley and the filler
  // as '?'.
  EXPECT_EQ(s->row_text(5).substr(0, 6), "?_|+ ?");
  EXPECT_EQ(s->row_text(6).substr(0, 7), "<?[2J?>");
  for (const char c : s->output_since_mark()) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte beyond ASCII";
  }
  EXPECT_EQ(s->bells(), 0);
}

// A locale of ISO-8859-1, made for the test in a directory of its own (the
// machine may have none installed); empty when localedef cannot make it.
std::string latin1_locale_dir() {
  std::string dir = (std::filesystem::temp_directory_path() / "ruk-locale-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return "";
  const std::string command =
      "localedef -i en_US -f ISO-8859-1 '" + dir + "/en_US.ISO-8859-1' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    return "";
  }
  return dir;
}

TEST(ConsoleRendering, ALatin1LocaleGetsLatin1BothWays) {
  const std::string locales = latin1_locale_dir();
  if (locales.empty()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale here";
  Options o = probe_options();
  o.env["LOCPATH"] = locales;
  o.env["LANG"] = "en_US.ISO-8859-1";
  o.utf8 = false;  // the emulator takes each byte as one character
  auto s = start_probe(o);
  // Row 5: smiley as '?', bar as '_', box line and corner as their shapes,
  // the block as a blank, the inverted question mark (code page 437 0xA8)
  // as ISO-8859-1's 0xBF.
  EXPECT_EQ(s->row_text(5).substr(0, 6), "?_|+ \xBF");
  for (const char c : s->output_since_mark()) {
    const auto b = static_cast<unsigned char>(c);
    ASSERT_FALSE(b >= 0x80 && b <= 0x9F) << "a C1 byte";
  }
  // Typed in ISO-8859-1: e acute comes as its code page 437 code; a byte
  // that is no character there (0x85) is dropped.
  s->send("\xE9");
  ASSERT_TRUE(s->wait_for_text(18, "key 1: 82 ")) << s->screen_dump();
  s->send("\x85");
  ASSERT_TRUE(press(*s, "x", 2));
  EXPECT_EQ(s->row_text(18).substr(0, 10), "key 2: 78 ");
  s->send("q");
  EXPECT_EQ(s->wait_for_exit(), ExitStatus::Code(0));
  std::filesystem::remove_all(locales);
}

}  // namespace
}  // namespace ruk::pty
