// Time of day and a monotonic clock.
#pragma once

namespace ruk {

// Seconds since local midnight.
double seconds_since_midnight();
// Milliseconds of a monotonic clock (no system call on Linux: vDSO).
long long monotonic_ms();

}  // namespace ruk
