#include "cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace ruk {
namespace {

TEST(Cp437, GlyphsOfKnownCodes) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x16, U'\u25AC'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {'A', U'A'},       {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xA8, U'\u00BF'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.code), c.glyph) << "code " << int(c.code);
  }
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  // Code 0 is drawn as a blank, and a blank reads back as code 0x20.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code))), code)
        << "code " << code;
  }
  EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(0x00)), 0x20);
}

TEST(Cp437, ReverseLookupOfOtherCharacters) {
  const struct {
    char32_t ch;
    std::optional<std::uint8_t> code;
  } cases[] = {
      {U'\x1B', 0x1B},  // ASCII controls are themselves
      {U'\t', 0x09},
      {U'\u03B2', 0xE1},          // Greek beta for the sharp s
      {U'\u03BC', 0xE6},          // Greek mu for the micro sign
      {U'\u2126', 0xEA},          // ohm sign for omega
      {U'\u20AC', std::nullopt},  // euro sign
      {U'\u4E00', std::nullopt},
      {U'\U0001F600', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode_to_cp437(c.ch), c.code) << "U+" << std::hex << unsigned(c.ch);
  }
}

TEST(Cp437, Utf8Encoding) {
  const struct {
    char32_t ch;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u2502', "\xE2\x94\x82"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate is no character: U+FFFD
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
  };
  for (const auto& c : cases) {
    std::string out = "x";
    append_utf8(out, c.ch);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << unsigned(c.ch);
  }
}

TEST(Cp437, SafeBytesAreNeverControls) {
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t safe = cp437_safe_byte(static_cast<std::uint8_t>(code));
    const bool control = code < 0x20 || code == 0x7F;
    if (control) {
      EXPECT_TRUE(safe >= 0x20 && safe != 0x7F) << "code " << code << " sent as " << int(safe);
    } else {
      EXPECT_EQ(safe, code);
    }
  }
  // The bar of code 22 is the text cursor of the entry fields.
  EXPECT_EQ(cp437_safe_byte(0x16), '_');
  EXPECT_EQ(cp437_safe_byte(0x00), ' ');
}

}  // namespace
}  // namespace ruk
