#include "door_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "door_channel.h"
#include "telnet_codec.h"

namespace ruk::viewer {

namespace {

// How long a plain line may wait for a caller who does not read.
constexpr int kPlainLineWaitMs = 5000;

}  // namespace

double minute_seconds() {
  if (const char* s = std::getenv("RUK_MINUTE_SECONDS")) {
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end != s && *end == '\0' && v > 0) return v;
  }
  return 60;
}

DoorConsole::Options door_console_options(const CommandLine& line, const Dropfile& dropfile) {
  DoorConsole::Options o;
  if (dropfile.socket) {
    if (::fcntl(dropfile.handle, F_GETFD) == -1) {
      throw DropfileError(*line.door_file + ": line 2 (comm or socket handle): " +
                          std::to_string(dropfile.handle) + " is not an open descriptor");
    }
    // Only a socket is a caller: the handle of a file the BBS has open (its
    // log, say) would get the screen written into it.
    struct stat st {};
    if (::fstat(dropfile.handle, &st) != 0 || !S_ISSOCK(st.st_mode)) {
      throw DropfileError(*line.door_file +
                          ": line 2 (comm or socket handle): " + std::to_string(dropfile.handle) +
                          " is not a socket (comm type 2 needs the caller's socket)");
    }
    o.input_fd = o.output_fd = dropfile.handle;
    o.telnet = true;
  }
  o.utf8 = line.charset == Charset::kUtf8;
  const double minute = minute_seconds();
  o.limits.time_left = dropfile.minutes_left * minute;
  o.limits.time_notice_ahead = 2 * minute;
  o.limits.idle_limit = line.idle_minutes == 0 ? SessionLimits::kNever : line.idle_minutes * minute;
  o.limits.idle_warning_ahead = minute;
  o.write_give_up = minute / 2;
  return o;
}

void tell_ansi_needed(const DoorConsole::Options& options) {
  std::string out;
  const std::string_view text = "Sorry, this door needs an ANSI terminal.\r\n";
  if (options.telnet) {
    TelnetCodec().encode(text, out);
  } else {
    out = text;
  }
  std::string_view rest = out;
  DoorChannel channel(options.output_fd, true);
  while (!rest.empty()) {
    const ssize_t n = channel.write_some(rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{options.output_fd, POLLOUT, 0};
      if (::poll(&p, 1, kPlainLineWaitMs) <= 0) return;
    } else {
      return;  // the caller has gone: nothing to tell
    }
  }
}

}  // namespace ruk::viewer
