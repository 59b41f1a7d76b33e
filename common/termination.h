// Termination requests by signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT).
//
// The console's handlers note the signal here; every wait of the program,
// the console's and any other (the printer's), checks it whenever it wakes,
// so a signal ends any wait. The state is the process's own, for a handler
// can reach nothing else.
#pragma once

namespace ruk::termination {

// Async-signal-safe: notes `signal_number` (a later signal replaces it).
void note(int signal_number) noexcept;
// The signal noted, 0 when none.
int pending() noexcept;
// Forgets a noted signal (a console starting afresh).
void forget() noexcept;
// Throws Interrupted for a noted signal; main then restores the terminal and
// ends by it.
void throw_if_pending();

}  // namespace ruk::termination
