// The field reader: entry lines of every dialect and every date and size
// form with the record each gives, and small areas whose patterns,
// continuation lines, banners and page headers it must tell apart.
#include "field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixed_text.h"

namespace ruk {
namespace {

// A record as "name|size|date|description|factor", trailing blanks gone.
std::string shown(const FileRecord& r) {
  return std::string(trim_right(view(r.filename))) + "|" + std::string(view(r.size_text)) + "|" +
         std::string(trim_right(view(r.date))) + "|" +
         std::string(trim_right(view(r.description))) + "|" + std::to_string(r.dl_factor);
}

struct AreaRead {
  fields::AreaPattern area;
  std::vector<ReadLine> lines;
};

AreaRead read_area(const std::vector<std::string>& lines) {
  fields::PatternLearner learner;
  for (const std::string& line : lines) learner.add(line);
  AreaRead out{learner.finish(), {}};
  FieldReader reader(out.area);
  for (const std::string& line : lines) {
    ReadLine read;
    reader.read(line, read);
    read.full_name.reset();  // a view into the reader, which ends here
    out.lines.push_back(read);
  }
  return out;
}

// One entry line, as the only line of its area and as one of three alike.
TEST(FieldReader, EachDialectAndFormGivesItsRecord) {
  struct Case {
    const char* line;
    const char* record;
  };
  const Case cases[] = {
      // The dialects boards wrote.
      {" IRLINK.ZIP     73490  04/13/92  HCS II IR-Link code",
       "IRLINK.ZIP|  72 |Apr 92|HCS II IR-Link code|72"},
      {"Alarmist    :   32k:Alarmist - great little desktop clock",
       "Alarmist|  32 ||Alarmist - great little desktop clock|32"},
      {"\xBA"
       "BEATING .ZIP\xBA   3k\xBA   0\xBA"
       "Beating the drug tests",
       "BEATING.ZIP|   3 ||Beating the drug tests|3"},
      {"1950S.ZIP        7571 19-Jul-91  [03] 1950's recipes",
       "1950S.ZIP|   8 |Jul 91|1950's recipes|8"},
      {"ARC601.EXE     139,264  24-Aug-91  [06] (v6.01) ARC Compression/Expansion",
       "ARC601.EXE| 136 |Aug 91|(v6.01) ARC Compression/Expansion|136"},
      {"800NMBRS.ZIP  Size:    5073  Date: 05/18/91  D/L:   76", "800NMBRS.ZIP|   5 |May 91||5"},
      {"2110KY.TXT      7592  ESC & CTRL sequences for WANG VS               (12-05-90)",
       "2110KY.TXT|   8 |Dec 90|ESC & CTRL sequences for WANG VS|8"},
      {"BRAINWSH.ARC  9 Jun 88    23552 Article on brainwashing by Dick Sutphen",
       "BRAINWSH.ARC|  23 |Jun 88|Article on brainwashing by Dick Sutphen|23"},
      {"STARTUP20.LHA  21-Sep-92  40960  Startup sequence",
       "STARTUP20.LH|  40 |Sep 92|Startup "
       "sequence|40"},
      {"1ST-101A.ARJ  325,224  11-21-92  11-25-92", "1ST-101A.ARJ| 318 |Nov 92||318"},
      {"ZONE2.ZIP *    52,224  10-01-93  Zone 2", "ZONE2.ZIP|  51 |Oct 93|Zone 2|51"},
      {"ZONE3.ZIP \x96   52,224  10-01-93  Zone 3", "ZONE3.ZIP|  51 |Oct 93|Zone 3|51"},
      {"   13 1941-2.GIF    173K Apr 04, 1992", "1941-2.GIF| 173 |Apr 92||173"},
      {"ANIHERB .HRB:   6k :Herbs useful to heal animals",
       "ANIHERB.HRB|   6 ||Herbs useful to heal animals|6"},
      {"GAMES.ZIP    219k 03/15/93 Card games", "GAMES.ZIP| 219 |Mar 93|Card games|219"},
      // A blank in the size column is no digit: 55,528 bytes are 55 K.
      {"BIGLIST.ZIP   55528  07-19-91  List", "BIGLIST.ZIP|  55 |Jul 91|List|55"},
      // Date forms.
      {"A.ZIP 1024 7-4-91 d", "A.ZIP|   1 |Jul 91|d|1"},
      {"A.ZIP 1024 1991-07-04 d", "A.ZIP|   1 |Jul 91|d|1"},
      {"A.ZIP 1024 Jul 04 91 d", "A.ZIP|   1 |Jul 91|d|1"},
      {"A.ZIP 1024 4 Jul 1991 d", "A.ZIP|   1 |Jul 91|d|1"},
      {"A.ZIP 1024 (07/04/91) d", "A.ZIP|   1 |Jul 91|d|1"},
      {"A.ZIP 1024 07.04.01 d", "A.ZIP|   1 |Jul 01|d|1"},
      {"A.ZIP 1024 19/07/91 d", "A.ZIP|   1 |Jul 91|d|1"},  // day first: the 19 is no month
      {"A.ZIP 1024 May-19-92 d", "A.ZIP|   1 |May 92|d|1"},
      {"A.ZIP 1024 15-Sept-93 d", "A.ZIP|   1 |Sep 93|d|1"},
      {"A.ZIP 1024 March 15, 1993 d", "A.ZIP|   1 |Mar 93|d|1"},
      {"A.ZIP 1024 19.05.1992 d", "A.ZIP|   1 |May 92|d|1"},
      {"A.ZIP 1024 03-18-92* d", "A.ZIP|   1 |Mar 92|d|1"},  // a new-file flag glued on
      {"A.ZIP 1024 d", "A.ZIP|   1 ||d|1"},                  // no date: blank
      // Size forms.
      {"A.ZIP 1 d", "A.ZIP|   1 ||d|1"},
      {"A.ZIP 1025 d", "A.ZIP|   2 ||d|2"},
      {"A.ZIP 1.5K d", "A.ZIP|   2 ||d|2"},
      {"A.ZIP 12KB d", "A.ZIP|  12 ||d|12"},
      {"A.ZIP 9999k d", "A.ZIP|9999 ||d|9999"},
      {"A.ZIP 12M d", "A.ZIP| 12M ||d|12288"},
      {"A.ZIP 700MB d", "A.ZIP|700M ||d|32767"},
      {"A.ZIP 4G d", "A.ZIP|  4G ||d|32767"},
      {"A.ZIP 734,003,200 d", "A.ZIP|700M ||d|32767"},
      // A unit after one blank: the size its glued form gives.
      {"A.ZIP 1.2 MB d", "A.ZIP|1229 ||d|1229"},
      {"A.ZIP 1.2MB d", "A.ZIP|1229 ||d|1229"},
      {"A.ZIP 640 KB d", "A.ZIP| 640 ||d|640"},
      {"A.ZIP 640 kb d", "A.ZIP| 640 ||d|640"},
      {"A.ZIP 12 K d", "A.ZIP|  12 ||d|12"},
      {"A.ZIP 12 k 03/15/93 d", "A.ZIP|  12 |Mar 93|d|12"},
      {"A.ZIP 12 M d", "A.ZIP| 12M ||d|12288"},
      {"A.ZIP 4 gb d", "A.ZIP|  4G ||d|32767"},
      {"A.ZIP 1,234 bytes d", "A.ZIP|   2 ||d|2"},
      {"A.ZIP 1,234bytes d", "A.ZIP|   2 ||d|2"},
      {"A.ZIP 2048 BYTES 03/15/93 d", "A.ZIP|   2 |Mar 93|d|2"},
      {"A.ZIP 03/15/93 640 KB d", "A.ZIP| 640 |Mar 93|d|640"},
      {"A.ZIP 640 KB", "A.ZIP| 640 |||640"},
      {"A.ZIP 12 KB d 03/15/93", "A.ZIP|  12 |Mar 93|d|12"},
      {"   13 1941-2.GIF    173 K Apr 04, 1992", "1941-2.GIF| 173 |Apr 92||173"},
      {"A.ZIP  Size: 5,073 bytes  Date: 05/18/91  D/L: 76", "A.ZIP|   5 |May 91||5"},
  };
  for (const Case& c : cases) {
    const AreaRead one = read_area({c.line});
    ASSERT_EQ(one.lines.size(), 1U);
    EXPECT_EQ(one.lines[0].role, LineRole::entry) << c.line << "\n" << one.area.report();
    EXPECT_EQ(shown(one.lines[0].record), c.record) << c.line;
    const AreaRead three = read_area({c.line, c.line, c.line});
    EXPECT_EQ(shown(three.lines[2].record), c.record) << c.line;
  }
}

// A number before an ordinary word, or before a unit a column's gap away,
// is no spaced size: the line reads as it did before sizes took a unit
// after a blank. Where the entry's fields are all read, the number starts
// the description.
TEST(FieldReader, ANumberBeforeAnOrdinaryWordStaysAsItWas) {
  struct Case {
    const char* line;
    const char* record;
  };
  const Case cases[] = {
      {"FUGUES.ZIP 1024 03/15/93 [03] 3 Bach Fugues", "FUGUES.ZIP|   1 |Mar 93|3 Bach Fugues|1"},
      {"PHONES.ZIP 1024 03/15/93 [03] 800 service numbers",
       "PHONES.ZIP|   1 |Mar 93|800 service numbers|1"},
      {"FONTS.ZIP 1024 03/15/93 [03] 2 MB of fonts", "FONTS.ZIP|   1 |Mar 93|2 MB of fonts|1"},
      {"FUGUES.ZIP 1024 03/15/93 3 Bach Fugues", "FUGUES.ZIP|   1 |Mar 93|Bach Fugues|1"},
      {"PHONES.ZIP 1024 03/15/93 800 service numbers", "PHONES.ZIP|   1 |Mar 93|service numbers|1"},
      {"HITS.ZIP 1024 03/15/93 3 K-Tel hits", "HITS.ZIP|   1 |Mar 93|K-Tel hits|1"},
      {"ROME.ZIP 1024 03/15/93 12 Kings of Rome", "ROME.ZIP|   1 |Mar 93|Kings of Rome|1"},
      {"FONTS.ZIP 1024 03/15/93 2  MB of fonts", "FONTS.ZIP|   1 |Mar 93|MB of fonts|1"},
      {"FONTS.ZIP 1024 03/15/93 2 MBytes of fonts", "FONTS.ZIP|   1 |Mar 93|MBytes of fonts|1"},
      {"FUGUES.ZIP 3 Bach Fugues", "FUGUES.ZIP|   1 ||Bach Fugues|1"},
      {"PHONES.ZIP 800 service numbers", "PHONES.ZIP|   1 ||service numbers|1"},
      {"KINGS.ZIP 12 Kings 03/15/93", "KINGS.ZIP|   1 |Mar 93|Kings|1"},
  };
  for (const Case& c : cases) {
    const AreaRead one = read_area({c.line});
    ASSERT_EQ(one.lines.size(), 1U);
    EXPECT_EQ(shown(one.lines[0].record), c.record) << c.line;
    const AreaRead three = read_area({c.line, c.line, c.line});
    EXPECT_EQ(shown(three.lines[2].record), c.record) << c.line;
  }
}

TEST(FieldReader, ANameLongerThanTwelveIsCutWithAWarningAndKeptWhole) {
  const std::string line = "STARTUP20.LHA  21-Sep-92  40960  Startup";
  fields::PatternLearner learner;
  learner.add(line);
  const fields::AreaPattern area = learner.finish();
  FieldReader reader(area);
  ReadLine read;
  reader.read(line, read);
  EXPECT_TRUE(read.doubts.name_cut);
  EXPECT_EQ(read.full_name, "STARTUP20.LHA");
  const AreaRead b = read_area({"STARTUP2.LHA  21-Sep-92  40960  Startup"});
  EXPECT_FALSE(b.lines[0].doubts.name_cut);
}

std::vector<LineRole> kinds_of(const AreaRead& a) {
  std::vector<LineRole> out;
  for (const ReadLine& l : a.lines) out.push_back(l.role);
  return out;
}

constexpr LineRole E = LineRole::entry;
constexpr LineRole C = LineRole::continuation;
constexpr LineRole O = LineRole::passed_over;

// Continuation lines by mark and by indentation; what ends an entry.
TEST(FieldReader, ContinuationLinesAndWhatEndsAnEntry) {
  const AreaRead a = read_area({
      "=============[ Games ]==============",           // banner
      "NAME          SIZE     DATE    DESCRIPTION",     // page header, three times
      "ALDO.ZIP     27648  01-12-89  A Great EGA",      //
      "                              | ladders game",   // mark
      "                              | for two",        //
      "BJ.ZIP       66560  01-12-89  Black Jack",       //
      "                              and more",         // indented to the description
      "  see the bulletin",                             // indented short of it, past the name
      "                              | stray",          //
      "NAME          SIZE     DATE    DESCRIPTION",     // column 1: ends the entry
      "                              | stray",          // continues nothing
      "BRAIN.ZIP   101376  13-45-89  nosurgery",        // a broken date: left blank
      "ASTRO.ZIP    13312  02-01-89  Astroid game",     //
      "",                                               // blank
      "                              | after a blank",  //
      "NAME          SIZE     DATE    DESCRIPTION",     //
      "----------------------------------------",       // ruler
  });
  EXPECT_EQ(kinds_of(a),
            (std::vector<LineRole>{O, O, E, C, C, E, C, C, C, O, O, E, E, O, O, O, O}));
  EXPECT_EQ(shown(a.lines[3].record), "|     ||ladders game|0");
  EXPECT_EQ(shown(a.lines[6].record), "|     ||and more|0");
  EXPECT_EQ(shown(a.lines[7].record), "|     ||see the bulletin|0");
  EXPECT_EQ(shown(a.lines[11].record), "BRAIN.ZIP|  99 ||nosurgery|99");
  EXPECT_TRUE(a.lines[11].doubts.field_blank);
  EXPECT_EQ(a.area.mark_column, 30);
}

TEST(FieldReader, PlusAndColonMarkContinuationLinesToo) {
  const AreaRead a = read_area({
      "A.ZIP    1024  01-02-91  first",
      "                         + more of a",
      "                        : and more",
      "B.ZIP    2048  01-03-91  second",
      "                         + more of b",
      "     + too far left of the marks",
  });
  EXPECT_EQ(kinds_of(a), (std::vector<LineRole>{E, C, C, E, C, O}));
  EXPECT_EQ(shown(a.lines[2].record), "|     ||and more|0");
}

TEST(FieldReader, TwoLineEntriesContinueOnTheNextLine) {
  const AreaRead a = read_area({
      "800NMBRS.ZIP  Size:    5073  Date: 05/18/91  D/L:   76",
      "    More tollfree data numbers",
      "ALARM.ZIP  Size:   12000  Date: 05/19/91  D/L:    3",
      "    An alarm clock",
      "",
  });
  EXPECT_EQ(kinds_of(a), (std::vector<LineRole>{E, C, E, C, O}));
  EXPECT_EQ(shown(a.lines[1].record), "|     ||More tollfree data numbers|0");
  EXPECT_EQ(shown(a.lines[2].record), "ALARM.ZIP|  12 |May 91||12");
}

// A line with a name where the area's names stand is an entry, whatever
// field it lacks; a description starting with a number is no download
// counter where the area's entries have none.
TEST(FieldReader, LinesNotFittingThePatternArePassedOverAndReported) {
  const AreaRead a = read_area({
      "A.ZIP    1024  01-02-91  first",
      "B.ZIP    2048  01-03-91  2 disk set",
      "C.ZIP    01-04-91  no size",
      "D.ZIP    3072  01-05-91  third",
      "Total   12 files",
  });
  EXPECT_EQ(kinds_of(a), (std::vector<LineRole>{E, E, E, E, O}));
  EXPECT_EQ(shown(a.lines[1].record), "B.ZIP|   2 |Jan 91|2 disk set|2");
  EXPECT_EQ(shown(a.lines[2].record), "C.ZIP|     |Jan 91|no size|0");  // the size is optional
  EXPECT_EQ(a.lines[4].reason, PassReason::not_an_entry);  // no name of this listing's form
}

TEST(FieldReader, NoPatternFitsLinesThatShareNoFields) {
  const AreaRead a = read_area({"Welcome to the board", "A.ZIP 1024 first", "B.ZIP 01-02-91 x",
                                "C.ZIP [3] 12-12-90 5k y", "D.ZIP 5k 12-12-90 (7) z", "bye"});
  EXPECT_FALSE(a.area.pattern.has_value());
  EXPECT_EQ(a.area.report(), "no layout fits: 4 of 6 lines look like entries");
  for (const ReadLine& l : a.lines) EXPECT_EQ(l.role, LineRole::passed_over);
  EXPECT_EQ(a.lines[1].reason, PassReason::fits_no_pattern);
}

TEST(FieldReader, ThePatternReportSaysWhereTheFieldsStand) {
  const AreaRead a = read_area({"1ST-101A.ARJ  325,224  11-21-92  11-25-92",
                                "                       | Release 1.01",
                                "1ST-101B.ARJ  219,136  11-21-92  11-25-92"});
  EXPECT_EQ(a.area.report(),
            "fields name, size, date, date, description, 2 of 3 lines; continuation marks at "
            "column 24");
}

// Of two shapes borne out by as many lines and as long, the one first in
// the learner's order wins: a counter before a date before a size before a
// date at the line's end. The order decides what such areas compile to.
TEST(FieldReader, ShapesOfAsManyLinesTieInTheLearnersOrder) {
  struct Case {
    std::vector<std::string> lines;
    const char* report;
  };
  const Case cases[] = {
      {{"AAA.ZIP 12-01-92 100 one", "BBB.ZIP 12-02-92 200 two", "CCC.ZIP 300 12-03-92 three",
        "DDD.ZIP 400 12-04-92 four"},
       "fields name, date, size, description, 2 of 4 lines"},
      {{"CCC.ZIP 300 three 12-03-92", "DDD.ZIP 400 four 12-04-92", "AAA.ZIP 100 [3] one",
        "BBB.ZIP 200 [4] two"},
       "fields name, size, download counter, description, 2 of 4 lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_area(c.lines).area.report(), c.report);
}

// A page header repeated with a tab at its end is known as one on every
// line it stands: passed over, never taken for a continuation line.
TEST(FieldReader, PageLinesEndingInATabArePassedOver) {
  std::vector<std::string> lines;
  for (int page = 0; page < 3; ++page) {
    lines.push_back("                          Page header\t");
    for (int i = 0; i < 20; ++i)
      lines.push_back("A" + std::to_string(i) + ".ZIP     1024  01-02-91  a file");
  }
  const AreaRead read = read_area(lines);
  for (std::size_t i = 21; i < lines.size(); i += 21)
    EXPECT_EQ(read.lines[i].role, LineRole::passed_over) << i;
}

// Of many lines repeated in an area, the most repeated are kept as its
// page lines, and no more than a few.
TEST(FieldReader, AnAreaKeepsItsMostRepeatedPageLinesOnly) {
  std::vector<std::string> lines;
  for (int text = 0; text < 40; ++text)
    for (int i = 0; i < 3 + (text == 39 ? 5 : 0); ++i)
      lines.push_back("repeated line " + std::to_string(text));
  const AreaRead read = read_area(lines);
  EXPECT_EQ(read.area.page_lines.size(), fields::AreaPattern::kMaxPageLines);
  EXPECT_TRUE(read.area.page_lines.contains("repeated line 39"));
}

}  // namespace
}  // namespace ruk
