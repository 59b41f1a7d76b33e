#include "compiled_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"
#include "file_names.h"
#include "fixed_text.h"
#include "full_data_file.h"
#include "regular_file.h"

namespace ruk {

FileRecord blank_file_record() {
  FileRecord r;
  assign(r.filename, "");
  assign(r.size_text, "");
  assign(r.date, "");
  assign(r.description, "");
  r.dl_factor = 0;
  return r;
}

FileRecord filler_record() {
  const std::string_view mark("\xA8", 1);
  FileRecord r;
  assign(r.filename, mark);
  assign(r.size_text, mark);
  assign(r.date, mark);
  assign(r.description, mark);
  r.dl_factor = 0;
  return r;
}

bool is_filler(const FileRecord& r) {
  const std::string_view name = trim_right(view(r.filename));
  return name.size() == 1 && static_cast<unsigned char>(name[0]) == kFillerMark;
}

// A filler record is no continuation, since its mark keeps the filename from being blank.
bool is_continuation(const FileRecord& r) {
  return trim_right(view(r.filename)).empty();
}

bool starts_entry(const FileRecord& r, bool after_an_entry) {
  if (is_filler(r)) return false;
  return !is_continuation(r) || !after_an_entry;
}

FileRecord decode_file_record(const std::uint8_t in[kFileRecordSize]) {
  FileRecord r;
  std::memcpy(r.filename, in + 0, 12);
  std::memcpy(r.size_text, in + 12, 5);
  std::memcpy(r.date, in + 17, 8);
  std::memcpy(r.description, in + 25, 53);
  // Put together low byte first, whatever the machine's own order, then taken as signed: F0 D8 is
  // 0xD8F0, or 55536, which reads as -10000.
  r.dl_factor = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[78] | (in[79] << 8)));
  return r;
}

CompiledListingWriter::CompiledListingWriter(RecordWriter file) : file_(std::move(file)) {}
CompiledListingWriter::CompiledListingWriter(CompiledListingWriter&&) noexcept = default;
CompiledListingWriter& CompiledListingWriter::operator=(CompiledListingWriter&&) noexcept = default;
CompiledListingWriter::~CompiledListingWriter() = default;

CompiledListingWriter CompiledListingWriter::replace(long area, DataFileNames& names,
                                                     FullDataFile full_data) {
  const std::string name = compiled_listing_name(area);
  std::vector<std::string> shadows;
  const std::string place = names.place_of(name, shadows);
  CompiledListingWriter listing(RecordWriter(place, kFileRecordSize));
  listing.name_ = name;
  listing.shadows_ = std::move(shadows);
  listing.names_ = &names;
  if (full_data == FullDataFile::written)
    listing.full_ = std::make_unique<FullDataWriter>(full_data_name(place));
  return listing;
}

CompiledListingWriter CompiledListingWriter::replace(long area, FullDataFile full_data) {
  DataFileNames names;
  CompiledListingWriter listing = replace(area, names, full_data);
  listing.names_ = nullptr;  // a look of its own, gone with this call
  return listing;
}

namespace {

// The full data of a record the compile knew nothing more of.
const FullData kNothingMore;

}  // namespace

void CompiledListingWriter::append(const FileRecord& r) {
  std::uint8_t* const space = file_.next_space();
  encode(r, space);
  if (full_) full_->append(space, kNothingMore);
}

void CompiledListingWriter::append(const FileRecord& r, const FullData& data) {
  std::uint8_t* const space = file_.next_space();
  encode(r, space);
  if (full_) full_->append(space, data);
}

void CompiledListingWriter::close() {
  file_.close();
  // The full data names the listing as it now stands, so that a reader
  // never joins these records to another compile's data: between the two
  // renames it finds the old file, which names the old listing, and reads
  // no full data.
  if (full_) {
    full_->close(file_.identity());
    full_.reset();
  }
  // The new file is in place; only now can the other spellings go, so a
  // failure before this point leaves all of them as they were.
  for (const std::string& old : shadows_)
    if (::unlink(old.c_str()) != 0 && errno != ENOENT) fail_errno(errno, "delete " + old, old);
  shadows_.clear();
  if (names_) names_->replaced(name_, file_.path());
  names_ = nullptr;
}

CompiledListing CompiledListing::open_read_only(long area) {
  const std::string name = compiled_listing_name(area);
  const auto found = find_ignoring_case(name);
  // With no file found, the reader gets the name a compiler would spell, so path() still has one
  // to give.
  return CompiledListing(RecordReader(found.value_or(name), kFileRecordSize));
}

std::optional<CompiledListing> CompiledListing::open_if_readable(long area, std::string& refusal) {
  const std::string name = compiled_listing_name(area);
  std::string path = find_ignoring_case(name).value_or(name);
  struct stat st {};
  const int fd = open_readable_or_refuse(path, st, refusal);
  if (fd < 0 && !refusal.empty()) return std::nullopt;
  return CompiledListing(RecordReader(std::move(path), kFileRecordSize, fd, st));
}

long compiled_entries(long area) {
  std::string refusal;
  std::optional<CompiledListing> listing = CompiledListing::open_if_readable(area, refusal);
  if (!listing) return 0;
  long entries = 0;
  const long count = listing->count();
  for (long k = 1; k <= count; ++k)
    if (starts_entry(listing->read(k), entries > 0)) ++entries;
  return entries;
}

FileRecord CompiledListing::read(long k) {
  std::uint8_t buf[kFileRecordSize];
  file_.read(k, buf);
  return decode_file_record(buf);
}

}  // namespace ruk
