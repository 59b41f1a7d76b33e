// A forked child that cannot outlive its test. The guard kills it (its whole
// process group when it leads one, so that a shell's jobs go with it) and
// reaps it on every way out of the scope, a failing ASSERT's early return
// and an exception included: a child left running would hold the test
// run's output pipe open and hang it. A child reaped through reap() is
// left alone, so a reused process id is never signalled.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace ruk::testing {

class ChildGuard {
 public:
  enum class Scope { kProcess, kProcessGroup };

  // `pid` is a child of this process; with kProcessGroup it leads its own
  // group (it has called setpgid(0, 0), and so has this process for it).
  explicit ChildGuard(pid_t pid, Scope scope = Scope::kProcess) : pid_(pid), scope_(scope) {}
  ~ChildGuard() { kill_and_reap(); }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  pid_t pid() const { return pid_; }

  // waitpid() with `options` (WNOHANG to look without waiting): true once
  // the child has ended, its wait status then in `status`.
  bool reap(int& status, int options = 0) {
    if (pid_ <= 0) return true;
    pid_t got;
    while ((got = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    if (got == 0) return false;
    pid_ = -1;
    return true;
  }

  // SIGKILL, then the wait; nothing when the child is reaped already.
  void kill_and_reap() {
    if (pid_ <= 0) return;
    ::kill(scope_ == Scope::kProcessGroup ? -pid_ : pid_, SIGKILL);
    int status = 0;
    reap(status);
  }

 private:
  pid_t pid_;
  Scope scope_;
};

}  // namespace ruk::testing
