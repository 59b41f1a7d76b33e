/*
 * Supplements a listing's entries with what their files on disk say. The constructor opens the
 * area's directory once, and each entry's name is then looked up in it. add_file_data() puts the
 * file's data over the line's, while fill_blanks() writes only into record fields that are blank.
 */
#include "area_full_data.h"

#include <cstring>
#include <ctime>

#include "entry_fields.h"
#include "fixed_text.h"
#include "short_name.h"
#include "size_text.h"

namespace ruk {

namespace {

// The day of `seconds` since 1970 in the local time of the compiling
// machine, as a sysop reads a listing's dates.
std::optional<CalendarDate> local_day(std::time_t seconds) {
  std::tm t{};
  if (::localtime_r(&seconds, &t) == nullptr) return std::nullopt;
  // tm counts years from 1900 and months from 0: 95 and 0 become 1995 and 1.
  return calendar_date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

bool blank(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

AreaFullData::DiskFill AreaFullData::fill_blanks(FileRecord& record) const {
  const bool no_size = blank(view(record.size_text));
  const bool no_date = blank(view(record.date));
  // Tested before the lookup, so a complete record costs no search of the directory.
  if (!directory_ || (!no_size && !no_date)) return DiskFill::not_needed;
  std::string on_disk;
  const auto st = directory_->look_up(trim_right(view(record.filename)), on_disk);
  if (!st) return DiskFill::not_found;
  if (no_size) {
    const SizeField s = size_field_of_bytes(static_cast<long long>(st->st_size));
    std::memcpy(record.size_text, s.text, sizeof s.text);
    // The factor comes from the same conversion as the text and is set with it, so the two agree.
    record.dl_factor = s.dl_factor;
  }
  const std::optional<CalendarDate> day = local_day(st->st_mtim.tv_sec);
  if (no_date && day)
    assign(record.date, fields::record_date({day->month, day->year % 100, day->day, day->year}));
  return DiskFill::taken;
}

AreaFullData::AreaFullData(const BoardConfig& config, long area, std::string& note) {
  const auto it = config.file_directories.find(area);
  // An area without a directory is no failure: `note` stays as it was and `directory_` empty.
  if (it == config.file_directories.end()) return;
  std::string refusal;
  directory_ = AreaDirectory::open(it->second, refusal);
  if (!directory_)
    note = "area " + std::to_string(area) + ": files = " + it->second + ": " + refusal +
           "; the sizes and dates of its files on disk are not kept";
}

void AreaFullData::add_file_data(const ReadLine& entry, FullData& data) const {
  std::string on_disk;
  // Dereferenced untested: of_entry() calls this only when `directory_` is set.
  const auto st = directory_->look_up(trim_right(view(entry.record.filename)), on_disk);
  if (!st) return;
  data.bytes = static_cast<std::uint64_t>(st->st_size);
  data.added = local_day(st->st_mtim.tv_sec);
  data.added_time = static_cast<std::int64_t>(st->st_mtim.tv_sec);
  // A name that fits an entry leaves the listing's name and source in place.
  if (!fits_entry_name(on_disk)) {
    data.name = on_disk;
    data.name_source = NameSource::disk;
  }
}

}  // namespace ruk
