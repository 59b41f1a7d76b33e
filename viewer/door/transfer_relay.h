// The bytes of a file transfer between the caller and a child process: the
// ZMODEM sender of a download, or a receiver, alike.
//
// What the caller sends (on a telnet link with the telnet commands taken
// out and answered) goes to the child's input; what the child writes goes
// to the caller (0xFF doubled on telnet). Neither direction is held beyond
// a few kilobytes: the child's output is read only when all the relay had
// for the caller is out and the kernel's queue toward the caller is short
// (DoorChannel::queued()), so that the child's view of the transfer follows
// what the caller has taken, at any line speed. A sender that believes its
// data arrived long ago gives up waiting for the receiver's answer.
//
// The caller's descriptors are used through their channels, never waiting
// and never changing their flags; the child's pipes are made non-blocking.
#pragma once

#include "clock.h"
#include "door_channel.h"
#include "signal_wake.h"
#include "telnet_codec.h"

namespace ruk::viewer {

class TransferRelay {
 public:
  /// How run() ended.
  enum class End {
    kChildDone,    // the child closed its output (it has ended)
    kCarrierLost,  // the caller went away, SIGHUP, or took nothing for give_up_seconds
    kTimeUp,       // the caller's time ran out
    kStalled,      // nothing moved either way for stall_seconds
    kSignal,       // SIGINT, SIGTERM or SIGQUIT came: termination::pending()
  };

  struct Caller {
    DoorChannel& input;
    DoorChannel& output;
    TelnetCodec* telnet = nullptr;  // null: the bytes go as they are
  };

  struct Limits {
    double time_up_at;       // the clock's time when the caller's time runs out
    double stall_seconds;    // nothing moving either way this long ends the transfer
    double give_up_seconds;  // bytes waiting for a caller who takes none this long
  };

  /// The relay of `caller`'s connection, keeping time by `clock`, woken by
  /// `wake`'s signals. Holds references only.
  TransferRelay(const Caller& caller, const Clock& clock, SignalWake& wake);

  /// Relays between the caller and the child's `to_child` (its input) and
  /// `from_child` (its output) until one of the ends; never throws for
  /// them. A Failure for an error of the system's own (poll failing).
  End run(int to_child, int from_child, const Limits& limits);

 private:
  // One pass's reads and writes after a poll.
  void take_from_caller();
  void give_to_child(int to_child);
  bool take_from_child(int from_child);  // false at the child's end
  void give_to_caller();
  // At the child's end: what is left for the caller, waiting no longer
  // than the give-up time.
  void give_rest_to_caller(const Limits& limits);
  // True when the child's output may be read now: the caller has taken
  // what the relay held, and the kernel's queue toward the caller is short.
  bool room_for_child_output() const;

  Caller caller_;
  const Clock& clock_;
  SignalWake& wake_;
  std::string for_child_;   // the caller's data the child has not taken yet
  std::string for_caller_;  // the child's data (encoded) the caller has not taken yet
  double last_move_ = 0;    // the last byte moved either way
  bool carrier_ = true;
};

}  // namespace ruk::viewer
