// Time of day and a monotonic clock.
#pragma once

namespace ruk {

// Seconds since local midnight.
double seconds_since_midnight();
// Milliseconds of a monotonic clock (no system call on Linux: vDSO).
long long monotonic_ms();

/// Seconds of a monotonic clock, for a unit that keeps limits in time: the
/// program gives it the system's (SystemClock), which never goes back.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

class SystemClock : public Clock {
 public:
  double now() const override { return static_cast<double>(monotonic_ms()) / 1000.0; }
};

}  // namespace ruk
