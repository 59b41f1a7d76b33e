#include "glyph_table.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cp437.h"

namespace ruk {

namespace {

// What a terminal without the glyph is shown in its place.
char stand_in(char32_t ch) {
  if (ch == U'─' || ch == U'━' || ch == U'═') return '-';
  if (ch == U'│' || ch == U'┃' || ch == U'║') return '|';
  if (ch >= 0x2500 && ch <= 0x257F) return '+';  // corners and junctions
  if (ch >= 0x2591 && ch <= 0x2593) return '#';  // shades
  if (ch >= 0x2580 && ch <= 0x259F) return ' ';  // blocks: shadows, solid bars
  if (ch == U'▬') return '_';                    // the text field's cursor mark
  if (ch == U'↑') return '^';                    // arrows in a key line
  if (ch == U'↓') return 'v';
  return '?';
}

// Bytes a terminal could take as a control: C0, DEL and, outside UTF-8, C1.
bool holds_control(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F)) return true;
  }
  return false;
}

// Closes an iconv descriptor on every way out.
class Converter {
 public:
  explicit Converter(const std::string& to) : cd_(::iconv_open(to.c_str(), "UTF-8")) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // `utf8` in the target set, back in the initial shift state; empty when
  // the set cannot show it (or the result is too long to keep).
  std::string convert(const std::string& utf8) {
    char out[4 * GlyphTable::kMaxBytes];
    char* in_ptr = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the initial state
    if (::iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        ::iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
      return {};
    }
    return std::string(out, static_cast<std::size_t>(out_ptr - out));
  }

 private:
  iconv_t cd_;
};

}  // namespace

void GlyphTable::set(std::uint8_t code, std::string_view bytes, bool stand_in) {
  // Longer texts never come from the tables; cut rather than overrun.
  const std::size_t n = std::min(bytes.size(), sizeof(Entry::bytes));
  Entry& e = entries_[code];
  e.length = static_cast<std::uint8_t>(n);
  e.stand_in = stand_in;
  std::memcpy(e.bytes, bytes.data(), n);
}

std::optional<std::uint8_t> GlyphTable::code_of_byte(std::uint8_t byte) const {
  if (byte < 0x80) return std::nullopt;
  for (int code = 0; code < 256; ++code) {
    const Entry& e = entries_[static_cast<std::size_t>(code)];
    if (e.length == 1 && static_cast<std::uint8_t>(e.bytes[0]) == byte) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

GlyphTable GlyphTable::utf8() {
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    std::string bytes;
    append_utf8(bytes, cp437_to_unicode(static_cast<std::uint8_t>(code)));
    table.set(static_cast<std::uint8_t>(code), bytes);
  }
  return table;
}

GlyphTable GlyphTable::cp437() {
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    const char byte = static_cast<char>(cp437_safe_byte(static_cast<std::uint8_t>(code)));
    table.set(static_cast<std::uint8_t>(code), std::string_view(&byte, 1));
  }
  return table;
}

GlyphTable GlyphTable::in_codeset(const std::string& codeset) {
  GlyphTable table;
  Converter converter(codeset);
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = cp437_to_unicode(static_cast<std::uint8_t>(code));
    std::string utf8;
    append_utf8(utf8, ch);
    std::string bytes;
    if (converter.ok()) {
      bytes = converter.convert(utf8);
    } else if (ch < 0x80) {
      bytes = utf8;  // every terminal shows 7-bit ASCII
    }
    const bool none = bytes.empty() || bytes.size() > kMaxBytes || holds_control(bytes);
    if (none) bytes.assign(1, stand_in(ch));
    table.set(static_cast<std::uint8_t>(code), bytes, none);
  }
  return table;
}

}  // namespace ruk
