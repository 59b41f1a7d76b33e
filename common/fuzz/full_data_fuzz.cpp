// libFuzzer target for the full data reader: a compiled listing of area 1
// and a full data file beside it whose header names that listing (or, with
// the first byte's top bit, any header at all) and whose entries and
// extras are the input's bytes. The input: a byte giving the number of
// records (its low six bits) and whether the header is the input's too,
// then the file's bytes after the header. Every record is read, in order
// and backwards. Checked: no crash or sanitizer report; no read past the
// file; a name of at most 255 bytes, and a name's source only with a name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiled_listing.h"
#include "fixed_text.h"
#include "full_data.h"
#include "full_data_file.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace ruk;
using fuzz::broken;

constexpr std::uint8_t kRecordsMask = 0x3F;
constexpr std::uint8_t kWholeHeader = 0x80;

// The header a compile writes for the listing as it stands.
std::string header_naming(const CompiledListing& listing) {
  const FileIdentity& id = listing.identity();
  std::string h(kFullDataHeaderSize, '\0');
  const auto put = [&](std::size_t at, std::uint64_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) h[at + i] = static_cast<char>(v >> (8 * i));
  };
  h.replace(0, 8, kFullDataMagic, 8);
  put(8, kFullDataVersion, 2);
  put(10, kFullDataEntrySize, 2);
  put(12, kFullDataHeaderSize, 4);
  put(16, static_cast<std::uint64_t>(listing.count()), 8);
  put(24, id.device, 8);
  put(32, id.inode, 8);
  put(40, id.size, 8);
  put(48, static_cast<std::uint64_t>(id.mtime_seconds), 8);
  put(56, id.mtime_nanoseconds, 4);
  return h;
}

void write_bytes(const char* name, const std::string& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    broken("cannot write the full data file");
}

void check(const FullData& d) {
  if (d.name.size() > kLongestFullName) broken("a name longer than 255 bytes");
  if (d.name.empty() && d.name_source != NameSource::listing) broken("a source without a name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::enter_scratch_dir();
  const long records = data[0] & kRecordsMask;
  {
    auto out = CompiledListingWriter::replace(1);
    for (long k = 1; k <= records; ++k) {
      FileRecord r = blank_file_record();
      assign(r.filename, "F" + std::to_string(k) + ".ZIP");
      r.dl_factor = static_cast<std::int16_t>(k);
      out.append(r);
    }
    out.close();
  }
  CompiledListing listing = CompiledListing::open_read_only(1);
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  write_bytes("Dir1a.full", data[0] & kWholeHeader ? body : header_naming(listing) + body);
  FullDataReader full = FullDataReader::open_beside(listing);
  for (long k = 0; k <= records + 1; ++k) check(full.read(k, listing.read(k < 1 ? 1 : k)));
  for (long k = records; k >= 1; --k) check(full.read(k, listing.read(k)));
  return 0;
}
