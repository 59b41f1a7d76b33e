// The console on a real terminal (standard input and output).
//
// With a terminal on both, the constructor sets it up, each step pushing its
// own undo: raw mode (termios), the cursor hidden, signal handlers. restore()
// (also run by the destructor) presents the last frame and undoes every step
// in reverse order, leaving what the program showed last on the screen with
// the cursor below the last row in use and the colours reset; a screen the
// program cleared to black is left cleared in the terminal's own colours
// (one clear, no frame of black blanks). SIGINT,
// SIGTERM, SIGHUP and SIGQUIT only set a flag (termination.h) and wake a
// wait_key() or sleep(); the next read_key(), wait_key(), refresh(),
// present() or sleep() throws Interrupted, and main restores the terminal
// and ends by that signal. A signal the program was started to ignore stays
// ignored. A crash signal writes one fixed reset string, puts the terminal
// modes back and ends the program. SIGWINCH repaints, as do Ctrl-L and
// Ctrl-R typed (they reach no program). With job control (the
// usual), Ctrl-Z and SIGTSTP likewise take effect at the next call: the
// terminal is given back as restore() leaves it, the program stops, and on
// SIGCONT it takes the terminal back and repaints the whole screen (after a
// SIGSTOP too).
//
// Without a terminal (standard input or output not a tty) nothing is set up,
// nothing is drawn, read_key() always returns key::kNone and wait_key() raises
// failure 68.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "console.h"
#include "glyph_table.h"
#include "key_decoder.h"
#include "presenter.h"
#include "signal_wake.h"

namespace ruk {

class TerminalConsole : public Console {
 public:
  struct Options {
    // The viewer needs all of 80 x 25: on a smaller terminal it shows a short
    // notice instead of the screen until the terminal is large enough. Keys
    // do nothing meanwhile, except Esc, which leaves, as the notice says:
    // the call that reads it throws LeaveRequested.
    bool require_full_size = false;
    // The character set of the output and of typed characters.
    Charset charset = Charset::kLocale;
    // Ctrl-Z and SIGTSTP suspend the program. Off (door mode), Ctrl-Z is an
    // ordinary key and SIGTSTP keeps the action the program started with.
    bool job_control = true;
    // Off, the console leaves the terminal as it is, even when there is one
    // (has_terminal() is then false): for a run that only prints lines.
    bool use_terminal = true;
  };

  TerminalConsole();
  explicit TerminalConsole(Options options);
  ~TerminalConsole() override;

  Key read_key() override;
  Key wait_key() override;
  void refresh() override;
  void present() override;
  double time_of_day() override;
  void sleep(double seconds) override;
  void tone(double hz, double ticks) override;
  bool has_terminal() const override { return active_; }
  bool shows_glyph(std::uint8_t code) const override { return glyphs_.shows(code); }

  // Idempotent; see above.
  void restore();

  /// True when the environment says the terminal takes 24-bit colour
  /// (COLORTERM truecolor or 24bit): the colours then go out as their VGA
  /// values.
  static bool takes_true_colour();

 private:
  // The setup steps' undos, run in reverse order by restore(), or by the
  // destructor of this member when the constructor fails half-way.
  class UndoStack {
   public:
    UndoStack() = default;
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    ~UndoStack() { run(); }
    void push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
    void run() noexcept {
      while (!steps_.empty()) {
        auto undo = std::move(steps_.back());
        steps_.pop_back();
        undo();
      }
    }

   private:
    std::vector<std::function<void()>> steps_;
  };

  void set_up();
  // What the signals that came ask for, at the start of every call: a
  // termination throws Interrupted, a suspension gives the terminal back
  // and stops, a continuation takes the terminal back and repaints.
  void check_signals() {
    if (signalled()) take_signals();
  }
  static bool signalled();
  void take_signals();
  // Ctrl-Z or SIGTSTP: the terminal restored, the program stopped; after
  // SIGCONT, take_terminal_back().
  void suspend();
  // Raw mode again and the whole screen sent anew.
  void take_terminal_back();
  // Takes a new terminal size after SIGWINCH (or `anyway`); the next frame
  // repaints all.
  void follow_resize(bool anyway = false);
  bool too_small() const;
  // Appends the bytes of the next frame (or of the enlarge notice) to out_.
  void compose_frame();
  // Composes and writes a frame; failure 57 when the write fails.
  void show();
  // Reads what the keyboard sent into the decoder; the number of bytes.
  std::size_t take_input(long long now_ms);
  // The next decoded key that may pass (only Esc while the notice is up).
  std::optional<Key> next_passed_key();
  // Blocks until a signal arrives, the deadline (-1: none) passes or, when
  // watched, input is ready; the poll events of the input.
  short wait_for_wake(bool watch_input, long long deadline_ms);

  Options options_;
  bool active_ = false;
  Presenter presenter_{true};
  GlyphTable glyphs_ = GlyphTable::utf8();  // what the presenter sends
  KeyDecoder decoder_{true};
  // Set under a locale that is neither UTF-8 nor taken as code page 437:
  // the table typed characters are read back through.
  std::optional<GlyphTable> input_glyphs_;
  int term_rows_ = Screen::kRows;
  int term_cols_ = Screen::kCols;
  bool notice_shown_ = false;  // the enlarge notice is on the terminal
  bool notice_stale_ = false;  // ... but drawn for another size
  // The screen generation last shown; no generation is ever all ones.
  std::uint64_t shown_generation_ = ~std::uint64_t{0};
  termios saved_modes_{};           // the modes before raw mode
  std::optional<SignalWake> wake_;  // the signals, while the terminal is set up
  long long last_frame_ms_ = 0;
  long long last_poll_ms_ = 0;
  // read_key()'s pacing: calls left before the clock is read again, calls
  // between readings, the last reading, and whether the decoder may hold
  // decoded keys (false only after it was found empty, with no input fed
  // since).
  std::string out_;  // bytes of the next write
  UndoStack undo_;   // last: destroyed first, while the rest lives
};

}  // namespace ruk
