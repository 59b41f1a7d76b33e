// The failure number a call raises, for tests of what fails how.
#pragma once

#include <functional>

#include "failure.h"

namespace ruk::testing {

// The number of the Failure `f` raises; 0 when it raises none.
inline int failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.number();
  }
  return 0;
}

}  // namespace ruk::testing
