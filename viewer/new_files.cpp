#include "new_files.h"

#include <optional>
#include <string>

#include "atomic_file.h"
#include "compiled_listing.h"
#include "full_data_file.h"
#include "keys.h"
#include "scan_date.h"

namespace ruk::viewer {

namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// The month and year of a record's date ("Mar 93"), as year * 12 + month;
// 0 for a date that gives none.
int month_of_record(const FileRecord& r) {
  static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* d = r.date;
  if (d[3] != ' ' || d[4] < '0' || d[4] > '9' || d[5] < '0' || d[5] > '9') return 0;
  for (int m = 0; m < 12; ++m) {
    if (d[0] == kMonths[3 * m] && d[1] == kMonths[3 * m + 1] && d[2] == kMonths[3 * m + 2])
      return year_of_two_digits((d[4] - '0') * 10 + (d[5] - '0')) * 12 + m + 1;
  }
  return 0;
}

// What a file counts as new by: the time, its day, its month.
struct Since {
  std::int64_t time;
  CalendarDate day;
  int month;  // year * 12 + month
};

// True for the first record of an entry: a name, not a filler.
bool is_entry(const FileRecord& r) {
  return !is_continuation(r) && !is_filler(r);
}

bool esc_waiting(Console& console) {
  for (Key k = console.read_key(); !k.is_none(); k = console.read_key())
    if (k == key::kEsc) return true;
  return false;
}

// The new entries of one area, appended to `out`; an area that cannot be
// read is passed over, as the search of all areas passes over it.
void scan_area(long area, const Since* since, NewFiles& out) {
  std::string refusal;
  std::optional<CompiledListing> listing = CompiledListing::open_if_readable(area, refusal);
  if (!listing) return;
  const long count = listing->count();
  if (count == 0) return;
  FullDataReader full = FullDataReader::open_beside(*listing);
  bool by_month = !full.present();
  for (long k = 1; k <= count; ++k) {
    const FileRecord r = listing->read(k);
    if (!is_entry(r)) continue;
    bool fresh = since == nullptr;
    if (!fresh && full.present()) {
      const FullData d = full.read(k, r);
      if (d.added_time) {
        fresh = *d.added_time >= since->time;
      } else if (d.added) {
        fresh = *d.added >= since->day;
      } else {
        by_month = true;
        fresh = month_of_record(r) >= since->month;
      }
    } else if (!fresh) {
      fresh = month_of_record(r) >= since->month;
    }
    if (fresh) out.hits.push_back({static_cast<std::int32_t>(area), static_cast<std::int32_t>(k)});
  }
  if (since && by_month) out.by_month = true;
}

}  // namespace

std::int64_t default_scan_from(std::int64_t now) {
  return now - kDefaultScanDays * kDaySeconds;
}

NewFiles scan_new_files(Console& console, long last_area, std::optional<std::int64_t> from,
                        void (*progress)(Screen&, long, long), bool confined) {
  NewFiles out;
  std::optional<Since> since;
  if (from) {
    const CalendarDate day = local_date(*from);
    since = Since{*from, day, day.year * 12 + day.month};
  }
  const std::unordered_map<long, std::string> files = listing_files_by_area();
  for (long area = 1; area <= last_area; ++area) {
    if (progress) progress(console.screen(), area, last_area);
    console.refresh();
    if (esc_waiting(console)) {
      out.stopped = true;
      break;
    }
    const auto it = files.find(area);
    if (it == files.end() || (confined && link_leads_out(it->second))) continue;
    scan_area(area, since ? &*since : nullptr, out);
  }
  return out;
}

}  // namespace ruk::viewer
