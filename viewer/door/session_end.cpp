/*
 * Picks the farewell for each cause; a new cause without a case here would yield the empty string.
 */
#include "session_end.h"

namespace ruk::viewer {

std::string goodbye_line(SessionEnd::Cause cause) {
  switch (cause) {
    case SessionEnd::Cause::kTimeUp:
      return "Your time for this call is used up. Goodbye!";
    case SessionEnd::Cause::kIdle:
      return "No key came for too long. Goodbye!";
    case SessionEnd::Cause::kCarrierLost:
      break;
  }
  return "";
}

}  // namespace ruk::viewer
