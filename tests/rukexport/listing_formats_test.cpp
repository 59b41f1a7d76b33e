// FILES.BBS, DESCRIPT.ION and the master listing as other tools read them
// back: the real compilers compile the exported FILES.BBS and master
// listing into the same records, and rukscan's reader reads the exported
// DESCRIPT.ION into the same descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "description_files.h"
#include "export_board.h"
#include "fixed_text.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace ruk::testing;

std::string sample(const char* name) {
  return read_file(fs::path(RUK_SOURCE_DIR) / "samples" / name);
}

// The records of `listing` that are no filler: name and description only.
std::vector<std::string> names_and_descriptions(const fs::path& listing) {
  std::vector<std::string> out;
  for (const std::string& r : records_of(listing)) {
    if (static_cast<unsigned char>(r[0]) == ruk::kFillerMark) continue;
    out.push_back(r.substr(0, 12) + "|" + r.substr(25, 53));
  }
  return out;
}

// The board's own listings compiled: the sample master listing into areas
// 1 to 4 with their names, the sample PCBoard listing (continuation lines)
// into area 5.
void compile_samples() {
  write_file("MASTER.LST", sample("MASTER.LST"));
  write_file("NEWUPLDS.LST", sample("NEWUPLDS.LST"));
  ASSERT_EQ(run_program({RUKMS_PATH, "MASTER.LST", "1", "/L", "/A"}).status, 0);
  ASSERT_EQ(run_program({RUKDOR_PATH, "NEWUPLDS.LST", "5"}).status, 0);
}

TEST(FilesBbsExport, CompiledWithTheFilesBbsLayoutGivesBackTheNamesAndDescriptions) {
  TempDir dir;
  compile_samples();
  // Code page 437 glyphs, box lines, quotes and a backslash come back as
  // they were; so do continuation records, an empty one among them.
  write_listing(
      6, {entry("BOXES.TXT", "   1", "Mar 93", "\xC9\xCD\xBB \x01\x1B \"quoted\" C:\\DOS", 1),
          continuation("  indented two"), continuation(""), continuation("last \xB0\xB1")});
  for (const char* area : {"1", "5", "6"}) {
    SCOPED_TRACE(area);
    const auto r = export_board({"--format", "files-bbs", "--area", area});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\n'), r.out.find("\r\n") + 1) << "CR LF line ends";
    write_file("FILES.BBS", r.out);
    const auto compiled = run_program({RUKDOR_PATH, "--layout", "files-bbs", "FILES.BBS", "99"});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    EXPECT_EQ(names_and_descriptions("Dir99a"),
              names_and_descriptions(std::string("Dir") + area + "a"));
  }
}

TEST(MasterExport, RukmsCompilesItBackIntoTheSameAreasNamesAndRecords) {
  TempDir board;
  compile_samples();
  // An area name with code page 437 letters and quotes comes back too.
  write_area_list({"Games", "Utilities \xC9\xCD\xBB", "Telecom \"modems\" \x82", "New uploads"});
  const auto r = export_board(
      {"--format", "master", "--area", "1", "--area", "2", "--area", "3", "--area", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("**** Games\r\n\r\n", 0), 0u) << r.out;

  TempDir again;
  write_file("ALLFILES.LST", r.out);
  const auto compiled = run_program({RUKMS_PATH, "ALLFILES.LST", "1", "/L", "/A"});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_EQ(read_file("Arealist.Dat"), read_file(board.path() / "Arealist.Dat"));
  for (const char* listing : {"Dir1a", "Dir2a", "Dir3a", "Dir4a"}) {
    SCOPED_TRACE(listing);
    EXPECT_EQ(read_file(listing), read_file(board.path() / listing));
    EXPECT_FALSE(read_file(listing).empty() && std::string(listing) != "Dir4a");
  }
}

TEST(MasterExport, AnEntryLineStandsInTheWildcatColumns) {
  TempDir dir;
  // Area 2 a record never written: zero bytes, an empty name.
  write_area_list({"Games"}, std::string(44, '\0'));
  write_listing(
      1, {entry("CHESS4.ZIP", " 219", "Mar 93", "Chess", 219), continuation("more about chess"),
          entry("NODATE.TXT", "   3", "", "No date", 3)});
  const auto r = export_board({"--format", "master"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "**** Games\r\n\r\n"
            "CHESS4.ZIP    219k 03/01/93 Chess\r\n"
            "                            more about chess\r\n"
            "NODATE.TXT      3k 01/01/01 No date\r\n"
            "**** \r\n\r\n");
}

TEST(DescriptIonExport, RukscansReaderReadsBackEveryDescriptionLine) {
  TempDir dir;
  compile_samples();
  write_listing(6, {entry("MY FILE.TXT", "   1", "Mar 93", "A name with a blank", 1),
                    entry("PATHS.TXT", "   1", "Mar 93", "C:\\DOS and C:\\\\UNC", 1),
                    continuation("second line \\n is no line end"),
                    entry("CRLF.TXT", "   1", "Mar 93", "a\rb\nc", 1)});
  for (const char* area : {"5", "6"}) {
    SCOPED_TRACE(area);
    const auto r = export_board({"--format", "descript-ion", "--area", area});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto read = ruk::scan::read_descript_ion(r.out);
    ruk::CompiledListing listing = ruk::CompiledListing::open_read_only(std::stol(area));
    std::size_t files = 0;
    for (long k = 1; k <= listing.count(); ++k) {
      const ruk::FileRecord rec = listing.read(k);
      if (ruk::is_filler(rec) || ruk::is_continuation(rec)) continue;
      ++files;
      std::vector<std::string> lines = {std::string(ruk::trim_right(ruk::view(rec.description)))};
      for (long c = k + 1; c <= listing.count(); ++c) {
        const ruk::FileRecord more = listing.read(c);
        if (!ruk::is_continuation(more)) break;
        lines.push_back(std::string(ruk::trim_right(ruk::view(more.description))));
      }
      for (std::string& line : lines)
        for (char& ch : line)
          if (ch == '\r' || ch == '\n') ch = ' ';
      const std::string name(ruk::trim(ruk::view(rec.filename)));
      const auto found = read.find(ruk::scan::folded_name(name));
      ASSERT_NE(found, read.end()) << name << "\n" << r.out;
      EXPECT_EQ(found->second, lines) << name;
    }
    EXPECT_EQ(read.size(), files);
  }
  EXPECT_NE(export_board({"--format", "descript-ion", "--area", "6"}).out.find("\"MY FILE.TXT\" "),
            std::string::npos);
}

}  // namespace
