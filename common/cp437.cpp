#include "cp437.h"

#include <array>

namespace ruk {
namespace {

// Code page 437 as the PC draws it. Code 0 shows nothing, so it is a blank;
// code 0xFF is the no-break space.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20-0x7E: ASCII
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Characters that keyboards and fonts commonly use for a code page 437 glyph
// in its place: the Greek small beta for the sharp s, the micro sign's Greek
// twin, the ohm sign for omega, the n-ary sum for sigma.
struct Alias {
  char32_t ch;
  std::uint8_t code;
};
constexpr std::array<Alias, 4> kAliases = {{
    {U'\u03B2', 0xE1},  // β
    {U'\u03BC', 0xE6},  // μ
    {U'\u2126', 0xEA},  // Ω (ohm sign)
    {U'\u2211', 0xE4},  // ∑
}};

// What a terminal that takes code page 437 bytes shows in place of a code it
// would obey as a control: a look-alike where ASCII has one (the arrows and
// triangles, the bar of code 22 as an underscore, which is how that bar is
// used: as a text cursor), a blank for code 0 (which shows nothing on the PC
// either) and '.' for the rest.
constexpr std::array<std::uint8_t, 32> kSafeControls = {
    // 0x00
    ' ',
    '.',
    '.',
    '.',
    '.',
    '.',
    '.',
    0xF9,
    '.',
    'o',
    '.',
    '.',
    '.',
    '.',
    '.',
    '*',
    // 0x10
    '>',
    '<',
    '.',
    '!',
    '.',
    '.',
    '_',
    '.',
    '^',
    'v',
    '>',
    '<',
    '.',
    '-',
    '^',
    'v',
};

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
  return kGlyphs[code];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  // ASCII is itself, control characters included: input of a control
  // character means that control, not the glyph code page 437 draws for it.
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  for (int code = 0x01; code < 0x100; ++code) {
    if (code == 0x20) code = 0x7F;  // skip ASCII, done above
    if (kGlyphs[code] == ch) return static_cast<std::uint8_t>(code);
  }
  for (const Alias& a : kAliases) {
    if (a.ch == ch) return a.code;
  }
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t ch) {
  // Anything that is not a Unicode scalar value goes out as U+FFFD.
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::uint8_t cp437_safe_byte(std::uint8_t code) {
  if (code < 0x20) return kSafeControls[code];
  if (code == 0x7F) return '^';  // the house glyph, a roof
  return code;
}

}  // namespace ruk
