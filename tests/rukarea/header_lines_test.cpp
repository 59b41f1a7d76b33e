// Header lines: the rule for an entry line of each layout, and the real
// PCBoard-style listings, whose header lines rukarea counts and the real
// rukdor then skips, so that its first record is the listing's first entry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "file_records.h"
#include "header_detection.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk::testing {
namespace {

using area::count_header_lines;
using area::is_entry_line;
using area::ListingLayout;

struct LineCase {
  const char* line;
  // Kept per case because the same text can be an entry in one layout and not in another, as the
  // GAMES.ZIP line with a date shows.
  ListingLayout layout;
  bool entry;
};

TEST(HeaderLines, AnEntryLineHasANameANumberAndAMonth) {
  const auto pcb = ListingLayout::kPcboard;
  const auto wc = ListingLayout::kWildcat;
  const std::vector<LineCase> cases = {
      {"BTN001.ZIP      22746  02-19-92  1st issue of BTN", pcb, true},
      {"MICRO_7.ZIP   3660705  07-24-91  seven digits from column 15", pcb, true},
      {"1ST-101A.ARJ  325,224  11-21-92  11-25-92", pcb, true},
      {"BTN060.ZIP      39000   5-10-85  a one-digit month", pcb, true},
      {"TINY.TXT            3  02-19-92  3 bytes, in column 21", pcb, true},
      {"BIG.ISO          19M   02-19-92  19 M", pcb, true},
      {"BIG.ISO        9766K   02-19-92  9766 K", pcb, true},
      {"BIG.ISO          19Q   02-19-92  no unit", pcb, false},
      {"BTN060.ZIP      39000  13-10-85  no month 13", pcb, false},
      {"BTN060.ZIP      39000  00-10-85  no month 0", pcb, false},
      {"NAME             SIZE    DATE    DESCRIPTION", pcb, false},
      {"README           1234  02-19-92  no full stop in the name", pcb, false},
      {"BTN001.ZIP             02-19-92  no size", pcb, false},
      {"BTN001.ZIP      22746", pcb, false},
      {"                               | a continuation line", pcb, false},
      {"=====[ Dir 2 Birmingham Telecommunications News ]=====", pcb, false},
      {"GAMES.ZIP     219k 03/15/93 Card games", wc, true},
      {"MID_1191.ZIP 1307k 03/15/93 four digits", wc, true},
      {"GAMES.ZIP     219k          no date", wc, false},
      {"BTN001.ZIP      22746  02-19-92  a PCBoard line", wc, false},
      {"GAMES.ZIP     219k 03/15/93 Card games", pcb, false},
  };
  for (const LineCase& c : cases) EXPECT_EQ(is_entry_line(c.line, c.layout), c.entry) << c.line;
}

// --auto: entries found by their fields, wherever they stand, in any of
// the dialects the compilers' --layout auto reads.
TEST(HeaderLines, EntriesFoundByTheirFields) {
  const auto fields = ListingLayout::kFields;
  // A file name with a size is enough, as "1307k no date" shows, while a name with neither size
  // nor date is not. The name may start after blanks or a running number, and may have blanks
  // before its full stop.
  const std::pair<const char*, bool> lines[] = {
      {" IRLINK.ZIP     73490  04/13/92  HCS II IR-Link code", true},
      {"ANIHERB .HRB:   6k :Herbs useful to heal animals", true},
      {"    1 007.GIF        35K Apr 04, 1992", true},
      {"MID_1191.ZIP 1307k no date", true},
      {"File listing date: 03/15/93", false},  // no file name
      {"**** Telecomputing", false},
      {"NAME          SIZE     DATE    DESCRIPTION", false},
      {"README.TXT  read me first", false},  // no size, no date
  };
  for (const auto& [line, entry] : lines) EXPECT_EQ(is_entry_line(line, fields), entry) << line;
  EXPECT_EQ(count_header_lines("File listing date: 03/15/93\r\n\r\n**** Telecomputing\r\n\r\n"
                               "1800.ZIP        7k Free BBS numbers to call.\r\n",
                               fields),
            4);
  TempDir dir;
  // Lines ended by CR alone: were CR not taken as a line end, the whole file would be one line and
  // the count could not be 1.
  write_file("L.TXT", "Herbs\rANIHERB .HRB:   6k :Herbs\r");
  const ProgramResult header = run_program({RUKAREA_PATH, "header", "L.TXT", "--auto"});
  EXPECT_EQ(header.out,
            "1 header lines stand before the first file entry (found by its fields) of L.TXT "
            "(line 2).\n");
}

TEST(HeaderLines, LinesEndAsTheCompilersEndThem) {
  const std::string entry = "A.ZIP            1234  02-19-92  x";
  const auto pcb = ListingLayout::kPcboard;
  EXPECT_EQ(count_header_lines(entry + "\r\n", pcb), 0);
  // One line end of each kind, and CR LF counts once: three lines stand before the entry. Counting
  // CR and LF apart would give 4.
  EXPECT_EQ(count_header_lines("one\r\ntwo\nthree\r" + entry + "\r\n", pcb), 3);
  EXPECT_EQ(count_header_lines("\r\n\r\n" + entry, pcb), 2);  // no line end after the entry
  // No entry at all gives nullopt, which must stay distinct from 0, the answer when the first line
  // is already an entry.
  EXPECT_EQ(count_header_lines("no entries\r\nat all\r\n", pcb), std::nullopt);
  EXPECT_EQ(count_header_lines("", pcb), std::nullopt);
}

struct RealListing {
  const char* file;
  long header_lines;
  // Compared with the first 12 bytes of the record, so shorter names are padded with blanks to
  // that width.
  const char* first_name;  // the filename field of the first record
};

// For every listing: `rukarea header`, then `rukarea set 1 NAME --skip-from`
// and `rukdor LISTING 1`, whose first record must be the first entry.
TEST(HeaderLines, RealPcboardListingsCompileNoHeaderLineAsAFile) {
  const std::vector<RealListing> listings = {
      {"pcb-dir-sample1.txt", 5, "BTN001.ZIP  "},
      {"pcb-dir-sample2.txt", 6, "US082291.ARC"},
      {"pcb-dir-sample3.txt", 26, "DAYO_AR.ZIP "},
      {"pcb-style-variant-sample4.txt", 17, "100NONOS.ARJ"},
      {"pcb-dir-capture-sample5.txt", 1, "3D-STAR.ARC "},
  };
  for (const RealListing& l : listings) {
    SCOPED_TRACE(l.file);
    TempDir dir;
    write_file("LISTING.TXT", read_file(std::string(RUKAREA_FIXTURES) + "/" + l.file));
    const ProgramResult header = run_program({RUKAREA_PATH, "header", "LISTING.TXT"});
    EXPECT_EQ(header.status, 0) << header.err;
    EXPECT_EQ(header.out, std::to_string(l.header_lines) +
                              " header lines stand before the first PCBoard file entry of "
                              "LISTING.TXT (line " +
                              std::to_string(l.header_lines + 1) + ").\n");
    // The listing is named in lower case here though the file is LISTING.TXT, so the name must be
    // found in any case. This has to run before rukdor, which takes the number of lines to skip
    // from the area list written here.
    const ProgramResult set =
        run_program({RUKAREA_PATH, "set", "1", "Files", "--skip-from", "listing.txt"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(read_file("Arealist.Dat"), area_record("Files", static_cast<int>(l.header_lines)));
    const ProgramResult compile = run_program({RUKDOR_PATH, "LISTING.TXT", "1"});
    EXPECT_EQ(compile.status, 0) << compile.err;
    const auto records = records_of("Dir1a");
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().substr(0, 12), l.first_name);
  }
}

// rukscan's own listing of a 3-byte file (its count in column 21 alone)
// or of a 20 MB one (written "20M"), under a header line the sysop typed:
// the header is counted, and rukdor skipping it stores the file first.
TEST(HeaderLines, RukscanListingsOfTinyAndLargeFilesHaveTheirHeaderCounted) {
  const std::vector<std::pair<const char*, off_t>> files = {{"TINY.TXT", 3},
                                                            {"BIG.ISO", 20 * 1024 * 1024}};
  for (const auto& [name, size] : files) {
    SCOPED_TRACE(name);
    TempDir dir;
    ASSERT_EQ(::mkdir("files", 0755), 0);
    write_file(std::string("files/") + name, "");
    ASSERT_EQ(::truncate((std::string("files/") + name).c_str(), size), 0);
    const ProgramResult scan = run_program({RUKSCAN_PATH, "files"});
    ASSERT_EQ(scan.status, 0) << scan.err;
    write_file("LISTING.TXT", "Files of the board\r\n" + scan.out);
    const ProgramResult header = run_program({RUKAREA_PATH, "header", "LISTING.TXT"});
    EXPECT_EQ(header.out,
              "1 header lines stand before the first PCBoard file entry of LISTING.TXT (line "
              "2).\n")
        << header.err;
    ASSERT_EQ(run_program({RUKAREA_PATH, "set", "1", "Files", "--skip-from", "LISTING.TXT"}).status,
              0);
    const ProgramResult compile = run_program({RUKDOR_PATH, "LISTING.TXT", "1"});
    EXPECT_EQ(compile.status, 0) << compile.err;
    const auto records = records_of("Dir1a");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().substr(0, std::string(name).size()), name);
  }
}

}  // namespace
}  // namespace ruk::testing
