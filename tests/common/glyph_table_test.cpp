// The glyph tables: what each code page 437 code goes out as, per
// character set, with no byte a terminal could take as a control.
#include "glyph_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cp437.h"

namespace ruk {
namespace {

bool is_control(unsigned char b, bool c1_too) {
  return b < 0x20 || b == 0x7F || (c1_too && b >= 0x80 && b <= 0x9F);
}

TEST(GlyphTable, NoEntryHoldsAControlByte) {
  const struct {
    const char* name;
    GlyphTable table;
    bool c1_too;  // UTF-8 sequences hold 0x80-0x9F as continuation bytes
  } cases[] = {
      {"UTF-8", GlyphTable::utf8(), false},
      {"raw code page 437", GlyphTable::cp437(), false},
      {"ISO-8859-1", GlyphTable::in_codeset("ISO-8859-1"), true},
      {"C locale", GlyphTable::in_codeset("ANSI_X3.4-1968"), true},
      {"IBM437", GlyphTable::in_codeset("IBM437"), true},
      {"KOI8-R", GlyphTable::in_codeset("KOI8-R"), true},
      {"SHIFT_JIS", GlyphTable::in_codeset("SHIFT_JIS"), true},
      {"ISO-2022-JP (with shift states)", GlyphTable::in_codeset("ISO-2022-JP"), true},
      {"a set iconv does not know", GlyphTable::in_codeset("NO-SUCH-SET"), true},
  };
  for (const auto& c : cases) {
    for (int code = 0; code < 256; ++code) {
      const std::string_view bytes = c.table[static_cast<std::uint8_t>(code)];
      ASSERT_FALSE(bytes.empty()) << c.name << " code " << code;
      for (const char b : bytes) {
        EXPECT_FALSE(is_control(static_cast<unsigned char>(b), c.c1_too))
            << c.name << " code " << code;
      }
    }
  }
}

TEST(GlyphTable, GlyphsConvertedOrStoodInFor) {
  const GlyphTable latin1 = GlyphTable::in_codeset("ISO-8859-1");
  const GlyphTable ascii = GlyphTable::in_codeset("ANSI_X3.4-1968");
  const GlyphTable ibm437 = GlyphTable::in_codeset("IBM437");
  const GlyphTable koi8r = GlyphTable::in_codeset("KOI8-R");
  const GlyphTable unknown = GlyphTable::in_codeset("NO-SUCH-SET");
  const struct {
    std::uint8_t code;
    const char *latin1, *ascii, *ibm437, *koi8r, *unknown;
  } cases[] = {
      {'A', "A", "A", "A", "A", "A"},        {' ', " ", " ", " ", " ", " "},
      {0x82, "\xE9", "?", "?", "?", "?"},     // é; 0x82 itself is C1 in IBM437
      {0xE1, "\xDF", "?", "\xE1", "?", "?"},  // ß
      {0xFF, "\xA0", "?", "\xFF", "?", "?"},  // no-break space (KOI8-R: 0x9A, C1)
      {0xC4, "-", "-", "\xC4", "-", "-"},     // ─ (KOI8-R has it at 0x80: C1)
      {0xB3, "|", "|", "\xB3", "|", "|"},     // │
      {0xCD, "-", "-", "\xCD", "\xA0", "-"},  // ═
      {0xC9, "+", "+", "\xC9", "\xA5", "+"},  // ╔
      {0xDB, " ", " ", "\xDB", " ", " "},     // █ (KOI8-R: 0x8D, C1): shadows go
      {0xDF, " ", " ", "\xDF", " ", " "},     // ▀
      {0x16, "_", "_", "_", "_", "_"},        // ▬, the cursor mark (a control in IBM437)
      {0xB1, "#", "#", "\xB1", "#", "#"},     // ▒
      {0x01, "?", "?", "?", "?", "?"},        // ☺
      {0x1B, "?", "?", "?", "?", "?"},        // ←, never ESC
      {0x18, "^", "^", "^", "^", "^"},        // ↑ (a control in IBM437)
      {0x19, "v", "v", "v", "v", "v"},        // ↓
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(latin1[c.code], c.latin1);
    EXPECT_EQ(ascii[c.code], c.ascii);
    EXPECT_EQ(ibm437[c.code], c.ibm437);
    EXPECT_EQ(unknown[c.code], c.unknown);
    EXPECT_EQ(koi8r[c.code], c.koi8r);
  }
  // Which entries stand in for a glyph the set cannot show.
  EXPECT_TRUE(ascii.shows('A'));
  EXPECT_FALSE(ascii.shows(0x18));  // ↑
  EXPECT_FALSE(ascii.shows(0xDB));
  EXPECT_TRUE(ibm437.shows(0xDB));
  EXPECT_TRUE(GlyphTable::utf8().shows(0x18));
  EXPECT_TRUE(GlyphTable::cp437().shows(0x18));
  // Typed bytes read back: only a byte that is a glyph's whole entry.
  EXPECT_EQ(latin1.code_of_byte(0xE9), 0x82);
  EXPECT_EQ(latin1.code_of_byte(0xA0), 0xFF);
  EXPECT_EQ(latin1.code_of_byte(0x85), std::nullopt);  // C1: no entry
  EXPECT_EQ(latin1.code_of_byte('A'), std::nullopt);   // ASCII is not looked up
  EXPECT_EQ(ibm437.code_of_byte(0xC4), 0xC4);
  EXPECT_EQ(ibm437.code_of_byte(0x82), std::nullopt);  // stood in for
  // UTF-8 and raw code page 437 as ever.
  EXPECT_EQ(GlyphTable::utf8()[0xC9], "╔");
  EXPECT_EQ(GlyphTable::cp437()[0xC9], "\xC9");
  EXPECT_EQ(GlyphTable::cp437()[0x1B][0], static_cast<char>(cp437_safe_byte(0x1B)));
}

}  // namespace
}  // namespace ruk
