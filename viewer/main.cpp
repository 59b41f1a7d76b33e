// The viewer `ruk`: takes no arguments and needs an interactive terminal.
// This is the program's single failure handler.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "error_handler.h"
#include "failure.h"
#include "printer.h"
#include "terminal_console.h"
#include "viewer.h"

namespace {

constexpr int kFailureStatus = 2;

// Best effort: a diagnostic on standard error has nowhere else to go when
// the write fails, so its result ends the loop and nothing more.
void report(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The error handler's message on the screen, left visible after the
// terminal is restored; without a console, on standard error.
int end_with_error(std::optional<ruk::TerminalConsole>& console, int number) {
  const std::string line = number == ruk::failure::kDeviceFault
                               ? "Error: Printer Not Ready"
                               : "Error " + std::to_string(number) + " Please notify author";
  if (!console) {
    report("ruk: " + line + "\n");
    return kFailureStatus;
  }
  try {
    ruk::viewer::show_error(console->screen(), number);
    console->restore();
  } catch (const std::exception& e) {
    console->restore();
    report("ruk: " + line + " (the terminal failed too: " + e.what() + ")\n");
  }
  return kFailureStatus;
}

[[noreturn]] void end_by_signal(std::optional<ruk::TerminalConsole>& console, int signal_number) {
  if (console) console->restore();
  std::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  // Only reached if the signal does not end a process by default.
  std::_Exit(128 + signal_number);
}

}  // namespace

int main() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    report("ruk: needs an interactive terminal on standard input and output\n");
    return kFailureStatus;
  }
  std::optional<ruk::TerminalConsole> console;
  try {
    console.emplace(ruk::TerminalConsole::Options{.require_full_size = true});
    ruk::Printer printer;
    const int status = ruk::viewer::run_viewer(*console, printer);
    console->restore();
    return status;
  } catch (const ruk::Failure& f) {
    return end_with_error(console, f.number());
  } catch (const ruk::Interrupted& i) {
    end_by_signal(console, i.signal_number());
  } catch (const std::bad_alloc&) {
    return end_with_error(console, ruk::failure::kOutOfMemory);
  } catch (const std::exception&) {
    return end_with_error(console, ruk::failure::kInternalError);
  }
}
