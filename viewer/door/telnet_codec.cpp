/*
 * Separates a client's telnet commands from its data and escapes the data going back. take() is a
 * state machine whose state outlives the call, so a command may be split between two reads. A
 * finished option command goes to answer(), while subnegotiation bytes gather in sub_ until
 * end_sub() interprets them. answer() also sets binary_out_, which encode() reads, so both
 * directions of one connection must use the same object.
 */
#include "telnet_codec.h"

#include <utility>

namespace ruk::viewer {

namespace {

// The three bytes are already in wire form; passing them through encode() would double the IAC and
// turn the command into data.
void append_command(std::string& out, std::uint8_t verb, std::uint8_t option) {
  out += static_cast<char>(TelnetCodec::kIac);
  out += static_cast<char>(verb);
  out += static_cast<char>(option);
}

}  // namespace

bool TelnetCodec::ours(std::uint8_t option) {
  return option == kEcho || option == kSuppressGoAhead || option == kBinary;
}

bool TelnetCodec::theirs(std::uint8_t option) {
  return option == kSuppressGoAhead || option == kBinary || option == kNaws;
}

std::string TelnetCodec::start_sequence() {
  std::string out;
  append_command(out, kWill, kEcho);
  append_command(out, kWill, kSuppressGoAhead);
  append_command(out, kDo, kSuppressGoAhead);
  append_command(out, kWill, kBinary);
  append_command(out, kDo, kBinary);
  append_command(out, kDo, kNaws);
  return out;
}

void TelnetCodec::answer(std::uint8_t verb, std::uint8_t option, std::string& replies) {
  switch (verb) {
    case kDo:
      // For our own options this answers our WILL; binary output may start.
      if (ours(option)) {
        if (option == kBinary) binary_out_ = true;
      } else if (!refused_[option]) {
        refused_[option] = true;
        append_command(replies, kWont, option);
      }
      break;
    case kDont:
      // From here on encode() again pads a bare CR with NUL.
      if (option == kBinary) binary_out_ = false;
      break;
    case kWill:
      // For the options we asked for this answers our DO.
      if (!theirs(option) && !refused_[option]) {
        refused_[option] = true;
        append_command(replies, kDont, option);
      }
      break;
    default:  // kWont: nothing is on that we would have to turn off
      break;
  }
}

void TelnetCodec::take(std::string_view in, std::string& data, std::string& replies) {
  for (const char ch : in) {
    const auto b = static_cast<std::uint8_t>(ch);
    switch (state_) {
      case State::kData:
        if (b == kIac) {
          state_ = State::kIac;
        } else {
          data += ch;
        }
        break;
      case State::kIac:
        if (b == kIac) {
          data += ch;
          state_ = State::kData;
        } else if (b >= kWill && b <= kDont) {
          // The verb is kept in a member because its option byte may come only with the next call.
          verb_ = b;
          state_ = State::kOption;
        } else if (b == kSb) {
          state_ = State::kSub;
        } else {
          state_ = State::kData;  // NOP, AYT, BRK, GA ...: nothing to do
        }
        break;
      case State::kOption:
        answer(verb_, b, replies);
        state_ = State::kData;
        break;
      case State::kSub:
        if (b == kIac) {
          state_ = State::kSubIac;
        } else {
          take_sub_byte(b);
        }
        break;
      case State::kSubIac:
        if (b == kSe) {
          end_sub();
          state_ = State::kData;
        } else {
          if (b == kIac) take_sub_byte(b);  // IAC IAC: a 0xFF data byte
          state_ = State::kSub;
        }
        break;
    }
  }
}

void TelnetCodec::take_sub_byte(std::uint8_t b) {
  // The cap bounds memory for an endless subnegotiation, yet lies above the 5 bytes end_sub()
  // accepts, so an overlong report is rejected, not cut to a valid length.
  if (sub_.size() < 8) sub_ += static_cast<char>(b);  // more is not needed
}

void TelnetCodec::end_sub() {
  // Emptying sub_ here, before the early return, is what lets the next subnegotiation start fresh;
  // nothing clears it at SB.
  const std::string s = std::exchange(sub_, {});
  if (s.size() != 5 || static_cast<std::uint8_t>(s[0]) != kNaws) return;
  // High byte first; the cast to unsigned keeps bytes above 127 from turning negative. The bytes
  // 31, 0, 80, 0, 24 give 80 columns from word(1) and 24 rows from word(3).
  auto word = [&s](std::size_t at) {
    return static_cast<int>(static_cast<std::uint8_t>(s[at])) << 8 |
           static_cast<int>(static_cast<std::uint8_t>(s[at + 1]));
  };
  const WindowSize size{word(3), word(1)};
  // A report with a zero in it leaves an earlier one that was not yet taken in place.
  if (size.rows > 0 && size.cols > 0) window_ = size;
}

std::optional<TelnetCodec::WindowSize> TelnetCodec::take_window_size() {
  return std::exchange(window_, std::nullopt);
}

void TelnetCodec::encode(std::string_view bytes, std::string& out) const {
  // The look-ahead ends with `bytes`: a CR in last place gets its NUL even if the next call starts
  // with LF, so a CR LF pair belongs in one call.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char ch = bytes[i];
    out += ch;
    if (static_cast<std::uint8_t>(ch) == kIac) {
      out += ch;
    } else if (ch == '\r' && !binary_out_ && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      out += '\0';
    }
  }
}

}  // namespace ruk::viewer
