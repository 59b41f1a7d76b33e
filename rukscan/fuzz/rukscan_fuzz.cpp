// libFuzzer target for rukscan's description text: the cleaning of a
// FILE_ID.DIZ, the DESCRIPT.ION and FILES.BBS readers, the wrapping to the
// description column and the listing read back. The input: an options byte
// (bits 0-1: 0 a FILE_ID.DIZ, 1 a DESCRIPT.ION, 2 a FILES.BBS, 3 a listing
// to update), then the bytes. Checked: every description line is clean (no
// control code, no trailing blank, no empty first or last line) and keeps
// its characters through the wrapping, every wrapped piece fits the column,
// an entry written of it reads back as the same entry, and a listing's
// header is where it begins.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "description_files.h"
#include "description_text.h"
#include "fuzz/fuzz_check.h"
#include "listing_lines.h"

namespace {

using namespace ruk::scan;
using ruk::fuzz::broken;

void check_clean(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  if (lines.front().empty() || lines.back().empty()) broken("an empty edge line");
  for (const std::string& line : lines) {
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) broken("a control code in a description line");
    }
    if (!line.empty() && line.back() == ' ') broken("a trailing blank");
  }
}

std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

void check_written_and_read_back(const std::vector<std::string>& lines) {
  check_clean(lines);
  std::string joined, pieces;
  for (const std::string& line : lines) joined += without_blanks(line);
  const std::vector<std::string> wrapped = wrap_lines(lines, kDescriptionWidth);
  for (const std::string& piece : wrapped) {
    if (piece.size() > kDescriptionWidth) broken("a piece wider than the column");
    pieces += without_blanks(piece);
  }
  if (pieces != joined) broken("the wrapping lost or added characters");
  const ListingEntry entry = make_entry("GAME.ZIP", 12345, 0, wrapped, 99);
  const OldListing back = read_listing(entry_text(entry));
  if (!back.header.empty() || back.entries.size() != 1) broken("an entry did not read back");
  const OldEntry& e = back.entries.front();
  if (e.name != "GAME.ZIP" || e.first_text != entry.first_text || e.more_lines != entry.more_lines)
    broken("an entry read back changed");
}

void check_map(const DescriptionMap& map) {
  for (const auto& [name, lines] : map) {
    if (lines.empty()) broken("a description without lines");
    check_written_and_read_back(lines);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] & 3) {
    case 0:
      check_written_and_read_back(clean_description(text));
      break;
    case 1:
      check_map(read_descript_ion(text));
      break;
    case 2:
      check_map(read_files_bbs(text));
      break;
    default: {
      const OldListing listing = read_listing(text);
      if (text.substr(0, listing.header.size()) != listing.header) broken("a header not the start");
      break;
    }
  }
  return 0;
}
