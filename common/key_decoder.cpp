#include "key_decoder.h"

#include <utility>

#include "cp437.h"
#include "keys.h"

namespace ruk {
namespace {

constexpr std::uint8_t kEscByte = 0x1B;
// Longest parameter text of a sequence worth decoding ("24;8" is the
// longest any key needs); longer ones are skipped up to their final byte.
constexpr std::size_t kMaxParams = 8;

bool is_parameter(std::uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool is_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// Digits and ';' only: the parameters a key sequence has. Private markers
// ('<', '=', '>', '?') and intermediates belong to terminal reports.
bool plain_parameters(const std::string& p) {
  for (char c : p) {
    if (!(c == ';' || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The first parameter as a number, 0 when absent.
int first_parameter(const std::string& p) {
  int n = 0;
  for (char c : p) {
    if (c == ';') break;
    n = n * 10 + (c - '0');
    if (n > 1000) return 0;
  }
  return n;
}

// The key of a final letter that xterm, screen/tmux and rxvt send after
// ESC [ or ESC O: cursor keys, Home, End, F1-F4; the lower-case forms are
// rxvt's shifted (ESC [) and control (ESC O) cursor keys. 0 when none.
std::uint8_t letter_scan(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
    case 'a':
      return key::kUp;
    case 'B':
    case 'b':
      return key::kDown;
    case 'C':
    case 'c':
      return key::kRight;
    case 'D':
    case 'd':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::kF1;
    case 'Q':
      return key::kF2;
    case 'R':
      return key::kF3;
    case 'S':
      return key::kF4;
    default:
      return 0;
  }
}

// The key of ESC [ n ~ (VT220 numbering, as xterm, rxvt, screen/tmux and the
// Linux console use it). 0 when none.
std::uint8_t tilde_scan(int n) {
  switch (n) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kInsert;
    case 3:
      return key::kDelete;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPgUp;
    case 6:
      return key::kPgDn;
    case 11:
      return key::kF1;
    case 12:
      return key::kF2;
    case 13:
      return key::kF3;
    case 14:
      return key::kF4;
    case 15:
      return key::kF5;
    case 17:
      return key::kF6;
    case 18:
      return key::kF7;
    case 19:
      return key::kF8;
    case 20:
      return key::kF9;
    case 21:
      return key::kF10;
    case 23:
      return key::kF11;
    case 24:
      return key::kF12;
    default:
      return 0;
  }
}

// The numeric keypad in application mode (ESC O p .. ESC O y and friends)
// types what its keys show. 0 when none.
char keypad_char(std::uint8_t final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') return static_cast<char>('0' + (final_byte - 'p'));
  switch (final_byte) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, long long now_ms) {
  tick(now_ms);
  last_byte_ms_ = now_ms;
  decode(byte);
}

void KeyDecoder::tick(long long now_ms) {
  if (state_ == State::kGround || now_ms < deadline_ms()) return;
  // Only a lone ESC is a key on its own; any other unfinished sequence is
  // dropped.
  if (state_ == State::kEsc) emit(key::kEsc);
  drop();
}

std::optional<std::string> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void KeyDecoder::decode(std::uint8_t byte) {
  bool after_cr = std::exchange(after_cr_, false);
  switch (state_) {
    case State::kGround:
      if (byte == '\n' && after_cr) return;  // CR LF is one Enter
      ground(byte);
      return;
    case State::kEsc:
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::kSs3;
        params_.clear();
      } else {
        // ESC before a byte that starts no sequence (Alt + key): the Esc key,
        // then the byte as itself.
        emit(key::kEsc);
        drop();
        ground(byte);
      }
      return;
    case State::kCsi:
      csi(byte);
      return;
    case State::kLinuxF:
      drop();
      if (byte >= 'A' && byte <= 'E') {
        emit(key::extended(static_cast<std::uint8_t>(key::kF1 + (byte - 'A'))));
      } else if (!is_final(byte) && !is_parameter(byte) && !is_intermediate(byte)) {
        ground(byte);
      }
      return;
    case State::kSs3:
      ss3(byte);
      return;
    case State::kDiscard:
      if (is_parameter(byte) || is_intermediate(byte)) return;
      drop();
      if (!is_final(byte)) ground(byte);
      return;
    case State::kUtf8:
      utf8(byte);
      return;
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == kEscByte) {
    state_ = State::kEsc;
  } else if (byte == 0x7F || byte == 0x08) {
    emit(key::kBackspace);
  } else if (byte == '\r' || byte == '\n') {
    after_cr_ = byte == '\r';
    emit(key::kEnter);
  } else if (byte == 0x00) {
    // Ctrl+Space: a lone 0 would read as the start of an extended key.
  } else if (byte < 0x80 || !utf8_) {
    emit(std::string(1, static_cast<char>(byte)));
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    state_ = State::kUtf8;
    code_point_ = byte & 0x1F;
    continuation_left_ = 1;
    minimum_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    state_ = State::kUtf8;
    code_point_ = byte & 0x0F;
    continuation_left_ = 2;
    minimum_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    state_ = State::kUtf8;
    code_point_ = byte & 0x07;
    continuation_left_ = 3;
    minimum_ = 0x10000;
  }
  // Anything else is a stray continuation or an invalid byte: dropped.
}

void KeyDecoder::csi(std::uint8_t byte) {
  if (byte == '[' && params_.empty()) {
    state_ = State::kLinuxF;
  } else if (is_parameter(byte)) {
    params_ += static_cast<char>(byte);
    if (params_.size() > kMaxParams) state_ = State::kDiscard;
  } else if (byte == '$' && !params_.empty() && plain_parameters(params_)) {
    finish_csi(byte);  // rxvt's shifted ESC [ n $
  } else if (is_intermediate(byte)) {
    params_ += static_cast<char>(byte);
    if (params_.size() > kMaxParams) state_ = State::kDiscard;
  } else if (is_final(byte)) {
    finish_csi(byte);
  } else {
    // A control or 8-bit byte cuts the sequence short: drop it and take
    // the byte as itself.
    drop();
    ground(byte);
  }
}

void KeyDecoder::finish_csi(std::uint8_t final_byte) {
  drop();
  if (!plain_parameters(params_)) return;
  std::uint8_t scan = 0;
  switch (final_byte) {
    case '~':
    case '$':  // rxvt: Shift
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl+Shift
      scan = tilde_scan(first_parameter(params_));
      break;
    default:
      scan = letter_scan(final_byte);
      break;
  }
  if (scan != 0) emit(key::extended(scan));
}

void KeyDecoder::ss3(std::uint8_t byte) {
  if (is_parameter(byte)) {
    // Some terminals put a modifier between ESC O and the letter.
    params_ += static_cast<char>(byte);
    if (params_.size() > kMaxParams) state_ = State::kDiscard;
    return;
  }
  drop();
  if (!is_final(byte)) {
    if (!is_intermediate(byte)) ground(byte);
    return;
  }
  if (!plain_parameters(params_)) return;
  if (std::uint8_t scan = letter_scan(byte); scan != 0) {
    emit(key::extended(scan));
  } else if (byte == 'M') {
    emit(key::kEnter);  // keypad Enter
  } else if (char c = keypad_char(byte); c != 0) {
    emit(std::string(1, c));
  }
}

void KeyDecoder::utf8(std::uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    // The character was cut short: drop it, and take the byte afresh.
    drop();
    ground(byte);
    return;
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--continuation_left_ > 0) return;
  drop();
  if (code_point_ < minimum_ || code_point_ > 0x10FFFF) return;
  std::optional<std::uint8_t> code = unicode_to_cp437(code_point_);
  // A glyph of the control range typed as a character (a pasted arrow, say)
  // must not act as that control: it is dropped like any character that
  // code page 437 lacks.
  if (!code || *code < 0x20 || *code == 0x7F) return;
  emit(std::string(1, static_cast<char>(*code)));
}

}  // namespace ruk
