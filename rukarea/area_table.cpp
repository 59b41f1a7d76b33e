/*
 * Keeps the area list as one flat byte string and edits it in place, a record at a time. Reads
 * past the end give zero bytes, while the setters reach their record through record_bytes, which
 * first grows the string.
 */
#include "area_table.h"

#include <algorithm>
#include <cstring>

#include "fixed_text.h"

namespace ruk::area {

AreaRecord AreaTable::record(long n) const {
  // Zeroed first, so a record cut short by the end of the bytes reads as zero from there on.
  std::uint8_t raw[kAreaRecordSize] = {};
  const std::size_t at = static_cast<std::size_t>(n - 1) * kAreaRecordSize;
  if (at < bytes_.size())
    std::memcpy(raw, bytes_.data() + at, std::min(kAreaRecordSize, bytes_.size() - at));
  return decode_area_record(raw);
}

bool AreaTable::is_empty(long n) const {
  const std::size_t at = static_cast<std::size_t>(n - 1) * kAreaRecordSize;
  if (at >= bytes_.size()) return true;
  const std::string_view r = std::string_view(bytes_).substr(at, kAreaRecordSize);
  return std::all_of(r.begin(), r.end(), [](char c) { return c == '\0'; });
}

char* AreaTable::record_bytes(long n) {
  // With one record held and n = 3, the list grows from 44 to 132 bytes and record 2 is all zero.
  const std::size_t end = static_cast<std::size_t>(n) * kAreaRecordSize;
  if (bytes_.size() < end) bytes_.resize(end, '\0');
  return bytes_.data() + end - kAreaRecordSize;
}

void AreaTable::set_name(long n, std::string_view cp437_name) {
  char name[42];
  assign(name, cp437_name);
  std::memcpy(record_bytes(n), name, sizeof name);
}

void AreaTable::set_skip(long n, std::int16_t skip_lines) {
  AreaRecord r = record(n);
  r.skip_lines = skip_lines;
  std::uint8_t raw[kAreaRecordSize];
  encode(r, raw);
  // Only bytes 42 and 43 go back, so the name field stays as stored.
  std::memcpy(record_bytes(n) + 42, raw + 42, 2);
}

void AreaTable::clear(long n) {
  std::memset(record_bytes(n), 0, kAreaRecordSize);
}

// Needs at least one whole record. A partial record behind it goes too: 100 bytes become 44.
void AreaTable::remove_last() {
  bytes_.resize(static_cast<std::size_t>(count() - 1) * kAreaRecordSize);
}

}  // namespace ruk::area
