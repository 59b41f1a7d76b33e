// Listings of a few lines compiled with --layout auto through both
// compilers: every line end, banners, page headers and each continuation
// form; area titles with /L; the --check report and --strict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_test_support.h"
#include "rukdor_run.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// The lines of a listing, each followed by `end`.
std::string listing_of(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  // The last line gets its end too, so these listings never finish on an unterminated line.
  for (const std::string& line : lines) out += line + end;
  return out;
}

const std::vector<std::string> kBoxedGames = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Games BBS  \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
    "NAME          SIZE     DATE    DESCRIPTION",
    "ALDO.ZIP     27,648  01-12-89  A Great EGA",
    "                               | ladders game",
    "BJ.ZIP        66560  12-Jan-89  Black Jack",
    "                                and more",
    "",
    "-----------------------------------------",
    "NAME          SIZE     DATE    DESCRIPTION",
    "BIG.ISO   734003200  13-Jan-89  A CD image",
    "   see the bulletins",
    "NAME          SIZE     DATE    DESCRIPTION",
};

const std::vector<std::string> kBoxedRecords = {
    record("ALDO.ZIP", "  27", "Jan 89", "A Great EGA", 27),
    record("", "", "", "ladders game", 0),
    record("BJ.ZIP", "  65", "Jan 89", "Black Jack", 65),
    record("", "", "", "and more", 0),
    record("BIG.ISO", "700M", "Jan 89", "A CD image", 32767),
    record("", "", "", "see the bulletins", 0),
};

TEST(FieldListings, EveryLineEndThroughBothCompilers) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    for (const bool rukdor : {false, true}) {
      TempDir dir;
      write_file("L.TXT", listing_of(kBoxedGames, end));
      TestConsole console;
      const RunResult r = rukdor ? run_like_main(run_rukdor, rukdor_usage(), console,
                                                 {"--layout", "auto", "L.TXT", "3"})
                                 : run_like_main(run_rukms, rukms_usage(), console,
                                                 {"--layout", "auto", "L.TXT", "3"});
      ASSERT_EQ(r.status, 0) << rukdor;
      std::vector<std::string> records = records_of("Dir3a");
      if (rukdor) {  // padded to eight with filler records
        ASSERT_EQ(records.size(), 8U);
        records.resize(6);
      }
      EXPECT_EQ(records, kBoxedRecords) << rukdor << " " << end.size();
      EXPECT_EQ(console.text(23).substr(0, 50),
                "3 files, 3 continuation lines, 8 lines passed over");
    }
  }
}

// A Mac list: CR line ends, names with and without a dot, sizes in K and M.
TEST(FieldListings, NamesWithoutADotWhereTheListHasThem) {
  TempDir dir;
  // The heading and the blank line give no records. The names include one with a blank inside, one
  // with a dot and two without, all ended by the colon column.
  write_file(
      "MAC.TXT",
      listing_of({"Mac files area", "", "Alarmist    :   32k:Alarmist - great little desktop clock",
                  "Disk Doctor :  120k:Fixes disks", "ReadMe.txt  :    2k:Read this",
                  "StuffIt     : 1.2M:Compressor"},
                 "\r"));
  TestConsole console;
  ASSERT_EQ(run_like_main(run_rukdor, rukdor_usage(), console, {"--layout", "auto", "MAC.TXT", "1"})
                .status,
            0);
  const auto records = records_of("Dir1a");
  // Four entries, filled up to eight by rukdor.
  ASSERT_EQ(records.size(), 8U);
  EXPECT_EQ(records[0],
            record("Alarmist", "  32", "", "Alarmist - great little desktop clock", 32));
  EXPECT_EQ(records[1], record("Disk Doctor", " 120", "", "Fixes disks", 120));
  EXPECT_EQ(records[2], record("ReadMe.txt", "   2", "", "Read this", 2));
  // 1.2 x 1024 = 1228.8, rounded up to 1229. That still fits four digits, so it is written in K
  // and not as M.
  EXPECT_EQ(records[3], record("StuffIt", "1229", "", "Compressor", 1229));
}

