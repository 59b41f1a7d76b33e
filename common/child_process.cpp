/*
 * Starts a program with posix_spawn and follows it until it is reaped. The constructor collects
 * the descriptor steps and signal settings, then spawns. After that, pid_ is the state the methods
 * share: above zero it names a child not yet reaped, and -1 means there is nothing to wait for or
 * signal. wait_for() polls through reap_now(), which fills status_ and clears pid_; end() uses the
 * same path before it resorts to SIGKILL.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "failure.h"

extern char** environ;

namespace ruk {

namespace {

// How often a wait looks whether the child has ended: short against any
// limit a wait is given, long enough to cost nothing.
constexpr auto kPollStep = std::chrono::milliseconds(5);

// Owns the two spawn objects, so they are released even when the constructor leaves by a failed
// start.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

void give(posix_spawn_file_actions_t& actions, int fd, int target) {
  if (fd == kNullDevice)
    posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                     target == 0 ? O_RDONLY : O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, fd, target);
}

}  // namespace

std::string program_in_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string_view::npos) to = dirs.size();
    const std::string_view dir = dirs.substr(from, to - from);
    // Moved on before the checks, so a skipped entry cannot loop forever. With "/usr/bin:/bin" (13
    // characters) it becomes 9, then 14, which ends the loop.
    from = to + 1;
    if (dir.empty() || dir[0] != '/') continue;
    const std::string program = std::string(dir) + "/" + std::string(name);
    struct stat st {};
    if (::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(program.c_str(), X_OK) == 0)
      return program;
  }
  return {};
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int in, int out, int err,
                           const std::string& what, int directory_fd) {
  // posix_spawn wants writable char pointers, hence the copy; args must stay unchanged while
  // pointers refers into it.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  SpawnSetup setup;
  give(setup.actions, in, 0);
  give(setup.actions, out, 1);
  give(setup.actions, err, 2);
  // By the open directory, not its path: the child starts where the
  // parent checked, whatever is renamed meanwhile.
  if (directory_fd >= 0) posix_spawn_file_actions_addfchdir_np(&setup.actions, directory_fd);
  // File actions run in the order added: this one must follow the change of directory, whose
  // descriptor it closes.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal would stay ignored in the new program; SIGXFSZ at its default is what lets
  // limit_file_size() end the child.
  for (const int sig :
       {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGCHLD, SIGALRM, SIGUSR1, SIGXFSZ})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  // Group 0 makes the child's pid its group number too, which end() relies on when it signals
  // -pid.
  posix_spawnattr_setpgroup(&setup.attributes, 0);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const int error = ::posix_spawn(&pid_, args.front().c_str(), &setup.actions, &setup.attributes,
                                  pointers.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (error != 0) {
    pid_ = -1;
    fail_errno(error, "starting " + what + " (" + args.front() + ")", args.front());
  }
}

ChildProcess::~ChildProcess() {
  end();
}

bool ChildProcess::reap_now() {
  int st = 0;
  pid_t got;
  while ((got = ::waitpid(pid_, &st, WNOHANG)) < 0 && errno == EINTR) {
  }
  // Zero means the child still runs; pid_ then stays set for the next look.
  if (got != pid_) return false;
  pid_ = -1;
  status_.exited = WIFEXITED(st);
  status_.code = status_.exited ? WEXITSTATUS(st) : -1;
  status_.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
  return true;
}

bool ChildProcess::limit_file_size(std::int64_t bytes) {
  if (pid_ <= 0) return false;
  // The hard limit is lowered too, so an unprivileged child cannot raise it again.
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return ::prlimit(pid_, RLIMIT_FSIZE, &limit, nullptr) == 0;
}

bool ChildProcess::wait_for(double seconds) {
  if (pid_ <= 0) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Looked at before the deadline, so a wait of 0 seconds still notices a child that has ended.
    if (reap_now()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

void ChildProcess::end() {
  if (pid_ <= 0) return;
  // Kept apart because a successful wait_for() sets pid_ to -1, and kill() still needs the group
  // afterwards.
  const pid_t group = pid_;
  ::kill(-group, SIGTERM);
  if (!wait_for(kTermGraceSeconds)) {
    ::kill(-group, SIGKILL);
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    status_.exited = false;
    status_.code = -1;
    status_.signal = SIGKILL;
  }
  // What the child started and left in its group goes with it.
  ::kill(-group, SIGKILL);
  // Set beside the real outcome: a child that answers SIGTERM with exit(0) has exited true, code 0
  // and this flag.
  status_.ended_by_us = true;
}

}  // namespace ruk
