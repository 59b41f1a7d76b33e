// The caller's end of a door's connection in tests: the real viewer started
// with --door on descriptors the test makes (a socket, a pipe pair), its
// output read back through libvterm as a code page 437 BBS terminal shows
// it, with telnet commands taken out on a telnet link.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cp437.h"
#include "pty_session.h"

namespace ruk::testing {

using std::chrono::milliseconds;

// write(2) that fails with EPIPE where the door has closed its end, as a
// caller's terminal program sees it, instead of ending the test by SIGPIPE.
inline ssize_t write_without_sigpipe(int fd, std::string_view bytes) {
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (n < 0 && error == EPIPE) {
    const timespec none{};
    ::sigtimedwait(&pipe_signal, nullptr, &none);  // the one this write raised
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return n;
}

class DoorLink {
 public:
  struct Start {
    std::vector<std::string> argv;  // argv[0] the program's path
    std::string working_directory;
    std::map<std::string, std::string> env = pty::default_environment();
    // The child's descriptors: child number -> the test's descriptor. The
    // test's copies are closed after the start; the rest of the child's
    // descriptors stay as inherited (0-2 are /dev/null unless mapped).
    std::map<int, int> fds;
    int read_fd = -1;   // the test reads the door's output here (-1: none)
    int write_fd = -1;  // and sends keys here (may equal read_fd; -1: none)
    bool telnet = false;
    bool utf8 = false;  // the door sends UTF-8 rather than code page 437
    // On a telnet link: agree to the door's binary mode both ways (as a
    // terminal program does), so that a bare CR goes out as it is.
    bool agree_binary = false;
    // Run the door as this user (and its group) where the test runs as
    // root, for files root could write whatever their mode; 0: as the test.
    uid_t run_as = 0;

    /// The caller on a pipe pair, as a "stdio" door has it: keys written
    /// at write_fd reach the child's standard input, its standard output
    /// is read at read_fd. False when a pipe cannot be made.
    bool on_pipe_pair() {
      int keys[2], screen[2];
      if (::pipe2(keys, O_CLOEXEC) != 0) return false;
      if (::pipe2(screen, O_CLOEXEC) != 0) return false;
      fds[0] = keys[0];
      fds[1] = screen[1];
      write_fd = keys[1];
      read_fd = screen[0];
      return true;
    }
  };

  explicit DoorLink(Start start) : start_(std::move(start)) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    std::vector<char*> argv;
    for (auto& a : start_.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings;
    for (const auto& [k, v] : start_.env) env_strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) sigaction(s, &dfl, nullptr);
      const int null_fd = ::open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd)
        if (start_.fds.count(fd) == 0) ::dup2(null_fd, fd);
      // Moved out of the way first, so that no mapping overwrites another's
      // source.
      std::map<int, int> high;
      for (const auto& [child, ours] : start_.fds) high[child] = ::fcntl(ours, F_DUPFD, 100);
      for (const auto& [child, ours] : high) ::dup2(ours, child);
      if (start_.run_as != 0 && ::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(start_.run_as) != 0 ||
           ::setuid(start_.run_as) != 0))
        _exit(125);
      if (!start_.working_directory.empty() && ::chdir(start_.working_directory.c_str()) != 0)
        _exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    for (const auto& [child, ours] : start_.fds) {
      if (ours != start_.read_fd && ours != start_.write_fd) ::close(ours);
    }
    if (start_.read_fd >= 0)
      ::fcntl(start_.read_fd, F_SETFL, ::fcntl(start_.read_fd, F_GETFL) | O_NONBLOCK);
  }

  ~DoorLink() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      int st;
      ::waitpid(pid_, &st, 0);
    }
    hang_up();
    vterm_free(vt_);
  }
  DoorLink(const DoorLink&) = delete;
  DoorLink& operator=(const DoorLink&) = delete;

  pid_t pid() const { return pid_; }

  // False when the door took nothing for a second (it does not read);
  // throws when the connection is closed or fails.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write_without_sigpipe(start_.write_fd, bytes);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd p{start_.write_fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0) return false;
        continue;
      }
      if (n <= 0) throw std::runtime_error(std::string("send: ") + std::strerror(errno));
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // The caller goes away: the test's ends are closed.
  void hang_up() {
    for (int* fd : {&start_.read_fd, &start_.write_fd}) {
      if (*fd >= 0) {
        if (start_.read_fd != start_.write_fd || fd == &start_.read_fd) ::close(*fd);
        *fd = -1;
      }
    }
  }

  // Reads what the door sent, waiting at most `wait` for the first byte.
  bool pump(milliseconds wait = milliseconds{0}) {
    if (start_.read_fd < 0 || eof_) return false;
    pollfd p{start_.read_fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(wait.count()));
    bool any = false;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(start_.read_fd, buffer, sizeof buffer);
      if (n > 0) {
        feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        any = true;
      } else {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) eof_ = true;
        break;
      }
    }
    return any;
  }

  // As pump(), but reads at most `most` bytes: a caller whose line is
  // slow. The number of bytes read.
  std::size_t pump_at_most(std::size_t most, milliseconds wait = milliseconds{0}) {
    if (start_.read_fd < 0 || eof_ || most == 0) return 0;
    pollfd p{start_.read_fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(wait.count()));
    char buffer[65536];
    const ssize_t n = ::read(start_.read_fd, buffer, std::min(most, sizeof buffer));
    if (n > 0) {
      feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      return static_cast<std::size_t>(n);
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) eof_ = true;
    return 0;
  }

  bool wait_until(const std::function<bool()>& done, milliseconds timeout = pty::kDefaultTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      if (!pump(milliseconds(20)) && eof_) {
        if (done()) return true;
        if (!running_after(milliseconds(20))) return done();
      }
    }
  }

  bool wait_for_text(int row, std::string_view text, milliseconds timeout = pty::kDefaultTimeout) {
    return wait_until([&] { return row_text(row).find(text) != std::string::npos; }, timeout);
  }

  // The exit status as pty::ExitStatus; nullopt on timeout. Output that
  // comes before the end is read.
  std::optional<pty::ExitStatus> wait_for_exit(milliseconds timeout = pty::kDefaultTimeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      pump(milliseconds(10));
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? pty::ExitStatus::Code(WEXITSTATUS(st))
                                : pty::ExitStatus::Signal(WTERMSIG(st));
        pump(milliseconds(0));
        break;
      }
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    }
    return status_;
  }

  std::string row_text(int row) const {
    std::string s;
    for (int col = 1; col <= 80; ++col) {
      VTermScreenCell c{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
      const char32_t ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
      s += static_cast<char>(unicode_to_cp437(ch).value_or('?'));
    }
    return s;
  }

  std::string screen_dump() const {
    std::string out;
    for (int row = 1; row <= 25; ++row) {
      std::string line;
      for (char c : row_text(row))
        append_utf8(line, cp437_to_unicode(static_cast<std::uint8_t>(c)));
      out += std::to_string(row) + "|" + line + "|\n";
    }
    return out;
  }

  // From now on the data bytes (telnet commands taken out) go to `sink`
  // instead of the screen; an empty function gives them back to the
  // screen. For a file transfer, which the test hands to a receiver.
  void divert(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

  // Data bytes (telnet commands taken out) onto the screen: for a sink
  // that hands back what follows a transfer.
  void show_data(std::string_view data) {
    std::string translated;
    for (const char ch : data) {
      const auto b = static_cast<unsigned char>(ch);
      if (b == 0x07) ++bells_;
      if (b < 0x80 || start_.utf8) {
        translated += ch;
      } else {
        append_utf8(translated, cp437_to_unicode(b));
      }
    }
    vterm_input_write(vt_, translated.data(), translated.size());
  }

  // Sends data bytes through telnet (0xFF doubled) on a telnet link.
  bool send_data(std::string_view bytes) {
    if (!start_.telnet) return send(bytes);
    std::string out;
    for (const char c : bytes) {
      out += c;
      if (static_cast<unsigned char>(c) == 255) out += c;
    }
    return send(out);
  }

  // Every byte received, telnet commands and all.
  const std::string& received() const { return received_; }
  // Telnet commands received (IAC and its bytes).
  const std::string& telnet_commands() const { return commands_; }
  int bells() const { return bells_; }

 private:
  bool running_after(milliseconds wait) {
    ::usleep(static_cast<useconds_t>(wait.count() * 1000));
    int st = 0;
    if (status_) return false;
    if (::waitpid(pid_, &st, WNOHANG) == pid_) {
      status_ = WIFEXITED(st) ? pty::ExitStatus::Code(WEXITSTATUS(st))
                              : pty::ExitStatus::Signal(WTERMSIG(st));
      return false;
    }
    return true;
  }

  void feed(std::string_view bytes) {
    received_ += bytes;
    std::string data;
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if (start_.telnet && telnet_ != Telnet::kData) {
        commands_ += ch;
        switch (telnet_) {
          case Telnet::kIac:
            if (b == 255) {  // IAC IAC: the data byte 0xFF
              commands_.resize(commands_.size() - 2);
              telnet_ = Telnet::kData;
              break;
            }
            telnet_ = b >= 251 && b <= 254 ? Telnet::kOption
                      : b == 250           ? Telnet::kSub
                                           : Telnet::kData;
            continue;
          case Telnet::kOption:
            telnet_ = Telnet::kData;
            if (start_.agree_binary && b == 0 && commands_.size() >= 2) {
              const auto verb = static_cast<unsigned char>(commands_[commands_.size() - 2]);
              if (verb == 251) send("\xFF\xFD\x00");  // WILL BINARY: DO it
              if (verb == 253) send("\xFF\xFB\x00");  // DO BINARY: WILL do it
            }
            continue;
          case Telnet::kSub:
            if (b == 255) telnet_ = Telnet::kSubIac;
            continue;
          case Telnet::kSubIac:
            telnet_ = b == 240 ? Telnet::kData : Telnet::kSub;
            continue;
          case Telnet::kData:
            break;
        }
      } else if (start_.telnet && b == 255) {
        commands_ += ch;
        telnet_ = Telnet::kIac;
        continue;
      }
      data += ch;
    }
    if (data.empty()) return;
    if (sink_) {
      sink_(data);
    } else {
      show_data(data);
    }
  }

  enum class Telnet { kData, kIac, kOption, kSub, kSubIac };

  Start start_;
  pid_t pid_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::optional<pty::ExitStatus> status_;
  std::string received_;
  std::string commands_;
  Telnet telnet_ = Telnet::kData;
  bool eof_ = false;
  int bells_ = 0;
  std::function<void(std::string_view)> sink_;
};

}  // namespace ruk::testing
