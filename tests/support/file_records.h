// Records as tests build them: compiled-listing and area-list records field by
// field (each text cut or padded with blanks to its width, as the record files
// store it), the raw bytes a compiler is expected to write, and the data
// files the viewer reads written in the current directory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "compiled_listing.h"
#include "file_names.h"
#include "fixed_text.h"
#include "test_files.h"

namespace ruk::testing {

inline FileRecord entry(std::string_view name, std::string_view size_text, std::string_view date,
                        std::string_view description, std::int16_t dl_factor = 0) {
  FileRecord r;
  assign(r.filename, name);
  assign(r.size_text, size_text);
  assign(r.date, date);
  assign(r.description, description);
  r.dl_factor = dl_factor;
  return r;
}

// "FILE<k>.ZIP", right-aligned size k, "Mar 93", "Entry <k>", factor k.
inline FileRecord numbered(long k) {
  std::string size = std::to_string(k);
  size = std::string(4 - std::min<std::size_t>(4, size.size()), ' ') + size;
  return entry("FILE" + std::to_string(k) + ".ZIP", size, "Mar 93", "Entry " + std::to_string(k),
               static_cast<std::int16_t>(k));
}

inline std::vector<FileRecord> numbered_records(long n) {
  std::vector<FileRecord> v;
  for (long k = 1; k <= n; ++k) v.push_back(numbered(k));
  return v;
}

// ---- expected bytes ------------------------------------------------------

// Text padded with blanks (or cut) to `width`.
inline std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string le16(int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// The 80 bytes of a file record.
inline std::string record(const std::string& filename, const std::string& size_text,
                          const std::string& date, const std::string& description, int dl_factor) {
  return pad(filename, 12) + pad(size_text, 5) + pad(date, 8) + pad(description, 53) +
         le16(dl_factor);
}

inline std::string filler() {
  return record("\xA8", "\xA8", "\xA8", "\xA8", 0);
}

// The 44 bytes of an area record.
inline std::string area_record(const std::string& name, int skip_lines) {
  return pad(name, 42) + le16(skip_lines);
}

// ---- data files ----------------------------------------------------------

// "Dir" + area + "a" holding `records`.
inline void write_listing(long area, const std::vector<FileRecord>& records) {
  std::string bytes;
  for (const FileRecord& r : records) {
    std::uint8_t buf[kFileRecordSize];
    encode(r, buf);
    bytes.append(reinterpret_cast<const char*>(buf), kFileRecordSize);
  }
  write_file(compiled_listing_name(area), bytes);
}

// "Arealist.Dat" with one record per name (no header lines), then `tail` raw
// bytes (a cut record, say).
inline void write_area_list(const std::vector<std::string>& names, const std::string& tail = "") {
  std::string bytes;
  for (const std::string& name : names) {
    AreaRecord r;
    assign(r.area_name, name);
    r.skip_lines = 0;
    std::uint8_t buf[kAreaRecordSize];
    encode(r, buf);
    bytes.append(reinterpret_cast<const char*>(buf), kAreaRecordSize);
  }
  write_file("Arealist.Dat", bytes + tail);
}

}  // namespace ruk::testing
