// Telnet on a socket that a BBS handed over, as far as safety needs.
//
// The door asks the client at the start for character mode without local
// echo (the server echoes, go-aheads suppressed) and for 8-bit data both
// ways (binary), since code page 437 needs all eight bits. In the input,
// every telnet command (IAC ...) and subnegotiation (IAC SB ... IAC SE) is
// consumed and never reaches the keys; IAC IAC is a 0xFF data byte.
// Requests for options the door does not take are refused once each; the
// answers to its own requests get no reply, so negotiation never loops.
// In the output every 0xFF data byte goes out doubled, and while the
// client has not agreed to binary a bare CR goes out as CR NUL. The client
// is asked to report its window size (NAWS); each report is kept for the
// door to take.
//
// Pure: bytes in, bytes out; the caller does the I/O.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ruk::viewer {

class TelnetCodec {
 public:
  static constexpr std::uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251,
                                kSb = 250, kSe = 240;
  static constexpr std::uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kNaws = 31;

  struct WindowSize {
    int rows = 0;
    int cols = 0;
  };

  // The requests sent before anything else.
  std::string start_sequence();

  // Takes bytes from the client: the data bytes are appended to `data`, the
  // answers that negotiation needs to `replies`.
  void take(std::string_view in, std::string& data, std::string& replies);

  // Appends `bytes` to `out` as telnet data.
  void encode(std::string_view bytes, std::string& out) const;

  /// The window size the client reported last, once: nullopt when no report
  /// came since the last call. A size of 0 (the client does not know) is no
  /// report.
  std::optional<WindowSize> take_window_size();

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };

  void answer(std::uint8_t verb, std::uint8_t option, std::string& replies);
  static bool ours(std::uint8_t option);    // an option the door offers itself
  static bool theirs(std::uint8_t option);  // an option the door asks the client for

  // A subnegotiation's option and its first bytes (NAWS has four).
  void take_sub_byte(std::uint8_t b);
  void end_sub();

  State state_ = State::kData;
  std::string sub_;  // the option, then the data of the current subnegotiation
  std::optional<WindowSize> window_;
  std::uint8_t verb_ = 0;
  bool binary_out_ = false;   // the client took our WILL BINARY
  std::bitset<256> refused_;  // options refused once already
};

}  // namespace ruk::viewer
