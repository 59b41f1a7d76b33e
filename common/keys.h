// Keys as the programs see them: a small value of a kind and a code.
//
// - none: no key waited (read_key() found nothing);
// - a character: the code is the character's code page 437 code (8 is
//   Backspace, 13 Enter, 27 Esc, 32-127 typed characters, 128-255 the
//   code page's upper half);
// - an extended key: the code is the key's PC scan code (the cursor keys,
//   Home, End, PgUp, PgDn, Insert, Delete, F1-F12).
//
// Keys compare by kind and code. The named keys below are the ones the
// programs and the key decoder use.
#pragma once

#include <cstdint>

namespace ruk {

class Key {
 public:
  enum class Kind : std::uint8_t { kNone, kCharacter, kExtended };

  // No key.
  constexpr Key() = default;

  static constexpr Key character(std::uint8_t code) { return Key(Kind::kCharacter, code); }
  static constexpr Key extended(std::uint8_t scan) { return Key(Kind::kExtended, scan); }

  constexpr Kind kind() const { return kind_; }
  // The character code or the scan code; 0 for no key.
  constexpr std::uint8_t code() const { return code_; }

  constexpr bool is_none() const { return kind_ == Kind::kNone; }
  constexpr bool is_character() const { return kind_ == Kind::kCharacter; }
  constexpr bool is_extended() const { return kind_ == Kind::kExtended; }

  constexpr bool operator==(const Key&) const = default;

 private:
  constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}

  Kind kind_ = Kind::kNone;
  std::uint8_t code_ = 0;
};

namespace key {

inline constexpr Key kNone{};

inline constexpr Key kBackspace = Key::character(0x08);
inline constexpr Key kEnter = Key::character(0x0D);
inline constexpr Key kEsc = Key::character(0x1B);

inline constexpr Key kF1 = Key::extended(0x3B);
inline constexpr Key kF2 = Key::extended(0x3C);
inline constexpr Key kF3 = Key::extended(0x3D);
inline constexpr Key kF4 = Key::extended(0x3E);
inline constexpr Key kF5 = Key::extended(0x3F);
inline constexpr Key kF6 = Key::extended(0x40);
inline constexpr Key kF7 = Key::extended(0x41);
inline constexpr Key kF8 = Key::extended(0x42);
inline constexpr Key kF9 = Key::extended(0x43);
inline constexpr Key kF10 = Key::extended(0x44);
inline constexpr Key kF11 = Key::extended(0x85);
inline constexpr Key kF12 = Key::extended(0x86);
inline constexpr Key kHome = Key::extended(0x47);
inline constexpr Key kUp = Key::extended(0x48);
inline constexpr Key kPgUp = Key::extended(0x49);
inline constexpr Key kLeft = Key::extended(0x4B);
inline constexpr Key kRight = Key::extended(0x4D);
inline constexpr Key kEnd = Key::extended(0x4F);
inline constexpr Key kDown = Key::extended(0x50);
inline constexpr Key kPgDn = Key::extended(0x51);
inline constexpr Key kInsert = Key::extended(0x52);
inline constexpr Key kDelete = Key::extended(0x53);

}  // namespace key
}  // namespace ruk
