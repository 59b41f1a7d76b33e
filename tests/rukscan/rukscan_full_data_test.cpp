// A listing rukscan writes, compiled by rukdor: what its full data holds
// from the listing alone (bytes below 10,000,000, the date of each file's
// last change, the short form of a long name), and all of it (exact sizes,
// whole names, times) once rukanda.ini names the area's directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "fixed_text.h"
#include "full_data_file.h"
#include "run_program.h"
#include "short_name.h"
#include "temp_dir.h"
#include "test_files.h"

namespace ruk {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::TempDir;
using testing::write_file;

// Noon of 03-15-93 in local time.
std::time_t noon_of_march_15() {
  std::tm t{};
  t.tm_year = 93;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

void make_file(const fs::path& path, std::uintmax_t bytes, std::time_t when) {
  write_file(path, "");
  fs::resize_file(path, bytes);  // sparse: a large file costs no disk
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Seen {
  std::string name;
  FullData data;
};

std::vector<Seen> full_data_of_area_1() {
  CompiledListing listing = CompiledListing::open_read_only(1);
  FullDataReader full = FullDataReader::open_beside(listing);
  std::vector<Seen> seen;
  for (long k = 1; k <= listing.count(); ++k) {
    const FileRecord r = listing.read(k);
    if (is_filler(r) || is_continuation(r)) continue;
    seen.push_back({std::string(trim_right(view(r.filename))), full.read(k, r)});
  }
  return seen;
}

FullData expected(std::optional<std::uint64_t> bytes, std::optional<std::int64_t> mtime,
                  std::string name = {}) {
  const CalendarDate day{1993, 3, 15};
  FullData d;
  d.bytes = bytes;
  d.listed = day;
  d.added = day;
  d.added_time = mtime;
  d.name = std::move(name);
  if (!d.name.empty()) d.name_source = NameSource::disk;
  return d;
}

TEST(RukscanFullData, TheListingGivesBytesAndDatesTheDirectoryTheRest) {
  TempDir dir;
  fs::create_directory("files");
  const std::time_t when = noon_of_march_15();
  make_file("files/GAMES.ZIP", 5000, when);
  make_file("files/Quarterly Report 2026.pdf", 7000, when);
  make_file("files/BIG.ISO", 20000000, when);  // listed as "19M"
  const auto scan = run_program({RUKSCAN_PATH, "files"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  write_file("FILES.TXT", scan.out);
  const std::string quarterly = short_entry_name("Quarterly Report 2026.pdf");

  ASSERT_EQ(run_program({RUKDOR_PATH, "FILES.TXT", "1"}).status, 0);
  const std::vector<Seen> from_listing = full_data_of_area_1();
  ASSERT_EQ(from_listing.size(), 3u) << scan.out;
  EXPECT_EQ(from_listing[0].name, "BIG.ISO");
  EXPECT_EQ(from_listing[0].data, expected(std::nullopt, std::nullopt));
  EXPECT_EQ(from_listing[1].name, "GAMES.ZIP");
  EXPECT_EQ(from_listing[1].data, expected(5000, std::nullopt));
  EXPECT_EQ(from_listing[2].name, quarterly);
  EXPECT_EQ(from_listing[2].data, expected(7000, std::nullopt));

  ASSERT_EQ(run_program({RUKAREA_PATH, "files", "1", "files"}).status, 0);
  ASSERT_EQ(run_program({RUKDOR_PATH, "FILES.TXT", "1"}).status, 0);
  const std::vector<Seen> from_disk = full_data_of_area_1();
  ASSERT_EQ(from_disk.size(), 3u);
  EXPECT_EQ(from_disk[0].data, expected(20000000, when));
  EXPECT_EQ(from_disk[1].data, expected(5000, when));
  EXPECT_EQ(from_disk[2].data, expected(7000, when, "Quarterly Report 2026.pdf"));
}

}  // namespace
}  // namespace ruk
