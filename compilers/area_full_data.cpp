#include "area_full_data.h"

#include <ctime>

#include "fixed_text.h"
#include "short_name.h"

namespace ruk {

namespace {

// The day of `seconds` since 1970 in the local time of the compiling
// machine, as a sysop reads a listing's dates.
std::optional<CalendarDate> local_day(std::time_t seconds) {
  std::tm t{};
  if (::localtime_r(&seconds, &t) == nullptr) return std::nullopt;
  return calendar_date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

}  // namespace

AreaFullData::AreaFullData(const BoardConfig& config, long area, std::string& note) {
  const auto it = config.file_directories.find(area);
  if (it == config.file_directories.end()) return;
  std::string refusal;
  directory_ = AreaDirectory::open(it->second, refusal);
  if (!directory_)
    note = "area " + std::to_string(area) + ": files = " + it->second + ": " + refusal +
           "; the sizes and dates of its files on disk are not kept";
}

FullData AreaFullData::of_entry(const ReadLine& entry) const {
  FullData data;
  data.bytes = entry.bytes;
  data.listed = entry.full_date;
  data.added = entry.full_date;
  if (entry.full_name) data.name = std::string(entry.full_name->substr(0, kLongestFullName));
  if (!directory_) return data;
  std::string on_disk;
  const auto st = directory_->look_up(trim_right(view(entry.record.filename)), on_disk);
  if (!st) return data;
  data.bytes = static_cast<std::uint64_t>(st->st_size);
  data.added = local_day(st->st_mtim.tv_sec);
  data.added_time = static_cast<std::int64_t>(st->st_mtim.tv_sec);
  if (!fits_entry_name(on_disk)) {
    data.name = on_disk;
    data.name_source = NameSource::disk;
  }
  return data;
}

}  // namespace ruk
