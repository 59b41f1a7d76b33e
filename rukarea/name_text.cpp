/*
 * Converts area names between the terminal's character set and code page 437, and fits them to the
 * width of their field. Typed text is checked character by character and refused at the first one
 * that cannot be stored. Text going out is converted without refusals. The width is a separate
 * step, meant for a name already converted.
 */
#include "name_text.h"

#include <langinfo.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "cp437.h"
#include "refusal.h"

namespace ruk::area {
namespace {

constexpr std::size_t kNameWidth = 42;

std::string hex_byte(unsigned char b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

std::string code_point(char32_t ch) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
  return buf;
}

bool is_control(char32_t ch) {
  return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
}

// The next character of UTF-8 text at `i`, which moves past it; nullopt for
// a malformed, overlong or surrogate sequence.
std::optional<char32_t> next_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many bytes follow and gives the top bits; each following byte adds six
  // more. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
  int extra;
  char32_t ch;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, ch = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, ch = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, ch = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last byte of the sequence would be at `i + extra`, so a sequence cut off by the end of the
  // text is refused before it is read.
  if (i + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (b & 0x3F);
  }
  // The smallest character that needs each number of extra bytes; a lower value is an overlong
  // form. C0 80 decodes to 0, which is below 0x80, and is refused.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  i += 1 + extra;
  return ch;
}

}  // namespace

Charset terminal_charset() {
  // The spelling is compared exactly; a codeset with another name is treated as single bytes.
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
                 (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)
             ? Charset::kUtf8
             : Charset::kSingleByte;
}

std::string typed_to_cp437(std::string_view typed, Charset charset) {
  std::string out;
  if (charset == Charset::kSingleByte) {
    for (const char c : typed) {
      // Taken as unsigned first: where char is signed, codes from 0x80 up would be negative and be
      // refused as controls. Codes 0x80 to 0x9F pass here, unlike in is_control(), because in code
      // page 437 they are printable characters.
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F)
        refuse("a name holds no control characters (byte " + hex_byte(b) + ")");
      out += c;
    }
    return out;
  }
  for (std::size_t i = 0; i < typed.size();) {
    // next_utf8() moves `i` past the character, so its start is kept for the refusals that quote
    // it.
    const std::size_t at = i;
    const auto ch = next_utf8(typed, i);
    if (!ch)
      refuse("the text is not valid UTF-8 (byte " +
             hex_byte(static_cast<unsigned char>(typed[at])) + ")");
    if (is_control(*ch)) refuse("a name holds no control characters (" + code_point(*ch) + ")");
    const auto code = unicode_to_cp437(*ch);
    if (!code) {
      refuse("the character \"" + std::string(typed.substr(at, i - at)) + "\" (" + code_point(*ch) +
             ") has no code page 437 form");
    }
    out += static_cast<char>(*code);
  }
  return out;
}

std::string cp437_to_terminal(std::string_view cp437, Charset charset) {
  if (charset == Charset::kUtf8) return cp437_to_utf8(cp437);
  std::string out;
  for (const char c : cp437)
    out += static_cast<char>(cp437_safe_byte(static_cast<std::uint8_t>(c)));
  return out;
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

// The length is counted in bytes, which equals characters only in code page 437. UTF-8 text passed
// here could be measured too long and cut inside a character.
std::string fit_area_name(std::string cp437_name, bool cut) {
  if (cp437_name.size() > kNameWidth) {
    if (!cut)
      refuse("the name is " + std::to_string(cp437_name.size()) +
             " characters long; an area name holds at most 42 (--cut stores its first 42)");
    cp437_name.resize(kNameWidth);
  }
  return cp437_name;
}

}  // namespace ruk::area
