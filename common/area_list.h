// The area list "Arealist.Dat": 44-byte area records, record n is area n.
//
// Written only by the Wildcat! compiler with /A; read by both compilers (name
// and header-line count of the area compiled) and by the viewer (all names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record_file.h"

namespace ruk {

struct AreaRecord {
  char area_name[42];
  std::int16_t skip_lines;  // on disk: signed 16-bit little-endian at offset 42
};
static_assert(sizeof(AreaRecord) == 44, "an area record is 44 bytes");

inline constexpr std::size_t kAreaRecordSize = 44;

// Area numbers run from 1 to this: the largest a 16-bit signed record number
// holds. A larger one is failure 6 (overflow), 0 or less failure 63.
inline constexpr long kMaxAreaNumber = 32767;

void encode(const AreaRecord& r, std::uint8_t out[kAreaRecordSize]);
AreaRecord decode_area_record(const std::uint8_t in[kAreaRecordSize]);

class AreaList {
 public:
  // For the compiler that writes names (/A): the existing list, found
  // whatever the case of its name, or none. It must be a regular file that
  // can be written; it is read at once and then changed in memory only.
  // close() writes it in full under a temporary name and renames it over
  // the old one (atomic_file.h), once; without close() (a failure) the file
  // stays as it was. Nothing is written when no record was.
  static AreaList open_for_update();
  // For the viewer and a compiler that only reads: the existing list
  // read-only; a missing one has length 0 and nothing is created.
  static AreaList open_read_only();

  ~AreaList();
  AreaList(AreaList&& other) noexcept;
  AreaList& operator=(AreaList&&) = delete;
  AreaList(const AreaList&) = delete;
  AreaList& operator=(const AreaList&) = delete;

  // Record n; past the end all zero bytes (empty name, skip_lines 0).
  AreaRecord read(long n);
  // Record n (1 to kMaxAreaNumber); records between the old end and n are
  // zero bytes.
  void write(long n, const AreaRecord& r);
  std::uint64_t length();
  long count() { return static_cast<long>(length() / kAreaRecordSize); }
  void close();

 private:
  AreaList() = default;

  bool updating_ = false;
  std::optional<RecordFile> file_;  // read-only: the list; updating: unused
  // Updating: the path written at close(), the file as it was (-1 when
  // there was none) and its first bytes, those of areas 1 to
  // kMaxAreaNumber, which writes change. Bytes past them are copied from
  // the old file when it is written out.
  std::string path_;
  int old_fd_ = -1;
  std::uint64_t old_length_ = 0;
  std::vector<std::uint8_t> bytes_;
  bool changed_ = false;
};

}  // namespace ruk
