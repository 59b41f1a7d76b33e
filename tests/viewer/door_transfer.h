// The caller's side of a door's file transfer in tests: a TCP pair on
// 127.0.0.1 for the door's socket, Debian's rz receiving what the door
// sends, and a file of every byte value to send.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "child_guard.h"
#include "door_link.h"

namespace ruk::testing {

namespace fs = std::filesystem;
using namespace std::literals;

// Every byte value, runs of 0xFF, telnet commands and line ends among them.
inline std::string every_byte(std::size_t size) {
  std::string s;
  const std::string tricky = "\xFF\xFF\xFF\r\n\r\0\r\xFF\xFB\x01\x18\x18\x18**\x18"s;
  for (std::size_t i = 0; s.size() < size; ++i) {
    s += static_cast<char>(i % 256);
    if (i % 997 == 0) s += tricky;
  }
  s.resize(size);
  return s;
}

// A connected pair of TCP sockets on 127.0.0.1: {the caller's, the door's}.
inline std::pair<int, int> tcp_pair() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no listening socket");
  const int caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(caller, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("connect failed");
  const int door = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  return {caller, door};
}

// Debian's rz receiving in `dir`, its standard input and output on pipes.
class Receiver {
 public:
  explicit Receiver(const fs::path& dir) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int null_fd = ::open("/dev/null", O_WRONLY);
      ::dup2(null_fd, 2);
      if (::chdir(dir.c_str()) != 0) _exit(126);
      ::execlp("rz", "rz", "--binary", "--overwrite", "--quiet", static_cast<char*>(nullptr));
      _exit(127);
    }
    guard_.emplace(pid);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    ::fcntl(from_, F_SETFL, O_NONBLOCK);
  }
  ~Receiver() {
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

 private:
  std::optional<ChildGuard> guard_;
  int to_ = -1, from_ = -1;
};

// The door's whole batch received into `dir` by rz; rz's exit status
// (-1 when it did not end within 30 seconds).
inline int receive_all(DoorLink& d, const fs::path& dir) {
  Receiver rz(dir);
  d.divert([&](std::string_view bytes) { rz.feed(bytes); });
  int status = -1;
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!rz.ended(status) && std::chrono::steady_clock::now() < until) {
    d.pump(std::chrono::milliseconds(5));
    if (const std::string out = rz.take(); !out.empty()) d.send_data(out);
  }
  d.divert({});
  return status;
}

}  // namespace ruk::testing
