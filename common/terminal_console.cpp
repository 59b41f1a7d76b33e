#include "terminal_console.h"
#include "clock.h"
#include "failure.h"
// STUB: replaced by the real terminal backend (draws nothing yet).
namespace ruk {
TerminalConsole::TerminalConsole() : TerminalConsole(Options{}) {}
TerminalConsole::TerminalConsole(Options options) : options_(options) {}
TerminalConsole::~TerminalConsole() { restore(); }
std::string TerminalConsole::read_key() { return ""; }
std::string TerminalConsole::wait_key() { fail(failure::kDeviceUnavailable, "no terminal"); }
void TerminalConsole::refresh() {}
void TerminalConsole::present() {}
double TerminalConsole::time_of_day() { return seconds_since_midnight(); }
void TerminalConsole::sleep(double) {}
void TerminalConsole::tone(double, double) {}
void TerminalConsole::restore() {}
}  // namespace ruk
