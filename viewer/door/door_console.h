// The console of a door: the caller's connection on plain file descriptors
// (a socket handed over by the BBS, a pipe pair, or a pseudo-terminal).
//
// - The caller's screen is taken to be 80 x 25, whatever the descriptors
//   are; a terminal's size is never asked. On a terminal the modes are set
//   raw (and put back at the end); on anything else no termios call is
//   made.
// - Output goes through the presenter in its BBS terminal mode, as code page
//   437 bytes (or UTF-8), through the telnet codec on a telnet socket. The
//   descriptors are never changed, and output that has not all gone out
//   `write_give_up` seconds after a write first found no room is carrier
//   loss: a caller who stops reading cannot hang the node.
// - Keys come through the key decoder with the BBS key forms.
// - Carrier loss (end of input, EIO, EPIPE, ECONNRESET, a write given up,
//   SIGHUP) throws SessionEnd(kCarrierLost) from the next call, as does the
//   end of the caller's time (kTimeUp) or of the idle limit (kIdle) from a
//   wait for a key or a poll. SIGINT, SIGTERM and SIGQUIT throw Interrupted,
//   as on a terminal.
// - Notices of the session limits cover row 25 (which the viewer leaves
//   blank) while they are due; the screen itself is never changed.
// - Ctrl-L and Ctrl-R repaint the whole screen; they reach no program.
// - A ZMODEM cancel from the caller's program (CAN bytes and the
//   backspaces after them) is no key (ZmodemCancelFilter).
// - On telnet the client's window size reports (NAWS) count: a window
//   smaller than 80 x 25 shows a notice to enlarge it instead of the
//   screen, and keys but Esc do nothing meanwhile; a larger one repaints.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "clock.h"
#include "console.h"
#include "door_channel.h"
#include "key_decoder.h"
#include "presenter.h"
#include "session_limits.h"
#include "signal_wake.h"
#include "telnet_codec.h"
#include "transfer_relay.h"
#include "zmodem_cancel_filter.h"

namespace ruk::viewer {

class DoorConsole : public Console {
 public:
  struct Options {
    int input_fd = 0;
    int output_fd = 1;
    bool telnet = false;
    bool utf8 = false;
    SessionLimits::Settings limits;
    double write_give_up = 30;  // seconds
  };

  explicit DoorConsole(const Options& options);
  ~DoorConsole() override;
  DoorConsole(const DoorConsole&) = delete;
  DoorConsole& operator=(const DoorConsole&) = delete;

  Key read_key() override;
  Key wait_key() override;
  void refresh() override;
  void present() override;
  double time_of_day() override;
  void sleep(double seconds) override;
  void tone(double hz, double ticks) override;
  bool has_terminal() const override { return true; }

  // Shows the last frame (a screen the viewer cleared goes as one clear),
  // resets the colours and shows the cursor, or with a `farewell` sends
  // only that, on a line of its own after one clear; then gives the
  // descriptors back as they were. Idempotent; never throws.
  void restore(std::string_view farewell = {});
  // After carrier loss: gives the descriptors back and writes nothing.
  void abandon();

  // For a file transfer: the caller's data goes to `to_child`, what the
  // child writes on `from_child` goes to the caller (TransferRelay). The
  // caller's time still counts; the idle limit does not, and starts again
  // after. Never throws for the ends it returns; the screen is not drawn
  // meanwhile, and the next frame draws it whole. After an end the door
  // made (time up, stalled, a signal) the caller's terminal is sent the
  // ZMODEM cancel.
  TransferRelay::End relay(int to_child, int from_child, double stall_seconds);
  // Sent to the caller when relay() ends a transfer the child had not
  // finished (time up, stalled, a signal).
  static const std::string_view kZmodemCancel;
  // Seconds left of the caller's time (SessionLimits::kNever for none).
  double time_left() const;
  // True on a telnet socket.
  bool on_telnet() const { return options_.telnet; }

 private:
  void set_up();
  void put_back() noexcept;
  // Throws for a noted signal or a carrier lost.
  void check_signals();
  void check_limits(double now);
  // The frame of the screen, with the notices over row 25, out now.
  void show();
  // Writes out_ (through the codec on telnet); false on carrier loss.
  bool flush() noexcept;
  bool send_raw(std::string_view bytes) noexcept;
  // Reads what waits into the decoder.
  void take_input();
  // Blocks until input, a signal or `timeout` seconds (negative: none).
  short wait_for(bool watch_input, double timeout);
  [[noreturn]] void carrier_lost();
  // Reads and drops what the caller sends just after a transfer.
  void discard_transfer_tail();
  double now() const;
  // The next key for the program: Ctrl-L and Ctrl-R repaint and are taken
  // out, as is every key but Esc while the window is too small.
  std::optional<Key> next_passed_key();
  // Takes a window size the telnet client reported.
  void follow_window_size();
  bool too_small() const { return rows_ < Screen::kRows || cols_ < Screen::kCols; }

  Options options_;
  Presenter presenter_;
  KeyDecoder decoder_;
  ZmodemCancelFilter cancel_filter_;  // a sender's cancel is no key
  TelnetCodec telnet_;
  std::optional<SessionLimits> limits_;
  bool active_ = false;
  bool carrier_ = true;
  SystemClock clock_;
  std::optional<SignalWake> wake_;  // the signals, while set up
  // The connection's descriptors, used without changing their flags.
  std::optional<DoorChannel> input_;
  std::optional<DoorChannel> output_;
  std::optional<termios> saved_modes_;  // a terminal's modes before raw mode
  int rows_ = Screen::kRows;            // the caller's window, as NAWS reported it
  int cols_ = Screen::kCols;
  bool notice_shown_ = false;  // the enlarge notice is on the caller's screen
  double last_frame_ = -1;
  double last_poll_ = -1;
  std::string out_;
};

}  // namespace ruk::viewer
