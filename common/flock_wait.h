// An exclusive flock(2) waited for within a limit. Tried without blocking,
// so that a holder that never lets go is reported instead of waited for
// forever, and so that the waiter can look at other things between tries.
#pragma once

#include <functional>

namespace ruk {

/// Takes an exclusive flock on `fd`, pausing between tries (1 ms, doubled
/// each time up to `longest_pause_ms`) for up to `limit_ms`, calling
/// `between_tries` (when given) before each pause: a termination check may
/// throw from it. 0 once the lock is held; ETIMEDOUT when the limit passed;
/// else the errno value flock failed with.
int lock_within(int fd, long limit_ms, long longest_pause_ms,
                const std::function<void()>& between_tries = {});

}  // namespace ruk
