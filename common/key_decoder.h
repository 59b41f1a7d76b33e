// Turns the bytes a terminal sends into keys (keys.h).
//
// Pure: fed byte by byte with the time of arrival in milliseconds. It knows
// the sequences of xterm, VT220, rxvt, screen/tmux and the Linux console for
// the cursor keys, PgUp, PgDn, Home, End, Insert, Delete and F1-F12 (with or
// without modifier parameters). A lone Esc becomes the Esc key once
// kEscTimeoutMs pass without a further byte; an unknown or malformed
// sequence is dropped whole. Backspace (127 or 8) gives 8, Enter (CR or LF)
// gives 13. With UTF-8 input, a character that code page 437 has becomes its
// code; other characters are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace ruk {

class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 40;

  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  void feed(std::uint8_t byte, long long now_ms);
  // To be called when no byte came by now_ms: resolves a lone Esc whose
  // timeout has passed.
  void tick(long long now_ms);

  // True while a partial sequence waits for more bytes or its timeout.
  bool pending() const { return !partial_.empty(); }
  // When tick() should be called at the latest (valid while pending()).
  long long deadline_ms() const { return started_ms_ + kEscTimeoutMs; }

  // The next decoded key, if any.
  std::optional<std::string> next_key();

 private:
  bool utf8_;
  std::string partial_;
  long long started_ms_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace ruk
