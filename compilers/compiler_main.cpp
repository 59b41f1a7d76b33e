#include "compiler_main.h"

#include <unistd.h>

#include <exception>
#include <new>

#include "failure.h"
#include "fd_write.h"
#include "signal_end.h"
#include "terminal_console.h"

namespace ruk {

std::vector<std::string> arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void show_usage(Console& console, TextOutput& plain, const UsageText& usage,
                std::optional<int> error) {
  if (console.has_terminal()) {
    draw_usage(console.screen(), usage, error);
    console.present();
  } else {
    plain.write(usage_plain_text(usage, error));
  }
}

void report_failure(Console* console, const UsageText& usage, int number) {
  if (console != nullptr && console->has_terminal()) {
    draw_usage(console->screen(), usage, number);
  } else {
    (void)write_all(STDERR_FILENO, usage_plain_text(usage, number));
  }
}

int compiler_main(int argc, char** argv, const UsageText& usage, const CompilerRun& run) {
  std::optional<TerminalConsole> console;
  FdOutput out(STDOUT_FILENO);
  int status = 2;
  try {
    console.emplace();
    status = run(*console, arguments(argc, argv), out);
  } catch (const Failure& f) {
    report_failure(console ? &*console : nullptr, usage, f.number());
  } catch (const std::bad_alloc&) {
    report_failure(console ? &*console : nullptr, usage, failure::kOutOfMemory);
  } catch (const Interrupted& i) {
    if (console) console->restore();
    end_by_signal(i.signal_number());
  } catch (const std::exception&) {
    // A fault of the program itself, not of what it was given: still the
    // usage screen with a number, and the terminal restored.
    report_failure(console ? &*console : nullptr, usage, failure::kInternalError);
  }
  if (console) console->restore();
  return status;
}

}  // namespace ruk
