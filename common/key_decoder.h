// Turns the bytes a terminal sends into keys (keys.h).
//
// Pure: fed byte by byte with the time of arrival in milliseconds. It knows
// the sequences of xterm, VT220, rxvt, screen/tmux and the Linux console for
// the cursor keys, PgUp, PgDn, Home, End, Insert, Delete and F1-F12 (with or
// without modifier parameters). A lone Esc becomes the Esc key once
// the Esc timeout passes without a further byte; an unknown or malformed
// sequence is dropped whole. Backspace (127 or 8) gives key::kBackspace,
// Enter (CR or LF, CR LF as one) key::kEnter. With UTF-8 input, a character
// that code page 437 has becomes that character; other characters are
// dropped. The sequences are rows of tables in key_decoder.cpp: a further
// terminal's forms are further rows.
//
// KeyForms::kBbs is for a caller's BBS terminal over a slow link: a lone
// Esc waits kBbsEscTimeoutMs for the rest of a sequence that a line split
// over two packets, and the ANSI-BBS forms that clash with xterm's
// application keypad (ESC O t for F5) are taken as the BBS terminal means
// them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "keys.h"

namespace ruk {

enum class KeyForms { kTerminal, kBbs };

class KeyDecoder {
 public:
  static constexpr int kEscTimeoutMs = 40;
  static constexpr int kBbsEscTimeoutMs = 500;

  explicit KeyDecoder(bool utf8, KeyForms forms = KeyForms::kTerminal)
      : utf8_(utf8),
        forms_(forms),
        esc_timeout_ms_(forms == KeyForms::kBbs ? kBbsEscTimeoutMs : kEscTimeoutMs) {}

  void feed(std::uint8_t byte, long long now_ms);
  // To be called when no byte came by now_ms: resolves a lone Esc whose
  // timeout has passed.
  void tick(long long now_ms);

  // True while a partial sequence waits for more bytes or its timeout.
  bool pending() const { return state_ != State::kGround; }
  // When tick() should be called at the latest (valid while pending()).
  long long deadline_ms() const { return last_byte_ms_ + esc_timeout_ms_; }

  // The next decoded key, if any.
  std::optional<Key> next_key();

 private:
  enum class State {
    kGround,   // between keys
    kEsc,      // after ESC
    kCsi,      // after ESC [, collecting parameters
    kLinuxF,   // after ESC [ [ (Linux console F1-F5)
    kSs3,      // after ESC O
    kDiscard,  // inside an overlong control sequence, up to its final byte
    kUtf8,     // inside a multi-byte UTF-8 character
  };

  void decode(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void csi(std::uint8_t byte);
  void ss3(std::uint8_t byte);
  void utf8(std::uint8_t byte);
  void finish_csi(std::uint8_t final_byte);
  // Ends the partial sequence without a key.
  void drop() { state_ = State::kGround; }
  void emit(Key key) { keys_.push_back(key); }

  bool utf8_;
  KeyForms forms_;
  int esc_timeout_ms_;
  State state_ = State::kGround;
  long long last_byte_ms_ = 0;
  std::string params_;         // parameter and intermediate bytes of ESC [ / ESC O
  char32_t code_point_ = 0;    // UTF-8 character so far
  int continuation_left_ = 0;  // continuation bytes still to come
  char32_t minimum_ = 0;       // smallest code point of this length (overlong check)
  bool after_cr_ = false;      // the previous byte was a CR
  std::deque<Key> keys_;
};

}  // namespace ruk
