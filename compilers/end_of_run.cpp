/*
 * Computes whole-number progress figures from the arguments alone, keeping no state between calls.
 */
#include "end_of_run.h"

#include <cmath>

namespace ruk {

int percent_read(std::uint64_t position, std::uint64_t length) {
  if (length == 0) return 100;
  return static_cast<int>(
      std::lround(static_cast<double>(position) / static_cast<double>(length) * 100.0));
}

long time_left_estimate(double started, double now, std::uint64_t position, std::uint64_t length) {
  constexpr long kCap = 99999;
  double elapsed = now - started;
  // Midnight passed in between: started 86390 and now 20 give -86370, and adding a day makes it
  // 30.
  if (elapsed < 0) elapsed += 86400.0;
  if (position >= length) return 0;
  if (position == 0) return kCap;
  const double read = static_cast<double>(position);
  const double left = elapsed * (static_cast<double>(length) - read) / read;
  return left >= kCap ? kCap : std::lround(left);
}

}  // namespace ruk
