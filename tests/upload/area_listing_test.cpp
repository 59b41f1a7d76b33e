// An upload joining its area: the description its archive (a real zip made
// with Debian's zip) carries, the listing updated by rukscan's code with
// the sysop's hand edits kept and a typed description for a file without
// one, and the area compiled by rukdor's code inside the program.
#include "area_listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "compiled_listing.h"
#include "file_records.h"
#include "run_program.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"
#include "upload_description.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::read_file;
using ruk::testing::records_of;
using ruk::testing::write_file;

// An archive `path` holding `diz` as its FILE_ID.DIZ.
void zip_with_description(const std::string& path, const std::string& diz) {
  write_file("FILE_ID.DIZ", diz);
  const auto r = ruk::testing::run_program({ZIP_PATH, "-q", path, "FILE_ID.DIZ"});
  ASSERT_EQ(r.status, 0) << r.err;
  fs::remove("FILE_ID.DIZ");
}

// The names of a compiled listing's entries, its filler records left out.
std::vector<std::string> names_compiled(const std::string& compiled) {
  std::vector<std::string> names;
  for (const std::string& record : records_of(compiled)) {
    if (record == ruk::testing::filler()) continue;
    std::string name = record.substr(0, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

TEST(AreaListing, TheArchivesDescriptionIsReadByTheScannersRules) {
  ruk::testing::TempDir dir;
  zip_with_description("CHESS.ZIP", "CHESS \x1b[1;33mDELUXE\x1b[0m\r\nFour levels\r\n");
  write_file("PLAIN.TXT", "no archive");
  write_file("FAKE.ZIP", "PK not really");
  const int here = ::open(".", O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(ruk::upload::carried_description(here, "CHESS.ZIP"),
            (std::vector<std::string>{"CHESS DELUXE", "Four levels"}));
  EXPECT_TRUE(ruk::upload::carried_description(here, "PLAIN.TXT").empty());
  EXPECT_TRUE(ruk::upload::carried_description(here, "FAKE.ZIP").empty());
  ::close(here);
}

TEST(AreaListing, UploadsJoinTheListingWithHandEditsKeptAndTheAreaIsCompiled) {
  ruk::testing::TempDir dir;
  fs::create_directory("up");
  write_file("up/OLD.ZIP", "old bytes");
  write_file("up/GONE.ZIP", "to be removed");
  // Area 9 "Uploads", its listing's one header line passed over.
  std::string areas;
  for (int area = 1; area <= 9; ++area)
    areas += ruk::testing::area_record(area == 9 ? "Uploads" : "", area == 9 ? 1 : 0);
  write_file("Arealist.Dat", areas);
  write_file("UP.TXT",
             "Uploads of the week\r\n"
             "OLD.ZIP             9  01-02-26  Typed by the sysop, by hand\r\n"
             "                               | and a second line of his\r\n"
             "GONE.ZIP           13  01-02-26  Soon gone\r\n");
  fs::remove("up/GONE.ZIP");
  zip_with_description("up/CHESS.ZIP", "Chess with four levels\r\n");
  write_file("up/NOTES.TXT", "plain text");
  const std::string long_name = "Annual report 2026.pdf";
  write_file("up/" + long_name, "pdf bytes");

  ruk::UploadSettings settings;
  settings.area = 9;
  settings.listing = "UP.TXT";
  const auto update =
      ruk::upload::list_and_compile(settings, "up",
                                    {{"NOTES.TXT", {"Notes typed by the caller"}},
                                     {"CHESS.ZIP", {"never used: the archive has one"}},
                                     {long_name, {"The figures"}}});

  const std::string listing = read_file("UP.TXT");
  EXPECT_EQ(listing.rfind("Uploads of the week\r\nOLD.ZIP", 0), 0u) << listing;
  EXPECT_NE(listing.find("Typed by the sysop, by hand\r\n"
                         "                               | and a second line of his\r\n"),
            std::string::npos);
  EXPECT_NE(listing.find("Chess with four levels"), std::string::npos);
  EXPECT_EQ(listing.find("never used"), std::string::npos);
  EXPECT_NE(listing.find("Notes typed by the caller"), std::string::npos);
  EXPECT_NE(listing.find(ruk::short_entry_name(long_name)), std::string::npos);
  EXPECT_NE(listing.find(long_name + " The figures"), std::string::npos);
  EXPECT_EQ(listing.find("GONE.ZIP"), std::string::npos);
  EXPECT_EQ(update.gone, std::vector<std::string>{"GONE.ZIP"});
  EXPECT_EQ(update.entries, 4);
  EXPECT_EQ(update.compile_status, 0) << update.compile_lines;

  const auto names = names_compiled(ruk::compiled_listing_name(9));
  EXPECT_EQ(names, (std::vector<std::string>{"OLD.ZIP", ruk::short_entry_name(long_name),
                                             "CHESS.ZIP", "NOTES.TXT"}));
  // Nothing left beside them: no temporary of either file.
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find(".ruk-tmp"), std::string::npos) << e.path();
}

}  // namespace
