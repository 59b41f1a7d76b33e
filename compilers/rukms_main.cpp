// rukms: compiles a Wildcat! file listing into compiled listings.
#include <unistd.h>

#include <new>
#include <optional>

#include "compiler_main.h"
#include "failure.h"
#include "rukms_run.h"
#include "signal_end.h"
#include "terminal_console.h"

int main(int argc, char** argv) {
  // Declared outside the try block so that the handlers can reach the console and tell whether
  // emplace() succeeded.
  std::optional<ruk::TerminalConsole> console;
  ruk::FdOutput out(STDOUT_FILENO);
  // Remains the exit status after a reported failure, as those handlers assign none.
  int status = 2;
  try {
    console.emplace();
    status = ruk::run_rukms(*console, ruk::arguments(argc, argv), out);
  } catch (const ruk::Failure& f) {
    ruk::report_failure(console ? &*console : nullptr, ruk::rukms_usage(), f.number());
  } catch (const std::bad_alloc&) {
    ruk::report_failure(console ? &*console : nullptr, ruk::rukms_usage(),
                        ruk::failure::kOutOfMemory);
  } catch (const ruk::Interrupted& i) {
    // Restored here because the call after the handlers is not reached if end_by_signal() ends the
    // process.
    if (console) console->restore();
    ruk::end_by_signal(i.signal_number());
  }
  if (console) console->restore();
  return status;
}
