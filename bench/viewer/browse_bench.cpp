// Entering an area of 100,000 records (the totals pass) and a search through
// it that finds nothing, timed side by side with `grep -c` over the same
// file in the same run. Prints the times and the ratios; the target is
// within 3 x of grep.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "area_entry.h"
#include "area_list.h"
#include "bench_console.h"
#include "bench_support.h"
#include "compiled_listing.h"
#include "fixed_text.h"
#include "full_data.h"
#include "page.h"
#include "search.h"
#include "viewer_state.h"

namespace {

// Sets the listing's length, the count each entry must find and the byte total printed, so
// changing it here keeps all three in step.
constexpr long kRecords = 100000;
// No word, name or date written below contains this text, so both grep and the search must go
// through all the records.
constexpr const char* kAbsent = "QZXJVW";

// Area `area` of kRecords records; with `full`, each with its size in bytes
// in the full data beside it, which the totals pass then reads too.
void write_area(long area, bool full = false) {
  ruk::AreaList list = ruk::AreaList::open_for_update();
  ruk::AreaRecord a;
  ruk::assign(a.area_name, "Benchmark area");
  a.skip_lines = 0;
  list.write(area, a);
  list.close();

  static const char* const kWords[] = {"Utility",     "game",         "archive",
                                       "Text viewer", "Shareware",    "patch",
                                       "GIF picture", "modem script", "BBS door"};
  ruk::CompiledListingWriter l = ruk::CompiledListingWriter::replace(
      area, full ? ruk::FullDataFile::written : ruk::FullDataFile::none);
  for (long k = 1; k <= kRecords; ++k) {
    ruk::FileRecord r;
    ruk::assign(r.filename, "FILE" + std::to_string(k) + ".ZIP");
    // Sizes run from 1 to 2000 and then repeat: k = 1999 gives 2000, k = 2000 gives 1. With at
    // most four digits, the subtraction in the padding below cannot wrap around, and "2" becomes
    // three blanks and a 2.
    const std::string size = std::to_string(1 + k % 2000);
    ruk::assign(r.size_text, std::string(4 - size.size(), ' ') + size);
    ruk::assign(r.date, "Mar 93");
    // The first word changes with each record and the second every nine, so a pair comes back
    // after 81 records. For k = 10 both indexes are 1, giving "game number 10, a game for
    // callers".
    ruk::assign(r.description, std::string(kWords[k % 9]) + " number " + std::to_string(k) +
                                   ", a " + kWords[(k / 9) % 9] + " for callers");
    r.dl_factor = static_cast<std::int16_t>(1 + k % 2000);
    if (full) {
      ruk::FullData data;
      data.bytes = static_cast<std::uint64_t>(1 + k % 2000) * 1000;
      l.append(r, data);
    } else {
      l.append(r);
    }
  }
  l.close();
}

}  // namespace

int main() {
  using ruk::bench::best_ms;
  return ruk::bench::in_scratch_directory("browse_bench", [] {
    write_area(1);
    write_area(2, true);
    const std::string file = ruk::CompiledListing::open_read_only(1).path();
    const double grep_ms = best_ms([&] { ruk::bench::run_grep({"grep", "-c", kAbsent, file}); });

    std::size_t enter_bytes = 0;
    // Console and viewer are built anew in each run, so every run starts from a blank screen and
    // pays for opening the area list, the totals pass and the first page.
    const auto enter = [&](long area) {
      return best_ms([&] {
        ruk::bench::BenchConsole console;
        ruk::viewer::ViewerState viewer(ruk::AreaList::open_read_only());
        viewer.current_area = area;
        ruk::viewer::BrowserState state = ruk::viewer::enter_area(console, viewer);
        ruk::viewer::draw_page(console, viewer, state);
        console.present();
        // A short count would make the time meaningless; the exception ends the benchmark with
        // status 1.
        if (state.real.count() != kRecords) throw std::runtime_error("wrong record count");
        if (area == 1) enter_bytes = console.bytes();
      });
    };
    const double enter_ms = enter(1);
    // Compared below with the same grep time, which was taken over area 1's listing and reads no
    // full data.
    const double enter_full_ms = enter(2);

    ruk::bench::BenchConsole console;
    ruk::viewer::ViewerState viewer(ruk::AreaList::open_read_only());
    // Entered once, outside the timing, so that the figure below holds the search alone.
    ruk::viewer::BrowserState state = ruk::viewer::enter_area(console, viewer);
    const std::string folded = ruk::viewer::fold_upper(kAbsent);
    const double search_ms = best_ms([&] {
      // Zero means no record matched. A hit could end the search early and flatter its time, so it
      // counts as a failure.
      if (ruk::viewer::search_records(console, state, 1, folded) != 0)
        throw std::runtime_error("the search found something");
    });

    std::printf("records                       %ld (%ld bytes)\n", kRecords,
                kRecords * static_cast<long>(ruk::kFileRecordSize));
    std::printf("grep -c, whole file           %8.2f ms\n", grep_ms);
    std::printf("entering the area             %8.2f ms   ratio to grep %.2f (target 3)\n",
                enter_ms, enter_ms / grep_ms);
    std::printf("entering, with its full data  %8.2f ms   ratio to grep %.2f (target 3)\n",
                enter_full_ms, enter_full_ms / grep_ms);
    std::printf("search finding nothing        %8.2f ms   ratio to grep %.2f (target 3)\n",
                search_ms, search_ms / grep_ms);
    std::printf("terminal bytes while entering %zu (from a blank terminal)\n", enter_bytes);
  });
}
