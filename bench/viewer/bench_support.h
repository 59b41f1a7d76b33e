// What the viewer's benchmarks share: the best time of a few runs, grep
// as the reference beside them, and a scratch directory to work in.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruk::bench {

/// The fastest of `runs` runs of `run`, in milliseconds.
inline double best_ms(const std::function<void()>& run, int runs = 7) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    run();
    const std::chrono::duration<double, std::milli> d = Clock::now() - t0;
    best = std::min(best, d.count());
  }
  return best;
}

/// grep with `args` (its name first) as a separate process, its output
/// dropped; throws unless it ended with 0 or 1 (1: nothing matched).
inline void run_grep(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);  // the child's freopen must not print it again
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(126);
    ::execvp("grep", argv.data());
    std::_Exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) throw std::runtime_error("grep failed");
}

/// Runs `body` in a new scratch directory, removed after it; the exit
/// status: 0, or 1 after a failure, told on standard error under `name`.
inline int in_scratch_directory(const char* name, const std::function<void()>& body) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "ruk-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path dir = pattern;
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  int status = 0;
  try {
    body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    status = 1;
  }
  fs::current_path(previous);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return status;
}

}  // namespace ruk::bench
