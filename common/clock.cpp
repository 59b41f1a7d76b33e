/*
 * Gives the local time of day from the wall clock, and milliseconds for measuring intervals from a
 * clock that setting the time does not move.
 */
#include "clock.h"

#include <ctime>

namespace ruk {

double seconds_since_midnight() {
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local;
  const std::time_t t = ts.tv_sec;
  ::localtime_r(&t, &local);
  // 01:02:03 and half a second gives 3723.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

long long monotonic_ms() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace ruk
