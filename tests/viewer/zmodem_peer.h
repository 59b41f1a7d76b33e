// The caller's end of a ZMODEM transfer in tests: Debian's rz or sz run in a
// scratch directory, its standard input and output on pipes that the test
// hands to and from the door's connection.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "child_guard.h"

namespace ruk::testing {

/// A program of lrzsz (`args[0]`, found in PATH) running in `dir`, standard
/// error on /dev/null. feed() writes to it until it stops reading, take()
/// reads what it has written so far without waiting, ended() reaps it.
class ZmodemPeer {
 public:
  ZmodemPeer(const std::filesystem::path& dir, std::vector<std::string> args) {
    // The program ending early is a failure the test reports, not the end
    // of the test program by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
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
      ::execvp(argv[0], argv.data());
      _exit(127);
    }
    guard_.emplace(pid);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    ::fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~ZmodemPeer() {
    if (to_ >= 0) ::close(to_);
    ::close(from_);
  }
  ZmodemPeer(const ZmodemPeer&) = delete;
  ZmodemPeer& operator=(const ZmodemPeer&) = delete;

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

/// Debian's rz receiving in `dir`.
class Receiver : public ZmodemPeer {
 public:
  explicit Receiver(const std::filesystem::path& dir)
      : ZmodemPeer(dir, {"rz", "--binary", "--overwrite", "--quiet"}) {}
};

/// Debian's sz sending `files` (with `options` before them) from `dir`.
class Sender : public ZmodemPeer {
 public:
  Sender(const std::filesystem::path& dir, const std::vector<std::string>& options,
         const std::vector<std::string>& files)
      : ZmodemPeer(dir, arguments(options, files)) {}

 private:
  static std::vector<std::string> arguments(const std::vector<std::string>& options,
                                            const std::vector<std::string>& files) {
    std::vector<std::string> args = {"sz", "--binary", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.emplace_back("--");
    args.insert(args.end(), files.begin(), files.end());
    return args;
  }
};

}  // namespace ruk::testing