TEST(FieldListings, AreaTitlesStartAreasWithSlashL) {
  TempDir dir;
  // The two areas are written differently on purpose: sizes in bytes with numeric dates, then
  // sizes in k with month names. One pattern for the whole file would not fit both.
  write_file("M.TXT", listing_of({"=====[ Games ]=====", "", "A.ZIP     1024  01-02-91  a",
                                  "B.ZIP     2048  01-02-91  b", "=====[ Utilities ]=====", "",
                                  "C.ZIP   3k Jan 04 91  c", "D.ZIP   4k Jan 05 91  d",
                                  "E.ZIP   5k Jan 05 91"},
                                 "\r\n"));
  TestConsole console;
  RunResult r = run_like_main(run_rukms, rukms_usage(), console,
                              {"--layout", "auto", "M.TXT", "1", "/L", "/A"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file("Arealist.Dat"), area_record("Games", 0) + area_record("Utilities", 0));
  EXPECT_EQ(records_of("Dir1a"),
            (std::vector<std::string>{record("A.ZIP", "   1", "Jan 91", "a", 1),
                                      record("B.ZIP", "   2", "Jan 91", "b", 2)}));
  // An entry whose line ends after the date is still stored, with an empty description. at() makes
  // a missing third record fail the test instead of reading past the end.
  EXPECT_EQ(records_of("Dir2a").at(2), record("E.ZIP", "   5", "Jan 91", "", 5));

  r = run_like_main(run_rukms, rukms_usage(), console,
                    {"--check", "--layout", "auto", "M.TXT", "1", "/L", "/A"});
  // The title lines are in neither count. Area 1 has three lines below its title, of which two are
  // entries and the blank is passed over; area 2 has four, three of them entries. The last line
  // repeats the command without --check.
  EXPECT_EQ(r.out,
            "Area 1: Games -> Dir1a: 2 files, 0 continuation lines, 1 line passed over\n"
            "Area 2: Utilities -> Dir2a: 3 files, 0 continuation lines, 1 line passed over\n"
            "Area 1: fields name, size, date, description, 2 of 3 lines\n"
            "Area 2: fields name, size, date, description, 3 of 4 lines\n"
            "Area titles: lines like \"=====[ Title ]=====\", 2 found\n"
            "To compile it: rukms --layout auto M.TXT 1 /L /A\n");
}

// Listings in shapes no layout of the table describes, each compiled by
// both programs: the records they give (rukdor's filler records aside).
TEST(FieldListings, UndescribedShapesThroughBothCompilers) {
  const struct {
    const char* shape;
    std::vector<std::string> lines;
    std::vector<std::string> records;
  } shapes[] = {
      {"FILES.BBS: a name, then the description",
       {"GAMES.ZIP  800 service numbers", "CHESS.ZIP  Chess against the machine",
        "           with an opening book", "GO.ZIP     Go for two", "DRAW.ZIP   A drawing board"},
       {record("GAMES.ZIP", "", "", "800 service numbers", 0),
        record("CHESS.ZIP", "", "", "Chess against the machine", 0),
        record("", "", "", "with an opening book", 0), record("GO.ZIP", "", "", "Go for two", 0),
        record("DRAW.ZIP", "", "", "A drawing board", 0)}},
      {"labelled fields, the description on the next line",
       {"800NMBRS.ZIP  Size:    5073  Date: 05/18/91  D/L:   76", "    More tollfree numbers",
        "    and a second line", "ALARM.ZIP  Size:   12000  Date: 05/19/91", "    An alarm clock",
        "CLOCK.ZIP  Size:   13000  Date: 05/20/91  D/L:    3"},
       {record("800NMBRS.ZIP", "   5", "May 91", "More tollfree numbers", 5),
        record("", "", "", "and a second line", 0),
        record("ALARM.ZIP", "  12", "May 91", "An alarm clock", 12),
        record("CLOCK.ZIP", "  13", "May 91", "", 13)}},
      {"optional fields, flags glued to dates, placeholders",
       {"A.ZIP   1024  01-02-91  [03] first", "B.ZIP   2048  03-18-92* [10] flagged",
        "C.ZIP   MISSING  01-04-91  [01] gone", "D.ZIP   4096  first of the rest",
        "E.ZIP   1024  01-07-91  [05] fifth", "F.ZIP   1024  01-08-91  [06] sixth"},
       {record("A.ZIP", "   1", "Jan 91", "first", 1),
        record("B.ZIP", "   2", "Mar 92", "flagged", 2), record("C.ZIP", "", "Jan 91", "gone", 0),
        record("D.ZIP", "   4", "", "first of the rest", 4),
        record("E.ZIP", "   1", "Jan 91", "fifth", 1),
        record("F.ZIP", "   1", "Jan 91", "sixth", 1)}},
  };
  for (const auto& shape : shapes) {
    for (const bool rukdor : {false, true}) {
      TempDir dir;
      write_file("L.TXT", listing_of(shape.lines, "\r\n"));
      TestConsole console;
      const std::vector<std::string> args = {"--layout", "auto", "L.TXT", "1"};
      const RunResult r = rukdor ? run_like_main(run_rukdor, rukdor_usage(), console, args)
                                 : run_like_main(run_rukms, rukms_usage(), console, args);
      EXPECT_EQ(r.status, 0) << shape.shape;
      std::vector<std::string> records = records_of("Dir1a");
      while (!records.empty() && records.back() == filler()) records.pop_back();
      EXPECT_EQ(records, shape.records) << shape.shape << (rukdor ? " (rukdor)" : " (rukms)");
    }
  }
}

// An area's header lines (its skip_lines in the area list) are passed over
// by the compile, so the pattern is learnt without them too: three header
// lines of name and size would otherwise win over the two entries of name
// and date, and those would be passed over.
TEST(FieldListings, HeaderLinesAreNotLearnt) {
  TempDir dir;
  write_file("Arealist.Dat", area_record("Games", 3));
  write_file("L.TXT", listing_of({"OLD.TXT 12k", "NEW.TXT 14k", "ALL.TXT 20k",
                                  "A.ZIP 04/13/92 First", "B.ZIP 04/14/92 Second"},
                                 "\r\n"));
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console,
                                    {"--check", "--layout", "auto", "L.TXT", "1"});
  EXPECT_EQ(r.out,
            "Area 1: Games -> Dir1a: 2 files, 0 continuation lines, 3 lines passed over\n"
            "Pattern seen: fields name, date, description, 2 of 2 lines\n"
            "To compile it: rukms --layout auto L.TXT 1\n");
}

