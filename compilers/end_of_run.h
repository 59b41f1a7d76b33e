// The end-of-run rule of both compilers, and the Time Left estimate.
#pragma once

#include <cstdint>

namespace ruk {

// A run is complete when the listing has been read to its end, or when it was
// stopped (Esc) with fewer than 10 bytes of it left unread: read position
// greater than the listing's length minus 10. A complete run says "All
// done!", any other "Aborted.".
inline bool run_complete(std::uint64_t position, std::uint64_t length) {
  return static_cast<long double>(position) > static_cast<long double>(length) - 10;
}

// Percent of the listing read, rounded to a whole number; an empty listing
// counts as read.
int percent_read(std::uint64_t position, std::uint64_t length);

// Seconds still to go: the time elapsed since the run began (clock readings
// in seconds since midnight, across one midnight) scaled by the part of the
// listing still unread over the part read. Rounded, capped at 99999 so that
// it fits its five places; 99999 too while nothing has been read.
long time_left_estimate(double started, double now, std::uint64_t position, std::uint64_t length);

}  // namespace ruk
