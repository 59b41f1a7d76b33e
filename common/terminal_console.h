// The console on a real terminal (standard input and output).
//
// With a terminal on both, the constructor sets it up, each step pushing its
// own undo: raw mode (termios), the cursor hidden, signal handlers. restore()
// (also run by the destructor) presents the last frame and undoes every step
// in reverse order, leaving what the program showed last on the screen with
// the cursor below the last row in use and the colours reset. SIGINT,
// SIGTERM, SIGHUP and SIGQUIT only set a flag; the next read_key(),
// wait_key() or refresh() throws Interrupted, and main restores the terminal
// and ends by that signal. A crash signal writes one fixed reset string,
// puts the terminal modes back and ends the program. SIGWINCH repaints.
//
// Without a terminal (standard output not a tty) nothing is set up, nothing
// is drawn, read_key() always returns "" and wait_key() raises failure 68.
#pragma once

#include <string>
#include <vector>
#include <functional>

#include "console.h"
#include "key_decoder.h"
#include "presenter.h"

namespace ruk {

class TerminalConsole : public Console {
 public:
  struct Options {
    // The viewer needs all of 80 x 25: on a smaller terminal it shows a short
    // notice instead of the screen until the terminal is large enough, and
    // wait_key() passes only Esc on meanwhile.
    bool require_full_size = false;
  };

  TerminalConsole();
  explicit TerminalConsole(Options options);
  ~TerminalConsole() override;

  std::string read_key() override;
  std::string wait_key() override;
  void refresh() override;
  void present() override;
  double time_of_day() override;
  void sleep(double seconds) override;
  void tone(double hz, double ticks) override;
  bool has_terminal() const override { return active_; }

  // Idempotent; see above.
  void restore();

 private:
  // Implementation details are the backend's own.
  struct State;
  Options options_;
  bool active_ = false;
  std::vector<std::function<void()>> undo_;
  Presenter presenter_{true};
  KeyDecoder decoder_{true};
  long long last_frame_ms_ = 0;
  long long last_poll_ms_ = 0;
  std::string out_;
};

}  // namespace ruk
