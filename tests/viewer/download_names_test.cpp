// The door finds a file whose name is outside ASCII by the name its entry
// holds: the short form listed now, or the form listings written before
// gave it, and never another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "download_files.h"
#include "file_records.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ruk::testing::entry;
using ruk::testing::write_file;
using ruk::viewer::check_download;
using ruk::viewer::FileToSend;

TEST(DownloadNames, AFileOutsideAsciiIsFoundByEitherForm) {
  ruk::testing::TempDir dir;
  fs::create_directory("files");
  const std::string long_name =
      "T\xc3\xa9l\xc3\xa9"
      "chargement.zip";                                   // Téléchargement.zip
  const std::string short_fit = "\xc3\x89t\xc3\xa9.zip";  // Été.zip, 9 bytes
  write_file("files/" + long_name, "long");
  write_file("files/" + short_fit, "short");
  write_file("files/OTHER.ZIP", "other");
  ruk::BoardConfig config;
  config.file_directories[1] = "files";
  const struct {
    std::string entry;
    std::string sent;  // the file on disk it gives
  } cases[] = {
      {ruk::listed_name(long_name), long_name},
      {ruk::earlier_listed_name(long_name), long_name},
      {ruk::listed_name(short_fit), short_fit},
      {short_fit, short_fit},  // listed as it is before its form was ASCII
  };
  for (const auto& c : cases) {
    ruk::testing::write_listing(1, {entry(c.entry, "   1", "Jan 27", "", 1)});
    const auto checked = check_download(config, {1, 1, c.entry, 1, ""});
    ASSERT_TRUE(std::holds_alternative<FileToSend>(checked)) << std::get<std::string>(checked);
    EXPECT_EQ(std::get<FileToSend>(checked).name, c.sent) << c.entry;
  }
}

}  // namespace
