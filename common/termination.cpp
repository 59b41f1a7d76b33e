/*
 * Holds the last signal number noted; throw_if_pending() leaves it set, so each later check throws
 * again until forget() clears it.
 */
#include "termination.h"

#include <csignal>

#include "failure.h"

namespace ruk::termination {

namespace {
volatile std::sig_atomic_t g_signal = 0;
}  // namespace

void note(int signal_number) noexcept {
  g_signal = signal_number;
}

int pending() noexcept {
  return g_signal;
}

void forget() noexcept {
  g_signal = 0;
}

void throw_if_pending() {
  if (const int sig = g_signal) throw Interrupted(sig);
}

}  // namespace ruk::termination
