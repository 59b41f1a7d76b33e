// rukms: compiles a Wildcat! file listing into compiled listings.
#include <unistd.h>

#include <new>

#include "compiler_main.h"
#include "failure.h"
#include "rukms_run.h"
#include "terminal_console.h"

int main(int argc, char** argv) {
  ruk::TerminalConsole console;
  ruk::FdOutput out(STDOUT_FILENO);
  int status = 2;
  try {
    status = ruk::run_rukms(console, ruk::arguments(argc, argv), out);
  } catch (const ruk::Failure& f) {
    ruk::report_failure(console, ruk::rukms_usage(), f.number());
  } catch (const std::bad_alloc&) {
    ruk::report_failure(console, ruk::rukms_usage(), ruk::failure::kOutOfMemory);
  } catch (const ruk::Interrupted& i) {
    console.restore();
    return ruk::end_by_signal(i.signal_number());
  }
  console.restore();
  return status;
}
