// A listing line's columns, and the file record both compilers build from
// them.
//
// Both line layouts fill a record the same way: the name from columns 1-12,
// four size characters and a blank, the converted date, 53 description
// characters, the factor; only the columns of the size characters and of the
// description differ. Every field is taken straight from the line's text in
// pieces of fixed size, each blank padded past the line's end by a mask, so
// that no copy of the line stands between the text and the record (a read of
// such a copy that straddles two of its stores would have to wait for both to
// reach the cache).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "byte_masks.h"
#include "compiled_listing.h"
#include "listing_reader.h"

namespace ruk {

class LineColumns {
 public:
  // Every column a record takes from a line lies within the first 96 (the
  // description runs at the latest from column 34 to 86); columns past them
  // are read as blanks.
  static constexpr std::size_t kWidth = 96;

  explicit LineColumns(const ListingLine& line)
      : text_(reinterpret_cast<const unsigned char*>(line.text().data())),
        length_(line.text().size()),
        keep_(kKeep.data() + kWidth - reach_of(length_)) {
    // The line guarantees that kWidth bytes may be read (see
    // ListingLine::kReadableBytes), whatever its length.
    static_assert(kWidth <= ListingLine::kReadableBytes);
  }

  std::size_t length() const { return length_; }

  // Columns from..from+width-1 (1-based), as far as the line reaches within
  // the first kWidth.
  std::string_view columns(std::size_t from, std::size_t width) const {
    const std::size_t reach = reach_of(length_);
    if (reach < from) return {};
    const std::size_t left = reach - (from - 1);
    return std::string_view(reinterpret_cast<const char*>(text_) + from - 1,
                            left < width ? left : width);
  }

  // The byte at `offset` (0-based), a blank past the line's end.
  char at(std::size_t offset) const {
    return offset < reach_of(length_) ? static_cast<char>(text_[offset]) : ' ';
  }

  // The N bytes (1 to 8) from `offset` (0-based), blanks past the line's
  // end, as a word of byte_masks.h: byte i the one at offset + i, the bytes
  // above them zero.
  template <std::size_t offset, std::size_t N>
  std::uint64_t word() const {
    static_assert(N >= 1 && N <= 8 && offset + 8 <= kWidth);
    std::uint64_t w = blanked<std::uint64_t>(offset);  // its bytes in the line's order
    if constexpr (std::endian::native == std::endian::big) {
      char bytes[8];
      std::memcpy(bytes, &w, sizeof w);
      w = byte_masks::load<8>(bytes);
    }
    if constexpr (N < 8) w &= ~std::uint64_t{0} >> (64 - 8 * N);
    return w;
  }

  // The N bytes from `offset` (0-based) into `out`, blanks past the line's
  // end, in the pieces of copy_in_pieces().
  template <std::size_t offset, std::size_t N>
  void copy_to(char* out) const {
    static_assert(offset + N <= kWidth);
    if constexpr (N >= 16) {
      // Byte operations only, which the compiler makes one vector.
      const unsigned char* const text = text_ + offset;
      const unsigned char* const keep = keep_ + offset;
      unsigned char piece[16];
      for (std::size_t k = 0; k < 16; ++k)
        piece[k] = static_cast<unsigned char>(((text[k] ^ ' ') & keep[k]) ^ ' ');
      std::memcpy(out, piece, 16);
      copy_to<offset + 16, N - 16>(out + 16);
    } else if constexpr (N >= 8) {
      put(out, blanked<std::uint64_t>(offset));
      copy_to<offset + 8, N - 8>(out + 8);
    } else if constexpr (N >= 4) {
      put(out, blanked<std::uint32_t>(offset));
      copy_to<offset + 4, N - 4>(out + 4);
    } else if constexpr (N >= 2) {
      put(out, blanked<std::uint16_t>(offset));
      copy_to<offset + 2, N - 2>(out + 2);
    } else if constexpr (N == 1) {
      put(out, blanked<unsigned char>(offset));
    }
  }

 private:
  static constexpr std::size_t reach_of(std::size_t length) {
    return length < kWidth ? length : kWidth;
  }

  // The sizeof(T) bytes from `offset`, each kept where the line reaches and
  // a blank where it does not (a byte XOR a blank, masked, XOR a blank again
  // is the byte where the mask keeps it and a blank where it does not).
  template <typename T>
  T blanked(std::size_t offset) const {
    constexpr T kBlanks = static_cast<T>(0x2020202020202020ULL);
    T text, keep;
    std::memcpy(&text, text_ + offset, sizeof text);
    std::memcpy(&keep, keep_ + offset, sizeof keep);
    return static_cast<T>(((text ^ kBlanks) & keep) ^ kBlanks);
  }
  template <typename T>
  static void put(char* to, T value) {
    std::memcpy(to, &value, sizeof value);
  }

  // kWidth bytes 0xFF then kWidth zero bytes: from kWidth - n on, the mask
  // that keeps the first n bytes of a line.
  static constexpr std::array<unsigned char, 2 * kWidth> kKeep = [] {
    std::array<unsigned char, 2 * kWidth> keep{};
    for (std::size_t i = 0; i < kWidth; ++i) keep[i] = 0xFF;
    return keep;
  }();

  const unsigned char* text_;
  std::size_t length_;
  const unsigned char* keep_;  // kKeep from kWidth - the line's reach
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
  line.copy_to<0, 12>(r.filename);
  line.copy_to<size_at, 4>(r.size_text);
  r.size_text[4] = ' ';
  copy_in_pieces<8>(r.date, date);
  line.copy_to<description_at, 53>(r.description);
  r.dl_factor = dl_factor;
  return r;
}

}  // namespace ruk
