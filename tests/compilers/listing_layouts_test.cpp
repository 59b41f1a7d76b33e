// The table of listing layouts: lines of every layout read into the exact
// record bytes they give, the kind of each line, and the names --layout
// takes.
#include "listing_layouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_records.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// Copies the whole object, zero bytes included, into a string of exactly sizeof r bytes, so that
// EXPECT_EQ can set it against what record() builds.
std::string bytes_of(const FileRecord& r) {
  std::string out(sizeof r, '\0');
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

// A run of lines read with one layout: each line's kind and, for entries
// and continuation lines, the record (the date conversion carried from line
// to line as in a compiler run).
struct LayoutCase {
  const char* layout;
  const char* what;
  // Read in this order with one DateConversion, so moving a line can change the date expected of
  // the lines after it.
  std::vector<std::string> lines;
  // One element for each line, in the same order; the test checks that the two counts agree.
  std::vector<std::string> records;  // "" for a line that is passed over
  // One element for each line here too. It is separate from the kind: a continuation line gives a
  // record and still does not fit, and so does an entry whose date column holds "someday".
  std::vector<bool> fits;
};

TEST(ListingLayouts, LinesGiveTheirRecords) {
  const std::string blank_date;
  // The K figures depend on the layout. "pcboard" gives 22746 bytes as 22, the whole thousands,
  // while "pcboard-2dates" gives 325,224 bytes as 318 (325224 / 1024 is 317.6) and 512 bytes as 1.
  const LayoutCase cases[] = {
      {"wildcat",
       "the usual line, a one-digit month, a heading",
       {"GAMES.ZIP     219k 03/15/93 Card games", "CHESS.ZIP      12k  5/10/85 Chess",
        "Games and more"},
       {record("GAMES.ZIP", " 219", "Mar 93", "Card games", 219),
        record("CHESS.ZIP", "  12", "May 85", "Chess", 12), ""},
       {true, true, false}},
      {"wildcat",
       "the date columns of a list without dates: no month number",
       {"1291ECHO.ZIP   21k December, 1991 Austin"},
       {record("1291ECHO.ZIP", "  21", " er", " 1991 Austin", 21)},
       {false}},
      {"pcboard",
       "an entry, its continuation lines (bar at 32 or 33), headings",
       {"BTN001.ZIP      22746  02-19-92  1st issue of BTN",
        "                               | more about it", "                                |again",
        "=====[ Dir 2 Birmingham ]=====", "                      AUGUST 1991",
        "OLD.ZIP         22746   5-10-85  old"},
       {record("BTN001.ZIP", "  22", "Feb 92", "1st issue of BTN", 22),
        record("", "", "Feb 92", "more about it", 0), record("", "", "Feb 92", "again", 0), "", "",
        record("OLD.ZIP", "  22", "May 85", "old", 22)},
       {true, false, false, false, false, true}},
      {"pcboard-2dates",
       "thousands separators, two dates, the description on bars at column 24",
       {"1ST-101A.ARJ  325,224  11-21-92  11-25-92          ",
        "                       | File #1 of 2. Release 1.01",
        "BOBCAT3M.ARJ      512  12-12-92  12-13-92   from Beverly Crider",
        "                   | bar in column 20", "----------------------------------"},
       {record("1ST-101A.ARJ", " 318", "Nov 92", "", 318),
        record("", "", "Nov 92", "File #1 of 2. Release 1.01", 0),
        record("BOBCAT3M.ARJ", "   1", "Dec 92", "from Beverly Crider", 1),
        record("", "", "Dec 92", "bar in column 20", 0), ""},
       {true, false, true, false, false}},
      {"numbered",
       "a running number, a size in K, the month's name, a flag",
       {"   13 1941-2.GIF    173K Apr 04, 1992                    ",
        "  114 APPLEGTE.GIF   12K Apr 04, 1992 y", "    7 ODD.GIF        9K someday",
        "New Gifs dir1"},
       {record("1941-2.GIF", " 173", "Apr 92", "", 173),
        record("APPLEGTE.GIF", "  12", "Apr 92", "y", 12),
        record("ODD.GIF", "   9", "Apr 92 ay", "someday", 9), ""},
       {true, true, false, false}},
      {"colon-k",
       "the name padded before its full stop is written back whole",
       {"ANIHERB .HRB:    6k :Herbs useful to heal animals",
        "ALSTONIA.HRB:    2k :itsd uses as an herb", " Herbs & Healing Texts "},
       {record("ANIHERB.HRB", "   6", blank_date, "Herbs useful to heal animals", 6),
        record("ALSTONIA.HRB", "   2", blank_date, "itsd uses as an herb", 2), ""},
       {true, true, false}},
      {"wildcat-nodate",
       "the description from column 20; a four-digit size",
       {"1800.ZIP        7k Free BBS numbers to call.", "MID_1191.ZIP 1307k A song",
        "**** Telecomputing", ""},
       {record("1800.ZIP", "   7", blank_date, "Free BBS numbers to call.", 7),
        record("MID_1191.ZIP", "1307", blank_date, "A song", 1307), "", ""},
       {true, true, false, false}},
      {"files-bbs",
       "a name, its description; indented and barred continuation lines",
       {"PKZ204G.EXE  Zip utility", "    for every archive", "| and more", "",
        "ORPHAN       no full stop"},
       {record("PKZ204G.EXE", "", blank_date, "Zip utility", 0),
        record("", "", blank_date, "for every archive", 0),
        record("", "", blank_date, "and more", 0), "", ""},
       {true, false, false, false, false}},
  };
  for (const LayoutCase& c : cases) {
    const Layout* layout = find_layout(c.layout);
    ASSERT_NE(layout, nullptr) << c.layout;
    // One conversion for each case, made outside the line loop, because a date without a month
    // number builds on the text before it. After "Apr 92", "someday" is expected as "Apr 92 ay":
    // the old text, a blank and the last two characters. At the start of a run nothing comes
    // before, so "December" gives just " er".
    DateConversion dates;
    ASSERT_EQ(c.lines.size(), c.records.size()) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      // New for each line, so that only the date conversion passes from one line to the next.
      LayoutFields fields;
      layout->read(c.lines[i], fields);
      EXPECT_EQ(fields.fits, c.fits[i]) << c.layout << ": " << c.what << ", line " << i;
      // A passed-over line never reaches layout_record(), so a heading such as "AUGUST 1991"
      // leaves the carried date alone.
      if (c.records[i].empty()) {
        EXPECT_EQ(fields.kind, LineRole::passed_over)
            << c.layout << ": " << c.what << ", line " << i;
        continue;
      }
      // Entries and continuation lines are not told apart here; the record bytes do that, as a
      // continuation has a blank name and size.
      EXPECT_NE(fields.kind, LineRole::passed_over) << c.layout << ": " << c.what << ", line " << i;
      // From here to the end of the loop body this name hides the helper record(), which is why
      // the expected records are built in the table above.
      FileRecord record;
      layout_record(fields, dates, record);
      EXPECT_EQ(bytes_of(record), c.records[i]) << c.layout << ": " << c.what << ", line " << i;
    }
  }
}

