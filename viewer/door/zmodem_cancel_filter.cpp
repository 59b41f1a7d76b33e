/*
 * Sifts input byte by byte, one flag carrying state between calls.
 */
#include "zmodem_cancel_filter.h"

namespace ruk::viewer {

bool ZmodemCancelFilter::drops(std::uint8_t byte) {
  if (byte == kCan) {
    after_can_ = true;
    return true;
  }
  // The flag stays set, so repeated backspaces drop too.
  if (byte == kBackspace && after_can_) return true;
  after_can_ = false;
  return false;
}

}  // namespace ruk::viewer
