// What both area readers give beside the record: the size in bytes, the
// whole date and the whole name, where the line holds them; and what a
// layout reader passes over, and why.
#include "area_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry_pattern.h"
#include "field_reader.h"
#include "layout_reader.h"
#include "listing_layouts.h"

namespace ruk {
namespace {

// What a line should give beside its record; {} expects neither a size nor a date.
struct Beside {
  std::optional<std::uint64_t> bytes;
  std::optional<CalendarDate> date;
};

// Two absent dates are the same, and an absent one never equals a present one.
bool same(const std::optional<CalendarDate>& a, const std::optional<CalendarDate>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->year == b->year && a->month == b->month && a->day == b->day;
}

TEST(LayoutReader, EachLayoutsEntryCarriesTheBytesAndDateItWrites) {
  struct Case {
    const char* layout;
    const char* line;
    Beside want;
  };
  // Sizes in K or M are rounded, so they give no byte count, while "325,224" gives 325224 once its
  // comma is dropped. Month 13 costs the line its date but not its role as an entry. Where a line
  // has two dates, the first is taken.
  const std::vector<Case> cases = {
      {"wildcat",
       "GAMES.ZIP     219k 03/15/93 Card games",
       {std::nullopt, CalendarDate{1993, 3, 15}}},
      {"wildcat", "GAMES.ZIP     219k 13/15/93 No month", {}},
      {"pcboard",
       "PKZ204G.EXE   1234567  01-15-93  Zip utility",
       {1234567, CalendarDate{1993, 1, 15}}},
      {"pcboard", "ANSIPACK.ZIP      386  01-03-27  Small", {386, CalendarDate{2027, 1, 3}}},
      {"pcboard",
       "BIG.ZIP          19M    5-10-85  Unit form",
       {std::nullopt, CalendarDate{1985, 5, 10}}},
      {"pcboard-2dates",
       "FILE.ZIP  325,224  01-15-93  02-01-93  Two dates",
       {325224, CalendarDate{1993, 1, 15}}},
      {"numbered",
       "   13 1941-2.GIF    173K Apr 04, 1992 Plane",
       {std::nullopt, CalendarDate{1992, 4, 4}}},
      {"colon-k", "NAME    .EXT:  12k :Colons", {}},
      {"files-bbs", "GAMES.ZIP Card games", {}},
  };
  // A fresh converter and reader for each case keep one line's state from reaching the next.
  for (const Case& c : cases) {
    DateConversion dates;
    LayoutReader reader(*find_layout(c.layout), false, dates);
    ReadLine read;
    reader.read(c.line, read);
    ASSERT_EQ(read.role, LineRole::entry) << c.line;
    EXPECT_EQ(read.bytes, c.want.bytes) << c.line;
    EXPECT_TRUE(same(read.full_date, c.want.date)) << c.line;
    EXPECT_FALSE(read.full_name.has_value()) << c.line;
  }
}

// One reader takes all four lines in order, because what a continuation line becomes depends on
// whether an entry came before it.
TEST(LayoutReader, PassedOverLinesSayWhy) {
  DateConversion dates;
  LayoutReader reader(*find_layout("pcboard"), false, dates);
  ReadLine read;
  reader.read("                               | before any entry", read);
  EXPECT_EQ(read.role, LineRole::passed_over);
  EXPECT_EQ(read.reason, PassReason::continues_nothing);
  reader.read("Board games", read);
  EXPECT_EQ(read.reason, PassReason::not_an_entry);
  reader.read("PKZ204G.EXE   1234567  01-15-93  Zip utility", read);
  EXPECT_EQ(read.role, LineRole::entry);
  // The same kind of line as the first one, but now there is an entry for it to continue.
  reader.read("                               | and more", read);
  EXPECT_EQ(read.role, LineRole::continuation);
  // The ReadLine is reused, so this also proves that read() clears the 1234567 and the date left
  // by the entry before.
  EXPECT_FALSE(read.bytes.has_value());
  EXPECT_FALSE(read.full_date.has_value());
}

TEST(FieldReader, AnEntryCarriesItsBytesWholeDateAndName) {
  struct Case {
    const char* line;
    Beside want;
    const char* full_name;
  };
  // The whole name is given only where it does not fit an entry: STARTUP20 has nine characters
  // before the dot. A nullptr expects no whole name. The size and date may come in either order.
  const std::vector<Case> cases = {
      {"IRLINK.ZIP  73490  04/13/92  Link", {73490, CalendarDate{1992, 4, 13}}, nullptr},
      {"IRLINK.ZIP  139,264  1992-04-04  Link", {139264, CalendarDate{1992, 4, 4}}, nullptr},
      {"IRLINK.ZIP  32k  19-Jul-91  Link", {std::nullopt, CalendarDate{1991, 7, 19}}, nullptr},
      {"IRLINK.ZIP  1.2M  Apr 04, 2004  Link", {std::nullopt, CalendarDate{2004, 4, 4}}, nullptr},
      {"STARTUP20.LHA  21-Sep-92  40960  Startup",
       {40960, CalendarDate{1992, 9, 21}},
       "STARTUP20.LHA"},
  };
  for (const Case& c : cases) {
    // The pattern is learned from the very line that is then read, so each case stands for a
    // listing of one line.
    fields::PatternLearner learner;
    learner.add(c.line);
    const fields::AreaPattern area = learner.finish();
    FieldReader reader(area);
    ReadLine read;
    reader.read(c.line, read);
    ASSERT_EQ(read.role, LineRole::entry) << c.line;
    EXPECT_EQ(read.bytes, c.want.bytes) << c.line;
    EXPECT_TRUE(same(read.full_date, c.want.date)) << c.line;
    if (c.full_name)
      EXPECT_EQ(read.full_name, c.full_name) << c.line;
    else
      EXPECT_FALSE(read.full_name.has_value()) << c.line;
  }
}

TEST(FullDateOf, NumericDatesWithTheMonthFirst) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> want;
  };
  // Two-digit years turn at 80: 79 is 2079 and 80 is 1980. Padding blanks and one-digit months or
  // days are accepted. Refused are a day the month lacks (1993 is no leap year), two different
  // separators and a three-digit year.
  const std::vector<Case> cases = {
      {"03/15/93", CalendarDate{1993, 3, 15}},
      {"12-31-79", CalendarDate{2079, 12, 31}},
      {" 5-10-85", CalendarDate{1985, 5, 10}},
      {"5-1-80  ", CalendarDate{1980, 5, 1}},
      {"04/04/1992", CalendarDate{1992, 4, 4}},
      {"13/15/93", std::nullopt},
      {"03/32/93", std::nullopt},
      {"02/29/93", std::nullopt},
      {"03-15/93", std::nullopt},
      {"        ", std::nullopt},
      {"03/15/930", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(full_date_of(c.text), c.want)) << c.text;
}

}  // namespace
}  // namespace ruk
