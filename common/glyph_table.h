// What a terminal is sent for each code page 437 code of the screen.
//
// One table per character set, made once when the console starts: UTF-8 of
// each glyph; the code page 437 bytes themselves (for a terminal that takes
// them, such as a BBS caller's); or each glyph converted to another
// character set (the locale's) with iconv. Whatever the set, no entry holds
// a C0 control or DEL, and outside UTF-8 none holds a byte 0x80-0x9F
// either (C1 controls on a terminal that takes 8-bit controls), except in
// the raw code page 437 table, where those codes are the glyphs the caller's
// terminal shows. A glyph the set cannot show becomes a stand-in: '-', '|'
// or '+' for the lines of the box-drawing characters, a blank for the
// blocks (a panel's shadow is then simply not there), '#' for the shades,
// '_' for the short thick bar (the text field's cursor mark), '^' and 'v'
// for the up and down arrows, '?' for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruk {

class GlyphTable {
 public:
  // The longest entry: a glyph whose conversion is longer gets a stand-in.
  static constexpr std::size_t kMaxBytes = 4;

  static GlyphTable utf8();
  static GlyphTable cp437();
  // Each glyph in `codeset`, an iconv name such as "ISO-8859-1" or the
  // locale's nl_langinfo(CODESET). A set iconv does not know gives the
  // stand-ins for every glyph outside 7-bit ASCII.
  static GlyphTable in_codeset(const std::string& codeset);

  std::string_view operator[](std::uint8_t code) const {
    const Entry& e = entries_[code];
    return {e.bytes, e.length};
  }
  /// False where the set cannot show the glyph and the entry is a stand-in.
  bool shows(std::uint8_t code) const { return !entries_[code].stand_in; }

  // For typed input in the same set: the code whose entry is the one byte
  // `byte` (0x80 and up; a stand-in is never one), if there is one.
  std::optional<std::uint8_t> code_of_byte(std::uint8_t byte) const;

  // Appends the entry of `code` to `out`.
  void append(std::uint8_t code, std::string& out) const {
    const Entry& e = entries_[code];
    out.append(e.bytes, e.length);
  }

 private:
  struct Entry {
    char bytes[kMaxBytes] = {};
    std::uint8_t length = 0;
    bool stand_in = false;
  };
  void set(std::uint8_t code, std::string_view bytes, bool stand_in = false);

  std::array<Entry, 256> entries_{};
};

}  // namespace ruk
