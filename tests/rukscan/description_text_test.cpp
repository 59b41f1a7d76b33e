// Description text from files others wrote: what a listing line cannot
// hold is removed, and long lines are wrapped at a word.
#include "description_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description_files.h"
#include "listing_forms.h"

namespace {

using ruk::scan::clean_description;
using ruk::scan::wrap_line;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(CleanDescription, KeepsTheTextAndDropsWhatALineCannotHold) {
  struct Case {
    const char* what;
    // A std::string and not a char pointer, because one case holds a NUL byte, which only the s
    // suffix carries through.
    std::string raw;
    Lines lines;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x1bcb"
  // in one piece would not be ESC, c, b. In the edge-line case the blanks before "Centred" and the
  // empty line in the middle stay, since only trailing blanks and empty lines at either end go.
  const Case cases[] = {
      {"CR LF, LF and CR line ends", "one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
      {"ANSI colours and a cursor move",
       "\x1b[1;33;44mBright\x1b[0m game\x1b[2J\x1b[10;5Hfor two",
       {"Bright gamefor two"}},
      {"an ESC and one character",
       "a\x1b"
       "cb",
       {"ab"}},
      {"a sequence cut by the line end", "top\x1b[1;3\r\nnext", {"top", "next"}},
      {"control strings go whole",
       "\x1b]0;pwned\x07Title \x1bP+q\x1b\\set \x1b(0line\x1b(B",
       {"Title set line"}},
      {"code page 437 bytes stay",
       "\xc9\xcd\xbb Caf\x82 \xb0\xb1\xb2",
       {"\xc9\xcd\xbb Caf\x82 \xb0\xb1\xb2"}},
      {"control codes go, a tab is a blank",
       "a\x01\x07"
       "b\tc\x7f"
       "d\x00"
       "e"s,
       {"ab cde"}},
      {"trailing blanks and empty edge lines",
       "\r\n  \r\n  Centred  \r\n\r\nEnd   \r\n\r\n \r\n",
       {"  Centred", "", "End"}},
      {"the text ends at Ctrl-Z", "Text\r\n\x1aSAUCE00 rest", {"Text"}},
      {"nothing printable", "\x1b[0m\r\n \t\r\n\x01", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_description(c.raw), c.lines) << c.what;
}

TEST(WrapLine, CutsAtTheLastBlankThatFitsOrInsideALongWord) {
  struct Case {
    const char* line;
    std::size_t width;
    Lines pieces;
  };
  // With width 9, "one two three four" is cut after "two", as "one two t" would split a word. The
  // blanks at a cut are dropped, even a run of them. A word longer than the width is cut hard:
  // "abcdefghijkl mn" at 5 gives "abcde", "fghij", and the rest "kl mn" just fits.
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      {"one   two", 4, {"one", "two"}},
      {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
      {"abcdefgh", 3, {"abc", "def", "gh"}},
      {"", 5, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_line(c.line, c.width), c.pieces) << c.line;
  // Both kinds of cut in one line: the 200 x's need hard cuts, and their last 20 do not fit in 45
  // together with the 30 y's.
  for (const std::string& piece : wrap_line(std::string(200, 'x') + " " + std::string(30, 'y'), 45))
    EXPECT_LE(piece.size(), 45u);
}

TEST(DescriptIon, QuotedLongNamesTheSeveralLineFormAndIndentedLines) {
  const std::string text =
      "GAME.ZIP A game\r\n"
      "\"Quarterly Report 2026.pdf\"   The report\r\n"
      "\"two.txt\" First\\nSecond\\\\path\x04\xc2\r\n"
      "notes.txt Notes begin\r\n"
      "  and go on\r\n"
      "game.zip A second line for the same file\r\n"
      "\"unclosed name\r\n"
      "nodescription\r\n";
  const ruk::scan::DescriptionMap map = ruk::scan::read_descript_ion(text);
  // Names are looked up in lower case, and the first description of a name wins: the later
  // game.zip line adds nothing.
  EXPECT_EQ(map.at("game.zip"), (Lines{"A game"}));
  EXPECT_EQ(map.at("quarterly report 2026.pdf"), (Lines{"The report"}));
  // In this form a backslash and n start a new line, a doubled backslash is one backslash, and the
  // bytes 04 C2 at the end are not part of the text.
  EXPECT_EQ(map.at("two.txt"), (Lines{"First", "Second\\path"}));
  EXPECT_EQ(map.at("notes.txt"), (Lines{"Notes begin", "and go on"}));
  EXPECT_EQ(map.count("nodescription"), 0u);
  // The line with the unclosed quote gives no entry either, so four names remain.
  EXPECT_EQ(map.size(), 4u);
}

TEST(DescriptIon, NoNameOver255BytesAndNoDescriptionOver64Kb) {
  const std::string text = std::string(256, 'n') + " too long a name\r\nA.ZIP " +
                           std::string(70000, 'x') + "\r\n  more\r\n";
  const ruk::scan::DescriptionMap map = ruk::scan::read_descript_ion(text);
  ASSERT_EQ(map.size(), 1u);
  // The name of 256 bytes is dropped with its line. The 70000 x's are cut to 65536, and the
  // indented line after them finds no room left.
  EXPECT_EQ(map.at("a.zip"), (Lines{std::string(64 * 1024, 'x')}));
}

TEST(FilesBbs, EntriesWithIndentedAndBarredContinuationLines) {
  const std::string text =
      "ASTRO21.ZIP  Astronomy lab\r\n"
      "             | star charts\r\n"
      "   and eclipses\r\n"
      "\r\n"
      "   orphan line\r\n"
      "FONTS.ZIP\tSixty fonts\n";
  const ruk::scan::DescriptionMap map = ruk::scan::read_files_bbs(text);
  // A continuation line may have the bar or only the indent; neither reaches the text.
  EXPECT_EQ(map.at("astro21.zip"), (Lines{"Astronomy lab", "star charts", "and eclipses"}));
  EXPECT_EQ(map.at("fonts.zip"), (Lines{"Sixty fonts"}));
  // The empty line ends ASTRO21.ZIP's description, so the indented line after it belongs to no
  // file and is dropped.
  EXPECT_EQ(map.size(), 2u);
}

// The FILES.BBS lines rukexport writes (listing_forms.h), read back.
TEST(FilesBbs, WrittenLinesReadBack) {
  const std::string text = ruk::files_bbs::entry_line("ASTRO21.ZIP", "Astronomy lab") + "\r\n" +
                           ruk::files_bbs::continuation_line("star charts") + "\r\n" +
                           ruk::files_bbs::continuation_line("") + "\r\n" +
                           ruk::files_bbs::continuation_line("  indented") + "\r\n" +
                           ruk::files_bbs::entry_line("LONG-NAME.HTML", "after one blank") + "\r\n";
  const ruk::scan::DescriptionMap map = ruk::scan::read_files_bbs(text);
  // An empty continuation line survives as an empty line, but blanks at the start of one do not: "
  // indented" comes back without them.
  EXPECT_EQ(map.at("astro21.zip"), (Lines{"Astronomy lab", "star charts", "", "indented"}));
  EXPECT_EQ(map.at("long-name.html"), (Lines{"after one blank"}));
  EXPECT_EQ(map.size(), 2u);
}

}  // namespace