// With /A the line after a marker is the area's to skip, even when it is a
// marker itself: the areas learnt beforehand are the areas compiled, so
// each reads by its own pattern and none is lost.
TEST(FieldListings, MarkerRightAfterAMarkerWithSlashA) {
  TempDir dir;
  // "Old" stands where /A skips a line, so it starts no area. Had it done so, Utilities would be
  // the third area and its files would go to Dir3a.
  write_file("M.TXT", listing_of({"=====[ Games ]=====", "=====[ Old ]=====",
                                  "A.ZIP     1024  01-02-91  a", "B.ZIP     2048  01-02-91  b",
                                  "=====[ Utilities ]=====", "", "C.ZIP   3k  c", "D.ZIP   4k  d"},
                                 "\r\n"));
  TestConsole console;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console,
                                    {"--layout", "auto", "M.TXT", "1", "/L", "/A"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(read_file("Arealist.Dat"), area_record("Games", 0) + area_record("Utilities", 0));
  EXPECT_EQ(records_of("Dir1a"),
            (std::vector<std::string>{record("A.ZIP", "   1", "Jan 91", "a", 1),
                                      record("B.ZIP", "   2", "Jan 91", "b", 2)}));
  // Blank dates show that the second area was read as name, size, description. The first area's
  // pattern, which has a date, would not fit these lines.
  EXPECT_EQ(records_of("Dir2a"), (std::vector<std::string>{record("C.ZIP", "   3", "", "c", 3),
                                                           record("D.ZIP", "   4", "", "d", 4)}));
}

// Nothing fits: said so, never a fallback named; every entry-like line
// reported; --strict exits 3 for a compile of no files.
TEST(FieldListings, CheckSaysWhenNoLayoutFits) {
  TempDir dir;
  write_file("X.TXT", listing_of({"Welcome", "A.ZIP 1024 first", "B.ZIP 01-02-91 x",
                                  "C.ZIP 3 12-12-90 5k y", "bye"},
                                 "\n"));
  TestConsole console;
  RunResult r = run_like_main(run_rukdor, rukdor_usage(), console,
                              {"--check", "--layout", "auto", "X.TXT", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Area 1:  -> Dir1a: 0 files, 0 continuation lines, 5 lines passed over\n"
            "line 2: line like an entry passed over: A.ZIP 1024 first\n"
            "line 3: line like an entry passed over: B.ZIP 01-02-91 x\n"
            "line 4: line like an entry passed over: C.ZIP 3 12-12-90 5k y\n"
            "Pattern seen: no layout fits: 3 of 5 lines look like entries\n"
            "line 1: not read as an entry: Welcome\n"
            "line 5: not read as an entry: bye\n"
            "Nothing to compile: no reading finds an entry in the listing\n");
  r = run_like_main(run_rukdor, rukdor_usage(), console,
                    {"--check", "--strict", "--layout", "auto", "X.TXT", "1"});
  EXPECT_EQ(r.status, 3);
  // Without --layout auto the table's detection: nothing fits there either.
  r = run_like_main(run_rukms, rukms_usage(), console, {"--check", "X.TXT", "1"});
  EXPECT_NE(r.out.find("\nno layout fits: 3 of 5 lines look like entries\n"), std::string::npos)
      << r.out;
}

// --strict: no warnings, but more lines passed over than stored.
TEST(FieldListings, StrictCountsLinesPassedOver) {
  TempDir dir;
  // One entry is stored against five lines passed over: the heading, two blanks, the ruler and the
  // "x". That gives status 3 although the entry itself reads well.
  write_file("P.TXT",
             listing_of({"A heading", "", "A.ZIP 1024 01-02-91 a", "----", "", "x"}, "\n"));
  TestConsole console;
  RunResult r = run_like_main(run_rukms, rukms_usage(), console,
                              {"--strict", "--layout", "auto", "P.TXT", "1"});
  EXPECT_EQ(r.status, 3);
  // Now one line is passed over against two stored, so --strict accepts the listing: a heading
  // alone does not fail it.
  write_file("P.TXT",
             listing_of({"A heading", "A.ZIP 1024 01-02-91 a", "B.ZIP 1024 01-02-91 b"}, "\n"));
  r = run_like_main(run_rukms, rukms_usage(), console,
                    {"--strict", "--layout", "auto", "P.TXT", "1"});
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace ruk
