/*
 * Restores the default action, then unblocks the signal, since one raised while blocked would stay
 * pending.
 */
#include "signal_end.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>

namespace ruk {

void end_by_signal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace ruk
