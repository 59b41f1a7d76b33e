// PCBoard listing fragments compiled by rukdor into exact record bytes: the
// column layout with its byte sizes, continuation records and their dates,
// the line ends and the header-line skip. Filler records pad every complete
// run to 8; they are left out of the tables here.
#include <gtest/gtest.h>

#include <filesystem>

#include "compiler_test_support.h"
#include "rukdor_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// An entry line: name in 1-12, the size column's text in 14-21 as given
// (`size` is columns 14 on), date in 24-31, description from 34.
std::string line(const std::string& name, const std::string& size, const std::string& date,
                 const std::string& description) {
  // The widths 13, 10 and 10 start the size in column 14, the date in 24 and the description in
  // 34. An empty date leaves its columns blank, and the record then carries the date of the line
  // before, as the "B" to "E" entries below expect.
  return pad(name, 13) + pad(size, 10) + pad(date, 10) + description;
}
std::string continuation(const std::string& text) {
  // 31 blanks put the bar in column 32 and the text in column 34, where an entry's description
  // starts.
  return std::string(31, ' ') + "| " + text;
}

// Compiles the listing as area 1 and returns the records of Dir1a. File names are relative, so the
// caller must have a TempDir in place first. What the directory already holds, such as
// Arealist.Dat or an earlier Dir1a, affects the result.
std::vector<std::string> compile(const std::string& listing, bool terminal) {
  write_file("L.LST", listing);
  TestConsole console;
  console.terminal = terminal;
  const RunResult r = run_like_main(run_rukdor, rukdor_usage(), console, {"L.LST", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.failure);
  // Fillers are then taken off the end only; one standing before another record would stay and
  // show up as a difference.
  std::vector<std::string> records = records_of("Dir1a");
  while (!records.empty() && records.back() == filler()) records.pop_back();
  return records;
}

struct Fragment {
  const char* what;
  std::string listing;
  // In file order, without the fillers at the end; an empty list means that nothing but fillers
  // may be left.
  std::vector<std::string> records;
};

TEST(PcboardRecords, FragmentsCompileToExactRecords) {
  // The blank in front matters: it puts the seven digits in columns 15-21, so the record's size
  // text, columns 15-18, reads "1234".
  const std::string pkz = line("PKZ204G.EXE", " 1234567", "01-15-93", "Zip utility");
  const std::string pkz_record = record("PKZ204G.EXE", "1234", "Jan 93", "Zip utility", 1234);
  // The factors expected of plain sizes from 1,000 bytes up are the number in columns 14-20
  // divided by 100 and rounded down. " 1234567" has " 123456" there and gives 1234; "1234567", one
  // column further left, gives 12345, while its text in columns 15-18 is "2345". "  -12345" gives
  // -12.34 and so -13. Results above 32767 stop there. With a unit the number is turned into K:
  // 19M is 19 * 1024 = 19456.
  const Fragment fragments[] = {
      {"seven digits in columns 15-21", pkz + "\r\n", {pkz_record}},
      {"a file of fewer than 1,000 bytes is 1 K, not a blank size and factor 0",
       line("PKZ204G.EXE", "     512", "01-15-93", "Zip utility") + "\r\n",
       {record("PKZ204G.EXE", "   1", "Jan 93", "Zip utility", 1)}},
      {"seven digits in columns 14-20",
       line("A.ZIP", "1234567", "12-31-91", "a") + "\r\n",
       {record("A.ZIP", "2345", "Dec 91", "a", 12345)}},
      // Its date column (24-31) then reads "3/15/93 ", a month of one digit
      // and its year before the padding blank.
      {"the usage screen's layout puts the date one column early",
       "Filename.Ext 9999999  03/15/93  DESCRIPTION\r\n" + pkz + "\r\n" +
           "Filename.Ext 9999999  03/15/93  DESCRIPTION\r\n",
       {record("Filename.Ext", "9999", "Mar 93", "ESCRIPTION", 32767), pkz_record,
        record("Filename.Ext", "9999", "Mar 93", "ESCRIPTION", 32767)}},
      {"continuation records carry the entry's date",
       line("GAMES.ZIP", "  219000", "03-02-92", "Card games") + "\r\n" +
           continuation("for four players") + "\r\n" + continuation("and more") + "\r\n",
       {record("GAMES.ZIP", " 219", "Mar 92", "Card games", 219),
        record("", "", "Mar 92", "for four players", 0), record("", "", "Mar 92", "and more", 0)}},
      {"01-05-01 is no date, for the continuation records behind it too",
       line("OLD.ZIP", "    1000", "01-05-01", "old") + "\r\n" + continuation("still old") + "\r\n",
       {record("OLD.ZIP", "   1", "", "old", 1), record("", "", "", "still old", 0)}},
      {"a 60-byte description keeps its first 53",
       line("A.ZIP", "     100", "03-15-93", std::string(60, 'd')) + "\r\n",
       {record("A.ZIP", "   1", "Mar 93", std::string(53, 'd'), 1)}},
      {"a line ending inside the date column",
       line("A.ZIP", "     100", "03-1", "").substr(0, 27) + "\r\n" + pkz + "\r\n",
       {record("A.ZIP", "   1", "Mar -1", "", 1), pkz_record}},
      {"an empty line is a continuation record and shifts nothing",
       pkz + "\r\n\r\n" + pkz + "\r\n",
       {pkz_record, record("", "", "Jan 93", "", 0), pkz_record}},
      {"LF-only line ends and a last line without one",
       pkz + "\n" + pkz + "\n" + pkz,
       {pkz_record, pkz_record, pkz_record}},
      {"a lone CR ends a line", pkz + "\r" + pkz + "\r", {pkz_record, pkz_record}},
      {"a short line leaves the columns it did not reach empty",
       "SHORT\r\n" + pkz + "\r\n",
       {record("SHORT", "", "", "", 0), pkz_record}},
      {"the size column's leading number: signs, points, commas and inner blanks end it",
       line("A", "  -12345", "03-15-93", "") + "\r\n" + line("B", " 1250.75", "", "") + "\r\n" +
           line("C", " 325,224", "", "") + "\r\n" + line("D", " 1 2345", "", "") + "\r\n" +
           line("E", " abc", "", "") + "\r\n",
       {record("A", " -12", "Mar 93", "", -13), record("B", "1250", "Mar 93", "", 12),
        record("C", "325,", "Mar 93", "", 3), record("D", "1 23", "Mar 93", "", 0),
        record("E", "abc", "Mar 93", "", 0)}},
      {"a size too large saturates",
       line("BIG.ZIP", "99999999", "03-15-93", "") + "\r\n",
       {record("BIG.ZIP", "9999", "Mar 93", "", 32767)}},
      // rukscan's form for 10,000,000 bytes and more: a number and K, M or
      // G ending in column 20, read as that unit into the record's form.
      {"a size column ending in K, M or G is that size",
       line("A.ISO", "  9766K", "03-15-93", "") + "\r\n" + line("B.ISO", "    19M", "", "") +
           "\r\n" + line("C.ISO", "   999M ", "", "") + "\r\n" + line("D.ISO", "     4G", "", "") +
           "\r\n" + line("E.ISO", "999999G", "", "") + "\r\n",
       {record("A.ISO", "9766", "Mar 93", "", 9766), record("B.ISO", " 19M", "Mar 93", "", 19456),
        record("C.ISO", "999M", "Mar 93", "", 32767), record("D.ISO", "  4G", "Mar 93", "", 32767),
        record("E.ISO", "999G", "Mar 93", "", 32767)}},
      {"a unit letter read only after digits alone, in capitals",
       line("A.ISO", "   19m", "03-15-93", "") + "\r\n" + line("B.ISO", "  1 9M", "", "") + "\r\n" +
           line("C.ISO", "      M", "", "") + "\r\n" + line("D.ISO", "  19MB", "", "") + "\r\n",
       {record("A.ISO", "  19", "Mar 93", "", 0), record("B.ISO", " 1 9", "Mar 93", "", 0),
        record("C.ISO", "    ", "Mar 93", "", 0), record("D.ISO", " 19M", "Mar 93", "", 0)}},
      {"an empty listing", "", {}},
  };
  // The records must be the same whether or not the console is a terminal.
  for (bool terminal : {false, true}) {
    for (const Fragment& f : fragments) {
      // A new directory for each run: no Dir1a is left from the fragment before, and without an
      // Arealist.Dat no header lines are skipped, so the first line of a fragment already counts.
      TempDir dir;
      EXPECT_EQ(compile(f.listing, terminal), f.records) << f.what;
    }
  }
}

TEST(PcboardRecords, HeaderLinesAreSkippedWhateverTheyHold) {
  TempDir dir;
  const std::string entry = line("A.ZIP", "    1000", "03-15-93", "a");
  // Three lines, the last one empty. Unskipped, they would give records of their own, as the short
  // line and the empty line do in the fragments above.
  const std::string header = "=====[ Dir 1 ]=====\r\nNAME   SIZE   DATE   DESCRIPTION\r\n\r\n";
  // The first record of the area list belongs to area 1, the area compile() asks for; its 3 is the
  // number of header lines to skip.
  write_file("Arealist.Dat", area_record("Uploads", 3));
  EXPECT_EQ(compile(header + entry + "\r\n", false),
            std::vector<std::string>{record("A.ZIP", "   1", "Mar 93", "a", 1)});
  // An area that holds no files yet (one that holds files is kept:
  // tests/compilers/kept_areas_test.cpp).
  std::filesystem::remove("Dir1a");
  // Nine is more than the four lines of the listing, so the skip runs into the end of the file and
  // takes the entry with it.
  write_file("Arealist.Dat", area_record("Uploads", 9));
  // The run still has to end with status 0, which compile() checks, and to leave no record but
  // fillers.
  EXPECT_TRUE(compile(header + entry + "\r\n", false).empty());
}

}  // namespace
}  // namespace ruk
