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
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "child_guard.h"
#include "door_link.h"
#include "zmodem_peer.h"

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

// Where the sender's session ends in the door's stream: its ZFIN header
// (hex, never inside a data subpacket, where ZDLE is escaped) and the
// "OO" after it. What follows is the door's screen again, as a terminal
// program shows it once its ZMODEM session is over.
class SessionEnd {
 public:
  // How much of `bytes` still belongs to the session.
  std::size_t session_part(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (over_) return i;
      tail_ += bytes[i];
      if (tail_.size() > 8) tail_.erase(0, 1);
      if (!fin_ && tail_.size() >= 4 &&
          tail_.compare(tail_.size() - 4, 4,
                        "\x18"
                        "B08") == 0)
        fin_ = true;
      if (fin_ && tail_.size() >= 2 && tail_.compare(tail_.size() - 2, 2, "OO") == 0) over_ = true;
    }
    return bytes.size();
  }

 private:
  std::string tail_;
  bool fin_ = false;
  bool over_ = false;
};

// The door's whole batch received into `dir` by rz; rz's exit status
// (-1 when it did not end within `limit`). With `bytes_per_second`, the
// caller's line takes no more than that from the door.
inline int receive_all(DoorLink& d, const fs::path& dir, std::chrono::seconds limit = 30s,
                       double bytes_per_second = 0) {
  Receiver rz(dir);
  SessionEnd end;
  d.divert([&](std::string_view bytes) {
    const std::size_t n = end.session_part(bytes);
    rz.feed(bytes.substr(0, n));
    if (n < bytes.size()) d.show_data(bytes.substr(n));
  });
  int status = -1;
  const auto start = std::chrono::steady_clock::now();
  std::size_t taken = 0;
  while (!rz.ended(status) && std::chrono::steady_clock::now() < start + limit) {
    if (bytes_per_second <= 0) {
      d.pump(std::chrono::milliseconds(5));
    } else {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      const double allowed = bytes_per_second * elapsed.count();
      if (static_cast<double>(taken) < allowed) {
        const auto most = static_cast<std::size_t>(allowed - static_cast<double>(taken)) + 1;
        taken += d.pump_at_most(most, std::chrono::milliseconds(10));
      } else {
        ::usleep(10000);
      }
    }
    if (const std::string out = rz.take(); !out.empty()) d.send_data(out);
  }
  d.divert({});
  return status;
}

}  // namespace ruk::testing
