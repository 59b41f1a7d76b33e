// Debian's ZMODEM sender `sz` (lrzsz) as a child of the door: started with
// an argument list (posix_spawnp, never a shell), its standard input and
// output on pipes the door relays to the caller, standard error on
// /dev/null, no other descriptor of the door's, the default signal
// dispositions. It is the only program the door ever starts.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ruk::viewer {

/// True when a program `sz` that can be run stands in a directory of
/// PATH, as posix_spawnp looks for it: checked before a download starts,
/// so that a board without lrzsz tells the caller so and the door goes on.
bool sz_installed();

class SzProcess {
 public:
  /// Starts `sz` on `paths` (absolute; sent under their last component),
  /// in restricted mode, quiet, binary, with every control character
  /// escaped when `escape` (a telnet link). A Failure when it cannot be
  /// started (ENOENT: lrzsz is not installed).
  SzProcess(const std::vector<std::string>& paths, bool escape);
  /// Ends a child still running (kill_and_reap()).
  ~SzProcess();
  SzProcess(const SzProcess&) = delete;
  SzProcess& operator=(const SzProcess&) = delete;

  int to_child() const { return to_child_; }
  int from_child() const { return from_child_; }
  pid_t pid() const { return pid_; }

  /// Waits up to `seconds` for the child to end, then ends it; its exit
  /// status, -1 when a signal ended it.
  int wait(double seconds);
  /// SIGTERM, a second for it to go, then SIGKILL; reaped either way.
  void kill_and_reap();

 private:
  void close_pipes();

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  int status_ = -1;
};

}  // namespace ruk::viewer
