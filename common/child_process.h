// A program the system starts as a child: an argument list given to
// posix_spawn, never a shell, with only the descriptors 0-2 it is handed
// (every other one of the parent's closed in it), the default signal
// dispositions and no blocked signals, in a process group of its own so
// that ending it ends whatever it started. Every wait for it is bounded;
// ending it is SIGTERM to the group, a grace time, then SIGKILL, and it is
// always reaped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruk {

/// Where the program `name` stands: the first directory of PATH that holds
/// one that can be run, looked for in absolute directories only (an empty
/// or relative entry of PATH would name the data directory a door serves,
/// or one below it). Empty when there is none.
std::string program_in_path(std::string_view name);

/// Where a child's standard descriptor goes: a descriptor of the parent's,
/// or /dev/null when it is kNullDevice.
inline constexpr int kNullDevice = -1;

class ChildProcess {
 public:
  /// How long a child has to go after SIGTERM before SIGKILL: time to
  /// remove its own temporaries, short against a caller's wait.
  static constexpr double kTermGraceSeconds = 1.0;

  /// How a child ended.
  struct Status {
    bool exited = false;       // by exit(); else by a signal, or not at all
    int code = -1;             // the exit status when exited
    int signal = 0;            // the signal that ended it, when not exited
    bool ended_by_us = false;  // end() had to stop it
  };

  /// Starts `argv[0]` (a full path; argv not empty) with `argv`, its
  /// standard input, output and error on `in`, `out` and `err`, in the
  /// directory open as `directory_fd` (-1: the parent's own). A Failure
  /// naming `what` when it cannot be started.
  ChildProcess(const std::vector<std::string>& argv, int in, int out, int err,
               const std::string& what, int directory_fd = -1);
  /// Ends a child still running (end()).
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }

  /// Limits the size of any file the child writes to `bytes` (its
  /// RLIMIT_FSIZE): a write past it ends the child with SIGXFSZ, so that a
  /// receiver can never fill the disk with one file. False when the limit
  /// cannot be set.
  bool limit_file_size(std::int64_t bytes);

  /// Waits up to `seconds` for the child to end by itself; true when it
  /// has, its status then in status().
  bool wait_for(double seconds);
  /// SIGTERM to the child's group, kTermGraceSeconds for it to go, then
  /// SIGKILL; reaped either way. Nothing when it has already ended.
  void end();
  const Status& status() const { return status_; }

 private:
  bool reap_now();

  pid_t pid_ = -1;
  Status status_;
};

}  // namespace ruk
