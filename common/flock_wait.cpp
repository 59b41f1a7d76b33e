/*
 * Polls flock with growing sleeps, counting the pauses asked for, not clock time.
 */
#include "flock_wait.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace ruk {

int lock_within(int fd, long limit_ms, long longest_pause_ms,
                const std::function<void()>& between_tries) {
  long waited_ms = 0;
  long pause_ms = 1;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return errno;
    if (between_tries) between_tries();
    // Limit 0 still tries once; limit 5 pauses 1, 2 and 4 ms.
    if (waited_ms >= limit_ms) return ETIMEDOUT;
    // tv_nsec must stay below one second, so longest_pause_ms must be under 1000.
    const timespec pause{0, pause_ms * 1'000'000};
    (void)::nanosleep(&pause, nullptr);
    waited_ms += pause_ms;
    pause_ms = std::min(pause_ms * 2, longest_pause_ms);
  }
  return 0;
}

}  // namespace ruk
