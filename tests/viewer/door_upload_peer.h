// The caller's side of an upload in tests: Debian's sz sending files from a
// scratch directory, its standard input and output on pipes the test hands
// to and from the door's connection.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_guard.h"
#include "door_link.h"

namespace ruk::testing {

// sz sending `files` (with `options` before them) from `dir`.
class Sender {
 public:
  Sender(const std::filesystem::path& dir, const std::vector<std::string>& options,
         const std::vector<std::string>& files) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    std::vector<std::string> args = {"sz", "--binary", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.emplace_back("--");
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int null_fd = ::open("/dev/null", O_WRONLY);
      ::dup2(null_fd, 2);
      if (::chdir(dir.c_str()) != 0) _exit(126);
      ::execvp("sz", argv.data());
      _exit(127);
    }
    guard_.emplace(pid);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    ::fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~Sender() {
    if (to_ >= 0) ::close(to_);
    ::close(from_);
  }

  void feed(std::string_view bytes) {
    while (!bytes.empty() && to_ >= 0) {
      const ssize_t n = ::write(to_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(to_);
        to_ = -1;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  std::string take() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(from_, buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }
  bool ended(int& status) { return guard_->reap(status, WNOHANG); }
  pid_t pid() const { return guard_->pid(); }

 private:
  std::optional<ChildGuard> guard_;
  int to_ = -1, from_ = -1;
};

// `files` of `dir` sent to the door by sz; sz's exit status (-1 when it did
// not end within 60 seconds). `after` runs after every exchange (a test
// that drops the line mid-file); it returns false to stop.
inline int send_all(DoorLink& d, const std::filesystem::path& dir,
                    const std::vector<std::string>& files,
                    const std::vector<std::string>& options = {},
                    const std::function<bool(Sender&)>& after = {}) {
  Sender sz(dir, options, files);
  d.divert([&](std::string_view bytes) { sz.feed(bytes); });
  int status = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!sz.ended(status) && std::chrono::steady_clock::now() < until) {
    d.pump(std::chrono::milliseconds(5));
    if (const std::string out = sz.take(); !out.empty()) d.send_data(out);
    if (after && !after(sz)) break;
  }
  d.divert({});
  return status;
}

}  // namespace ruk::testing
