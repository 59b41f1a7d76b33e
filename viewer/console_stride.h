// How often the busy loops over records (the totals pass, the search) turn
// to the console. Asking it for a frame or a key reads the clock, which
// costs more than the work on one record, while the records between two
// turns take a few microseconds: far below a frame or a keystroke. The
// loops still update their fields on the in-memory screen for every record.
#pragma once

namespace ruk::viewer {

inline constexpr long kConsoleStride = 64;

// True for the first of every kConsoleStride records counted from `first`.
inline bool console_turn(long k, long first) {
  return (k - first) % kConsoleStride == 0;
}

}  // namespace ruk::viewer
