// The line printer LPT1.
//
// LPT1 is the path in the environment setting RUK_PRINTER, /dev/lp0 when it
// is not set. Each line is appended, ended by CR LF: the path is opened for
// appending per line (created when RUK_PRINTER names a file that does not
// exist yet) and closed again. Control bytes of the text (codes 0-31 and
// 127) go out as blanks, so the line holds none besides its CR LF.
//
// Nothing blocks for ever: the open and every write wait at most the ready
// wait in all (a named pipe without a reader is waited for, in case its
// spooler is just starting its next job; a reader that stops taking bytes
// likewise), then the printer is not ready. A termination signal ends the
// wait at once (Interrupted). A path that cannot be opened or written, a
// broken pipe (the program ignores SIGPIPE) or a wait that runs out raise
// failure 25 (device fault: "not ready"), 24 when the system says timeout
// and 27 when it says no space.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

/// True for the failure numbers a printer raises (24, 25, 27): each one a
/// printer that is not ready, as far as the user is told on the screen.
bool is_printer_failure(int number);

class Printer {
 public:
  static constexpr int kDefaultReadyWaitMs = 5000;

  // The LPT1 path from the environment.
  Printer();
  explicit Printer(std::string path, bool create_missing, int ready_wait_ms = kDefaultReadyWaitMs);

  // A door's printer: the one that RUK_PRINTER names, or no printer at all
  // when it is not set (a caller has no /dev/lp0), attached() then false.
  // A caller is never thrown out by a key the screen offers, so this
  // printer's print_line() returns false where another raises a failure.
  static Printer named_by_setting();
  bool attached() const { return !path_.empty(); }

  // True when the line went out. A printer that is not ready (or none)
  // raises its failure; a door's returns false instead.
  bool print_line(std::string_view text);
  const std::string& path() const { return path_; }

 private:
  void send_line(std::string_view text);

  std::string path_;
  bool create_missing_;
  bool for_door_ = false;
  int ready_wait_ms_ = kDefaultReadyWaitMs;
};

}  // namespace ruk
