// The console probe (console_probe.cpp) in a pseudo-terminal, for the tests
// of the terminal backend.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "pty_session.h"

namespace ruk::pty {

inline Options probe_options(const std::vector<std::string>& args = {}) {
  Options o;
  o.argv = {RUK_CONSOLE_PROBE_PATH};
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  return o;
}

// Starts the probe and waits until its test screen is up (row 18 shows
// "key 0:"). The test fails at once when it does not come up.
inline std::unique_ptr<PtySession> start_probe(const Options& options = probe_options()) {
  auto s = std::make_unique<PtySession>(options);
  EXPECT_TRUE(s->wait_for_text(18, "key 0:")) << s->screen_dump();
  return s;
}

// Sends a key and waits until the probe has echoed key number `count`.
inline bool press(PtySession& s, std::string_view bytes, int count) {
  s.send(bytes);
  return s.wait_for_text(18, "key " + std::to_string(count) + ":");
}

// The terminal modes a shell needs back: echo, line editing, output
// processing, CR to NL on input, flow control.
inline bool modes_are_sane(const termios& t) {
  return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && (t.c_lflag & ISIG) && (t.c_oflag & OPOST) &&
         (t.c_iflag & ICRNL) && (t.c_iflag & IXON) && t.c_cc[VSUSP] != _POSIX_VDISABLE;
}

}  // namespace ruk::pty
