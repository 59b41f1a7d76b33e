// Ending a program by the termination signal that interrupted it.
#pragma once

namespace ruk {

// Raises `signal_number` again with its default action, so that the program
// ends by it as if it had not been caught (the shell then sees the signal).
// Call it after the terminal has been restored. Should the signal not end
// the process, the program ends with status 128 + the number.
[[noreturn]] void end_by_signal(int signal_number);

}  // namespace ruk
