// Each record's full data: what the 80-byte record of a compiled listing
// cannot hold, in a file beside it, the listing's name + ".full" ("Dir5a"
// has "Dir5a.full", matched without regard to case like every data file).
//
// For record k it keeps the size in bytes, the listing's date with its day
// and four-digit year, the day the board got the file, and the whole name
// where the record's 12 characters cut it or stand for a longer name on
// disk. Each part is there only where the compile knew it.
//
// The file is written by the compile of the area, beside the listing, and
// replaced by a rename like it. It names the listing it belongs to by that
// file's identity (file_identity.h), and every entry carries a check of its
// record's name, size and date fields: a reader uses the file only when it
// belongs to the listing it has open, and an entry only for the record it
// was written for. So a listing compiled before the file existed, a file
// left by another compile, or one whose listing was compiled again since
// reads as no full data, and the record as it always read.
//
// Layout (little-endian numbers, offsets in bytes):
//
//   header, 64 bytes
//      0  8  magic "RUKFULL" and 0x1A
//      8  2  version, 1
//     10  2  entry size, 24
//     12  4  header size, 64
//     16  8  records: the listing's record count
//     24  8  the listing's device       the listing's identity
//     32  8  the listing's inode        when it was finished, taken
//     40  8  the listing's size         before its rename (which
//     48  8  its mtime, seconds         keeps it)
//     56  4  its mtime, nanoseconds
//     60  4  zero
//   entries, one per record, record k at 64 + (k - 1) x 24
//      0  8  size in bytes; all ones for none
//      8  4  check of the record (record_check())
//     12  4  the listing's date: year (2), month (1), day (1); 0 for none
//     16  4  the day the board got it: year, month, day; 0 for none
//     20  4  where the record's extra starts in the extras; all ones for none
//   extras, from 64 + records x 24 to the end, one for each record that has
//   a file's mtime or a whole name, in record order:
//      0  8  the file's mtime, seconds since 1970 (UTC, signed); the
//            lowest number (-2^63) for none
//      8  1  the whole name: 0 none, 1 the listing's text, 2 the name on disk
//      9  1  the name's length, at most 255
//     10     the name's bytes
//
// The entries are small because a compile writes one per line: 24 bytes
// beside the 80 of the record.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "calendar_date.h"
#include "file_identity.h"

namespace ruk {

inline constexpr char kFullDataSuffix[] = ".full";
inline constexpr char kFullDataMagic[8] = {'R', 'U', 'K', 'F', 'U', 'L', 'L', 0x1A};
inline constexpr std::uint16_t kFullDataVersion = 1;
inline constexpr std::size_t kFullDataHeaderSize = 64;
inline constexpr std::size_t kFullDataEntrySize = 24;
// A file name on disk has at most 255 bytes (NAME_MAX); a longer "name" a
// listing holds is no file's, and is kept cut to that length.
inline constexpr std::size_t kLongestFullName = 255;

/// Where the whole name of a record comes from, and so its bytes' meaning.
enum class NameSource : std::uint8_t {
  listing,  // the listing's text, code page 437, where the record cut it
  disk,     // the file's name in its area's directory, as the file system has it
};

/// What the compile knew of the file of one record beyond the record.
struct FullData {
  /// The size in bytes, from the listing's byte count or the file on disk.
  std::optional<std::uint64_t> bytes;
  /// The listing's date, with its day and whole year.
  std::optional<CalendarDate> listed;
  /// The day the board got the file: the day of the file's mtime where the
  /// area's directory holds it (in the compiling machine's local time),
  /// else the listing's date.
  std::optional<CalendarDate> added;
  /// The file's mtime, seconds since 1970 (UTC), where `added` comes from it.
  std::optional<std::int64_t> added_time;
  /// The whole name; empty where the record's 12 characters hold it.
  std::string name;
  NameSource name_source = NameSource::listing;

  /// True when nothing is known beyond the record.
  bool empty() const { return !bytes && !listed && !added && !added_time && name.empty(); }
  friend bool operator==(const FullData&, const FullData&) = default;
};

/// The full data file's name beside the compiled listing named `listing`
/// (a path): `listing` + ".full".
std::string full_data_name(const std::string& listing);

namespace detail {

// The record's bytes the check covers: the name, size and date fields
// (offsets 0 to 24) and the download factor (78, 79). A description edited
// between two compiles changes nothing the full data says.
inline constexpr std::size_t kCheckedFront = 25;
inline constexpr std::size_t kCheckedFactorAt = 78;

// FNV-1a over 64-bit words rather than bytes (four steps for a record, so
// that a compile hardly feels it), folded to 32 bits at the end: two
// records that differ share a check once in four billion.
inline constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Eight bytes as a number, the first the lowest, whatever the machine: one
// load where the machine is little-endian.
inline std::uint64_t word_at(const std::uint8_t* p) {
  std::uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&w, p, sizeof w);
  } else {
    for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
  }
  return w;
}

inline std::uint64_t fnv_mix(std::uint64_t h, std::uint64_t word) {
  return (h ^ word) * kFnvPrime;
}

}  // namespace detail

/// The check of a record's 80 bytes that its entry carries: a hash of its
/// name, size and date fields and its download factor (the fields the full
/// data speaks of), so that an entry is never joined to another file's
/// record. Inline: a compile takes one per line.
inline std::uint32_t record_check(const std::uint8_t* record) {
  using namespace detail;
  static_assert(kCheckedFront == 3 * 8 + 1, "three words and one byte");
  std::uint64_t h = kFnvBasis;
  h = fnv_mix(h, word_at(record));
  h = fnv_mix(h, word_at(record + 8));
  h = fnv_mix(h, word_at(record + 16));
  h = fnv_mix(h, std::uint64_t{record[24]} | std::uint64_t{record[kCheckedFactorAt]} << 8 |
                     std::uint64_t{record[kCheckedFactorAt + 1]} << 16);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace ruk
