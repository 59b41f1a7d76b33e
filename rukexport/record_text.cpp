/*
 * Derives what the export formats print for an entry: UTF-8 text, byte sizes and dates. For the
 * size and the listing date, a value in the entry's details wins over the record's own fields,
 * which give only whole K and a month without a day. Day 0 marks such a date, and both date
 * formatters test for it. Area summaries use the same fallbacks, so they agree with the values
 * given per file.
 */
#include "record_text.h"

#include "calendar_date.h"
#include "cp437.h"
#include "listing_forms.h"
#include "size_text.h"

namespace ruk::exporter {

namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}

void two_digits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string utf8_of_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F)
      out += c;
    else
      append_utf8(out, cp437_to_unicode(code));
  }
  return out;
}

std::string line_safe(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

std::optional<FileDate> record_date(std::string_view date_field) {
  // The length test comes first, as it keeps the indexing below in range. Anything after the sixth
  // character is ignored.
  if (date_field.size() < 6 || date_field[3] != ' ' || !digit(date_field[4]) ||
      !digit(date_field[5]))
    return std::nullopt;
  const int month = months::of_abbreviation(date_field.substr(0, 3));
  if (month == 0) return std::nullopt;
  const int yy = (date_field[4] - '0') * 10 + (date_field[5] - '0');
  return FileDate{year_of_two_digits(yy), month, 0};
}

FileDate file_date(const CalendarDate& day) {
  return {day.year, day.month, day.day};
}

std::string iso_date(const FileDate& date) {
  std::string out = std::to_string(date.year) + "-";
  two_digits(out, date.month);
  if (date.day > 0) {
    out += '-';
    two_digits(out, date.day);
  }
  return out;
}

std::string listing_date(const FileDate& date) {
  return dates::month_first(date.month, date.day > 0 ? date.day : 1, date.year,
                            dates::kWildcatSeparator);
}

EntrySize entry_size(const Entry& entry) {
  if (entry.details.bytes) return {*entry.details.bytes, true};
  const long k = size_kilobytes(view(entry.fields.size_text), entry.fields.dl_factor);
  // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size. 219
  // K gives 224,256 bytes, marked as not exact.
  return {static_cast<std::uint64_t>(k > 0 ? k : 0) * 1024, false};
}

std::optional<FileDate> entry_date(const Entry& entry) {
  if (entry.details.listed) return file_date(*entry.details.listed);
  return record_date(view(entry.fields.date));
}

std::optional<FileDate> added_date(const Entry& entry) {
  if (entry.details.added) return file_date(*entry.details.added);
  return std::nullopt;
}

std::string full_name_utf8(const Entry& entry) {
  // A name from the disk is passed on byte for byte, so it may not be valid UTF-8; other names are
  // converted from code page 437.
  if (entry.details.name_source == NameSource::disk) return entry.details.name;
  return utf8_of_cp437(entry.details.name);
}

void add_to_summary(AreaSummary& summary, const Entry& entry) {
  ++summary.files;
  summary.bytes += entry_size(entry).bytes;
  const auto date = entry_date(entry);
  // An entry without a date still counts in files and bytes but leaves the newest date alone.
  if (date && (!summary.newest || *summary.newest < *date)) summary.newest = date;
}

}  // namespace ruk::exporter
