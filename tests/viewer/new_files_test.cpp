// The new-files scan over real compiled listings in a scratch directory:
// by the full data's time and day where an area has it, by month and year
// where it has none (or its full data belongs to another compile), filler
// and continuation records never listed.
#include "new_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "file_records.h"
#include "full_data_file.h"
#include "temp_dir.h"
#include "test_console.h"
#include "test_files.h"

namespace {

using ruk::testing::entry;

std::int64_t local(int year, int month, int day, int hour = 12) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Area `area`'s listing of these records and, for those given one, their
// full data.
void write_area(long area, const std::vector<ruk::FileRecord>& records,
                const std::vector<std::optional<ruk::FullData>>& full) {
  ruk::testing::write_listing(area, records);
  if (full.empty()) return;
  const std::string name = ruk::compiled_listing_name(area);
  struct stat st {};
  ::stat(name.c_str(), &st);
  ruk::FullDataWriter writer(ruk::full_data_name(name));
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::uint8_t bytes[ruk::kFileRecordSize];
    ruk::encode(records[i], bytes);
    writer.append(bytes, full[i].value_or(ruk::FullData{}));
  }
  writer.close(ruk::identity_of(st));
}

ruk::FullData added_at(std::int64_t t) {
  ruk::FullData d;
  d.added_time = t;
  return d;
}

ruk::FullData added_on(int year, int month, int day) {
  ruk::FullData d;
  d.added = ruk::calendar_date(year, month, day);
  return d;
}

std::vector<std::pair<long, long>> found(const ruk::viewer::NewFiles& n) {
  std::vector<std::pair<long, long>> out;
  for (const auto& h : n.hits) out.emplace_back(h.area, h.record);
  return out;
}

TEST(NewFiles, ByTheFullDataWhereThereIsElseByMonth) {
  ruk::testing::TempDir dir;
  const std::int64_t from = local(2026, 12, 20, 15);
  ruk::FileRecord continuation = entry("", "", "", "more words", 0);
  // Area 1: full data by time and by day; an entry without any goes by month.
  write_area(
      1,
      {entry("OLD.ZIP", "   1", "Dec 26", "x", 1), entry("NEW.ZIP", "   1", "Jan 93", "x", 1),
       continuation, entry("SAMEDAY.ZIP", "   1", "Jan 93", "x", 1),
       entry("DAYBEFORE.ZIP", "   1", "Dec 26", "x", 1),
       entry("BARE.ZIP", "   1", "Dec 26", "x", 1), ruk::filler_record()},
      {added_at(from - 1), added_at(from), std::nullopt, added_on(2026, 12, 20),
       added_on(2026, 12, 19), std::nullopt, std::nullopt});
  // Area 2: compiled before full data: the month and year decide.
  write_area(
      2,
      {entry("NOV.ZIP", "   1", "Nov 26", "x", 1), entry("DEC.ZIP", "   1", "Dec 26", "x", 1),
       entry("JAN.ZIP", "   1", "Jan 27", "x", 1), entry("UNDATED.ZIP", "   1", "", "x", 1),
       entry("OLDCENT.ZIP", "   1", "Dec 99", "x", 1)},
      {});
  ruk::testing::TestConsole console;
  auto n = ruk::viewer::scan_new_files(console, 3, from, nullptr);
  EXPECT_EQ(found(n), (std::vector<std::pair<long, long>>{{1, 2}, {1, 4}, {1, 6}, {2, 2}, {2, 3}}));
  EXPECT_TRUE(n.by_month);
  // "all": every entry, nothing by month.
  n = ruk::viewer::scan_new_files(console, 3, std::nullopt, nullptr);
  EXPECT_EQ(n.hits.size(), 10U);
  EXPECT_FALSE(n.by_month);
  // Full data of another compile (the listing written again) is not used.
  ruk::testing::write_listing(1, {entry("OLD.ZIP", "   1", "Nov 26", "x", 1)});
  n = ruk::viewer::scan_new_files(console, 1, from, nullptr);
  EXPECT_TRUE(n.hits.empty());
  EXPECT_TRUE(n.by_month);
}

}  // namespace
