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
#include "zmodem_peer.h"

namespace ruk::testing {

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
