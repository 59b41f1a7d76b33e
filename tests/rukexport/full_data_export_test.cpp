// Where the board keeps each file's full data beside its compiled listing,
// every format uses it: the size in bytes, the full date, the date added
// and the whole name. A full data file put in place after an export of its
// listing is exported at the next run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "calendar_date.h"
#include "compiled_listing.h"
#include "export_board.h"
#include "full_data.h"
#include "full_data_file.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

using namespace ruk::testing;

// Full data for kReport with every value set. The numbers agree with the record: 1234567 bytes /
// 1024 = 1205.6, rounded up to the record's 1206K, and 15 March 1993 falls in its "Mar 93".
ruk::FullData report_data() {
  ruk::FullData d;
  d.bytes = 1234567;
  d.listed = ruk::calendar_date(1993, 3, 15);
  d.added = ruk::calendar_date(2026, 12, 30);
  d.name = "Quarterly Report \xC3\xA9 2026.pdf";  // as the disk has it, UTF-8
  d.name_source = ruk::NameSource::disk;
  return d;
}

// Sets the name alone. Bytes, dates and name source keep their defaults, so the tests see what the
// exporter falls back to when full data is partial.
ruk::FullData long_listing_name() {
  ruk::FullData d;
  d.name = "LONGNAME\x82TOOLONG.ZIP";  // the listing's code page 437
  return d;
}

const ruk::FileRecord kReport = entry("Quart~3G.pdf", "1206", "Mar 93", "The report", 1206);
const ruk::FileRecord kLong = entry("LONGNAME.ZIP", "  10", "Apr 94", "Cut by the record", 10);

// Writes area 1 into the current directory, so a TempDir must exist first. Each record is appended
// together with its full data; the continuation record gets an empty one.
void compile_with_full_data() {
  write_area_list({"Reports"});
  auto out = ruk::CompiledListingWriter::replace(1, ruk::FullDataFile::written);
  out.append(kReport, report_data());
  out.append(continuation("and its second line"), {});
  out.append(kLong, long_listing_name());
  out.close();
}

TEST(FullDataExport, EveryFormatUsesTheBytesDatesAndWholeNames) {
  TempDir dir;
  compile_with_full_data();
  auto r = export_board({"--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto files = nlohmann::json::parse(r.out);
  // Three records give two files: the continuation record becomes the first file's extdesc.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["name"], "Quart~3G.pdf");
  EXPECT_EQ(files[0]["full_name"], "Quarterly Report \u00e9 2026.pdf");
  EXPECT_EQ(files[0]["size"], 1234567);
  EXPECT_EQ(files[0]["size_exact"], true);
  EXPECT_EQ(files[0]["time"], "1993-03-15");
  EXPECT_EQ(files[0]["added"], "2026-12-30");
  EXPECT_EQ(files[0]["extdesc"], "and its second line");
  // Byte 0x82 is e acute in code page 437, so this name is converted, while the disk name above is
  // already UTF-8.
  EXPECT_EQ(files[1]["full_name"], "LONGNAME\u00e9TOOLONG.ZIP");
  // With no byte count the size comes from the record, 10K = 10240 bytes, and is marked inexact;
  // the date likewise has only month and year.
  EXPECT_EQ(files[1]["size"], 10 * 1024);
  EXPECT_EQ(files[1]["size_exact"], false);
  EXPECT_EQ(files[1]["time"], "1994-04");
  EXPECT_TRUE(files[1]["added"].is_null());

  r = export_board({"--format", "csv"});
  EXPECT_NE(r.out.find("\"1\",\"Reports\",\"1\",\"Quart~3G.pdf\",\"Quarterly Report \xC3\xA9 "
                       "2026.pdf\",\"The report\",\"and its second line\",\"1234567\",\"true\","
                       "\"1993-03-15\",\"2026-12-30\"\r\n"),
            std::string::npos)
      << r.out;
  r = export_board({"--format", "descript-ion"});
  // Both names keep their own bytes here, UTF-8 and code page 437 side by side. Only the entry
  // with a joined second line ends in the bytes 04 C2.
  EXPECT_EQ(r.out.rfind("\"Quarterly Report \xC3\xA9 2026.pdf\" The report\\nand its second line"
                        "\x04\xC2\r\nLONGNAME\x82TOOLONG.ZIP Cut by the record\r\n",
                        0),
            0u)
      << r.out;
  r = export_board({"--format", "master"});
  // The short name and size in K stay, but the day is the real 15; a record without full data gets
  // day 01.
  EXPECT_NE(r.out.find("Quart~3G.pdf 1206k 03/15/93 The report\r\n"), std::string::npos) << r.out;
  r = export_board({"--format", "html", "--base-url", "/f/"});
  EXPECT_NE(r.out.find("<a href=\"/f/Quarterly%20Report%20%C3%A9%202026.pdf\">Quarterly Report "
                       "\xC3\xA9 2026.pdf</a>"),
            std::string::npos)
      << r.out;
  // 1234567 / 1048576 = 1.18, shown as 1.2M.
  EXPECT_NE(r.out.find("<td class=\"size\">1.2M</td><td class=\"date\">1993-03-15</td>"),
            std::string::npos);
}

TEST(FullDataExport, AFullDataFilePutInPlaceAfterItsListingIsExportedNextTime) {
  TempDir dir;
  write_area_list({"Reports"});
  {
    auto out = ruk::CompiledListingWriter::replace(1);
    out.append(kReport);
    out.close();
  }
  ASSERT_EQ(export_board({"--format", "json", "-o", "out"}).status, 0);
  EXPECT_EQ(nlohmann::json::parse(read_file("out/area1.json"))[0]["size_exact"], false);
  // A run with nothing changed writes nothing, which proves that the later rewrite is due to the
  // full data file alone.
  EXPECT_NE(export_board({"--format", "json", "-o", "out"}).out.find("written 0"),
            std::string::npos);

  // The compile's full data lands after the listing (its rename comes second).
  struct stat st {};
  // Taken from the finished listing, whose identity is handed to close() below; Dir1a itself is
  // not touched again.
  ASSERT_EQ(::stat("Dir1a", &st), 0);
  ruk::FullDataWriter full(ruk::full_data_name("Dir1a"));
  std::uint8_t bytes[ruk::kFileRecordSize];
  ruk::encode(kReport, bytes);
  full.append(bytes, report_data());
  full.close(ruk::identity_of(st));
  EXPECT_NE(export_board({"--format", "json", "-o", "out"}).out.find("written 1"),
            std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(read_file("out/area1.json"))[0]["size"], 1234567);
}

}  // namespace
