// The classes of a listing's characters (code page 437) as the field reader,
// the area titles and the listing forms (listing_forms.h) tell them, each
// written once.
#pragma once

namespace ruk::fields {

/// A blank or a tab: what separates words.
constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

/// The letters a to z and A to Z (the only ones case is folded for).
constexpr bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// A box bar, thin or double (0xB3, 0xBA): boards drew their lists in
/// boxes, with a bar before the name and between the fields.
constexpr bool is_bar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == 0xB3 || u == 0xBA;
}

/// A character banners and rulers are drawn with: "=", "-", "*", "_", "~",
/// "#", the box and shade characters (0xB0 to 0xDF) and the square 0xFE.
constexpr bool is_banner_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '=' || c == '-' || c == '*' || c == '_' || c == '~' || c == '#' ||
         (u >= 0xB0 && u <= 0xDF) || u == 0xFE;
}

/// A mark of a new file standing alone among an entry's fields: "*" and
/// the marks 0x96, 0xFB, 0xFE and 0x10.
constexpr bool is_new_file_mark(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '*' || u == 0x96 || u == 0xFB || u == 0xFE || u == 0x10;
}

}  // namespace ruk::fields
