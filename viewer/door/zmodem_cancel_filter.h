// The ZMODEM cancel a caller's program sends after a transfer is over, kept
// from the door's keys. A caller's sz whose receiver went away (rz refused
// a name, or was ended at the size limit) answers with the cancel (CAN
// bytes, then as many backspaces), and it reaches the door after the
// door's relay has ended: taken as keys, it would dismiss the message that
// says why the upload ended before the caller could read it.
#pragma once

#include <cstdint>

namespace ruk::viewer {

class ZmodemCancelFilter {
 public:
  /// True when `byte`, the next byte from the caller, belongs to a ZMODEM
  /// cancel and is no key: a CAN (Ctrl-X, no key of the door) or a
  /// backspace right after CAN bytes. Any other byte ends the cancel.
  bool drops(std::uint8_t byte);

 private:
  static constexpr std::uint8_t kCan = 0x18, kBackspace = 0x08;
  bool after_can_ = false;
};

}  // namespace ruk::viewer
