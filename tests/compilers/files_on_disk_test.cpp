// A listing that gives no size and no date (FILES.BBS) in an area whose
// directory rukanda.ini names: the blank sizes and dates are taken from the
// files there, found by the door's rule (a regular file lying directly in
// the directory); the others stay blank, and the run counts both.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "file_records.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

using testing::read_file;
using testing::record;
using testing::records_of;
using testing::run_program;
using testing::TempDir;
using testing::write_file;
namespace fs = std::filesystem;

constexpr std::time_t kMidJanuary = 1768478400;  // 2026-01-15 12:00 UTC: Jan 26 in every zone

// `name` in `dir`, `bytes` long (sparse), modified at kMidJanuary.
void put_file(const fs::path& dir, const std::string& name, off_t bytes) {
  const std::string path = (dir / name).string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, bytes), 0);
  ::close(fd);
  const timespec times[2] = {{kMidJanuary, 0}, {kMidJanuary, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FilesOnDisk, FilesBbsTakesSizesAndDatesFromTheAreasDirectory) {
  TempDir dir;
  fs::create_directory("files");
  put_file("files", "GAMES.ZIP", 5000);
  put_file("files", "movie.avi", 20 * 1024 * 1024);  // found without regard to case
  put_file(".", "OUTSIDE.TXT", 10);
  fs::create_symlink("../OUTSIDE.TXT", "files/LINK.TXT");
  write_file("rukanda.ini", "[area 1]\nfiles = files\n");
  write_file("FILES.BBS",
             "GAMES.ZIP  Games of the month\r\n"
             "MOVIE.AVI  A film\r\n"
             "LINK.TXT   A link out of the directory\r\n"
             "GONE.ZIP   Not on disk\r\n");
  const std::vector<std::string> expected = {
      record("GAMES.ZIP", "   5", "Jan 26", "Games of the month", 5),
      record("MOVIE.AVI", " 20M", "Jan 26", "A film", 20480),
      record("LINK.TXT", "", "", "A link out of the directory", 0),
      record("GONE.ZIP", "", "", "Not on disk", 0),
  };
  // The field reader learns the same shape: a name, then the description.
  const std::pair<const char*, const char*> runs[] = {{RUKMS_PATH, "files-bbs"},
                                                      {RUKDOR_PATH, "files-bbs"},
                                                      {RUKMS_PATH, "auto"},
                                                      {RUKDOR_PATH, "auto"}};
  for (const auto& [program, layout] : runs) {
    const auto r = run_program({program, "--layout", layout, "FILES.BBS", "1"});
    ASSERT_EQ(r.status, 0) << program << r.err;
    EXPECT_NE(r.out.find("\n2 sizes and dates taken from the files on disk, 2 files not found\n"),
              std::string::npos)
        << program << layout << r.out;
    std::vector<std::string> records = records_of("Dir1a");
    records.resize(expected.size());  // rukdor's filler records
    EXPECT_EQ(records, expected) << program << layout;
  }
  // --check says the same and writes nothing.
  const auto check =
      run_program({RUKDOR_PATH, "--check", "--layout", "files-bbs", "FILES.BBS", "1"});
  EXPECT_NE(check.out.find("\n2 sizes and dates taken from the files on disk, 2 files not found\n"),
            std::string::npos)
      << check.out;
}

// What a listing gives stays; only its blank fields are taken, and without
// a directory nothing is.
TEST(FilesOnDisk, FieldsTheListingGivesStay) {
  TempDir dir;
  fs::create_directory("files");
  put_file("files", "GAMES.ZIP", 5000);
  write_file("L.TXT", "GAMES.ZIP      12k Games\r\n");
  const auto plain = run_program({RUKMS_PATH, "--layout", "wildcat-nodate", "L.TXT", "1"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out.find("taken from the files"), std::string::npos) << plain.out;
  EXPECT_EQ(records_of("Dir1a"),
            std::vector<std::string>{record("GAMES.ZIP", "  12", "", "Games", 12)});
  write_file("rukanda.ini", "[area 1]\nfiles = files\n");
  ASSERT_EQ(run_program({RUKMS_PATH, "--layout", "wildcat-nodate", "L.TXT", "1"}).status, 0);
  EXPECT_EQ(records_of("Dir1a"),
            std::vector<std::string>{record("GAMES.ZIP", "  12", "Jan 26", "Games", 12)});
}

}  // namespace
}  // namespace ruk
