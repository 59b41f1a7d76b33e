// A command refused for what it was given (a number out of range, a name
// the area list cannot hold): a Failure like any other, ending the program
// through its one handler with exit status 2 and nothing written.
#pragma once

#include <string>

#include "failure.h"

namespace ruk::area {

inline constexpr int kRefused = failure::kIllegalFunctionCall;

[[noreturn]] inline void refuse(const std::string& why) {
  fail(kRefused, why);
}

}  // namespace ruk::area
