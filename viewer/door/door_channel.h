// A descriptor the door reads keys from or writes the screen to, used
// without ever changing its status flags.
//
// The descriptors a door gets are the BBS's own: the socket of the call, or
// the standard input and output it set up. Their status flags belong to
// the open file description the BBS shares (a dup(2) shares it too), so
// setting O_NONBLOCK on them would leave the BBS's socket non-blocking
// after the door ends, however it ends (a SIGKILL gives no chance to put
// it back). The door therefore never sets a flag on them: a socket is
// read and written with MSG_DONTWAIT on each call; a pipe or a terminal
// is opened anew (a file description of the door's own, non-blocking);
// anything else is only read or written after poll(2) said it was ready.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ruk::viewer {

class DoorChannel {
 public:
  /// For the inherited `fd`, used for reading or for writing; `fd` itself
  /// is never changed and never closed here.
  DoorChannel(int fd, bool for_writing);
  ~DoorChannel();
  DoorChannel(const DoorChannel&) = delete;
  DoorChannel& operator=(const DoorChannel&) = delete;

  /// As read(2) and write(2), never waiting: -1 with errno EAGAIN when
  /// nothing waits or there is no room. A write to a socket never raises
  /// SIGPIPE (EPIPE instead).
  ssize_t read_some(char* buffer, std::size_t size);
  ssize_t write_some(const char* bytes, std::size_t size);

  /// For a channel written to: the bytes written that the other end has not
  /// taken yet, as the kernel counts them (a socket's bytes not yet
  /// acknowledged by the caller's side, a pipe's or terminal's unread
  /// output); -1 when the kernel does not say.
  long queued() const;

  /// The descriptor a write goes to (the door's own copy, when it has one),
  /// for a crash's last words; -1 when a write there could wait.
  int crash_write_fd() const;

  /// The inherited descriptor, to poll(2) for readiness.
  int fd() const { return fd_; }
  bool is_socket() const { return kind_ == Kind::kSocket; }

 private:
  enum class Kind { kSocket, kOwnCopy, kPolled };

  int fd_;
  int own_fd_ = -1;  // kOwnCopy: the door's own description, non-blocking
  Kind kind_ = Kind::kPolled;
  bool pipe_ = false;  // a pipe rather than a terminal
};

}  // namespace ruk::viewer
