// Runs a real program to its end without a terminal, in the test's current
// directory (a TempDir in most tests): standard input from /dev/null,
// standard output and standard error captured apart, and the exit status.
// For what the programs print outside their full screens (--help,
// --version, failures in words, plain mode, rukarea's answers).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruk::testing {

// Under AddressSanitizer a program's resident memory holds the sanitizer's
// shadow and the freed blocks it quarantines (up to 256 MB): its peak is no
// figure of the program's own, and peak checks are left out.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kPeaksAreTheProgramsOwn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kPeaksAreTheProgramsOwn = false;
#else
inline constexpr bool kPeaksAreTheProgramsOwn = true;
#endif
#else
inline constexpr bool kPeaksAreTheProgramsOwn = true;
#endif

struct ProgramResult {
  int status = -1;  // exit status; -1 when ended by a signal
  std::string out;
  std::string err;
  long peak_kb = 0;  // the child's peak resident memory (getrusage of the child)
};

struct ProgramOptions {
  std::map<std::string, std::string> env;  // set in the child over the test's own
  std::optional<rlim_t> file_size_limit;   // RLIMIT_FSIZE, SIGXFSZ ignored: a full disk
  std::optional<std::string> stdout_to;    // a path (/dev/full, say) instead of the capture
  std::optional<std::string> stdin_from;   // a path instead of /dev/null
};

inline ProgramOptions in_locale(const std::string& locale) {
  ProgramOptions o;
  o.env["LC_ALL"] = locale;
  return o;
}

// `argv[0]` is the program's path.
inline ProgramResult run_program(const std::vector<std::string>& argv,
                                 const ProgramOptions& options = {}) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null =
        ::open(options.stdin_from ? options.stdin_from->c_str() : "/dev/null", O_RDONLY);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0)
      ::_exit(126);
    if (options.stdout_to) {
      const int to = ::open(options.stdout_to->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (to < 0 || ::dup2(to, 1) < 0) ::_exit(126);
    }
    for (const auto& [k, v] : options.env) ::setenv(k.c_str(), v.c_str(), 1);
    if (options.file_size_limit) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProgramResult result;
  // Both pipes are read until the program closes them, so that neither
  // fills up and stalls it; no time limit here (ctest's timeout is the one).
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  int wstatus = 0;
  struct rusage usage {};
  while (::wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_kb = usage.ru_maxrss;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return result;
}

}  // namespace ruk::testing
