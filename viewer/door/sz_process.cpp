#include "sz_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "child_process.h"
#include "failure.h"
#include "unique_fd.h"

extern char** environ;

namespace ruk::viewer {

namespace {

// The most sz sends before the receiver has acknowledged it. Without a
// window sz streams the whole file, then waits a minute for the receiver's
// answer to its end of file: on a slow line, with the file still held in
// buffers on the way (the connection's, a proxy's), it gives up while the
// caller is still receiving. 16K is gone in under 7 s at 2,400 bytes a
// second, and still allows 320K a second at a round trip of 50 ms.
constexpr int kWindow = 16 * 1024;

// Reaps the child if it has ended; true then, with `status` set.
bool reaped(pid_t pid, int& status) {
  int st = 0;
  const pid_t r = ::waitpid(pid, &st, WNOHANG);
  // waitpid() gives 0 while the child runs and -1 on an error; both count as not reaped.
  if (r != pid) return false;
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return true;
}

// Polls for the end up to `seconds`.
bool reaped_within(pid_t pid, int& status, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (reaped(pid, status)) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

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

}  // namespace

std::string sz_program() {
  return program_in_path("sz");
}

SzProcess::SzProcess(const std::string& program, const std::vector<File>& files, bool escape) {
  std::vector<std::string> names;
  for (const File& f : files) names.push_back(f.name);
  names_.emplace(names);
  // Each checked descriptor first above every number it goes to in sz, so
  // that no placing overwrites a descriptor still to be placed.
  const int above = SendNames::kFirstFd + static_cast<int>(files.size());
  std::vector<UniqueFd> placed;
  for (const File& f : files) {
    placed.emplace_back(::fcntl(f.fd, F_DUPFD_CLOEXEC, above));
    if (!placed.back()) fail_errno(errno, "passing a file to sz");
  }
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) fail_errno(errno, "creating a pipe for sz");
  if (::pipe2(out, O_CLOEXEC) != 0) {
    const int err = errno;
    ::close(in[0]);
    ::close(in[1]);
    fail_errno(err, "creating a pipe for sz");
  }
  to_child_ = in[1];
  from_child_ = out[0];

  std::vector<std::string> args = {"sz",       "--restricted", "--quiet",
                                   "--binary", "--windowsize", std::to_string(kWindow)};
  if (escape) args.emplace_back("--escape");
  args.emplace_back("--");
  args.insert(args.end(), names_->paths().begin(), names_->paths().end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(&setup.actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out[1], 1);
  posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  for (std::size_t i = 0; i < placed.size(); ++i)
    posix_spawn_file_actions_adddup2(&setup.actions, placed[i].get(),
                                     SendNames::kFirstFd + static_cast<int>(i));
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, above);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (const int sig : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGCHLD})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int err = ::posix_spawn(&pid_, program.c_str(), &setup.actions, &setup.attributes,
                                argv.data(), environ);
  ::close(in[0]);
  ::close(out[1]);
  if (err != 0) {
    pid_ = -1;
    close_pipes();
    fail_errno(err, "starting sz (lrzsz)", "sz");
  }
}

SzProcess::~SzProcess() {
  kill_and_reap();
  close_pipes();
  names_.reset();
}

void SzProcess::close_pipes() {
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  to_child_ = from_child_ = -1;
}

// A child that outlasts `seconds` costs up to about one second more for SIGTERM. Once it is
// reaped, further calls return the stored status.
int SzProcess::wait(double seconds) {
  if (pid_ > 0 && reaped_within(pid_, status_, seconds)) {
    pid_ = -1;
    return status_;
  }
  kill_and_reap();
  return status_;
}

void SzProcess::kill_and_reap() {
  // This guard matters: kill() with 0 or -1 would signal the door's own process group or every
  // process it may.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  if (!reaped_within(pid_, status_, 1.0)) {
    ::kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this wait may block; it is repeated when a signal interrupts
    // it, or the child would stay a zombie.
    int st = 0;
    while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    status_ = -1;
  }
  pid_ = -1;
}

}  // namespace ruk::viewer
