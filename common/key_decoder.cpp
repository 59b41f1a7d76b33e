#include "key_decoder.h"

#include <cstddef>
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

// The key tables. Each row maps what ends a sequence to its key. A byte or
// number not in a table is no key, and its sequence is dropped.

template <typename T>
struct Row {
  T from;
  Key key;
};
using ByteRow = Row<std::uint8_t>;
using NumberRow = Row<int>;

// One row a line, so that a terminal's further forms are further lines.
// clang-format off

// Final letters after ESC [ or ESC O.
constexpr ByteRow kLetterKeys[] = {
    {'A', key::kUp},     // xterm, VT220, screen/tmux, the Linux console
    {'B', key::kDown},
    {'C', key::kRight},
    {'D', key::kLeft},
    {'H', key::kHome},   // xterm, screen/tmux
    {'F', key::kEnd},
    {'P', key::kF1},     // xterm (ESC O P; with a modifier ESC [ 1 ; 2 P)
    {'Q', key::kF2},
    {'R', key::kF3},
    {'S', key::kF4},
    {'K', key::kEnd},    // ANSI-BBS terminals (CTerm): ESC [ K, ESC [ V, ESC [ U
    {'V', key::kPgUp},
    {'U', key::kPgDn},
    {'a', key::kUp},     // rxvt: Shift (ESC [) or Ctrl (ESC O) with a cursor key
    {'b', key::kDown},
    {'c', key::kRight},
    {'d', key::kLeft},
};

// The number n of ESC [ n ~ (VT220 numbering, as xterm, rxvt, screen/tmux
// and the Linux console use it; rxvt ends the same numbers with $, ^ or @
// for Shift, Ctrl and both).
constexpr NumberRow kTildeKeys[] = {
    {1, key::kHome},     // VT220, screen/tmux, the Linux console
    {2, key::kInsert},
    {3, key::kDelete},
    {4, key::kEnd},      // VT220, screen/tmux, the Linux console
    {5, key::kPgUp},
    {6, key::kPgDn},
    {7, key::kHome},     // rxvt
    {8, key::kEnd},      // rxvt
    {11, key::kF1},      // VT220, rxvt
    {12, key::kF2},
    {13, key::kF3},
    {14, key::kF4},
    {15, key::kF5},
    {17, key::kF6},
    {18, key::kF7},
    {19, key::kF8},
    {20, key::kF9},
    {21, key::kF10},
    {23, key::kF11},
    {24, key::kF12},
};

// The final letter of ESC [ [ letter: the Linux console's F1-F5.
constexpr ByteRow kLinuxFunctionKeys[] = {
    {'A', key::kF1},
    {'B', key::kF2},
    {'C', key::kF3},
    {'D', key::kF4},
    {'E', key::kF5},
};

// Final letters of ESC O beyond kLetterKeys: the numeric keypad in
// application mode, which types what its keys show, and its Enter.
constexpr ByteRow kKeypadKeys[] = {
    {'p', Key::character('0')},
    {'q', Key::character('1')},
    {'r', Key::character('2')},
    {'s', Key::character('3')},
    {'t', Key::character('4')},
    {'u', Key::character('5')},
    {'v', Key::character('6')},
    {'w', Key::character('7')},
    {'x', Key::character('8')},
    {'y', Key::character('9')},
    {'j', Key::character('*')},
    {'k', Key::character('+')},
    {'l', Key::character(',')},
    {'m', Key::character('-')},
    {'n', Key::character('.')},
    {'o', Key::character('/')},
    {'X', Key::character('=')},
    {'M', key::kEnter},
};

// Final letters of ESC O that ANSI-BBS terminals (CTerm) send for keys
// that xterm's application keypad sends otherwise: with KeyForms::kBbs
// these rows come before kKeypadKeys.
constexpr ByteRow kBbsSs3Keys[] = {
    {'t', key::kF5},
};

// clang-format on

// The key of `from` in the table; no key when it has none.
template <typename T, std::size_t N>
constexpr Key look_up(const Row<T> (&table)[N], T from) {
  for (const Row<T>& row : table) {
    if (row.from == from) return row.key;
  }
  return key::kNone;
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

std::optional<Key> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  const Key k = keys_.front();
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
      if (const Key k = look_up(kLinuxFunctionKeys, byte); !k.is_none()) {
        emit(k);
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
    emit(Key::character(byte));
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
  Key k;
  switch (final_byte) {
    case '~':
    case '$':  // rxvt: Shift
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl+Shift
      k = look_up(kTildeKeys, first_parameter(params_));
      break;
    default:
      k = look_up(kLetterKeys, final_byte);
      break;
  }
  if (!k.is_none()) emit(k);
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
  Key k = look_up(kLetterKeys, byte);
  if (k.is_none() && forms_ == KeyForms::kBbs) k = look_up(kBbsSs3Keys, byte);
  if (k.is_none()) k = look_up(kKeypadKeys, byte);
  if (!k.is_none()) emit(k);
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
  emit(Key::character(*code));
}

}  // namespace ruk
