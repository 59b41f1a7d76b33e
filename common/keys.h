// Keys as the programs see them: "" for no key, one character for an
// ordinary key (8 Backspace, 13 Enter, 27 Esc, 32-127 typed characters), or
// two characters, code 0 then the scan code, for an extended key.
#pragma once

#include <cstdint>
#include <string>

namespace ruk::key {

inline constexpr std::uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F,
                              kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44,
                              kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                              kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kInsert = 0x52,
                              kDelete = 0x53, kF11 = 0x85, kF12 = 0x86;

inline std::string extended(std::uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
inline bool is_extended(const std::string& k) {
  return k.size() == 2 && k[0] == '\0';
}

inline const std::string kBackspace = "\x08";
inline const std::string kEnter = "\x0D";
inline const std::string kEsc = "\x1B";

}  // namespace ruk::key
