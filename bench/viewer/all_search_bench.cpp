// The search over all areas (F2) through 1,000 areas of 1,000 records,
// timed side by side with `grep -c` over the same 1,000 files in the same
// run: a text no file holds (grep -c), and a word about one entry in five
// holds in some spelling (grep -ci, folded as the viewer folds). Prints the
// times and the ratios; the target is within 2 x of grep.

#include <cstdio>
#include <string>
#include <vector>

#include "all_search.h"
#include "area_list.h"
#include "bench_console.h"
#include "bench_support.h"
#include "compiled_listing.h"
#include "fixed_text.h"
#include "search.h"
#include "test_files.h"

namespace {

constexpr long kAreas = 1000;
constexpr long kRecords = 1000;

void write_board() {
  static const char* const kWords[] = {"Utility",     "game",         "archive",
                                       "Text viewer", "Shareware",    "patch",
                                       "GIF picture", "modem script", "BBS door"};
  std::string list;
  for (long area = 1; area <= kAreas; ++area) {
    std::uint8_t a[ruk::kAreaRecordSize];
    ruk::AreaRecord r;
    ruk::assign(r.area_name, "Area " + std::to_string(area));
    r.skip_lines = 0;
    ruk::encode(r, a);
    list.append(reinterpret_cast<const char*>(a), sizeof a);
    std::string bytes;
    for (long k = 1; k <= kRecords; ++k) {
      const long n = area * kRecords + k;
      ruk::FileRecord f;
      ruk::assign(f.filename, "F" + std::to_string(n) + ".ZIP");
      ruk::assign(f.size_text, std::to_string(1 + n % 2000));
      ruk::assign(f.date, "Mar 93");
      ruk::assign(f.description, std::string(kWords[n % 9]) + " number " + std::to_string(n) +
                                     ", a " + kWords[(n / 9) % 9] + " for callers");
      f.dl_factor = static_cast<std::int16_t>(1 + n % 2000);
      std::uint8_t b[ruk::kFileRecordSize];
      ruk::encode(f, b);
      bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    ruk::testing::write_file(ruk::compiled_listing_name(area), bytes);
  }
  ruk::testing::write_file(std::string(ruk::kAreaListName), list);
}

struct Figure {
  const char* what;
  std::vector<std::string> grep;
  std::string text;
};

}  // namespace

int main() {
  using ruk::bench::best_ms;
  return ruk::bench::in_scratch_directory("all_search_bench", [] {
    write_board();
    std::vector<std::string> files;
    for (long area = 1; area <= kAreas; ++area) files.push_back(ruk::compiled_listing_name(area));
    const Figure figures[] = {
        {"text no file holds (grep -c) ", {"grep", "-c", "QZXJVW"}, "QZXJVW"},
        {"a word in 1 of 5 (grep -ci)  ", {"grep", "-ci", "game"}, "game"},
    };
    std::printf("areas %ld of %ld records (%ld bytes)\n", kAreas, kRecords,
                kAreas * kRecords * static_cast<long>(ruk::kFileRecordSize));
    for (const Figure& f : figures) {
      std::vector<std::string> args = f.grep;
      args.insert(args.end(), files.begin(), files.end());
      const double grep_ms = best_ms([&] { ruk::bench::run_grep(args); });
      std::size_t hits = 0;
      const double search_ms = best_ms([&] {
        ruk::bench::BenchConsole console;
        bool stopped = false;
        hits = ruk::viewer::search_all_areas(console, kAreas, ruk::viewer::fold_upper(f.text),
                                             stopped, nullptr)
                   .size();
      });
      std::printf("%s grep %8.2f ms   search %8.2f ms (%zu found)   ratio %.2f (target 2)\n",
                  f.what, grep_ms, search_ms, hits, search_ms / grep_ms);
    }
  });
}
