// The end of a door session that is no failure: the caller went away, the
// caller's time is used up, or no key came for the idle limit. Thrown by
// the door console, caught by main's single handler, which ends the program
// with status 0: quietly after carrier loss, else after the goodbye line.
#pragma once

#include <exception>
#include <string>

namespace ruk::viewer {

class SessionEnd : public std::exception {
 public:
  enum class Cause { kCarrierLost, kTimeUp, kIdle };
  explicit SessionEnd(Cause cause) : cause_(cause) {}
  Cause cause() const { return cause_; }
  const char* what() const noexcept override { return "the door session ended"; }

 private:
  Cause cause_;
};

// The line the caller sees last for a time or idle end ("" after carrier
// loss, when nobody is there to read it).
std::string goodbye_line(SessionEnd::Cause cause);

}  // namespace ruk::viewer
