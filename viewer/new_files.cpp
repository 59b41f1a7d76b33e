#include "new_files.h"

#include <dirent.h>

#include <charconv>
#include <memory>

#include "atomic_file.h"
#include "compiled_listing.h"
#include "file_identity.h"
#include "file_names.h"
#include "full_data_file.h"
#include "keys.h"
#include "listing_forms.h"
#include "scan_date.h"

namespace ruk::viewer {

namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// Where a record's fields lie (compiled_listing.h).
constexpr std::size_t kNameSize = 12, kDateAt = 17;

// The month and year of a record's date ("Mar 93"), as year * 12 + month;
// 0 for a date that gives none.
int month_of_record(const char* record) {
  const char* d = record + kDateAt;
  if (d[3] != ' ' || d[4] < '0' || d[4] > '9' || d[5] < '0' || d[5] > '9') return 0;
  const int month = months::of_abbreviation(std::string_view(d, 3));
  if (month == 0) return 0;
  return year_of_two_digits((d[4] - '0') * 10 + (d[5] - '0')) * 12 + month;
}

// What a file counts as new by: the time, its day, its month.
struct Since {
  std::int64_t time;
  CalendarDate day;
  int month;  // year * 12 + month
};

// True for the first record of an entry: a name, not a filler (0xA8 and
// blanks) and not a continuation (a blank name).
bool is_entry(const char* record) {
  std::size_t blanks = 1;
  while (blanks < kNameSize && record[blanks] == ' ') ++blanks;
  if (blanks < kNameSize) return true;
  return record[0] != ' ' && static_cast<unsigned char>(record[0]) != kFillerMark;
}

bool esc_waiting(Console& console) {
  for (Key k = console.read_key(); !k.is_none(); k = console.read_key())
    if (k == key::kEsc) return true;
  return false;
}

// The full data files of the current directory by area: "Dir" + n + "a"
// + ".full" in any case, as one pass over the directory finds them.
std::unordered_map<long, std::string> full_data_files_by_area() {
  std::unordered_map<long, std::string> files;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("."), ::closedir);
  if (!d) return files;
  constexpr std::string_view kSuffix = kFullDataSuffix;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    if (name.size() < 5 + kSuffix.size() || name.size() > 9 + kSuffix.size() ||
        !same_name_ignoring_case(name.substr(name.size() - kSuffix.size()), kSuffix) ||
        !same_name_ignoring_case(name.substr(0, 3), "Dir"))
      continue;
    const std::string_view stem = name.substr(3, name.size() - kSuffix.size() - 4);
    if (!same_name_ignoring_case(name.substr(name.size() - kSuffix.size() - 1, 1), "a")) continue;
    long area = 0;
    const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), area);
    if (ec != std::errc() || end != stem.data() + stem.size() || stem[0] == '0') continue;
    files.emplace(area, std::string(name));
  }
  return files;
}

// True when the file of an entry with full data `added` (nothing known:
// the record's month and year decide, and `by_month` is set) is new.
bool is_new(const FullDataReader::Added& added, const char* record, const Since& since,
            bool& by_month) {
  if (added.time) return *added.time >= since.time;
  if (added.day) return *added.day >= since.day;
  by_month = true;
  return month_of_record(record) >= since.month;
}

// The new entries of area `area`'s listing at `path` (its full data at
// `full_path`, or "" for none), appended to `out`.
void scan_area(long area, const std::string& path, const std::string& full_path, const Since* since,
               std::vector<char>& buffer, NewFiles& out) {
  std::optional<FullDataReader> full;
  const auto opened = [&](const struct stat& st) {
    if (since && !full_path.empty())
      full.emplace(FullDataReader::open_file(full_path, identity_of(st),
                                             static_cast<long>(st.st_size / kFileRecordSize)));
  };
  bool by_month = false;
  std::vector<FullDataReader::Added> added;
  read_listing(path, buffer, opened, [&](long before, long records) {
    if (full) {
      full->added_in_order(before + 1, records,
                           reinterpret_cast<const std::uint8_t*>(buffer.data()), added);
    } else {
      added.assign(static_cast<std::size_t>(records), {});
    }
    for (long i = 0; i < records; ++i) {
      const char* record = buffer.data() + static_cast<std::size_t>(i) * kFileRecordSize;
      if (!is_entry(record)) continue;
      if (since && !is_new(added[static_cast<std::size_t>(i)], record, *since, by_month)) continue;
      out.hits.push_back(
          {static_cast<std::int32_t>(area), static_cast<std::int32_t>(before + i + 1)});
    }
  });
  if (by_month) out.by_month = true;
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
  const std::unordered_map<long, std::string> full_files = full_data_files_by_area();
  std::vector<char> buffer;
  for (long area = 1; area <= last_area; ++area) {
    if (progress) progress(console.screen(), area, last_area);
    console.refresh();
    if (esc_waiting(console)) {
      out.stopped = true;
      break;
    }
    const auto it = files.find(area);
    if (it == files.end() || (confined && link_leads_out(it->second))) continue;
    const auto full = full_files.find(area);
    scan_area(area, it->second, full == full_files.end() ? std::string() : full->second,
              since ? &*since : nullptr, buffer, out);
  }
  return out;
}

}  // namespace ruk::viewer
