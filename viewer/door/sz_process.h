// Debian's ZMODEM sender `sz` (lrzsz) as a child of the door: started with
// an argument list (posix_spawn, never a shell), its standard input and
// output on pipes the door relays to the caller, standard error on
// /dev/null, the files to send as the descriptors the door checked (and
// names in a private directory that lead to them, send_names.h), no other
// descriptor of the door's, the default signal dispositions.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "send_names.h"

namespace ruk::viewer {

/// Where the program `sz` stands (program_in_path()). Empty when there is
/// none: a board without lrzsz tells the caller so, and the door goes on.
std::string sz_program();

class SzProcess {
 public:
  /// A file to send: the descriptor the door checked (not taken over) and
  /// the name the caller receives it by.
  struct File {
    int fd = -1;
    std::string name;
  };

  /// Starts the program `program` (sz_program()) on `files`, in restricted mode, quiet,
  /// binary, with every control character escaped when `escape` (a telnet link). A Failure
  /// when it cannot be started (ENOENT: lrzsz is not installed).
  SzProcess(const std::string& program, const std::vector<File>& files, bool escape);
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

  std::optional<SendNames> names_;  // removed once sz has ended
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  int status_ = -1;
};

}  // namespace ruk::viewer