TEST(ListingLayouts, SizesAndDatesThatAreNoNumberAreMarked) {
  struct Case {
    const char* layout;
    std::string line;
    bool size_is_number;
    // Compared only when the line's fields have a date.
    bool date_has_month;
  };
  // The usual columns of the two fixed layouts.
  const auto wildcat = [](const std::string& size, const std::string& date) {
    // Puts the size in columns 14-17, the K in 18, the date in 20-27 and the description in 29. A
    // short size is filled up on its right, so "12a" leaves a blank before the K.
    return pad("A.ZIP", 12) + " " + pad(size, 4) + "k " + pad(date, 8) + " x";
  };
  const auto pcboard = [](const std::string& size, const std::string& date) {
    // Puts the size in columns 14-21, the date in 24-31 and the description in 34.
    return pad("A.ZIP", 12) + " " + pad(size, 8) + "  " + pad(date, 8) + "  x";
  };
  // A missing K makes "12" no number in "colon-k" and "numbered". A comma does so in "pcboard",
  // and in "pcboard-2dates" when the groups are wrong, as in "1,2,34". A month of one digit behind
  // a blank, " 3/15/93", still counts as a month.
  const Case cases[] = {
      {"wildcat", wildcat("12a", "03/15/93"), false, true},
      {"wildcat", wildcat("", "03/15/93"), false, true},
      {"wildcat", wildcat("  12", " 3/15/93"), true, true},
      {"wildcat", wildcat("  12", "xx/15/93"), true, false},
      {"pcboard", pcboard("   1,234", "01-15-93"), false, true},
      {"pcboard", pcboard("  123456", "ab-15-93"), true, false},
      {"pcboard-2dates", "A.ZIP    1,2,34  11-21-92  11-25-92", false, true},
      {"colon-k", "A    .ZIP:  12 :x", false, false},
      {"numbered", "    1 A.GIF   12 Apr 04, 1992", false, true},
  };
  for (const Case& c : cases) {
    LayoutFields f;
    find_layout(c.layout)->read(c.line, f);
    // A bad size or date only marks the line, which stays an entry and is not passed over.
    ASSERT_EQ(f.kind, LineRole::entry) << c.line;
    EXPECT_EQ(f.size_is_number, c.size_is_number) << c.line;
    if (f.has_date) {
      EXPECT_EQ(DateConversion::has_month_number(f.date_text), c.date_has_month) << c.line;
    }
  }
}

TEST(ListingLayouts, NamesAreFoundWithoutRegardToCase) {
  // Addresses are compared, so find_layout() has to return the very object that pcboard_layout()
  // refers to; an equal copy would fail.
  EXPECT_EQ(find_layout("PCBoard"), &pcboard_layout());
  EXPECT_EQ(find_layout("wildcat"), &wildcat_layout());
  EXPECT_EQ(find_layout("auto"), nullptr);
  // Whole names must match: this text runs past "wildcat" and is only the beginning of
  // "wildcat-nodate".
  EXPECT_EQ(find_layout("wildcat-"), nullptr);
  // Taken by reference, since a copy would have another address. The loop also shows that no two
  // layouts share a name: a lookup gives one address, so the second of such a pair would fail.
  for (const Layout& layout : listing_layouts()) {
    EXPECT_EQ(find_layout(layout.name), &layout);
    EXPECT_FALSE(layout.summary.empty());
  }
}

}  // namespace
}  // namespace ruk
