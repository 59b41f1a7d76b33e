// The new-files scan (N) through 1,000 areas of 1,000 records, timed side
// by side with `grep -c` over the same 1,000 compiled listings in the same
// run: with each area's full data (a file new by the time the board got
// it; one in five is), and without (by the month and year of the record,
// the full data files removed). Prints the times and the ratios; the
// target is within 2 x of grep.

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "area_list.h"
#include "bench_console.h"
#include "bench_support.h"
#include "compiled_listing.h"
#include "file_identity.h"
#include "fixed_text.h"
#include "full_data_file.h"
#include "new_files.h"
#include "test_files.h"

namespace {

constexpr long kAreas = 1000;
constexpr long kRecords = 1000;
constexpr std::int64_t kDay = 86400;
// The files came in over the 50 days before this; the scan asks for the
// last 10.
const std::int64_t kNow = 1'800'000'000;

void write_area(long area, std::string& list) {
  std::uint8_t a[ruk::kAreaRecordSize];
  ruk::AreaRecord r;
  ruk::assign(r.area_name, "Area " + std::to_string(area));
  r.skip_lines = 0;
  ruk::encode(r, a);
  list.append(reinterpret_cast<const char*>(a), sizeof a);
  std::string bytes;
  std::vector<std::uint8_t> records;
  for (long k = 1; k <= kRecords; ++k) {
    const long n = area * kRecords + k;
    ruk::FileRecord f;
    ruk::assign(f.filename, "F" + std::to_string(n) + ".ZIP");
    ruk::assign(f.size_text, std::to_string(1 + n % 2000));
    ruk::assign(f.date, n % 5 == 0 ? "Dec 26" : "Mar 93");
    ruk::assign(f.description, "File number " + std::to_string(n) + " for callers");
    f.dl_factor = static_cast<std::int16_t>(1 + n % 2000);
    std::uint8_t b[ruk::kFileRecordSize];
    ruk::encode(f, b);
    bytes.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  const std::string name = ruk::compiled_listing_name(area);
  ruk::testing::write_file(name, bytes);
  struct stat st {};
  ::stat(name.c_str(), &st);
  ruk::FullDataWriter full(ruk::full_data_name(name));
  for (long k = 1; k <= kRecords; ++k) {
    const long n = area * kRecords + k;
    ruk::FullData d;
    d.bytes = static_cast<std::uint64_t>(1 + n % 2000) * 1024;
    d.added_time = kNow - (n % 5 == 0 ? n % 10 : 10 + n % 40) * kDay;
    full.append(reinterpret_cast<const std::uint8_t*>(bytes.data()) + (k - 1) * 80, d);
  }
  full.close(ruk::identity_of(st));
}

void write_board() {
  std::string list;
  for (long area = 1; area <= kAreas; ++area) write_area(area, list);
  ruk::testing::write_file(std::string(ruk::kAreaListName), list);
}

}  // namespace

int main() {
  using ruk::bench::best_ms;
  return ruk::bench::in_scratch_directory("new_files_bench", [] {
    write_board();
    std::vector<std::string> files;
    for (long area = 1; area <= kAreas; ++area) files.push_back(ruk::compiled_listing_name(area));
    std::vector<std::string> grep = {"grep", "-c", "QZXJVW"};
    grep.insert(grep.end(), files.begin(), files.end());
    std::printf("areas %ld of %ld records (%ld bytes)\n", kAreas, kRecords,
                kAreas * kRecords * static_cast<long>(ruk::kFileRecordSize));
    // Dec 26 lies in the month of the scan's start, so by month the same
    // one in five is new.
    std::tm start{};
    start.tm_year = 126;
    start.tm_mon = 11;
    start.tm_mday = 20;
    start.tm_isdst = -1;
    for (const bool full : {true, false}) {
      if (!full)
        for (const std::string& f : files) std::filesystem::remove(ruk::full_data_name(f));
      const std::int64_t from = full ? kNow - 10 * kDay : std::mktime(&start);
      const double grep_ms = best_ms([&] { ruk::bench::run_grep(grep); });
      std::size_t hits = 0;
      bool by_month = false;
      const double scan_ms = best_ms([&] {
        ruk::bench::BenchConsole console;
        const ruk::viewer::NewFiles found =
            ruk::viewer::scan_new_files(console, kAreas, from, nullptr);
        hits = found.hits.size();
        by_month = found.by_month;
      });
      std::printf("%s grep %8.2f ms   scan %8.2f ms (%zu new%s)   ratio %.2f (target 2)\n",
                  full ? "with full data (by time)   " : "without it (by month, year)", grep_ms,
                  scan_ms, hits, by_month ? ", by month" : "", scan_ms / grep_ms);
    }
  });
}
