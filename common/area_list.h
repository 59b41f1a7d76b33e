// The area list "Arealist.Dat": 44-byte area records, record n is area n.
//
// Written only by the Wildcat! compiler with /A; read by both compilers (name
// and header-line count of the area compiled) and by the viewer (all names).
#pragma once

#include <cstdint>
#include <string>

#include "record_file.h"

namespace ruk {

struct AreaRecord {
  char area_name[42];
  std::int16_t skip_lines;  // on disk: signed 16-bit little-endian at offset 42
};
static_assert(sizeof(AreaRecord) == 44, "an area record is 44 bytes");

inline constexpr std::size_t kAreaRecordSize = 44;

void encode(const AreaRecord& r, std::uint8_t out[kAreaRecordSize]);
AreaRecord decode_area_record(const std::uint8_t in[kAreaRecordSize]);

class AreaList {
 public:
  // For the compilers: the existing list, found whatever the case of its
  // name, or a new empty "Arealist.Dat".
  static AreaList open_for_update();
  // For the viewer: the existing list read-only; a missing one has length 0
  // and nothing is created.
  static AreaList open_read_only();

  // Record n; past the end all zero bytes (empty name, skip_lines 0).
  AreaRecord read(long n);
  void write(long n, const AreaRecord& r);
  std::uint64_t length() { return file_.length(); }
  long count() { return file_.count(); }
  void flush() { file_.flush(); }
  void close() { file_.close(); }

 private:
  explicit AreaList(RecordFile file) : file_(std::move(file)) {}
  RecordFile file_;
};

}  // namespace ruk
