// The compiled listing of one file area: "Dir" + n + "a", a plain sequence of
// 80-byte file records, record k at byte (k - 1) x 80, no header or trailer.
//
// Written by the compilers (each area anew, records 1, 2, 3 ... in listing
// order, into a new file that replaces the old one as a whole when the area
// is closed: CompiledListingWriter); read by the viewer and rukarea
// (CompiledListing).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_names.h"
#include "record_reader.h"
#include "record_writer.h"

namespace ruk {

// One file record. Text fields are code page 437, blank padded, never
// terminated. dl_factor is the size in whole kilobytes; on disk it is a
// signed 16-bit little-endian integer at offset 78.
struct FileRecord {
  char filename[12];
  char size_text[5];
  char date[8];
  char description[53];
  std::int16_t dl_factor;
};
static_assert(sizeof(FileRecord) == 80, "a file record is 80 bytes");

inline constexpr std::size_t kFileRecordSize = 80;

// The characters of a record's description that the browser shows with its
// date column on (the fewest it ever shows): text wrapped to this width is
// read whole on every screen.
inline constexpr std::size_t kDescriptionShownWidth = 42;
inline constexpr unsigned char kFillerMark = 0xA8;

// All text fields blank, dl_factor 0.
FileRecord blank_file_record();
// A record that holds no file: 0xA8 then blanks in every text field.
FileRecord filler_record();
// A filler record is one whose filename, trailing blanks removed, is exactly 0xA8.
bool is_filler(const FileRecord& r);
// A record with a blank filename continues the description of the one before.
bool is_continuation(const FileRecord& r);
/// True when `r` begins a file entry of its own: a record that is neither a
/// filler nor a continuation, or a continuation with no entry before it to
/// carry on (`after_an_entry` false). The viewer counts, moves and tags by
/// these entries, and rukarea's file count is theirs.
bool starts_entry(const FileRecord& r, bool after_an_entry);
/// The file entries (starts_entry()) of the area's compiled listing as it
/// stands: 0 for a missing one or one that cannot be read.
long compiled_entries(long area);

// Inline: a compiler encodes a record per listing line. Where the fields lie
// in memory as on disk (little-endian, no padding) that is one copy of 80
// bytes, fewer moves than one per field; elsewhere field by field.
inline void encode(const FileRecord& r, std::uint8_t out[kFileRecordSize]) {
  if constexpr (std::endian::native == std::endian::little &&
                offsetof(FileRecord, size_text) == 12 && offsetof(FileRecord, date) == 17 &&
                offsetof(FileRecord, description) == 25 && offsetof(FileRecord, dl_factor) == 78) {
    std::memcpy(out, &r, kFileRecordSize);
    return;
  }
  std::memcpy(out + 0, r.filename, 12);
  std::memcpy(out + 12, r.size_text, 5);
  std::memcpy(out + 17, r.date, 8);
  std::memcpy(out + 25, r.description, 53);
  auto v = static_cast<std::uint16_t>(r.dl_factor);
  if constexpr (std::endian::native == std::endian::big)
    v = static_cast<std::uint16_t>(v << 8 | v >> 8);
  std::memcpy(out + 78, &v, 2);
}

FileRecord decode_file_record(const std::uint8_t in[kFileRecordSize]);

// The compiled listing of an area as it is read.
class CompiledListing {
 public:
  // The area's existing file, found whatever its case, opened read-only; a
  // missing file is an empty listing and nothing is created.
  static CompiledListing open_read_only(long area);
  /// The same, for a reader that goes on without an area that cannot be
  /// read: nothing where the file is there but cannot be opened (no
  /// permission, not a regular file ...), with `refusal` saying why.
  /// Nothing is raised.
  static std::optional<CompiledListing> open_if_readable(long area, std::string& refusal);

  // Record k (from 1); zero bytes past the end.
  FileRecord read(long k);
  long count() const { return file_.count(); }
  /// The identity of the file as opened, which its full data must name
  /// (full_data.h).
  const FileIdentity& identity() const { return file_.identity(); }
  // Closes the file; a later read reads zeros.
  void close() { file_.close(); }
  // The name the listing has (or would have, for a missing one).
  const std::string& path() const { return file_.path(); }

 private:
  explicit CompiledListing(RecordReader file) : file_(std::move(file)) {}
  RecordReader file_;
};

struct FullData;
class FullDataWriter;

/// Whether a new compiled listing gets its full data file (full_data.h).
enum class FullDataFile : std::uint8_t { none, written };

// A compiler's new compiled listing of an area, written record after record
// beside the old one.
class CompiledListingWriter {
 public:
  // A new, empty compiled listing of the area. close() puts it in place of
  // the old file under the name that file has ("DIR5A" stays "DIR5A"; "Dir"
  // + n + "a" for a new one) and removes other spellings of the name, which
  // would shadow it for a reader. Destroyed without close(), it leaves every
  // file as it was. `names` is the run's view of the directory. With
  // `full_data` written, the listing's full data file is written beside it
  // under the listing's name + ".full" and put in place right after it.
  static CompiledListingWriter replace(long area, DataFileNames& names,
                                       FullDataFile full_data = FullDataFile::none);
  // The same with a look at the directory of its own (for a single file).
  static CompiledListingWriter replace(long area, FullDataFile full_data = FullDataFile::none);

  CompiledListingWriter(CompiledListingWriter&&) noexcept;
  CompiledListingWriter& operator=(CompiledListingWriter&&) noexcept;
  ~CompiledListingWriter();

  // The next record, encoded straight into the file's write buffer; its
  // full data, where written, is empty.
  void append(const FileRecord& r);
  /// The next record and what the compile knew of its file beyond it.
  void append(const FileRecord& r, const FullData& data);
  long count() const { return file_.count(); }
  void close();
  // The name the listing will have.
  const std::string& path() const { return file_.path(); }

 private:
  explicit CompiledListingWriter(RecordWriter file);
  RecordWriter file_;
  std::unique_ptr<FullDataWriter> full_;  // null when none is written
  // The name a compiler spells, and the other spellings removed once the
  // new file is in place.
  std::string name_;
  std::vector<std::string> shadows_;
  DataFileNames* names_ = nullptr;
};

}  // namespace ruk
