// Wildcat! listing fragments compiled by rukms into exact record bytes: the
// column layout, the date conversion with its carried month text, the entry
// test, the line ends, the last line and the header-line skip.
#include <gtest/gtest.h>

#include <filesystem>

#include "compiler_test_support.h"
#include "rukms_run.h"

namespace ruk {
namespace {

using namespace ruk::testing;

// A listing line laid out as the usage screen asks: name in 1-12, size in
// 14-17, "k", date in 20-27, description from 29.
std::string line(const std::string& name, const std::string& size, const std::string& date,
                 const std::string& description) {
  // Widths add up to the columns: 12 for the name, a space in 13, the size in 14-17, "k" in 18, a
  // space in 19, the date in 20-27, a space in 28. Padding keeps a blank date from shifting the
  // description, and cutting at 27 characters ends a line right after its date.
  return pad(name, 12) + " " + pad(size, 4) + "k " + pad(date, 8) + " " + description;
}

struct Fragment {
  const char* what;
  // Raw bytes, line ends included: nothing is appended, so a case can end in CR, LF or no line
  // end.
  std::string listing;
  // Everything Dir1a must hold, in listing order; empty when no line is an entry.
  std::vector<std::string> records;
};

// Works with relative names, so the caller needs its TempDir first, plus any Arealist.Dat the run
// should read. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
// returns a value; after a failure the records are still read and compared.
std::vector<std::string> compile(const std::string& listing, bool terminal) {
  write_file("L.LST", listing);
  TestConsole console;
  console.terminal = terminal;
  const RunResult r = run_like_main(run_rukms, rukms_usage(), console, {"L.LST", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.failure);
  return records_of("Dir1a");
}

TEST(WildcatRecords, FragmentsCompileToExactRecords) {
  const std::string games = line("GAMES.ZIP", " 219", "03/15/93", "Card games");
  // The size appears twice, as its four characters " 219" and as the number 219. The date keeps
  // month and year only: 03/15/93 becomes "Mar 93".
  const std::string games_record = record("GAMES.ZIP", " 219", "Mar 93", "Card games", 219);
  const std::string sixty(60, 'd');
  // Order within a listing matters, because the date text carries over from entry to entry: the
  // first entry with month 13 has no month to repeat and gets " 93", while Z.Z, too short for a
  // date, gets "Mar 93" from B.ZIP above it. 300 is hex 012C, so its low byte 2C comes first.
  const Fragment fragments[] = {
      {"the column layout", games + "\r\n", {games_record}},
      {"a four-digit size, 300 stored low byte first",
       line("BIG.ARC", "1307", "12/31/91", "x") + "\r\n" + line("B.ARC", " 300", "01/15/92", "y"),
       {record("BIG.ARC", "1307", "Dec 91", "x", 1307),
        record("B.ARC", " 300", "Jan 92", "y", 300)}},
      {"a 60-character description keeps its first 53",
       line("A.ZIP", "   1", "03/15/93", sixty) + "\r\n",
       {record("A.ZIP", "   1", "Mar 93", std::string(53, 'd'), 1)}},
      {"01/15/01 is no date; a blank date repeats the one before",
       line("A.ZIP", "   1", "01/15/01", "a") + "\r\n" + line("B.ZIP", "   2", "03/15/93", "b") +
           "\r\n" + line("C.ZIP", "   3", "", "c") + "\r\n",
       {record("A.ZIP", "   1", "", "a", 1), record("B.ZIP", "   2", "Mar 93", "b", 2),
        record("C.ZIP", "   3", "Mar 93", "c", 3)}},
      {"no month number on the first entry",
       line("A.ZIP", "   1", "13/15/93", "a") + "\r\n",
       {record("A.ZIP", "   1", " 93", "a", 1)}},
      {"a heading skips only itself",
       "Games and more\r\n" + games + "\r\n" + "------------\r\n" + games + "\r\n",
       {games_record, games_record}},
      {"an empty line shifts nothing",
       "\r\n" + games + "\r\n\r\n\r\n" + games + "\r\n",
       {games_record, games_record}},
      {"LF-only and CR-only line ends",
       games + "\n" + games + "\r" + games + "\n",
       {games_record, games_record, games_record}},
      {"the last line without a line end", games + "\r\n" + games, {games_record, games_record}},
      {"the last line ending with a lone CR", games + "\r", {games_record}},
      {"a line ending right after its date",
       line("A.ZIP", "   1", "03/15/93", "").substr(0, 27) + "\r\n" + games + "\r\n",
       {record("A.ZIP", "   1", "Mar 93", "", 1), games_record}},
      {"a short line leaves the columns it did not reach empty",
       "X.Y\r\n" + line("B.ZIP", "  12", "03/15/93", "b") + "\r\nZ.Z      5\r\n",
       {record("X.Y", "", " ", "", 0), record("B.ZIP", "  12", "Mar 93", "b", 12),
        record("Z.Z      5", "", "Mar 93", "", 0)}},
      {"the size's leading number, signs and letters stop it",
       line("A.ZIP", "12a", "03/15/93", "") + "\r\n" + line("B.ZIP", " -5", "", "") + "\r\n",
       {record("A.ZIP", "12a", "Mar 93", "", 12), record("B.ZIP", " -5", "Mar 93", "", -5)}},
      {"a full stop only in column 13 is no entry",
       "ABCDEFGHIJKL.ZIP 1k\r\n" + games,
       {games_record}},
      {"an empty listing", "", {}},
  };
  // The records must be the same with and without a terminal.
  for (bool terminal : {false, true}) {
    for (const Fragment& f : fragments) {
      // A fresh directory for each run: an area that holds files is kept when nothing compiles, so
      // the empty listing would otherwise read back the records of the fragment before it.
      TempDir dir;
      EXPECT_EQ(compile(f.listing, terminal), f.records) << f.what;
    }
  }
}

TEST(WildcatRecords, HeaderLinesOfTheAreaAreSkippedWhateverTheyHold) {
  TempDir dir;
  const std::string entry = line("A.ZIP", "   1", "03/15/93", "a");
  // Three header lines: H.ONE, the first entry and the empty line are all counted and skipped,
  // though the first two would pass as entries. Only the fourth line becomes a record.
  write_file("Arealist.Dat", area_record("Uploads", 3));
  EXPECT_EQ(compile("H.ONE\r\n" + entry + "\r\n\r\n" + entry + "\r\n", false),
            std::vector<std::string>{record("A.ZIP", "   1", "Mar 93", "a", 1)});
  // Each compile of no entry in an area that holds none (one that holds
  // files is kept: tests/compilers/kept_areas_test.cpp).
  std::filesystem::remove("Dir1a");
  // More header lines than the listing has: its single line is used up and no record results.
  write_file("Arealist.Dat", area_record("Uploads", 9));
  EXPECT_TRUE(compile(entry + "\r\n", false).empty());
  // A negative count does not act as zero: the entry is skipped here too. Dir1a needs no second
  // removal, as the run before left it without records.
  write_file("Arealist.Dat", area_record("Uploads", -1));
  EXPECT_TRUE(compile(entry + "\r\n", false).empty());
}

}  // namespace
}  // namespace ruk
