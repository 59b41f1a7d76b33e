// A listing line's columns, and the file record both compilers build from
// them.
//
// Both line layouts fill a record the same way: the name from columns 1-12,
// four size characters and a blank, the converted date, 53 description
// characters, the factor; only the columns of the size characters and of the
// description differ. The line is first copied once, blank padded, to the
// full width kept of a line; every field is then a copy of fixed size from
// that copy, which the compiler turns into a few moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "compiled_listing.h"
#include "listing_reader.h"

namespace ruk {

class LineColumns {
 public:
  // Every column a record takes from a line lies within the first 96 (the
  // description runs at the latest from column 34 to 86).
  static constexpr std::size_t kWidth = 96;

  explicit LineColumns(const ListingLine& line) : length_(line.text().size()) {
    // Every one of the kWidth bytes is read (the line guarantees that they
    // may be: see ListingLine::kReadableBytes) and kept or blanked by a mask
    // of byte operations only, so the loop has no branch and is vectorised
    // (a byte XOR a blank, masked, XOR a blank again is the byte where the
    // mask keeps it and a blank where it does not).
    static_assert(kWidth <= ListingLine::kReadableBytes);
    const auto* const text = reinterpret_cast<const unsigned char*>(line.text().data());
    const unsigned char* const keep = kKeep.data() + kWidth - (length_ < kWidth ? length_ : kWidth);
    auto* const out = reinterpret_cast<unsigned char*>(padded_.data());
    for (std::size_t i = 0; i < kWidth; ++i)
      out[i] = static_cast<unsigned char>(((text[i] ^ ' ') & keep[i]) ^ ' ');
  }

  std::size_t length() const { return length_; }

  // Columns from..from+width-1 (1-based), as far as the line reaches within
  // the first kWidth.
  std::string_view columns(std::size_t from, std::size_t width) const {
    const std::size_t reach = length_ < kWidth ? length_ : kWidth;
    if (reach < from) return {};
    const std::size_t left = reach - (from - 1);
    return std::string_view(padded_.data() + from - 1, left < width ? left : width);
  }

  // The byte at `offset` (0-based), a blank past the line's end.
  char at(std::size_t offset) const { return offset < kWidth ? padded_[offset] : ' '; }

  // The line's bytes from `offset` (0-based) on, blanks past its end; `offset`
  // plus the bytes used at most kWidth.
  const char* from(std::size_t offset) const { return padded_.data() + offset; }

 private:
  // kWidth bytes 0xFF then kWidth zero bytes: from kWidth - n on, the mask
  // that keeps the first n bytes of a line.
  static constexpr std::array<unsigned char, 2 * kWidth> kKeep = [] {
    std::array<unsigned char, 2 * kWidth> keep{};
    for (std::size_t i = 0; i < kWidth; ++i) keep[i] = 0xFF;
    return keep;
  }();

  std::size_t length_;
  std::array<char, kWidth> padded_;
};

// The record of a line: filename its columns 1-12, size_text the four
// characters from `size_at` (0-based) and a blank, the date field as given,
// description the 53 characters from `description_at`, the factor.
template <std::size_t size_at, std::size_t description_at>
inline FileRecord build_record(const LineColumns& line, const char (&date)[8],
                               std::int16_t dl_factor) {
  static_assert(size_at + 4 <= LineColumns::kWidth && description_at + 53 <= LineColumns::kWidth);
  FileRecord r;
  // In the pieces that copy_record() reads them in (see copy_in_pieces()).
  copy_in_pieces<12>(r.filename, line.from(0));
  copy_in_pieces<4>(r.size_text, line.from(size_at));
  r.size_text[4] = ' ';
  copy_in_pieces<8>(r.date, date);
  copy_in_pieces<53>(r.description, line.from(description_at));
  r.dl_factor = dl_factor;
  return r;
}

}  // namespace ruk
